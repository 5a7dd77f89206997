// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's compiled-in resources (the icon). They live in a static
// library, so nothing registers them unless asked: every user of ":/..."
// calls this first (any number of times).
namespace zv {
void InitResources();
}  // namespace zv
