// The translator's texts in the run's code pages.
#include "translate/code_pages.h"

#include "platform/cp437.h"

bool ConvertPhrase(const LongString& s, platform::CodePage from, platform::CodePage to, LongString& out, bool& exact) {
  // The same code page copies the text unchanged and counts as exact.
  if (from == to) {
    out = s;
    exact = true;
    return true;
  }
  const platform::Conversion c = platform::convert_text(s.view(), from, to);
  exact = c.exact;
  // A result over maxSym leaves out as it was and returns false, though exact is already set.
  if (c.text.size() > static_cast<size_t>(maxSym)) return false;
  SetText(out, c.text);
  return true;
}

std::string TypedToCodePage(std::string_view typed, bool utf8, platform::CodePage cp) {
  // Code page 437 input into code page 437 needs no conversion.
  if (!utf8 && cp == platform::CodePage::Cp437) return std::string(typed);
  std::string out;
  out.reserve(typed.size());
  size_t pos = 0;
  while (pos < typed.size()) {
    char32_t ch = 0;
    bool ok = true;
    if (utf8) {
      ok = platform::decode_utf8(typed, pos, ch);
    } else {
      const auto b = static_cast<uint8_t>(typed[pos++]);
      // Bytes below 0x80 are taken as themselves.
      ch = b < 0x80 ? b : platform::cp437_to_unicode(b);
    }
    // A character that does not decode, or that cp cannot hold, becomes one "?".
    if (!ok || !platform::encode_char(cp, ch, out)) out.push_back('?');
  }
  return out;
}

size_t CharacterCount(const uint8_t* text, size_t n, platform::CodePage cp) {
  if (cp != platform::CodePage::Utf8) return n;
  size_t count = 0;
  // Counts every byte that is not 10xxxxxx. For example, "é" as C3 A9 counts 1.
  for (size_t i = 0; i < n; ++i) count += (text[i] & 0xC0) != 0x80;
  return count;
}
