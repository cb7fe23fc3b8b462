// The destination: the rewritten source as it is written, and the column
// its next byte goes to. Every write goes through here, so the column
// follows one rule (ColumnAfter) whoever writes: the copy of program text,
// the rewritten comments, the line comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bytefile.h"
#include "platform/codepage.h"
#include "translate/piece.h"

struct Destination {
  platform::OutFile file;
  int32_t column = 1;  // of the next byte written
  // Columns count characters: in UTF-8 a continuing byte takes none.
  platform::CodePage codePage = platform::CodePage::Cp437;
  // The line end of the source's first line, which a rewritten comment
  // wrapped at the line limit writes.
  LineBreak wrapLineEnd = LineBreak::CrLf;
};

// Whether the destination counts UTF-8 characters rather than bytes.
inline bool CountsUtf8(const Destination& d) { return d.codePage == platform::CodePage::Utf8; }

// The column after byte b written at column col, as EmitChar writes it: 0,
// 13, 1 and 10 (a carriage return and a line feed, or their codes in a
// comment's text) go to column 1, a tab to the next multiple of 8 plus 1,
// a continuing byte of a UTF-8 character (utf8) stays, any other byte
// takes one column.
inline int32_t ColumnAfter(int32_t col, uint8_t b, bool utf8) {
  if (b > 13) return col + 1 - static_cast<int32_t>(utf8 & ((b >> 6) == 2));
  switch (b) {
    case 0:
    case 1:
    case 10:
    case 13:
      return 1;
    case 9:
      return col + 8 - col % 8;
    default:
      return col + 1;
  }
}

// The column after the n bytes at bytes written from column col, as EmitChar
// writes them one by one: counted from the last line end among them.
int32_t ColumnAfterBytes(int32_t col, const uint8_t* bytes, size_t n, bool utf8);

// The slow path of EmitChar: the bytes 0 to 13.
void EmitControl(Destination& d, uint8_t b);

// Writes one byte and keeps the column (ColumnAfter): 0 and 13 are written
// as a carriage return, 1 and 10 as a line feed (so that a comment's line
// break codes come out as the line ends they stood for), any other byte as
// itself.
inline void EmitChar(Destination& d, uint8_t b) {
  if (b > 13) {
    platform::write_byte(d.file, b);
    d.column = ColumnAfter(d.column, b, CountsUtf8(d));
    return;
  }
  EmitControl(d, b);
}

// Writes one byte as it stands, also 0 and 1, which then take a column
// like any character: a line comment's text never gets a line break.
void EmitLiteral(Destination& d, uint8_t b);

void EmitText(Destination& d, std::string_view s);
// Writes n bytes as EmitChar writes them one by one (0 and 1 as line ends),
// in runs; the column after them, which the caller knows, is columnAfter.
void EmitRun(Destination& d, const uint8_t* bytes, size_t n, int32_t columnAfter);
// A line end: CR LF or LF alone; nothing for LineBreak::None.
void EmitLineEnd(Destination& d, LineBreak lineEnd);
