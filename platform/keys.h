// Decoding the bytes that a terminal sends for a key into the PC's key
// codes: a plain key gives its code page 437 code; a function or cursor key
// gives 0 and a PC scan code.
//
// Recognised sequences (xterm, VT100/VT220, rxvt and the Linux console;
// modifiers such as the ";5" of Ctrl+Up are ignored):
//   CSI A/B/C/D, SS3 A/B/C/D     Up 72, Down 80, Right 77, Left 75
//   CSI H/F, SS3 H/F             Home 71, End 79
//   CSI 1~ 7~ / 4~ 8~            Home 71 / End 79
//   CSI 2~ 3~ 5~ 6~              Ins 82, Del 83, PgUp 73, PgDn 81
//   SS3 P/Q/R/S, CSI 1;nP..S     F1..F4 59..62
//   CSI 11~..15~, 17~..21~       F1..F5 59..63, F6..F10 64..68
//   CSI 23~ 24~                  F11 133, F12 134
//   CSI [A..[E                   F1..F5 (Linux console)
//   CSI 200~ / 201~              start / end of a bracketed paste
//                                (kScanPasteStart / kScanPasteEnd, not PC codes)
// Any other escape sequence is swallowed. Escape alone gives 27, Enter (CR
// or LF) 13, Backspace (DEL or BS) 8. Typed UTF-8 (or Latin-1 bytes under a
// Latin-1 locale) becomes code page 437, "?" without a form; the character
// itself is given beside it.
#pragma once

#include <string_view>

#include "platform/cp437.h"

namespace platform {

// The keys the programs act on, as decode_key gives them. Plain keys:
// their code.
inline constexpr int kKeyCtrlA = 1;
inline constexpr int kKeyCtrlB = 2;
inline constexpr int kKeyCtrlE = 5;
inline constexpr int kKeyCtrlF = 6;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyCtrlK = 11;
inline constexpr int kKeyCtrlL = 12;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyCtrlN = 14;
inline constexpr int kKeyCtrlP = 16;
inline constexpr int kKeyCtrlU = 21;
inline constexpr int kKeyCtrlW = 23;
inline constexpr int kKeyEscape = 27;

// Function and cursor keys: the PC scan code that follows their 0.
inline constexpr int kScanF1 = 59;  // F1..F5 59..63
inline constexpr int kScanF6 = 64;  // F6..F10 64..68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;

// The marks around pasted text, given as scan codes of their own.
inline constexpr int kScanPasteStart = 200;
inline constexpr int kScanPasteEnd = 201;

struct KeyDecode {
  int consumed = 0;  // bytes used; 0: the bytes so far are not a whole key
  int code = -1;     // the key's code, 0 for a scan-code key, -1 for nothing
  int scan = -1;     // the scan code after a 0
  char32_t ch = 0;   // a plain key's character (its code point; "?" for bytes that form none)
};

// Decodes the first key of bytes. When complete is false and the bytes may
// be the start of a longer sequence, gives consumed 0; when complete is true
// (no more bytes are coming soon) a cut sequence is taken as what it is.
KeyDecode decode_key(std::string_view bytes, bool complete, Charset cs);

}  // namespace platform
