/*
 * Formats integers in decimal straight into a caller's buffer, two digits at a time from a table
 * of digit pairs; the string helpers are built on these.
 */
#include "dumper/numbers.h"

#include <cstring>

namespace dumper {

namespace {

// Pair n sits at offset 2n, from "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

// Digits are built backwards from the end of tmp, then copied; 24 bytes hold the 20 digits of the
// largest 64-bit value. Example 1234: pair "34", then v is 12, giving "12" in front.
char* put_unsigned(char* p, std::uint64_t v) {
  char tmp[24];
  char* end = tmp + sizeof tmp;
  char* q = end;
  while (v >= 100) {
    unsigned pair = static_cast<unsigned>(v % 100);
    v /= 100;
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * pair, 2);
  }
  if (v >= 10) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * v, 2);
  } else {
    *--q = static_cast<char>('0' + v);
  }
  std::size_t n = static_cast<std::size_t>(end - q);
  std::memcpy(p, q, n);
  return p + n;
}

char* put_signed(char* p, std::int64_t v) {
  if (v < 0) {
    *p++ = '-';
    // Negating in unsigned arithmetic turns the most negative int64 into 9223372036854775808
    // without overflow.
    return put_unsigned(p, static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v));
  }
  return put_unsigned(p, static_cast<std::uint64_t>(v));
}

std::string number_text(std::int64_t v) {
  char buf[24];
  return std::string(buf, put_signed(buf, v));
}

// For example 7 becomes "   7", -12 becomes " -12", and 12345 stays as it is.
std::string number_text4(std::int64_t v) {
  std::string s = number_text(v);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

}  // namespace dumper
