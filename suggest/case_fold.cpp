// Letter case removed.
#include "suggest/case_fold.h"

namespace suggest {

char32_t fold_case(char32_t ch) {
  if (ch < 0x80) return ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch;
  if (ch < 0x100) return ch >= 0xC0 && ch <= 0xDE && ch != 0xD7 ? ch + 0x20 : ch;  // not × nor ß
  if (ch < 0x180) {
    if (ch == 0x130) return U'i';  // İ
    if (ch == 0x178) return 0xFF;  // Ÿ → ÿ
    if (ch == 0x17F) return U's';  // long s
    // Capital and small letter side by side: the capital even from Ā to ķ
    // and from Ŋ to ŷ, odd from Ĺ to ň and from Ź to ž.
    if (ch <= 0x137 || (ch >= 0x14A && ch <= 0x177)) return ch | 1;
    if ((ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E)) return ch & 1 ? ch + 1 : ch;
    return ch;
  }
  if (ch >= 0x370 && ch < 0x400) {  // Greek
    if (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2) return ch + 0x20;
    if (ch == 0x3C2) return 0x3C3;  // final sigma
    if (ch == 0x386) return 0x3AC;
    if (ch >= 0x388 && ch <= 0x38A) return ch + 0x25;
    if (ch == 0x38C) return 0x3CC;
    if (ch == 0x38E || ch == 0x38F) return ch + 0x3F;
    return ch;
  }
  if (ch >= 0x400 && ch < 0x410) return ch + 0x50;  // Cyrillic Ѐ to Џ
  if (ch >= 0x410 && ch < 0x430) return ch + 0x20;  // Cyrillic А to Я
  if (ch == 0x1E9E) return 0xDF;                    // capital sharp s
  return ch;
}

}  // namespace suggest
