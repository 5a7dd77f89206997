// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/sigrok_logic.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "files/sigrok_zip.h"

namespace zv {

namespace {

using namespace sigrok_zip;

constexpr size_t kReadSize = size_t(1) << 18;
constexpr unsigned kMostThreads = 16;

// What the threads share: the bytes of the blocks built (and of the store
// and its tree over them) and the samples in them so far, to stop every
// thread once the store outgrows the memory.
struct Budget {
  uint64_t Limit = 0;
  std::atomic<uint64_t> Bytes{sizeof(SampleStore)}, Samples{0};
  std::atomic<bool> Over{false};
  void Add(uint64_t bytes, uint64_t samples) {
    Samples += samples;
    const uint64_t tree = samples / SampleStore::kBlockSize * 4 * sizeof(uint16_t);
    if ((Bytes += bytes + tree) > Limit) Over = true;
  }
};

uint16_t UnitWord(const uint8_t* b, size_t unitsize, uint16_t mask) {
  return uint16_t((b[0] | (unitsize > 1 ? b[1] << 8 : 0)) & mask);
}

// The samples of one member (or of several in a row) as they unpack, from
// byte startByte of the logic data: the bytes that end a unit begun before
// it, the samples up to the first block boundary (Head), the whole blocks
// from there on (Body), the samples after the last boundary (Tail) and the
// bytes of a unit it leaves unfinished. Head and Tail are kept as stores of
// their changes, so a piece waiting to be joined holds what its samples
// cost, and the words themselves pass through one buffer of the thread that
// reads it.
class Piece {
 public:
  Piece(uint64_t startByte, size_t unitsize, uint16_t mask, Budget& budget)
      : unitsize_(unitsize), mask_(mask), budget_(&budget) {
    headBytesLeft_ = size_t((unitsize - startByte % unitsize) % unitsize);
    const uint64_t first = (startByte + headBytesLeft_) / unitsize;
    headWords_ = size_t((SampleStore::kBlockSize - first % SampleStore::kBlockSize) % SampleStore::kBlockSize);
  }

  // Takes n bytes; words: the reading thread's buffer, the piece's samples
  // not yet in a block (empty when a piece begins).
  void Take(const uint8_t* b, size_t n, std::vector<uint16_t>& words) {
    Bytes += n;
    for (; headBytesLeft_ > 0 && n > 0; --headBytesLeft_, --n) HeadBytes.push_back(*b++);
    while (fill_ > 0 && n > 0) {
      unit_[fill_++] = *b++;
      --n;
      if (fill_ == unitsize_) {
        fill_ = 0;
        words.push_back(UnitWord(unit_, unitsize_, mask_));
        Flush(words);
      }
    }
    while (n >= unitsize_) {
      const size_t at = words.size();
      const size_t units = std::min<size_t>(n / unitsize_, Target() - at);
      words.resize(at + units);
      uint16_t* to = words.data() + at;
      if (unitsize_ == 1) {
        for (size_t u = 0; u < units; ++u) to[u] = uint16_t(b[u] & mask_);
      } else {
        for (size_t u = 0; u < units; ++u) to[u] = UnitWord(b + u * unitsize_, unitsize_, mask_);
      }
      b += units * unitsize_;
      n -= units * unitsize_;
      Flush(words);
    }
    for (; n > 0; --n) unit_[fill_++] = *b++;
  }
  // The piece is read: the samples left in words become its head or tail.
  void End(std::vector<uint16_t>& words) {
    if (!words.empty()) (inHead_ ? Head : Tail) = SampleStore::Of(words);
    words.clear();
  }
  // The bytes of the unit left unfinished.
  std::span<const uint8_t> TailBytes() const { return {unit_, fill_}; }

  uint64_t Bytes = 0;              // bytes taken
  std::vector<uint8_t> HeadBytes;  // the end of a unit begun before the piece
  SampleStore Head;                // samples before the first block boundary
  SampleStoreBuilder Body;         // whole blocks from there on
  SampleStore Tail;                // samples after the last boundary
  std::exception_ptr Error;        // what went wrong reading it
  bool Done = false;               // read to its end

 private:
  size_t Target() const { return inHead_ ? headWords_ : size_t(SampleStore::kBlockSize); }
  // The head, or a block, once words holds all of it.
  void Flush(std::vector<uint16_t>& words) {
    if (inHead_ && headWords_ == 0) inHead_ = false;
    if (words.size() < Target()) return;
    if (inHead_) {
      Head = SampleStore::Of(words);
      inHead_ = false;
    } else {
      const uint64_t bytes = Body.Bytes();
      Body.Append(words);
      budget_->Add(Body.Bytes() - bytes, words.size());
    }
    words.clear();
  }

  size_t unitsize_;
  uint16_t mask_;
  Budget* budget_;
  size_t headBytesLeft_ = 0, headWords_ = 0;
  bool inHead_ = true;
  uint8_t unit_[8] = {};
  size_t fill_ = 0;
};

// Joins the pieces in order as they are read, so that no more of them wait
// (their first and last samples not yet in blocks) than are read out of
// order.
class Joiner {
 public:
  Joiner(std::vector<Piece>& pieces, size_t unitsize, uint16_t mask, Budget& budget)
      : pieces_(pieces), budget_(budget), finished_(pieces.size(), false), unitsize_(unitsize), mask_(mask) {}
  // Waits until piece i may be read: no more than `ahead` pieces past the
  // first not yet joined (or the joining stopped at one that failed).
  void WaitToRead(size_t i, size_t ahead) {
    std::unique_lock<std::mutex> lock(mutex_);
    joined_.wait(lock, [&] { return stopped_ || i < next_ + ahead; });
  }
  // Piece i is read (or failed): joins every piece read in order from the
  // first not yet joined, up to one that failed.
  void Finished(size_t i) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      finished_[i] = true;
      for (; !stopped_ && next_ < pieces_.size() && finished_[next_]; ++next_) {
        Piece& p = pieces_[next_];
        if (p.Error || !p.Done) {
          stopped_ = true;  // nothing after it is joined
          break;
        }
        Join(p);
      }
    }
    joined_.notify_all();
  }
  SampleStoreBuilder Take() { return std::move(out_); }

 private:
  void Join(Piece& p) {
    // The blocks the pieces' ends make here count too (the body's are
    // counted already).
    const uint64_t before = out_.Bytes(), body = p.Body.Bytes(), length = out_.Length();
    const uint64_t bodyLength = p.Body.Length();
    carry_.insert(carry_.end(), p.HeadBytes.begin(), p.HeadBytes.end());
    if (carry_.size() >= unitsize_) {
      const uint16_t w = UnitWord(carry_.data(), unitsize_, mask_);
      out_.Append({&w, 1});
      carry_.erase(carry_.begin(), carry_.begin() + long(unitsize_));
    }
    out_.Append(std::move(p.Head));
    out_.Append(std::move(p.Body));
    out_.Append(std::move(p.Tail));
    const std::span<const uint8_t> tail = p.TailBytes();
    carry_.insert(carry_.end(), tail.begin(), tail.end());
    budget_.Add(out_.Bytes() - before - body, out_.Length() - length - bodyLength);
  }

  std::vector<Piece>& pieces_;
  Budget& budget_;
  std::vector<bool> finished_;
  size_t unitsize_;
  uint16_t mask_;
  std::mutex mutex_;
  std::condition_variable joined_;
  bool stopped_ = false;
  size_t next_ = 0;
  SampleStoreBuilder out_;
  std::vector<uint8_t> carry_;
};

// Reads member m to its end into p (false: stopped, the store too large).
bool ReadInto(zip_t* za, const LogicMember& m, Piece& p, const Budget& budget, std::vector<uint8_t>& buf,
              std::vector<uint16_t>& words) {
  Member f(za, m.Index, m.Name);
  for (;;) {
    if (budget.Over) return false;
    const size_t got = f.Read(buf.data(), buf.size());
    if (got == 0) return true;
    p.Take(buf.data(), got, words);
  }
}

[[noreturn]] void Refuse(const Budget& budget, uint64_t claimedSamples, const ImportOptions& options) {
  // The cost of the samples read so far, in proportion for the rest.
  const uint64_t samples = std::max<uint64_t>(claimedSamples, budget.Samples);
  const uint64_t read = std::max<uint64_t>(budget.Samples, 1);
  const auto projected = uint64_t((unsigned __int128)budget.Bytes * samples / read);
  CheckSamplesFit(samples, std::max<uint64_t>(projected, budget.Limit + 1), options);
  throw FileError(Said{"the sigrok session does not fit in memory", "sigrok会话超出内存"});
}

// Every member in order into one piece, on this thread.
SampleStoreBuilder ReadInOrder(std::span<const uint8_t> bytes, const std::vector<LogicMember>& members, size_t unitsize,
                               uint16_t mask, Budget& budget, uint64_t claimedSamples, const ImportOptions& options) {
  Archive archive(bytes);
  std::vector<uint8_t> buf(kReadSize);
  std::vector<uint16_t> words;
  words.reserve(SampleStore::kBlockSize);
  Piece p(0, unitsize, mask, budget);
  for (const LogicMember& m : members) {
    if (!ReadInto(archive.Get(), m, p, budget, buf, words)) Refuse(budget, claimedSamples, options);
  }
  if (budget.Over) Refuse(budget, claimedSamples, options);
  p.End(words);
  p.Body.Append(std::move(p.Tail));
  return std::move(p.Body);
}

}  // namespace

SampleStoreBuilder ReadLogicMembers(std::span<const uint8_t> bytes, const std::vector<LogicMember>& members,
                                    int unitsize, uint16_t mask, const ImportOptions& options, unsigned threads) {
  const auto us = size_t(unitsize);
  Budget budget;
  budget.Limit = SampleMemory(options);
  // Each member's place in the logic data, by the sizes claimed; without a
  // size for every one they are read in order.
  std::vector<uint64_t> starts;
  uint64_t claimed = 0;
  bool placed = true;
  for (const LogicMember& m : members) {
    starts.push_back(claimed);
    placed = placed && m.Claimed >= 0;
    claimed += uint64_t(std::max<int64_t>(m.Claimed, 0));
  }
  const uint64_t claimedSamples = claimed / us;
  if (!placed || members.size() < 2) return ReadInOrder(bytes, members, us, mask, budget, claimedSamples, options);

  std::vector<Piece> pieces;
  pieces.reserve(members.size());
  for (size_t i = 0; i < members.size(); ++i) pieces.emplace_back(starts[i], us, mask, budget);
  Joiner joined(pieces, us, mask, budget);
  std::atomic<size_t> next{0};
  std::atomic<size_t> failed{members.size()};  // the first member found damaged
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = unsigned(std::min<size_t>({threads, kMostThreads, members.size()}));
  // Pieces read ahead of the first not yet joined wait with their first and
  // last samples: a thread that falls behind holds the others back rather
  // than let them pile up.
  const size_t ahead = 4 * size_t(threads);
  // Each thread reads through an archive of its own, opened here (opening
  // one converts the members' times, which goes through the C library's
  // time zone state: once a thread).
  std::vector<std::unique_ptr<Archive>> archives;
  for (unsigned t = 0; t < threads; ++t) archives.push_back(std::make_unique<Archive>(bytes));
  const auto work = [&](unsigned t) {
    Archive& archive = *archives[t];
    std::vector<uint8_t> buf(kReadSize);
    std::vector<uint16_t> words;
    words.reserve(SampleStore::kBlockSize);
    for (size_t i; (i = next++) < members.size();) {
      joined.WaitToRead(i, ahead);
      if (i > failed || budget.Over) {
        joined.Finished(i);
        continue;
      }
      Piece& p = pieces[i];
      try {
        p.Done = ReadInto(archive.Get(), members[i], p, budget, buf, words);
        p.End(words);
      } catch (...) {
        words.clear();
        p.Error = std::current_exception();
        for (size_t f = failed; i < f && !failed.compare_exchange_weak(f, i);) {}
      }
      joined.Finished(i);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
  work(0);
  for (std::thread& t : pool) t.join();

  bool asClaimed = true;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].Error) std::rethrow_exception(pieces[i].Error);
    if (!pieces[i].Done) Refuse(budget, claimedSamples, options);
    asClaimed = asClaimed && pieces[i].Bytes == uint64_t(members[i].Claimed);
  }
  if (budget.Over) Refuse(budget, claimedSamples, options);
  // A member that unpacked to another size than it claimed puts the ones
  // after it elsewhere: read them again, in order.
  if (!asClaimed) {
    pieces.clear();
    Budget again;
    again.Limit = budget.Limit;
    return ReadInOrder(bytes, members, us, mask, again, claimedSamples, options);
  }
  return joined.Take();
}

}  // namespace zv
