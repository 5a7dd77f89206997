// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/builtin_spec.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "decoders/text_split.h"

namespace zv {

namespace {

// A whole number min..max, else SpecError naming key.
int Number(const std::string& id, const std::string& key, const std::string& value, int min, int max) {
  size_t used = 0;
  long n = 0;
  try {
    // A sign is refused up front, since stol would accept "+5". For no digits or a number too
    // large for long, stol throws and used ends at 0, which the next test refuses.
    n = value.empty() || value[0] == '-' || value[0] == '+' ? -1 : std::stol(value, &used);
  } catch (const std::exception&) { used = 0; }
  // used counts the characters stol read: "12x" stops at 2 of 3 and is refused. The min and max
  // test also keeps the cast to int in range.
  if (used != value.size() || used == 0 || n < min || n > max) {
    throw BuiltinSpecError(id + ": '" + key + "' must be a whole number " + std::to_string(min) + ".." +
                           std::to_string(max) + ", not '" + value + "'");
  }
  return int(n);
}

// The key=value pairs of one spec, handed out by removal: a read takes its key away, so whatever
// is left when Done runs is a key the decoder does not know.
class Settings {
 public:
  Settings(std::string id, std::map<std::string, std::string> values)
      : id_(std::move(id)), values_(std::move(values)) {}
  // A channel 1..16 as a bit 0..15; fallback when not given.
  int Channel(const std::string& key, int fallback) {
    const auto it = Take(key);
    const int bit = it ? Number(id_, key, *it, 1, 16) - 1 : fallback;
    // Defaults enter used_ too: "i2c:sda=1" throws, because scl already holds bit 0 by default
    // when sda asks for it.
    if (!used_.insert(bit).second)
      throw BuiltinSpecError(id_ + ": channel " + std::to_string(bit + 1) + " is given twice");
    return bit;
  }
  std::optional<std::string> Take(const std::string& key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    std::string v = it->second;
    values_.erase(it);
    return v;
  }
  std::string Choice(const std::string& key, const std::string& fallback, const std::set<std::string>& choices) {
    std::string v = Take(key).value_or(fallback);
    // The fallback passes the same test, so it must be one of choices. The set puts them in sorted
    // order in the message: "even, none, odd".
    if (choices.count(v) == 0) {
      std::string list;
      for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
      throw BuiltinSpecError(id_ + ": '" + key + "' must be one of " + list + ", not '" + v + "'");
    }
    return v;
  }
  const std::string& Id() const { return id_; }
  // Every key taken: else the first one left is unknown.
  void Done() const {
    if (!values_.empty()) throw BuiltinSpecError(id_ + ": no channel or option '" + values_.begin()->first + "'");
  }

 private:
  std::string id_;
  std::map<std::string, std::string> values_;
  std::set<int> used_;
};

}  // namespace

BuiltinDecoder ParseBuiltinSpec(const std::string& text) {
  // Tested before the split, so "i2c,x" is refused as a stack and not as an unknown decoder.
  if (text.find(',') != std::string::npos)
    throw BuiltinSpecError("the built-in decoders take no stack: '" + text + "'");
  const std::vector<std::string> parts = SplitAt(text, ':');
  std::map<std::string, std::string> values;
  for (size_t i = 1; i < parts.size(); ++i) {
    // The first '=' divides key from value, and eq == 0 means an empty key. An empty value passes
    // here; for "rx=" it is Number that refuses it.
    const size_t eq = parts[i].find('=');
    if (eq == std::string::npos || eq == 0) throw BuiltinSpecError(parts[0] + ": '" + parts[i] + "' is no key=value");
    if (!values.emplace(parts[i].substr(0, eq), parts[i].substr(eq + 1)).second)
      throw BuiltinSpecError(parts[0] + ": '" + parts[i].substr(0, eq) + "' is given twice");
  }
  Settings s(parts[0], std::move(values));
  BuiltinDecoder d;
  if (s.Id() == "uart") {
    d.What = BuiltinDecoder::Kind::Uart;
    d.Uart.Channel = s.Channel("rx", 0);
    const auto baud = s.Take("baudrate");
    d.Uart.Baud = baud ? Number("uart", "baudrate", *baud, 1, 1000000000) : 115200;
    const std::string parity = s.Choice("parity", "none", {"none", "odd", "even"});
    d.Uart.Parity = parity == "odd" ? UartParity::Odd : parity == "even" ? UartParity::Even : UartParity::None;
    const auto bits = s.Take("num_data_bits");
    d.Uart.DataBits = bits ? Number("uart", "num_data_bits", *bits, 6, 9) : 8;
  } else if (s.Id() == "i2c") {
    d.What = BuiltinDecoder::Kind::I2c;
    d.I2c.SclChannel = s.Channel("scl", 0);
    d.I2c.SdaChannel = s.Channel("sda", 1);
  } else if (s.Id() == "spi") {
    d.What = BuiltinDecoder::Kind::Spi;
    d.Spi.CsChannel = s.Channel("cs", 0);
    d.Spi.SckChannel = s.Channel("clk", 1);
    d.Spi.MisoChannel = s.Channel("miso", 2);
    d.Spi.MosiChannel = s.Channel("mosi", 3);
    d.Spi.MsbFirst = s.Choice("bitorder", "msb-first", {"msb-first", "lsb-first"}) == "msb-first";
    const bool cpol = s.Choice("cpol", "0", {"0", "1"}) == "1";
    const bool cpha = s.Choice("cpha", "0", {"0", "1"}) == "1";
    // With cpha 0 data is sampled on the first clock edge, which rises if the clock idles low
    // (cpol 0); with cpha 1 on the second, which rises if it idles high. So 0/0 and 1/1 give
    // rising, 0/1 and 1/0 falling.
    d.Spi.RisingEdge = cpol == cpha;
  } else {
    throw BuiltinSpecError("no built-in decoder '" + s.Id() + "' (uart, i2c, spi)");
  }
  // Must follow the last read: a key not yet taken would be reported as unknown.
  s.Done();
  return d;
}

}  // namespace zv
