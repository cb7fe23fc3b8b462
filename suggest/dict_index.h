// The index of a glossary, NAME.index: one line per entry,
// "headword<TAB>offset<TAB>length", offset and length in the text of the
// data file, written as numbers in base 64 with the digits
// "A-Za-z0-9+/", the most significant first ("B" is 1, "BA" is 64).
//
// The whole file is read once and checked line by line; a hash table of
// its line starts, keyed by the headwords' lookup keys (see
// glossary_key.h), finds a headword's lines without a scan. The glossary's
// own entries (headwords "00-database-..." or, as some indexes write them,
// "00database...") are left out of the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suggest {

struct DictIndex {
  std::string path;
  std::string text;             // the file's bytes
  std::vector<uint32_t> slots;  // line start + 1 per used slot, 0 for a free one
  size_t headwords = 0;         // lines in the table
};

// Where an entry's text lies in the data file.
struct IndexHit {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// Reads and checks the index: every line must hold the three fields, and
// its offset and length a range within the data's data_size bytes. False
// with a one-line reason naming the file and the line otherwise.
bool dict_index_load(DictIndex& index, const std::string& path, uint64_t data_size, std::string& error);
// The entries whose headword has the lookup key `key`, in the index's order.
void dict_index_find(const DictIndex& index, std::string_view key, std::vector<IndexHit>& hits);

// A number in the index's base 64; false for an empty field, a character
// that is no digit, or a value beyond 64 bits.
bool decode_index_number(std::string_view digits, uint64_t& value);

}  // namespace suggest
