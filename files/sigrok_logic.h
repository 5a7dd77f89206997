// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The logic data of a sigrok session into a sample store. The members
// "logic-1-1", "logic-1-2", ... are independent zip members, so they are
// unpacked side by side, a thread per core: each builds the blocks of its own
// samples (from the first block boundary in them, as the sizes the members
// claim place them), and the pieces are joined in order at the cost of their
// blocks. Every member is read to its end, so that its checksum is checked.
#include <zip.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/interchange.h"
#include "model/sample_store.h"

namespace zv {

struct LogicMember {
  zip_int64_t Index = 0;
  std::string Name;
  int64_t Claimed = -1;  // the size the archive gives it; -1: none
};

// The samples of the members (units of unitsize bytes, little-endian, the
// channels of mask kept), all of them in order; none when they hold no
// whole unit. A store that would outgrow options.MemoryLimit (or the memory
// there is) is refused as it grows (FileError naming the samples and the
// memory they would need); a damaged member is refused with the first
// fault in the order of the members. threads: at most that many (0: one a
// core).
SampleStoreBuilder ReadLogicMembers(std::span<const uint8_t> bytes, const std::vector<LogicMember>& members,
                                    int unitsize, uint16_t mask, const ImportOptions& options, unsigned threads = 0);

}  // namespace zv
