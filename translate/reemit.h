// The piece loop: a comment cut at its line breaks into pieces, each piece
// translated, shown and written back as a comment of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "translate/long_string.h"
#include "translate/destination.h"
#include "translate/piece.h"
#include "translate/translator.h"

// Translates, shows and writes every piece of comment, whose opening
// delimiter stood at column `column` of the destination; the dialogue asks
// for what the dictionary lacks when ask is set. True when the user stopped
// at a question: the pieces after it were translated without questions.
// Without asking, gaps (when given) gets every piece that would have been
// asked about; pieces counts the pieces (when given).
[[nodiscard]] bool TranslatePieces(Translator& t, const LongString& comment, int32_t column, bool ask,
                                   std::vector<Gap>* gaps = nullptr, size_t* pieces = nullptr);
// Cuts the blanks off both ends of s and counts them.
void TrimBlanks(LongString& s, uint16_t& leading, uint16_t& trailing);
void PadRight(Translator& t, LongString& s, uint16_t n);  // FatalCode::CommentTooLong past maxSym
void PadLeft(Translator& t, LongString& s, uint16_t n);   // FatalCode::CommentTooLong past maxSym
// Writes s as a comment (or consecutive comments) from startColumn, in
// segments that end at column 511 at the latest (a wrap writes the line end
// of the source's first line); the line break `after` behind each segment.
// The column is startColumn again afterwards.
void WriteComment(Destination& dest, const LongString& s, int32_t startColumn, LineBreak after);
