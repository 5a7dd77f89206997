// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/markers.h"

#include <algorithm>

namespace zv {

// Keeps the markers in the order they were added. Add picks a colour and a name, then hands over
// to Insert, which gives the id; lookups scan the list by that id. The changes made here raise
// revision_, but an edit through the pointer from Find does not, so it needs a Touch.
uint64_t MarkerSet::Add(SamplePos pos, std::string name) {
  Marker m;
  m.Pos = pos;
  m.Color = kMarkerColors[named_ % std::size(kMarkerColors)];
  // A name not taken yet: M1, M2, ... counting on from the highest in use.
  ++named_;
  // Insert does not advance named_, so after M1 and M2 are inserted into a new set, this loop
  // tries 1, 2, 3 and settles on M3.
  if (name.empty()) {
    for (;;) {
      name = "M" + std::to_string(named_);
      if (std::none_of(markers_.begin(), markers_.end(), [&](const Marker& o) { return o.Name == name; })) break;
      ++named_;
    }
  }
  m.Name = std::move(name);
  return Insert(std::move(m));
}

uint64_t MarkerSet::Insert(Marker m) {
  m.Id = nextId_++;
  markers_.push_back(std::move(m));
  ++revision_;
  return markers_.back().Id;
}

bool MarkerSet::Remove(uint64_t id) {
  const auto it = std::find_if(markers_.begin(), markers_.end(), [id](const Marker& m) { return m.Id == id; });
  if (it == markers_.end()) return false;
  markers_.erase(it);
  ++revision_;
  return true;
}

// The pointer holds only until markers are next added or removed, as the vector may move them.
Marker* MarkerSet::Find(uint64_t id) {
  const auto it = std::find_if(markers_.begin(), markers_.end(), [id](const Marker& m) { return m.Id == id; });
  return it == markers_.end() ? nullptr : &*it;
}

const Marker* MarkerSet::Find(uint64_t id) const { return const_cast<MarkerSet*>(this)->Find(id); }

std::vector<const Marker*> MarkerSet::Sorted() const {
  std::vector<const Marker*> out;
  out.reserve(markers_.size());
  for (const Marker& m : markers_) out.push_back(&m);
  std::stable_sort(out.begin(), out.end(), [](const Marker* a, const Marker* b) { return a->Pos < b->Pos; });
  return out;
}

// nextId_ runs on, so an id kept from before finds no later marker.
void MarkerSet::Clear() {
  markers_.clear();
  CaptureNote.clear();
  named_ = 0;
  ++revision_;
}

}  // namespace zv
