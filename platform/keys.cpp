// Key sequences of terminals to PC key codes.
#include "platform/keys.h"

namespace platform {

namespace {

KeyDecode scan(int consumed, int code) { return {consumed, 0, code, 0}; }
KeyDecode plain(int consumed, int code) { return {consumed, code, -1, static_cast<char32_t>(code)}; }
// A typed character beyond ASCII: its code page 437 code, never one that
// acts as a control key (the glyphs of codes below 32 and of 127).
KeyDecode character(int consumed, char32_t ch) {
  const int code = unicode_to_cp437(ch);
  return {consumed, code < 32 || code == 127 ? '?' : code, -1, ch};
}
KeyDecode nothing(int consumed) { return {consumed, -1, -1, 0}; }

int letter_scan(char final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': case 'Q': case 'R': case 'S': return kScanF1 + (final - 'P');
    default: return -1;
  }
}

int tilde_scan(int n) {
  switch (n) {
    case 1: case 7: return kScanHome;
    case 4: case 8: return kScanEnd;
    case 2: return kScanIns;
    case 3: return kScanDel;
    case 5: return kScanPgUp;
    case 6: return kScanPgDn;
    case 11: case 12: case 13: case 14: case 15: return kScanF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return kScanF6 + (n - 17);
    case 23: return kScanF11;
    case 24: return kScanF12;
    case 200: return kScanPasteStart;
    case 201: return kScanPasteEnd;
    default: return -1;
  }
}

// An escape sequence at the start of bytes (bytes[0] is ESC).
KeyDecode decode_escape(std::string_view bytes, bool complete) {
  if (bytes.size() == 1) return complete ? plain(1, kKeyEscape) : nothing(0);
  const char intro = bytes[1];
  if (intro == 'O') {  // SS3
    if (bytes.size() < 3) return complete ? nothing(2) : nothing(0);
    const int s = letter_scan(bytes[2]);
    return s < 0 ? nothing(3) : scan(3, s);
  }
  if (intro != '[') return plain(1, kKeyEscape);  // Escape, then the next key on its own
  if (bytes.size() >= 3 && bytes[2] == '[') {  // Linux console F1..F5
    if (bytes.size() < 4) return complete ? nothing(3) : nothing(0);
    const char f = bytes[3];
    return (f >= 'A' && f <= 'E') ? scan(4, kScanF1 + (f - 'A')) : nothing(4);
  }
  // CSI: parameter bytes 0x30..0x3F, intermediates 0x20..0x2F, a final 0x40..0x7E.
  size_t i = 2;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x20 &&
         static_cast<unsigned char>(bytes[i]) <= 0x3F) {
    ++i;
  }
  if (i >= bytes.size()) return complete ? nothing(static_cast<int>(i)) : nothing(0);
  const char final = bytes[i];
  const int consumed = static_cast<int>(i + 1);
  if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E) {
    return nothing(static_cast<int>(i));  // broken: drop what came so far
  }
  int first = 0;
  for (size_t k = 2; k < i && bytes[k] >= '0' && bytes[k] <= '9'; ++k) first = first * 10 + (bytes[k] - '0');
  const int s = final == '~' ? tilde_scan(first) : letter_scan(final);
  return s < 0 ? nothing(consumed) : scan(consumed, s);
}

}  // namespace

KeyDecode decode_key(std::string_view bytes, bool complete, Charset cs) {
  if (bytes.empty()) return nothing(0);
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b == kKeyEscape) return decode_escape(bytes, complete);
  if (b == 127 || b == '\b') return plain(1, kKeyBackspace);
  if (b == '\r' || b == '\n') return plain(1, kKeyEnter);
  if (b == 0) return nothing(1);  // Ctrl+Space: 0 would announce a scan code
  if (b < 0x80) return plain(1, b);
  // Bytes that form UTF-8 are read as UTF-8 under any locale: a UTF-8
  // terminal with LANG unset is common.
  const int len = utf8_length(b);
  if (len > 1 && bytes.size() < static_cast<size_t>(len) && !complete) {
    // Wait for the rest, unless what came already cannot continue.
    bool ok = true;
    for (size_t k = 1; k < bytes.size(); ++k) ok = ok && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
    if (ok) return nothing(0);
  }
  size_t pos = 0;
  char32_t ch = 0;
  if (decode_utf8(bytes, pos, ch)) return character(static_cast<int>(pos), ch);
  if (cs == Charset::Latin1) return character(1, b);
  return plain(1, '?');
}

}  // namespace platform
