// The source scanner: copies program text, string literals and compiler
// directives to the destination and takes out the text of each ordinary
// comment: between braces, between "(*" and "*)", or from "//" to the end
// of its line.
#pragma once

#include <cstdint>

#include "platform/bytefile.h"
#include "translate/translator.h"

// What NextComment found besides the comment's text.
struct FoundComment {
  int32_t column = 1;     // destination column of the opening delimiter
  bool line = false;      // a line comment: "//" and any further "/" to the line end
  uint16_t slashes = 0;   // of a line comment's opener, 2 or more
};

// Copies program text to the destination until an ordinary comment has been
// read (its text in `text`) or the source has ended (`text` empty, no line
// comment).
//
// A block comment's text holds a carriage return as kCrCode and a line feed
// as kLfCode. A line comment's text is its bytes as they stand, after the
// opener up to its line end (the LF, or the CR LF pair, both left in the
// source as program text) or to the end of the source; quotes, braces and
// "(*" in it are text. "//" inside a string literal or another comment is
// theirs.
//
// A source that ends inside a string literal has had every byte copied. A
// source that ends inside a comment (also right after a "*" of a "(*"
// comment) gets that comment copied as it stood: its opening delimiter and
// every byte read, with no closing delimiter added and nothing translated;
// `text` is then empty.
FoundComment NextComment(Translator& t, LongString& text);
// Appends c to text, CR and LF as kCrCode and kLfCode; FatalCode::CommentTooLong
// past maxSym.
void AppendCommentChar(Translator& t, LongString& text, uint8_t c);

// The slow path of EmitChar: the bytes 0 to 13.
void EmitControl(Translator& t, uint8_t b);

// Writes one byte to the destination and keeps outputColumn: 0 and 13 are
// written as a carriage return (column 1), 1 and 10 as a line feed (column 1
// too, for sources whose lines end in a line feed alone), a tab advances to
// the next multiple of 8, any other byte by one (a continuing byte of a
// UTF-8 character by none).
inline void EmitChar(Translator& t, uint8_t b) {
  if (b > 13) {
    platform::write_byte(t.destFile, b);
    t.outputColumn += 1 - (t.utf8Columns & static_cast<uint8_t>((b >> 6) == 2));
    return;
  }
  EmitControl(t, b);
}
