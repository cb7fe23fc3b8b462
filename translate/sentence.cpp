// Sentence translation, pass by pass.
#include "translate/sentence.h"

#include <cstring>

#include "translate/console_text.h"
#include "translate/dialogue.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"
#include "translate/words.h"

namespace {

// Looks up the first `length` characters of text. text.length is changed for
// the lookup only, so no copy of the text is made.
const PhraseEntry* FindPrefix(const PhraseTable& table, LongString& text, uint16_t length) {
  const uint16_t whole = text.length;
  text.length = length;
  const PhraseEntry* entry = FindPhrase(table, text);
  text.length = whole;
  return entry;
}

// Appends the side-2 phrase of ref to dest straight from its pool, with the
// checks of AppendText.
void AppendSide2(Translator& t, LongString& dest, const PairRef& ref) {
  const uint16_t length = ref.length[2];
  if (length == 0) return;
  if (dest.length + length > maxSym) FatalError(t, FatalCode::CommentTooLong);
  Reserve(dest, dest.length + length);
  std::memcpy(&dest.ch[dest.length + 1], &t.table.pool2.chars[ref.start[2]], length);
  dest.length = static_cast<uint16_t>(dest.length + length);
}

}  // namespace

void AppendText(Translator& t, LongString& dest, const LongString& source) {
  if (source.length == 0) return;
  if (dest.length + source.length > maxSym) FatalError(t, FatalCode::CommentTooLong);
  Reserve(dest, dest.length + source.length);
  std::memcpy(&dest.ch[dest.length + 1], &source.ch[1], source.length);
  dest.length = static_cast<uint16_t>(dest.length + source.length);
}

Translation TranslateSentence(Translator& t, const Piece& piece, bool ask) {
  Translation result;
  LongString& translation = result.text;
  WordEnds wordEnds;
  LongString current = piece.text;
  // The first split checks the whole piece (its words and their lengths);
  // each later pass starts at a word end of it, so it only splits as far as
  // the longest phrase reaches: no longer prefix can be found.
  bool checked = false;
  for (;;) {
    // Start of a pass.
    ShowProgress(t.con, current.length);
    if (current.length == 0 || current.ch[1] == '$') {
      AppendText(t, translation, current);
      return result;
    }
    for (;;) {
      if (const PhraseEntry* whole = FindPhrase(t.table, current)) {
        AppendSide2(t, translation, whole->ref);
        return result;
      }
      const int upTo = checked ? t.table.longest : INT32_MAX;
      if (!SplitWords(current, wordEnds, t.sourceCodePage, upTo)) FatalError(t, FatalCode::SentenceTooBig);
      checked = true;
      const int n = wordEnds[0];
      int best = 0;
      PairRef bestRef;
      for (int k = 1; k <= n && wordEnds[k] <= t.table.longest; ++k) {
        if (const PhraseEntry* run = FindPrefix(t.table, current, wordEnds[k])) {
          best = k;
          bestRef = run->ref;
        }
      }
      int taken = 0;  // characters of current translated in this pass
      if (best > 0) {
        AppendSide2(t, translation, bestRef);
        taken = wordEnds[best];
      } else if (!HoldsLetter(current, 1, wordEnds[1], t.sourceCodePage)) {
        // A word without letters (a row of stars, a box line, a number)
        // that no entry covers stands for itself, as a built-in entry
        // would: nothing is asked or added.
        taken = wordEnds[1];
        const uint16_t whole = current.length;
        current.length = static_cast<uint16_t>(taken);
        AppendText(t, translation, current);
        current.length = whole;
      } else {
        const bool added = ask && AskForEntry(t, piece, current) == EntryResult::Added;
        if (!added) {
          if (!ask) result.untranslated = current;
          result.text = piece.text;
          result.end = ask ? SentenceEnd::Stopped : SentenceEnd::Untranslated;
          return result;
        }
        current = piece.text;
        translation.length = 0;
        continue;  // the whole piece again, from the whole-text lookup
      }
      const int start = taken + 1;
      const int end = current.length;
      if (start > end) return result;
      const int rest = end - start + 1;
      std::memmove(&current.ch[1], &current.ch[start], rest);
      current.length = static_cast<uint16_t>(rest);
      break;  // next pass
    }
  }
}
