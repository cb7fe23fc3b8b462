// Piece: one line of a comment on its way through translation. The piece
// loop cuts it from the comment and builds it; the sentence translation,
// the entry dialogue and the writer take it as it is.
#pragma once

#include <cstdint>

#include "translate/long_string.h"

struct Piece {
  LongString text;              // the line without its leading and trailing blanks
  uint16_t leadingBlanks = 0;   // blanks cut off in front
  uint16_t trailingBlanks = 0;  // blanks cut off at the end
  bool lineBreakAfter = false;  // a line break followed it in the comment
};
