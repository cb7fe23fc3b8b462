// The state of one run of translate, in one place so that every step can be
// driven and inspected by the tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "translate/long_string.h"
#include "translate/phrase_table.h"

struct Translator {
  platform::Console con;

  // Settings from the command line.
  std::string sourceName;
  std::string destName;
  std::string dictName;
  uint8_t direction = 1;  // 1: D phrases looked up, E written; 2: the other way
  bool dummyMode = false;
  int64_t dictFileSize = 0;
  int64_t dictBytesRead = 0;

  platform::InFile sourceFile;
  platform::OutFile destFile;

  // The comment loop.
  LongString commentText;
  LongString commentRest;
  LongString translatedText;
  int32_t outputColumn = 1;   // column of the next byte written to destFile
  int32_t commentColumn = 1;  // column of the current comment's opening delimiter
  uint16_t leadingBlanks = 0;
  uint16_t trailingBlanks = 0;
  bool lineBreakAfter = false;
  bool lineBreakIsLf = false;  // the break after the piece was a lone LF code

  // The dictionary.
  PhraseTable table;
  bool dictionaryChanged = false;
  bool tagSeen = false;
  char firstTag = 'D';
  char secondTag = 'E';
};
