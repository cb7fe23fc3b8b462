// Line comments ("//" to the end of the line): the whole text is one piece,
// translated like any other and written back as the opener, the blanks it
// had after the opener, the translation and the blanks it had at its end.
// Nothing follows on the line, so there is no padding and no wrap; a line
// comment whose translation is itself comes out byte for byte.
#pragma once

#include "translate/long_string.h"
#include "translate/scanner.h"
#include "translate/translator.h"

// Translates, shows and writes the line comment whose text (bytes as they
// stand) and opener NextComment found. An empty text shows nothing.
void TranslateLineComment(Translator& t, const LongString& text, const FoundComment& found);
