// The error screen: every error that the translator detects itself ends here.
#include "translate/fatal_error.h"

#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/exit.h"

namespace {

// Code page 437: a-umlaut 0x84, o-umlaut 0x94, u-umlaut 0x81, sharp s 0xE1.
struct Messages {
  const char* english;
  const char* german;
};

const Messages kMessages[] = {
    {"Internal dictionary table to small, increase maxSize",
     "Interne W\x94rterbuchtabelle ist zu klein, vergr\x94\xe1" "ern Sie maxSize"},
    {"Comment doesn't fit in data structure, increase maxSym",
     "Kommentar zu gro\xe1 f\x81r Datenstruktur, vergr\x94\xe1" "ern Sie maxSym"},
    {"Wrong dictionary entry - possibly not a .DIC file",
     "W\x94rterbucheintrag hat falsche Kennung am Zeilenanfang"},
    {"Sentence has to much a/o to big words, increase maxWord a/o maxChar",
     "Satz hat zuviele u/o zu gro\xe1" "e W\x94rter, vergr\x94\xe1" "ern Sie maxWord u/o maxChar"},
    {"Couldn't open dictionary ", "Konnte W\x94rterbuch "},
    {"Couldn't open source file ", "Konnte Quelltext "},
    {"Source and destination file must be different",
     "Quell- und Zieldatei m\x81ssen verschieden sein"},
    // Creating the destination over the dictionary would destroy it before
    // it is read.
    {"Dictionary and destination file must be different",
     "W\x94rterbuch und Zieldatei m\x81ssen verschieden sein"},
};
constexpr int kCodes = static_cast<int>(std::size(kMessages));

// File names come from the command line in the locale's character set; the
// console shows code page 437.
std::string NameForConsole(const std::string& name) {
  return platform::locale_to_cp437(name, platform::locale_charset());
}

std::string FatalErrorEnglish(const Translator& t, int code) {
  if (code < 1 || code > kCodes) return "Unknown error " + std::to_string(code);
  std::string text = kMessages[code - 1].english;
  if (code == 5) text += NameForConsole(t.dictName);
  if (code == 6) text += NameForConsole(t.sourceName);
  return text;
}

std::string FatalErrorGerman(const Translator& t, int code) {
  if (code < 1 || code > kCodes) return "Unbekannter Fehler " + std::to_string(code);
  std::string text = kMessages[code - 1].german;
  if (code == 5) text += NameForConsole(t.dictName) + " nicht \x94" "ffnen";
  if (code == 6) text += NameForConsole(t.sourceName) + " nicht \x94" "ffnen";
  return text;
}

}  // namespace

void FatalError(Translator& t, int code) {
  platform::con_normal(t.con);
  platform::con_clear(t.con);
  platform::con_write(t.con, "*** Error: ");
  platform::con_writeln(t.con, FatalErrorEnglish(t, code));
  platform::con_goto(t.con, 1, 12);
  platform::con_writeln(t.con, std::string(79, '\xc4'));
  platform::con_write(t.con, "*** Fehler: ");
  platform::con_writeln(t.con, FatalErrorGerman(t, code));
  // The screen says it all; nothing more goes to standard error.
  throw platform::ProgramExit{1, {}};
}
