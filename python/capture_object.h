// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the Python module's Capture object holds: a capture read from a file
// or taken on the analyser, and the edge index of its channels, made the
// first time edges or a measurement are asked for. Never changed after it
// is made: decodes and measurements run on it with the interpreter's lock
// released.
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "files/capture_loader.h"
#include "view/edge_index.h"

namespace zv::py {

class CaptureObject {
 public:
  explicit CaptureObject(LoadedCapture lc) : lc_(std::make_shared<LoadedCapture>(std::move(lc))) {}
  const LoadedCapture& Loaded() const { return *lc_; }
  const Capture& Cap() const { return lc_->Cap(); }
  CapturePtr Ptr() const { return lc_->St->Cap; }
  SamplePos Length() const { return lc_->St->LastSample() + 1; }
  // The samples 0..Length()-1 as one array: the store's own words when it
  // is flat, else a copy made the first time and kept. Owner holds them.
  struct Words {
    std::span<const uint16_t> View;
    std::shared_ptr<const void> Owner;
  };
  Words Contiguous() const {
    std::lock_guard<std::mutex> lock(*mutex_);
    if (copy_) return {*copy_, copy_};
    auto copy = std::make_shared<std::vector<uint16_t>>();
    const std::span<const uint16_t> view = Cap().Contiguous(Length(), *copy);
    if (copy->empty()) return {view, Ptr()};
    copy_ = std::move(copy);
    return {*copy_, copy_};
  }
  const EdgeIndex& Edges() const {
    std::lock_guard<std::mutex> lock(*mutex_);
    if (!edges_) edges_ = std::make_shared<EdgeIndex>(Ptr(), Length() - 1);
    return *edges_;
  }

 private:
  std::shared_ptr<LoadedCapture> lc_;
  std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
  mutable std::shared_ptr<EdgeIndex> edges_;
  mutable std::shared_ptr<const std::vector<uint16_t>> copy_;
};

}  // namespace zv::py
