// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's colours: light or dark, as the desktop's colour scheme says
// (跟随系统) or as the user chose in the 视图 menu (浅色, 深色); the choice is
// kept in the settings. The plot keeps its own display colours either way.
#include <QPalette>
#include <QString>

namespace zv {

class WindowHost;

enum class ColorScheme { System, Light, Dark };

// The settings key and its texts ("system", "light", "dark"; any other text
// reads as System).
inline constexpr const char* kColorSchemeKey = "view/colorScheme";
QString ColorSchemeText(ColorScheme scheme);
ColorScheme ColorSchemeOfText(const QString& text);

// Whether the desktop asks for dark colours: Qt's style hints where it
// has them (6.5 on), else the desktop portal's colour scheme, else the
// platform's own palette.
bool SystemPrefersDark();
// The palette of the dark scheme.
QPalette DarkPalette();
// Applies a scheme to the application (its palette and, for dark, the
// Fusion style, which draws with the palette); the first call notes the
// platform's own palette and style, which light restores.
void ApplyColorScheme(ColorScheme scheme);
// The scheme last applied.
ColorScheme AppliedColorScheme();

// The 视图 menu's three choices, the settings' scheme applied at once.
void WireAppearance(WindowHost& w);

}  // namespace zv
