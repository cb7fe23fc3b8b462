// The command line: source[.PAS] destination[.PAS] dictionary[.DIC] [0|1|2].
#include "translate/command_line.h"

#include <algorithm>
#include <string_view>

#include "platform/bytefile.h"
#include "platform/exit.h"
#include "platform/names.h"
#include "translate/console_text.h"
#include "translate/fatal_error.h"

namespace {

// Code page 437: lower half block 0xDC, upper half block 0xDF, line 0xC4,
// a-umlaut 0x84, o-umlaut 0x94, u-umlaut 0x81, U-umlaut 0x9A.
constexpr std::string_view kBannerText = " TRANSLATE V1.00 * translates comments * ";
// The half-block strips are 9 pairs plus one byte, 19 each, so 19 + 41 + 19 gives a banner of 79
// columns, as long as WriteRule's line.
static_assert(kBannerText.size() == 41);

std::string BannerLine() {
  std::string half;
  // Lower and upper half blocks alternate, ending on a lower one.
  for (int i = 0; i < 9; ++i) half += "\xdc\xdf";
  half += '\xdc';
  return half + std::string(kBannerText) + half;
}

// Shown first, then a rule, then the German text below.
const char* const kUsageEnglish[] = {
    "This program translates the comments of a Pascal program into their foreign",
    "language counterparts. Calling syntax ([]=optional):",
    "",
    " TRANSLATE source[.PAS] destination[.PAS] dictionary[.DIC] [0|1|2]",
    "",
    "The optional 4th parameter specifies the direction of the translation:",
    " 1 = from 1st to 2nd dictionary language (default), 2 = vice versa",
    " 0 = create \"dummy\" entries for every unknown sentence",
    "If the contents of the dictionary don't suffice to accomplish the translation,",
    "you will be interfered for appropriate database entries!",
};

const char* const kUsageGerman[] = {
    "Dieses Programm \x81" "bersetzt die Kommentare eines Pascalprogrammes in ihre",
    "fremdsprachlichen Entsprechungen. Aufrufsyntax ([]=optional):",
    "",
    " TRANSLATE quelltext[.PAS] zieltext[.PAS] w\x94rterbuch[.DIC] [0|1|2]",
    "",
    "Der optionale 4.te Parameter bestimmt die \x9a" "bersetzungsrichtung:",
    " 1 = von 1.ter nach 2.ter W\x94rterbuchsprache (Voreinstellung), 2 = umgekehrt",
    " 0 = erzeuge \"dummy\"-Eintr\x84ge f\x81r jeden unbekannten Satz",
    "Falls der W\x94rterbuchinhalt nicht ausreicht, um die \x9a" "bersetzung durch-",
    "zuf\x81hren, erfragt das Programm geeignete Datenbankeintr\x84ge!",
};

// A whole number as typed: an optional sign and digits, nothing else.
bool ParseWholeNumber(std::string_view text, long& value) {
  size_t i = 0;
  bool negative = false;
  // Only one leading sign is allowed. A sign alone or an empty text fails at the next check.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Callers accept only 0 to 2, so refusing a digit once v passes a million changes no answer
    // and keeps v from overflowing.
    if (v > 1000000) return false;  // far out of range either way
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

void ShowUsage(Translator& t) {
  platform::con_writeln(t.con);
  platform::con_writeln(t.con, BannerLine());
  platform::con_writeln(t.con);
  for (const char* line : kUsageEnglish) platform::con_writeln(t.con, line);
  WriteRule(t.con);
  for (const char* line : kUsageGerman) platform::con_writeln(t.con, line);
  // Ends the program through ProgramExit with code 1 and no message, so it never returns.
  throw platform::ProgramExit{1, {}};
}

bool FileExists(const std::string& name) { return platform::name_exists(name); }

bool ParseDirection(const std::string& text, long& value) {
  return ParseWholeNumber(text, value) && value >= 0 && value <= 2;
}

namespace {

// Whether a is option (then value stays empty, and a following argument
// may give the value) or option=value.
bool MatchOption(const std::string& a, std::string_view option, std::string& value, bool& inline_value) {
  if (a == option) {
    value.clear();
    inline_value = false;
    return true;
  }
  // For example, "--encoding=utf-8" gives "utf-8" inline, "--encoding=" gives an empty inline
  // value, and "--encodingX" does not match.
  if (a.size() > option.size() && a.compare(0, option.size(), option) == 0 && a[option.size()] == '=') {
    value = a.substr(option.size() + 1);
    inline_value = true;
    return true;
  }
  return false;
}

void RefuseCodePage(Translator& t, const std::string& name) {
  // The name is shown in code page 437. ShowUsage then ends the program, so this never returns.
  const std::string shown = NameForConsole(t.con, name);
  platform::con_writeln(t.con, "*** Error: Unknown code page \"" + shown + "\": use cp437, cp1252 or utf-8");
  platform::con_writeln(t.con, "*** Fehler: Unbekannte Codeseite \"" + shown + "\": cp437, cp1252 oder utf-8 angeben");
  ShowUsage(t);
}

}  // namespace

std::vector<std::string> TakeOptions(Translator& t, const std::vector<std::string>& args) {
  size_t k = 0;
  // Options only count at the front. The first argument that is not one ends the loop, and the
  // rest is returned from there.
  for (; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--no-suggestions") {
      t.suggestions = false;
      continue;
    }
    if (a == "-r" || a == "--recursive") {
      t.recursive = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    enum class Kind { Source, Dictionary, Glossary } kind;
    if (MatchOption(a, "--encoding", value, inlineValue)) {
      kind = Kind::Source;
    } else if (MatchOption(a, "--dictionary-encoding", value, inlineValue)) {
      kind = Kind::Dictionary;
    } else if (MatchOption(a, "--glossary", value, inlineValue)) {
      kind = Kind::Glossary;
    } else {
      break;
    }
    if (!inlineValue) {
      // An option without a value as the last argument shows the usage screen.
      if (k + 1 >= args.size()) ShowUsage(t);
      // The next argument is the value even if it starts with "-".
      value = args[++k];
    }
    switch (kind) {
      case Kind::Source:
        if (!platform::parse_code_page(value, t.sourceCodePage)) RefuseCodePage(t, value);
        // The "given" flag is set only after the name parsed, since RefuseCodePage does not
        // return.
        t.sourceCodePageGiven = true;
        break;
      case Kind::Dictionary:
        if (!platform::parse_code_page(value, t.dictCodePage)) RefuseCodePage(t, value);
        t.dictCodePageGiven = true;
        break;
      case Kind::Glossary:
        // An empty glossary name, inline or as the next argument, is refused.
        if (value.empty()) ShowUsage(t);
        t.glossaryFiles.push_back(value);
        break;
    }
  }
  return {args.begin() + static_cast<std::ptrdiff_t>(k), args.end()};
}

void ParseCommandLine(Translator& t, const std::vector<std::string>& allArgs) {
  ParseParameters(t, TakeOptions(t, allArgs));
}

void ParseParameters(Translator& t, const std::vector<std::string>& args) {
  const size_t n = args.size();
  // One to four parameters are accepted.
  if (n == 0 || n > 4) ShowUsage(t);
  long value = 1;
  if (n == 4 && (!ParseWholeNumber(args[3], value) || value < 0 || value > 2)) ShowUsage(t);
  // 0 means dummy mode, which translates in direction 1.
  t.dummyMode = value == 0;
  t.direction = t.dummyMode ? 1 : static_cast<uint8_t>(value);

  // The names are not cut: a host path is often longer than 79 characters,
  // and a cut name would be another file.
  t.sourceName = platform::complete_name(args[0], ".PAS");
  if (!FileExists(t.sourceName)) FatalError(t, FatalCode::SourceNotOpened);

  // Also two names of one file (a link, another letter case): creating the
  // destination would truncate the source.
  t.destName = platform::complete_name(n >= 2 ? args[1] : std::string(), ".PAS");
  if (platform::same_file(t.sourceName, t.destName)) FatalError(t, FatalCode::SourceIsDestination);

  t.dictName = platform::complete_name(n >= 3 ? args[2] : std::string(), ".DIC");
  if (!FileExists(t.dictName)) FatalError(t, FatalCode::DictionaryNotOpened);
  // The destination is created before the dictionary is read.
  if (platform::same_file(t.destName, t.dictName)) FatalError(t, FatalCode::DictionaryIsDestination);

  // The dictionary is opened here only to record its size.
  platform::InFile dict;
  platform::open_read(dict, t.dictName);
  t.dictFileSize = platform::file_size(dict);
  platform::close(dict);
}
