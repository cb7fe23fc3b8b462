// The run of translate from its command line: one source, or a project.
#include "translate/run.h"

#include "platform/console.h"
#include "translate/command_line.h"
#include "translate/dictionary_read.h"
#include "translate/driver.h"
#include "translate/fatal_error.h"
#include "translate/project.h"

void RunTranslator(Translator& t, const std::vector<std::string>& args) {
  const std::vector<std::string> params = TakeOptions(t, args);
  // The project form plans, reads the dictionary and saves on its own in RunProject, so none of
  // the single-source steps below run for it.
  if (IsProjectForm(params)) {
    ParseProject(t, params);
    RunProject(t);
    return;
  }
  ParseParameters(t, params);
  OpenFiles(t);
  platform::con_clear(t.con);
  ReadDictionary(t);
  if (!AddBuiltinEntries(t.table)) FatalError(t, FatalCode::PoolFull);
  platform::con_clear(t.con);
  const bool stopped = TranslateSource(t);
  // A stop by the user ends translating; the rest of the source is still copied to the
  // destination.
  if (stopped) CopyRestOfSource(t);
  EndRun(t, stopped);
}
