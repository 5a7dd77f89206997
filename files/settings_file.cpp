// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/settings_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "files/box_texts.h"
#include "files/counted_text.h"
#include "files/file_dialogs.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"
#include "view/status_display.h"

namespace zv {

namespace {

// Converts the main window's settings to and from a fixed-size binary file, and runs the save,
// load, save-default and start-up actions on it. Saving takes a record from the form, encodes it
// and writes the repeated copies. Loading decodes and checks the whole file before the form is
// touched. Failures leave as FileError, and the menu handlers here do not catch them.
constexpr size_t kTextField = 20;
constexpr int kFreqChannels = 16;  // "01.Channel" .. "16.Channel" after "<None>"

// Each byte is widened to unsigned before shifting, so a high byte of 0x80 or more sets the sign
// bit without signed overflow. The caller must make sure that at + 3 lies within b.
int32_t I32(std::span<const uint8_t> b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
void PutI32(std::span<uint8_t> b, size_t at, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(u >> (8 * i));
}

// An axis position truncated toward zero to a whole sample index.
int32_t TruncToI32(double x) {
  // NaN and values beyond the 32-bit range are handled before the cast, because converting them to
  // int32_t is undefined. Ordinary values just lose their fraction: -2.7 gives -2.
  if (std::isnan(x)) return 0;
  x = std::trunc(x);
  if (x <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (x >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(x);
}

std::string HomeFolder() {
  // An empty HOME counts as unset; the user database is asked next, and the current folder is the
  // last resort.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// mkdir -p with mode 0700 for the folders it creates.
void MakeFolders(const std::string& dir) {
  // Starts at 1 to step over a leading slash, then creates a folder at each later slash and at the
  // end: "/a/b" makes "/a", then "/a/b". A part that already exists is passed over.
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      // Saved at once, since building the message may change errno.
      const int err = errno;
      throw FileError(std::string(err == EACCES || err == EROFS ? "File access denied" : std::strerror(err)) + ": " +
                      part);
    }
  }
}

}  // namespace

std::array<uint8_t, kSettingsRecordSize> EncodeSettingsRecord(const SettingsRecord& r) {
  std::array<uint8_t, kSettingsRecordSize> b{};
  const std::span<uint8_t> all(b);
  b[0] = r.PeriodIndex;
  // Each text field is one count byte and 19 characters, so the fields fill bytes 1..20 and 21..40
  // and the ticks start at 41. These offsets must match DecodeSettingsRecord.
  PutCountedText(all.subspan(1, kTextField), r.TrigPstText);
  PutCountedText(all.subspan(21, kTextField), r.AddrEndText);
  b[41] = r.StaTime;
  b[42] = r.StaCoor;
  b[43] = r.StaAll;
  b[44] = r.StaZero;
  b[45] = r.StaTrig;
  b[46] = r.Filter;
  b[47] = r.Continue;
  b[48] = r.FreqChnIndex;
  PutI32(all, 49, r.ViewStart);
  PutI32(all, 53, r.ViewEnd);
  return b;
}

DepthTexts CheckSettingsRecord(const SettingsRecord& r, int number) {
  const Said where = Said{"Invalid settings record ", "无效的设置记录"} + std::to_string(number) + Said{", ", "，"};
  // The bound follows the table but the message spells out 0..20, so a change to the table's
  // length needs the text changed too.
  if (r.PeriodIndex >= kSamplePeriods.size())
    throw FileError(where + Said{"sample-period index ", "采样周期序号"} + std::to_string(r.PeriodIndex) +
                    Said{" is outside 0..20", "不在0..20之内"});
  if (r.FreqChnIndex > kFreqChannels)
    throw FileError(where + Said{"frequency channel ", "频率通道"} + std::to_string(r.FreqChnIndex) +
                    Said{" is outside 0..16", "不在0..16之内"});
  // The text check knows nothing of records, so its error is thrown again with the record number
  // in front.
  try {
    return CheckDepthTexts(r.TrigPstText, r.AddrEndText);
  } catch (const FileError& e) { throw FileError(where + e.Text()); }
}

SettingsRecord DecodeSettingsRecord(std::span<const uint8_t, kSettingsRecordSize> b, int number) {
  auto text = [&](size_t at, const Said& what) {
    const std::optional<std::string> t = GetCountedText(b.subspan(at, kTextField));
    // No text comes back when the count byte does not fit the field; that byte, b[at], is quoted
    // in the error.
    if (!t) {
      const std::string n = std::to_string(b[at]);
      throw FileError(Said{"Invalid settings record ", "无效的设置记录"} + std::to_string(number) + Said{", ", "，"} +
                      what +
                      Said{" claims " + n + " characters in a field of 19", "声明" + n + "个字符，超出19个字符的字段"});
    }
    return *t;
  };
  SettingsRecord r;
  r.PeriodIndex = b[0];
  r.TrigPstText = text(1, {"the trigger-position text", "触发位置文本"});
  r.AddrEndText = text(21, {"the depth text", "深度文本"});
  // Any nonzero byte counts as ticked, so a record holding 2 here is written back as 1.
  r.StaTime = b[41] != 0;
  r.StaCoor = b[42] != 0;
  r.StaAll = b[43] != 0;
  r.StaZero = b[44] != 0;
  r.StaTrig = b[45] != 0;
  r.Filter = b[46] != 0;
  r.Continue = b[47] != 0;
  r.FreqChnIndex = b[48];
  r.ViewStart = I32(b, 49);
  r.ViewEnd = I32(b, 53);
  // Called for its exceptions alone; ApplySettings works out the depth and trigger numbers again
  // from the texts.
  CheckSettingsRecord(r, number);
  return r;
}

std::vector<uint8_t> EncodeSettingsFile(const SettingsRecord& r) {
  const auto one = EncodeSettingsRecord(r);
  std::vector<uint8_t> b;
  b.reserve(kSettingsFileSize);
  for (size_t i = 0; i < kSettingsRecordCount; ++i) b.insert(b.end(), one.begin(), one.end());
  return b;
}

std::vector<SettingsRecord> DecodeSettingsFile(std::span<const uint8_t> b) {
  // The exact size guarantees that every slice below is whole: the last record starts at 15 * 57 =
  // 855 and ends at 912.
  if (b.size() != kSettingsFileSize)
    throw FileError(Said{"Invalid settings file, the file is ", "无效的设置文件，文件长"} + std::to_string(b.size()) +
                    Said{" bytes long, not ", "字节，不是"} + std::to_string(kSettingsFileSize) + Said{"", "字节"});
  std::vector<SettingsRecord> records;
  records.reserve(kSettingsRecordCount);
  for (size_t i = 0; i < kSettingsRecordCount; ++i) {
    records.push_back(
        DecodeSettingsRecord(b.subspan(i * kSettingsRecordSize).first<kSettingsRecordSize>(), int(i + 1)));
  }
  return records;
}

std::vector<SettingsRecord> ReadSettingsFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kSettingsFileSize + 1);
  // Decoding knows no path, so it is added here; errors from the read above pass through
  // unchanged.
  try {
    return DecodeSettingsFile(bytes);
  } catch (const FileError& e) { throw FileError(e.Text() + (": " + path)); }
}

SettingsRecord SettingsFromForm(const MainForm& f) {
  SettingsRecord r;
  const int period = f.TbCmbFre.ItemIndex;
  // An index outside the list, such as -1, is stored as 0; a plain cast would turn -1 into 255,
  // which CheckSettingsRecord refuses.
  r.PeriodIndex = uint8_t(period >= 0 && period < int(kSamplePeriods.size()) ? period : 0);
  r.TrigPstText = f.EdtTrigPst.Text;
  r.AddrEndText = f.EdtAddrEnd.Text;
  r.StaTime = f.MenuStaTime;
  r.StaCoor = f.MenuStaCoor;
  r.StaAll = f.MenuStaAll;
  r.StaZero = f.MenuStaZero;
  r.StaTrig = f.MenuStaTrig;
  r.Filter = f.ChbFilter;
  r.Continue = f.ChbContinue;
  const int freq = f.CmbFreqChn.ItemIndex;
  r.FreqChnIndex = uint8_t(freq >= 0 && freq <= kFreqChannels ? freq : 0);
  r.ViewStart = TruncToI32(f.PlotLogic.XAxis.Min);
  // The sum is truncated, not its parts: a minimum of 0.6 and a span of 1.6 end at 2, where
  // truncating each first would give 1.
  r.ViewEnd = TruncToI32(f.PlotLogic.XAxis.Min + f.PlotLogic.XAxis.Span);
  return r;
}

void ApplySettings(MainForm& f, const std::vector<SettingsRecord>& records) {
  // Check everything first (records built in memory are checked too), so a
  // bad record changes nothing.
  std::vector<DepthTexts> limits;
  // limits[i] holds the numbers parsed from records[i], so the loop below needs no parsing that
  // could fail halfway.
  for (size_t i = 0; i < records.size(); ++i) limits.push_back(CheckSettingsRecord(records[i], int(i + 1)));
  for (size_t i = 0; i < records.size(); ++i) {
    const SettingsRecord& r = records[i];
    f.TbCmbFre.ItemIndex = r.PeriodIndex;
    f.EdtTrigPst.Text = r.TrigPstText;
    f.EdtAddrEnd.Text = r.AddrEndText;
    f.MenuStaTime = r.StaTime;
    f.MenuStaCoor = r.StaCoor;
    f.MenuStaAll = r.StaAll;
    f.MenuStaZero = r.StaZero;
    f.MenuStaTrig = r.StaTrig;
    f.ChbFilter = r.Filter;
    f.ChbContinue = r.Continue;
    f.CmbFreqChn.ItemIndex = r.FreqChnIndex;
    f.St.TrigPst = limits[i].TrigPst;
    f.St.AddrEnd = limits[i].AddrEnd;
    StatusDisplay(f);
    // Both ends are widened to double before subtracting, because a window from -2147483648 to
    // 2147483647 spans 4294967295, too much for int32_t.
    f.PlotLogic.XAxis.SetMinSpan(r.ViewStart, double(r.ViewEnd) - double(r.ViewStart));
  }
  if (!records.empty()) f.RequestRedraw();
}

std::string DefaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An unset, empty or relative XDG_CONFIG_HOME falls back to the home folder.
  const std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
  return base + "/zorvane/default.dsf";
}

void MenuSetSaveClick(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->SaveFile(SettingsFileDialog());
  if (!path) return;
  // The form is read after the dialog has returned a path; without a path nothing is written.
  WriteFileAtomically(*path, EncodeSettingsFile(SettingsFromForm(f)));
}

void MenuSetLoadClick(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->OpenFile(SettingsFileDialog());
  if (!path) return;
  // The file is read and decoded before ApplySettings runs, so a bad file leaves the window as it
  // was.
  ApplySettings(f, ReadSettingsFile(*path));
}

void MenuSetDefClick(MainForm& f) {
  const std::string path = DefaultSettingsPath();
  // The folder must exist before the file is written; cutting at the last slash leaves the path
  // without "default.dsf".
  MakeFolders(path.substr(0, path.rfind('/')));
  WriteFileAtomically(path, EncodeSettingsFile(SettingsFromForm(f)));
}

void MenuLoadDefault(MainForm& f) {
  const std::string path = DefaultSettingsPath();
  struct stat st {};
  // Only a missing file is quietly accepted. Other stat failures, such as a denied folder, go on
  // to ReadSettingsFile instead of passing for a first start.
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    StatusDisplay(f);
    return;
  }
  ApplySettings(f, ReadSettingsFile(path));
}

}  // namespace zv
