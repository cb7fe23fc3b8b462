#pragma once

#include <cstdint>

#include "translate/translator.h"

// Copies program text to the destination until an ordinary comment has been
// read (its text in `text`) or the source has ended (`text` empty).
void NextComment(Translator& t, LongString& text);
void AppendCommentChar(Translator& t, LongString& text, uint8_t c);
// Writes one byte to the destination and keeps outputColumn.
void EmitChar(Translator& t, uint8_t b);
