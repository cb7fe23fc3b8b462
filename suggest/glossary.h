// A glossary: a bilingual dictionary of NAME.index with NAME.dict or
// NAME.dict.dz (see dict_index.h and dict_data.h). Opening checks the index,
// reading it whole unless it can be searched in the file; a lookup reads
// only the entries it finds, inflating only the chunks they lie in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "suggest/dict_data.h"
#include "suggest/dict_index.h"

namespace suggest {

struct Glossary {
  std::string name;  // the path it was opened by
  DictIndex index;
  DictData data;
  // The damage a lookup found (a chunk that does not inflate, a file cut
  // short since it was opened); from then on every lookup gives this error.
  std::string damage;
};

// What one lookup reads at most; entries beyond are left out. Real
// glossaries stay far below: their longest entries hold a few kilobytes,
// their most frequent headwords a few hundred entries.
inline constexpr uint64_t kMaxEntryBytes = 1 << 20;
inline constexpr size_t kMaxEntriesPerLookup = 1024;
inline constexpr uint64_t kMaxBytesPerLookup = 8 << 20;

// path is NAME, NAME.index, NAME.dict or NAME.dict.dz; for the first two
// the data file is NAME.dict.dz or else NAME.dict. False with a one-line
// reason naming the file when a file is missing, unreadable or damaged.
// An index from search_from bytes on is searched in the file when it is
// sorted (dict_index.h).
bool glossary_open(Glossary& glossary, const std::string& path, std::string& error,
                   uint64_t search_from = kSearchFrom);
// The texts of the entries whose headword is headword_utf8, letter case
// and blanks at either end ignored; when there are none, those whose
// headword is its bare key (letters, digits and blanks only, as many
// indexes store headwords). In the index's order; none when the glossary
// does not know it. False with a one-line reason when the glossary turns
// out damaged.
bool glossary_find(Glossary& glossary, std::string_view headword_utf8, std::vector<std::string>& definitions,
                   std::string& error);
// Closes the data file and frees the index.
void glossary_close(Glossary& glossary);

}  // namespace suggest
