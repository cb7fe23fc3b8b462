// The translator's texts on the console.
#include "translate/console_text.h"

#include "platform/cp437.h"
#include "translate/code_pages.h"

namespace {

constexpr uint8_t kHorizontalLine = 196;
constexpr int kRuleLength = 79;
constexpr int kEnter = 13;

}  // namespace

void ShowText(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
              platform::CodePage cp) {
  for (uint16_t k = 0; k < leading; ++k) platform::con_put(con, ' ');
  // Code page 437 as it stands; another through its conversion.
  const std::string converted = cp == platform::CodePage::Cp437 ? std::string() : ForConsole(s.view(), cp);
  const std::string_view shown = cp == platform::CodePage::Cp437 ? s.view() : std::string_view(converted);
  for (const char byte : shown) {
    const auto c = static_cast<uint8_t>(byte);
    if (c == kCrCode || c == 13) platform::con_put(con, 13);
    else if (c == kLfCode || c == 10) platform::con_put(con, 10);
    else platform::con_put(con, c);
  }
  for (uint16_t k = 0; k < trailing; ++k) platform::con_put(con, ' ');
  platform::con_writeln(con);
}

void ShowBright(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
                platform::CodePage cp) {
  platform::con_high(con);
  ShowText(con, s, leading, trailing, cp);
  platform::con_normal(con);
  platform::con_writeln(con);
}

void ShowProgress(platform::Console& con, uint16_t count) {
  const int col = platform::con_col(con);
  const int line = platform::con_line(con);
  platform::con_progress(con, true);
  platform::con_write_number(con, count, 5);
  platform::con_goto(con, col, line);
  platform::con_progress(con, false);
}

std::string NameForConsole(const platform::Console& con, const std::string& name) {
  return platform::locale_to_cp437(name, con.charset);
}

void WriteRule(platform::Console& con) {
  platform::con_writeln(con, std::string(kRuleLength, static_cast<char>(kHorizontalLine)));
}

bool AskYesNo(platform::Console& con, const YesNoStyle& style) {
  for (;;) {
    if (!style.prompt.empty()) platform::con_write(con, style.prompt);
    int key = platform::con_read_key(con);
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (style.echo) {
      platform::con_high(con);
      platform::con_put(con, static_cast<uint8_t>(key));
      platform::con_normal(con);
      platform::con_writeln(con);
    }
    if (key == 'Y' || key == 'J' || (style.enterIsYes && key == kEnter)) return true;
    if (key == 'N') return false;
  }
}
