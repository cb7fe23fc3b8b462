// The marks of line ends over a stretch of bytes, in the fastest way the
// processor has.
#include "translate/byte_marks.h"

#include "translate/vector_level.h"

namespace {

// From the marks of one word: its LFs and its trouble (see MarkLines).
[[gnu::always_inline]] inline void StoreLineMarks(const uint8_t* base, size_t n, size_t at, uint64_t lfBits,
                                                  uint64_t crBits, uint64_t endBits, uint64_t* lf, uint64_t* trouble) {
  const uint64_t valid = n - at >= kMarkedBytes ? ~uint64_t{0} : (uint64_t{1} << (n - at)) - 1;
  const uint64_t lfs = lfBits & valid;
  // A CR in the word's last place: the next word's first byte decides.
  const uint64_t lfAfterLast = static_cast<uint64_t>(at + kMarkedBytes < n && base[at + kMarkedBytes] == kMarkLf) << 63;
  lf[at / kMarkedBytes] = lfs;
  trouble[at / kMarkedBytes] = (endBits | (crBits & ~((lfs >> 1) | lfAfterLast))) & valid;
}

#if TRANSLATE_AVX2_VERSIONS
constexpr size_t kPrefetchAhead = 1024;

// 32 bytes at once.
[[gnu::target("avx2")]] void MarkLinesAvx2(const uint8_t* base, size_t n, uint64_t* lf, uint64_t* trouble) {
  const __m256i lfByte = _mm256_set1_epi8(static_cast<char>(kMarkLf));
  const __m256i crByte = _mm256_set1_epi8(static_cast<char>(kMarkCr));
  const __m256i endByte = _mm256_set1_epi8(static_cast<char>(kMarkEndOfFile));
  for (size_t at = 0; at < n; at += kMarkedBytes) {
    // The bytes a little ahead are asked for now: the file's pages lie
    // anywhere in memory, where the processor's own look ahead stops. The
    // address is a hint only, worked out as a number (it may lie beyond
    // the bytes).
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(base) + at + kPrefetchAhead), _MM_HINT_T0);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + at + 32));
    const uint64_t lfBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lfByte))) |
                            uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lfByte)))} << 32;
    const uint64_t crBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, crByte))) |
                            uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, crByte)))} << 32;
    const uint64_t endBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, endByte))) |
        uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, endByte)))} << 32;
    StoreLineMarks(base, n, at, lfBits, crBits, endBits, lf, trouble);
  }
}
#endif

}  // namespace

void MarkLinesWithMarkBytes(const uint8_t* base, size_t n, uint64_t* lf, uint64_t* trouble) {
  for (size_t at = 0; at < n; at += kMarkedBytes) {
    const ByteMarks m = MarkBytes(base + at);
    StoreLineMarks(base, n, at, m.lf, m.cr, m.endMark, lf, trouble);
  }
}

void MarkLines(const uint8_t* base, size_t n, uint64_t* lf, uint64_t* trouble) {
#if TRANSLATE_AVX2_VERSIONS
  if (HaveAvx2()) {
    MarkLinesAvx2(base, n, lf, trouble);
    return;
  }
#endif
  MarkLinesWithMarkBytes(base, n, lf, trouble);
}
