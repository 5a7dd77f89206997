// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/capture_decoders.h"

#include <map>

#include "cli/args.h"
#include "decoders/annotation_sources.h"
#include "decoders/text_split.h"
#include "model/errors.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/setup.h"
#include "decoders/sigrok/to_annotations.h"
#endif

namespace zv::cli {

namespace {

// "zv:uart:channel=1:baud=115200" -> the built-in decoder.
BuiltinDecoder ParseBuiltin(const std::string& spec) {
  // Dropping the first three characters removes "zv:", so parts[0] is the decoder's name and the
  // rest are its options.
  const std::vector<std::string> parts = SplitAt(spec.substr(3), ':');
  std::map<std::string, std::string> kv;
  for (size_t i = 1; i < parts.size(); ++i) {
    // "baud=115200" splits at index 4 into key "baud" and value "115200". A word without "=", such
    // as "lsb-first", becomes a key with an empty value. When a key is repeated, the last value
    // replaces the earlier one.
    const size_t eq = parts[i].find('=');
    kv[parts[i].substr(0, eq)] = eq == std::string::npos ? "" : parts[i].substr(eq + 1);
  }
  // Reads one numeric option and takes it out of kv, so whatever remains after the branches below
  // is a key the chosen decoder does not know. An absent key yields the fallback.
  const auto num = [&](const char* key, int fallback) {
    const auto it = kv.find(key);
    if (it == kv.end()) return fallback;
    // Copied before the erase, which invalidates the iterator; the error message below needs the
    // text as well.
    const std::string value = it->second;
    kv.erase(it);
    try {
      size_t used = 0;
      const int v = std::stoi(value, &used);
      // The whole text must be a number: for "12x" stoi stops after 2 of 3 characters, and control
      // falls through to the UsageError. Empty and out-of-range text makes stoi throw and ends at
      // the same message.
      if (used == value.size()) return v;
    } catch (const std::exception&) {}
    throw UsageError("Invalid value '" + value + "' for " + key + " in --decoder " + spec);
  };
  BuiltinDecoder d;
  if (parts[0] == "uart") {
    d.What = BuiltinDecoder::Kind::Uart;
    // Channels count from 1 in a SPEC and from 0 in the decoder settings, so channel=1 is stored
    // as 0. The I2C and SPI pins below are shifted the same way.
    d.Uart.Channel = num("channel", 1) - 1;
    d.Uart.Baud = num("baud", 9600);
    d.Uart.DataBits = num("data-bits", 8);
    const std::string parity = kv.count("parity") ? kv["parity"] : "none";
    // Parity is text and does not go through num, so it has to be removed by hand or the leftover
    // check would reject it.
    kv.erase("parity");
    if (parity != "none" && parity != "odd" && parity != "even")
      throw UsageError("Invalid value '" + parity + "' for parity in --decoder " + spec);
    d.Uart.Parity = parity == "odd" ? UartParity::Odd : parity == "even" ? UartParity::Even : UartParity::None;
  } else if (parts[0] == "i2c") {
    d.What = BuiltinDecoder::Kind::I2c;
    d.I2c.SclChannel = num("scl", 1) - 1;
    d.I2c.SdaChannel = num("sda", 2) - 1;
  } else if (parts[0] == "spi") {
    d.What = BuiltinDecoder::Kind::Spi;
    d.Spi.CsChannel = num("cs", 1) - 1;
    d.Spi.SckChannel = num("sck", 2) - 1;
    d.Spi.MisoChannel = num("miso", 3) - 1;
    d.Spi.MosiChannel = num("mosi", 4) - 1;
    // For these two switches the presence of the key decides; its value is not looked at. Without
    // them SPI is read most significant bit first on the rising edge.
    d.Spi.MsbFirst = !kv.count("lsb-first");
    d.Spi.RisingEdge = !kv.count("falling");
    kv.erase("lsb-first");
    kv.erase("falling");
  } else {
    throw UsageError("Unknown built-in decoder '" + parts[0] + "' in --decoder " + spec + " (zv:uart, zv:i2c, zv:spi)");
  }
  // Must come after the branches have consumed their keys. "zv:i2c:baud=9600" fails here, because
  // the I2C branch never asks for "baud".
  if (!kv.empty()) throw UsageError("Unknown option '" + kv.begin()->first + "' in --decoder " + spec);
  try {
    // A refusal of the settings as a whole is turned into a UsageError, so that it is reported as
    // a bad argument with the SPEC it came from.
    CheckDecoder(d);
  } catch (const DecodeRefused& e) { throw UsageError(std::string(e.what()) + " (--decoder " + spec + ")"); }
  return d;
}

}  // namespace

struct CaptureDecoders::Impl {
  std::vector<BuiltinDecoder> Builtin;
#ifdef ZORVANE_HAS_SIGROKDECODE
  struct Stack {
    std::vector<sigrok::SpecDecoder> Spec;
  };
  std::vector<Stack> Stacks;
  sigrok::Catalogue Cat;
  // Points at the shared engine and does not own it; stays null unless a sigrok stack was given.
  sigrok::Engine* Engine = nullptr;
#endif
};

// Built-in SPECs are parsed completely here. Sigrok stacks are first parsed and collected, then
// checked together against one catalogue, so a bad SPEC is reported before a capture is taken.
CaptureDecoders::CaptureDecoders(const std::vector<std::string>& specs) : impl_(std::make_unique<Impl>()) {
  std::vector<std::string> ids;
  for (const std::string& s : specs) {
    if (s.rfind("zv:", 0) == 0) {
      impl_->Builtin.push_back(ParseBuiltin(s));
      continue;
    }
#ifdef ZORVANE_HAS_SIGROKDECODE
    try {
      Impl::Stack st{sigrok::ParseStackSpec(s)};
      // The ids of all stacks go into one list, so that the catalogue is requested once for
      // everything that Run will need.
      for (const sigrok::SpecDecoder& d : st.Spec) ids.push_back(d.Id);
      impl_->Stacks.push_back(std::move(st));
    } catch (const sigrok::SetupError& e) { throw UsageError(std::string(e.what()) + " (--decoder " + s + ")"); }
#else
    throw UsageError("--decoder " + s +
                     ": this zorvane-cli was built without sigrok's decoders (use zv:uart, zv:i2c, zv:spi)");
#endif
  }
#ifdef ZORVANE_HAS_SIGROKDECODE
  // With built-in decoders alone the sigrok engine is not touched.
  if (!impl_->Stacks.empty()) {
    impl_->Engine = &sigrok::Engine::Shared(sigrok::Engine::Load::AsNeeded);
    impl_->Cat = impl_->Engine->Decoders(ids);
    if (!impl_->Cat.Error.empty()) throw FileError(impl_->Cat.Error);
    try {
      // The result is dropped on purpose: this pass exists for the errors it throws. Run resolves
      // the stacks again, then with the channel names of the capture.
      for (const Impl::Stack& st : impl_->Stacks) sigrok::ResolveStackSpec(impl_->Cat, st.Spec, {});
    } catch (const sigrok::SetupError& e) { throw UsageError(e.what()); }
  }
#endif
}

// Defaulted here and not in the header, because unique_ptr can delete Impl only where the type is
// complete.
CaptureDecoders::~CaptureDecoders() = default;

bool CaptureDecoders::Empty() const {
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (!impl_->Stacks.empty()) return false;
#endif
  return impl_->Builtin.empty();
}

// Results come with the built-in decoders first and the sigrok stacks after them, whatever their
// order on the command line. A sigrok stack can add several runs, one per decoder output.
std::vector<std::shared_ptr<const AnnotationRun>> CaptureDecoders::Run(const CaptureState& st) {
  std::vector<std::shared_ptr<const AnnotationRun>> runs;
  const Capture& c = *st.Cap;
  const DecodeSamples samples = DecodeSamples::Of(st.Cap, st.LastSample());
  for (const BuiltinDecoder& d : impl_->Builtin) {
    try {
      runs.push_back(RunDecoder(d, samples, c.Rate));
    } catch (const DecodeRefused& e) { throw FileError(e.what()); }
  }
#ifdef ZORVANE_HAS_SIGROKDECODE
  for (const Impl::Stack& s : impl_->Stacks) {
    sigrok::RunRequest req;
    const std::vector<std::string> names(c.Channels.ChnName.begin(), c.Channels.ChnName.end());
    try {
      req.Stack = sigrok::ResolveStackSpec(impl_->Cat, s.Spec, names, names);
    } catch (const sigrok::SetupError& e) { throw UsageError(e.what()); }
    // Shares ownership with the capture while pointing at its Store, so the samples stay alive as
    // long as the request holds them.
    req.Samples = std::shared_ptr<const SampleStore>(st.Cap, &st.Cap->Store);
    // LastSample is an index, hence the one added: a last index of 8191 means 8192 samples.
    req.SampleCount = st.LastSample() + 1;
    req.SampleRateHz = c.Rate.RoundedHz();
    // The result is collected before the next stack is started, so the stacks run one after
    // another.
    const sigrok::RunResult r = impl_->Engine->Start(std::move(req)).get();
    if (r.State != sigrok::RunResult::Status::Done) throw FileError(r.Error);
    for (const sigrok::DecoderOutput& out : r.Outputs) {
      const sigrok::DecoderInfo* info = impl_->Cat.Find(out.DecoderId);
      // An output whose decoder id is not in the catalogue is left out.
      if (info) runs.push_back(sigrok::ToAnnotationRun(*info, out));
    }
  }
#endif
  return runs;
}

}  // namespace zv::cli
