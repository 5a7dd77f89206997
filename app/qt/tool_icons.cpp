// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/tool_icons.h"

#include "app/qt/resources.h"
#include "app/qt/svg_icon.h"

namespace zv {

namespace {

// The picture of each button in the resources (app/qt/icons/).
const char* IconFile(UiOrder order) {
  switch (order) {
    case UiOrder::TbBtnZoomIn: return "zoom-in";
    case UiOrder::TbBtnZoomOut: return "zoom-out";
    case UiOrder::TbBtnZoomFit: return "zoom-fit";
    case UiOrder::TbBtnCursor1: return "cursor1";
    case UiOrder::TbBtnCursor2: return "cursor2";
    case UiOrder::TbBtnCursor: return "cursor-fit";
    case UiOrder::TbBtnTrigPst: return "trigger";
    case UiOrder::TbBtnPreEdg: return "edge-previous";
    case UiOrder::TbBtnNextEdg: return "edge-next";
    case UiOrder::TbBtnStart: return "start";
    case UiOrder::TbBtnStop: return "stop";
    case UiOrder::TbBtnOpen: return "open";
    case UiOrder::TbBtnSave: return "save";
    case UiOrder::TbBtnSaveImage: return "save-image";
    case UiOrder::TbBtnPreview: return "preview";
    // Any other key has no picture; ToolIcon turns the null pointer into a null icon.
    default: return nullptr;
  }
}

}  // namespace

QIcon ToolIcon(UiOrder order) {
  const char* file = IconFile(order);
  if (!file) return QIcon();
  // Must come before SvgIcon, which opens the resource path at once and returns a null icon if
  // that fails.
  InitResources();
  // TbBtnZoomIn gives ":/icons/zoom-in.svg". inked stays at its default of true, so the ink
  // follows the palette.
  return SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
}

// Both keys also have a picture in IconFile, so their caption has an icon to stand beside.
bool ToolShowsCaption(UiOrder order) { return order == UiOrder::TbBtnZoomFit || order == UiOrder::TbBtnTrigPst; }

}  // namespace zv
