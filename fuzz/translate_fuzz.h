// A translate run for the fuzz targets: a fresh Translator with its console
// in memory, and the clean-up that main() does on every way out.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "translate/phrase_table.h"
#include "translate/translator.h"

namespace fuzz {

// The console in Memory mode, its answers (code page 437, one per line)
// given: nothing touches a terminal.
inline std::unique_ptr<Translator> NewTranslator(std::string answers) {
  auto t = std::make_unique<Translator>();
  platform::ConsoleOptions options;
  options.detect = false;
  options.mode = platform::ConsoleMode::Memory;
  options.input = std::move(answers);
  options.max_line_length = maxAnswer;
  platform::console_open(t->con, options);
  return t;
}

// Closes the files and releases the table, as the end of the program would.
inline void EndRun(Translator& t) {
  try {
    platform::close(t.dest.file);
  } catch (const platform::ProgramExit&) {
  }
  platform::close(t.sourceFile);
  ReleasePhraseTable(t.table);
  platform::console_close(t.con);
}

}  // namespace fuzz
