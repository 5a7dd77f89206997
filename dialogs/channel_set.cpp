// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/channel_set.h"

#include <algorithm>

#include "dialogs/channel_file.h"

namespace zv {

// Keeps the bus list and the bus number of each channel row consistent while the user edits them.
// Reload fills the model from a channel table and SavePara writes it back; OK and the two menu
// handlers go through these. The button handlers check the request and then change the list, while
// the group routines renumber the rows. Throughout, bus g is list entry g - 1 and 0 means no bus,
// so a change of list order needs a matching change in Rows.
std::vector<std::string> ChannelSetModel::BusBoxItems() const {
  std::vector<std::string> items{kNoBus};
  items.insert(items.end(), LstGroup.begin(), LstGroup.end());
  return items;
}

void Reload(ChannelSetModel& m, const ChannelTable& t) {
  m.LstGroup.clear();
  m.LstGroupIndex = -1;
  // The list comes before the rows, which are checked against its length. With two names, a row on
  // bus 3 falls back to 0 and keeps its tick.
  for (int g = 0; g < kMaxBuses && !t.GrpName[g].empty(); ++g) m.LstGroup.push_back(t.GrpName[g]);
  const int named = int(m.LstGroup.size());
  for (int i = 0; i < kChannels; ++i) {
    ChannelRow& r = m.Rows[i];
    r.Grp = t.ChnGrp[i] <= named ? t.ChnGrp[i] : 0;
    r.ValidEnabled = r.Grp == 0;
    r.Valid = t.ChnValid[i] != 0 && r.Grp == 0;
    r.Name = t.ChnName[i];
  }
}

void SavePara(const ChannelSetModel& m, ChannelTable& t) {
  for (int i = 0; i < kChannels; ++i) {
    const ChannelRow& r = m.Rows[i];
    t.ChnName[i] = r.Name;
    t.ChnValid[i] = r.Valid ? 1 : 0;
    t.ChnGrp[i] = uint8_t(std::clamp(r.Grp, 0, int(m.LstGroup.size())));
    t.GrpChnCount[i] = 0;
    t.GrpName[i].clear();
  }
  // Counting needs its own pass: the loop above clears count i as it goes, so a member of bus 3
  // counted at i = 0 would be wiped at i = 2.
  for (int i = 0; i < kChannels; ++i)
    if (t.ChnGrp[i] != 0) ++t.GrpChnCount[t.ChnGrp[i] - 1];
  for (size_t k = 0; k < m.LstGroup.size() && k < size_t(kChannels); ++k) t.GrpName[k] = m.LstGroup[k];
}

// Appending leaves the existing bus numbers valid. The limits on names and count are checked in
// BtnAddClick, not here.
void AddGroup(ChannelSetModel& m, const std::string& name) { m.LstGroup.push_back(name); }

void DelGroup(ChannelSetModel& m, int k) {
  if (k < 0 || k >= int(m.LstGroup.size())) return;
  m.LstGroup.erase(m.LstGroup.begin() + k);
  m.LstGroupIndex = -1;
  // Deleting k = 1 of three buses releases the rows on bus 2 and turns bus 3 into bus 2.
  for (ChannelRow& r : m.Rows) {
    if (r.Grp == k + 1) {
      // The released channel becomes a row of its own again.
      r.Grp = 0;
      // Tests for zero or non-zero only, so later rows that still carry their old number do no
      // harm.
      CmbGrpChnChange(m);
      r.Valid = true;
    } else if (r.Grp > k + 1) {
      --r.Grp;  // a later bus: its number drops by one
    }
  }
}

// Exchanges two bus numbers in one pass; the else keeps a row just moved from being moved back. k
// must be at least 1, as BtnUpClick ensures: with k = 0, rows on no bus would join bus 1.
void UpGroup(ChannelSetModel& m, int k) {
  for (ChannelRow& r : m.Rows) {
    if (r.Grp == k + 1) r.Grp = k;
    else if (r.Grp == k) r.Grp = k + 1;
  }
}

void DownGroup(ChannelSetModel& m, int k) {
  for (ChannelRow& r : m.Rows) {
    if (r.Grp == k + 1) r.Grp = k + 2;
    else if (r.Grp == k + 2) r.Grp = k + 1;
  }
}

void CmbGrpChnChange(ChannelSetModel& m) {
  for (ChannelRow& r : m.Rows) {
    if (r.Grp != 0) {
      r.Valid = false;
      r.ValidEnabled = false;
    } else {
      r.ValidEnabled = true;
    }
  }
}

void SelectRowBus(ChannelSetModel& m, int row, int pos) {
  if (row < 0 || row >= kChannels || pos < 0 || pos > int(m.LstGroup.size())) return;
  m.Rows[row].Grp = pos;
  CmbGrpChnChange(m);
}

void BtnAddClick(ChannelSetModel& m) {
  const std::string& name = m.EdtGroup;
  if (name.empty() || m.LstGroup.size() >= size_t(kMaxBuses)) return;
  if (std::find(m.LstGroup.begin(), m.LstGroup.end(), name) != m.LstGroup.end()) return;
  AddGroup(m, name);
}

void BtnDelClick(ChannelSetModel& m) {
  if (m.LstGroupIndex < 0 || m.LstGroupIndex >= int(m.LstGroup.size())) return;
  DelGroup(m, m.LstGroupIndex);
}

void BtnUpClick(ChannelSetModel& m) {
  const int k = m.LstGroupIndex;
  if (m.LstGroup.size() < 2 || k < 1 || k >= int(m.LstGroup.size())) return;
  // k stays the position before the move, which UpGroup expects.
  std::swap(m.LstGroup[k], m.LstGroup[k - 1]);
  UpGroup(m, k);
  m.LstGroupIndex = k - 1;
}

void BtnDownClick(ChannelSetModel& m) {
  const int k = m.LstGroupIndex;
  if (k < 0 || k + 1 >= int(m.LstGroup.size())) return;
  std::swap(m.LstGroup[k], m.LstGroup[k + 1]);
  DownGroup(m, k);
  m.LstGroupIndex = k + 1;
}

void BtnOKClick(const ChannelSetModel& m, MainForm& f) {
  SavePara(m, f.St.Channels);
  f.RequestRedraw();
}

FileDialogRequest ChannelFileDialogRequest() { return FileDialogRequest{"通道设置文件(*.csf)", "csf", "", ""}; }

void MenuSaveClick(ChannelSetModel& m, MainForm& f) {
  if (!f.Prompt) return;
  const auto path = f.Prompt->SaveFile(ChannelFileDialogRequest());
  // Without a path nothing is committed, so the capture state stays as it was.
  if (!path) return;
  SavePara(m, f.St.Channels);
  WriteChannelFile(*path, f.St.Channels);
}

void MenuOpenClick(ChannelSetModel& m, MainForm& f) {
  if (!f.Prompt) return;
  const auto path = f.Prompt->OpenFile(ChannelFileDialogRequest());
  if (!path) return;
  f.St.Channels = ReadChannelFile(*path);  // throws before anything changed
  Reload(m, f.St.Channels);
}

}  // namespace zv
