// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zv {

// Loads Qt's base translation from Qt's own translations folder into a translator owned by app and
// installs it; the translator's object name marks that an earlier call has succeeded.
bool InstallQtChinese(QCoreApplication& app) {
  static const char* const kName = "QtChinese";
  if (app.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(kName);
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  if (!translator->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Deleting it also takes the named child away from app, so a later call tries again.
    delete translator;
    return false;
  }
  return true;
}

}  // namespace zv
