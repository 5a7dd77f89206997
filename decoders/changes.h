// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The samples at which some bits of the sample word change: the decoders'
// scan skips the runs where nothing they watch moves, eight samples at a
// time over one array, a block or cell at a time over a store by blocks.
#include <bit>
#include <cstdint>

#include "model/sample_store.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

// Calls f(j) for every j in begin + 1 .. end, in order, where
// (s[j] ^ s[j - 1]) & mask is not 0.
template <class F>
[[gnu::always_inline]] inline void ForEachChange(const uint16_t* s, uint64_t begin, uint64_t end, uint16_t mask,
                                                 F&& f) {
  uint64_t j = uint64_t(begin) + 1;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi16(short(mask));
  const __m128i zero = _mm_setzero_si128();
  for (; j + 7 <= end; j += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j - 1));
    const __m128i x = _mm_and_si128(_mm_xor_si128(a, b), m);
    // Two mask bits per changed word; most blocks of a capture have none.
    const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, zero)));
    if (same == 0xFFFFu) continue;
    unsigned bits = ~same & 0xFFFFu;
    while (bits != 0) {
      const int k = std::countr_zero(bits);
      f(uint64_t(j + unsigned(k >> 1)));
      bits &= ~(3u << k);
    }
  }
#endif
  for (; j <= end; ++j)
    if ((s[j] ^ s[j - 1]) & mask) f(uint64_t(j));
}

// Calls f(j, before, word) for every j of a store by blocks in begin + 1 ..
// end, in order, where a bit of mask changes: word is sample j, before
// sample j - 1 in the bits of mask (its other bits may be those of an
// earlier sample).
template <class F>
inline void ForEachStep(const SampleStore& s, uint64_t begin, uint64_t end, uint16_t mask, F&& f) {
  uint16_t before = s.At(begin);
  s.ForEachChange(begin, end, mask, [&](uint64_t k, uint16_t w) {
    f(k, before, w);
    before = w;
  });
}

}  // namespace zv
