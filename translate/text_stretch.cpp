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
// Whether any of the 64 bytes from base is marked: most blocks of program
// text hold none, and need no more look.
bool AnyMarkSse2(const uint8_t* base) {
  const __m128i quote = _mm_set1_epi8('\'');
  const __m128i brace = _mm_set1_epi8('{');
  const __m128i paren = _mm_set1_epi8('(');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i star = _mm_set1_epi8('*');
  const __m128i one = _mm_set1_epi8(1);
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < 64; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k + 1));
    any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, brace)));
    any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(x, paren), _mm_cmpeq_epi8(next, star)));
    any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(x, slash), _mm_cmpeq_epi8(next, slash)));
    any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_min_epu8(x, one), x));
  }
  return _mm_movemask_epi8(any) != 0;
}

// 16 bytes at once.
TextMarks MarkTextSse2(const uint8_t* base) {
  const __m128i quote = _mm_set1_epi8('\'');
  const __m128i brace = _mm_set1_epi8('{');
  const __m128i paren = _mm_set1_epi8('(');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i star = _mm_set1_epi8('*');
  const __m128i one = _mm_set1_epi8(1);
  TextMarks m;
  for (int k = 0; k < 64; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k + 1));
    const __m128i openers = _mm_or_si128(
        _mm_cmpeq_epi8(x, brace),
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(x, paren), _mm_cmpeq_epi8(next, star)),
                     _mm_and_si128(_mm_cmpeq_epi8(x, slash), _mm_cmpeq_epi8(next, slash))));
    auto bits = [k](__m128i v) {
      return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << k;
    };
    m.quotes |= bits(_mm_cmpeq_epi8(x, quote));
    m.openers |= bits(openers);
    m.codes |= bits(_mm_cmpeq_epi8(_mm_min_epu8(x, one), x));  // 0 and 1
  }
  return m;
}
#endif

#if TRANSLATE_AVX2_VERSIONS
[[gnu::target("avx2")]] bool AnyMarkAvx2(const uint8_t* base) {
  const __m256i quote = _mm256_set1_epi8('\'');
  const __m256i brace = _mm256_set1_epi8('{');
  const __m256i paren = _mm256_set1_epi8('(');
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i star = _mm256_set1_epi8('*');
  const __m256i one = _mm256_set1_epi8(1);
  __m256i any = _mm256_setzero_si256();
  for (int k = 0; k < 64; k += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k + 1));
    any = _mm256_or_si256(any, _mm256_or_si256(_mm256_cmpeq_epi8(x, quote), _mm256_cmpeq_epi8(x, brace)));
    any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(x, paren), _mm256_cmpeq_epi8(next, star)));
    any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(x, slash), _mm256_cmpeq_epi8(next, slash)));
    any = _mm256_or_si256(any, _mm256_cmpeq_epi8(_mm256_min_epu8(x, one), x));
  }
  return !_mm256_testz_si256(any, any);
}

// 32 bytes at once.
[[gnu::target("avx2")]] TextMarks MarkTextAvx2(const uint8_t* base) {
  const __m256i quote = _mm256_set1_epi8('\'');
  const __m256i brace = _mm256_set1_epi8('{');
  const __m256i paren = _mm256_set1_epi8('(');
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i star = _mm256_set1_epi8('*');
  const __m256i one = _mm256_set1_epi8(1);
  TextMarks m;
  for (int k = 0; k < 64; k += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k + 1));
    const __m256i openers = _mm256_or_si256(
        _mm256_cmpeq_epi8(x, brace),
        _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(x, paren), _mm256_cmpeq_epi8(next, star)),
                        _mm256_and_si256(_mm256_cmpeq_epi8(x, slash), _mm256_cmpeq_epi8(next, slash))));
    const __m256i quotes = _mm256_cmpeq_epi8(x, quote);
    const __m256i codes = _mm256_cmpeq_epi8(_mm256_min_epu8(x, one), x);  // 0 and 1
    m.quotes |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(quotes))) << k;
    m.openers |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(openers))) << k;
    m.codes |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(codes))) << k;
  }
  return m;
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
