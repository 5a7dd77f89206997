#pragma once
// Names for screen readers: every control of the main window is named, by
// its hint where it has one (a hint alone would be only the description).
class QWidget;

namespace zv {

class WindowHost;

// Name of the tool bar's overflow button ("更多工具").
inline constexpr const char* kTextToolBarOverflow = "更多工具";

// Call once every part has added its controls.
void NameControls(WindowHost& w);

}  // namespace zv
