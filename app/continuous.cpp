// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/continuous.h"

#include <stdexcept>

#include "app/device_commands.h"
#include "decoders/cursor_jump.h"
#include "files/capture_folder.h"
#include "model/period_box.h"
#include "view/navigation.h"

namespace zv {

namespace {

// Stores each capture read back and, in continuous mode, decides whether the next one starts.
// KeepCapture must run first; ContinueCapturing then checks the stop condition at once or parks
// the capture in Cont until CheckWaitingCapture gets the decoders' runs. Both paths meet in Check,
// which stops on a match or starts again. The history buttons put stored captures back into St.
void EndCycle(MainForm& f) {
  f.Cont.AwaitingCheck = false;
  f.TimerPaint.Enabled = false;
  f.LEDWork = false;
}

// Runs fn; a condition the stop check refuses (its query, its signal test)
// ends the cycle with its message. False when it was refused.
template <class F>
bool StopGuarded(MainForm& f, F&& fn) {
  try {
    fn();
    return true;
  } catch (const QueryError& e) {
    EndCycle(f);
    f.ShowMessage(e.Text().Zh);
  } catch (const std::invalid_argument& e) {
    EndCycle(f);
    f.ShowMessage(e.what());
  }
  return false;
}

void StartNext(MainForm& f) {
  SendStartCommand(f);
  if (!ExtraPeriodSelected(f)) f.TimerPaint.Enabled = true;
}

void Check(MainForm& f, const StopCondition& c, std::span<const AnnotationRun* const> runs) {
  std::optional<StopMatch> m;
  // After a refusal the cycle has already ended with its message, so neither branch below may run.
  if (!StopGuarded(f, [&] { m = CheckStop(c, *f.St.Cap, runs); })) return;
  if (m) StopOnMatch(f, *m);
  else StartNext(f);
}

}  // namespace

StopCondition StopConditionOf(const ContinuousModel& m) {
  const auto kind = m.StopKind == 1   ? StopCondition::Kind::Annotations
                    : m.StopKind == 2 ? StopCondition::Kind::Signal
                                      : StopCondition::Kind::None;
  return StopCondition::Parse(kind, m.StopText);
}

bool KeepCapture(MainForm& f, int64_t nowMs) {
  // The same samples, held as the history holds them.
  f.St.Cap = f.History.Add(f.St.Cap, nowMs);
  if (!f.ChbContinue || f.Cont.SaveFolder.empty()) return true;
  try {
    CaptureFolder folder(f.Cont.SaveFolder);
    // The folder object lives for one capture, so the numbering is carried in Cont. It moves on
    // only after Write returns: a failed write leaves NextFileNumber and Saved as they were.
    folder.SetNext(f.Cont.NextFileNumber);
    folder.Write(f.History.At(f.History.Size() - 1));
    f.Cont.NextFileNumber = folder.Next();
    ++f.Cont.Saved;
    return true;
  } catch (const DiskFull& e) {
    EndCycle(f);
    f.ShowMessage(e.Shown());
  } catch (const FileError& e) {
    EndCycle(f);
    f.ShowMessage(e.Shown() + "；已保存 " + std::to_string(f.Cont.Saved) + " 个采集，采集停止");
  }
  return false;
}

void ContinueCapturing(MainForm& f) {
  StopCondition c;
  if (!StopGuarded(f, [&] { c = StopConditionOf(f.Cont); })) return;
  if (!c.Armed()) {
    StartNext(f);
    return;
  }
  if (c.NeedsDecoders()) {
    // The run LED stays on: capturing goes on once the decoders are done.
    f.Cont.AwaitingCheck = true;
    // ShowHistoryEntry raises CaptureSerial, so runs that arrive while another capture is shown do
    // not decide for this one.
    f.Cont.CheckSerial = f.St.CaptureSerial;
    f.TimerPaint.Enabled = false;
    return;
  }
  Check(f, c, {});
}

void CheckWaitingCapture(MainForm& f, std::span<const AnnotationRun* const> runs) {
  if (!f.Cont.AwaitingCheck || f.Cont.CheckSerial != f.St.CaptureSerial) return;
  // Cleared before the check, so a second call for the same capture cannot start capturing twice.
  f.Cont.AwaitingCheck = false;
  if (!f.LEDWork) return;  // stopped meanwhile
  try {
    Check(f, StopConditionOf(f.Cont), runs);
  } catch (const std::exception& e) {
    EndCycle(f);
    f.ShowMessage(e.what());
  }
}

void StopOnMatch(MainForm& f, const StopMatch& m) {
  EndCycle(f);
  CursorsOnSpan(f, {m.First, m.Last});
  // Halving the distance avoids adding two positions: First 1000 and Last 1500 centre on 1250.
  GotoPosition(f, m.First + (m.Last - m.First) / 2);
  f.StbInf.Panel[5] = "停止条件满足：" + m.What;
  f.RequestRedraw();
}

void ShowHistoryEntry(MainForm& f, size_t i) {
  if (f.History.Empty()) return;
  f.History.Show(i);
  const CapturePtr& c = f.History.At(*f.History.Shown()).Cap;
  // Returning before the serial changes spares the decoders a second run over the same capture.
  if (f.St.Cap == c) return;
  f.St.Cap = c;
  f.St.AddrEnd = c->AddrEnd;
  f.St.TrigPst = c->TrigPst;
  ++f.St.CaptureSerial;  // the decoders and the edge index redo their work
  f.StbInf.Panel[5] = HistoryStatusText(f.History);
  f.RequestRedraw();
}

void TbBtnPrevCaptureClick(MainForm& f) {
  // The lookup goes by address, which works because KeepCapture puts the history's own pointer
  // into St.Cap. With a capture outside the history, such as a test pattern, the button shows the
  // newest entry.
  const std::optional<size_t> at = f.History.IndexOf(f.St.Cap.get());
  if (!at) {
    if (!f.History.Empty()) ShowHistoryEntry(f, f.History.Size() - 1);
  } else if (*at > 0) {
    ShowHistoryEntry(f, *at - 1);
  }
}

void TbBtnNextCaptureClick(MainForm& f) {
  const std::optional<size_t> at = f.History.IndexOf(f.St.Cap.get());
  // With 3 entries, index 1 moves on to 2 and index 2 stays.
  if (at && *at + 1 < f.History.Size()) ShowHistoryEntry(f, *at + 1);
}

std::string HistoryStatusText(const CaptureHistory& h) {
  if (h.Empty()) return {};
  const size_t i = *h.Shown();
  const HistoryEntry& e = h.At(i);
  return "第" + std::to_string(i + 1) + "/" + std::to_string(h.Size()) + "个采集 " + TimeOfDayText(e.TakenMs) + "，" +
         ByteCountText(e.Bytes);
}

}  // namespace zv
