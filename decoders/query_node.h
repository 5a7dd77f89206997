// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parsed form of a Query (decoders/query.h): a tree of terms, read by
// the matcher.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct QueryNode {
  enum class Kind { Or, And, Not, Bytes, Row, Class, Decoder, TextHas, TextIs, Sample, Time };
  enum class Cmp { Lt, Le, Gt, Ge, Eq };

  Kind What = Kind::Bytes;
  std::vector<std::shared_ptr<const QueryNode>> Args;  // Or, And: two; Not: one
  std::string Value;                                   // Bytes: the bytes; names and texts: ASCII letters in lower case
  Cmp Op = Cmp::Eq;                                    // Sample, Time
  uint64_t Number = 0;                                 // Sample: a sample number; Time: ps from sample 0
  size_t At = 0;                                       // the character it starts at, counting from 1
  // Every match is one annotation, and it holds for one exactly where it
  // matches it (no byte sequence longer than one byte inside).
  bool Single = true;
};

}  // namespace zv
