// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File names between Qt's strings and the file system's bytes. A name that
// is not valid UTF-8 (bytes like e9 or ff fe 80) has no QString that maps
// back to it: Qt shows such bytes as U+FFFD. Paths therefore stay bytes
// (std::string) wherever they can, and a path that comes from a Qt widget
// (the file dialog, a dropped URL) is turned back into the bytes of the file
// it names.
#include <QString>
#include <QUrl>
#include <string>

namespace zv {

// The bytes of a path a widget gave: QFile::encodeName, except that a
// component that does not exist as encoded (it held bytes that are not
// UTF-8) is the one entry of its folder whose decoded name is that
// component. A component nothing matches stays as encoded (a new file).
std::string LocalPath(const QString& path);

// The bytes of a local file URL's path, percent escapes decoded as bytes
// (file:///tmp/caf%E9.dat gives "/tmp/caf\xe9.dat"); "" for other URLs.
std::string LocalPathOfUrl(const QUrl& url);

}  // namespace zv
