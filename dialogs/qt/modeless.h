#pragma once
// The dialogs of the main window are modeless: shown without waiting, and
// the main window is disabled while one is shown. Every way of closing a
// dialog (its OK or Cancel button, the title-bar close, Escape) hides it,
// and its hide enables the main window again.
#include <functional>

class QAction;
class QWidget;

namespace zv {

class WindowHost;

// Disables the main window and shows window on top. Disabling the main
// window would disable the windows it owns as well: window and any other
// shown window of the main window (the About box) stay usable.
void ShowDisablingMain(WindowHost& host, QWidget* window);
void EnableMain(WindowHost& host);

// The dialogs' context menu of their own files: "打开" (MenuOpen) and "保存"
// (MenuSave) running open and save; the two entries are returned.
struct FileMenu {
  QAction* Open;
  QAction* Save;
};
FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save);

}  // namespace zv
