// Sentence translation: one comment piece into translatedText, pass by pass,
// through the whole-text lookup or the longest leading run of known words;
// the entry dialogue when no run is known.
#include "translate/sentence.h"

#include <cstring>

#include "translate/dialogue.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"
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

// Looks up the first `length` characters of text. text.length is changed for
// the lookup only, so no copy of the text is made.
const PhraseEntry* FindPrefix(const PhraseTable& table, LongString& text, uint16_t length) {
  const uint16_t whole = text.length;
  text.length = length;
  const PhraseEntry* entry = FindPhrase(table, text);
  text.length = whole;
  return entry;
}

// Appends the side-2 phrase of ref to translatedText straight from its pool,
// with the checks of AppendText.
void AppendSide2(Translator& t, const PairRef& ref) {
  const uint16_t length = ref.length[2];
  if (length == 0) return;
  LongString& dest = t.translatedText;
  if (dest.length + length > maxSym) FatalError(t, 2);
  std::memcpy(&dest.ch[dest.length + 1], &t.table.pool2.chars[ref.start[2]], length);
  dest.length = static_cast<uint16_t>(dest.length + length);
}

}  // namespace

bool IsSeparatorChar(uint8_t c) {
  const CharClass k = kClasses.of[c];
  return k == CharClass::Blank || k == CharClass::Break;
}

void SplitWords(Translator& t, const LongString& text, WordEnds& wordEnds) {
  const int length = text.length;
  int n = 0;
  int i = 1;
  while (i <= length) {
    const int first = i;
    const CharClass k = kClasses.of[text.ch[i]];
    while (i <= length && kClasses.of[text.ch[i]] == k) ++i;
    if (n == maxWord || i - first >= maxChar) FatalError(t, 4);
    ++n;
    wordEnds[n] = static_cast<uint16_t>(i - 1);
  }
  wordEnds[0] = static_cast<uint16_t>(n);
}

void AppendText(Translator& t, LongString& dest, const LongString& source) {
  if (source.length == 0) return;
  if (dest.length + source.length > maxSym) FatalError(t, 2);
  std::memcpy(&dest.ch[dest.length + 1], &source.ch[1], source.length);
  dest.length = static_cast<uint16_t>(dest.length + source.length);
}

void ShowProgress(Translator& t, uint16_t count) {
  platform::Console& con = t.con;
  const int col = platform::con_col(con);
  const int line = platform::con_line(con);
  platform::con_progress(con, true);
  platform::con_write_number(con, count, 5);
  platform::con_goto(con, col, line);
  platform::con_progress(con, false);
}

void TranslateSentence(Translator& t, const LongString& text) {
  WordEnds wordEnds;
  LongString current = text;
  for (;;) {
    // Start of a pass.
    ShowProgress(t, current.length);
    if (current.length == 0 || current.ch[1] == '$') {
      AppendText(t, t.translatedText, current);
      return;
    }
    for (;;) {
      if (const PhraseEntry* whole = FindPhrase(t.table, current)) {
        AppendSide2(t, whole->ref);
        return;
      }
      SplitWords(t, current, wordEnds);
      const int n = wordEnds[0];
      int best = 0;
      PairRef bestRef;
      for (int k = 1; k <= n; ++k) {
        if (const PhraseEntry* run = FindPrefix(t.table, current, wordEnds[k])) {
          best = k;
          bestRef = run->ref;
        }
      }
      if (best == 0) {
        AskForEntry(t, current);
        current = t.commentText;
        t.translatedText.length = 0;
        continue;  // the whole piece again, from the whole-text lookup
      }
      AppendSide2(t, bestRef);
      const int start = wordEnds[best] + 1;
      const int end = wordEnds[n];
      if (start > end) return;
      const int rest = end - start + 1;
      std::memmove(&current.ch[1], &current.ch[start], rest);
      current.length = static_cast<uint16_t>(rest);
      break;  // next pass
    }
  }
}
