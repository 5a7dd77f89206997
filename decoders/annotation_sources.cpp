// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/annotation_sources.h"

#include <array>
#include <cstdio>

#include "model/errors.h"

namespace zv {

namespace {

// Checks a built-in decoder's setup, runs it over the samples and turns its result into an
// annotation run. RunDecoder leads the way: it refuses a bad setup first, decodes into a local
// result, then hands that to the matching function for RS232, I2C or SPI. Each of those adds its
// classes and rows, then the annotations in the order of the result, and calls Finish before
// returning the run. Classes and rows must be added in the order of the header's enums, because
// the annotations are filed under those constants. Byte values take their texts through a cache
// that lives as long as one conversion.
std::string Hex(unsigned v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02X", v);
  return b;
}

// Text sets per value, interned once each: a dense capture's thousands of
// characters share at most a few hundred sets, and building them costs one
// table look-up per item.
template <size_t N, class Make>
class SetCache {
 public:
  // The slots must start as kNone, since Get takes any other value for an id that is already
  // interned.
  explicit SetCache(Make make) : make_(std::move(make)) { ids_.fill(kNone); }
  uint64_t Get(AnnotationRun& run, unsigned v) {
    // The remainder keeps the index inside the array, but values that are equal modulo N share one
    // slot and so the texts of whichever came first. N therefore has to cover the whole value
    // range: 256 for bytes, 512 for nine data bits.
    uint64_t& id = ids_[v % N];
    // The id comes from the run passed at the first call, so a cache serves one run and must not
    // be carried over to another.
    if (id == kNone) id = make_(run, v);
    return id;
  }

 private:
  static constexpr uint64_t kNone = UINT32_MAX;
  std::array<uint64_t, N> ids_;
  Make make_;
};

// "数据：0x48 'H'", "0x48 'H'", "0x48", "48"; without the quoted character
// for bytes that are no printable ASCII.
uint64_t ByteTexts(AnnotationRun& run, const char* label, unsigned v) {
  // The two digits are a minimum width: 0x5 becomes "05", while a nine-bit 0x148 keeps its three
  // digits, "148".
  const std::string hex = Hex(v);
  std::string ch;
  if (v >= 0x20 && v < 0x7F) ch = std::string(" '") + char(v) + "'";
  const std::string full = std::string(label) + "0x" + hex + ch;
  const std::string mid = "0x" + hex + ch;
  const std::string shorter = "0x" + hex;
  // Without a character the middle text would equal the shorter one, so it is left out rather than
  // listed twice.
  if (ch.empty()) return run.InternTexts({full, shorter, hex});
  return run.InternTexts({full, mid, shorter, hex});
}

// Channels count from 0 here and from 1 in what the user reads, so 0..15 is the 1 to 16 of the
// message.
void CheckChannel(int c) {
  if (c < 0 || c > 15) throw DecodeRefused(kTextChannelRange);
}

}  // namespace

std::shared_ptr<AnnotationRun> UartAnnotations(const UartResult& r, const UartOptions& o) {
  auto run = std::make_shared<AnnotationRun>("uart", "RS232");
  const uint16_t data = run->AddClass("data", "数据");
  const uint16_t error = run->AddClass("error", "错误", true);
  run->AddRow("data", "RS232: 数据", {data});
  run->AddRow("error", "RS232: 错误", {error});
  const uint64_t noStop = run->InternTexts({kTextUartNoStop, "没有停止位", "错误", "E"});
  auto make = [](AnnotationRun& a, unsigned v) { return ByteTexts(a, "数据：", v); };
  // Nine data bits reach at most 0x1FF = 511, so 512 slots give each character value its own.
  SetCache<512, decltype(make)> texts(make);
  const bool byteWide = o.DataBits <= 8;
  for (const UartItem& it : r.Items) {
    // A character without a stop bit goes to the error row alone: its value is neither shown nor
    // stored as a byte.
    if (!it.StopBit) {
      run->Add(it.Start, it.End, error, uart_ann::kErrorRow, noStop);
      continue;
    }
    // Only a value that fits eight bits is stored as the annotation's byte. With nine data bits
    // 0x48 gets one, and 0x148 stays without, as the cast would turn it into 0x48.
    std::optional<uint8_t> byte;
    if (byteWide || it.Value <= 0xFF) byte = uint8_t(it.Value);
    run->Add(it.Start, it.End, data, uart_ann::kDataRow, texts.Get(*run, it.Value), byte);
  }
  run->Finish();
  return run;
}

std::shared_ptr<AnnotationRun> I2cAnnotations(const I2cResult& r) {
  using K = I2cItem::Kind;
  auto run = std::make_shared<AnnotationRun>("i2c", "I2C");
  // The indices AddClass returns are not kept; the loop below uses the i2c_ann constants instead.
  // A class added out of the enum's order would put annotations under the wrong name.
  run->AddClass("start", "起始");
  run->AddClass("repeat-start", "重复起始");
  run->AddClass("stop", "停止");
  run->AddClass("address-write", "地址写");
  run->AddClass("address-read", "地址读");
  run->AddClass("data", "数据");
  run->AddClass("ack", "ACK");
  run->AddClass("nack", "NACK");
  std::vector<uint16_t> all;
  for (size_t c = 0; c < run->ClassCount(); ++c) all.push_back(uint16_t(c));
  run->AddRow("data", "I2C: 数据", all);
  const uint64_t start = run->InternTexts({"Start", "S"});
  const uint64_t restart = run->InternTexts({"ReStart", "Sr"});
  const uint64_t stop = run->InternTexts({"Stop", "P"});
  const uint64_t ack = run->InternTexts({"ACK", "A"});
  const uint64_t nack = run->InternTexts({"NACK", "N"});
  auto makeData = [](AnnotationRun& a, unsigned v) { return ByteTexts(a, "数据：", v); };
  // The label depends on the value alone (0xA0 write, 0xA1 read), so one cache can serve both
  // directions. The text shows the whole byte with its direction bit, not the address shifted
  // down.
  auto makeAddr = [](AnnotationRun& a, unsigned v) { return ByteTexts(a, (v & 1) ? "地址读：" : "地址写：", v); };
  SetCache<256, decltype(makeData)> dataTexts(makeData);
  // Addresses need a cache apart from data: the same 0xA0 has another label in each.
  SetCache<256, decltype(makeAddr)> addrTexts(makeAddr);
  bool addressNext = false;  // the first byte after a start is the address
  for (const I2cItem& it : r.Items) {
    switch (it.What) {
      case K::Start:
      case K::ReStart:
        run->Add(it.Start, it.End, it.What == K::Start ? i2c_ann::kStart : i2c_ann::kReStart, i2c_ann::kRow,
                 it.What == K::Start ? start : restart);
        addressNext = true;
        break;
      case K::Stop:
      case K::StopInAck:
        run->Add(it.Start, it.End, i2c_ann::kStop, i2c_ann::kRow, stop);
        // A stop right after a start must not leave the flag set, or a later byte would be
        // labelled as an address.
        addressNext = false;
        break;
      case K::Byte:
        if (addressNext) {
          run->Add(it.Start, it.End, (it.Value & 1) ? i2c_ann::kAddrRead : i2c_ann::kAddrWrite, i2c_ann::kRow,
                   addrTexts.Get(*run, it.Value), it.Value);
        } else {
          run->Add(it.Start, it.End, i2c_ann::kData, i2c_ann::kRow, dataTexts.Get(*run, it.Value), it.Value);
        }
        // Just one byte per start is the address: Start, 0xA0, ACK, 0x10 gives an address write,
        // then data. Acknowledge bits leave the flag alone.
        addressNext = false;
        break;
      case K::Ack:
      case K::Nack:
        run->Add(it.Start, it.End, it.What == K::Ack ? i2c_ann::kAck : i2c_ann::kNack, i2c_ann::kRow,
                 it.What == K::Ack ? ack : nack);
        break;
    }
  }
  run->Finish();
  return run;
}

std::shared_ptr<AnnotationRun> SpiAnnotations(const SpiResult& r) {
  auto run = std::make_shared<AnnotationRun>("spi", "SPI");
  const uint16_t mosi = run->AddClass("mosi", "MOSI");
  const uint16_t miso = run->AddClass("miso", "MISO");
  run->AddRow("mosi", "SPI: MOSI", {mosi});
  run->AddRow("miso", "SPI: MISO", {miso});
  auto makeMosi = [](AnnotationRun& a, unsigned v) { return ByteTexts(a, "MOSI：", v); };
  auto makeMiso = [](AnnotationRun& a, unsigned v) { return ByteTexts(a, "MISO：", v); };
  SetCache<256, decltype(makeMosi)> mosiTexts(makeMosi);
  SetCache<256, decltype(makeMiso)> misoTexts(makeMiso);
  for (const SpiWord& w : r.Words) {
    // Both directions of a word are added with the same span, so the two rows hold equally many
    // annotations and the same index in each is the same word.
    run->Add(w.Start, w.End, mosi, spi_ann::kMosiRow, mosiTexts.Get(*run, w.Mosi), w.Mosi);
    run->Add(w.Start, w.End, miso, spi_ann::kMisoRow, misoTexts.Get(*run, w.Miso), w.Miso);
  }
  run->Finish();
  return run;
}

void CheckDecoder(const BuiltinDecoder& d) {
  auto distinct = [](std::initializer_list<int> chs) {
    // All ranges are tested before any two channels are compared, so four channels of 16 are
    // refused for their range and not for being the same.
    for (int c : chs) CheckChannel(c);
    for (auto a = chs.begin(); a != chs.end(); ++a)
      for (auto b = a + 1; b != chs.end(); ++b)
        if (*a == *b) throw DecodeRefused(kTextSpiSameChannel);
  };
  switch (d.What) {
    case BuiltinDecoder::Kind::Uart:
      CheckChannel(d.Uart.Channel);
      if (d.Uart.Baud <= 0) throw DecodeRefused(kTextBaudPositive);
      if (d.Uart.DataBits < 6 || d.Uart.DataBits > 9) throw DecodeRefused(kTextDataBitsRange);
      break;
    case BuiltinDecoder::Kind::I2c:
      CheckChannel(d.I2c.SclChannel);
      CheckChannel(d.I2c.SdaChannel);
      if (d.I2c.SclChannel == d.I2c.SdaChannel) throw DecodeRefused(kTextI2cSameChannel);
      break;
    case BuiltinDecoder::Kind::Spi:
      distinct({d.Spi.CsChannel, d.Spi.SckChannel, d.Spi.MisoChannel, d.Spi.MosiChannel});
      break;
  }
}

std::string DecoderTitle(const BuiltinDecoder& d) {
  // Back to the numbering the user sees: channel 0 is shown as 1.
  auto n = [](int c) { return std::to_string(c + 1); };
  switch (d.What) {
    case BuiltinDecoder::Kind::Uart:
      return "RS232 (通道" + n(d.Uart.Channel) + ", " + std::to_string(d.Uart.Baud) + ")";
    case BuiltinDecoder::Kind::I2c: return "I2C (SCL " + n(d.I2c.SclChannel) + ", SDA " + n(d.I2c.SdaChannel) + ")";
    case BuiltinDecoder::Kind::Spi:
      return "SPI (CS " + n(d.Spi.CsChannel) + ", SCK " + n(d.Spi.SckChannel) + ", MISO " + n(d.Spi.MisoChannel) +
             ", MOSI " + n(d.Spi.MosiChannel) + ")";
  }
  return {};
}

// Only RS232 finds its bits by time; I2C and SPI take them from a clock line in the capture.
bool NeedsTimeBase(const BuiltinDecoder& d) { return d.What == BuiltinDecoder::Kind::Uart; }

std::shared_ptr<const AnnotationRun> RunDecoder(const BuiltinDecoder& d, const DecodeSamples& samples,
                                                const SampleRate& rate) {
  // Checked before anything is decoded, so a refused setup throws without a run being made.
  CheckDecoder(d);
  DecodeInput in;
  in.Samples = samples;
  in.Rate = rate;
  switch (d.What) {
    case BuiltinDecoder::Kind::Uart: {
      UartResult r;
      DecodeUart(in, d.Uart, r);
      return UartAnnotations(r, d.Uart);
    }
    case BuiltinDecoder::Kind::I2c: {
      I2cResult r;
      DecodeI2c(in, d.I2c, r);
      return I2cAnnotations(r);
    }
    case BuiltinDecoder::Kind::Spi: {
      SpiResult r;
      DecodeSpi(in, d.Spi, r);
      return SpiAnnotations(r);
    }
  }
  return nullptr;
}

}  // namespace zv
