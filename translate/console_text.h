// The translator's texts on the console: comment texts with their line
// break codes, the progress number, file names, the rule between the
// English and the German half of a screen, and the yes/no questions.
// Everything here goes through the console (platform/console.h), in code
// page 437.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/console.h"
#include "translate/long_string.h"

// Leading blanks, the text of code page cp (line break codes as line
// breaks), trailing blanks and a line end.
void ShowText(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
              platform::CodePage cp = platform::CodePage::Cp437);
// ShowText in high intensity, then an empty line.
void ShowBright(platform::Console& con, const LongString& s, uint16_t leading, uint16_t trailing,
                platform::CodePage cp = platform::CodePage::Cp437);
// count right-aligned in 5 columns at the cursor, which stays where it was;
// left out of the transcript.
void ShowProgress(platform::Console& con, uint16_t count);
// A file name from the command line (the locale's character set) as the
// console shows it: code page 437, "?" where there is none.
std::string NameForConsole(const platform::Console& con, const std::string& name);
// What the console says when the input ends where the run cannot go on, at
// the save question (code page 437), handed to it when it is opened. At the
// dialogue's questions the end of input stops the run and keeps the work
// (stop.h).
inline constexpr const char* kEndOfInputMessage =
    "*** End of input: translation stopped, dictionary left unchanged.\n"
    "*** Ende der Eingabe: \x9A" "bersetzung abgebrochen, W\x94rterbuch unver\x84ndert.";

// A line of 79 "─" and a line end.
void WriteRule(platform::Console& con);

// The answer to a yes/no question, read key by key: Y and J yes, N no, in
// either case.
enum class YesNo { Yes, No, Escape, Ended };
struct YesNoKeys {
  bool enterIsYes = false;     // Enter answers yes too
  bool escape = false;         // Escape ends the read (YesNo::Escape)
  bool echo = false;           // each key shown in high intensity, then a line end
  bool skipScanCodes = false;  // a function or cursor key is read whole and ignored
  std::string_view again{};    // written again after each key that answers nothing
};
// Reads keys until one answers; YesNo::Ended at the end of input.
YesNo ReadYesNo(platform::Console& con, const YesNoKeys& keys);
