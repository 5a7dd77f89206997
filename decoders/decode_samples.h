// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The samples a decode reads: words 0 .. Last() of a capture's store, shared
// with the capture, or words a caller holds as one array. A decoder scans
// one array with its own loops and walks a store kept by blocks change by
// change, so an idle stretch of a long capture costs it nothing: no decode
// copies the capture.
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "model/capture.h"
#include "model/sample_store.h"

namespace zv {

class DecodeSamples {
 public:
  DecodeSamples() = default;
  // Words the caller holds (not copied: they must outlive the decode).
  DecodeSamples(std::span<const uint16_t> words) : flat_(words.data()), count_(words.size()) {}
  template <class R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, DecodeSamples> &&
           std::is_convertible_v<R&, std::span<const uint16_t>>) DecodeSamples(R& words)
      : DecodeSamples(std::span<const uint16_t>(words)) {}
  // Samples 0 .. last of store (cut to the words it holds), shared with
  // whatever owns the store.
  DecodeSamples(std::shared_ptr<const SampleStore> store, uint64_t last) : store_(std::move(store)) {
    if (!store_ || store_->Length() == 0) return;
    count_ = last < store_->Length() ? last + 1 : store_->Length();
    if (store_->IsFlat()) flat_ = store_->FlatWords().data();
  }
  // Samples 0 .. last of a capture, sharing it.
  static DecodeSamples Of(const CapturePtr& capture, uint64_t last) {
    if (!capture) return {};
    return {std::shared_ptr<const SampleStore>(capture, &capture->Store), last};
  }

  bool Empty() const { return count_ == 0; }
  uint64_t Size() const { return count_; }
  uint64_t Last() const { return count_ - 1; }
  // The words as one array (a flat store, the caller's words); nullptr for
  // a store kept by blocks.
  const uint16_t* Flat() const { return flat_; }
  // The store kept by blocks (only when Flat() is nullptr).
  const SampleStore& Store() const { return *store_; }
  uint16_t At(uint64_t k) const { return flat_ ? flat_[k] : store_->At(k); }

 private:
  const uint16_t* flat_ = nullptr;
  std::shared_ptr<const SampleStore> store_;
  uint64_t count_ = 0;
};

}  // namespace zv
