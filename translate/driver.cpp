// The run of translate from the command line to the end of the source.
#include "translate/driver.h"

#include <cstring>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "translate/command_line.h"
#include "translate/dictionary_file.h"
#include "translate/fatal_error.h"
#include "translate/line_comment.h"
#include "translate/phrase_table.h"
#include "translate/reemit.h"
#include "translate/scanner.h"
#include "translate/stop.h"

namespace {

// A line end written inside a rewritten comment before the comment itself
// has shown one (a wrap at the line limit) follows the source: LF alone when
// the source's first line ends so.
void NoteSourceLineEnds(Translator& t) {
  platform::InFile& f = t.sourceFile;
  if (!platform::fill(f)) return;
  const uint8_t* const begin = f.buf.data() + f.pos;
  const auto* lf = static_cast<const uint8_t*>(std::memchr(begin, '\n', f.end - f.pos));
  if (lf != nullptr) t.sourceEndsLinesWithLf = lf == begin || lf[-1] != '\r';
}

}  // namespace

void OpenFiles(Translator& t) {
  platform::open_read(t.sourceFile, t.sourceName);
  NoteSourceLineEnds(t);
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
  if (!AddBuiltinEntries(t.table)) FatalError(t, FatalCode::PoolFull);
  platform::con_clear(t.con);
  LongString comment;
  while (!platform::at_end(t.sourceFile)) {
    const FoundComment found = NextComment(t, comment);
    if (found.line) {
      TranslateLineComment(t, comment, found);
    } else {
      TranslatePieces(t, comment, found.column);
    }
    platform::con_tick(t.con);  // the OLD and NEW lines, now and then
    if (t.stopping) {
      CopyRestOfSource(t);
      break;
    }
  }
  const bool changed = t.dictionaryChanged;
  FinishRun(t);
  if (t.stopping) {
    const bool saved = changed && !t.dictionaryChanged;
    throw platform::ProgramExit{kStopExit, platform::cp437_to_message(StopMessage(saved), t.con.charset)};
  }
}
