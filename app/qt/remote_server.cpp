// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/remote_server.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "app/qt/answering_prompter.h"
#include "app/qt/qt_prompter.h"
#include "model/qt/window_host.h"
#include "remote/remote_socket.h"

namespace zv {

// Serves a local socket on which clients send one JSON request per line. Accept connects a
// client's signals, Read cuts its bytes into lines, and Handle parses a line and gives Run a
// callback that writes the reply. Run uses Guarded to answer boxes during a handler, and WaitFor
// to poll while the event loop serves other requests. A waiting request may thus be answered after
// later ones, so replies carry the request's id.
RemoteServer::RemoteServer(WindowHost& w, AnnotationLayer& layer, QtPrompter& prompter, const std::string& path,
                           QObject* parent)
    : QObject(parent), w_(w), layer_(layer), prompter_(prompter), path_(path) {
  const int fd = ListenRemote(path);
  server_ = new QLocalServer(this);
  // A constructor that throws never gets its destructor run, so the descriptor and the socket file
  // are released here.
  if (!server_->listen(qintptr(fd))) {
    ::close(fd);
    ::unlink(path.c_str());
    throw RemoteSocketError(path + ": " + server_->errorString().toStdString());
  }
  connect(server_, &QLocalServer::newConnection, this, &RemoteServer::Accept);
}

RemoteServer::~RemoteServer() {
  server_->close();
  ::unlink(path_.c_str());
}

void RemoteServer::Accept() {
  while (QLocalSocket* s = server_->nextPendingConnection()) {
    // Only this user's programs: the socket's mode says so, the peer's
    // credentials make sure.
    if (!PeerIsThisUser(int(s->socketDescriptor()))) {
      s->abort();
      s->deleteLater();
      continue;
    }
    connect(s, &QLocalSocket::readyRead, this, [this, s] { Read(s); });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    // The map is keyed by address; without this a later socket at the same address would inherit
    // old bytes.
    connect(s, &QObject::destroyed, this, [this, s] { buffers_.erase(s); });
  }
}

void RemoteServer::Read(QLocalSocket* s) {
  QByteArray& buffer = buffers_[s];
  buffer += s->readAll();
  qsizetype eol;
  // One read may bring several requests or part of one: "a\nb" handles a and keeps b for the next
  // read.
  while ((eol = buffer.indexOf('\n')) >= 0) {
    const std::string line = buffer.left(eol).toStdString();
    buffer.remove(0, eol + 1);
    Handle(s, line);
  }
  // Full lines are gone by now, so the limit measures only the unfinished one.
  if (buffer.size() > qsizetype(kRemoteLineLimit)) {
    s->write(QByteArray::fromStdString(
        RemoteFailure(nullptr, "request line longer than " + std::to_string(kRemoteLineLimit) + " bytes")));
    s->disconnectFromServer();
  }
}

void RemoteServer::Handle(QLocalSocket* s, const std::string& line) {
  QPointer<QLocalSocket> to(s);
  RemoteRequest r;
  try {
    r = ParseRemoteRequest(line);
  } catch (const RemoteRequestError& e) {
    s->write(QByteArray::fromStdString(RemoteFailure(e.Id, e.what())));
    return;
  }
  const JsonValue id = r.Id;
  Run(r, [to, id](Outcome o) {
    if (!to) return;  // the client went away meanwhile
    const std::string reply = std::holds_alternative<JsonValue>(o) ? RemoteReply(id, std::get<JsonValue>(std::move(o)))
                                                                   : RemoteFailure(id, std::get<std::string>(o));
    to->write(QByteArray::fromStdString(reply));
  });
}

std::string RemoteServer::Guarded(const std::function<void()>& handler, const std::string& path) {
  AnsweringPrompter answers(path);
  // The form's Prompt and the QtPrompter are both redirected, and both must be restored before the
  // local answers goes away. Restoring the previous value, not null, lets this run inside another
  // diversion, such as the one decoder.add keeps while it waits.
  Prompter* before = prompter_.Diverted();
  prompter_.Divert(&answers);
  Prompter* own = std::exchange(w_.Form().Prompt, &answers);
  w_.Run(handler);
  w_.Form().Prompt = own;
  prompter_.Divert(before);
  return answers.Said();
}

void RemoteServer::WaitFor(const std::function<bool()>& ready, double timeout, const std::function<void()>& then,
                           const std::function<void()>& late) {
  // In this case then() runs before WaitFor returns.
  if (ready()) return then();
  auto* timer = new QTimer(this);
  auto left = std::make_shared<double>(timeout);
  connect(timer, &QTimer::timeout, this, [=] {
    *left -= 0.05;
    // Readiness is tested before the time left, so a condition met on the last tick still
    // succeeds.
    if (ready()) {
      timer->deleteLater();
      // Stopped before the callback, so an event loop run inside it cannot fire this timer again.
      timer->stop();
      then();
    } else if (*left <= 0) {
      timer->deleteLater();
      timer->stop();
      late();
    }
  });
  timer->start(50);
}

}  // namespace zv
