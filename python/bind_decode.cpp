// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Capture.decode(): the built-in decoders and sigrok's, their annotations as
// zorvane.Annotation objects in the order 'zorvane-cli decode pd --json'
// prints them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <set>

#include "cli/args.h"
#include "decoders/builtin_spec.h"
#include "decoders/decode_frame.h"
#include "python/bindings.h"
#ifdef ZORVANE_HAS_SIGROKDECODE
#include "cli/sigrok_stack.h"
#endif

namespace zv::py_bind {

namespace {

// Holds its own copies of the ids and texts, so a Python program can keep it after the
// AnnotationRun it came from is gone.
struct Annotation {
  SamplePos Start = 0, End = 0;  // End: the sample after the last, as sigrok counts
  std::string Decoder, Row, Class;
  // Must hold at least one entry: the text property and __repr__ read the front one.
  std::vector<std::string> Texts;
  // Reaches Python as an int, or as None when the annotation carries no byte.
  std::optional<uint8_t> Byte;
};

// run's annotations in time order (those of a row in rows, when given).
void Append(const AnnotationRun& run, const std::set<std::string>* rows, std::vector<Annotation>& out) {
  // Adds to out without clearing it, so Sigrok can call this once per run: the items are in time
  // order within a run, and the runs follow one another.
  for (const AnnotationKey& k : InTimeOrder(run)) {
    const AnnotationRef a = run.At(k.Row, k.Index);
    // A null rows keeps everything, while an empty set keeps nothing. An id that matches no row is
    // not an error; it just selects no annotations.
    if (rows && rows->count(run.Row(a.Row).Id) == 0) continue;
    Annotation x;
    x.Start = a.First;
    // The run stores the last sample itself, Python gets the one after it: samples 10..19 become
    // start 10 and end 20, and the last property subtracts the 1 again.
    x.End = a.Last + 1;
    x.Decoder = run.DecoderId();
    x.Row = run.Row(a.Row).Id;
    x.Class = run.Class(a.Class).Id;
    for (size_t t = 0; t < run.TextCount(a.Texts); ++t) x.Texts.emplace_back(run.Text(a.Texts, t));
    x.Byte = a.Byte;
    out.push_back(std::move(x));
  }
}

std::vector<Annotation> Builtin(const py::CaptureObject& c, const std::string& spec,
                                const std::optional<std::vector<std::string>>& rows) {
  const BuiltinDecoder d = ParseBuiltinSpec(spec);
  const SampleRate& rate = c.Cap().Rate;
  // A capture on the external clock has no sample period. Decoders that need one are refused
  // before any decoding starts; the others run on such a capture too.
  if (NeedsTimeBase(d) && !rate.HasTimeBase())
    throw BuiltinSpecError(spec + ": the capture has no sample period (give one to open())");
  // The second argument is the last sample's index, not a count: 999 for 1000 samples.
  const std::shared_ptr<const AnnotationRun> run = RunDecoder(d, DecodeSamples::Of(c.Ptr(), c.Length() - 1), rate);
  std::vector<Annotation> out;
  // rows=None and rows=[] differ here: None passes a null pointer and returns every row, an empty
  // list passes an empty set and returns nothing.
  const std::set<std::string> wanted =
      rows ? std::set<std::string>(rows->begin(), rows->end()) : std::set<std::string>();
  Append(*run, rows ? &wanted : nullptr, out);
  return out;
}

std::vector<Annotation> Sigrok(const py::CaptureObject& c, const std::string& spec,
                               const std::optional<std::vector<std::string>>& rows) {
#ifdef ZORVANE_HAS_SIGROKDECODE
  sigrok::Engine& engine = sigrok::Engine::Shared(sigrok::Engine::Load::AsNeeded);
  const cli::StackSpec stack = cli::PrepareStack(engine, spec);
  // RunStack does the selection, so Append below gets no row filter. None and an empty list both
  // arrive as an empty vector and mean the same, unlike in Builtin.
  const cli::StackResult r = cli::RunStack(engine, stack, rows.value_or(std::vector<std::string>()), c.Loaded());
  std::vector<Annotation> out;
  for (const std::shared_ptr<AnnotationRun>& run : cli::ShownRuns(r)) Append(*run, nullptr, out);
  return out;
#else
  (void)c, (void)spec, (void)rows;
  // The function exists in either build, so decode() keeps its signature; without sigrok the error
  // comes only when it is called, and builtin=True still works.
  throw FileError("this module was built without sigrok's protocol decoders (ZORVANE_SIGROKDECODE=OFF)");
#endif
}

std::vector<Annotation> Decode(const py::CaptureObject& c, const std::string& spec,
                               const std::optional<std::vector<std::string>>& rows, bool builtin) {
  // Held released for the whole decode, which builds only C++ values. The guard ends on return,
  // before pybind11 turns the vector into a Python list, which needs the lock.
  pybind11::gil_scoped_release unlocked;
  if (builtin) return Builtin(c, spec, rows);
  return Sigrok(c, spec, rows);
}

}  // namespace

void BindDecode(pybind11::module_& m, pybind11::class_<py::CaptureObject>& cls) {
  // Registered before decode() is defined, so that the method's generated signature names the
  // Python class.
  pybind11::class_<Annotation>(m, "Annotation", "One decoded item: its samples, row, class, texts and byte.")
      .def_readonly("start", &Annotation::Start, "Its first sample")
      .def_readonly("end", &Annotation::End, "The sample after its last one (as sigrok counts)")
      .def_property_readonly(
          "last", [](const Annotation& a) { return a.End - 1; }, "Its last sample")
      .def_readonly("decoder", &Annotation::Decoder, "The decoder's id ('i2c', 'eeprom24xx', 'rs232')")
      .def_readonly("row", &Annotation::Row, "The row's id")
      .def_readonly("cls", &Annotation::Class, "The class's id")
      .def_readonly("texts", &Annotation::Texts, "Its texts, longest first")
      .def_property_readonly(
          "text", [](const Annotation& a) { return a.Texts.front(); }, "The longest text")
      .def_readonly("byte", &Annotation::Byte, "The byte it carries (built-in decoders), else None")
      .def("__repr__", [](const Annotation& a) {
        // Shows the inclusive last sample, unlike the end property: start 10 and end 20 print as
        // 10..19.
        return "<Annotation " + std::to_string(a.Start) + ".." + std::to_string(a.End - 1) + " " + a.Row + "/" +
               a.Class + " '" + a.Texts.front() + "'>";
      });
  // rows takes a sequence of strings; pybind11 does not convert a bare string to one, so rows='x'
  // raises TypeError instead of being split into letters.
  cls.def("decode", Decode, pybind11::arg("spec"), pybind11::arg("rows") = pybind11::none(),
          pybind11::arg("builtin") = false,
          "Decodes the capture and returns its annotations as a list of Annotation.\n\n"
          "spec is sigrok-cli's -P text: 'uart:rx=1:baudrate=115200',\n"
          "'i2c:scl=1:sda=2,eeprom24xx' (channels by number 1..16 or by name). rows are\n"
          "-A's values: the decoders (or 'decoder=class:row...') whose annotations are\n"
          "returned; None: those of the top decoder. The result equals what\n"
          "'zorvane-cli decode pd FILE -P SPEC --json' prints, in the same order.\n\n"
          "builtin=True runs the program's own RS232, I2C and SPI decoders by the same\n"
          "spec with sigrok's names (uart: rx, baudrate, parity, num_data_bits; i2c: scl,\n"
          "sda; spi: cs, clk, miso, mosi, bitorder, cpol, cpha); rows are then row ids.\n"
          "Raises DecoderError for a spec that does not read or a decoder that fails.");
}

}  // namespace zv::py_bind
