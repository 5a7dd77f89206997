// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt's own texts (the buttons of every message box, the colour and file
// dialogs) in Chinese like the rest of the program, whatever the system's
// language.
class QCoreApplication;

namespace zv {

// Installs Qt's Chinese translation into app (once; later calls do
// nothing). False when the translation is not installed on this machine
// (Debian package qt6-translations-l10n): Qt's texts stay English then.
bool InstallQtChinese(QCoreApplication& app);

}  // namespace zv
