// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

/* Zorvane: the device link library of the Zorvane logic analyser.
 *
 * Every call opens the USB kit, waits up to one second for the analyser
 * (vendor 0x4707, product 0x2143) to attach, performs one operation and
 * closes the kit again. Nothing is kept between calls. Results are one-byte
 * truth values: nonzero for success, 0 for failure. Calls block the calling
 * thread: up to 1 s for the attach plus up to 30 s per transfer.
 *
 * When no analyser attaches in time (none plugged in, or more than one) a
 * call returns 0 without a message. Failures after the attach (device
 * information, unknown pipe, failed or short transfer) are reported as a
 * text through the message handler below and return 0.
 *
 * A null pointer where bytes are to be read or written (length > 0), and a
 * null setup packet, fail with the invalid-parameter message before the kit
 * is opened. Nothing thrown inside the library leaves an export: it is
 * reported as a message and the call returns 0.
 *
 * The backend is chosen by the environment variable ZORVANE_KIT:
 * "usb" (default, real analysers over libusb) or "sim" (simulated analyser);
 * any other value makes every call fail as without an analyser, and says
 * once on stderr which values there are.
 */
#ifndef ZORVANE_H
#define ZORVANE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZORVANE_BUILDING_LIBRARY)
#define ZORVANE_API __attribute__((visibility("default")))
#else
#define ZORVANE_API
#endif

/* Vendor control write: setup is the 8-byte USB setup packet (bmRequestType,
 * bRequest, wValue, wIndex, wLength, little-endian), data the data stage of
 * length bytes. False when no analyser could be attached or the kit reports
 * that the transfer failed. */
ZORVANE_API uint8_t USBSetupWrite(const uint8_t *setup, uint32_t length, const uint8_t *data);

/* Bulk read of exactly length bytes from pipe (endpoint address, e.g. 0x86),
 * in transfers of at most 262144 bytes within one kit opening; length 0 is
 * one zero-length transfer. buffer holds at least length bytes and is
 * written only when every byte was read. A pipe the analyser does not list
 * (0, the control pipe, included) fails with a message. */
ZORVANE_API uint8_t USBReadPipes(int32_t pipe, uint32_t length, uint8_t *buffer);

/* Bulk write of length bytes to pipe (e.g. 0x02). False when no analyser
 * attached, the pipe is not listed (0 included) or the transfer failed. */
ZORVANE_API uint8_t USBWritePipes(int32_t pipe, uint32_t length, const uint8_t *data);

/* Reset (clear the halt of) pipe. False, without a message, when no
 * analyser attached or the kit refused. */
ZORVANE_API uint8_t USBResetPipes(int32_t pipe);

/* The library reports transfer errors as text. The program installs a
 * handler that shows them to the user; without one they go to stderr.
 * The handler is called on the thread that made the failing call; an
 * exception it throws is caught (the text goes to stderr). Replacing the
 * handler (NULL included) returns only once no call of the previous handler
 * is running on another thread, so its context may be freed right after. */
typedef void (*USBMessageHandler)(const char *text, void *context);
ZORVANE_API void USBSetMessageHandler(USBMessageHandler handler, void *context);

#ifdef __cplusplus
}
#endif

#endif
