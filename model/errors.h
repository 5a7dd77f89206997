// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversion and file errors carry the text the standard error box shows.
// Every event handler runs inside Guarded(), which shows them and goes on:
// no failure ends the program.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/prompter.h"

namespace zv {

class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConversionError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// A text of one line: line breaks, tabs and other control characters (from
// a file's own bytes or name) become visible escapes ("\n", "\x01").
std::string OneLine(const std::string& text);
// The same escapes for a text that may not be UTF-8 (a file's channel
// names): every byte that is no part of a well-formed UTF-8 character
// becomes "\xNN" too, so what is printed is valid UTF-8 and sends a
// terminal nothing but text.
// C1 controls (U+0080..U+009F) are escaped byte by byte as well.
std::string VisibleText(const std::string& text);
// The length of the well-formed UTF-8 character at s[i] (1 for ASCII; a
// lead byte 0xC2..0xF4 with its continuation bytes, no overlong form,
// surrogate or code past U+10FFFF); 0 when none starts there.
size_t Utf8Length(std::string_view s, size_t i);

// A refusal in two languages: English for the command line (and what()),
// Chinese for the window. Names, numbers and paths go into both alike
// (operator+ with a plain string).
struct Said {
  std::string En;
  std::string Zh;
};
inline Said operator+(const Said& a, const Said& b) { return {a.En + b.En, a.Zh + b.Zh}; }
inline Said operator+(const Said& a, const std::string& s) { return {a.En + s, a.Zh + s}; }
inline Said operator+(const std::string& s, const Said& a) { return {s + a.En, s + a.Zh}; }

// Always one line (OneLine), whatever the file held. Built from a plain
// string (the platform's texts: "File not found: PATH", "Read beyond end of
// file: PATH") it reads the same in the window; built from a Said, the window
// shows its Chinese.
class FileError : public PlatformError {
 public:
  explicit FileError(const std::string& text) : PlatformError(OneLine(text)), shown_(OneLine(text)) {}
  explicit FileError(const Said& text) : PlatformError(OneLine(text.En)), shown_(OneLine(text.Zh)) {}
  // The window's text.
  const std::string& Shown() const { return shown_; }
  // Both texts, to be built on ("...: PATH").
  Said Text() const { return {what(), shown_}; }

 private:
  std::string shown_;
};

// Decimal whole number as the toolkit's conversion reads it: optional sign,
// digits, surrounding blanks allowed; "$" prefix for hexadecimal. Anything
// else throws ConversionError("'TEXT' is not a valid integer value").
int64_t StrToInt64(const std::string& text);
int32_t StrToInt(const std::string& text);

// Runs fn; a PlatformError (or any other exception) is shown in the standard
// error box. Returns false when fn was abandoned.
template <class F>
bool Guarded(Prompter& prompter, F&& fn) {
  try {
    fn();
    return true;
  } catch (const FileError& e) { prompter.ErrorBox(e.Shown()); } catch (const PlatformError& e) {
    prompter.ErrorBox(e.what());
  } catch (const std::bad_alloc&) { prompter.ErrorBox("Out of memory"); } catch (const std::exception& e) {
    prompter.ErrorBox(e.what());
  }
  return false;
}

}  // namespace zv
