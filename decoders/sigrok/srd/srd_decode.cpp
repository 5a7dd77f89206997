// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One run of a decoder stack in a libsigrokdecode session.
#include <libsigrokdecode/libsigrokdecode.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "decoders/sigrok/srd/srd_library.h"
#include "decoders/sigrok/srd/srd_log.h"

namespace zv::sigrok::srd {

namespace {

struct Failure {
  std::string Message;
};

// A hash table of GVariants keyed by strings, as the library takes them.
struct VariantTable {
  GHashTable* T =
      g_hash_table_new_full(g_str_hash, g_str_equal, g_free, reinterpret_cast<GDestroyNotify>(g_variant_unref));
  ~VariantTable() { g_hash_table_destroy(T); }
  void Put(const std::string& key, GVariant* v) {
    g_hash_table_insert(T, g_strdup(key.c_str()), g_variant_ref_sink(v));
  }
};

GVariant* ToVariant(const OptionValue& v) {
  switch (v.Type) {
    case OptionValue::Kind::Integer: return g_variant_new_int64(v.Integer);
    case OptionValue::Kind::Number: return g_variant_new_double(v.Number);
    case OptionValue::Kind::Text: break;
  }
  return g_variant_new_string(v.Text.c_str());
}

// What the annotation callback fills: the instance of each stack level.
// The callback runs on the decoders' own threads while the process's thread
// waits in the library; the mutex makes the hand-over of what they wrote
// explicit.
struct Collect {
  std::mutex Mutex;
  std::vector<const srd_decoder_inst*> Instances;
  std::vector<LevelKeep> Keep;  // one per level, or empty: all
  std::vector<std::pair<uint32_t, Annotation>> Pending;
};

void OnAnnotation(srd_proto_data* pdata, void* data) {
  auto* c = static_cast<Collect*>(data);
  std::lock_guard<std::mutex> lock(c->Mutex);
  const auto it = std::find(c->Instances.begin(), c->Instances.end(), pdata->pdo->di);
  if (it == c->Instances.end()) return;
  const auto level = uint32_t(it - c->Instances.begin());
  const auto* pda = static_cast<const srd_proto_data_annotation*>(pdata->data);
  // What the caller will not show is never copied or sent.
  if (level < c->Keep.size() && !c->Keep[level].Wants(pda->ann_class)) return;
  Annotation a;
  a.Start = pdata->start_sample;
  a.End = pdata->end_sample;
  a.Class = pda->ann_class;
  for (char** t = pda->ann_text; t && *t; ++t) a.Texts.emplace_back(*t);
  c->Pending.emplace_back(level, std::move(a));
}

// The decoder a library message names ("... instance uart-1 ..."), else the
// bottom one.
std::string Culprit(const std::vector<CheckedSetup>& stack, const std::vector<std::string>& errors) {
  for (auto e = errors.rbegin(); e != errors.rend(); ++e) {
    for (auto s = stack.rbegin(); s != stack.rend(); ++s) {
      if (e->find(s->Info->Id + "-") != std::string::npos) return s->Info->Id;
    }
  }
  return stack.front().Info->Id;
}

class Session {
 public:
  Session() {
    if (srd_session_new(&s_) != SRD_OK) throw Failure{"sigrok decoders: no session could be made"};
  }
  ~Session() { srd_session_destroy(s_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  srd_session* operator*() const { return s_; }

 private:
  srd_session* s_ = nullptr;
};

srd_decoder_inst* NewInstance(srd_session* s, const CheckedSetup& c, const LogCapture& log) {
  VariantTable options;
  for (const CheckedOption& o : c.Options) options.Put(o.Id, ToVariant(o.Value));
  srd_decoder_inst* di = srd_inst_new(s, c.Info->Id.c_str(), options.T);
  if (di == nullptr) throw Failure{c.Info->Id + ": the decoder did not start" + log.Detail()};
  VariantTable channels;
  for (const auto& [id, bit] : c.Channels) channels.Put(id, g_variant_new_int32(bit));
  if (srd_inst_channel_set_all(di, channels.T) != SRD_OK) {
    throw Failure{c.Info->Id + ": its channels were refused" + log.Detail()};
  }
  if (!c.InitialPins.empty()) {
    GArray* pins = g_array_sized_new(FALSE, TRUE, sizeof(uint8_t), guint(c.InitialPins.size()));
    g_array_append_vals(pins, c.InitialPins.data(), guint(c.InitialPins.size()));
    const int rc = srd_inst_initial_pins_set_all(di, pins);
    g_array_free(pins, TRUE);
    if (rc != SRD_OK) throw Failure{c.Info->Id + ": its initial pins were refused" + log.Detail()};
  }
  return di;
}

std::string RunError(const std::vector<CheckedSetup>& stack, uint64_t rateHz, int rc, const LogCapture& log) {
  const std::string who = Culprit(stack, log.Errors());
  const std::string detail = log.Detail();
  if (rateHz == 0 && detail.find("SamplerateError") != std::string::npos) {
    return who + ": needs the sample rate, and this capture was sampled on an external clock (no known rate)";
  }
  return who + ": decoding failed" + (detail.empty() ? " (" + std::string(srd_strerror(rc)) + ")" : detail);
}

// Creates the instances of the stack in s, stacked, with the sample rate.
void Build(srd_session* s, const std::vector<CheckedSetup>& stack, uint64_t rateHz, const LogCapture& log,
           Collect& collect) {
  srd_decoder_inst* below = nullptr;
  for (const CheckedSetup& c : stack) {
    srd_decoder_inst* di = NewInstance(s, c, log);
    if (below != nullptr && srd_inst_stack(s, below, di) != SRD_OK) {
      throw Failure{c.Info->Id + ": cannot stack on " + below->decoder->id + log.Detail()};
    }
    below = di;
    collect.Instances.push_back(di);
  }
  // The rate goes to the instances there are.
  if (rateHz != 0) srd_session_metadata_set(s, SRD_CONF_SAMPLERATE, g_variant_new_uint64(rateHz));
  srd_pd_output_callback_add(s, SRD_OUTPUT_ANN, OnAnnotation, &collect);
}

}  // namespace

RunResult Decode(const std::vector<CheckedSetup>& stack, uint64_t rateHz, const std::vector<LevelKeep>& keep,
                 const Feed& feed, const Flush& flush) {
  LogCapture log;
  Collect collect;  // outlives the session and its threads
  collect.Keep = keep;
  auto hand = [&] {
    std::vector<std::pair<uint32_t, Annotation>> taken;
    {
      std::lock_guard<std::mutex> lock(collect.Mutex);
      taken.swap(collect.Pending);
    }
    if (!taken.empty()) flush(taken);
  };
  int rc = SRD_OK;
  bool cancelled = false;
  try {
    Session s;
    Build(*s, stack, rateHz, log, collect);
    rc = srd_session_start(*s);
    std::string bytes;
    for (uint64_t at = 0; rc == SRD_OK && feed(bytes, cancelled);) {
      const uint64_t n = bytes.size() / 2;
      if (n == 0) continue;
      rc = srd_session_send(*s, at, at + n, reinterpret_cast<const uint8_t*>(bytes.data()), n * 2, 2);
      at += n;
      hand();
    }
    // The session ends here: a decoder's Python exception is logged when
    // its thread is joined.
  } catch (const Failure& f) { return {RunResult::Status::Failed, f.Message, {}}; }
  if (cancelled) return {RunResult::Status::Cancelled, "", {}};
  if (rc != SRD_OK) return {RunResult::Status::Failed, RunError(stack, rateHz, rc, log), {}};
  hand();
  return {};
}

}  // namespace zv::sigrok::srd
