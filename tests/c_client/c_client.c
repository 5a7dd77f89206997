/* A client of the public header only: asks the analyser for its versions. */
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

int main(void) {
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  const uint8_t query[2] = {0xC1, 0x00};
  uint8_t reply[512];
  memset(reply, 0, sizeof reply);
  if (!USBSetupWrite(setup, 2, query)) {
    fprintf(stderr, "USBSetupWrite failed\n");
    return 1;
  }
  if (!USBReadPipes(0x86, sizeof reply, reply)) {
    fprintf(stderr, "USBReadPipes failed\n");
    return 1;
  }
  if (reply[0] == 0 && reply[1] == 0) {
    fprintf(stderr, "no versions in the reply\n");
    return 1;
  }
  printf("HW byte 0x%02X FW byte 0x%02X\n", reply[0], reply[1]);
  return 0;
}
