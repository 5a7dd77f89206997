// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plain model of the main window: the capture state plus the state of every
// control the routines read and write (tool-bar boxes, scroll bar, status
// bar, menu ticks, poll timer, run LED, plot). The routines of app/, view/,
// files/ ... operate on a MainForm; the Qt main window (app/qt) mirrors it
// onto its widgets after every handler and feeds user input back into it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/capture_history.h"
#include "model/capture_state.h"
#include "model/markers.h"
#include "model/plot_model.h"
#include "model/prompter.h"
#include "model/view_state.h"

namespace zv {

struct EditModel {
  std::string Text;
  int MaxLength = 0;  // 0 = unlimited
};

struct ComboModel {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  std::string Text() const {
    return ItemIndex >= 0 && ItemIndex < int(Items.size()) ? Items[ItemIndex] : std::string();
  }
};

// The scroll bar over the capture. Its control counts in int, a capture's
// samples in 64 bits: one step of the control is Scale samples (1 for every
// capture up to 2^31 samples), and its last step stands for MaxSample, so
// the end of any capture is reached exactly.
struct ScrollBarModel {
  int Min = 0;
  int Max = 0;
  int Position = 0;
  int SmallChange = 1;
  int LargeChange = 1;
  int64_t Scale = 1;      // samples per step
  int64_t MaxSample = 0;  // the window start at Max
  // Stores the step of window start p (in samples), limited to Min..Max, as
  // the control does.
  void SetPosition(long long p) {
    p /= Scale;
    Position = int(p < Min ? Min : (p > Max ? Max : p));
  }
  // The window start (in samples) of Position.
  int64_t PositionSample() const { return Position >= Max ? MaxSample : int64_t(Position) * Scale; }
  // The range for window starts 0..maxSample.
  void SetSampleRange(int64_t maxSample) {
    MaxSample = maxSample < 0 ? 0 : maxSample;
    Scale = MaxSample / 2147483647 + 1;
    Max = int(MaxSample / Scale);
    if (Scale > 1 && MaxSample % Scale != 0) ++Max;  // the last step reaches MaxSample
    if (Position > Max) Position = Max;
  }
};

struct TimerModel {
  bool Enabled = false;
  int Interval = 1000;  // ms
};

struct StatusBarModel {
  std::array<std::string, 6> Panel{"Cursor1", "Cursor2", "DeltaCursor", "CursorNow", "Frequency", "Status"};
  std::array<int, 6> Width{};
  std::array<std::string, 6> Hint{};  // each panel's tool tip ("" for none)
};

// Continuous mode's settings (the menu "采集") and where it stands.
struct ContinuousModel {
  uint8_t StopKind = 0;    // 0 none, 1 a query over the annotations, 2 a signal condition
  std::string StopText;    // the query or condition
  std::string SaveFolder;  // every capture of continuous mode written there ("": off)
  uint64_t NextFileNumber = 1;
  size_t Saved = 0;            // captures written to the folder since it was chosen
  bool AwaitingCheck = false;  // the capture in memory waits for its decoders before the next starts
  uint64_t CheckSerial = 0;    // ... the CaptureSerial of that capture
};

// A box whose check failed asks for the focus back.
enum class FocusTarget { None, EdtAddrEnd, EdtTrigPst, EdtGoto };

struct MainForm {
  CaptureState St;
  ViewState View;
  // Named markers and the capture's note (the 标记 dock, a session file).
  MarkerSet Marks;
  // The analyser's captures of this run, and continuous mode's settings.
  CaptureHistory History;
  ContinuousModel Cont;

  // Plot and the controls around it.
  PlotModel PlotLogic;
  int PlotTop = 0;  // pixel geometry of the plot, for the label column
  int PlotHeight = 0;
  ScrollBarModel SbLogic;
  StatusBarModel StbInf;

  // Tool bar.
  ComboModel TbCmbFre;   // sample period
  EditModel EdtTrigPst;  // trigger position, K samples
  EditModel EdtAddrEnd;  // depth, K samples
  EditModel EdtGoto;     // go-to position
  bool ChbContinue = false;
  bool ChbFilter = false;
  ComboModel CmbFreqChn;  // real-time frequency channel
  bool LEDWork = false;   // run LED
  TimerModel TimerPaint;  // poll timer

  // Menu "状态" ticks.
  bool MenuStaTime = true;
  bool MenuStaCoor = false;
  bool MenuStaAll = false;
  bool MenuStaZero = false;
  bool MenuStaTrig = true;

  FocusTarget FocusRequest = FocusTarget::None;

  // Colour dialog DlgColor: opens on the colour last confirmed in it.
  TColor DlgColorLast = clBlack;

  // Services of the window: the prompter for every box and dialog, and the
  // poster of the redraw message (posted, never sent: it runs after the
  // current handler has returned).
  Prompter* Prompt = nullptr;
  std::function<void()> PostPlotRedraw;

  MainForm();
  void ShowMessage(const std::string& text) {
    if (Prompt) Prompt->Message(text);
  }
  void RequestRedraw() {
    if (PostPlotRedraw) PostPlotRedraw();
  }
};

}  // namespace zv
