// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The messages between the engine and its decode process (zorvane-decode),
// over one stream socket. A message is its type (4 bytes), the length of
// its body (4 bytes) and the body; numbers are in the machine's own byte
// order (both ends are programs of one build on one machine).
//
//   process -> engine   Hello{error}            once, after starting the library ("" or why not)
//   engine -> process   LoadAll{}               -> Catalogue{every decoder}
//                       Load{ids}               -> Catalogue{those of ids that are decoders}
//                       Run{rate, stack, kept}  a run begins; Samples{words}... follow
//                       Samples{16-bit words}   the next words of the run
//                       End{} | Cancel{}        the last message of every run
//   process -> engine   Annotations{...}        during a run, after each chunk
//                       Result{state, error}    once per run, possibly before End/Cancel
//
// After its Result the process reads, and drops, the run's messages up to
// its End or Cancel.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "decoders/sigrok/catalogue.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/setup.h"

namespace zv::sigrok::wire {

enum class Type : uint32_t {
  Hello = 1,
  LoadAll,
  Load,
  Catalogue,
  Run,
  Samples,
  End,
  Cancel,
  Annotations,
  Result,
};

// A body that does not read as its type says.
class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Writer {
 public:
  void U32(uint32_t v) { Raw(&v, 4); }
  void U64(uint64_t v) { Raw(&v, 8); }
  void I64(int64_t v) { Raw(&v, 8); }
  void F64(double v) { Raw(&v, 8); }
  void Str(const std::string& s);
  void Raw(const void* p, size_t n);
  std::string Bytes;
};

class Reader {
 public:
  Reader(const char* p, size_t n) : p_(p), end_(p + n) {}
  explicit Reader(const std::string& s) : Reader(s.data(), s.size()) {}
  explicit Reader(std::string&&) = delete;  // it reads in place
  uint32_t U32();
  uint64_t U64();
  int64_t I64();
  double F64();
  std::string Str();
  // A string read in place: valid while the bytes read are.
  std::string_view View();
  // The number of items that follow: refused when the bytes left cannot
  // hold that many.
  uint32_t Count();
  bool AtEnd() const { return p_ == end_; }
  size_t Left() const { return size_t(end_ - p_); }

 private:
  void Raw(void* out, size_t n);
  template <class T>
  T Get() {
    T v;
    Raw(&v, sizeof v);
    return v;
  }
  const char* p_;
  const char* end_;
};

// A whole message: type, length, body.
std::string Frame(Type t, const std::string& body);
constexpr size_t kHeader = 8;
// Bodies above this are refused as corrupt.
constexpr uint32_t kMaxBody = 1u << 30;

void PutCatalogue(Writer& w, const Catalogue& cat);
Catalogue GetCatalogue(Reader& r);

// A run's stack as the process needs it: ids, channel bits, typed options.
struct RunLevel {
  std::string Id;
  std::vector<std::pair<std::string, int>> Channels;  // decoder channel id -> bit 0..15
  std::vector<CheckedOption> Options;
  std::vector<uint8_t> InitialPins;  // empty, or one InitialPin per channel of the decoder
  // The classes whose annotations are sent (Kept[class]); KeepAll: every one.
  bool KeepAll = true;
  std::vector<bool> Kept;
};
// kept: one entry per level of stack (the classes sent), or empty: all.
void PutRun(Writer& w, uint64_t rateHz, const std::vector<CheckedSetup>& stack,
            const std::vector<std::vector<bool>>& kept = {});
std::vector<RunLevel> GetRun(Reader& r, uint64_t& rateHz);

// One annotation of stack level `level` (its Row is not sent: the engine
// works it out from its catalogue).
void PutAnnotation(Writer& w, uint32_t level, const Annotation& a);
Annotation GetAnnotation(Reader& r, uint32_t& level);
// The same read in place: the texts point into r's bytes.
struct AnnotationView {
  uint32_t Level = 0;
  uint64_t Start = 0, End = 0;
  int Class = 0;
  std::vector<std::string_view> Texts;
};
void GetAnnotation(Reader& r, AnnotationView& a);

}  // namespace zv::sigrok::wire
