// The word split: runs of one character class.
#include "translate/words.h"

#include "translate/word_chars.h"

namespace {

enum class CharClass : uint8_t { Word, Blank, Break, Other };

// The class of every byte: wordChars, the blank, the other separators
// (codes 0, 1, 9, 10, 13) and everything else.
struct ClassTable {
  CharClass of[256];
  constexpr explicit ClassTable(const WordCharTable& words) : of{} {
    for (int c = 0; c < 256; ++c) of[c] = words.is[c] ? CharClass::Word : CharClass::Other;
    of[32] = CharClass::Blank;
    for (int c : {0, 1, 9, 10, 13}) of[c] = CharClass::Break;
  }
};
constexpr ClassTable kClasses{kWordChars};
constexpr ClassTable kClasses1252{kWordChars1252};

// The class of the character at position i (1-based) of text in UTF-8 and
// the position after it.
CharClass Utf8ClassAt(const LongString& text, int i, int& next) {
  const uint8_t b = text.ch[i];
  if (b < 0x80) {
    next = i + 1;
    return kClasses.of[b];
  }
  size_t pos = static_cast<size_t>(i - 1);
  char32_t ch = 0;
  const bool ok = platform::decode_char(platform::CodePage::Utf8, text.view(), pos, ch);
  next = static_cast<int>(pos) + 1;
  return ok && platform::is_non_ascii_letter(ch) ? CharClass::Word : CharClass::Other;
}

// The split itself: classAt(i, next) gives the class of the character at
// position i and sets next to the position after it.
template <typename ClassAt>
bool Split(const LongString& text, int upTo, WordEnds& wordEnds, ClassAt classAt) {
  const int length = text.length;
  wordEnds.assign(1, 0);
  int n = 0;
  int i = 1;
  while (i <= length && i <= upTo) {
    const int first = i;
    int next = 0;
    const CharClass k = classAt(i, next);
    i = next;
    while (i <= length && classAt(i, next) == k) i = next;
    if (n == maxWord || i - first >= maxChar) return false;
    ++n;
    wordEnds.push_back(static_cast<uint16_t>(i - 1));
  }
  wordEnds[0] = static_cast<uint16_t>(n);
  return true;
}

}  // namespace

bool IsSeparatorChar(uint8_t c) {
  const CharClass k = kClasses.of[c];
  return k == CharClass::Blank || k == CharClass::Break;
}

bool SplitWords(const LongString& text, WordEnds& wordEnds, platform::CodePage cp, int upTo) {
  if (cp == platform::CodePage::Utf8) {
    return Split(text, upTo, wordEnds, [&text](int i, int& next) { return Utf8ClassAt(text, i, next); });
  }
  const ClassTable& classes = cp == platform::CodePage::Cp1252 ? kClasses1252 : kClasses;
  return Split(text, upTo, wordEnds, [&](int i, int& next) {
    next = i + 1;
    return classes.of[text.ch[i]];
  });
}

bool HoldsLetter(const LongString& text, int first, int last, platform::CodePage cp) {
  return HoldsLetter(text.view().substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)), cp);
}

bool HoldsLetter(std::string_view view, platform::CodePage cp) {
  size_t pos = 0;
  while (pos < view.size()) {
    const auto b = static_cast<uint8_t>(view[pos]);
    if (b < 0x80) {
      if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') return true;
      ++pos;
      continue;
    }
    char32_t ch = 0;
    if (platform::decode_char(cp, view, pos, ch) && platform::is_non_ascii_letter(ch)) return true;
  }
  return false;
}
