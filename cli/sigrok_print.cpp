// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "cli/sigrok_print.h"

#include "cli/annotation_print.h"
#include "cli/json.h"
#include "decoders/text_split.h"

namespace zv::cli {

namespace {

using sigrok::DecoderInfo;

// Quotes are added only where a comma, quote or line break would upset the row, and inner quotes
// are doubled: a,"b" becomes "a,""b""".
std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A name as sigrok-cli compares them: letters (in lower case) and digits
// only, so "rx_data" and "RX-data" name "rx-data".
std::string Canonical(const std::string& s) {
  // Other characters are dropped, so "RX-data" and "rx_data" both become "rxdata". The ranges are
  // plain ASCII and do not depend on the locale.
  std::string c;
  for (const char ch : s) {
    if (ch >= 'A' && ch <= 'Z') c += char(ch - 'A' + 'a');
    else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) c += ch;
  }
  return c;
}

// The classes of d that name stands for: a class of that name, else every
// class of a row of that name, as sigrok-cli resolves them (uart's
// "rx-data" is the class of the data bytes, not the row that also holds
// the start and stop bits).
std::set<int> ClassesNamed(const DecoderInfo& d, const std::string& name) {
  // Classes are searched before rows, and the first match in each search wins; swapping the loops
  // would change what a name shared by a class and a row selects.
  const std::string key = Canonical(name);
  for (size_t c = 0; c < d.Classes.size(); ++c) {
    if (Canonical(d.Classes[c].Id) == key) return {int(c)};
  }
  for (const sigrok::RowInfo& r : sigrok::DisplayRows(d)) {
    if (Canonical(r.Id) == key) return {r.Classes.begin(), r.Classes.end()};
  }
  // Reached when neither search matched. The callers catch SetupError and report it as a usage or
  // file error.
  throw sigrok::SetupError(d.Id + ": no annotation row or class '" + name + "'");
}

std::string ValueText(const sigrok::OptionValue& v) { return v.Text; }

// Values that are not text go out without quotes, so their Text must itself be a valid JSON value.
std::string JsonValue(const sigrok::OptionValue& v) {
  return v.Type == sigrok::OptionValue::Kind::Text ? JsonString(v.Text) : v.Text;
}

}  // namespace

// The result has one entry per stack level, in the order of stack. Levels that are not named keep
// an empty class set, which PrintRun skips.
std::vector<Shown> ShownAnnotations(const std::vector<sigrok::CheckedSetup>& stack,
                                    const std::vector<std::string>& values) {
  std::vector<Shown> shown(stack.size());
  auto all = [](const DecoderInfo& d) {
    std::set<int> s;
    for (size_t c = 0; c < d.Classes.size(); ++c) s.insert(int(c));
    return s;
  };
  // back() needs a stack of at least one decoder, which the caller must see to.
  if (values.empty()) {
    shown.back().Classes = all(*stack.back().Info);
    return shown;
  }
  for (const std::string& value : values) {
    // Repeated -A options and comma-separated items mean the same: "uart=rx-data:tx-data,spiflash"
    // gives two items, the first with two names.
    for (const std::string& item : SplitAt(value, ',')) {
      const size_t eq = item.find('=');
      // Without '=' eq is npos, and substr then returns the whole item.
      const std::string id = item.substr(0, eq);
      // The id must match exactly, unlike class and row names. If a decoder stands in the stack
      // twice, the lower index is taken.
      size_t level = 0;
      while (level < stack.size() && stack[level].Info->Id != id) ++level;
      if (level == stack.size())
        throw sigrok::SetupError(
            std::string("-A ").append(item).append(": '").append(id).append("' is not in the decoder stack"));
      const DecoderInfo& d = *stack[level].Info;
      // A bare id selects the whole decoder. Since that set contains any classes added before or
      // after it, the order of the items makes no difference.
      if (eq == std::string::npos) {
        shown[level].Classes = all(d);
        continue;
      }
      for (const std::string& name : SplitAt(item.substr(eq + 1), ':')) {
        const std::set<int> c = ClassesNamed(d, name);
        // Names add up: "uart=rx-data,uart=tx-data" shows both.
        shown[level].Classes.insert(c.begin(), c.end());
      }
    }
  }
  return shown;
}

// Turns the class sets into one flag per class for the engine: classes 0 and 2 out of four give
// true, false, true, false.
std::vector<std::vector<bool>> KeptClasses(const std::vector<sigrok::CheckedSetup>& stack,
                                           const std::vector<Shown>& shown) {
  std::vector<std::vector<bool>> kept(stack.size());
  for (size_t level = 0; level < stack.size(); ++level) {
    kept[level].assign(stack[level].Info->Classes.size(), false);
    // A level without an entry in shown keeps none of its classes.
    if (level >= shown.size()) continue;
    for (const int c : shown[level].Classes)
      if (c >= 0 && size_t(c) < kept[level].size()) kept[level][size_t(c)] = true;
  }
  return kept;
}

// Levels are printed one after the other, from the bottom of the stack up; time order holds within
// a level, not across them.
void PrintRun(const sigrok::RunResult& r, const std::vector<Shown>& shown, PrintFormat f, std::ostream& out,
              const FindOption* find) {
  for (size_t level = 0; level < r.Runs.size() && level < shown.size(); ++level) {
    // The run holds the shown classes only: the others were dropped as the
    // decoders gave them (the request's KeepClasses).
    const std::shared_ptr<AnnotationRun>& run = r.Runs[level];
    if (!run || shown[level].Classes.empty()) continue;
    // find may be null, as for 'decode session', or hold no query; in both cases nothing is
    // filtered and kept stays empty.
    const bool picked = find && find->Q;
    const std::vector<std::vector<bool>> kept = picked ? find->Kept(*run) : std::vector<std::vector<bool>>();
    if (f != PrintFormat::Csv) {
      // A null filter prints the whole run. The CSV rows below apply the same flags themselves.
      PrintAnnotations(*run, f == PrintFormat::Json ? AnnotationFormat::Json : AnnotationFormat::Tabs, out,
                       picked ? &kept : nullptr);
      continue;
    }
    for (const AnnotationKey& k : InTimeOrder(*run)) {
      // kept is indexed by row, then by the annotation's place in that row, and may be read only
      // when a query was given.
      if (picked && !kept[k.Row][k.Index]) continue;
      const AnnotationRef a = run->At(k.Row, k.Index);
      // Sample numbers need no quoting, but ids and texts can hold commas or quotes and pass
      // through Csv.
      out << a.First << ',' << a.Last << ',' << Csv(run->Row(a.Row).Id) << ',' << Csv(run->Class(a.Class).Id) << ','
          << Csv(std::string(run->LongestText(a.Texts))) << '\n';
    }
  }
}

std::string DecoderText(const DecoderInfo& d) {
  std::string s = d.Id + " - " + d.LongName + "\n  " + d.Desc + "\n";
  // An empty list reads "nothing", so a decoder without outputs shows "gives nothing".
  auto join = [](const std::vector<std::string>& v) {
    std::string j;
    for (const std::string& x : v) j += (j.empty() ? "" : ", ") + x;
    return j.empty() ? std::string("nothing") : j;
  };
  s += "  takes " + join(d.Inputs) + "; gives " + join(d.Outputs) + "\n";
  // Required channels come first. The list's address tells the two apart, which is why the loop
  // runs over pointers and not copies.
  for (const auto* list : {&d.Channels, &d.OptionalChannels}) {
    for (const sigrok::ChannelInfo& c : *list) {
      s += "  channel " + c.Id + " (" + c.Name + "): " + c.Desc + (list == &d.Channels ? " [required]" : "") + "\n";
    }
  }
  for (const sigrok::OptionInfo& o : d.Options) {
    std::vector<std::string> values;
    for (const sigrok::OptionValue& v : o.Values) values.push_back(ValueText(v));
    // The default stands in square brackets. The allowed values follow in round ones, left out
    // when there are none so that join does not print "nothing".
    s += "  option " + o.Id + ": " + o.Desc + " [" + o.Default.Text + "]" +
         (values.empty() ? "" : " (" + join(values) + ")") + "\n";
  }
  for (const sigrok::RowInfo& r : sigrok::DisplayRows(d)) {
    std::vector<std::string> classes;
    // at() throws if a row names a class the decoder does not have.
    for (int c : r.Classes) classes.push_back(d.Classes.at(size_t(c)).Id);
    s += "  row " + r.Id + " (" + r.Desc + "): " + join(classes) + "\n";
  }
  return s;
}

// Builds one object on one line with a single newline at its end, so the caller can write several
// in a row. Line breaks inside a description are escaped by JsonString.
std::string DecoderJson(const DecoderInfo& d) {
  auto strings = [](const std::vector<std::string>& v) {
    std::string j = "[";
    for (size_t i = 0; i < v.size(); ++i) j += (i ? "," : "") + JsonString(v[i]);
    return j + "]";
  };
  auto channels = [](const std::vector<sigrok::ChannelInfo>& v) {
    std::string j = "[";
    for (size_t i = 0; i < v.size(); ++i) {
      // The std::string is needed here: two plain literals cannot be joined with +.
      j += std::string(i ? "," : "") + "{\"id\":" + JsonString(v[i].Id) + ",\"name\":" + JsonString(v[i].Name) +
           ",\"desc\":" + JsonString(v[i].Desc) + "}";
    }
    return j + "]";
  };
  std::string s = "{\"id\":" + JsonString(d.Id) + ",\"name\":" + JsonString(d.Name) +
                  ",\"longname\":" + JsonString(d.LongName) + ",\"desc\":" + JsonString(d.Desc) +
                  ",\"license\":" + JsonString(d.License) + ",\"inputs\":" + strings(d.Inputs) +
                  ",\"outputs\":" + strings(d.Outputs) + ",\"channels\":" + channels(d.Channels) +
                  ",\"optional_channels\":" + channels(d.OptionalChannels) + ",\"options\":[";
  for (size_t i = 0; i < d.Options.size(); ++i) {
    const sigrok::OptionInfo& o = d.Options[i];
    s += std::string(i ? "," : "") + "{\"id\":" + JsonString(o.Id) + ",\"desc\":" + JsonString(o.Desc) +
         ",\"default\":" + JsonValue(o.Default) + ",\"values\":[";
    // Values keep their kind, so a numeric option lists bare values and a text option quoted ones.
    for (size_t k = 0; k < o.Values.size(); ++k) s += (k ? "," : "") + JsonValue(o.Values[k]);
    s += "]}";
  }
  s += "],\"classes\":[";
  for (size_t c = 0; c < d.Classes.size(); ++c) {
    s += std::string(c ? "," : "") + "{\"id\":" + JsonString(d.Classes[c].Id) +
         ",\"desc\":" + JsonString(d.Classes[c].Desc) + "}";
  }
  s += "],\"rows\":[";
  const std::vector<sigrok::RowInfo> rows = sigrok::DisplayRows(d);
  for (size_t r = 0; r < rows.size(); ++r) {
    // Rows refer to classes by index; the ids are written instead, so a reader can match them with
    // the "classes" list above.
    std::vector<std::string> classes;
    for (int c : rows[r].Classes) classes.push_back(d.Classes.at(size_t(c)).Id);
    s += std::string(r ? "," : "") + "{\"id\":" + JsonString(rows[r].Id) + ",\"desc\":" + JsonString(rows[r].Desc) +
         ",\"classes\":" + strings(classes) + "}";
  }
  // Closes the rows, then the object.
  return s + "]}\n";
}

}  // namespace zv::cli
#endif
