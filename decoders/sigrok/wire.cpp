// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/wire.h"

#include <cstring>

namespace zv::sigrok::wire {

// Four bytes of length, then the characters without a terminator: "abc" takes 7 bytes, and
// embedded null bytes survive.
void Writer::Str(const std::string& s) {
  U32(uint32_t(s.size()));
  Raw(s.data(), s.size());
}

void Writer::Raw(const void* p, size_t n) { Bytes.append(static_cast<const char*>(p), n); }

void Reader::Raw(void* out, size_t n) {
  // Compares with the bytes left instead of forming p_ + n, which could point past the buffer. It
  // throws before anything is copied or p_ moves.
  if (size_t(end_ - p_) < n) throw WireError("decoder process: a message ends early");
  std::memcpy(out, p_, n);
  p_ += n;
}

uint32_t Reader::U32() { return Get<uint32_t>(); }
uint64_t Reader::U64() { return Get<uint64_t>(); }
int64_t Reader::I64() { return Get<int64_t>(); }
double Reader::F64() { return Get<double>(); }

uint32_t Reader::Count() {
  const uint32_t n = U32();
  // Callers size a vector by this count before reading its items. Every item takes at least one
  // byte, so with 10 bytes left a count of 11 cannot be true and is refused before any allocation.
  // A count of 10 passes here, and reading the items then throws if they run out.
  if (n > Left()) throw WireError("decoder process: a count out of range");
  return n;
}

std::string Reader::Str() {
  const uint32_t n = U32();
  if (size_t(end_ - p_) < n) throw WireError("decoder process: a message ends early");
  std::string s(p_, n);
  p_ += n;
  return s;
}

// Same format and bounds check as Str, without the copy.
std::string_view Reader::View() {
  const uint32_t n = U32();
  if (size_t(end_ - p_) < n) throw WireError("decoder process: a message ends early");
  const std::string_view s(p_, n);
  p_ += n;
  return s;
}

std::string Frame(Type t, const std::string& body) {
  Writer w;
  w.U32(uint32_t(t));
  w.U32(uint32_t(body.size()));
  w.Bytes += body;
  // Bytes is a member of a local, which a plain return would copy, hence the explicit move.
  return std::move(w.Bytes);
}

namespace {

// All three value fields go out whatever the type is, so GetValue needs no branch: 24 bytes plus
// the text.
void PutValue(Writer& w, const OptionValue& v) {
  w.U32(uint32_t(v.Type));
  w.Str(v.Text);
  w.I64(v.Integer);
  w.F64(v.Number);
}

OptionValue GetValue(Reader& r) {
  OptionValue v;
  const uint32_t kind = r.U32();
  // Checked while still an integer, so that no value above Number is cast to the enum. A kind
  // added after Number needs this bound raised.
  if (kind > uint32_t(OptionValue::Kind::Number)) throw WireError("decoder process: an option of no known type");
  v.Type = OptionValue::Kind(kind);
  v.Text = r.Str();
  v.Integer = r.I64();
  v.Number = r.F64();
  return v;
}

void PutChannels(Writer& w, const std::vector<ChannelInfo>& v) {
  w.U32(uint32_t(v.size()));
  for (const ChannelInfo& c : v) {
    w.Str(c.Id);
    w.Str(c.Name);
    w.Str(c.Desc);
  }
}

std::vector<ChannelInfo> GetChannels(Reader& r) {
  std::vector<ChannelInfo> v(r.Count());
  // Braces evaluate their elements left to right, so the three reads follow PutChannels' order;
  // arguments of an ordinary function call would have no such guarantee.
  for (ChannelInfo& c : v) c = {r.Str(), r.Str(), r.Str()};
  return v;
}

void PutStrings(Writer& w, const std::vector<std::string>& v) {
  w.U32(uint32_t(v.size()));
  for (const std::string& s : v) w.Str(s);
}

std::vector<std::string> GetStrings(Reader& r) {
  std::vector<std::string> v(r.Count());
  for (std::string& s : v) s = r.Str();
  return v;
}

// Nothing in the bytes names a field, so this order is the format: a change here needs the same
// change in GetDecoder.
void PutDecoder(Writer& w, const DecoderInfo& d) {
  for (const std::string* s : {&d.Id, &d.Name, &d.LongName, &d.Desc, &d.License}) w.Str(*s);
  PutStrings(w, d.Inputs);
  PutStrings(w, d.Outputs);
  PutChannels(w, d.Channels);
  PutChannels(w, d.OptionalChannels);
  w.U32(uint32_t(d.Options.size()));
  for (const OptionInfo& o : d.Options) {
    w.Str(o.Id);
    w.Str(o.Desc);
    PutValue(w, o.Default);
    w.U32(uint32_t(o.Values.size()));
    for (const OptionValue& v : o.Values) PutValue(w, v);
  }
  w.U32(uint32_t(d.Classes.size()));
  for (const ClassInfo& c : d.Classes) {
    w.Str(c.Id);
    w.Str(c.Desc);
  }
  w.U32(uint32_t(d.Rows.size()));
  for (const RowInfo& row : d.Rows) {
    w.Str(row.Id);
    w.Str(row.Desc);
    w.U32(uint32_t(row.Classes.size()));
    for (int c : row.Classes) w.U32(uint32_t(c));
  }
}

DecoderInfo GetDecoder(Reader& r) {
  DecoderInfo d;
  // The pointer list must match the one in PutDecoder. All five are strings, so a swapped pair
  // would read without an error and land in the wrong fields.
  for (std::string* s : {&d.Id, &d.Name, &d.LongName, &d.Desc, &d.License}) *s = r.Str();
  d.Inputs = GetStrings(r);
  d.Outputs = GetStrings(r);
  d.Channels = GetChannels(r);
  d.OptionalChannels = GetChannels(r);
  d.Options.resize(r.Count());
  for (OptionInfo& o : d.Options) {
    o.Id = r.Str();
    o.Desc = r.Str();
    o.Default = GetValue(r);
    o.Values.resize(r.Count());
    for (OptionValue& v : o.Values) v = GetValue(r);
  }
  d.Classes.resize(r.Count());
  for (ClassInfo& c : d.Classes) c = {r.Str(), r.Str()};
  d.Rows.resize(r.Count());
  for (RowInfo& row : d.Rows) {
    row.Id = r.Str();
    row.Desc = r.Str();
    row.Classes.resize(r.Count());
    for (int& c : row.Classes) c = int(r.U32());
  }
  return d;
}

}  // namespace

void PutCatalogue(Writer& w, const Catalogue& cat) {
  w.Str(cat.Error);
  w.U32(uint32_t(cat.Decoders.size()));
  for (const DecoderInfo& d : cat.Decoders) PutDecoder(w, d);
}

Catalogue GetCatalogue(Reader& r) {
  Catalogue cat;
  cat.Error = r.Str();
  cat.Decoders.resize(r.Count());
  for (DecoderInfo& d : cat.Decoders) d = GetDecoder(r);
  return cat;
}

void PutRun(Writer& w, uint64_t rateHz, const std::vector<CheckedSetup>& stack,
            const std::vector<std::vector<bool>>& kept) {
  w.U64(rateHz);
  w.U32(uint32_t(stack.size()));
  for (size_t level = 0; level < stack.size(); ++level) {
    const CheckedSetup& c = stack[level];
    // Only the id of the decoder is sent, not its description. Info must not be null here.
    w.Str(c.Info->Id);
    w.U32(uint32_t(c.Channels.size()));
    for (const auto& [id, bit] : c.Channels) {
      w.Str(id);
      w.U32(uint32_t(bit));
    }
    w.U32(uint32_t(c.Options.size()));
    for (const CheckedOption& o : c.Options) {
      w.Str(o.Id);
      PutValue(w, o.Value);
    }
    w.U32(uint32_t(c.InitialPins.size()));
    for (const uint8_t pin : c.InitialPins) w.U32(pin);
    // With kept empty, each level carries the flag 1 and no list. Otherwise the flag is 0,
    // followed by a count and one 32-bit word per class.
    const bool all = kept.empty();
    w.U32(all ? 1 : 0);
    if (all) continue;
    // A level past the end of kept gets an empty list with the flag 0, which means no class is
    // kept, not all of them. The conditional yields a temporary, and the reference keeps it alive
    // for the loop below.
    const std::vector<bool>& k = level < kept.size() ? kept[level] : std::vector<bool>();
    w.U32(uint32_t(k.size()));
    for (const bool b : k) w.U32(b ? 1 : 0);
  }
}

// Mirrors PutRun field by field. Values are checked for range only; whether an id names a decoder
// or a channel is not looked at here.
std::vector<RunLevel> GetRun(Reader& r, uint64_t& rateHz) {
  rateHz = r.U64();
  std::vector<RunLevel> stack(r.Count());
  for (RunLevel& l : stack) {
    l.Id = r.Str();
    l.Channels.resize(r.Count());
    for (auto& [id, bit] : l.Channels) {
      id = r.Str();
      bit = int(r.U32());
      // The lower bound matters too: a word such as 0xFFFFFFFF becomes -1 in the cast to int.
      if (bit < 0 || bit > 15) throw WireError("decoder process: a channel out of range");
    }
    l.Options.resize(r.Count());
    for (CheckedOption& o : l.Options) {
      o.Id = r.Str();
      o.Value = GetValue(r);
    }
    l.InitialPins.resize(r.Count());
    for (uint8_t& pin : l.InitialPins) {
      const uint32_t v = r.U32();
      // Tested at full width, because narrowing first would turn 256 into a valid-looking 0.
      if (v > 2) throw WireError("decoder process: an initial pin state out of range");
      pin = uint8_t(v);
    }
    l.KeepAll = r.U32() != 0;
    if (!l.KeepAll) {
      l.Kept.resize(r.Count());
      // Goes by index because the elements of a vector<bool> are proxies that a bool& cannot bind
      // to.
      for (size_t c = 0; c < l.Kept.size(); ++c) l.Kept[c] = r.U32() != 0;
    }
  }
  return stack;
}

void PutAnnotation(Writer& w, uint32_t level, const Annotation& a) {
  w.U32(level);
  w.U64(a.Start);
  w.U64(a.End);
  // A negative class travels as its two's complement bits, and the readers' cast back to int
  // restores it.
  w.U32(uint32_t(a.Class));
  PutStrings(w, a.Texts);
}

// Row keeps its default value, as it is not in the message. The texts are copies, so the result
// may outlive the bytes behind r.
Annotation GetAnnotation(Reader& r, uint32_t& level) {
  Annotation a;
  level = r.U32();
  a.Start = r.U64();
  a.End = r.U64();
  a.Class = int(r.U32());
  a.Texts.resize(r.Count());
  for (std::string& t : a.Texts) t = r.Str();
  return a;
}

void GetAnnotation(Reader& r, AnnotationView& a) {
  a.Level = r.U32();
  a.Start = r.U64();
  a.End = r.U64();
  a.Class = int(r.U32());
  // A view passed in again keeps its vector's capacity, so reading many annotations through one
  // object seldom allocates. Its former texts are all overwritten or cut off.
  a.Texts.resize(r.Count());
  for (std::string_view& t : a.Texts) t = r.View();
}

}  // namespace zv::sigrok::wire
