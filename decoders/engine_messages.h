// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sigrok's engine speaks English (the command line shows its messages as
// they are); the window says its common refusals in Chinese: a channel
// given twice or left out, an option's value it cannot take, a decoder
// needing the sample rate, a decoder failing. The decoder id in front and
// the decoder's own words (a Python exception) stay as they are; a message
// of another form comes back unchanged.
#include <string>

namespace zv {

std::string EngineMessageZh(const std::string& message);

}  // namespace zv
