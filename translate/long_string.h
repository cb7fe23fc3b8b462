// LongString: the translator's text record. Positions 1..length hold the
// text; position 0 is a spare slot for a sentinel. Inside block comment texts
// a carriage return is held as kCrCode (0) and a line feed as kLfCode (1).
//
// The limits. By default a comment, piece, phrase or typed answer may hold
// up to 60000 characters, a piece as many words and a word as many
// characters, and each text pool of the dictionary grows up to 64 MB. A
// build with TRANSLATE_LIMITS_DOS has the DOS program's limits exactly:
// 2000 characters, 500 words, words shorter than 80 characters, pools of
// 60000 characters and answers cut at 255. TRANSLATE_MAX_SYM, _WORD and
// _CHAR set one limit each.
//
// Storage grows with the text: a LongString holds room for its length and
// kSlack characters more, so that up to 8 characters from position 1 on,
// and 16 from position length + 1 on, can always be read or written in one
// move. Whatever makes a text longer makes room first (Reserve, AppendByte).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#ifndef TRANSLATE_LIMITS_DOS
#define TRANSLATE_LIMITS_DOS 0
#endif
#if TRANSLATE_LIMITS_DOS
#define TRANSLATE_DEFAULT_SYM 2000
#define TRANSLATE_DEFAULT_WORD 500
#define TRANSLATE_DEFAULT_CHAR 80
#else
#define TRANSLATE_DEFAULT_SYM 60000
#define TRANSLATE_DEFAULT_WORD 60000
#define TRANSLATE_DEFAULT_CHAR 60001  // a word of 60000 characters is shorter than this
#endif
#ifndef TRANSLATE_MAX_SYM
#define TRANSLATE_MAX_SYM TRANSLATE_DEFAULT_SYM
#endif
#ifndef TRANSLATE_MAX_WORD
#define TRANSLATE_MAX_WORD TRANSLATE_DEFAULT_WORD
#endif
#ifndef TRANSLATE_MAX_CHAR
#define TRANSLATE_MAX_CHAR TRANSLATE_DEFAULT_CHAR
#endif

inline constexpr bool kDosLimits = TRANSLATE_LIMITS_DOS != 0;
inline constexpr int64_t maxSize = kDosLimits ? 60000 : int64_t{64} << 20;  // characters in each text pool
inline constexpr int maxSym = TRANSLATE_MAX_SYM;    // longest text
inline constexpr int maxWord = TRANSLATE_MAX_WORD;  // most words in a piece
inline constexpr int maxChar = TRANSLATE_MAX_CHAR;  // words are shorter than this
// The longest typed answer: the rest of a longer one is dropped.
inline constexpr int maxAnswer = kDosLimits ? 255 : maxSym;

static_assert(maxSym >= 1 && maxSym <= 60000 && maxSym <= maxSize, "maxSym must fit 16 bits and a text pool");
static_assert(maxWord >= 1 && maxWord <= 65535, "maxWord must fit 16 bits");
static_assert(maxChar >= 2, "maxChar too small");
static_assert(maxSize <= UINT32_MAX - 1, "pool positions must fit 32 bits");

inline constexpr uint8_t kCrCode = 0;
inline constexpr uint8_t kLfCode = 1;

struct LongString {
  // Room beyond the text that may always be read or written (see above).
  static constexpr size_t kSlack = 16;

  uint16_t length = 0;
  std::vector<uint8_t> ch = std::vector<uint8_t>(1 + kSlack + 48);  // ch[1..length], then room

  LongString() = default;
  // A copy takes the text, not the room the original grew to.
  LongString(const LongString& other)
      : length(other.length), ch(other.ch.begin(), other.ch.begin() + static_cast<std::ptrdiff_t>(other.length + 1 + kSlack)) {}
  LongString& operator=(const LongString& other) {
    if (this == &other) return *this;
    const size_t used = other.length + 1 + kSlack;
    if (ch.size() < used) ch.resize(used);
    std::copy(other.ch.begin(), other.ch.begin() + static_cast<std::ptrdiff_t>(used), ch.begin());
    length = other.length;
    return *this;
  }

  std::string_view view() const {
    return {reinterpret_cast<const char*>(ch.data()) + 1, length};
  }
};

// Makes room for a text of `newLength` characters (at most maxSym); the
// text so far stays.
inline void Reserve(LongString& s, size_t newLength) {
  const size_t need = newLength + 1 + LongString::kSlack;
  if (s.ch.size() >= need) return;
  s.ch.resize(std::max(need, std::min(2 * s.ch.size(), static_cast<size_t>(maxSym) + 1 + LongString::kSlack)));
}

// Appends one character; the caller has checked maxSym.
inline void AppendByte(LongString& s, uint8_t c) {
  if (s.length + 1 + LongString::kSlack >= s.ch.size()) Reserve(s, s.length + 1u);
  s.ch[++s.length] = c;
}

// Sets s to text (which must fit).
inline void SetText(LongString& s, std::string_view text) {
  Reserve(s, text.size());
  s.length = static_cast<uint16_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) s.ch[i + 1] = static_cast<uint8_t>(text[i]);
}

inline LongString MakeLongString(std::string_view text) {
  LongString s;
  SetText(s, text);
  return s;
}
