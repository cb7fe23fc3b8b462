// Letter case removed, as the translation memory and the glossary lookups
// compare text.
#pragma once

namespace suggest {

// The character with letter case removed: the capitals of ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic become their small letters ("Ä" →
// "ä", "Ł" → "ł", "ẞ" → "ß"); every other character stays as it is.
char32_t fold_case(char32_t ch);

}  // namespace suggest
