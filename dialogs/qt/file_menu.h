#pragma once
// The settings dialogs' context menu of their own files.
#include <functional>

class QAction;
class QWidget;

namespace zv {

// The dialogs' context menu of their own files: "打开" (MenuOpen) and "保存"
// (MenuSave) running open and save; the two entries are returned.
struct FileMenu {
  QAction* Open;
  QAction* Save;
};
FileMenu AddFileContextMenu(QWidget* dialog, std::function<void()> open, std::function<void()> save);

}  // namespace zv
