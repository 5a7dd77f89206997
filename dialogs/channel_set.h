// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The channel settings dialog "通道设置" as a plain model: for each channel a
// name edit, the "有效" check box and the bus box; the bus-name list with its
// add, delete and move buttons. The routines below keep the list and the 16
// bus boxes in step; the Qt dialog (dialogs/qt) mirrors the model after each
// of them. Every bus box holds "<none>" followed by the bus names in list
// order, so a row's selected position is its bus number.
#include <array>
#include <string>
#include <vector>

#include "model/capture_state.h"
#include "model/main_form.h"

namespace zv {

inline constexpr int kMaxBuses = 16;
inline constexpr int kChannelNameChars = 8;  // name edits and EdtGroup take 8 characters
inline constexpr const char* kNoBus = "<none>";

struct ChannelRow {
  std::string Name = "Channel";  // EdtChn
  bool Valid = true;             // ChbChn ticked
  bool ValidEnabled = true;      // ChbChn enabled (not while the row is on a bus)
  int Grp = 0;                   // position selected in CmbGrpChn: 0 "<none>", g = bus g
};

struct ChannelSetModel {
  std::array<ChannelRow, kChannels> Rows;
  std::vector<std::string> LstGroup;  // bus names, bus g at g - 1
  int LstGroupIndex = -1;             // selected entry, -1 none
  std::string EdtGroup;

  // The entries of every bus box.
  std::vector<std::string> BusBoxItems() const;
};

// Fills the dialog from the capture state. A bus number with no name in the
// list (only a foreign file brings one) selects "<none>" and the row shows as
// a plain channel; a row on a bus is unticked and disabled.
void Reload(ChannelSetModel& m, const ChannelTable& t);
// Commits the dialog to the capture state: names, ticks, bus numbers, the
// bus list followed by empty names and the member count of every bus.
void SavePara(const ChannelSetModel& m, ChannelTable& t);

// Bus list edits. Index k is the 0-based list position, bus number k + 1.
void AddGroup(ChannelSetModel& m, const std::string& name);
void DelGroup(ChannelSetModel& m, int k);
void UpGroup(ChannelSetModel& m, int k);    // bus boxes: position k+1 to k
void DownGroup(ChannelSetModel& m, int k);  // bus boxes: position k+1 to k+2
// A row's bus selection changed: rows on a bus are unticked and disabled,
// the others enabled with their tick as it was.
void CmbGrpChnChange(ChannelSetModel& m);
// The user chose position pos in row's bus box.
void SelectRowBus(ChannelSetModel& m, int row, int pos);

// Button handlers. Refused requests do nothing and show nothing.
void BtnAddClick(ChannelSetModel& m);  // EdtGroup: not empty, fewer than 16, no equal name
void BtnDelClick(ChannelSetModel& m);
void BtnUpClick(ChannelSetModel& m);  // the moved bus stays selected
void BtnDownClick(ChannelSetModel& m);
// OK: commits and posts the redraw (the caller closes the dialog).
void BtnOKClick(const ChannelSetModel& m, MainForm& f);

// Context menu "保存": asks for a file, commits the dialog, writes the
// channel settings file (atomically). "打开": asks for a file, reads and
// checks the whole of it, then puts its tables into the capture state and
// reloads; a short or damaged file changes nothing.
void MenuSaveClick(ChannelSetModel& m, MainForm& f);
void MenuOpenClick(ChannelSetModel& m, MainForm& f);

// The dialogs' file dialog settings.
FileDialogRequest ChannelFileDialogRequest();

}  // namespace zv
