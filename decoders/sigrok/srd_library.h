#pragma once
// The calls into libsigrokdecode. Only the engine's worker thread calls
// these: the library is initialised on it and never used from another.
#include <atomic>

#include "decoders/sigrok/catalogue.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/setup.h"

namespace zv::sigrok::srd {

// srd_init and srd_decoder_load_all; the catalogue of what was loaded (its
// Error set when the library could not be initialised).
Catalogue Init();
// srd_exit.
void Exit();

// One run of a checked stack over request's samples, in chunks; stops
// between chunks once cancel is set.
RunResult Decode(const std::vector<CheckedSetup>& stack, const RunRequest& request, const std::atomic<bool>& cancel);

}  // namespace zv::sigrok::srd
