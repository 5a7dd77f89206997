// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Real-time frequency of one channel over a capture, and the frequency text
// rule shared with the frequency window.
#include <array>
#include <cstdint>
#include <string>

#include "model/sample_rate.h"
#include "model/sample_store.h"

namespace zv {

// Frequency text: three decimals, cut (not rounded); "MHz" above 1000000 Hz,
// "KHz" above 1000 Hz, else "Hz"; the value in its shortest decimal form.
// 12345678.9 -> "12.345MHz", 1000000 -> "1000KHz", 1000 -> "1000Hz".
// A value a few units of its last place below a whole number of the last
// digit (the rounding of the measurement's divisions) counts as that number:
// 29999999.999999996 -> "30MHz".
std::string FormatFrequency(double hz);

// Shortest decimal form of v: up to 15 significant digits, "." as decimal
// point, no trailing zeros, no exponent.
std::string ShortestDecimal(double v);

// Rising edges of one channel: first and last are the sample indices of the
// first and last rising edge (0 when there is none), periods the number of
// edges after the first.
struct EdgeStats {
  uint64_t first = 0;
  uint64_t last = 0;
  uint64_t periods = 0;
};
// Rising edges of each of the 16 channels over samples[begin..end]: an edge
// at i > begin where the channel's bit is 0 at i - 1 and 1 at i.
using ChannelEdges = std::array<EdgeStats, 16>;
ChannelEdges CountRisingEdges(const uint16_t* samples, uint64_t begin, uint64_t end);
// The same for the one channel whose bit is mask, over samples[0..addrEnd].
EdgeStats RisingEdges(const uint16_t* samples, uint64_t addrEnd, uint16_t mask);

// The same over a store: a flat one as above, one by blocks change by change.
ChannelEdges CountRisingEdges(const SampleStore& samples, uint64_t begin, uint64_t end);
EdgeStats RisingEdges(const SampleStore& samples, uint64_t addrEnd, uint16_t mask);

// The measured frequency: edges' periods over their span at the sample
// period; 0 below three rising edges.
double EdgeFrequencyHz(const EdgeStats& edges, const SampleRate& rate);

// Status panel text of the measurement: channel text + "频率：" + frequency,
// "0Hz" for fewer than three rising edges.
std::string FrequencyPanelText(const std::string& channelText, const EdgeStats& edges, const SampleRate& rate);

inline constexpr const char* kTextFreqOff = "频率测量禁止";

}  // namespace zv
