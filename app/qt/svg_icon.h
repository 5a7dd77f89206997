// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Icons drawn from SVG files, at the size and device pixel ratio each use
// asks for: sharp on a 2x screen and at any QT_SCALE_FACTOR, where a pixmap
// drawn at 24 px would be scaled up and blurred.
//
// The pictures' ink, the colour kIconInk, follows the palette: on a dark
// window it is drawn in the palette's text colour, so outlines stay visible;
// every other colour of a picture (a green trace, a red stop) is kept.
#include <QByteArray>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace zv {

inline constexpr const char* kIconInk = "#282830";

// The icon of an SVG file (a resource path such as ":/icons/open.svg"); a
// null icon when the file cannot be read. inked: its ink follows the palette.
QIcon SvgIcon(const QString& path, bool inked = true);
// The SVG text with its ink in the colour it takes under palette.
QByteArray InkedSvg(const QByteArray& svg, const QPalette& palette);

}  // namespace zv
