// The translation memory's code for its phrases.
#include "suggest/phrase_code.h"

#include <algorithm>
#include <numeric>

namespace suggest {

// Pairs overlap, so "aaa" adds two to the pair (a, a); a pair with a character of 128 or more is
// not counted. counts is indexed as a * 128 + b, so it must already hold 128 * 128 places.
void count_pairs(std::u32string_view chars, std::vector<uint32_t>& counts) {
  for (size_t i = 0; i + 1 < chars.size(); ++i)
    if (chars[i] < 128 && chars[i + 1] < 128) ++counts[chars[i] * 128 + chars[i + 1]];
}

PairCode pair_code(const std::vector<uint32_t>& counts) {
  std::vector<uint16_t> order(128 * 128);
  std::iota(order.begin(), order.end(), uint16_t{0});
  // The pairs are ranked by count, most first, and ties go to the lower index, so the same counts
  // always give the same code.
  std::partial_sort(order.begin(), order.begin() + kPairs, order.end(), [&counts](uint16_t a, uint16_t b) {
    return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
  });
  PairCode code;
  code.byte_of.assign(128 * 128, 0);
  // The loop stops at the first pair counted fewer than twice. Later pair slots stay zero and
  // their bytes are never written, because byte_of of 0 means "no pair".
  for (size_t i = 0; i < kPairs && counts[order[i]] >= 2; ++i) {
    const uint16_t pair = order[i];
    code.pairs[i] = {static_cast<char>(pair / 128), static_cast<char>(pair % 128)};
    code.byte_of[pair] = static_cast<uint8_t>(128 + i);
  }
  return code;
}

char* encode_phrase(const PairCode& code, std::u32string_view chars, char* out) {
  auto put = [&out](unsigned byte) { *out++ = static_cast<char>(byte); };
  const bool pairs = !code.byte_of.empty();
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t ch = chars[i];
    if (ch < 128) {
      // Pairing is greedy from the left. With both "ab" and "bc" coded, "abc" becomes the byte of
      // "ab" and then a plain "c".
      if (pairs && i + 1 < chars.size() && chars[i + 1] < 128) {
        const uint8_t byte = code.byte_of[ch * 128 + chars[i + 1]];
        if (byte != 0) {
          put(byte);
          ++i;
          continue;
        }
      }
      put(ch);
    } else if (ch < 1920) {
      // For example 200 gives 240 + 72 / 128 = 240 and then 128 + 72 = 200. The highest, 1919,
      // gives lead 240 + 13 = 253.
      put(240 + (ch - 128) / 128);
      put(128 + (ch - 128) % 128);
    } else if (ch < 1920 + 128 * 128) {
      // This covers 1920 up to 1920 + 16383, with two 7-bit digits.
      put(254);
      put(128 + (ch - 1920) / 128);
      put(128 + (ch - 1920) % 128);
    } else {
      // Three 7-bit digits hold 21 bits, which is why the characters must stay below 2^21.
      put(255);
      put(128 + ((ch >> 14) & 127));
      put(128 + ((ch >> 7) & 127));
      put(128 + (ch & 127));
    }
  }
  put(0);
  return out;
}

size_t decode_phrase(const PairCode& code, std::string_view bytes, char32_t* out) {
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = at + bytes.size();
  char32_t* const first = out;
  // Each lead byte has its continuation bytes after it: the code was written
  // by encode_phrase, so they are there.
  while (at < end) {
    const unsigned byte = *at++;
    if (byte < 128) {
      *out++ = byte;
    } else if (byte < 240) {
      // One byte gives two characters here, which is why out needs room for 2 * bytes.size()
      // characters.
      const auto& pair = code.pairs[byte - 128];
      *out++ = static_cast<unsigned char>(pair[0]);
      *out++ = static_cast<unsigned char>(pair[1]);
    } else if (byte < 254) {
      *out++ = 128 + 128 * (byte - 240) + (at[0] - 128u);
      at += 1;
    } else if (byte == 254) {
      *out++ = 1920 + 128 * (at[0] - 128u) + (at[1] - 128u);
      at += 2;
    } else {
      *out++ = ((at[0] - 128u) << 14) | ((at[1] - 128u) << 7) | (at[2] - 128u);
      at += 3;
    }
  }
  return static_cast<size_t>(out - first);
}

}  // namespace suggest
