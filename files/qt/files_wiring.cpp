// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/qt/files_wiring.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>
#include <QWidget>

#include "files/data_commands.h"
#include "files/export.h"
#include "files/file_dialogs.h"
#include "files/interchange_commands.h"
#include "files/session_file.h"
#include "files/settings_file.h"
#include "model/errors.h"
#include "model/qt/local_path.h"
#include "model/qt/window_host.h"
#include "view/qt/plot_widget.h"

namespace zv {

namespace {

// "保存图像": the plot as a BMP of its on-screen size.
void SaveImage(WindowHost& w) {
  const std::optional<std::string> path = w.Prompt().SaveFile(BitmapFileDialog());
  if (!path) return;
  w.Plot()->SaveToBitmap(*path);
}

// "打印": one page on the current printer with the plot's print settings.
void PrintPlot(WindowHost& w) {
  QPrinter printer(QPrinter::HighResolution);
  w.Plot()->Print(printer);
}

std::function<void(const std::string&)>& SessionOpener() {
  static std::function<void(const std::string&)> open;
  return open;
}

// A session by its name through the session opener, any other capture file
// as "打开" or "导入" would.
void OpenAnyFile(MainForm& f, const std::string& path) {
  if (IsSessionFileName(path) && SessionOpener()) SessionOpener()(path);
  else OpenCaptureFile(f, path);
}

// The first local file of a drag (the file system's bytes), or "".
std::string DroppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) return LocalPathOfUrl(url);
  return {};
}

// A capture file dropped anywhere on the window opens as "打开" would (a
// session, VCD or BIN file as "导入" would).
class DropOpener : public QObject {
 public:
  // The window is kept as a plain pointer: the filter also sees the events
  // of the window's destruction, when its host part is already gone.
  explicit DropOpener(WindowHost& w) : QObject(w.Window()), w_(w), window_(w.Window()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (DroppedFile(e->mimeData()).empty()) return false;
        e->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const std::string path = DroppedFile(e->mimeData());
        if (path.empty()) return false;
        e->acceptProposedAction();
        w_.Run([this, path] { OpenAnyFile(w_.Form(), path); });
        return true;
      }
      default: return false;
    }
  }

 private:
  WindowHost& w_;
  QObject* window_;
};

}  // namespace

void WireFiles(WindowHost& w) {
  MainForm& f = w.Form();
  QAction* open = w.AddMenuAction(UiOrder::MenuOpen, "打开", [&f] { OpenData(f); });
  open->setObjectName("MenuOpen");
  open->setShortcut(QKeySequence::Open);
  QAction* save = w.AddMenuAction(UiOrder::MenuSaveData, "保存数据", [&f] { SaveData(f); });
  save->setObjectName("MenuSaveData");
  save->setShortcut(QKeySequence::Save);
  w.AddMenuAction(UiOrder::MenuSaveImage, "保存图像", [&w] { SaveImage(w); })->setObjectName("MenuSaveImage");
  w.AddMenuAction(UiOrder::MenuPrint, "打印", [&w] { PrintPlot(w); })->setObjectName("MenuPrint");

  QMenu* exportMenu = w.AddSubMenu(UiOrder::MenuExport, "导出");
  exportMenu->setObjectName("MenuExport");
  QAction* csv = exportMenu->addAction("CSV格式");
  csv->setObjectName("MenuCSV");
  QObject::connect(csv, &QAction::triggered, exportMenu, [&w, &f] { w.Run([&f] { ExportCsv(f); }); });
  QAction* bin = exportMenu->addAction("BIN格式");
  bin->setObjectName("MenuBin");
  QObject::connect(bin, &QAction::triggered, exportMenu, [&w, &f] { w.Run([&f] { ExportBin(f); }); });

  w.AddMenuAction(UiOrder::MenuSaveSettings, "保存设置", [&f] { MenuSetSaveClick(f); })->setObjectName("MenuSetSave");
  w.AddMenuAction(UiOrder::MenuReloadSettings, "重载设置", [&f] { MenuSetLoadClick(f); })->setObjectName("MenuSetLoad");
  w.AddMenuAction(UiOrder::MenuSaveDefault, "保存为默认", [&f] { MenuSetDefClick(f); })->setObjectName("MenuSetDef");

  w.AddToolButton(UiOrder::TbBtnOpen, "打开", "打开数据", [&f] { OpenData(f); })->setObjectName("TbBtnOpen");
  w.AddToolButton(UiOrder::TbBtnSave, "保存数据", "保存数据", [&f] { SaveData(f); })->setObjectName("TbBtnSaveData");
  w.AddToolButton(UiOrder::TbBtnSaveImage, "保存图像", "保存图像", [&w] {
     SaveImage(w);
   })->setObjectName("TbBtnSaveImage");
  w.AddToolButton(UiOrder::TbBtnPreview, "打印预览", "打印预览", [&w] {
     w.Plot()->PrintPreview(w.Window());
   })->setObjectName("ToolButton1");

  w.Window()->setAcceptDrops(true);
  w.Window()->installEventFilter(new DropOpener(w));
}

void SetSessionOpener(std::function<void(const std::string& path)> open) { SessionOpener() = std::move(open); }

void OpenFromCommandLine(WindowHost& w, const std::vector<std::string>& arguments) {
  for (const std::string& path : arguments) {
    if (path.empty() || path[0] == '-') continue;
    w.Run([&w, path] { OpenAnyFile(w.Form(), path); });
    return;
  }
}

}  // namespace zv
