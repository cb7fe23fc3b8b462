/*
 * Lists the forms to look up for a German word. It strips noun and adjective endings, and it turns
 * a verb ending into an infinitive by adding "en" to the stem. The local add keeps the first
 * occurrence of each form, so the word itself stays first. Stems are measured in UTF-8 characters,
 * not bytes.
 */
#include "suggest/word_forms.h"

#include <algorithm>

namespace suggest {

namespace {

// Characters of UTF-8 text: its bytes but those that continue a character.
size_t char_count(std::string_view s) {
  // An umlaut such as "ä" takes two bytes but counts once, so "zähl" passes the three-character
  // minimum.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool ends_with_folded(std::string_view word, std::string_view ending) {
  if (word.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = word[word.size() - ending.size() + i];
    // Only ASCII letters are lowered. This is enough because every ending tried is lowercase
    // ASCII.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != ending[i]) return false;
  }
  return true;
}

constexpr size_t kLeastStem = 3;

}  // namespace

std::vector<std::string> german_word_forms(std::string_view word) {
  std::vector<std::string> forms;
  const auto add = [&](std::string form) {
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
  };
  add(std::string(word));
  // Each ending is tried on its own. "Zeilen" matches both "en" and "n", giving "Zeil" and
  // "Zeile".
  for (const std::string_view ending : {"en", "n", "e", "es", "s", "er", "em"}) {
    if (!ends_with_folded(word, ending)) continue;
    const std::string_view stem = word.substr(0, word.size() - ending.size());
    if (char_count(stem) >= kLeastStem) add(std::string(stem));
  }
  for (const std::string_view ending : {"et", "st", "t"}) {
    if (!ends_with_folded(word, ending)) continue;
    const std::string_view stem = word.substr(0, word.size() - ending.size());
    // For example "zählt" matches "t", so "zähl" + "en" gives "zählen".
    if (char_count(stem) >= kLeastStem) add(std::string(stem) + "en");
  }
  return forms;
}

}  // namespace suggest
