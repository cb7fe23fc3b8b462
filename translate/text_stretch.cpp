// Where a stretch of program text ends.
#include "translate/text_stretch.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "translate/vector_level.h"

namespace {

// What ends a stretch is found 64 bytes at a time, as bit marks, in the
// fastest way the processor has (vector_level.h); whether a quote leaves a
// literal open is the parity of the quotes before it.

// The bit marks of 64 bytes from base (the byte behind them readable too).
struct TextMarks {
  uint64_t quotes = 0;
  uint64_t openers = 0;  // "{", "(*" and "//": the first byte of each
  uint64_t codes = 0;    // the bytes 0 and 1
};

// Byte by byte: where no vector instructions are.
[[maybe_unused]] TextMarks MarkTextPlain(const uint8_t* base) {
  TextMarks m;
  for (int k = 0; k < 64; ++k) {
    const uint8_t c = base[k];
    const uint8_t next = base[k + 1];
    const uint64_t bit = uint64_t{1} << k;
    if (c == '\'') m.quotes |= bit;
    if (c == '{' || (c == '(' && next == '*') || (c == '/' && next == '/')) m.openers |= bit;
    if (c <= 1) m.codes |= bit;
  }
  return m;
}

[[maybe_unused]] bool AnyMarkPlain(const uint8_t* base) {
  const TextMarks m = MarkTextPlain(base);
  return (m.quotes | m.openers | m.codes) != 0;
}

#if defined(__SSE2__)
// The marks of the 16 bytes at p (the byte behind them readable too), one
// byte of all ones for each marked byte.
struct Sse2Marks {
  __m128i quotes, openers, codes;
};

inline Sse2Marks CompareSse2(const uint8_t* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  return {is(x, '\''),
          _mm_or_si128(is(x, '{'), _mm_or_si128(_mm_and_si128(is(x, '('), is(next, '*')),
                                                _mm_and_si128(is(x, '/'), is(next, '/')))),
          _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(1)), x)};  // 0 and 1
}

// Whether any of the 64 bytes from base is marked: most blocks of program
// text hold none, and need no more look.
bool AnyMarkSse2(const uint8_t* base) {
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < 64; k += 16) {
    const Sse2Marks m = CompareSse2(base + k);
    any = _mm_or_si128(any, _mm_or_si128(m.quotes, _mm_or_si128(m.openers, m.codes)));
  }
  return _mm_movemask_epi8(any) != 0;
}

// 16 bytes at once.
TextMarks MarkTextSse2(const uint8_t* base) {
  TextMarks t;
  for (int k = 0; k < 64; k += 16) {
    const Sse2Marks m = CompareSse2(base + k);
    const auto bits = [k](__m128i v) { return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << k; };
    t.quotes |= bits(m.quotes);
    t.openers |= bits(m.openers);
    t.codes |= bits(m.codes);
  }
  return t;
}
#endif

#if TRANSLATE_AVX2_VERSIONS
// The same for 32 bytes.
struct Avx2Marks {
  __m256i quotes, openers, codes;
};

[[gnu::target("avx2")]] inline __m256i IsAvx2(__m256i v, char c) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)); }

[[gnu::target("avx2")]] inline Avx2Marks CompareAvx2(const uint8_t* p) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  return {IsAvx2(x, '\''),
          _mm256_or_si256(IsAvx2(x, '{'), _mm256_or_si256(_mm256_and_si256(IsAvx2(x, '('), IsAvx2(next, '*')),
                                                          _mm256_and_si256(IsAvx2(x, '/'), IsAvx2(next, '/')))),
          _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(1)), x)};  // 0 and 1
}

[[gnu::target("avx2")]] bool AnyMarkAvx2(const uint8_t* base) {
  __m256i any = _mm256_setzero_si256();
  for (int k = 0; k < 64; k += 32) {
    const Avx2Marks m = CompareAvx2(base + k);
    any = _mm256_or_si256(any, _mm256_or_si256(m.quotes, _mm256_or_si256(m.openers, m.codes)));
  }
  return !_mm256_testz_si256(any, any);
}

// 32 bytes at once.
[[gnu::target("avx2")]] TextMarks MarkTextAvx2(const uint8_t* base) {
  TextMarks t;
  for (int k = 0; k < 64; k += 32) {
    const Avx2Marks m = CompareAvx2(base + k);
    t.quotes |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(m.quotes))) << k;
    t.openers |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(m.openers))) << k;
    t.codes |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(m.codes))) << k;
  }
  return t;
}
#endif

// Bit k: an odd number of the marks 0..k is set.
inline uint64_t PrefixParity(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// FindStretchEnd with the marks of AnyMark and Mark.
template <bool (*AnyMark)(const uint8_t*), TextMarks (*Mark)(const uint8_t*)>
[[gnu::always_inline]] inline size_t FindStretchEndWith(const platform::InFile& in, bool& literal) {
  const uint8_t* const buf = in.buf.data();
  for (size_t at = in.pos; at < in.end; at += 64) {
    const size_t valid = in.end - at;
    if (valid > 64 && !AnyMark(buf + at)) continue;  // nothing to see: the literal stays as it is
    const TextMarks m = Mark(buf + at);
    uint64_t inLiteral = PrefixParity(m.quotes);
    if (literal) inLiteral = ~inLiteral;
    uint64_t openers = m.openers;
    if (valid <= 64) {
      const uint8_t last = buf[in.end - 1];
      if (last == '(' || last == '/') openers |= uint64_t{1} << (valid - 1);
    }
    uint64_t stops = (openers & ~inLiteral) | m.codes;
    if (valid < 64) stops &= (uint64_t{1} << valid) - 1;
    if (stops != 0) {
      const int k = __builtin_ctzll(stops);
      literal = (inLiteral >> k) & 1;
      return at + static_cast<size_t>(k);
    }
    if (valid <= 64) {
      literal = (inLiteral >> (valid - 1)) & 1;
      return in.end;
    }
    literal = inLiteral >> 63;
  }
  return in.end;
}

#if defined(__SSE2__)
size_t FindStretchEndSse2(const platform::InFile& in, bool& literal) {
  return FindStretchEndWith<AnyMarkSse2, MarkTextSse2>(in, literal);
}
#else
size_t FindStretchEndPlain(const platform::InFile& in, bool& literal) {
  return FindStretchEndWith<AnyMarkPlain, MarkTextPlain>(in, literal);
}
#endif
#if TRANSLATE_AVX2_VERSIONS
[[gnu::target("avx2")]] size_t FindStretchEndAvx2(const platform::InFile& in, bool& literal) {
  return FindStretchEndWith<AnyMarkAvx2, MarkTextAvx2>(in, literal);
}
#endif

}  // namespace

size_t FindStretchEnd(const platform::InFile& in, bool& literal) {
#if TRANSLATE_AVX2_VERSIONS
  if (HaveAvx2()) return FindStretchEndAvx2(in, literal);
#endif
#if defined(__SSE2__)
  return FindStretchEndSse2(in, literal);
#else
  return FindStretchEndPlain(in, literal);
#endif
}
