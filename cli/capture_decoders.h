// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decoders `capture --continuous --decoder SPEC` runs over each capture
// for its stop condition: a built-in one ("zv:uart:channel=1:baud=115200",
// "zv:i2c:scl=2:sda=3", "zv:spi:cs=4:sck=5:miso=7:mosi=6[:lsb-first][:falling]")
// or a stack of sigrok's decoders as `decode pd -P` takes it.
#include <memory>
#include <string>
#include <vector>

#include "decoders/annotations.h"
#include "model/capture_state.h"

namespace zv::cli {

class CaptureDecoders {
 public:
  // Throws UsageError for a SPEC that does not read (or a sigrok stack in a
  // build without sigrok's decoders).
  explicit CaptureDecoders(const std::vector<std::string>& specs);
  ~CaptureDecoders();
  CaptureDecoders(const CaptureDecoders&) = delete;
  CaptureDecoders& operator=(const CaptureDecoders&) = delete;

  bool Empty() const;
  // The runs of every decoder over the capture in st. Throws FileError
  // when a decoder fails.
  std::vector<std::shared_ptr<const AnnotationRun>> Run(const CaptureState& st);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv::cli
