// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

/* A client of the public header only: the version query, a capture (start,
 * poll until complete, read-back, stop), the four test patterns and a
 * 1 MiB read-back in chunks. Exit status 0 when every step held. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

static const uint8_t kSetup2[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
static const uint8_t kSetup4[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x04, 0x00};
static const uint8_t kSetup16[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x10, 0x00};

#define CHECK(cond, what)                    \
  do {                                       \
    if (!(cond)) {                           \
      fprintf(stderr, "failed: %s\n", what); \
      return 1;                              \
    }                                        \
  } while (0)

static int Query(uint8_t sub, uint8_t reply[512]) {
  const uint8_t cmd[2] = {0xC1, sub};
  return USBSetupWrite(kSetup2, 2, cmd) && USBReadPipes(0x86, 512, reply);
}

/* Reads depthK K samples of mode; word k of the pattern must be expect(k). */
static int ReadBack(uint8_t mode, uint16_t depthK, uint8_t* buf) {
  const uint16_t count = (uint16_t)(2 * depthK);
  const uint8_t cmd[4] = {0xC2, mode, (uint8_t)count, (uint8_t)(count >> 8)};
  return USBSetupWrite(kSetup4, 4, cmd) && USBReadPipes(0x86, (uint32_t)depthK * 2048u, buf);
}

static uint16_t Word(const uint8_t* buf, uint32_t k) { return (uint16_t)(buf[2 * k] | (buf[2 * k + 1] << 8)); }

int main(void) {
  uint8_t reply[512];
  const uint32_t words = 524288;
  uint8_t* buf = malloc(words * 2);
  CHECK(buf != NULL, "memory");

  memset(reply, 0, sizeof reply);
  CHECK(Query(0, reply), "version query");
  CHECK(reply[0] != 0 || reply[1] != 0, "versions in the reply");
  printf("HW byte 0x%02X FW byte 0x%02X\n", reply[0], reply[1]);

  /* 1 us per sample, no trigger, depth 4K, trigger at 1K. */
  const uint8_t start[16] = {0xC0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0x01, 0x00, 0x54};
  CHECK(USBSetupWrite(kSetup16, 16, start), "start");
  int complete = 0;
  for (int tick = 0; tick < 100 && !complete; ++tick) {
    CHECK(Query(1, reply), "status poll");
    complete = (reply[0] & 0x80) != 0;
  }
  CHECK(complete, "capture complete");
  CHECK(ReadBack(0, 4, buf), "capture read-back");
  const uint8_t stop[2] = {0xC4, 0x01};
  CHECK(USBSetupWrite(kSetup2, 2, stop), "stop");

  const uint16_t fixed[3] = {0x0000, 0xFFFF, 0x55AA};
  for (uint8_t mode = 1; mode <= 3; ++mode) {
    CHECK(ReadBack(mode, 1, buf), "pattern read-back");
    for (uint32_t k = 0; k < 1024; ++k) CHECK(Word(buf, k) == fixed[mode - 1], "pattern word");
  }
  /* The counter over the whole 1 MiB memory: four chunks of the library. */
  CHECK(ReadBack(4, 512, buf), "1 MiB counter read-back");
  for (uint32_t k = 0; k < words; ++k) CHECK(Word(buf, k) == (uint16_t)k, "counter word");
  printf("capture, patterns and 1 MiB read-back: ok\n");
  free(buf);
  return 0;
}
