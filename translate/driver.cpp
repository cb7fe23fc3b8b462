// The run of translate from the command line to the end of the source.
#include "translate/driver.h"

#include "platform/bytefile.h"
#include "translate/command_line.h"
#include "translate/dictionary_file.h"
#include "translate/phrase_table.h"
#include "translate/reemit.h"
#include "translate/scanner.h"

void OpenFiles(Translator& t) {
  platform::open_read(t.sourceFile, t.sourceName);
  t.outputColumn = 1;
  platform::create(t.destFile, t.destName);
  InitPhraseTable(t.table);
  t.dictionaryChanged = false;
  t.dictBytesRead = 0;
}

void RunTranslator(Translator& t, const std::vector<std::string>& args) {
  ParseCommandLine(t, args);
  OpenFiles(t);
  platform::con_clear(t.con);
  ReadDictionary(t);
  AddBuiltinEntries(t);
  platform::con_clear(t.con);
  while (!platform::at_end(t.sourceFile)) {
    NextComment(t, t.commentText);
    t.commentRest = t.commentText;
    TranslatePieces(t);
  }
  FinishRun(t);
}
