// Piece: one line of a comment on its way through translation. The piece
// loop cuts it from the comment and builds it; the sentence translation,
// the entry dialogue and the writer take it as it is.
#pragma once

#include <cstdint>

#include "translate/long_string.h"

// The line break that follows a piece in its comment: none (the last
// piece), the pair CR LF, or LF alone.
enum class LineBreak : uint8_t { None, CrLf, Lf };

struct Piece {
  LongString text;              // the line without its leading and trailing blanks
  uint16_t leadingBlanks = 0;   // blanks cut off in front
  uint16_t trailingBlanks = 0;  // blanks cut off at the end
  LineBreak lineBreak = LineBreak::None;  // the break that followed it in the comment
};

// A piece the dictionary cannot translate whole, found without asking (a
// report instead of questions): where it stands in its comment and what
// the dialogue would have asked about.
struct Gap {
  int line = 0;                 // line breaks before the piece in its comment
  uint16_t leadingBlanks = 0;   // of the piece
  LongString piece;             // trimmed
  LongString untranslated;      // the part without a known run at its start
};
