// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/qt/local_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>

namespace zv {

namespace {

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name Qt decodes to name, when exactly one is.
std::string MatchingEntry(const std::string& dir, const QString& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  int matches = 0;
  while (const dirent* e = ::readdir(d)) {
    // Several byte names can decode to the same text: e8 and e9 alone both become U+FFFD. The scan
    // therefore goes on after a hit and counts, and two matches are answered like none, with "".
    if (QFile::decodeName(e->d_name) == name) {
      found = e->d_name;
      ++matches;
    }
  }
  ::closedir(d);
  return matches == 1 ? found : std::string();
}

}  // namespace

std::string LocalPath(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  std::string whole(encoded.constData(), size_t(encoded.size()));
  // The whole path is tried first because a name may truly contain U+FFFD, encoded as valid UTF-8.
  if (!path.contains(QChar::ReplacementCharacter) || Exists(whole)) return whole;
  std::string out = path.startsWith('/') ? "/" : "";
  const QStringList parts = path.split('/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QByteArray part = QFile::encodeName(parts[i]);
    std::string next = out + std::string(part.constData(), size_t(part.size()));
    if (parts[i].contains(QChar::ReplacementCharacter) && !Exists(next)) {
      // out already holds the real bytes of the folders before this component, so a damaged folder
      // name is resolved before its contents are searched. For the first component of a relative
      // path out is "" and the current folder is read.
      const std::string entry = MatchingEntry(out, parts[i]);
      if (!entry.empty()) next = out + entry;
    }
    out = next + (i + 1 < parts.size() ? "/" : "");
  }
  return out;
}

std::string LocalPathOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // FullyEncoded keeps the escapes and leaves pure ASCII, so toLatin1 loses nothing and %E9
  // becomes the byte e9 without passing through a QString.
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace zv
