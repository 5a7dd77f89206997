// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// Diagnostic texts of the kit callbacks. They document what happens and are
// checked as printf formats, but produce no output.
namespace zorvane {

inline void TraceLog(const char*, ...) __attribute__((format(printf, 1, 2)));
inline void TraceLog(const char*, ...) {}

}  // namespace zorvane
