// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The query language's reader: tokens, then a descent from || over && and !
// to the terms.
#include "decoders/query.h"
#include "decoders/text_match.h"

#include <optional>

#include "decoders/query_node.h"

namespace zv {

namespace {

using Node = QueryNode;
using NodePtr = std::shared_ptr<Node>;

// Turns the text of a search into a tree of QueryNodes. Parse has Lex split the whole text first
// and throws its error if that fails; Parser then takes the tokens by recursive descent, a method
// for each level of precedence, and throws at the first token that does not fit. ParseSearch tries
// the same, but falls back to a plain text search if the text uses none of the operators. Tokens
// hold byte offsets while errors and nodes hold characters counted from 1, so CharAt converts
// between them.
char Lower(char c) { return AsciiLower(c); }

std::string Lowered(std::string_view s) {
  std::string l(s);
  for (char& c : l) c = Lower(c);
  return l;
}

// The character (from 1) at byte offset `at` of UTF-8 text.
size_t CharAt(std::string_view text, size_t at) {
  // Continuation bytes (10xxxxxx) do not count: in "é=" the '=' at byte 2 is character 2.
  size_t n = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
  return n;
}

struct Token {
  enum class Kind { End, Open, Close, Not, And, Or, Tilde, Colon, Cmp, Byte, String, Word };
  Kind What = Kind::End;
  std::string Text;  // String: its bytes; Word and Byte: as written
  Node::Cmp Op = Node::Cmp::Eq;
  uint8_t Byte = 0;
  size_t At = 0;  // byte offset
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// These end a word. Lex has a branch for each of them, so its word branch takes at least one
// character and its loop moves on.
bool Special(char c) { return std::string_view("()!&|\"~:<>=").find(c) != std::string_view::npos; }

int HexDigit(char c) {
  const char l = Lower(c);
  if (l >= '0' && l <= '9') return l - '0';
  if (l >= 'a' && l <= 'f') return l - 'a' + 10;
  return -1;
}

// "0x5A", "0x7": the byte.
std::optional<uint8_t> ByteWord(std::string_view w) {
  // One or two digits: "0x123" and "0xZZ" stay words.
  if (w.size() < 3 || w.size() > 4 || w[0] != '0' || Lower(w[1]) != 'x') return std::nullopt;
  unsigned v = 0;
  for (char c : w.substr(2)) {
    if (HexDigit(c) < 0) return std::nullopt;
    v = v * 16 + unsigned(HexDigit(c));
  }
  return uint8_t(v);
}

// The tokens of a text; a text that cannot be split stops them with the
// error (kept, so a search box can still see what came before it).
struct Tokens {
  // After an error there is no End, which Parser relies on, so Parse throws before it builds one.
  std::vector<Token> List;  // ends with End when it read to the end
  std::optional<QueryError> Error;
};

Tokens Lex(std::string_view s) {
  Tokens t;
  auto fail = [&](size_t at, const Said& what) { t.Error.emplace(CharAt(s, at), what); };
  size_t i = 0;
  while (true) {
    while (i < s.size() && Blank(s[i])) ++i;
    Token k;
    k.At = i;
    if (i == s.size()) {
      t.List.push_back(k);
      return t;
    }
    const char c = s[i];
    // Past the end '\0' stands in; it equals neither '=' nor a doubled operator, so the last
    // character needs no case of its own.
    const char d = i + 1 < s.size() ? s[i + 1] : '\0';
    if (c == '(' || c == ')' || c == '!' || c == '~' || c == ':') {
      k.What = c == '('   ? Token::Kind::Open
               : c == ')' ? Token::Kind::Close
               : c == '!' ? Token::Kind::Not
               : c == '~' ? Token::Kind::Tilde
                          : Token::Kind::Colon;
      ++i;
    } else if (c == '&' || c == '|') {
      if (d != c) {
        fail(i, Said{"expected '", "应为'"} + std::string(2, c) + Said{"'", "'"});
        return t;
      }
      k.What = c == '&' ? Token::Kind::And : Token::Kind::Or;
      i += 2;
    } else if (c == '<' || c == '>' || c == '=') {
      k.What = Token::Kind::Cmp;
      const bool eq = d == '=';
      // A second '=' goes with the first, so "=" and "==" both give Eq.
      k.Op = c == '<'   ? (eq ? Node::Cmp::Le : Node::Cmp::Lt)
             : c == '>' ? (eq ? Node::Cmp::Ge : Node::Cmp::Gt)
                        : Node::Cmp::Eq;
      i += eq ? 2 : 1;
    } else if (c == '"') {
      k.What = Token::Kind::String;
      size_t j = i + 1;
      for (; j < s.size() && s[j] != '"'; ++j) {
        // A backslash that ends the text is kept as it is; the missing quote is then reported
        // below.
        if (s[j] != '\\' || j + 1 == s.size()) {
          k.Text += s[j];
          continue;
        }
        const char e = s[++j];
        // Both digits are needed: \x41 adds 'A', while \x4 before the closing quote is an unknown
        // escape.
        if (e == 'x' && j + 2 < s.size() && HexDigit(s[j + 1]) >= 0 && HexDigit(s[j + 2]) >= 0) {
          k.Text += char(HexDigit(s[j + 1]) * 16 + HexDigit(s[j + 2]));
          j += 2;
        } else if (e == '"' || e == '\\') {
          k.Text += e;
        } else {
          // j is already on the character after the backslash, so j - 1 points the error at the
          // backslash.
          fail(j - 1, Said{"unknown escape (\\\", \\\\, \\xNN)", "未知的转义符（\\\"、\\\\、\\xNN）"});
          return t;
        }
      }
      if (j == s.size()) {
        fail(i, Said{"unterminated string", "引号未闭合"});
        return t;
      }
      i = j + 1;
    } else {
      size_t j = i;
      while (j < s.size() && !Blank(s[j]) && !Special(s[j])) ++j;
      k.Text = std::string(s.substr(i, j - i));
      const std::optional<uint8_t> b = ByteWord(k.Text);
      k.What = b ? Token::Kind::Byte : Token::Kind::Word;
      k.Byte = b.value_or(0);
      i = j;
    }
    t.List.push_back(std::move(k));
  }
}

bool IsField(const std::string& w) {
  const std::string l = Lowered(w);
  return l == "row" || l == "class" || l == "decoder" || l == "text";
}
bool IsRange(const std::string& w) {
  const std::string l = Lowered(w);
  return l == "t" || l == "time" || l == "sample";
}

// Whether the tokens use the language's operators: && or ||, a field test,
// a range.
bool UsesOperators(const std::vector<Token>& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].What == Token::Kind::And || t[i].What == Token::Kind::Or) return true;
    // A list cut short by an error has no End, so a last word may have no token after it.
    if (t[i].What != Token::Kind::Word || i + 1 == t.size()) continue;
    const Token::Kind next = t[i + 1].What;
    if ((next == Token::Kind::Colon || next == Token::Kind::Tilde) && IsField(t[i].Text)) return true;
    if (next == Token::Kind::Cmp && IsRange(t[i].Text)) return true;
  }
  return false;
}

// Picoseconds per unit of a time; 0 for no unit.
uint64_t UnitPs(std::string_view u) {
  // Units are compared as written: "MS" is none, though field and range names may be in either
  // case.
  if (u == "s") return 1000000000000ULL;
  if (u == "ms") return 1000000000ULL;
  if (u == "us" || u == "\xC2\xB5s" || u == "\xCE\xBCs") return 1000000ULL;  // us, µs (micro sign or mu)
  if (u == "ns") return 1000ULL;
  if (u == "ps") return 1ULL;
  return 0;
}

// From loosest to tightest: ||, &&, !, a term, so a || b && !c groups as a || (b && (!c)). The
// token list must end with End: Peek and Take stay on the last token, so reading too far gives End
// again. The list does not change after construction, which keeps the references they return
// valid.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> tokens) : text_(text), t_(std::move(tokens)) {}

  NodePtr Whole() {
    NodePtr n = Or();
    // Or() stops at the first token it cannot use; unless that is End, the text is wrong, so "a b"
    // fails at b.
    if (Peek().What != Token::Kind::End) {
      if (Peek().What == Token::Kind::Close) Fail(Peek(), {"')' without '('", "多余的')'"});
      Fail(Peek(), {"expected && or || before this", "此处前面缺少&&或||"});
    }
    return n;
  }
  // Position of the first time bound read by Whole(), 0 if there was none.
  size_t TimeAt() const { return timeAt_; }

 private:
  const Token& Peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
  const Token& Take() { return t_[std::min(pos_++, t_.size() - 1)]; }
  [[noreturn]] void Fail(const Token& at, const Said& what) const { throw QueryError(CharAt(text_, at.At), what); }

  NodePtr Make(Node::Kind k, const Token& at) {
    auto n = std::make_shared<Node>();
    n->What = k;
    n->At = CharAt(text_, at.At);
    return n;
  }
  NodePtr Join(Node::Kind k, const Token& at, NodePtr a, NodePtr b) {
    NodePtr n = Make(k, at);
    // One side without it clears it: 0x41 || 0x42 is single, 0x41 || "ab" is not.
    n->Single = a->Single && b->Single;
    n->Args = {std::move(a), std::move(b)};
    return n;
  }

  NodePtr Or() {
    NodePtr n = And();
    while (Peek().What == Token::Kind::Or) {
      // Taken in a statement of its own, as Join's arguments are evaluated in no fixed order and
      // And() has to start behind the operator. The loop groups to the left: (a || b) || c.
      const Token& op = Take();
      n = Join(Node::Kind::Or, op, n, And());
    }
    return n;
  }
  NodePtr And() {
    NodePtr n = Unary();
    while (Peek().What == Token::Kind::And) {
      const Token& op = Take();
      n = Join(Node::Kind::And, op, n, Unary());
    }
    return n;
  }
  NodePtr Unary() {
    if (Peek().What != Token::Kind::Not) return Primary();
    NodePtr n = Make(Node::Kind::Not, Take());
    // Calling itself lets ! repeat, and taking no more than a term makes !a && b mean (!a) && b.
    n->Args = {Unary()};
    return n;
  }
  NodePtr Primary() {
    const Token& k = Peek();
    switch (k.What) {
      case Token::Kind::Open: {
        Take();
        NodePtr n = Or();
        if (Peek().What != Token::Kind::Close) Fail(Peek(), {"expected ')'", "缺少')'"});
        Take();
        return n;
      }
      case Token::Kind::Byte:
      case Token::Kind::String: return Sequence();
      case Token::Kind::Word: return WordTerm();
      case Token::Kind::End: Fail(k, {"expected a search term", "缺少搜索项"});
      default: Fail(k, {"expected a search term here", "此处应为搜索项"});
    }
  }
  // Bytes and strings side by side.
  NodePtr Sequence() {
    // The parts run together into one value: 0x41 "bc" gives the three bytes "Abc", whatever
    // blanks lie between them.
    NodePtr n = Make(Node::Kind::Bytes, Peek());
    while (Peek().What == Token::Kind::Byte || Peek().What == Token::Kind::String) {
      const Token& k = Take();
      if (k.What == Token::Kind::String && k.Text.empty()) Fail(k, {"empty string", "空字符串"});
      n->Value += k.What == Token::Kind::Byte ? std::string(1, char(k.Byte)) : k.Text;
    }
    n->Single = n->Value.size() == 1;
    return n;
  }
  // The token after the word decides: ':' or '~' makes a field test, a comparison after a range
  // name a bound, and otherwise the word is text to look for. So foo<5 gives the text foo, and
  // Whole() rejects the '<'.
  NodePtr WordTerm() {
    const Token& w = Take();
    const Token::Kind next = Peek().What;
    const std::string name = Lowered(w.Text);
    if (next == Token::Kind::Colon || next == Token::Kind::Tilde) {
      if (!IsField(w.Text))
        Fail(w, Said{"unknown field '", "未知字段'"} + w.Text +
                    Said{"' (row, class, decoder, text)", "'（row、class、decoder、text）"});
      if (next == Token::Kind::Tilde && name != "text") Fail(Peek(), {"only text~ takes '~'", "只有text~可用'~'"});
      Take();
      // A byte counts as its text here: row:0x5A has the value "0x5a", not the byte.
      const Token& v = Take();
      if (v.What != Token::Kind::Word && v.What != Token::Kind::String && v.What != Token::Kind::Byte)
        Fail(v, {"expected a value", "缺少值"});
      const Node::Kind k = name == "row"                ? Node::Kind::Row
                           : name == "class"            ? Node::Kind::Class
                           : name == "decoder"          ? Node::Kind::Decoder
                           : next == Token::Kind::Tilde ? Node::Kind::TextHas
                                                        : Node::Kind::TextIs;
      NodePtr n = Make(k, w);
      n->Value = Lowered(v.Text);
      return n;
    }
    if (next == Token::Kind::Cmp && IsRange(w.Text)) return Range(w, name == "sample");
    NodePtr n = Make(Node::Kind::TextHas, w);
    n->Value = Lowered(w.Text);
    return n;
  }
  NodePtr Range(const Token& w, bool sample) {
    NodePtr n = Make(sample ? Node::Kind::Sample : Node::Kind::Time, w);
    const Said expected = sample ? Said{"expected a sample number", "缺少采样序号"}
                                 : Said{"expected a time such as 1.5ms", "缺少时间，例如1.5ms"};
    n->Op = Take().Op;
    const Token& v = Take();
    if (v.What != Token::Kind::Word) Fail(v, expected);
    std::string text = v.Text;
    // Lex splits at blanks, so the unit may come as a second word. A word that is no unit is left
    // in place for the caller to deal with.
    if (!sample && Peek().What == Token::Kind::Word && UnitPs(Peek().Text) != 0) text += Take().Text;  // "1.5 ms"
    // Digits, an optional fraction, the unit.
    size_t i = 0;
    uint64_t mantissa = 0;
    int fraction = -1;  // digits after the point (-1: no point)
    bool digits = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      // A sample number has no fraction: in 1.5 the digits end at the point, and the length test
      // below rejects it.
      if (c == '.' && fraction < 0 && !sample) {
        fraction = 0;
        continue;
      }
      if (c < '0' || c > '9') break;
      // Tested before the step: up to this bound, mantissa * 10 + 9 still fits in 64 bits.
      if (mantissa > (UINT64_MAX - 9) / 10) Fail(v, {"number too large", "数值太大"});
      mantissa = mantissa * 10 + uint64_t(c - '0');
      digits = true;
      if (fraction >= 0) ++fraction;
    }
    if (!digits) Fail(v, expected);
    if (sample) {
      if (i != text.size()) Fail(v, expected);
      n->Number = mantissa;
      return n;
    }
    uint64_t unit = UnitPs(text.substr(i));
    if (unit == 0) Fail(v, {"expected a unit (s, ms, us, ns, ps)", "缺少时间单位（s、ms、us、ns、ps）"});
    // mantissa / 10^fraction units, in ps: cancel the fraction against the
    // unit's zeros, then round what is left below a ps.
    for (; fraction > 0 && unit % 10 == 0; --fraction) unit /= 10;
    // For 1.5ms, mantissa 15 and fraction 1 bring the unit from 10^9 to 10^8 and div stays 1:
    // 1500000000 ps. For 0.5ps no zero is there to cancel, so div is 10 and (5 + 5) / 10 rounds up
    // to 1.
    uint64_t div = 1;
    for (; fraction > 0; --fraction) div *= 10;
    if (unit != 0 && mantissa > UINT64_MAX / unit) Fail(v, {"time too large", "时间太大"});
    n->Number = (mantissa * unit + div / 2) / div;
    // Later times leave it alone; 0 can mean none because positions start at 1.
    if (timeAt_ == 0) timeAt_ = n->At;
    return n;
  }

  std::string_view text_;
  std::vector<Token> t_;
  size_t pos_ = 0;
  size_t timeAt_ = 0;
};

}  // namespace

// The base is built before the members, so text_ can take the finished English message, position
// included, from what().
QueryError::QueryError(size_t position, const Said& what)
    : std::runtime_error("query error at character " + std::to_string(position) + ": " + what.En),
      position_(position),
      text_({std::runtime_error::what(), "解析错误：第" + std::to_string(position) + "个字符：" + what.Zh}) {}

Query Query::Parse(std::string_view text) {
  Tokens t = Lex(text);
  if (t.Error) throw *t.Error;
  Parser p(text, std::move(t.List));
  Query q;
  // Whole() has to come first: it is what sets the position TimeAt() returns.
  q.root_ = p.Whole();
  q.timeAt_ = p.TimeAt();
  return q;
}

// "12:30" fails in Parse, as 12 is no field, and is then looked for as text. "row:" fails too, but
// a field test counts as an operator, so its error reaches the caller.
Query Query::ParseSearch(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && Blank(text[b])) ++b;
  while (e > b && Blank(text[e - 1])) --e;
  try {
    return Parse(text);
  } catch (const QueryError&) {
    // Blank text leaves nothing to look for, so its error is passed on. Lex runs again for the
    // tokens, which may stop at its own error; what came before is enough to judge by.
    if (b == e || UsesOperators(Lex(text).List)) throw;
  }
  auto n = std::make_shared<Node>();
  n->What = Node::Kind::TextHas;
  // The text is taken whole, with its quotes, brackets and inner blanks; only the blanks at its
  // ends are dropped.
  n->Value = Lowered(text.substr(b, e - b));
  n->At = 1;
  Query q;
  q.root_ = std::move(n);
  return q;
}

}  // namespace zv
