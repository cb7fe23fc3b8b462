// translate's dictionary reading on a file holding the input bytes, with
// the built-in entries added after it and the text a save would write.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/translate_fuzz.h"
#include "translate/dictionary_file.h"
#include "translate/dictionary_read.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.DIC");
  fuzz::WriteBytes(name, data, size);
  const fuzz::OpenFiles before;
  auto t = fuzz::NewTranslator({});
  t->dictName = name;
  t->dictFileSize = static_cast<std::int64_t>(size);
  // Both directions: the first pair of the file wins either way round.
  t->direction = size % 2 == 0 ? 1 : 2;
  // The code pages of the run and of the dictionary from the size as well,
  // so that every input is read in each of the three.
  const platform::CodePage pages[] = {platform::CodePage::Cp437, platform::CodePage::Cp1252, platform::CodePage::Utf8};
  t->sourceCodePage = pages[(size / 2) % 3];
  t->dictCodePage = pages[(size / 6) % 3];
  t->dictHasByteOrderMark = t->dictCodePage == platform::CodePage::Utf8 && size >= 3 &&
                            std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  InitPhraseTable(t->table);
  try {
    ReadDictionary(*t);
    if (!AddBuiltinEntries(t->table)) FatalError(*t, FatalCode::PoolFull);
    const std::string text = DictionaryText(*t);
    if (text.empty()) __builtin_trap();  // the built-in entries are always there
  } catch (const platform::ProgramExit& exit) {
    // A wrong mark or a phrase beyond the limits: the error screen, exit code 1.
    if (exit.code != 1) __builtin_trap();
  }
  fuzz::EndRun(*t);
  before.CloseNew();  // an error screen ends the program with the file still open
  return 0;
}
