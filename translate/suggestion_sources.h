// What the suggestions of a run draw on, made ready at its first question:
// the memory of the dictionary's side-1 phrases (its ids are the phrase
// table's entry numbers) and the glossaries of the run.
#pragma once

#include <vector>

#include "suggest/glossary.h"
#include "suggest/memory.h"

struct SuggestionSources {
  bool opened = false;
  bool memoryLost = false;  // the system had no memory for the memory's index: no suggestions from it
  suggest::Memory memory;
  std::vector<suggest::Glossary> glossaries;
};
