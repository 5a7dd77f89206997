// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The calls into libsigrokdecode, made by the decode process's one thread:
// the library is initialised on it and never used from another.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "decoders/sigrok/catalogue.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/setup.h"

namespace zv::sigrok::srd {

// srd_init; why the library did not start, or "".
std::string Init();
// srd_decoder_load_all; the catalogue of every loaded decoder (its Error set
// when there are none).
Catalogue LoadAll();
// srd_decoder_load of those ids that are not in cat yet, added to it (kept
// sorted). Only a decoder of the library's decoder folders is loaded: an id
// that names none (a module of Python's own, "this", "os") is left out.
void Load(const std::vector<std::string>& ids, Catalogue& cat);

// libsigrokdecode 0.5.3 returns Python's True and False from
// Decoder.has_channel() without a reference of their own, so every call
// takes one of theirs until the interpreter aborts. They are never freed:
// references given back before each run keep the count from ever reaching 0.
void KeepBoolsAlive();

// The words of a run as they arrive: Next fills bytes with the next words
// and returns true, or returns false at the end of the run (cancelled set
// when the run was cancelled).
using Feed = std::function<bool(std::string& bytes, bool& cancelled)>;
// What the decoders gave since the last call: (stack level, annotation).
using Flush = std::function<void(std::vector<std::pair<uint32_t, Annotation>>& annotations)>;

// The annotations of one stack level that are wanted: every class, or
// those of Classes (a class past its end is not).
struct LevelKeep {
  bool All = true;
  std::vector<bool> Classes;
  bool Wants(int c) const { return All || (c >= 0 && size_t(c) < Classes.size() && Classes[size_t(c)]); }
};

// One run of a checked stack over the words feed gives, at rateHz (0: none
// known); flush is called after every chunk with the annotations keep wants
// (one entry per level; empty: all), the others dropped as the decoders give
// them. The result holds no outputs.
RunResult Decode(const std::vector<CheckedSetup>& stack, uint64_t rateHz, const std::vector<LevelKeep>& keep,
                 const Feed& feed, const Flush& flush);

}  // namespace zv::sigrok::srd
