/* Zorvane: the device link library of the Zorvane logic analyser.
 *
 * Every call opens the USB kit, waits up to one second for the analyser
 * (vendor 0x4707, product 0x2143) to attach, performs one operation and
 * closes the kit again. Nothing is kept between calls. Results are one-byte
 * truth values: nonzero for success, 0 for failure.
 *
 * The backend is chosen by the environment variable ZORVANE_KIT:
 * "usb" (default, real analysers over libusb) or "sim" (simulated analyser).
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

/* Bulk read of exactly length bytes from pipe (endpoint address, e.g. 0x86).
 * The buffer is written only when every byte was read. */
ZORVANE_API uint8_t USBReadPipes(int32_t pipe, uint32_t length, uint8_t *buffer);

/* Bulk write of length bytes to pipe. */
ZORVANE_API uint8_t USBWritePipes(int32_t pipe, uint32_t length, const uint8_t *data);

/* Reset (clear the halt of) pipe. */
ZORVANE_API uint8_t USBResetPipes(int32_t pipe);

/* The library reports transfer errors as text. The program installs a
 * handler that shows them to the user; without one they go to stderr.
 * The handler is called on the thread that made the failing call. */
typedef void (*USBMessageHandler)(const char *text, void *context);
ZORVANE_API void USBSetMessageHandler(USBMessageHandler handler, void *context);

#ifdef __cplusplus
}
#endif

#endif
