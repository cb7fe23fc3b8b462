// The source scanner: copies program text, string literals and compiler
// directives to the destination and takes out the text of each ordinary
// comment: between braces, between "(*" and "*)", or from "//" to the end
// of its line.
#pragma once

#include <cstdint>

#include "translate/translator.h"

// What NextComment found besides the comment's text.
struct FoundComment {
  int32_t column = 1;     // destination column of the opening delimiter
  int64_t offset = 0;     // source offset of the opening delimiter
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
