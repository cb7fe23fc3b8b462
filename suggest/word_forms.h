// The forms a German word is looked up in: as written, then once without
// a common ending (-en, -n, -e, -es, -s, -er, -em: "Zeilen" as "Zeil" and
// "Zeile", "neues" as "neu"), then for a verb's ending -et, -st or -t as
// the infinitive ("rechnet" as "rechnen", "zählst" and "zählt" as
// "zählen"). What is left of a word keeps at least three characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suggest {

// The forms in the order to try them, the word itself first, each once.
std::vector<std::string> german_word_forms(std::string_view word);

}  // namespace suggest
