// Sentence translation: one piece of a comment into its translation, pass
// by pass, through the whole-text lookup or the longest leading run of known
// words; the entry dialogue when no run is known.
#pragma once

#include "translate/long_string.h"
#include "translate/piece.h"
#include "translate/translator.h"

// How a piece's translation ended.
enum class SentenceEnd {
  Translated,    // every run found, after the dialogue where one was missing
  Stopped,       // the user stopped at a question of the dialogue
  Untranslated,  // a run was missing and no question was to be asked
};
// The translation and how it ended; after Stopped and Untranslated the
// text is the piece as it stands, as dummy mode writes it, and nothing
// was added.
struct Translation {
  LongString text;
  SentenceEnd end = SentenceEnd::Translated;
  LongString untranslated;  // after Untranslated: the part the dialogue would have asked about
};

// The translation of piece.text (the side-2 phrases of the runs found, end
// to end). When the dictionary lacks a run and ask is set, the dialogue asks
// for an entry, adds it, and the piece is translated again from its start.
Translation TranslateSentence(Translator& t, const Piece& piece, bool ask);
// Appends source to dest; FatalCode::CommentTooLong past maxSym.
void AppendText(Translator& t, LongString& dest, const LongString& source);
