// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// JSON values as the remote control's requests and replies carry them: a
// strict reader (RFC 8259: no trailing commas, no comments, UTF-8 checked,
// nesting and size bounded) and a writer that escapes every control
// character.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}                                             // NOLINT(google-explicit-constructor)
  JsonValue(bool b) : kind_(Kind::Bool), bool_(b) {}                       // NOLINT(google-explicit-constructor)
  JsonValue(int v) : JsonValue(int64_t(v)) {}                              // NOLINT(google-explicit-constructor)
  JsonValue(int64_t v) : kind_(Kind::Number), num_(double(v)), int_(v) {}  // NOLINT(google-explicit-constructor)
  JsonValue(uint64_t v) : JsonValue(int64_t(v)) {}                         // NOLINT(google-explicit-constructor)
  JsonValue(double v) : kind_(Kind::Number), num_(v) {}                    // NOLINT(google-explicit-constructor)
  JsonValue(std::string s) : kind_(Kind::String), str_(std::move(s)) {}    // NOLINT(google-explicit-constructor)
  JsonValue(const char* s) : JsonValue(std::string(s)) {}                  // NOLINT(google-explicit-constructor)
  JsonValue(Array a) : kind_(Kind::Array), arr_(std::move(a)) {}           // NOLINT(google-explicit-constructor)
  JsonValue(Object o) : kind_(Kind::Object), obj_(std::move(o)) {}         // NOLINT(google-explicit-constructor)

  Kind Type() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool Bool() const { return bool_; }
  double Number() const { return num_; }
  // The number when it is a whole one written without fraction or exponent
  // that fits 64 bits.
  std::optional<int64_t> Int() const { return int_; }
  const std::string& String() const { return str_; }
  const Array& Items() const { return arr_; }
  const Object& Members() const { return obj_; }
  Object& Members() { return obj_; }
  // A member of an object; null when there is none.
  const JsonValue* Find(const std::string& key) const;

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double num_ = 0;
  std::optional<int64_t> int_;
  std::string str_;
  Array arr_;
  Object obj_;
};

// Reads one JSON text (blanks around it allowed). Throws JsonError naming
// the byte offset: bad syntax, invalid UTF-8, a duplicate key, nesting past
// maxDepth.
JsonValue ParseJson(std::string_view text, int maxDepth = 32);
// v as compact JSON: no blanks, control characters, DEL and invalid UTF-8
// escaped (\u00XX; a byte that is no UTF-8 as \ufffd).
std::string WriteJson(const JsonValue& v);

}  // namespace zv
