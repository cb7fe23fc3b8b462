// PO translations back into the dictionary.
#include "translate/po_import.h"

#include <cstdio>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/names.h"
#include "platform/screen.h"
#include "translate/code_pages.h"
#include "translate/command_line.h"
#include "translate/dictionary_file.h"
#include "translate/dictionary_read.h"
#include "translate/driver.h"
#include "translate/fatal_error.h"
#include "translate/po_file.h"

namespace {

// Exit codes: kImportError covers a usage error, an unreadable PO file and any program exit with
// code 1.
constexpr int kImported = 0;
constexpr int kImportError = 2;
constexpr const char* kUsage = "usage: translate --import-po=FILE DICTIONARY [1|2]";

// The pairs into the table, msgid on side 1; counts what was added.
ImportCount AddPairs(Translator& t, const std::vector<PoPair>& pairs) {
  ImportCount count;
  for (const PoPair& p : pairs) {
    LongString from;
    LongString to;
    bool exact = true;
    // Both texts go from UTF-8 into t.sourceCodePage, which RunImport sets to UTF-8 first. A
    // conversion that fails ends the import through FatalError with CommentTooLong.
    if (!ConvertPhrase(MakeLongString(p.msgid), platform::CodePage::Utf8, t.sourceCodePage, from, exact) ||
        !ConvertPhrase(MakeLongString(p.msgstr), platform::CodePage::Utf8, t.sourceCodePage, to, exact)) {
      FatalError(t, FatalCode::CommentTooLong);
    }
    // Whether a pair is new is read off the table's size: a pair that grows entries counts as
    // added, one that leaves the size unchanged counts as kept.
    const size_t before = t.table.entries.size();
    // AddPhrase returns false when the table has no room, and the import stops with PoolFull.
    if (!AddPhrase(t.table, from, to)) FatalError(t, FatalCode::PoolFull);
    if (t.table.entries.size() > before) {
      ++count.added;
    } else {
      ++count.kept;
    }
  }
  return count;
}

}  // namespace

int RunImport(Translator& t, const std::vector<std::string>& args) {
  std::string poFile;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    // A prefix test. The 12 characters cut off are "--import-po=", and a later such argument
    // replaces an earlier one.
    if (a.rfind("--import-po=", 0) == 0) {
      poFile = a.substr(12);
    } else {
      rest.push_back(a);
    }
  }
  try {
    const std::vector<std::string> params = TakeOptions(t, rest);
    size_t n = params.size();
    // An optional trailing 1 or 2 sets the direction. For example, params {"D", "2"} give
    // direction 2 and n 1.
    if (n == 2 && (params[1] == "1" || params[1] == "2")) {
      t.direction = static_cast<uint8_t>(params[1][0] - '0');
      --n;
    }
    if (n != 1 || poFile.empty()) {
      std::fprintf(stderr, "translate: %s\n", kUsage);
      return kImportError;
    }
    std::vector<PoPair> pairs;
    std::string error;
    // The PO file is read before the dictionary is opened, so a broken PO file stops the import
    // before the dictionary is touched.
    if (!ReadPoFile(poFile, pairs, error)) {
      std::fprintf(stderr, "translate: %s\n", error.c_str());
      return kImportError;
    }
    t.dictName = platform::complete_name(params[0], ".DIC");
    if (!FileExists(t.dictName)) FatalError(t, FatalCode::DictionaryNotOpened);
    platform::InFile dict;
    platform::open_read(dict, t.dictName);
    t.dictFileSize = platform::file_size(dict);
    platform::close(dict);
    // The table holds UTF-8, as the PO file does: every character of both
    // is kept; the save writes the dictionary's own code page again.
    t.sourceName.clear();
    t.sourceCodePage = platform::CodePage::Utf8;
    t.sourceCodePageGiven = true;
    DetectCodePages(t);
    InitPhraseTable(t.table);
    ReadDictionary(t);
    const ImportCount count = AddPairs(t, pairs);
    // Taken before the save, then compared with dictCodePage to tell the user the dictionary was
    // stored in UTF-8.
    const platform::CodePage saved = SaveCodePage(t);
    SaveError saveError;
    // The dictionary is written only when at least one pair was added.
    if (count.added > 0 && !WriteDictionaryFile(t, saveError)) {
      platform::runtime_error(saveError.code, saveError.place);
    }
    std::printf("translate: %zu added, %zu kept, %s\n", count.added, count.kept,
                count.added == 0 ? "dictionary left unchanged" : "dictionary saved");
    if (count.added > 0 && saved != t.dictCodePage) {
      std::printf("translate: it holds characters that %s cannot hold: it is stored in UTF-8\n",
                  platform::code_page_name(t.dictCodePage));
    }
    ReleasePhraseTable(t.table);
    return kImported;
  } catch (const platform::ProgramExit& exit) {
    std::string message = exit.message;
    if (message.empty()) {
      message = platform::cp437_to_message(platform::screen_row(platform::con_snapshot(t.con), 1),
                                           platform::Charset::Utf8);
    }
    std::fprintf(stderr, "translate: %s\n", message.c_str());
    return exit.code == 1 ? kImportError : exit.code;
  }
}
