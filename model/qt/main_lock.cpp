// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/qt/main_lock.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QToolBar>
#include <QWidget>

namespace zv {

namespace {

constexpr const char* kLockName = "MainWindowLock";

// Watches the windows over one main window; a child of the main window.
class MainLock : public QObject {
  Q_OBJECT
 public:
  explicit MainLock(QWidget* main) : QObject(main), main_(main) { setObjectName(kLockName); }

  static MainLock* Of(const QWidget* main) { return main->findChild<MainLock*>(kLockName, Qt::FindDirectChildrenOnly); }
  static MainLock& For(QWidget* main) {
    MainLock* lock = Of(main);
    return lock ? *lock : *new MainLock(main);
  }

  void Watch(QWidget* window) {
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] { Hidden(window); });
  }
  bool Locked() const { return !shown_.isEmpty(); }
  void ReleaseAll() {
    shown_.clear();
    Unlock();
  }

 protected:
  // Show and hide of the window itself; not those the window system sends
  // when it minimises and restores it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) Shown(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::Hide && !event->spontaneous()) Hidden(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  void Shown(QWidget* window) {
    shown_.insert(window);
    if (!locked_) Lock();
    // Disabling the main window disables the windows it owns as well: the
    // shown ones (this one, the About box) stay usable.
    for (QWidget* child : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isWindow() && child->isVisible()) child->setEnabled(true);
    window->setEnabled(true);
  }
  void Hidden(QWidget* window) {
    if (shown_.remove(window) && shown_.isEmpty()) Unlock();
  }

  // The menu bar's and tool bars' entries that are enabled now.
  QList<QAction*> Entries() const {
    QList<QAction*> all;
    for (QMenuBar* bar : main_->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
      all << bar->findChildren<QAction*>();
    for (QToolBar* bar : main_->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) all << bar->actions();
    QList<QAction*> enabled;
    for (QAction* a : all)
      if (a->isEnabled() && !enabled.contains(a)) enabled << a;
    return enabled;
  }
  void Lock() {
    locked_ = true;
    main_->setEnabled(false);
    for (QAction* a : Entries()) {
      a->setEnabled(false);
      disabled_ << a;
    }
  }
  void Unlock() {
    if (!locked_) {
      main_->setEnabled(true);
      return;
    }
    locked_ = false;
    for (const QPointer<QAction>& a : disabled_)
      if (a) a->setEnabled(true);
    disabled_.clear();
    main_->setEnabled(true);
  }

  QWidget* main_;
  QSet<QWidget*> shown_;
  QList<QPointer<QAction>> disabled_;
  bool locked_ = false;
};

}  // namespace

void DisableMainWhileShown(QWidget* main, QWidget* window) { MainLock::For(main).Watch(window); }

void ShowOverMain(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

void EnableMain(QWidget* main) { MainLock::For(main).ReleaseAll(); }

bool MainDisabled(const QWidget* main) {
  const MainLock* lock = MainLock::Of(main);
  return lock && lock->Locked();
}

}  // namespace zv

#include "main_lock.moc"
