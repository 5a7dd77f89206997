// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Named markers on the capture and the note of the whole capture: what the
// 标记 dock lists, the plot draws and a session file keeps. A marker stands
// at one sample; two of them selected give the distance between them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/capture.h"
#include "model/colors.h"

namespace zv {

struct Marker {
  uint64_t Id = 0;  // stable while the program runs (the dock's selection)
  SamplePos Pos = 0;
  std::string Name;
  TColor Color = RGB(255, 200, 0);
  std::string Note;
  // Keys of a session written by a newer program for this marker, written
  // back as they were when the session is saved again.
  std::vector<std::pair<std::string, std::string>> Extra;
  bool operator==(const Marker&) const = default;
};

// The default colours a new marker takes in turn.
inline constexpr TColor kMarkerColors[] = {RGB(255, 200, 0), RGB(255, 96, 96), RGB(96, 200, 255), RGB(255, 128, 255),
                                           RGB(255, 255, 255)};

class MarkerSet {
 public:
  // A new marker at pos, named "M<n>" when name is empty; returns its id.
  uint64_t Add(SamplePos pos, std::string name = {});
  // Appends a marker as it is (a session's); a new id is given to it.
  uint64_t Insert(Marker m);
  bool Remove(uint64_t id);
  Marker* Find(uint64_t id);
  const Marker* Find(uint64_t id) const;
  // Every marker, in the order of their samples (then of adding).
  std::vector<const Marker*> Sorted() const;
  const std::vector<Marker>& All() const { return markers_; }
  void Clear();
  // Grows with every change (views compare it).
  uint64_t Revision() const { return revision_; }
  void Touch() { ++revision_; }

  // The note of the whole capture.
  std::string CaptureNote;

 private:
  std::vector<Marker> markers_;
  uint64_t nextId_ = 1;
  uint64_t named_ = 0;
  uint64_t revision_ = 1;
};

// The distance of two markers' samples (b - a, either sign).
inline int64_t MarkerDistance(const Marker& a, const Marker& b) { return int64_t(b.Pos) - int64_t(a.Pos); }

}  // namespace zv
