// The destination and its column.
#include "translate/destination.h"

void EmitControl(Destination& d, uint8_t b) {
  uint8_t written = b;
  if (b == 0) written = 13;
  if (b == 1) written = 10;
  platform::write_byte(d.file, written);
  d.column = ColumnAfter(d.column, b, false);
}

void EmitLiteral(Destination& d, uint8_t b) {
  if (b > 1) {
    EmitChar(d, b);
    return;
  }
  platform::write_byte(d.file, b);
  ++d.column;
}

void EmitText(Destination& d, std::string_view s) {
  for (char c : s) EmitChar(d, static_cast<uint8_t>(c));
}

void EmitLineEnd(Destination& d, LineBreak lineEnd) {
  if (lineEnd == LineBreak::None) return;
  if (lineEnd == LineBreak::CrLf) EmitChar(d, 13);
  EmitChar(d, 10);
}
