// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What libsigrokdecode's decoders are: ids, names, channels, options,
// annotation classes and rows, and what they stack on. Plain data, read
// once from the library by the engine's worker.
#include <cstdint>
#include <string>
#include <vector>

namespace zv::sigrok {

struct ChannelInfo {
  std::string Id;    // "rx"
  std::string Name;  // "RX"
  std::string Desc;  // "UART receive line"
};

// An option's value as the decoder declares it: its type comes from the
// default (text, whole number or number).
struct OptionValue {
  enum class Kind { Text, Integer, Number };
  Kind Type = Kind::Text;
  std::string Text;  // the value as the command line writes it: "115200", "none", "1.5"
  int64_t Integer = 0;
  double Number = 0;
};

struct OptionInfo {
  std::string Id;
  std::string Desc;
  OptionValue Default;
  std::vector<OptionValue> Values;  // allowed values; empty: any of the default's type
};

struct ClassInfo {
  std::string Id;    // "rx-data"
  std::string Desc;  // "RX data"
};

struct RowInfo {
  std::string Id;
  std::string Desc;
  std::vector<int> Classes;  // indexes into DecoderInfo::Classes
};

struct DecoderInfo {
  std::string Id;        // "uart"
  std::string Name;      // "UART"
  std::string LongName;  // "Universal Asynchronous Receiver/Transmitter"
  std::string Desc;
  std::string License;
  std::vector<std::string> Inputs;    // "logic", or the outputs of the decoders it stacks on
  std::vector<std::string> Outputs;   // "uart"
  std::vector<ChannelInfo> Channels;  // required
  std::vector<ChannelInfo> OptionalChannels;
  std::vector<OptionInfo> Options;
  std::vector<ClassInfo> Classes;
  std::vector<RowInfo> Rows;  // as the decoder declares them
};

struct Catalogue {
  std::vector<DecoderInfo> Decoders;  // sorted by id
  std::string Error;                  // why the library could not be loaded; "" when it was
  const DecoderInfo* Find(const std::string& id) const;
};

// The rows annotations of d are shown in: its own rows, then a row of its
// own for every class that is in none of them (named as the class), as
// sigrok's viewer does.
std::vector<RowInfo> DisplayRows(const DecoderInfo& d);
// The display row of every class of d (indexes into DisplayRows(d)); a class
// in several rows is shown in the first.
std::vector<int> RowOfClass(const DecoderInfo& d);

// True when upper takes what lower gives (one of lower's outputs is one of
// upper's inputs).
bool Stacks(const DecoderInfo& lower, const DecoderInfo& upper);

}  // namespace zv::sigrok
