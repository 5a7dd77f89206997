// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane.open(), zorvane.capture() and the Capture object: samples,
// channels, rate, names, edges, measurements and exports.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/analyser_capture.h"
#include "cli/cli.h"
#include "cli/load.h"
#include "files/interchange.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "python/bindings.h"
#include "view/measure.h"
#include "view/measure_text.h"

namespace zv::py_bind {

using py::CaptureObject;

namespace {

::pybind11::object Fraction(uint64_t num, uint64_t den) {
  // The integers reach Python's fractions.Fraction, which reduces them to lowest terms, so the
  // result stays exact where a float would round.
  return ::pybind11::module_::import("fractions").attr("Fraction")(num, den);
}

// A channel number 1..16 as its bit.
int ChannelBit(int channel) {
  // Python counts channels from 1 and the sample words count bits from 0: channel 1 is bit 0,
  // channel 16 is bit 15. The check comes first because callers shift 1u by the result into a
  // 16-bit mask, and TriggerOf passes numbers straight from the user's text, negative ones
  // included.
  if (channel < 1 || channel > 16)
    throw ::pybind11::value_error("channel " + std::to_string(channel) + " is not 1..16");
  return channel - 1;
}

// The inclusive last sample of a range given from Python. None stands for the capture's last
// sample. A later index is refused, not clamped: with 1000 samples, 999 passes and 1000 raises
// ValueError.
SamplePos RangeEnd(const CaptureObject& c, std::optional<SamplePos> end) {
  const SamplePos last = c.Length() - 1;
  if (!end) return last;
  if (*end > last)
    throw ::pybind11::value_error("sample " + std::to_string(*end) + " is outside the capture (0.." +
                                  std::to_string(last) + ")");
  return *end;
}

// "512K", "512k", "512" or 512: K samples, as the tool bar's boxes count.
int KOf(const ::pybind11::handle& v, const char* what) {
  // A number is turned into its decimal text so that both forms go through the same checks: -1
  // becomes "-1", whose minus sign then fails the digit test.
  std::string text =
      ::pybind11::isinstance<::pybind11::str>(v) ? v.cast<std::string>() : std::to_string(v.cast<long long>());
  std::string digits = text;
  if (!digits.empty() && (digits.back() == 'K' || digits.back() == 'k')) digits.pop_back();
  // -1 marks text that does not read as a number. It survives when nothing is left after the K is
  // dropped, when a character is no digit, or when there are ten digits or more; the length limit
  // also keeps stoll from overflowing. "8K" gives 8.
  long long k = -1;
  if (!digits.empty() && digits.size() < 10 && digits.find_first_not_of("0123456789") == std::string::npos)
    k = std::stoll(digits);
  // 0 passes because it is a valid trigger position; Live refuses it as a depth.
  if (k < 0 || k > 512)
    throw ::pybind11::value_error(std::string(what) + " '" + text + "' is no number of K samples 0..512 (\"8K\")");
  return int(k);
}

// "1=rise,3=high": each channel's condition (rise, fall, high, low) as the
// trigger dialog's rows set them; at most one edge.
TriggerWords TriggerOf(const std::string& text) {
  // Built up item by item: TrigEnMask collects the channels that take part, TrigPrevMask those
  // that must be high at the sample before the trigger, TrigNowMask those that must be high at the
  // trigger sample.
  TriggerWords t;
  int edges = 0;
  std::stringstream in(text);
  std::string item;
  // getline yields no item after a trailing comma, so "1=rise," reads like "1=rise". An empty item
  // between two commas has no '=' and is refused.
  while (std::getline(in, item, ',')) {
    const size_t eq = item.find('=');
    int ch = 0;
    char tail = 0;
    // The %c is there to catch leftovers: "1" converts one field and passes, "1x" converts two and
    // is refused, and an empty or non-numeric channel converts none.
    if (eq == std::string::npos || std::sscanf(item.substr(0, eq).c_str(), "%d%c", &ch, &tail) != 1)
      throw ::pybind11::value_error("trigger item '" + item + "' is no CHANNEL=rise|fall|high|low");
    const uint16_t bit = uint16_t(1u << ChannelBit(ch));
    const std::string what = item.substr(eq + 1);
    // Each condition is a pair of levels, before and at the trigger: rise is low then high, fall
    // is high then low, high and low are the same level twice. "1=rise,3=high" gives enable
    // 0x0005, previous 0x0004 and now 0x0005.
    const bool prev = what == "fall" || what == "high", now = what == "rise" || what == "high";
    if (what != "rise" && what != "fall" && what != "high" && what != "low")
      throw ::pybind11::value_error("trigger item '" + item + "': the condition is rise, fall, high or low");
    // Bits are only ever added to the masks, so without this check "1=high,1=low" would silently
    // stay high.
    if (t.TrigEnMask & bit) throw ::pybind11::value_error("trigger: channel " + std::to_string(ch) + " given twice");
    // The comparison counts as 0 or 1; level conditions add nothing, so any number of channels may
    // have one beside the single edge.
    edges += what == "rise" || what == "fall";
    t.TrigEnMask |= bit;
    if (prev) t.TrigPrevMask |= bit;
    if (now) t.TrigNowMask |= bit;
  }
  if (edges > 1) throw ::pybind11::value_error("trigger: no more than one channel can trigger on an edge");
  return t;
}

::pybind11::array_t<uint16_t> SamplesOf(const CaptureObject& c) {
  // The capture's own words where its store is one array, else the copy the
  // object keeps; read-only, and the array keeps what it shows alive.
  const CaptureObject::Words w = c.Contiguous();
  // A heap-held copy of the owner pointer, which the capsule's deleter frees when NumPy drops the
  // array. Passing the capsule as the array's base also makes NumPy show the words in place
  // instead of copying them. The writeable flag is cleared because the words may be the capture's
  // own, which decodes and measurements read without the interpreter's lock.
  auto* keep = new std::shared_ptr<const void>(w.Owner);
  ::pybind11::capsule owner(keep, [](void* p) { delete static_cast<std::shared_ptr<const void>*>(p); });
  ::pybind11::array_t<uint16_t> a({::pybind11::ssize_t(w.View.size())}, {::pybind11::ssize_t(sizeof(uint16_t))},
                                  w.View.data(), owner);
  ::pybind11::detail::array_proxy(a.ptr())->flags &= ~::pybind11::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return a;
}

::pybind11::array_t<uint8_t> ChannelOf(const CaptureObject& c, int channel) {
  const int bit = ChannelBit(channel);
  ::pybind11::array_t<uint8_t> out(::pybind11::ssize_t(c.Length()));
  // The array is allocated and its pointer taken while the interpreter's lock is held; the
  // unlocked block below touches only this raw memory and the capture.
  uint8_t* o = out.mutable_data();
  const Capture& cap = c.Cap();
  {
    // Run by run between the channel's changes: a quiet channel costs its edges.
    ::pybind11::gil_scoped_release unlocked;
    const auto mask = uint16_t(1u << bit);
    uint8_t level = (cap.At(0) & mask) ? 1 : 0;
    SamplePos from = 0;
    // Each change closes the run before it: [from, k) gets the old level, then k starts the next
    // run. With 10 samples starting low and changes at 3 and 7, the callback writes 0 to samples
    // 0..2 and 1 to 3..6.
    cap.ForEachChange(0, c.Length() - 1, mask, [&](SamplePos k, uint16_t word) {
      std::fill(o + from, o + k, level);
      from = k;
      level = (word & mask) ? 1 : 0;
    });
    // No change follows the last run, so it is filled here (samples 7..9 in that example). For a
    // channel that never changes this one fill writes the whole array.
    std::fill(o + from, o + c.Length(), level);
  }
  return out;
}

::pybind11::array_t<uint64_t> EdgesOf(const CaptureObject& c, int channel, SamplePos start,
                                      std::optional<SamplePos> end) {
  const int bit = ChannelBit(channel);
  const SamplePos last = RangeEnd(c, end);
  // The number of edges is not known beforehand and a NumPy array must not be created without the
  // interpreter's lock, so the edges gather in a plain vector and are copied once the lock is held
  // again.
  std::vector<uint64_t> edges;
  {
    ::pybind11::gil_scoped_release unlocked;
    c.Edges().ForEachEdge(bit, start, last, [&](uint64_t e, int) { edges.push_back(e); });
  }
  ::pybind11::array_t<uint64_t> out(::pybind11::ssize_t(edges.size()));
  // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
  // bytes.
  if (!edges.empty()) std::memcpy(out.mutable_data(), edges.data(), edges.size() * sizeof(uint64_t));
  return out;
}

// The counts and the texts made from them are computed together in MeasureOf, so the Python
// properties only read stored values.
struct Measurement {
  RangeStats Stats;
  RangeCells Texts;
};

// Measures one channel over start..end, both included. start equal to end is accepted as a range
// of one sample; only a start beyond the end is refused.
Measurement MeasureOf(const CaptureObject& c, int channel, SamplePos start, std::optional<SamplePos> end) {
  const int bit = ChannelBit(channel);
  const SamplePos last = RangeEnd(c, end);
  if (start > last) throw ::pybind11::value_error("start is after end");
  ::pybind11::gil_scoped_release unlocked;
  Measurement m;
  // The first call for a capture builds its edge index inside Edges(), under the object's mutex;
  // later measurements and edges() calls reuse it. The interpreter's lock is already released, so
  // other Python threads keep running during that first build.
  m.Stats = MeasureRange(c.Edges(), bit, start, last);
  m.Texts = RangeTexts(m.Stats, c.Cap().Rate);
  return m;
}

void Export(const CaptureObject& c, const std::string& path, const std::optional<std::string>& format) {
  // A missing format and an empty one are treated alike: both fall back to the path's extension.
  std::string f = format.value_or("");
  if (f.empty()) {
    // Only the extension is lowered, so "trace.CSV" exports as csv while an explicit format of
    // "CSV" is refused. A path without a dot leaves the format empty, which the check below
    // refuses too.
    const size_t dot = path.rfind('.');
    f = dot == std::string::npos ? "" : path.substr(dot + 1);
    // tolower is undefined for negative values, which the bytes of non-ASCII path text can be
    // where char is signed; hence the cast.
    for (char& ch : f) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  }
  if (f != "dat" && f != "csv" && f != "bin" && f != "vcd" && f != "sr")
    throw ::pybind11::value_error("no export format '" + f + "' (csv, bin, vcd, sr, dat)");
  ::pybind11::gil_scoped_release unlocked;
  // The program's own capture file has its own writer; the other four formats go through
  // ExportFile, which takes the format's name.
  if (f == "dat") return cli::SaveCapture(c.Loaded(), path);
  cli::ExportFile(c.Loaded(), f, path);
}

CaptureObject Open(const std::string& path, std::optional<std::string> period) {
  // Stays default-made when no period is given; otherwise it carries the caller's period into the
  // loader.
  SampleRate rate;
  if (period) {
    // Only the parsing of the period becomes a ValueError here; what LoadCapture throws passes on
    // unchanged.
    try {
      rate = ParsePeriodText(*period);
    } catch (const std::exception& e) { throw ::pybind11::value_error(std::string(e.what()) + " for period"); }
  }
  ::pybind11::gil_scoped_release unlocked;
  // The loader's notes go into this local stream and are dropped with it, so they do not appear in
  // the Python program's output.
  std::ostringstream notes;
  return CaptureObject(cli::LoadCapture(path, rate, notes, true));
}

// Checks all arguments before the analyser is used, then runs the capture with the interpreter's
// lock released. The Cancelled callback is the only way to stop it early; it records why in flags
// that are read after the capture call ends.
CaptureObject Live(const std::string& period, const ::pybind11::object& depth, const ::pybind11::object& trigPos,
                   std::optional<std::string> trigger, std::optional<double> timeout) {
  cli::AnalyserCapture a;
  if (SamplePeriodIndex(period) < 0)
    throw ::pybind11::value_error("period '" + period + "' is no item of the period box ('10ns' .. '10ms')");
  a.PeriodText = period;
  a.DepthK = KOf(depth, "depth");
  a.TrigK = KOf(trigPos, "trigger_position");
  // The position must lie inside the capture: depth 16K with position 8K passes, 8K with 8K does
  // not. As the position defaults to 8K, a depth of 8K or less needs its own trigger_position.
  if (a.TrigK >= a.DepthK || a.DepthK == 0)
    throw ::pybind11::value_error("trigger_position must be below the depth, and the depth at least 1K");
  if (trigger) a.Trigger = TriggerOf(*trigger);
  const auto begin = std::chrono::steady_clock::now();
  // The callback captures these by reference; they share the scope of a, which holds the callback.
  bool polled = false, interrupted = false, late = false;
  a.Cancelled = [&] {
    // exchange returns the old value, so the first poll goes through without a check or a sleep.
    // Even a timeout of 0 therefore takes effect at the second poll at the earliest.
    if (!std::exchange(polled, true)) return false;
    {
      ::pybind11::gil_scoped_acquire locked;
      // Python only notes Ctrl+C when the signal arrives; this call runs the handler and needs the
      // interpreter's lock. A nonzero result leaves the exception pending for the throw at the end
      // of Live. The lock is given back before the sleep below.
      if (PyErr_CheckSignals() != 0) return interrupted = true;
    }
    if (timeout && std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > *timeout)
      return late = true;
    // Sets the pace of polling, so an interrupt or a timeout is noticed at the next poll, not at
    // once.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return false;
  };
  // Optional because it is filled inside the unlocked block and stays empty when the capture is
  // interrupted.
  std::optional<LoadedCapture> lc;
  {
    ::pybind11::gil_scoped_release unlocked;
    try {
      lc = cli::CaptureFromAnalyser(a);
    } catch (const cli::CaptureFailed& e) {
      // A stop asked for by the callback also arrives as CaptureFailed, so the flags tell the
      // cases apart: a timeout gets its own message, an interrupt is swallowed here and raised
      // below, and a true failure passes on.
      if (late) throw cli::CaptureFailed("no trigger within the timeout: the analyser was stopped");
      if (!interrupted) throw;
    }
  }
  // Raises the exception that PyErr_CheckSignals left pending, usually KeyboardInterrupt. It needs
  // the interpreter's lock, which is held again here, and must come before lc is read, since an
  // interrupted capture leaves lc empty.
  if (interrupted) throw ::pybind11::error_already_set();
  return CaptureObject(std::move(*lc));
}

std::vector<std::string> NamesOf(const CaptureObject& c) {
  const LoadedCapture& lc = c.Loaded();
  std::vector<std::string> names;
  // A channel with an empty full name falls back to its label name, so the list has one entry per
  // channel, in channel order.
  for (size_t i = 0; i < kChannels; ++i)
    names.push_back(lc.FullNames[i].empty() ? lc.St->Channels.ChnName[i] : lc.FullNames[i]);
  return names;
}

}  // namespace

// The caller creates the Capture class and passes it in; this adds its members and puts
// Measurement, open and capture into the module. Measurement is registered before measure() so
// that the signature pybind11 writes into the help text shows its Python name.
void BindCapture(::pybind11::module_& m, ::pybind11::class_<CaptureObject>& cls) {
  ::pybind11::class_<Measurement>(m, "Measurement",
                                  "What a channel does between two samples, as the 测量 dock lists it: counts in\n"
                                  "samples, and the dock's texts in the capture's time base.")
      .def_property_readonly(
          "rising", [](const Measurement& x) { return x.Stats.Rising; }, "Rising edges")
      .def_property_readonly(
          "falling", [](const Measurement& x) { return x.Stats.Falling; }, "Falling edges")
      .def_property_readonly(
          "cycles", [](const Measurement& x) { return x.Stats.Cycles; },
          "Whole cycles from the first edge to the last edge of the same direction")
      .def_property_readonly(
          "cycle_span", [](const Measurement& x) { return x.Stats.CycleSpan; }, "Samples those cycles take")
      .def_property_readonly(
          "high_in_cycles", [](const Measurement& x) { return x.Stats.HighInCycles; },
          "Samples of those cycles at the high level")
      .def_property_readonly(
          "pulses", [](const Measurement& x) { return x.Stats.Pulses; }, "Pulses lying whole in the range")
      .def_property_readonly(
          "shortest", [](const Measurement& x) { return x.Stats.Shortest; },
          "Width of the shortest of them, in samples")
      .def_property_readonly(
          "longest", [](const Measurement& x) { return x.Stats.Longest; }, "Width of the longest of them, in samples")
      .def_property_readonly(
          "texts",
          [](const Measurement& x) {
            const RangeCells& t = x.Texts;
            // Becomes a Python dict. std::map sorts by key, so the dict lists duty first and
            // shortest last, whatever the order written here.
            return std::map<std::string, std::string>{
                {"rising", t.Rising}, {"falling", t.Falling},   {"frequency", t.Frequency}, {"period", t.Period},
                {"duty", t.Duty},     {"shortest", t.Shortest}, {"longest", t.Longest}};
          },
          "The dock's cells: rising, falling, frequency, period, duty, shortest, longest")
      .def("__repr__", [](const Measurement& x) {
        return "<Measurement rising=" + std::to_string(x.Stats.Rising) + " falling=" + std::to_string(x.Stats.Falling) +
               " frequency=" + x.Texts.Frequency + ">";
      });

  cls.def("__len__", [](const CaptureObject& c) { return c.Length(); })
      .def_property_readonly("samples", SamplesOf,
                             "The samples as a read-only numpy uint16 array (bit i = channel i+1).\n"
                             "A capture held as one array (the analyser's memory, files up to 1M\n"
                             "samples) is shown without a copy; a longer one, kept by blocks, is read\n"
                             "into an array once (Capture.Read) and that copy is kept with the\n"
                             "object. The array keeps what it shows alive.")
      .def("channel", ChannelOf, ::pybind11::arg("channel"),
           "Channel 1..16 as a numpy uint8 array of 0 and 1, one per sample (a copy).")
      .def_property_readonly(
          "rate_hz",
          [](const CaptureObject& c) -> ::pybind11::object {
            const SampleRate& r = c.Cap().Rate;
            if (!r.HasTimeBase()) return ::pybind11::none();
            // The period is PsNum / PsDen picoseconds and a second has 10^12 of them, so the rate
            // is the inverse. 20 ns is 20000 / 1, giving 50000000 Hz; 1000000 / 3 gives exactly
            // 3000000 Hz.
            return Fraction(r.PsDen() * 1000000000000ull, r.PsNum());
          },
          "The exact sample rate in Hz as a fractions.Fraction; None on the external clock\n"
          "(or for a file that gives no rate).")
      .def_property_readonly(
          "period_s",
          [](const CaptureObject& c) -> ::pybind11::object {
            const SampleRate& r = c.Cap().Rate;
            if (!r.HasTimeBase()) return ::pybind11::none();
            // The same quotient the other way up: 20000 / 10^12 reduces to 1/50000000 s.
            return Fraction(r.PsNum(), r.PsDen() * 1000000000000ull);
          },
          "The exact sample period in seconds as a fractions.Fraction; None without a time base.")
      .def_property_readonly("names", NamesOf,
                             "The 16 channel names, as the file gives them (else as the label column shows them).")
      .def_property_readonly(
          "trigger_position", [](const CaptureObject& c) { return c.Cap().TrigPst; }, "The trigger's sample.")
      .def_property_readonly(
          "path",
          [](const CaptureObject& c) -> ::pybind11::object {
            if (c.Cap().Source != CaptureSource::File) return ::pybind11::none();
            return ::pybind11::str(c.Cap().Path);
          },
          "The file the capture was read from; None for a capture taken on the analyser.")
      .def("edges", EdgesOf, ::pybind11::arg("channel"), ::pybind11::arg("start") = 0,
           ::pybind11::arg("end") = ::pybind11::none(),
           "The samples e with start < e <= end (end: the last sample when None) at which\n"
           "channel 1..16 changes level, as a numpy uint64 array.")
      .def("measure", MeasureOf, ::pybind11::arg("channel"), ::pybind11::arg("start") = 0,
           ::pybind11::arg("end") = ::pybind11::none(),
           "What channel 1..16 does in samples start..end (the 测量 dock's line between the\n"
           "cursors at start and end): a Measurement.")
      .def("export", Export, ::pybind11::arg("path"), ::pybind11::arg("format") = ::pybind11::none(),
           "Writes the capture to path, atomically, in a format the program exports:\n"
           "csv, bin, vcd, sr, or dat (the program's own capture file). The format is the\n"
           "path's extension unless given. Raises FileError when it cannot be written.")
      .def("__repr__", [](const CaptureObject& c) {
        const SampleRate& r = c.Cap().Rate;
        return "<zorvane.Capture " + std::to_string(c.Length()) + " samples" +
               (r.HasTimeBase() ? " at " + r.Text() : std::string(", no time base")) + ">";
      });

  m.def("open", Open, ::pybind11::arg("path"), ::pybind11::arg("period") = ::pybind11::none(),
        "Reads a capture from a file of any kind the program reads: its capture files\n"
        "(.dat), sigrok sessions (.sr), Value Change Dumps (.vcd), raw 16-bit words (.bin)\n"
        "and session files (.zvs), of any length. period ('20ns', '16MHz') is the sample\n"
        "period for a file that has none, or in place of the file's own. Raises FileError.");
  // The defaults are texts that go through the same parsing as a caller's. They take 524288
  // samples at 20 ns, about 10.5 ms of signal. Without a timeout the call waits until the capture
  // ends, fails or is interrupted.
  m.def("capture", Live, ::pybind11::arg("period") = "20ns", ::pybind11::arg("depth") = "512K",
        ::pybind11::arg("trigger_position") = "8K", ::pybind11::arg("trigger") = ::pybind11::none(),
        ::pybind11::arg("timeout") = ::pybind11::none(),
        "Takes one capture on the analyser (the simulated one when ZORVANE_KIT=sim) and\n"
        "waits for it. period is an item of the period box ('10ns' .. '10ms', or the\n"
        "external clock's '外部上升沿', '外部下降沿'); depth and trigger_position are K samples\n"
        "('512K' or 512, as the tool bar's boxes count); trigger is 'CHANNEL=COND,...' with\n"
        "COND rise, fall, high or low (at most one edge), None for no trigger. timeout in\n"
        "seconds stops the analyser and raises CaptureError; Ctrl+C stops it too. Raises\n"
        "CaptureError when there is no analyser or a transfer fails.");
}

}  // namespace zv::py_bind
