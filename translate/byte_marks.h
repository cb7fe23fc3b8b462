// Where the LFs, the CRs and the codes 26 stand among 64 bytes: the marks
// through which the dictionary reader finds and checks its lines with a
// few operations on whole words instead of byte by byte.
//
// Two ways to mark, with the same result: byte by byte (any machine), and
// sixteen bytes at once where SSE2 is there (x86-64 always has it). Both
// are compiled wherever they can be, and the tests compare them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr uint8_t kMarkLf = 10;
inline constexpr uint8_t kMarkCr = 13;
inline constexpr uint8_t kMarkEndOfFile = 26;
inline constexpr size_t kMarkedBytes = 64;

// Bit k stands for base[k].
struct ByteMarks {
  const uint8_t* base = nullptr;
  uint64_t lf = 0;
  uint64_t cr = 0;
  uint64_t endMark = 0;
  // No code 26, and every CR right before an LF: each line that ends in
  // these bytes is short, without a look at its marks.
  bool clean = false;
};

inline void SetClean(ByteMarks& m) { m.clean = m.endMark == 0 && (m.cr & ~(m.lf >> 1)) == 0; }

// The marks of the 64 bytes from base, byte by byte.
inline ByteMarks MarkBytesPlain(const uint8_t* base) {
  ByteMarks m;
  m.base = base;
  for (size_t k = 0; k < kMarkedBytes; ++k) {
    m.lf |= static_cast<uint64_t>(base[k] == kMarkLf) << k;
    m.cr |= static_cast<uint64_t>(base[k] == kMarkCr) << k;
    m.endMark |= static_cast<uint64_t>(base[k] == kMarkEndOfFile) << k;
  }
  SetClean(m);
  return m;
}

#if defined(__SSE2__)
inline constexpr bool kHaveSse2Marks = true;

// The marks of the 64 bytes from base, 16 bytes compared at once; movemask
// gathers one bit per byte.
[[gnu::always_inline]] inline ByteMarks MarkBytesSse2(const uint8_t* base) {
  ByteMarks m;
  m.base = base;
  const __m128i lf = _mm_set1_epi8(static_cast<char>(kMarkLf));
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kMarkCr));
  const __m128i endMark = _mm_set1_epi8(static_cast<char>(kMarkEndOfFile));
  for (size_t k = 0; k < kMarkedBytes; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
    auto bits = [&bytes, k](__m128i c) {
      return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)))) << k;
    };
    m.lf |= bits(lf);
    m.cr |= bits(cr);
    m.endMark |= bits(endMark);
  }
  SetClean(m);
  return m;
}
#else
inline constexpr bool kHaveSse2Marks = false;
#endif

// The marks of the 64 bytes from base, which must all be readable.
[[gnu::always_inline]] inline ByteMarks MarkBytes(const uint8_t* base) {
#if defined(__SSE2__)
  return MarkBytesSse2(base);
#else
  return MarkBytesPlain(base);
#endif
}

// The line ends of the n bytes from base, 64 to a word, for (n + 63) / 64
// words; 64 bytes behind the n must be readable (their values do not
// count). lf marks every LF; trouble marks every code 26 and every CR that
// is not right before an LF of the n bytes: a line without trouble ends in
// its LF or in CR LF and holds no other CR. The way of marking is the
// fastest this processor has (vector_level.h).
void MarkLines(const uint8_t* base, size_t n, uint64_t* lf, uint64_t* trouble);
// MarkLines with the marks of MarkBytes, for the tests to compare.
void MarkLinesWithMarkBytes(const uint8_t* base, size_t n, uint64_t* lf, uint64_t* trouble);
