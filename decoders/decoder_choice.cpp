// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/decoder_choice.h"

#include <sstream>
#include <stdexcept>

namespace zv {

namespace {

// Turns a decoder setup into one line of text and back. ChoiceText writes either "builtin" with a
// kind and its numbers, or "sigrok" with a comma-separated stack whose fields are divided by ':';
// ParseChoice picks the parser by that first word. Escape hides the separators inside keys and
// values, so the parsers can split first and call Unescape on the pieces. Malformed text ends in
// Bad, which throws with the whole text. StackTitle stands apart and builds a label for display.
std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // Unsigned, because a UTF-8 byte held in a signed char would be negative and count as a
    // control character below. "a:b" becomes "a%3Ab".
    const auto c = static_cast<unsigned char>(ch);
    if (c == ':' || c == ',' || c == '=' || c == '%' || c < 0x20) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

[[noreturn]] void Bad(const std::string& text) { throw std::invalid_argument("no decoder setup: '" + text + "'"); }

std::string Unescape(const std::string& s, const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Two digits must follow the '%'. They are checked as hex before stoi, which would otherwise
    // accept a sign or a blank.
    if (i + 2 >= s.size()) Bad(whole);
    const std::string h = s.substr(i + 1, 2);
    if (h.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) Bad(whole);
    out += char(std::stoi(h, nullptr, 16));
    i += 2;
  }
  return out;
}

// Keeps empty fields, and empty text gives one empty field, so items[0] in ParseStacked exists.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    const size_t at = s.find(sep, pos);
    out.push_back(s.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) return out;
    pos = at + 1;
  }
}

std::string BuiltinText(const BuiltinDecoder& d) {
  std::ostringstream o;
  switch (d.What) {
    case BuiltinDecoder::Kind::Uart:
      // Parity is written as its enum number and cast back by ParseBuiltin, so renumbering
      // UartParity changes what existing texts mean.
      o << "builtin uart " << d.Uart.Channel << ' ' << d.Uart.Baud << ' ' << int(d.Uart.Parity) << ' '
        << d.Uart.DataBits;
      break;
    case BuiltinDecoder::Kind::I2c: o << "builtin i2c " << d.I2c.SclChannel << ' ' << d.I2c.SdaChannel; break;
    case BuiltinDecoder::Kind::Spi:
      o << "builtin spi " << d.Spi.CsChannel << ' ' << d.Spi.SckChannel << ' ' << d.Spi.MisoChannel << ' '
        << d.Spi.MosiChannel << ' ' << int(d.Spi.MsbFirst) << ' ' << int(d.Spi.RisingEdge);
      break;
  }
  return o.str();
}

BuiltinDecoder ParseBuiltin(const std::string& text) {
  std::istringstream in(text);
  std::string word, kind;
  in >> word >> kind;
  BuiltinDecoder d;
  int a = 0, b = 0, c = 0, e = 0, f = 0, g = 0;
  // The parity is checked to be 0..2 before the cast to the enum.
  if (kind == "uart" && in >> a >> b >> c >> e && c >= 0 && c <= 2) {
    d.What = BuiltinDecoder::Kind::Uart;
    d.Uart = {a, b, UartParity(c), e};
  } else if (kind == "i2c" && in >> a >> b) {
    d.What = BuiltinDecoder::Kind::I2c;
    d.I2c = {a, b};
  } else if (kind == "spi" && in >> a >> b >> c >> e >> f >> g) {
    d.What = BuiltinDecoder::Kind::Spi;
    d.Spi = {a, b, c, e, f != 0, g != 0};
  } else {
    Bad(text);
  }
  // Anything after the last number is refused, such as the "x" of "8x".
  if (in >> word) Bad(text);
  return d;
}

StackedDecoder ParseStacked(const std::string& part, const std::string& whole) {
  const std::vector<std::string> items = Split(part, ':');
  StackedDecoder d;
  d.Id = items[0];
  if (d.Id.empty() || d.Id.find_first_of(" %=") != std::string::npos) Bad(whole);
  for (size_t i = 1; i < items.size(); ++i) {
    const std::string& it = items[i];
    const size_t eq = it.find('=');
    // eq < 3 refuses an empty key and also ensures that it[1] exists. In "c.rx=0" eq is 4, so the
    // key is the 2 characters from index 2.
    if (eq == std::string::npos || eq < 3 || it[1] != '.') Bad(whole);
    const std::string key = Unescape(it.substr(2, eq - 2), whole);
    const std::string value = Unescape(it.substr(eq + 1), whole);
    if (it[0] == 'c') {
      // At most two digits, so stoi can neither throw nor overflow.
      if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos) Bad(whole);
      d.Channels.emplace_back(key, std::stoi(value));
    } else if (it[0] == 'o') {
      d.Options.emplace_back(key, value);
    } else if (it[0] == 'p') {
      if (value.size() != 1 || value[0] < '0' || value[0] > '2') Bad(whole);
      d.InitialPins.emplace_back(key, value[0] - '0');
    } else {
      Bad(whole);
    }
  }
  return d;
}

}  // namespace

std::string ChoiceText(const DecoderChoice& c) {
  if (c.Builtin) return BuiltinText(*c.Builtin);
  std::string s = "sigrok ";
  for (size_t k = 0; k < c.Stack.size(); ++k) {
    const StackedDecoder& d = c.Stack[k];
    if (k > 0) s += ',';
    s += d.Id;
    for (const auto& [id, ch] : d.Channels) s += ":c." + Escape(id) + "=" + std::to_string(ch);
    for (const auto& [id, v] : d.Options) s += ":o." + Escape(id) + "=" + Escape(v);
    for (const auto& [id, v] : d.InitialPins) s += ":p." + Escape(id) + "=" + std::to_string(v);
  }
  return s;
}

DecoderChoice ParseChoice(const std::string& text) {
  DecoderChoice c;
  if (text.rfind("builtin ", 0) == 0) {
    c.Builtin = ParseBuiltin(text);
  } else if (text.rfind("sigrok ", 0) == 0) {
    // Skips the 7 characters of "sigrok ". With nothing after them, the one empty part has no id
    // and is refused.
    for (const std::string& part : Split(text.substr(7), ',')) c.Stack.push_back(ParseStacked(part, text));
  } else {
    Bad(text);
  }
  return c;
}

std::string StackTitle(const std::vector<StackedDecoder>& stack, size_t k) {
  const StackedDecoder& d = stack.at(k);
  std::string inside;
  // The decoder below comes first, then channels, then options after a semicolon: "uart (rx 3;
  // baudrate=9600)" for the bottom of a stack.
  if (k > 0) inside = "叠加于 " + stack[k - 1].Id;
  for (const auto& [id, ch] : d.Channels) inside += (inside.empty() ? "" : ", ") + id + " " + std::to_string(ch);
  // The options set (the others are at their defaults) tell two of the
  // same decoder apart.
  std::string options;
  for (const auto& [id, v] : d.Options) {
    if (!options.empty()) options += ", ";
    options.append(id).append("=").append(v);
  }
  if (!options.empty()) inside += (inside.empty() ? "" : "; ") + options;
  return inside.empty() ? d.Id : d.Id + " (" + inside + ")";
}

}  // namespace zv
