// What the glossaries say about a phrase: the senses they give for the
// whole of it, and a line of glosses for its words with a draft
// translation made of each word's first sense.
//
// The glossaries are asked in their order; for a word the first that
// gives senses wins. A glossary found damaged is reported once in the
// result's errors and asked no more (see Glossary::damage).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "suggest/glossary.h"

namespace suggest {

// How words are looked up: as written only, or also in the forms of
// german_word_forms (for glossaries whose headwords are German).
enum class WordForms { AsWritten, German };

// The senses shown per word in the gloss line.
inline constexpr size_t kSensesPerWord = 2;

struct WordGloss {
  std::string word;                 // as the phrase has it
  std::string found_as;             // the form a glossary knows; empty when none does
  std::vector<std::string> senses;  // shown forms, [comp.] first; empty when no glossary knows it
};

struct Glosses {
  std::vector<WordGloss> words;  // one per word, in the phrase's order
  // "Zeile: row, line · lesen: to read": each known word once, with up to
  // kSensesPerWord senses; empty when no glossary knows any word.
  std::string line;
  // The words' first senses in draft form, joined by blanks; a word no
  // glossary knows stays as it is: "row read".
  std::string draft;
  std::vector<std::string> errors;  // one line per glossary found damaged now
};

// The glosses of the words of a phrase (UTF-8).
Glosses gloss_words(std::span<Glossary> glossaries, const std::vector<std::string>& words, WordForms forms);

struct PhraseSenses {
  // Shown forms: the first glossary's ([comp.] first), then those only a
  // later one gives.
  std::vector<std::string> senses;
  std::vector<std::string> errors;  // one line per glossary found damaged now
};

// The senses the glossaries give for the whole phrase (UTF-8).
PhraseSenses phrase_senses(std::span<Glossary> glossaries, std::string_view phrase);

}  // namespace suggest
