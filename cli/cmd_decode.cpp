// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decode uart|i2c|spi|freq FILE: the decoder windows' lists on stdout.
#include <cstdio>

#include "cli/annotation_print.h"
#include "cli/cli.h"
#include "cli/load.h"
#include "decoders/annotation_sources.h"
#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "model/errors.h"

namespace zv::cli {

namespace {

// Runs the four decoders over a loaded capture and writes their results as text lines, CSV rows or
// annotations. A command's options are read first, then Prepare loads the file, insists on a time
// base and sets the range, and the result goes to the printers. PrintedAnnotations gets the first
// say where annotations exist, then the CSV loop, with the window's lines as the default. A
// refused result ends in those lines whatever output was asked for. DecodeCommands registers the
// commands through Decoder, which adds the options they share.
const Option kRange{"range", "all|A:B",
                    "Decode range: all (\"全部\"), or between the cursors at samples A and B (\"光标间\") [all]"};
const Option kCsv{"csv", "", "One row per decoded item instead: start sample, end sample, then its values"};
const Option kAnnotations{
    "annotations", "", "The decoder pane's annotations instead: first, last sample, row, class, longest text (tabs)"};
const Option kJson{
    "json", "",
    "With --annotations: one JSON object per line {\"start\",\"end\" (after the last sample),\"last\",\"row\","
    "\"class\",\"text\" (the longest),\"texts\" (all, longest first)}"};
const Option kFind{"find", "QUERY", std::string("With --annotations: ") + kFindHelp};

// --annotations [--json]: true when they were asked for and printed.
bool PrintedAnnotations(const Parsed& p, const DecodeResult& r,
                        const std::function<std::shared_ptr<AnnotationRun>()>& run, const SampleRate& rate, Io& io) {
  // These checks come before the early return below, so a contradictory set of options is an error
  // even when the decode itself was refused.
  if (p.Has("json") && !p.Has("annotations")) throw UsageError("--json needs --annotations");
  if (p.Has("find") && !p.Has("annotations")) throw UsageError("--find needs --annotations");
  if (p.Has("csv") && p.Has("annotations")) throw UsageError("--csv and --annotations exclude each other");
  // With --find absent the query stays unset, and find.Q decides below whether any filtering takes
  // place.
  const FindOption find =
      FindOption::Of(p.Has("find") ? std::optional<std::string>(p.Value("find", "")) : std::nullopt, rate);
  // False hands the output back to the caller. For a refused decode this means its lines are
  // printed even though --annotations was given, so the reason is not lost.
  if (!p.Has("annotations") || r.Refused) return false;
  // The annotations are built only here, so plain and CSV output never pay for them. The callers'
  // lambdas capture by reference, which holds because run is called before this function returns.
  const std::shared_ptr<AnnotationRun> a = run();
  // Kept must outlive the print call, which receives its address. Without a query a null pointer
  // goes there instead of an empty table.
  const std::vector<std::vector<bool>> kept = find.Q ? find.Kept(*a) : std::vector<std::vector<bool>>();
  PrintAnnotations(*a, p.Has("json") ? AnnotationFormat::Json : AnnotationFormat::Tabs, io.Out,
                   find.Q ? &kept : nullptr);
  return true;
}

// The capture and the decode range of the options.
struct Input {
  // Held beside In, so the loaded capture lives as long as the decode input made from it.
  LoadedCapture Capture;
  DecodeInput In;
};

Input Prepare(const Parsed& p, Io& io) {
  Input x{LoadCapture(p.Positionals[0], ReadPeriodOption(p), io.Err), {}};
  const CaptureState& st = *x.Capture.St;
  // Checked before anything is decoded, since the rate is handed to the decoders with the samples.
  // An external-clock capture passes only when --period supplied a time base.
  if (!x.Capture.Rate().HasTimeBase()) {
    throw FileError("the capture was sampled on the external clock (" + x.Capture.PeriodText +
                    "): the decoders need a sample period; give one with --period");
  }
  x.In.Samples = DecodeSamples::Of(st.Cap, st.LastSample());
  x.In.Rate = x.Capture.Rate();
  const std::string range = p.Value("range", "all");
  if (range != "all") {
    // The trailing %c catches leftovers: "10:20" converts two fields and is accepted, "10:20x"
    // converts three and is rejected, "10" only one. The two minus checks are needed because %llu
    // accepts a sign and would wrap "-1" to a huge number.
    unsigned long long a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(range.c_str(), "%llu:%llu%c", &a, &b, &tail) != 2 || range[0] == '-' ||
        range.find(":-") != std::string::npos) {
      throw UsageError("Invalid value '" + range + "' for --range (all, or A:B with sample numbers)");
    }
    // AddrEnd is the last valid sample, not the count: with AddrEnd 1023, "0:1023" passes and
    // "0:1024" is an error.
    if (a > st.AddrEnd || b > st.AddrEnd) {
      throw UsageError("--range " + range + " is outside the capture (samples 0.." + std::to_string(st.AddrEnd) + ")");
    }
    // Set only for an explicit A:B; "all" leaves the range as DecodeInput initialises it. The two
    // positions are passed on as typed, neither sorted nor required to differ.
    x.In.Range = RangeChoice::Cursors;
    x.In.Cursor1Pos = SamplePos(a);
    x.In.Cursor2Pos = SamplePos(b);
  }
  return x;
}

void PrintLines(const DecodeResult& r, Io& io) {
  for (size_t i = 0; i < r.Lines.Size(); ++i) io.Out << r.Lines.Line(i) << '\n';
}

// Two digits are a minimum, not a limit: 5 gives "0x05" and 0x1A3 gives "0x1A3". The buffer has
// room for all eight digits of a 32-bit value.
std::string Hex2(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// The window's channel boxes count from "Channel 1".
int ChannelOption(const Parsed& p, const std::string& name, int fallback) {
  // The fallback is 1-based like the option, and the subtraction applies to both. Input 1..16
  // becomes bit index 0..15, so a default of 2 yields 1.
  return IntOption(p, name, fallback, 1, 16) - 1;
}

// Calls f and turns a DecodeRefused into a UsageError with the same text; other exceptions pass
// through unchanged. Callers run Prepare outside it, so loading errors are not affected.
template <class F>
int Guard(F&& f) {
  try {
    return f();
  } catch (const DecodeRefused& e) { throw UsageError(e.what()); }
}

int Uart(const Parsed& p, Io& io) {
  UartOptions o;
  o.Channel = ChannelOption(p, "channel", 1);
  o.Baud = IntOption(p, "baud", 9600, 1, 1000000000);
  const std::string parity = ChoiceOption(p, "parity", "none", {"none", "odd", "even"});
  // The last arm stands for "none", the default, so a new parity choice must be added both to the
  // list above and here.
  o.Parity = parity == "odd" ? UartParity::Odd : parity == "even" ? UartParity::Even : UartParity::None;
  o.DataBits = IntOption(p, "data-bits", 8, 6, 9);
  // Prepared after the options are read, so a bad option value is reported without loading the
  // file.
  const Input x = Prepare(p, io);
  const UartResult r = DecodeUart(x.In, o);
  if (PrintedAnnotations(
          p, r, [&] { return UartAnnotations(r, o); }, x.In.Rate, io))
    return 0;
  // Refusal outranks --csv: there are no rows worth printing then, and the lines carry the
  // message.
  if (!p.Has("csv") || r.Refused) {
    PrintLines(r, io);
    return 0;
  }
  for (const UartItem& it : r.Items) {
    io.Out << it.Start << ',' << it.End << ',';
    // A character without a stop bit keeps the four columns: "error" takes the place of the data
    // and the baud column stays empty, as in "100,195,error,".
    if (it.StopBit) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%02X", it.Value);
      io.Out << buf << ',' << it.MeasuredBaud << '\n';
    } else {
      io.Out << "error,\n";
    }
  }
  return 0;
}

int I2c(const Parsed& p, Io& io) {
  I2cOptions o;
  o.SclChannel = ChannelOption(p, "scl", 1);
  o.SdaChannel = ChannelOption(p, "sda", 2);
  const Input x = Prepare(p, io);
  return Guard([&] {
    // Decoding and printing both happen inside the guarded lambda, so its return value becomes the
    // command's exit status.
    const I2cResult r = DecodeI2c(x.In, o);
    if (PrintedAnnotations(
            p, r, [&] { return I2cAnnotations(r); }, x.In.Rate, io))
      return 0;
    if (!p.Has("csv") || r.Refused) {
      PrintLines(r, io);
      return 0;
    }
    for (const I2cItem& it : r.Items) {
      // Indexed by the numeric value of I2cItem::Kind, so the order must follow that enumeration.
      // Two neighbouring kinds share the word "stop", and CSV readers cannot tell them apart.
      static const char* const kKinds[] = {"start", "restart", "stop", "stop", "data", "ack", "nack"};
      // The last column is filled for bytes only; a start condition prints as "12,14,start," so
      // the column count stays the same.
      io.Out << it.Start << ',' << it.End << ',' << kKinds[int(it.What)] << ','
             << (it.What == I2cItem::Kind::Byte ? Hex2(it.Value) : "") << '\n';
    }
    return 0;
  });
}

int Spi(const Parsed& p, Io& io) {
  SpiOptions o;
  o.CsChannel = ChannelOption(p, "cs", 1);
  o.SckChannel = ChannelOption(p, "sck", 2);
  o.MisoChannel = ChannelOption(p, "miso", 3);
  o.MosiChannel = ChannelOption(p, "mosi", 4);
  // Both flags are given in the negative: leaving them out selects MSB first and the rising edge.
  o.MsbFirst = !p.Has("lsb-first");
  o.RisingEdge = !p.Has("falling");
  const Input x = Prepare(p, io);
  return Guard([&] {
    const SpiResult r = DecodeSpi(x.In, o);
    if (PrintedAnnotations(
            p, r, [&] { return SpiAnnotations(r); }, x.In.Rate, io))
      return 0;
    if (!p.Has("csv") || r.Refused) {
      PrintLines(r, io);
      return 0;
    }
    for (const SpiWord& w : r.Words)
      io.Out << w.Start << ',' << w.End << ',' << Hex2(w.Miso) << ',' << Hex2(w.Mosi) << '\n';
    return 0;
  });
}

int Freq(const Parsed& p, Io& io) {
  const Input x = Prepare(p, io);
  const FreqResult r = MeasureFrequencies(x.In);
  if (!p.Has("csv") || r.Refused) {
    PrintLines(r, io);
    return 0;
  }
  // One row per measured channel in index order, with the index printed 1-based to match the
  // channel numbers used by the options.
  for (size_t c = 0; c < r.Channels.size(); ++c) {
    const FreqChannel& ch = r.Channels[c];
    char hz[48];
    std::snprintf(hz, sizeof hz, "%.3f", ch.Hz);
    io.Out << ch.FirstEdge << ',' << ch.LastEdge << ',' << c + 1 << ',' << hz << '\n';
  }
  return 0;
}

// Options arrive by value, so the shared ones can be appended after the decoder's own and the list
// moved into the command.
Command Decoder(const std::string& name, const std::string& summary, const std::string& description,
                std::vector<Option> options, std::function<int(const Parsed&, Io&)> run) {
  Command c;
  c.Name = "decode " + name;
  c.Positional = {"FILE"};
  c.Summary = summary;
  c.Description = description +
                  "\n\nPrints the lines the decoder window lists, one per line (UTF-8). FILE is a capture\n"
                  "file (.dat), a sigrok session (.sr), a VCD file (.vcd) or raw words (.bin, with\n"
                  "--period); from other tools the first 16 channels and every sample are read.\n"
                  "--range A:B with A = B prints the window's line \"两光标坐标相同\". A capture on\n"
                  "the external clock has no period in ns: give one with --period.";
  options.push_back(kRange);
  options.push_back(kCsv);
  // Freq never calls PrintedAnnotations, so the annotation options and their help are left out for
  // it. The test is on the name, and a further decoder without annotations would have to be
  // excluded here too.
  if (name != "freq") {
    options.push_back(kAnnotations);
    options.push_back(kJson);
    options.push_back(kFind);
    c.Description +=
        "\n--annotations prints the rows the waveform's decoder pane draws; with --range, those\n"
        "of the range.\n" +
        std::string(kFindDescription);
  }
  options.push_back(PeriodOption());
  c.Options = std::move(options);
  c.Run = std::move(run);
  return c;
}

}  // namespace

std::vector<Command> DecodeCommands() {
  std::vector<Command> v;
  v.push_back(Decoder("uart", "RS232 characters on one channel (the \"RS232\" window)",
                      "Decodes asynchronous serial characters: idle high, one start bit, 6 to 9 data\n"
                      "bits LSB first, an optional parity bit (not checked), a stop bit.\n"
                      "--csv rows: start,end,data (0x48, or error without stop bit),measured baud.",
                      {{"channel", "N", "Channel of the line, 1..16 [1]"},
                       {"baud", "B", "Baud rate [9600]"},
                       {"parity", "none|odd|even", "Parity bit after the data bits [none]"},
                       {"data-bits", "6|7|8|9", "Data bits [8]"}},
                      Uart));
  v.push_back(Decoder("i2c", "I2C bus traffic on SCL and SDA (the \"I2C\" window)",
                      "Lists start, repeated start and stop conditions, every byte (address bytes as\n"
                      "data) and every acknowledge bit.\n"
                      "--csv rows: start,end,kind (start, restart, stop, data, ack, nack),byte.",
                      {{"scl", "N", "Channel of SCL, 1..16 [1]"}, {"sda", "N", "Channel of SDA, 1..16 [2]"}}, I2c));
  v.push_back(Decoder("spi", "SPI words on CS, SCK, MISO and MOSI (the \"SPI\" window)",
                      "Decodes 8-bit words while CS is low, taken on the chosen SCK edge.\n"
                      "--csv rows: start,end,MISO,MOSI (first and last sampling edge, 0x3C,0xA5).",
                      {{"cs", "N", "Channel of CS (active low), 1..16 [1]"},
                       {"sck", "N", "Channel of SCK, 1..16 [2]"},
                       {"miso", "N", "Channel of MISO, 1..16 [3]"},
                       {"mosi", "N", "Channel of MOSI, 1..16 [4]"},
                       {"lsb-first", "", "Least significant bit first [MSB first]"},
                       {"falling", "", "Sample on the falling SCK edge [rising]"}},
                      Spi));
  // The empty list is completed by Decoder with the range, CSV and period options.
  v.push_back(Decoder("freq", "Average frequency of all 16 channels (the \"频率\" window)",
                      "Measures every channel from its rising edges (at least three).\n"
                      "--csv rows: first edge,last edge,channel,Hz.",
                      {}, Freq));
  return v;
}

}  // namespace zv::cli
