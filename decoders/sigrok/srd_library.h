#pragma once
// The calls into libsigrokdecode. Only the engine's worker thread calls
// these: the library is initialised on it and never used from another.
#include <atomic>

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
// sorted); an id the library does not have is left out.
void Load(const std::vector<std::string>& ids, Catalogue& cat);
// srd_exit.
void Exit();

// One run of a checked stack over request's samples, in chunks; stops
// between chunks once cancel is set.
RunResult Decode(const std::vector<CheckedSetup>& stack, const RunRequest& request, const std::atomic<bool>& cancel);

}  // namespace zv::sigrok::srd
