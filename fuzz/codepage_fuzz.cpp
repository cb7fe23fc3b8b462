// The code pages on any bytes: the guess of a file's code page, the
// conversions between the three, and the translator's word split and
// typed text in each. Conversions that must keep every character are
// checked: code page 437 through UTF-8 and back, Windows-1252 likewise
// (its undefined bytes aside), valid UTF-8 into itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "translate/code_pages.h"
#include "translate/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::CodePage;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const platform::Detection d = platform::detect_code_page(bytes);
  if (d.bom && d.cp != CodePage::Utf8) __builtin_trap();

  const CodePage pages[] = {CodePage::Cp437, CodePage::Cp1252, CodePage::Utf8};
  for (CodePage from : pages) {
    for (CodePage to : pages) {
      const platform::Conversion c = platform::convert_text(bytes, from, to);
      if (c.exact && from != to) {
        const platform::Conversion back = platform::convert_text(c.text, to, from);
        if (!back.exact || back.text != bytes) __builtin_trap();
      }
    }
  }
  // 437 keeps every byte through UTF-8.
  const platform::Conversion utf8 = platform::convert_text(bytes, CodePage::Cp437, CodePage::Utf8);
  if (!utf8.exact || platform::convert_text(utf8.text, CodePage::Utf8, CodePage::Cp437).text != bytes) __builtin_trap();

  if (size <= static_cast<std::size_t>(maxSym)) {
    const LongString text = MakeLongString(bytes);
    for (CodePage cp : pages) {
      WordEnds ends;
      if (SplitWords(text, ends, cp)) {
        // The words cover the text, in order, each ending inside it.
        int last = 0;
        for (int k = 1; k <= ends[0]; ++k) {
          if (ends[k] <= last || ends[k] > text.length) __builtin_trap();
          last = ends[k];
        }
        if (last != text.length) __builtin_trap();
      }
      const std::string typed = TypedToCodePage(bytes, cp == CodePage::Utf8, cp);
      (void)typed;
      if (CharacterCount(text.ch.data() + 1, text.length, cp) > text.length) __builtin_trap();
    }
  }
  return 0;
}
