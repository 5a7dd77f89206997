// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "app/qt/command_line.h"
#include "app/qt/frm_main.h"
#include "app/qt/qt_chinese.h"
#include "app/qt/qt_prompter.h"
#include "app/qt/remote_server.h"
#include "app/qt/resources.h"
#include "app/qt/svg_icon.h"
#include "decoders/qt/annotation_layer.h"
#include "files/qt/files_wiring.h"
#include "model/file_io.h"
#include "remote/remote_socket.h"
#include "zorvane.h"

namespace {
// The library's transfer messages: a plain message box on the calling thread.
void ShowLibraryMessage(const char* text, void* context) { static_cast<zv::Prompter*>(context)->Message(text); }
}  // namespace

int main(int argc, char** argv) {
  zv::IgnoreWriteSignals();
  // --help and --version print before any window, without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const zv::CommandLine line = zv::ReadCommandLine(arguments);
  if (line.What != zv::CommandLine::Action::Run) {
    const bool failed = line.What == zv::CommandLine::Action::Fail;
    std::fputs(line.Text.toLocal8Bit().constData(), failed ? stderr : stdout);
    if (failed) std::fputs("\n", stderr);
    return failed ? 2 : 0;
  }
  QApplication app(argc, argv);
  // Settings (the decoder setups of the window) live beside default.dsf:
  // $XDG_CONFIG_HOME/zorvane/Zorvane.conf.
  QApplication::setOrganizationName("zorvane");
  QApplication::setApplicationName("Zorvane");
  QApplication::setApplicationDisplayName("Zorvane");
  zv::InstallQtChinese(app);
  zv::InitResources();
  QApplication::setWindowIcon(zv::SvgIcon(":/zorvane.svg", false));
  zv::QtPrompter prompter;
  USBSetMessageHandler(&ShowLibraryMessage, &prompter);
  zv::TFrmMain main(prompter);
  prompter.SetParent(&main);
  // Without a window manager (a bare X server) maximising does nothing:
  // start with the screen's size then.
  if (QScreen* screen = QGuiApplication::primaryScreen()) main.setGeometry(screen->availableGeometry());
  main.showMaximized();
  // `analyzer capture.dat`: the file opens as "打开" would.
  // The file from argv as given (QApplication took its own options out of
  // it; ReadCommandLine checked the rest): the bytes
  // of a file name that is not UTF-8 survive, which QStrings would not.
  zv::OpenFromCommandLine(main, std::vector<std::string>(argv + 1, argv + argc));
  // Scripts only when asked for: nothing listens without --remote.
  std::unique_ptr<zv::RemoteServer> remote;
  if (line.Remote) {
    try {
      remote = std::make_unique<zv::RemoteServer>(main, *main.findChild<zv::AnnotationLayer*>(), prompter,
                                                  zv::RemoteSocketPath());
      std::fprintf(stderr, "analyzer: remote control on %s\n", remote->Path().c_str());
    } catch (const zv::RemoteSocketError& e) {
      std::fprintf(stderr, "analyzer: --remote: %s\n", e.what());
      return 1;
    }
  }
  const int rc = app.exec();
  USBSetMessageHandler(nullptr, nullptr);
  return rc;
}
