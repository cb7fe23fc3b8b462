// LongString: the translator's text record. Positions 1..length hold the
// text; position 0 is a spare slot for a sentinel. Inside comment texts a
// carriage return is held as kCrCode (0) and a line feed as kLfCode (1).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#ifndef TRANSLATE_MAX_SYM
#define TRANSLATE_MAX_SYM 2000
#endif
#ifndef TRANSLATE_MAX_WORD
#define TRANSLATE_MAX_WORD 500
#endif
#ifndef TRANSLATE_MAX_CHAR
#define TRANSLATE_MAX_CHAR 80
#endif

inline constexpr int maxSize = 60000;  // characters in each text pool
inline constexpr int maxSym = TRANSLATE_MAX_SYM;    // longest text
inline constexpr int maxWord = TRANSLATE_MAX_WORD;  // most words in a piece
inline constexpr int maxChar = TRANSLATE_MAX_CHAR;  // words are shorter than this

static_assert(maxSym >= 1 && maxSym <= maxSize, "maxSym must fit a text pool");
static_assert(maxWord >= 1 && maxWord <= 65535, "maxWord must fit 16 bits");
static_assert(maxChar >= 2, "maxChar too small");

inline constexpr uint8_t kCrCode = 0;
inline constexpr uint8_t kLfCode = 1;

struct LongString {
  uint16_t length = 0;
  std::array<uint8_t, maxSym + 1> ch{};  // ch[1..length]

  std::string_view view() const {
    return {reinterpret_cast<const char*>(ch.data()) + 1, length};
  }
};

// Sets s to text (which must fit).
inline void SetText(LongString& s, std::string_view text) {
  s.length = static_cast<uint16_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) s.ch[i + 1] = static_cast<uint8_t>(text[i]);
}

inline LongString MakeLongString(std::string_view text) {
  LongString s;
  SetText(s, text);
  return s;
}
