// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The remote control's commands on the window (docs/remote.md): each runs
// the window's own handler for it, so a script sees what a user clicking
// would.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/acquisition.h"
#include "app/box_checks.h"
#include "app/device_commands.h"
#include "app/qt/answering_prompter.h"
#include "app/qt/qt_prompter.h"
#include "app/qt/remote_server.h"
#include "decoders/builtin_spec.h"
#include "decoders/decode_frame.h"
#include "decoders/qt/annotation_layer.h"
#include "files/data_commands.h"
#include "files/export.h"
#include "files/interchange_commands.h"
#include "files/qt/files_wiring.h"
#include "model/qt/window_host.h"
#include "model/version.h"
#include "view/navigation.h"
#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/setup.h"
#endif

namespace zv {

namespace {

// Turns one parsed remote request into calls on the main form or the annotation layer and reports
// the outcome through done. Run compares the command name branch by branch. Window handlers go
// through Guarded, so text shown in a box becomes the error, and success is usually answered with
// a fresh Status. Commands that must wait move done into a shared pointer and hand it to WaitFor,
// whose callbacks run at once or later from a timer. The helpers ahead of Run build the JSON for
// status, decoders and annotations.
constexpr double kDefaultWait = 60;  // seconds a waiting command waits unless told

// Positions are zero-based, so the sample count is the last position plus one: a last sample of
// 1023 gives 1024. The path is filled in only for a capture that came from a file.
JsonValue Status(MainForm& f, const AnnotationLayer& layer) {
  const Capture& c = *f.St.Cap;
  JsonValue::Object o{
      {"capturing", f.TimerPaint.Enabled},
      {"samples", uint64_t(f.St.LastSample() + 1)},
      {"period", c.Rate.Text()},
      {"trigger_position", uint64_t(f.St.TrigPst)},
      {"serial", uint64_t(f.St.CaptureSerial)},
      {"path", c.Source == CaptureSource::File ? JsonValue(c.Path) : JsonValue()},
      {"cursors", JsonValue::Array{uint64_t(f.View.Cursor1Pos), uint64_t(f.View.Cursor2Pos)}},
      {"view", JsonValue::Array{uint64_t(f.View.ViewStart), uint64_t(f.View.ViewEnd)}},
      {"decoding", layer.Busy()},
  };
  // The rate stays an exact, unreduced fraction of numerator and denominator: a period of 10000/1
  // ps gives [1000000000000, 10000], which is 100 MHz. Without a time base the key is left out.
  if (c.Rate.HasTimeBase()) {
    o["rate_hz"] = JsonValue::Array{uint64_t(c.Rate.PsDen() * 1000000000000ull), uint64_t(c.Rate.PsNum())};
  }
  return o;
}

JsonValue Decoders(const AnnotationLayer& layer) {
  JsonValue::Array list;
  for (const AnnotationStore::Entry& e : layer.Store().Entries()) {
    JsonValue::Object d{{"id", uint64_t(e.Id)}, {"title", e.Title}, {"note", e.Note}};
    // An entry with no run is still listed, but without the decoder, annotations and rows keys.
    if (e.Run) {
      d["decoder"] = e.Run->DecoderId();
      d["annotations"] = uint64_t(e.Run->TotalCount());
      JsonValue::Array rows;
      for (size_t r = 0; r < e.Run->RowCount(); ++r) rows.emplace_back(e.Run->Row(r).Id);
      d["rows"] = std::move(rows);
    }
    list.emplace_back(std::move(d));
  }
  return list;
}

// Lists one entry's annotations from all its rows in the order InTimeOrder gives. The end is
// exclusive: First 10 and Last 19 become start 10 and end 20. An entry with no run gives an empty
// array.
JsonValue Annotations(const AnnotationStore::Entry& e) {
  JsonValue::Array items;
  if (!e.Run) return items;
  const AnnotationRun& run = *e.Run;
  for (const AnnotationKey& k : InTimeOrder(run)) {
    const AnnotationRef a = run.At(k.Row, k.Index);
    JsonValue::Array texts;
    for (size_t t = 0; t < run.TextCount(a.Texts); ++t) texts.emplace_back(std::string(run.Text(a.Texts, t)));
    JsonValue::Object o{{"start", uint64_t(a.First)}, {"end", uint64_t(a.Last + 1)},
                        {"row", run.Row(a.Row).Id},   {"class", run.Class(a.Class).Id},
                        {"texts", std::move(texts)},  {"decoder", run.DecoderId()},
                        {"id", uint64_t(e.Id)}};
    // The key is present only when the annotation carries a byte, so a client can tell a zero byte
    // from none.
    if (a.Byte) o["byte"] = int(*a.Byte);
    items.emplace_back(std::move(o));
  }
  return items;
}

}  // namespace

// Calls done at most once, before returning or later from a WaitFor callback. The reference r need
// not outlive this call, so the waiting branches copy what they use later.
void RemoteServer::Run(const RemoteRequest& r, Done done) {
  MainForm& f = w_.Form();
  // Holds done by reference, so neither fail nor guarded may be used once a branch has moved done
  // into its shared pointer.
  const auto fail = [&done](const std::string& text) { done(Outcome(text)); };
  // A handler's outcome: what it showed is the error.
  const auto guarded = [&](const std::function<void()>& handler, const std::string& path = {}) {
    // The handler has finished before the outcome is built, so Status describes the state it left
    // behind.
    const std::string said = Guarded(handler, path);
    if (said.empty()) {
      done(Outcome(JsonValue(Status(f, layer_))));
    } else {
      fail(said);
    }
  };
  const std::string& cmd = r.Cmd;
  if (cmd == "ping") {
    JsonValue::Array names;
    for (const RemoteCommandSpec& c : RemoteCommands()) names.emplace_back(c.Name);
    return done(Outcome(JsonValue(
        JsonValue::Object{{"program", "analyzer"}, {"version", kZorvaneVersion}, {"commands", std::move(names)}})));
  }
  if (cmd == "status") return done(Outcome(Status(f, layer_)));
  if (cmd == "decoders") return done(Outcome(Decoders(layer_)));

  if (cmd == "capture.start") {
    if (f.TimerPaint.Enabled) return fail("a capture is running: stop it or wait for it first");
    if (const auto period = r.Text("period")) {
      const auto& items = f.TbCmbFre.Items;
      const auto it = std::find(items.begin(), items.end(), *period);
      if (it == items.end()) return fail("no sample period '" + *period + "' in the period box");
      // The handler is called explicitly after the index is set, and skipped when the box already
      // shows this period.
      if (f.TbCmbFre.ItemIndex != int(it - items.begin())) {
        f.TbCmbFre.ItemIndex = int(it - items.begin());
        Guarded([&f] { TbCmbFreChange(f); });
      }
    }
    // The zeros are only fillers. Presence is asked again below, so an explicit depth of 0 is
    // refused while a missing depth leaves the box as it is.
    const uint64_t depth = r.Count("depth").value_or(0), trig = r.Count("trigger_position").value_or(0);
    if (r.Count("depth")) {
      if (depth < 1 || depth > 512) return fail("depth is 1..512 (K samples)");
      f.EdtAddrEnd.Text = std::to_string(depth);
    }
    if (r.Count("trigger_position")) {
      if (trig > 511) return fail("trigger_position is 0..511 (K samples)");
      f.EdtTrigPst.Text = std::to_string(trig);
    }
    // As a user leaving the boxes: their checks take the texts.
    const std::string said = Guarded([&f] {
      // Both checks run even when the request sent neither value, so text already in the boxes is
      // checked before the start too.
      EdtAddrEndExit(f);
      EdtTrigPstExit(f);
    });
    if (!said.empty()) return fail(said);
    return guarded([&f] { TbBtnStartClick(f); });
  }
  if (cmd == "capture.stop") return guarded([&f] { TbBtnStopClick(f); });
  if (cmd == "capture.wait") {
    const uint64_t serial = f.St.CaptureSerial;
    // Both callbacks need the same done, and only one of them will run.
    auto finished = std::make_shared<Done>(std::move(done));
    // With no capture running this is true on the first check, and the status is answered at once.
    WaitFor([&f] { return !f.TimerPaint.Enabled; }, r.Seconds("timeout").value_or(kDefaultWait),
            [this, &f, finished] { (*finished)(Outcome(Status(f, layer_))); },
            [finished, serial] {
              (void)serial;
              (*finished)(Outcome(std::string("the capture has not ended within the timeout")));
            });
    return;
  }

  if (cmd == "file.open") {
    // The path must be present by now: this branch dereferences it without a check of its own.
    const std::string path = *r.Text("path");
    return guarded([this, path] { OpenFromCommandLine(w_, {path}); });
  }
  // SaveData takes no path; Guarded's prompter supplies it as the answer to the save dialog.
  if (cmd == "file.save") return guarded([&f] { SaveData(f); }, *r.Text("path"));
  if (cmd == "file.export") {
    const std::string path = *r.Text("path");
    std::string format = r.Text("format").value_or("");
    // Without a format the text after the last dot decides: "run.vcd" gives "vcd". A path without
    // a dot gives an empty format, which matches no exporter and is refused. The comparison is
    // case-sensitive, so "CSV" is refused as well.
    if (format.empty()) format = path.substr(path.rfind('.') == std::string::npos ? path.size() : path.rfind('.') + 1);
    void (*exporter)(MainForm&) = format == "csv"   ? ExportCsv
                                  : format == "bin" ? ExportBin
                                  : format == "vcd" ? ExportVcd
                                  : format == "sr"  ? ExportSigrok
                                                    : nullptr;
    if (exporter == nullptr) return fail("no export format '" + format + "' (csv, bin, vcd, sr)");
    return guarded([&f, exporter] { exporter(f); }, path);
  }

  if (cmd == "cursors.set" || cmd == "view.set") {
    const SamplePos last = f.St.LastSample();
    // These are positions of samples and may be at most last; the exclusive end of a view has its
    // own check below.
    for (const char* name : {"cursor1", "cursor2", "start"}) {
      if (r.Count(name) && *r.Count(name) > last)
        return fail(std::string(name) + " is past the last sample (" + std::to_string(last) + ")");
    }
    if (cmd == "view.set") {
      const uint64_t start = *r.Count("start"), end = *r.Count("end");
      // With last at 1023 the widest view is 0 to 1024. An empty view, with end equal to start, is
      // refused.
      if (end <= start || end > last + 1) return fail("the view is start < end <= " + std::to_string(last + 1));
      return guarded([&f, start, end] {
        f.View.ViewStart = start;
        f.View.ViewEnd = end;
        // The axis takes a start and a length where the view fields hold two positions: 100 to 300
        // becomes 100 and 200. Both must be changed together to show the same range.
        f.PlotLogic.XAxis.SetMinSpan(double(start), double(end - start));
        WMPlotRedraw(f);
      });
    }
    return guarded([&f, &r] {
      // A cursor missing from the request stays where it is.
      if (r.Count("cursor1")) f.View.Cursor1Pos = *r.Count("cursor1");
      if (r.Count("cursor2")) f.View.Cursor2Pos = *r.Count("cursor2");
      WMPlotRedraw(f);
    });
  }

  if (cmd == "screenshot") {
    // The sync comes before the grab, so the picture shows the widgets as the sync leaves them.
    w_.Sync();
    const QPixmap shot = r.Flag("window") ? w_.Window()->grab() : w_.PlotArea()->grab();
    const std::string path = *r.Text("path");
    if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) return fail("cannot write " + path);
    // The size is that of the saved image in device pixels, which on a scaled screen is larger
    // than the widget's logical size.
    return done(
        Outcome(JsonValue(JsonValue::Object{{"path", path}, {"width", shot.width()}, {"height", shot.height()}})));
  }

  if (cmd == "decoder.remove") {
    const uint64_t id = *r.Count("id");
    // An id above UINT32_MAX is refused even if the lookup finds something, since narrowing it to
    // a RunId could turn it into another decoder's id.
    if (layer_.Store().Find(AnnotationStore::RunId(id)) == nullptr || id > UINT32_MAX)
      return fail("no decoder " + std::to_string(id));
    return guarded([this, id] { layer_.RemoveDecoder(AnnotationStore::RunId(id)); });
  }
  if (cmd == "annotations") {
    const std::optional<uint64_t> id = r.Count("id");
    if (id && layer_.Store().Find(AnnotationStore::RunId(*id)) == nullptr)
      return fail("no decoder " + std::to_string(*id));
    auto finished = std::make_shared<Done>(std::move(done));
    // Waits until the whole layer is idle, even when the request names a single decoder.
    WaitFor([this] { return !layer_.Busy(); }, r.Seconds("timeout").value_or(kDefaultWait),
            [this, id, finished] {
              JsonValue::Array all;
              // The store is read after the wait, so a decoder removed meanwhile is simply absent,
              // and the array may be empty.
              for (const AnnotationStore::Entry& e : layer_.Store().Entries()) {
                if (id && e.Id != *id) continue;
                // The local keeps the array alive while both iterators are in use.
                const JsonValue items = Annotations(e);
                all.insert(all.end(), items.Items().begin(), items.Items().end());
              }
              (*finished)(Outcome(JsonValue(std::move(all))));
            },
            [finished] { (*finished)(Outcome(std::string("decoding has not finished within the timeout"))); });
    return;
  }
  if (cmd == "decoder.add") {
    // New ids are found by difference: with 1 and 2 before the add and 1, 2 and 3 after it,
    // added() returns [3].
    std::vector<AnnotationStore::RunId> before;
    for (const AnnotationStore::Entry& e : layer_.Store().Entries()) before.push_back(e.Id);
    auto added = [this, before] {
      JsonValue::Array ids;
      for (const AnnotationStore::Entry& e : layer_.Store().Entries())
        if (std::find(before.begin(), before.end(), e.Id) == before.end()) ids.emplace_back(uint64_t(e.Id));
      return JsonValue(JsonValue::Object{{"ids", std::move(ids)}});
    };
    const std::string spec = *r.Text("spec");
    if (r.Flag("builtin")) {
      std::string refused;
      // The exceptions are caught inside the handler, so they do not pass through the window's
      // Run. Their text goes into refused, which takes precedence over anything shown in a box.
      const std::string said = Guarded([&] {
        try {
          layer_.AddDecoder(ParseBuiltinSpec(spec));
        } catch (const BuiltinSpecError& e) { refused = e.what(); } catch (const DecodeRefused& e) {
          refused = e.what();
        }
      });
      if (!refused.empty() || !said.empty()) return fail(refused.empty() ? said : refused);
      return done(Outcome(added()));
    }
#ifdef ZORVANE_HAS_SIGROKDECODE
    auto finished = std::make_shared<Done>(std::move(done));
    // The catalogue first: the window loads sigrok's decoders on its worker.
    WaitFor([this] { return layer_.Sigrok() && layer_.Sigrok()->Decoders(); }, kDefaultWait,
            [this, spec, finished, added, &f] {
              DecoderChoice choice;
              try {
                // The names are read after the wait for the catalogue, so the spec is resolved
                // against the channels as they are named now.
                const std::vector<std::string> names(f.St.Channels.ChnName.begin(), f.St.Channels.ChnName.end());
                for (const sigrok::DecoderSetup& d :
                     sigrok::ResolveStackSpec(*layer_.Sigrok()->Decoders(), sigrok::ParseStackSpec(spec), names))
                  choice.Stack.push_back({d.Id, d.Channels, d.Options, d.InitialPins});
              } catch (const sigrok::SetupError& e) { return (*finished)(Outcome(std::string(e.what()))); }
              // Empty until the first run reports, then true or false. It is shared because both
              // the layer's callback and the wait below outlive this lambda.
              auto settled = std::make_shared<std::optional<bool>>();
              std::string refused;
              std::string said = Guarded([&] {
                try {
                  layer_.AddDecoder(choice, [settled](bool ok) {
                    *settled = ok;
                    return true;
                  });
                } catch (const DecodeRefused& e) { refused = e.what(); }
              });
              if (!refused.empty() || !said.empty()) return (*finished)(Outcome(refused.empty() ? said : refused));
              // Collected right after the add, so decoders added by other requests during the wait
              // below do not appear in the answer.
              const JsonValue ids = added();
              // Its first run decides: a failing stack is taken out again
              // and its message shown, which is answered here meanwhile.
              auto answers = std::make_shared<AnsweringPrompter>("");
              Prompter* before = prompter_.Diverted();
              prompter_.Divert(answers.get());
              // Capturing answers keeps it alive while prompter_ holds its bare pointer. The
              // earlier prompter is put back only if this one is still in place, so a diversion
              // set by someone else meanwhile is not overwritten.
              auto restore = [this, answers, before] {
                if (prompter_.Diverted() == answers.get()) prompter_.Divert(before);
              };
              // This wait has its own 60 seconds, so together with the one for the catalogue the
              // answer can take about 120.
              WaitFor([settled] { return settled->has_value(); }, kDefaultWait,
                      [settled, finished, ids, answers, restore] {
                        restore();
                        // The first star reaches the optional and the second its bool; the ready
                        // condition guarantees that it holds a value.
                        if (**settled) return (*finished)(Outcome(ids));
                        (*finished)(Outcome(answers->Said().empty() ? std::string("the decoder failed on the capture")
                                                                    : answers->Said()));
                      },
                      [finished, restore] {
                        restore();
                        (*finished)(Outcome(std::string("the decoder has not finished within the timeout")));
                      });
            },
            [finished] { (*finished)(Outcome(std::string("sigrok's decoders have not loaded"))); });
#else
    fail("this program was built without sigrok's decoders");
#endif
    return;
  }
  fail("command \"" + cmd + "\" is not handled");
}

}  // namespace zv
