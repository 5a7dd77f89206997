// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting the library, loading its decoders and the catalogue as it
// describes them.
#include <libsigrokdecode/libsigrokdecode.h>

#include <algorithm>

#include "decoders/sigrok/srd/srd_library.h"
#include "decoders/sigrok/srd/srd_log.h"

namespace zv::sigrok::srd {

namespace {

std::string Str(const char* s) { return s ? s : ""; }

std::vector<std::string> Strings(const GSList* l) {
  std::vector<std::string> v;
  for (; l; l = l->next) v.push_back(Str(static_cast<const char*>(l->data)));
  return v;
}

std::vector<ChannelInfo> Channels(const GSList* l) {
  std::vector<ChannelInfo> v;
  for (; l; l = l->next) {
    const auto* c = static_cast<const srd_channel*>(l->data);
    v.push_back({Str(c->id), Str(c->name), Str(c->desc)});
  }
  return v;
}

OptionValue Value(GVariant* g) {
  OptionValue v;
  if (g == nullptr) return v;
  if (g_variant_is_of_type(g, G_VARIANT_TYPE_INT64)) {
    v.Type = OptionValue::Kind::Integer;
    v.Integer = g_variant_get_int64(g);
    v.Text = std::to_string(v.Integer);
  } else if (g_variant_is_of_type(g, G_VARIANT_TYPE_DOUBLE)) {
    v.Type = OptionValue::Kind::Number;
    v.Number = g_variant_get_double(g);
    gchar buf[G_ASCII_DTOSTR_BUF_SIZE];
    v.Text = g_ascii_dtostr(buf, sizeof buf, v.Number);
  } else if (g_variant_is_of_type(g, G_VARIANT_TYPE_STRING)) {
    v.Text = Str(g_variant_get_string(g, nullptr));
  } else {
    gchar* t = g_variant_print(g, FALSE);
    v.Text = Str(t);
    g_free(t);
  }
  return v;
}

DecoderInfo Describe(const srd_decoder& d) {
  DecoderInfo info;
  info.Id = Str(d.id);
  info.Name = Str(d.name);
  info.LongName = Str(d.longname);
  info.Desc = Str(d.desc);
  info.License = Str(d.license);
  info.Inputs = Strings(d.inputs);
  info.Outputs = Strings(d.outputs);
  info.Channels = Channels(d.channels);
  info.OptionalChannels = Channels(d.opt_channels);
  for (const GSList* l = d.options; l; l = l->next) {
    const auto* o = static_cast<const srd_decoder_option*>(l->data);
    OptionInfo oi{Str(o->id), Str(o->desc), Value(o->def), {}};
    for (const GSList* v = o->values; v; v = v->next) oi.Values.push_back(Value(static_cast<GVariant*>(v->data)));
    info.Options.push_back(std::move(oi));
  }
  for (const GSList* l = d.annotations; l; l = l->next) {
    const auto* pair = static_cast<char* const*>(l->data);
    info.Classes.push_back({Str(pair[0]), pair[0] ? Str(pair[1]) : ""});
  }
  for (const GSList* l = d.annotation_rows; l; l = l->next) {
    const auto* r = static_cast<const srd_decoder_annotation_row*>(l->data);
    RowInfo ri{Str(r->id), Str(r->desc), {}};
    // A decoder's rows may name classes it does not have (cc1101 in 0.5.3):
    // those are left out.
    for (const GSList* c = r->ann_classes; c; c = c->next) {
      const int cls = GPOINTER_TO_INT(c->data);
      if (cls >= 0 && size_t(cls) < info.Classes.size()) ri.Classes.push_back(cls);
    }
    info.Rows.push_back(std::move(ri));
  }
  return info;
}

bool ById(const DecoderInfo& a, const DecoderInfo& b) { return a.Id < b.Id; }

// The library imports an id as a Python module from its decoder folders
// first, then from everywhere Python looks: only the name of a decoder's
// folder there ("uart/pd.py") may reach it.
bool IsDecoder(const std::string& id) {
  const bool name = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (!name) return false;
  GSList* paths = srd_searchpaths_get();
  bool found = false;
  for (const GSList* l = paths; l && !found; l = l->next) {
    gchar* pd = g_build_filename(static_cast<const char*>(l->data), id.c_str(), "pd.py", nullptr);
    found = g_file_test(pd, G_FILE_TEST_IS_REGULAR);
    g_free(pd);
  }
  g_slist_free_full(paths, g_free);
  return found;
}

}  // namespace

std::string Init() {
  InstallLog();
  LogCapture log;
  const int rc = srd_init(nullptr);
  if (rc == SRD_OK) return "";
  return "sigrok decoders: the library did not start (" + Str(srd_strerror(rc)) + ")" + log.Detail();
}

Catalogue LoadAll() {
  Catalogue cat;
  LogCapture log;
  // A decoder script that fails to load is left out; the others stay usable.
  srd_decoder_load_all();
  for (const GSList* l = srd_decoder_list(); l; l = l->next) {
    cat.Decoders.push_back(Describe(*static_cast<const srd_decoder*>(l->data)));
  }
  std::sort(cat.Decoders.begin(), cat.Decoders.end(), ById);
  if (cat.Decoders.empty()) cat.Error = "sigrok decoders: no decoder scripts found" + log.Detail();
  return cat;
}

void Load(const std::vector<std::string>& ids, Catalogue& cat) {
  LogCapture log;  // a decoder's import error is not ours to print
  for (const std::string& id : ids) {
    if (!IsDecoder(id) || cat.Find(id) != nullptr || srd_decoder_load(id.c_str()) != SRD_OK) continue;
    const srd_decoder* d = srd_decoder_get_by_id(id.c_str());
    if (d == nullptr) continue;
    DecoderInfo info = Describe(*d);
    cat.Decoders.insert(std::upper_bound(cat.Decoders.begin(), cat.Decoders.end(), info, ById), std::move(info));
  }
}

}  // namespace zv::sigrok::srd
