// The index of a glossary, NAME.index: one line per entry,
// "headword<TAB>offset<TAB>length", offset and length in the text of the
// data file, written as numbers in base 64 with the digits
// "A-Za-z0-9+/", the most significant first ("B" is 1, "BA" is 64).
//
// A large index sorted by its headwords' bytes, each headword its own
// lookup key (see glossary_key.h) but for blanks at either end, as
// Debian's glossaries are, is searched by halving: a lookup reads the few
// lines it passes, and nothing is read whole. A headword with blanks at
// its end lies right behind the same without them; those with blanks in
// front lie at the file's start, and are read when it is opened. Some
// lines spread over the file are checked then too; a damaged line that a
// lookup meets later is that lookup's error. A headword with capitals is
// not found there by its key.
//
// Any other index is read whole once and checked line by line; a hash
// table of its line starts, keyed by the headwords' lookup keys, finds a
// headword's lines without a scan.
//
// The glossary's own entries (headwords "00-database-..." or, as some
// indexes write them, "00database...") are never found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "suggest/dict_data.h"

namespace suggest {

// Indexes from this size on are searched in the file when they are sorted.
inline constexpr uint64_t kSearchFrom = 1 << 20;
// Lines an index to be searched is checked at when it is opened: those at
// the start of each of this many equal parts of the file.
inline constexpr int kCheckedLines = 64;

struct DictIndex {
  std::string path;
  uint64_t data_size = 0;  // bytes of text of the data file
  // An index searched in the file:
  bool searched = false;
  FileDescriptor file;
  uint64_t size = 0;
  // Its entries at the start whose headwords begin with a blank: their
  // lookup keys, and where their texts lie.
  std::vector<std::pair<std::string, std::pair<uint64_t, uint64_t>>> leading;
  // An index read whole:
  std::string text;             // the file's bytes
  std::vector<uint32_t> slots;  // line start + 1 per used slot, 0 for a free one
  size_t headwords = 0;         // lines in the table
};

// Where an entry's text lies in the data file.
struct IndexHit {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// Opens the index: one that is sorted and at least search_from bytes long
// to be searched in the file, any other read whole and checked: every line
// must hold the three fields, and its offset and length a range within the
// data's data_size bytes. False with a one-line reason naming the file and
// the line otherwise.
bool dict_index_load(DictIndex& index, const std::string& path, uint64_t data_size, std::string& error,
                     uint64_t search_from = kSearchFrom);
// The entries whose headword has the lookup key `key`, in the index's order.
// False with a one-line reason when a line it reads is damaged or the file
// cannot be read.
bool dict_index_find(const DictIndex& index, std::string_view key, std::vector<IndexHit>& hits, std::string& error);

// A number in the index's base 64; false for an empty field, a character
// that is no digit, or a value beyond 64 bits.
bool decode_index_number(std::string_view digits, uint64_t& value);

}  // namespace suggest
