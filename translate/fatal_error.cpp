// The error screen, with its messages in English and German.
#include "translate/fatal_error.h"

#include <iterator>
#include <string>

#include "platform/exit.h"
#include "translate/console_text.h"
#include "translate/translator.h"

namespace {

// The messages in the order of FatalCode. Code page 437: a-umlaut 0x84, o-umlaut 0x94, u-umlaut 0x81, sharp s 0xE1.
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
    // Two sources of a project run with one name below the directory.
    {"Two sources would be written to one destination: ",
     "Zwei Quelltexte k\x84men in dieselbe Zieldatei: "},
};
constexpr int kCodes = static_cast<int>(std::size(kMessages));

const Messages& MessagesOf(FatalCode code) {
  const int n = static_cast<int>(code);
  static const Messages kUnknown{"Unknown error", "Unbekannter Fehler"};
  return n >= 1 && n <= kCodes ? kMessages[n - 1] : kUnknown;
}

// The file that a message names: the dictionary or the source.
std::string NamedFile(const Translator& t, FatalCode code) {
  if (code == FatalCode::DictionaryNotOpened) return NameForConsole(t.con, t.dictName);
  if (code == FatalCode::SourceNotOpened) return NameForConsole(t.con, t.sourceName);
  if (code == FatalCode::SourcesShareDestination) return NameForConsole(t.con, t.destName);
  return {};
}

std::string FatalErrorEnglish(const Translator& t, FatalCode code) {
  return MessagesOf(code).english + NamedFile(t, code);
}

bool NamesAFile(FatalCode code) {
  return code == FatalCode::DictionaryNotOpened || code == FatalCode::SourceNotOpened;
}

std::string FatalErrorGerman(const Translator& t, FatalCode code) {
  std::string text = MessagesOf(code).german + NamedFile(t, code);
  if (NamesAFile(code)) text += " nicht \x94" "ffnen";
  return text;
}

}  // namespace

void FatalError(Translator& t, FatalCode code) {
  platform::con_normal(t.con);
  platform::con_clear(t.con);
  platform::con_write(t.con, "*** Error: ");
  platform::con_writeln(t.con, FatalErrorEnglish(t, code));
  platform::con_goto(t.con, 1, 12);
  WriteRule(t.con);
  platform::con_write(t.con, "*** Fehler: ");
  platform::con_writeln(t.con, FatalErrorGerman(t, code));
  // The screen says it all; nothing more goes to standard error.
  throw platform::ProgramExit{1, {}};
}
