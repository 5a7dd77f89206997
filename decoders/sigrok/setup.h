// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A decoder stack as a user sets it up: decoder ids, channel assignments and
// option texts, checked against the catalogue before anything runs. Every
// error names the decoder and what is wrong.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "decoders/sigrok/catalogue.h"

namespace zv::sigrok {

// A setup the catalogue refuses: unknown decoder, channel or option, a value
// of the wrong type, a missing required channel, decoders that do not stack.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A channel's state before the first sample, as libsigrokdecode takes it.
enum InitialPin : int { kPinLow = 0, kPinHigh = 1, kPinAsFirstSample = 2 };

struct DecoderSetup {
  std::string Id;
  std::vector<std::pair<std::string, int>> Channels;         // decoder channel id -> our channel 1..16
  std::vector<std::pair<std::string, std::string>> Options;  // option id -> value text
  // decoder channel id -> InitialPin; channels not named start as the first
  // sample (a falling edge at sample 0 is seen only after a high pin).
  std::vector<std::pair<std::string, int>> InitialPins = {};
};

struct CheckedOption {
  std::string Id;
  OptionValue Value;
};

struct CheckedSetup {
  const DecoderInfo* Info = nullptr;
  std::vector<std::pair<std::string, int>> Channels;  // decoder channel id -> bit 0..15 of a sample word
  std::vector<CheckedOption> Options;                 // typed as the decoder's defaults
  // One InitialPin per channel of the decoder (required, then optional, as
  // the library counts them); empty when none was given.
  std::vector<uint8_t> InitialPins = {};
};

// Checks stack (bottom first) against cat; throws SetupError.
std::vector<CheckedSetup> CheckStack(const Catalogue& cat, const std::vector<DecoderSetup>& stack);

// Refuses one of our channels given to two channels of a decoder (the
// window's channel boxes: a line is one signal); sigrok-cli, and so the
// command line, lets it be. Throws SetupError(decoder: ...).
void CheckDistinctChannels(const std::vector<DecoderSetup>& stack);

// A value text as an option of the type of def: a whole number, a number or
// text. Throws SetupError(decoder: option 'id': ...).
OptionValue ParseOptionValue(const DecoderInfo& d, const OptionInfo& o, const std::string& text);

// sigrok-cli's stack syntax: "uart:rx=1:baudrate=115200,modbus". Each
// decoder's settings are key=value pairs, channels and options alike, and
// "initial_pins=scl=1/sda=1": channel=state pairs (0, 1 or 2 for as the
// first sample, as sigrok's test runner gives them), '/' between them; the
// key may be given more than once.
struct SpecDecoder {
  std::string Id;
  std::vector<std::pair<std::string, std::string>> Settings;
};
std::vector<SpecDecoder> ParseStackSpec(const std::string& text);

// The settings sorted into channels and options by the catalogue. A channel
// is our number 1..16 or a channel name of names (channel i+1 at i; a name
// two channels share is refused as ambiguous), spaces and all; a name no
// channel has in names is looked for in shortNames (the names as the label
// column cuts them), if given.
std::vector<DecoderSetup> ResolveStackSpec(const Catalogue& cat, const std::vector<SpecDecoder>& spec,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& shortNames = {});

}  // namespace zv::sigrok
