// How alike two phrases are, as translation memories measure it: twice the
// characters of a longest common subsequence over the characters of both,
// letter case ignored. Characters are code points of UTF-8 text, so "ä" is
// one character as "a" is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suggest/case_fold.h"

namespace suggest {

// Appends the characters of UTF-8 text, each with fold_case applied. A byte
// that starts no character counts as one character of its own, 0x110000 +
// the byte, which no real character equals.
void fold_text(std::string_view utf8, std::u32string& out);
// The same into room for utf8.size() characters at out; returns how many it
// wrote.
size_t fold_text(std::string_view utf8, char32_t* out);

// The characters of one text as bit masks, for measuring it against many
// others: bit i of a character's mask (word i / 64, bit i % 64) is set where
// the text holds that character at position i.
struct CharMasks {
  size_t length = 0;  // characters of the text
  size_t words = 0;   // 64-bit words per mask
  // Row r (from 1) of the masks: masks[(r - 1) * words ...].
  std::vector<uint64_t> masks;
  std::array<uint32_t, 256> low_row{};                   // a character below 256: its row, 0 for none
  std::vector<std::pair<char32_t, uint32_t>> high_rows;  // the others, by character
};
CharMasks char_masks(std::u32string_view text);

// The length of a longest common subsequence of the text of `a` and b (b's
// characters compared as they are). Bit-parallel: a.words word steps per
// character of b that the text holds, none for the others.
size_t common_characters(const CharMasks& a, std::u32string_view b);
// The same for two texts; the masks are made of the shorter one.
size_t common_characters(std::u32string_view a, std::u32string_view b);

// 2 · common / (length_a + length_b) in per cent, rounded down; 100 when
// both are empty.
int likeness_percent(size_t common, size_t length_a, size_t length_b);
// How alike two UTF-8 phrases are, in per cent (rounded down), letter case
// ignored.
int likeness(std::string_view a, std::string_view b);

}  // namespace suggest
