// The translator's texts on the console.
#include "translate/console_text.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

// The horizontal line of code page 437, repeated for the rule.
constexpr uint8_t kHorizontalLine = 196;
constexpr int kRuleLength = 79;

}  // namespace

void ShowText(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
              platform::CodePage cp) {
  for (uint16_t k = 0; k < leading; ++k) platform::con_put(con, ' ');
  const std::string_view text = s.view();
  size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<uint8_t>(text[pos]);
    // ASCII bytes, and every byte of code page 437 text, go out one at a time.
    if (c < 0x80 || cp == platform::CodePage::Cp437) {
      ++pos;
      // The line break codes (kCrCode, kLfCode) as well as 13 and 10 become carriage return and
      // line feed on the console.
      if (c == kCrCode || c == 13) platform::con_put(con, 13);
      else if (c == kLfCode || c == 10) platform::con_put(con, 10);
      else platform::con_put(con, c);
      continue;
    }
    // Another code page: each character as code page 437 has it, or as
    // itself where it has none.
    char32_t ch = 0;
    // Other code pages are decoded character by character. A failed decode shows "?".
    platform::con_put_char(con, platform::decode_char(cp, text, pos, ch) ? ch : U'?');
  }
  for (uint16_t k = 0; k < trailing; ++k) platform::con_put(con, ' ');
  platform::con_writeln(con);
}

void ShowBright(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
                platform::CodePage cp) {
  platform::con_high(con);
  ShowText(con, s, leading, trailing, cp);
  platform::con_normal(con);
  // The text's own line end comes first, then this empty line.
  platform::con_writeln(con);
}

void ShowProgress(platform::Console& con, uint16_t count) {
  // The cursor is saved so the number can be written and the cursor put back where it was.
  const int col = platform::con_col(con);
  const int line = platform::con_line(con);
  platform::con_progress(con, true);
  platform::con_write_number(con, count, 5);
  platform::con_goto(con, col, line);
  platform::con_progress(con, false);
}

std::string NameForConsole(const platform::Console& con, const std::string& name) {
  return platform::locale_to_cp437(name, platform::con_charset(con));
}

void WriteRule(platform::Console& con) {
  platform::con_writeln(con, std::string(kRuleLength, static_cast<char>(kHorizontalLine)));
}

YesNo ReadYesNo(platform::Console& con, const YesNoKeys& keys) {
  for (;;) {
    const std::optional<int> read = platform::con_read_key_or_end(con);
    if (!read) return YesNo::Ended;
    int key = *read;
    // A key code of 0 comes before a scan code. With skipScanCodes, the second key is read and
    // dropped too.
    if (key == 0 && keys.skipScanCodes) {
      if (!platform::con_read_key_or_end(con)) return YesNo::Ended;
      continue;
    }
    // Lowercase letters are raised so that y, j and n answer like Y, J and N.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (keys.echo) {
      platform::con_high(con);
      platform::con_put(con, static_cast<uint8_t>(key));
      platform::con_normal(con);
      platform::con_writeln(con);
    }
    if (key == 'Y' || key == 'J' || (keys.enterIsYes && key == platform::kKeyEnter)) return YesNo::Yes;
    if (key == 'N') return YesNo::No;
    if (keys.escape && key == platform::kKeyEscape) return YesNo::Escape;
    // Only keys that answer nothing get the again text.
    platform::con_write(con, keys.again);
  }
}
