// The state of one run of translate, in one place so that every step can be
// driven and inspected by the tests. It holds only what lives for the whole
// run: a comment and its pieces travel as values (piece.h).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/bytefile.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "translate/phrase_table.h"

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

  // The code pages of the run: every text is held, looked up and written in
  // the source's; the dictionary is read and saved in its own.
  platform::CodePage sourceCodePage = platform::CodePage::Cp437;
  platform::CodePage dictCodePage = platform::CodePage::Cp437;
  bool dictHasByteOrderMark = false;  // a UTF-8 dictionary that began with one keeps it
  // The D and E phrases, as the file had them, of the entries that could
  // not be read into the source's code page exactly: the save writes these.
  std::unordered_map<int32_t, std::pair<std::string, std::string>> dictOriginals;
  int64_t dictFileSize = 0;
  int64_t dictBytesRead = 0;

  platform::InFile sourceFile;
  platform::OutFile destFile;

  // The destination as written so far.
  int32_t outputColumn = 1;  // column of the next byte written to destFile
  // 1 when columns count UTF-8 characters (a continuing byte takes none).
  uint8_t utf8Columns = 0;
  // The line end of the source's first line, which a rewritten comment
  // wrapped at the line limit writes: true for LF alone, false for CR LF.
  bool sourceEndsLinesWithLf = false;

  // The dictionary.
  PhraseTable table;
  bool dictionaryChanged = false;
  bool tagSeen = false;

  // The user has stopped the translation at a question (stop.h): the
  // comment at hand is finished without questions, the rest of the source
  // copied unchanged.
  bool stopping = false;
  char firstTag = 'D';
  char secondTag = 'E';
};
