// The state of one run of translate, in one place so that every step can be
// driven and inspected by the tests. It holds only what lives for the whole
// run: a comment and its pieces travel as values (piece.h).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bytefile.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "translate/destination.h"
#include "translate/phrase_table.h"
#include "translate/suggestion_sources.h"

// One file of a project run: the source, its destination and its name as
// shown (as given, or its path below the directory walked).
struct ProjectFile {
  std::string source;
  std::string dest;
  std::string shown;
};

struct Translator {
  platform::Console con;

  // Settings from the command line.
  std::string sourceName;
  std::string destName;
  std::string dictName;
  uint8_t direction = 1;  // 1: D phrases looked up, E written; 2: the other way
  bool dummyMode = false;
  // Code pages given with --encoding and --dictionary-encoding.
  bool sourceCodePageGiven = false;
  bool dictCodePageGiven = false;
  // Suggestions at the questions (--no-suggestions), and the glossaries
  // named with --glossary=FILE, which stand instead of the default ones.
  bool suggestions = true;
  std::vector<std::string> glossaryFiles;
  bool recursive = false;            // -r: source directories are walked
  std::vector<ProjectFile> project;  // the files of a project run; empty for one source

  // The code pages of the run: every text is held, looked up and written in
  // the source's; the dictionary is read and saved in its own.
  platform::CodePage sourceCodePage = platform::CodePage::Cp437;
  platform::CodePage dictCodePage = platform::CodePage::Cp437;
  bool dictHasByteOrderMark = false;  // a UTF-8 dictionary that began with one keeps it
  // The D and E phrases, as the file had them (in UTF-8), of the entries
  // that could not be read into the source's code page exactly, and of the
  // entries added in one code page and kept in another: the save writes
  // these.
  std::unordered_map<int32_t, std::pair<std::string, std::string>> dictOriginals;
  int64_t dictFileSize = 0;
  int64_t dictBytesRead = 0;

  platform::InFile sourceFile;
  Destination dest;  // in the source's code page

  // The dictionary.
  PhraseTable table;
  bool dictionaryChanged = false;
  bool tagSeen = false;
  // The suggestions' memory and glossaries, from the first question on.
  SuggestionSources suggestionSources;

  char firstTag = 'D';
  char secondTag = 'E';
};
