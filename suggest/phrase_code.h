// How the translation memory keeps its phrases: their characters in a code
// of bytes where each ASCII character takes one byte and so does each of the
// pairs of ASCII characters most frequent in the phrases, which makes the
// phrases of a dictionary about two thirds of their size in UTF-8. A zero
// byte ends each phrase.
//
//   1 .. 127     that ASCII character
//   128 .. 239   pair number byte - 128 of the code
//   240 .. 253   with one byte 128 + v after it: the character 128 + 128 * (lead - 240) + v
//   254          with two bytes 128 + v1, 128 + v0: the character 1920 + 128 * v1 + v0
//   255          with three bytes: the character 128 * 128 * v2 + 128 * v1 + v0
//
// The character 0 has no code (the memory keeps it as another value).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace suggest {

inline constexpr size_t kPairs = 112;

struct PairCode {
  std::array<std::array<char, 2>, kPairs> pairs{};  // pair i: the characters of byte 128 + i
  std::vector<uint8_t> byte_of;                     // 128 * 128: the byte of pair (a, b) at a * 128 + b, 0 for none
};

// Counts the pairs of ASCII characters in a phrase; counts has 128 * 128
// places.
void count_pairs(std::u32string_view chars, std::vector<uint32_t>& counts);
// The code of the most frequent pairs counted (those counted at least twice).
PairCode pair_code(const std::vector<uint32_t>& counts);

// Writes the characters (none of them 0, each below 2^21) in the code and a
// zero byte after them; out has room for 4 * chars.size() + 1 bytes. Returns
// the end of what was written.
char* encode_phrase(const PairCode& code, std::u32string_view chars, char* out);
// The characters of a phrase written by encode_phrase (its bytes without the
// zero) into room for 2 * bytes.size() characters at out; returns how many.
size_t decode_phrase(const PairCode& code, std::string_view bytes, char32_t* out);

}  // namespace suggest
