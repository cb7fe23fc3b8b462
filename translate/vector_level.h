// Which vector instructions the marks of bytes (byte_marks.h, the
// scanner's marks of program text) use: SSE2 on every x86-64 processor,
// AVX2 (32 bytes at once) where the processor has it, chosen once when the
// program runs; byte by byte elsewhere.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TRANSLATE_AVX2_VERSIONS 1
#include <immintrin.h>
#else
#define TRANSLATE_AVX2_VERSIONS 0
#endif

// Whether this processor (and its system) runs AVX2.
inline bool HaveAvx2() {
#if TRANSLATE_AVX2_VERSIONS
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
#else
  return false;
#endif
}
