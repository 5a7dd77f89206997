// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/setup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace zv::sigrok {

namespace {

// Turns a stack of decoders, written as text or given as setups, into checked setups.
// ParseStackSpec splits the text without a catalogue, ResolveStackSpec sorts each setting into
// channel, option or initial pin of its decoder, and CheckStack checks the setups and converts
// their values. The first problem ends the work with a SetupError. Channels count 1..16 up to
// CheckOne, which makes them 0..15. The checked setups point into the catalogue, so it must
// outlive them. CheckDistinctChannels stands apart: the other functions here do not call it.
[[noreturn]] void Fail(const DecoderInfo& d, const std::string& what) { throw SetupError(d.Id + ": " + what); }

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Control characters as '?', for messages.
std::string Printable(std::string s) {
  for (char& c : s) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return s;
}

// name gives the text of one item. An empty list reads "none", so a message still makes sense for
// a decoder without options.
template <class T, class F>
std::string List(const std::vector<T>& items, F&& name) {
  std::string s;
  for (const T& it : items) s += (s.empty() ? "" : ", ") + name(it);
  return s.empty() ? "none" : s;
}

// The pointer leads into d's own lists and lives as long as they do; null when neither list has
// id.
const ChannelInfo* FindChannel(const DecoderInfo& d, const std::string& id) {
  for (const auto* list : {&d.Channels, &d.OptionalChannels}) {
    for (const ChannelInfo& c : *list) {
      if (c.Id == id) return &c;
    }
  }
  return nullptr;
}

const OptionInfo* FindOption(const DecoderInfo& d, const std::string& id) {
  for (const OptionInfo& o : d.Options) {
    if (o.Id == id) return &o;
  }
  return nullptr;
}

// a's type decides what is compared, so different spellings of one number match: 1.50 equals an
// allowed 1.5.
bool SameValue(const OptionValue& a, const OptionValue& b) {
  switch (a.Type) {
    case OptionValue::Kind::Integer: return a.Integer == b.Integer;
    case OptionValue::Kind::Number: return a.Number == b.Number;
    case OptionValue::Kind::Text: break;
  }
  return a.Text == b.Text;
}

std::string ChannelIds(const DecoderInfo& d) {
  std::vector<ChannelInfo> all = d.Channels;
  all.insert(all.end(), d.OptionalChannels.begin(), d.OptionalChannels.end());
  return List(all, [](const ChannelInfo& c) { return c.Id; });
}

// The index of channel id among all of d's channels (required, then
// optional); -1 for none.
int ChannelIndex(const DecoderInfo& d, const std::string& id) {
  // The count runs on from the first list into the second: with two required channels, the first
  // optional one has index 2.
  int i = 0;
  for (const auto* list : {&d.Channels, &d.OptionalChannels}) {
    for (const ChannelInfo& c : *list) {
      if (c.Id == id) return i;
      ++i;
    }
  }
  return -1;
}

// Gives one state per channel of d, placed as ChannelIndex counts, or an empty vector when no
// initial pin was given at all.
std::vector<uint8_t> CheckPins(const DecoderInfo& d, const DecoderSetup& s) {
  std::vector<uint8_t> pins;
  if (s.InitialPins.empty()) return pins;
  // Channels the setup does not mention keep this state.
  pins.assign(d.Channels.size() + d.OptionalChannels.size(), uint8_t(kPinAsFirstSample));
  std::set<std::string> seen;
  for (const auto& [id, state] : s.InitialPins) {
    const int i = ChannelIndex(d, id);
    if (i < 0) Fail(d, "initial pin of no channel " + Quoted(Printable(id)) + " (channels: " + ChannelIds(d) + ")");
    if (!seen.insert(id).second) Fail(d, "the initial pin of " + Quoted(id) + " is given twice");
    // Has to come before the cast to uint8_t below, which would turn 257 into a valid 1.
    if (state < kPinLow || state > kPinAsFirstSample) {
      Fail(d, "initial pin of " + Quoted(id) + " is " + std::to_string(state) +
                  ": 0 (low), 1 (high) or 2 (as the first sample)");
    }
    pins[size_t(i)] = uint8_t(state);
  }
  return pins;
}

CheckedSetup CheckOne(const DecoderInfo& d, const DecoderSetup& s, bool bottom) {
  // The pins are checked while c is built, so a bad initial pin is reported ahead of a bad channel
  // or option.
  CheckedSetup c{&d, {}, {}, CheckPins(d, s)};
  std::set<std::string> seen;
  for (const auto& [id, channel] : s.Channels) {
    if (FindChannel(d, id) == nullptr) Fail(d, "no channel " + Quoted(id) + " (channels: " + ChannelIds(d) + ")");
    if (!seen.insert(id).second) Fail(d, "channel " + Quoted(id) + " is given twice");
    if (channel < 1 || channel > 16) {
      Fail(d, "channel " + Quoted(id) + " is " + std::to_string(channel) + ": channels are 1..16");
    }
    // From here on channels count from 0: channel 1 is stored as 0, channel 16 as 15.
    c.Channels.emplace_back(id, channel - 1);
  }
  // Only the bottom decoder reads samples; one stacked above it may leave its required channels
  // unassigned.
  if (bottom) {
    for (const ChannelInfo& ch : d.Channels) {
      if (!seen.count(ch.Id)) Fail(d, "required channel " + Quoted(ch.Id) + " (" + ch.Name + ") is not assigned");
    }
  }
  // Channels and options are checked for repeats separately, so an option may share its id with a
  // channel. Clearing any earlier would make the required channels look unassigned.
  seen.clear();
  for (const auto& [id, text] : s.Options) {
    const OptionInfo* o = FindOption(d, id);
    if (o == nullptr) {
      Fail(d,
           "no option " + Quoted(id) + " (options: " + List(d.Options, [](const OptionInfo& x) { return x.Id; }) + ")");
    }
    if (!seen.insert(id).second) Fail(d, "option " + Quoted(id) + " is given twice");
    c.Options.push_back({id, ParseOptionValue(d, *o, text)});
  }
  return c;
}

}  // namespace

OptionValue ParseOptionValue(const DecoderInfo& d, const OptionInfo& o, const std::string& text) {
  OptionValue v;
  // The default decides the type the text is read as; for a Text option the text is taken as it
  // stands.
  v.Type = o.Default.Type;
  v.Text = text;
  const std::string where = "option " + Quoted(o.Id) + ": " + Quoted(text);
  if (v.Type == OptionValue::Kind::Integer) {
    char* end = nullptr;
    errno = 0;
    v.Integer = std::strtoll(text.c_str(), &end, 10);
    // strtoll skips leading blanks, so " 8" needs this test to be refused. "8-" passes it but
    // fails on end, and a value too large for the type fails on errno.
    const bool digits = !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos;
    if (!digits || errno != 0 || end != text.c_str() + text.size()) Fail(d, where + " is not a whole number");
    // The text is rewritten from the value, so "+08" becomes "8".
    v.Text = std::to_string(v.Integer);
  } else if (v.Type == OptionValue::Kind::Number) {
    char* end = nullptr;
    errno = 0;
    v.Number = std::strtod(text.c_str(), &end);
    // Keeps out forms strtod would accept, such as "inf", "nan" and hexadecimal "0x10". An
    // overflow like "1e999" fails on errno.
    const bool plain = !text.empty() && text.find_first_not_of("+-.0123456789eE") == std::string::npos;
    if (!plain || errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v.Number)) {
      Fail(d, where + " is not a number");
    }
  }
  // An option without a list of values takes whatever its type allows.
  if (!o.Values.empty() &&
      std::none_of(o.Values.begin(), o.Values.end(), [&](const OptionValue& a) { return SameValue(a, v); })) {
    Fail(d, where + " is not one of " + List(o.Values, [](const OptionValue& a) { return a.Text; }));
  }
  return v;
}

// Compares each pair of channels within one decoder; two decoders of the stack may use the same
// channel. The numbers in the message are the setup's own, 1..16.
void CheckDistinctChannels(const std::vector<DecoderSetup>& stack) {
  for (const DecoderSetup& d : stack) {
    for (size_t i = 0; i < d.Channels.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (d.Channels[i].second != d.Channels[j].second) continue;
        throw SetupError(d.Id + ": channel " + std::to_string(d.Channels[i].second) + " is given to both " +
                         Quoted(d.Channels[j].first) + " and " + Quoted(d.Channels[i].first));
      }
    }
  }
}

std::vector<CheckedSetup> CheckStack(const Catalogue& cat, const std::vector<DecoderSetup>& stack) {
  // A catalogue's own error goes first, or a failed load could show up as an unknown decoder.
  if (!cat.Error.empty()) throw SetupError(cat.Error);
  if (stack.empty()) throw SetupError("no decoder given");
  std::vector<CheckedSetup> out;
  for (size_t i = 0; i < stack.size(); ++i) {
    const DecoderInfo* d = cat.Find(stack[i].Id);
    if (d == nullptr) throw SetupError(stack[i].Id + ": no such decoder (see 'zorvane-cli decoders')");
    // The bottom decoder is fed samples, so "logic" must be among its inputs.
    if (i == 0 && std::find(d->Inputs.begin(), d->Inputs.end(), "logic") == d->Inputs.end()) {
      Fail(*d, "takes " + List(d->Inputs, [](const std::string& s) { return s; }) +
                   ", not samples: stack it on a decoder that gives that");
    }
    // out.back() is the level just below, already checked, as each round adds exactly one entry or
    // throws.
    if (i > 0 && !Stacks(*out.back().Info, *d)) {
      const DecoderInfo& lower = *out.back().Info;
      Fail(*d, "cannot stack on " + lower.Id + " (it takes " + List(d->Inputs, [](const std::string& s) { return s; }) +
                   ", " + lower.Id + " gives " + List(lower.Outputs, [](const std::string& s) { return s; }) + ")");
    }
    out.push_back(CheckOne(*d, stack[i], i == 0));
  }
  return out;
}

// Commas part the decoders, colons the settings: "spi:clk=1:cs=2,x" gives spi with two settings,
// then x with none. Whether these exist is left to ResolveStackSpec.
std::vector<SpecDecoder> ParseStackSpec(const std::string& text) {
  std::vector<SpecDecoder> out;
  size_t pos = 0;
  while (true) {
    // When no comma is left, npos is cut down to the text's size, so the last part is handled like
    // the others.
    const size_t comma = std::min(text.find(',', pos), text.size());
    const std::string part = text.substr(pos, comma - pos);
    SpecDecoder d;
    size_t p = 0;
    while (true) {
      const size_t colon = std::min(part.find(':', p), part.size());
      const std::string item = part.substr(p, colon - p);
      // p is 0 only for the first item, the decoder's id; later items start past a colon, at 1 or
      // more.
      if (p == 0) {
        // Also catches an empty text and a stray comma: "spi," leads to a second, empty part.
        if (item.empty()) throw SetupError("empty decoder id in " + Quoted(text));
        if (item.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
            std::string::npos) {
          throw SetupError(Quoted(Printable(item)) + " is no decoder id (letters, digits and '_')");
        }
        d.Id = item;
      } else {
        // Splits at the first '=', so a value may hold more of them: "initial_pins=scl=1/sda=1"
        // has the value "scl=1/sda=1". A value cannot hold a comma or colon.
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
          throw SetupError(d.Id + ": " + Quoted(item) + " is no key=value setting");
        }
        d.Settings.emplace_back(item.substr(0, eq), item.substr(eq + 1));
      }
      if (colon == part.size()) break;
      p = colon + 1;
    }
    out.push_back(std::move(d));
    if (comma == text.size()) break;
    pos = comma + 1;
  }
  return out;
}

namespace {

// The channel named v in names (1..16), 0 for none.
int NamedChannel(const DecoderInfo& d, const std::string& key, const std::string& v,
                 const std::vector<std::string>& names) {
  // 0 can stand for none because entry i of names is channel i + 1. Entries past the sixteenth are
  // ignored, and a doubled name fails only when it is asked for.
  int found = 0;
  for (size_t i = 0; i < names.size() && i < 16; ++i) {
    if (names[i] != v) continue;
    if (found != 0) {
      Fail(d, "channel " + Quoted(key) + ": the name " + Quoted(Printable(v)) + " is on more than one channel");
    }
    found = int(i) + 1;
  }
  return found;
}

int ChannelOf(const DecoderInfo& d, const std::string& key, const std::string& v, const std::vector<std::string>& names,
              const std::vector<std::string>& shortNames) {
  // Digits are read as a number before names are tried, so a channel named "5" is not found by
  // that name. Up to three digits always fit stoi; "2024" is looked up as a name.
  if (!v.empty() && v.size() <= 3 && v.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(v);
    if (n < 1 || n > 16) Fail(d, "channel " + Quoted(key) + " is " + v + ": channels are 1..16");
    return n;
  }
  int found = NamedChannel(d, key, v, names);
  // Short names count only when no full name matches; a full name found twice has already thrown.
  if (found == 0) found = NamedChannel(d, key, v, shortNames);
  if (found == 0) {
    Fail(d, "channel " + Quoted(key) + ": " + Quoted(Printable(v)) + " is no channel number 1..16 or channel name");
  }
  return found;
}

// "scl=1/sda=0": the initial pins of setup.
void AddInitialPins(const DecoderInfo& d, const std::string& value, DecoderSetup& setup) {
  size_t pos = 0;
  while (true) {
    const size_t slash = std::min(value.find('/', pos), value.size());
    const std::string item = value.substr(pos, slash - pos);
    const size_t eq = item.find('=');
    const std::string state = eq == std::string::npos ? "" : item.substr(eq + 1);
    // Only the form is checked here, one digit from 0 to 2 after the '='; CheckPins later checks
    // the channel and refuses repeats. An empty value fails too, as its one item has no '='.
    if (eq == std::string::npos || eq == 0 || state.size() != 1 || state[0] < '0' || state[0] > '2') {
      Fail(d, "initial_pins: " + Quoted(Printable(item)) +
                  " is no channel=state (state 0, 1 or 2 for as the first sample; e.g. initial_pins=scl=1/sda=1)");
    }
    setup.InitialPins.emplace_back(item.substr(0, eq), state[0] - '0');
    if (slash == value.size()) break;
    pos = slash + 1;
  }
}

}  // namespace

std::vector<DecoderSetup> ResolveStackSpec(const Catalogue& cat, const std::vector<SpecDecoder>& spec,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& shortNames) {
  std::vector<DecoderSetup> out;
  for (const SpecDecoder& s : spec) {
    const DecoderInfo* d = cat.Find(s.Id);
    if (d == nullptr) throw SetupError(s.Id + ": no such decoder (see 'zorvane-cli decoders')");
    // Settings are added in the order given, repeats included; CheckOne refuses those.
    DecoderSetup setup{s.Id, {}, {}, {}};
    for (const auto& [key, value] : s.Settings) {
      // The key has its special meaning only when the decoder has no channel or option of that
      // name; otherwise the decoder's own one is set. A channel goes before an option of the same
      // id.
      if (key == "initial_pins" && FindChannel(*d, key) == nullptr && FindOption(*d, key) == nullptr) {
        AddInitialPins(*d, value, setup);
      } else if (FindChannel(*d, key) != nullptr) {
        setup.Channels.emplace_back(key, ChannelOf(*d, key, value, names, shortNames));
      } else if (FindOption(*d, key) != nullptr) {
        // Stays text here; ParseOptionValue reads it when the stack is checked.
        setup.Options.emplace_back(key, value);
      } else {
        Fail(*d, "no channel or option " + Quoted(key) + " (channels: " + ChannelIds(*d) +
                     "; options: " + List(d->Options, [](const OptionInfo& x) { return x.Id; }) + ")");
      }
    }
    out.push_back(std::move(setup));
  }
  return out;
}

}  // namespace zv::sigrok
