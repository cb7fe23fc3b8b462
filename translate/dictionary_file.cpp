// Placeholder until the dictionary file is built.
#include "translate/dictionary_file.h"

void ReadDictionary(Translator&) {}
void ShowReadProgress(Translator&, int, int) {}
bool WriteDictionary(Translator&) { return true; }
void FinishRun(Translator& t) {
  platform::close(t.sourceFile);
  platform::close(t.destFile);
}
