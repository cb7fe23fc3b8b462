// Help at the questions of the dialogue: what the dictionary in use (as a
// translation memory) and the glossaries know of a phrase the dictionary
// lacks, shown between the first answer and the second question and
// offered to the answer line, where Up takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "translate/long_string.h"

struct Translator;

// One suggestion: the line shown and what Up takes, both UTF-8.
struct Suggestion {
  std::string line;
  std::string take;
};

inline constexpr size_t kMostSuggestions = 3;

// The suggestions for from (in the run's code page), best first: the
// dictionary's most alike pairs, then the glossaries' entry for the whole
// phrase and the glosses of its words; at most kMostSuggestions. The first
// call opens the glossaries and builds the memory, and shows a notice for
// each glossary that cannot be used; entries added since the last call are
// taken into the memory.
std::vector<Suggestion> FindSuggestions(Translator& t, const LongString& from);

// The heading and one line per suggestion, each cut with "›" at the
// screen's edge (79 columns); nothing when there are none.
void ShowSuggestions(platform::Console& con, const std::vector<Suggestion>& suggestions);

// The glossaries of a run: those named on the command line, or else the
// ones installed for its direction (1: German to English, 2: English to
// German) in the glossary folder (TRANSLATE_GLOSSARY_DIR or
// /usr/share/dictd) that exist there.
std::vector<std::string> GlossaryNames(const std::vector<std::string>& named, uint8_t direction);
