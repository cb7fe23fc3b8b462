// Sentence translation: one piece of a comment into its translation, pass
// by pass, through the whole-text lookup or the longest leading run of known
// words; the entry dialogue when no run is known.
#pragma once

#include "translate/long_string.h"
#include "translate/piece.h"
#include "translate/translator.h"

// The translation of piece.text (the side-2 phrases of the runs found, end
// to end). A piece that needs an entry the dictionary lacks goes through the
// dialogue, which adds it, and is then translated again from its start.
LongString TranslateSentence(Translator& t, const Piece& piece);
// Appends source to dest; FatalCode::CommentTooLong past maxSym.
void AppendText(Translator& t, LongString& dest, const LongString& source);
