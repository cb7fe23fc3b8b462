/*
 * Answers a help or version request from the command line before any run starts. AnswerInfoRequest
 * asks platform::info_request whether argv holds such a request. If it does, InfoText fills the
 * English help's limit marks with this build's constants, appends a rule of 79 "─" and the German
 * help, and hands the whole to platform::info_text under the program name. The result goes to
 * standard output, and a failed write turns into the runtime error text and its exit code.
 */
#include "translate/help.h"

#include <cstdio>
#include <string_view>

#include "platform/exit.h"
#include "translate/long_string.h"

namespace {

// The marks @SYM@, @ANSWER@, @WORD@, @CHAR@ and @SIZE@ each appear once and are filled in by
// InfoText. A mark left out of this text is simply not replaced, and a misspelled mark would stay
// visible in the help.
constexpr std::string_view kHelpEnglish =
    "Usage: translate source[.pas] destination[.pas] dictionary[.dic] [0|1|2]\n"
    "       translate [-r] SOURCE... DIRECTORY dictionary[.dic] [0|1|2]\n"
    "       translate --check [-r] [--po=FILE] SOURCE... dictionary[.dic] [1|2]\n"
    "       translate --import-po=FILE dictionary[.dic] [1|2]\n"
    "       translate --help | --version\n"
    "\n"
    "Rewrites the comments of a Pascal source in another language through a\n"
    "bilingual phrase dictionary and copies all program text unchanged. Where the\n"
    "dictionary lacks a piece of a comment, translate asks on the console for it;\n"
    "at the end it offers to save the grown dictionary. Comments are { }, (* *)\n"
    "and // to the end of the line.\n"
    "\n"
    "  source       the Pascal source (.pas is added to a name without extension,\n"
    "               .PAS when the name holds a capital letter)\n"
    "  destination  the rewritten copy; another file than source and dictionary\n"
    "  dictionary   the phrase dictionary: text lines tagged D and E (.dic, .DIC)\n"
    "  0|1|2        1 (the default): D phrases into E phrases; 2: E into D;\n"
    "               0: no questions, every unknown piece stays as it is and goes\n"
    "               into the dictionary as its own translation\n"
    "\n"
    "Options (before the file names):\n"
    "  --encoding=NAME             the source's code page: cp437, cp1252 or utf-8\n"
    "                              (else guessed from its bytes; the destination\n"
    "                              gets the same)\n"
    "  --dictionary-encoding=NAME  the dictionary's code page (else guessed)\n"
    "  --glossary=FILE             a glossary in the dictd format (NAME.index,\n"
    "                              .dict or .dict.dz) for the suggestions, instead\n"
    "                              of those in /usr/share/dictd; more than once\n"
    "  --no-suggestions            no suggestions at the questions\n"
    "  --check                     write nothing, ask nothing: list every piece a\n"
    "                              run would ask about (FILE:LINE:COLUMN) and a\n"
    "                              summary; exit 0 all covered, 1 some not, 2 error\n"
    "  -r, --recursive             walk source directories for Pascal files (.pas\n"
    "                              .pp .p .dpr .lpr .dpk .inc); into DIRECTORY\n"
    "                              they go to the same relative paths\n"
    "  --po=FILE                   with --check: those pieces as a PO file\n"
    "  --import-po=FILE            add a PO file's translations to the dictionary\n"
    "  -h, --help                  show this help and exit\n"
    "      --version               show the version and exit\n"
    "Without parameters, with more than four or with a fourth that is not 0, 1\n"
    "or 2, translate shows its usage screen.\n"
    "\n"
    "Limits of this build: a comment, piece, phrase or answer holds at most @SYM@\n"
    "characters (maxSym; answers @ANSWER@), a piece at most @WORD@ words (maxWord), a\n"
    "word fewer than @CHAR@ characters (maxChar), each language of the dictionary\n"
    "at most @SIZE@ characters (maxSize).\n"
    "\n"
    "Exit status:\n"
    "  0    a normal run, the help or the version\n"
    "  1    the usage screen, or an error screen (a missing file, equal files, a\n"
    "       wrong dictionary line, a limit reached)\n"
    "  4    stopped at a question (Escape and yes, Ctrl-D, a hang-up, the end of\n"
    "       batch input): the rest of the source copied unchanged\n"
    "  2, 3, 5, 100, 101, 103, 203\n"
    "       \"Runtime error N at ...\" on standard error: file not found, path not\n"
    "       found, access denied, read error, write error, file not open, no memory\n"
    "\n"
    "At each question, up to three suggestions follow the first answer: the\n"
    "dictionary's most alike pairs and the glossaries' entries; Up in the answer\n"
    "line takes them. Words without letters (rows of stars, dates) that no entry\n"
    "covers stand for themselves and are not asked about.\n"
    "\n"
    "The manual page translate(1) tells more: the dictionary format, a session.\n";

// Holds no marks and no limits section, so it is appended after the rule exactly as written. It is
// also shorter than the English text: it gives only the single-file usage line and a one-paragraph
// exit status.
constexpr std::string_view kHelpGerman =
    "Aufruf: translate quelltext[.pas] zieltext[.pas] wörterbuch[.dic] [0|1|2]\n"
    "        translate --help | --version\n"
    "\n"
    "Übersetzt die Kommentare eines Pascalprogrammes mit einem zweisprachigen\n"
    "Wörterbuch und kopiert den Programmtext unverändert. Fehlt dem Wörterbuch ein\n"
    "Stück eines Kommentars, fragt translate danach; am Ende bietet es an, das\n"
    "ergänzte Wörterbuch zu speichern. Kommentare sind { }, (* *) und // bis zum\n"
    "Zeilenende.\n"
    "\n"
    "  quelltext    der Pascal-Quelltext (.pas wird an einen Namen ohne Endung\n"
    "               gehängt, .PAS wenn der Name einen Großbuchstaben enthält)\n"
    "  zieltext     die übersetzte Kopie; nicht Quelltext und nicht Wörterbuch\n"
    "  wörterbuch   das Wörterbuch: Textzeilen mit D und E am Anfang (.dic, .DIC)\n"
    "  0|1|2        1 (Voreinstellung): D-Sätze in E-Sätze; 2: E in D;\n"
    "               0: keine Fragen, jedes unbekannte Stück bleibt wie es ist und\n"
    "               kommt als seine eigene Übersetzung ins Wörterbuch\n"
    "\n"
    "Optionen (vor den Dateinamen):\n"
    "  --encoding=NAME             Codeseite des Quelltextes: cp437, cp1252, utf-8\n"
    "  --dictionary-encoding=NAME  Codeseite des Wörterbuches\n"
    "  --glossary=DATEI            ein Glossar im dictd-Format für die Vorschläge\n"
    "  --no-suggestions            keine Vorschläge bei den Fragen\n"
    "  --check [-r] [--po=DATEI]   nichts schreiben, nichts fragen: jedes\n"
    "                              unübersetzte Stück nennen (DATEI:ZEILE:SPALTE)\n"
    "  --import-po=DATEI           Übersetzungen einer PO-Datei ins Wörterbuch\n"
    "  -h, --help                  zeigt diese Hilfe\n"
    "      --version               zeigt die Version\n"
    "\n"
    "Rückgabewert: 0 nach einem normalen Lauf, der Hilfe oder der Version; 1 nach\n"
    "dem Aufrufbildschirm oder einem Fehlerbildschirm; 4 nach einem Abbruch bei\n"
    "einer Frage (Escape und Ja, Strg-D, Auflegen, Ende der Eingabe), der Rest des\n"
    "Quelltextes unverändert kopiert; 2, 3, 5, 100, 101, 103, 203 nach\n"
    "\"Runtime error N at ...\".\n";

// Replaces only the first occurrence of mark with the decimal form of value, and returns text
// unchanged when mark is absent. For example, a value of 100 turns "at most @SYM@" into "at most
// 100".
std::string Replaced(std::string text, std::string_view mark, long long value) {
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
  return text;
}

}  // namespace

// Builds the full info text for either request; platform::info_text receives the same combined
// help in both cases and decides what to show.
std::string InfoText(platform::InfoRequest request) {
  // Each mark occurs once in kHelpEnglish, so a single first-occurrence replacement per mark is
  // enough. The order of these five calls does not matter.
  std::string english = Replaced(std::string(kHelpEnglish), "@SYM@", maxSym);
  english = Replaced(english, "@WORD@", maxWord);
  english = Replaced(english, "@CHAR@", maxChar);
  english = Replaced(english, "@ANSWER@", maxAnswer);
  english = Replaced(english, "@SIZE@", maxSize);
  std::string rule;
  // The rule is built from 79 appended copies of "─", the same width the error screen draws
  // between its English and German messages.
  for (int i = 0; i < 79; ++i) rule += "─";
  return platform::info_text(request, "translate", english + rule + "\n" + std::string(kHelpGerman));
}

// Returns std::nullopt when argv holds no help or version request, so the caller goes on with a
// normal run. Otherwise it returns the exit code to end with: 0 after a full write,
// platform::kDiskWriteError after a failed one.
std::optional<int> AnswerInfoRequest(int argc, const char* const* argv) {
  const platform::InfoRequest request = platform::info_request(argc, argv);
  if (request == platform::InfoRequest::None) return std::nullopt;
  const std::string text = InfoText(request);
  // A short count from fwrite means some bytes did not reach the stream buffer. fflush is checked
  // as well because buffered bytes reach the file only there, and a failure at that point would
  // otherwise go unreported.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (!written || std::fflush(stdout) != 0) {
    // The message uses the same "Runtime error" text the help's exit status section lists, naming
    // standard output as the failed write.
    std::fprintf(stderr, "%s\n", platform::runtime_error_text(platform::kDiskWriteError, "write of standard output").c_str());
    return platform::kDiskWriteError;
  }
  return 0;
}
