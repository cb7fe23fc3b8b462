// Line comments ("//" to the end of the line): the whole text is one piece,
// translated like any other and written back as the opener, the blanks it
// had after the opener, the translation and the blanks it had at its end.
// Nothing follows on the line, so there is no padding and no wrap; a line
// comment whose translation is itself comes out byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "translate/long_string.h"
#include "translate/piece.h"
#include "translate/translator.h"

// Translates, shows and writes the line comment whose text (bytes as they
// stand) and opener of `slashes` "/" the scanner found; the dialogue asks for what the
// dictionary lacks when ask is set. An empty text shows nothing. True when
// the user stopped at a question. Without asking, gaps and pieces as for
// TranslatePieces.
[[nodiscard]] bool TranslateLineComment(Translator& t, const LongString& text, uint16_t slashes, bool ask,
                                        std::vector<Gap>* gaps = nullptr, size_t* pieces = nullptr);
