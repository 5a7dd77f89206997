// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The built-in RS232, I2C and SPI decoders as annotation sources: their
// results (the characters, conditions, bytes and words the windows list)
// turned into annotation runs, and one setup type that names a built-in
// decoder with its options, checks it and runs it over a capture.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "decoders/annotations.h"
#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"

namespace zv {

// Rows and classes, by index, of the runs below.
namespace uart_ann {
enum Class : uint16_t { kData, kError };
enum Row : uint16_t { kDataRow, kErrorRow };
}  // namespace uart_ann
namespace i2c_ann {
enum Class : uint16_t { kStart, kReStart, kStop, kAddrWrite, kAddrRead, kData, kAck, kNack };
enum Row : uint16_t { kRow };
}  // namespace i2c_ann
namespace spi_ann {
enum Class : uint16_t { kMosi, kMiso };
enum Row : uint16_t { kMosiRow, kMisoRow };
}  // namespace spi_ann

// Rows "RS232: 数据" (characters, the byte as hex and ASCII) and
// "RS232: 错误" (characters without stop bit).
std::shared_ptr<AnnotationRun> UartAnnotations(const UartResult& r, const UartOptions& o);
// Row "I2C: 数据": start, repeated start, stop, the address byte after a
// start (write or read by its lowest bit), data bytes, ACK and NACK.
std::shared_ptr<AnnotationRun> I2cAnnotations(const I2cResult& r);
// Rows "SPI: MOSI" and "SPI: MISO": one annotation per word each.
std::shared_ptr<AnnotationRun> SpiAnnotations(const SpiResult& r);

// A built-in decoder with its options, as the waveform's decoder pane runs
// it after every capture.
struct BuiltinDecoder {
  enum class Kind { Uart, I2c, Spi };
  Kind What = Kind::Uart;
  UartOptions Uart;
  I2cOptions I2c;
  SpiOptions Spi;
};

// Refuses a setup with DecodeRefused and the text to show: a channel out of
// range ("通道必须在1到16之间"), a channel given twice ("不能设置为同一通道"),
// a baud rate of 0 or less ("波特率必须大于0") or data bits out of 6..9.
void CheckDecoder(const BuiltinDecoder& d);
// "RS232 (通道1, 115200)", "I2C (SCL 2, SDA 3)", "SPI (CS 4, SCK 5, MISO 7, MOSI 6)".
std::string DecoderTitle(const BuiltinDecoder& d);
// Whether it needs the sample period (RS232: bit times).
bool NeedsTimeBase(const BuiltinDecoder& d);
// Decodes all of samples (a capture's, never empty) and returns its run.
// Throws as CheckDecoder does, and ConversionError for RS232 without a
// sample period (an external-clock capture: no time base).
std::shared_ptr<const AnnotationRun> RunDecoder(const BuiltinDecoder& d, const DecodeSamples& samples,
                                                const SampleRate& rate);

inline constexpr const char* kTextChannelRange = "通道必须在1到16之间";
inline constexpr const char* kTextBaudPositive = "波特率必须大于0";
inline constexpr const char* kTextDataBitsRange = "数据位必须在6到9之间";

}  // namespace zv
