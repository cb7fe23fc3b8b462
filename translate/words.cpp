// The word split: runs of one character class.
#include "translate/words.h"

#include "translate/word_chars.h"

namespace {

enum class CharClass : uint8_t { Word, Blank, Break, Other };

// The class of every byte: wordChars, the blank, the other separators
// (codes 0, 1, 9, 10, 13) and everything else.
struct ClassTable {
  CharClass of[256];
  constexpr ClassTable() : of{} {
    for (int c = 0; c < 256; ++c) of[c] = kWordChars.is[c] ? CharClass::Word : CharClass::Other;
    of[32] = CharClass::Blank;
    for (int c : {0, 1, 9, 10, 13}) of[c] = CharClass::Break;
  }
};
constexpr ClassTable kClasses;

}  // namespace

bool IsSeparatorChar(uint8_t c) {
  const CharClass k = kClasses.of[c];
  return k == CharClass::Blank || k == CharClass::Break;
}

bool SplitWords(const LongString& text, WordEnds& wordEnds) {
  const int length = text.length;
  wordEnds.assign(1, 0);
  int n = 0;
  int i = 1;
  while (i <= length) {
    const int first = i;
    const CharClass k = kClasses.of[text.ch[i]];
    while (i <= length && kClasses.of[text.ch[i]] == k) ++i;
    if (n == maxWord || i - first >= maxChar) return false;
    ++n;
    wordEnds.push_back(static_cast<uint16_t>(i - 1));
  }
  wordEnds[0] = static_cast<uint16_t>(n);
  return true;
}
