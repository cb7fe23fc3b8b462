// The destination and its column.
#include "translate/destination.h"

int32_t ColumnAfterBytes(int32_t col, const uint8_t* bytes, size_t n, bool utf8) {
  // Codes 0, 1, 10 and 13 set column 1 whatever came before them.
  size_t from = n;
  // Searches back for the last 0, 1, 10 or 13. The column is 1 after it, and only the bytes after
  // it go through ColumnAfter.
  while (from > 0) {
    const uint8_t b = bytes[from - 1];
    if (b == 10 || b == 13 || b <= 1) {
      col = 1;
      break;
    }
    --from;
  }
  for (size_t i = from; i < n; ++i) col = ColumnAfter(col, bytes[i], utf8);
  return col;
}

void EmitControl(Destination& d, uint8_t b) {
  uint8_t written = b;
  // Code 0 is written as a carriage return and code 1 as a line feed. The column follows the code
  // itself.
  if (b == 0) written = 13;
  if (b == 1) written = 10;
  platform::write_byte(d.file, written);
  d.column = ColumnAfter(d.column, b, false);
}

void EmitLiteral(Destination& d, uint8_t b) {
  // A literal 0 or 1 is written as the raw byte and takes one column, not a line break.
  if (b > 1) {
    EmitChar(d, b);
    return;
  }
  platform::write_byte(d.file, b);
  ++d.column;
}

void EmitRun(Destination& d, const uint8_t* bytes, size_t n, int32_t columnAfter) {
  size_t from = 0;
  for (size_t i = 0; i < n; ++i) {
    // Runs of bytes above 1 are written in one call. Each 0 or 1 splits the run and is written as
    // 13 or 10.
    if (bytes[i] > 1) continue;
    platform::write_bytes(d.file, bytes + from, i - from);
    platform::write_byte(d.file, bytes[i] == 0 ? 13 : 10);
    from = i + 1;
  }
  platform::write_bytes(d.file, bytes + from, n - from);
  // The column is the caller's, for example from ColumnAfterBytes. It is not computed here.
  d.column = columnAfter;
}

void EmitText(Destination& d, std::string_view s) {
  for (char c : s) EmitChar(d, static_cast<uint8_t>(c));
}

void EmitLineEnd(Destination& d, LineBreak lineEnd) {
  if (lineEnd == LineBreak::None) return;
  // CrLf writes 13 before the line feed. Any other kind except None writes the line feed alone.
  if (lineEnd == LineBreak::CrLf) EmitChar(d, 13);
  EmitChar(d, 10);
}
