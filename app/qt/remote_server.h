// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window under a script's control ('analyzer --remote'): a Unix socket
// in $XDG_RUNTIME_DIR/zorvane/ (remote/remote_socket.h) speaking the JSON
// lines of remote/remote_request.h (docs/remote.md). Each request runs on
// the window's thread as the window's own handlers do, its boxes and
// dialogs answered by the server (an error box's text becomes the request's
// error, a save dialog takes the request's path); a request that waits (a
// capture, a decode) is answered when it is done, while others go on.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "remote/json_value.h"
#include "remote/remote_request.h"

class QLocalServer;
class QLocalSocket;

namespace zv {

class AnnotationLayer;
class QtPrompter;
class WindowHost;

class RemoteServer : public QObject {
 public:
  // Listens on path; throws RemoteSocketError when it cannot.
  RemoteServer(WindowHost& w, AnnotationLayer& layer, QtPrompter& prompter, const std::string& path,
               QObject* parent = nullptr);
  ~RemoteServer() override;
  const std::string& Path() const { return path_; }

  // A command's outcome: its result, or the error text.
  using Outcome = std::variant<JsonValue, std::string>;
  using Done = std::function<void(Outcome)>;

 private:
  void Accept();
  void Read(QLocalSocket* s);
  void Handle(QLocalSocket* s, const std::string& line);
  // Runs cmd (remote_commands.cpp); done may be called later.
  void Run(const RemoteRequest& r, Done done);
  // Runs handler as the window's handlers run, its boxes answered: the
  // error text of what it showed ("" for nothing), the save and open
  // dialogs given path.
  std::string Guarded(const std::function<void()>& handler, const std::string& path = {});
  // Calls ready() every 50 ms until it returns true or timeout seconds pass
  // (then late()).
  void WaitFor(const std::function<bool()>& ready, double timeout, const std::function<void()>& then,
               const std::function<void()>& late);

  WindowHost& w_;
  AnnotationLayer& layer_;
  QtPrompter& prompter_;
  std::string path_;
  QLocalServer* server_ = nullptr;
  std::map<QLocalSocket*, QByteArray> buffers_;  // each client's bytes after its last full line
};

}  // namespace zv
