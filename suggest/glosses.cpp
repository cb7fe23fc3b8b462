#include "suggest/glosses.h"

#include <algorithm>

#include "suggest/glossary_key.h"
#include "suggest/senses.h"
#include "suggest/word_forms.h"

namespace suggest {

namespace {

// The shown senses glossary g gives for headword; none when it does not
// know it or is damaged (then, found damaged now, the reason goes to errors).
std::vector<std::string> senses_from(Glossary& g, std::string_view headword, std::vector<std::string>& errors) {
  if (!g.damage.empty()) return {};
  std::vector<std::string> definitions;
  std::string error;
  if (!glossary_find(g, headword, definitions, error)) {
    errors.push_back(error);
    return {};
  }
  return shown_senses(definitions, headword);
}

}  // namespace

Glosses gloss_words(std::span<Glossary> glossaries, const std::vector<std::string>& words, WordForms forms) {
  Glosses result;
  std::vector<std::string> glossed;  // the lookup keys of the words in the line
  for (const std::string& word : words) {
    WordGloss wg;
    wg.word = word;
    const std::vector<std::string> tries =
        forms == WordForms::German ? german_word_forms(word) : std::vector<std::string>{word};
    // A form in any glossary before the next form in the first.
    for (size_t f = 0; f < tries.size() && wg.senses.empty(); ++f) {
      for (Glossary& g : glossaries) {
        wg.senses = senses_from(g, tries[f], result.errors);
        if (!wg.senses.empty()) {
          wg.found_as = tries[f];
          break;
        }
      }
    }

    if (!result.draft.empty()) result.draft += ' ';
    std::string draft;
    for (const std::string& s : wg.senses) {
      draft = sense_draft(s);
      if (!draft.empty()) break;
    }
    result.draft += draft.empty() ? word : draft;

    const std::string key = lookup_key(word);
    if (!wg.senses.empty() && std::find(glossed.begin(), glossed.end(), key) == glossed.end()) {
      glossed.push_back(key);
      if (!result.line.empty()) result.line += " \u00B7 ";
      result.line += word + ":";
      for (size_t i = 0; i < wg.senses.size() && i < kSensesPerWord; ++i) {
        result.line += i == 0 ? " " : ", ";
        result.line += wg.senses[i];
      }
    }
    result.words.push_back(std::move(wg));
  }
  return result;
}

PhraseSenses phrase_senses(std::span<Glossary> glossaries, std::string_view phrase) {
  PhraseSenses result;
  for (Glossary& g : glossaries) {
    for (std::string& s : senses_from(g, phrase, result.errors)) {
      if (std::find(result.senses.begin(), result.senses.end(), s) == result.senses.end())
        result.senses.push_back(std::move(s));
    }
  }
  return result;
}

}  // namespace suggest
