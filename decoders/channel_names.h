// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture's channel names in the decoder setups: a channel box shows
// the name beside the number ("Channel 3 (MOSI)"), and a decoder's channel
// starts on the capture's channel of the same name ("mosi", "MOSI"; "CS#"
// finds "CS").
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/capture_tables.h"

namespace zv {

using ChannelNames = std::array<std::string, kChannels>;

// Whether channel name is one a capture gave ("Channel", the default,
// empty ones and bare numbers, sigrok's default, are not).
bool IsGivenName(std::string_view name);
// The channel (0..15) whose given name equals one of `names`, ignoring case
// and anything but letters and digits; -1 for none.
int ChannelNamed(const ChannelNames& names, std::initializer_list<std::string_view> wanted);
// "Channel 3", or "Channel 3 (MOSI)" for a channel with a given name
// (channel 0..15).
std::string ChannelBoxText(const ChannelNames& names, int channel);

}  // namespace zv
