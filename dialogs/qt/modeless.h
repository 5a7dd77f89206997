#pragma once
// The dialogs of the main window are modeless: shown without waiting, and
// the main window is disabled while one is shown. Every way of closing a
// dialog (its OK or Cancel button, the title-bar close, Escape) hides it,
// and its hide enables the main window again.
class QWidget;

namespace zv {

class WindowHost;

// Disables the main window and shows window on top. Disabling the main
// window would disable the windows it owns as well: window and any other
// shown window of the main window (the About box) stay usable.
void ShowDisablingMain(WindowHost& host, QWidget* window);
void EnableMain(WindowHost& host);

}  // namespace zv
