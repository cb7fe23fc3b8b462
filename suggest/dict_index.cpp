#include "suggest/dict_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "suggest/dict_data.h"
#include "suggest/glossary_key.h"

namespace suggest {

namespace {

bool fail(std::string& error, const std::string& path, const std::string& reason) {
  error = path + ": " + reason;
  return false;
}

// Each byte's value as a digit of the index's numbers; -1 for no digit.
constexpr auto kDigitValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < digits.size(); ++i) values[static_cast<unsigned char>(digits[i])] = static_cast<int8_t>(i);
  return values;
}();

// A number's digits from p on; p ends after them. False for none and for a
// value beyond 64 bits.
bool scan_number(const char*& p, const char* end, uint64_t& value) {
  const char* const first = p;
  uint64_t v = 0;
  for (int d; p < end && (d = kDigitValues[static_cast<unsigned char>(*p)]) >= 0; ++p) {
    if (v > (UINT64_MAX >> 6)) return false;
    v = (v << 6) | static_cast<uint64_t>(d);
  }
  value = v;
  return p != first;
}

// The number of line ends, eight bytes at a time.
size_t count_newlines(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kLow7 = kOnes * 0x7F, kNewlines = kOnes * '\n';
  size_t n = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const uint64_t x = w ^ kNewlines;  // a zero byte for each line end
    const uint64_t ends = ~(((x & kLow7) + kLow7) | x | kLow7) >> 7;  // 1 in each such byte
    n += static_cast<size_t>((ends * kOnes) >> 56);                   // their sum in the top byte
  }
  for (; i < s.size(); ++i) n += s[i] == '\n';
  return n;
}

// The glossary's own entries: its name, its source, its alphabet.
bool is_database_entry(std::string_view headword) {
  const auto starts = [&](std::string_view prefix) {
    if (headword.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = headword[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return starts("00-database-") || starts("00database");
}

// The file's size bytes into text.
bool read_whole_file(const DictIndex& index, std::string& text, std::string& error) {
  text.resize(static_cast<size_t>(index.size));
  const int64_t got = pread_all(index.file.fd, text.data(), text.size(), 0);
  if (got < 0) return fail(error, index.path, std::strerror(errno));
  if (static_cast<uint64_t>(got) != index.size) return fail(error, index.path, "file changed while being read");
  return true;
}

constexpr const char* kNotThreeFields = "not headword, offset and length";

// A line of the index in its fields.
struct IndexLine {
  std::string_view headword;
  uint64_t offset = 0, length = 0;
};

// Splits a line (without its line end) into its fields and checks them;
// the reason when it is damaged, else nullptr.
const char* check_line(std::string_view line, uint64_t data_size, IndexLine& out) {
  const char* p = line.data();
  const char* const end = p + line.size();
  const char* tab = static_cast<const char*>(std::memchr(p, '\t', line.size()));
  if (tab == nullptr) return kNotThreeFields;
  out.headword = std::string_view(p, static_cast<size_t>(tab - p));
  p = tab + 1;
  if (!scan_number(p, end, out.offset)) return "offset is not a number";
  if (p == end) return kNotThreeFields;
  if (*p != '\t') return "offset is not a number";
  ++p;
  if (!scan_number(p, end, out.length) || p != end) return "length is not a number";
  if (out.length > data_size || out.offset > data_size - out.length) return "entry lies outside the data file";
  return nullptr;
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Reads and checks the whole index, its lines into the hash table.
bool load_whole(DictIndex& index, std::string& error) {
  if (index.size >= UINT32_MAX) return fail(error, index.path, "index larger than 4 GiB");  // starts kept in 32 bits
  if (!read_whole_file(index, index.text, error)) return false;
  const std::string& text = index.text;

  // A table at most two thirds full.
  const size_t lines = count_newlines(text) + 1;
  size_t slots = 16;
  while (slots < lines + lines / 2) slots *= 2;
  index.slots.assign(slots, 0);
  const size_t mask = slots - 1;

  // Lines go into the table a few lines after their hash is known, their
  // slot fetched into the cache meanwhile: a table this large lies mostly
  // outside the cache, and waiting for each slot in turn would take most
  // of the time. They go in in the order of the lines, which the order of
  // a headword's entries keeps.
  struct Pending {
    uint64_t hash;
    uint32_t line_start;
  };
  constexpr size_t kAhead = 16;
  Pending pending[kAhead];
  size_t queued = 0;  // lines queued so far
  const auto insert = [&](const Pending& p) {
    size_t slot = static_cast<size_t>(p.hash) & mask;
    while (index.slots[slot] != 0) slot = (slot + 1) & mask;
    index.slots[slot] = p.line_start + 1;
    ++index.headwords;
  };

  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::string key;
  size_t line_number = 0;
  for (const char* p = begin; p < end;) {
    ++line_number;
    const char* const nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* const next = nl == nullptr ? end : nl + 1;
    const std::string_view line = without_cr(std::string_view(p, static_cast<size_t>((nl == nullptr ? end : nl) - p)));
    const auto start = static_cast<uint32_t>(p - begin);
    p = next;
    if (line.empty()) continue;
    IndexLine fields;
    if (const char* reason = check_line(line, index.data_size, fields))
      return fail(error, index.path, "line " + std::to_string(line_number) + ": " + reason);
    if (is_database_entry(fields.headword)) continue;

    uint64_t hash;
    if (is_own_key(fields.headword)) {
      hash = key_hash(fields.headword);
    } else {
      lookup_key_into(fields.headword, key);
      hash = key_hash(key);
    }
    __builtin_prefetch(&index.slots[static_cast<size_t>(hash) & mask], 1);
    Pending& pend = pending[queued % kAhead];  // the oldest once all are used
    if (queued >= kAhead) insert(pend);
    pend = {hash, start};
    ++queued;
  }
  for (size_t i = queued > kAhead ? queued - kAhead : 0; i < queued; ++i) insert(pending[i % kAhead]);
  return true;
}

// The lines of an index searched in the file, read a few bytes at a time.
struct FileLines {
  const DictIndex& index;
  std::string& error;
  char block[256];

  // The first line start at or after pos.
  bool start_from(uint64_t pos, uint64_t& start) {
    if (pos == 0) {
      start = 0;
      return true;
    }
    for (uint64_t at = pos - 1; at < index.size;) {
      const int64_t got = pread_all(index.file.fd, block, sizeof block, at);
      if (got <= 0) return read_failed(got);
      if (const void* nl = std::memchr(block, '\n', static_cast<size_t>(got))) {
        start = at + static_cast<uint64_t>(static_cast<const char*>(nl) - block) + 1;
        return true;
      }
      at += static_cast<uint64_t>(got);
    }
    start = index.size;
    return true;
  }

  // The line starting at start, without its line end, and the start of the
  // line after it.
  bool line_at(uint64_t start, std::string& line, uint64_t& next) {
    constexpr size_t kLongestLine = 1 << 16;
    line.clear();
    for (uint64_t at = start; at < index.size;) {
      const int64_t got = pread_all(index.file.fd, block, sizeof block, at);
      if (got <= 0) return read_failed(got);
      const auto n = static_cast<size_t>(got);
      if (const void* nl = std::memchr(block, '\n', n)) {
        const auto used = static_cast<size_t>(static_cast<const char*>(nl) - block);
        line.append(block, used);
        next = at + used + 1;
        return true;
      }
      line.append(block, n);
      if (line.size() > kLongestLine) return fail(error, index.path, "byte " + std::to_string(start) + ": line too long");
      at += n;
    }
    next = index.size;
    return true;
  }

  bool read_failed(int64_t got) {
    return fail(error, index.path, got < 0 ? std::strerror(errno) : "file changed since it was opened");
  }
};

// An entry of an index searched in the file: its line's fields and where
// the next line starts.
struct FileEntry {
  std::string line;
  IndexLine fields;
  uint64_t next = 0;
  bool found = false;  // false: no entry from there to the end
};

// The first entry from the line start `start` on, empty lines passed over.
bool entry_from(FileLines& lines, uint64_t start, FileEntry& entry) {
  entry.found = false;
  while (start < lines.index.size) {
    if (!lines.line_at(start, entry.line, entry.next)) return false;
    const std::string_view line = without_cr(entry.line);
    if (!line.empty()) {
      if (const char* reason = check_line(line, lines.index.data_size, entry.fields))
        return fail(lines.error, lines.index.path, "byte " + std::to_string(start) + ": " + reason);
      entry.found = true;
      return true;
    }
    start = entry.next;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whether the index can be searched in the file: the first entry of each of
// kCheckedLines equal parts is in order of bytes after the one before and,
// blanks at either end aside, its own lookup key. False with error set when
// such an entry is damaged.
bool looks_sorted(const DictIndex& index, bool& sorted, std::string& error) {
  FileLines lines{index, error, {}};
  FileEntry entry;
  std::string before, key;
  sorted = false;
  for (int part = 0; part < kCheckedLines; ++part) {
    uint64_t start = 0;
    if (!lines.start_from(index.size / kCheckedLines * static_cast<uint64_t>(part), start)) return false;
    if (!entry_from(lines, start, entry)) return false;
    if (!entry.found) break;
    const std::string_view headword = entry.fields.headword;
    if (part > 0 && headword < before) return true;
    lookup_key_into(trimmed(headword), key);
    if (key != trimmed(headword)) return true;
    before = headword;
  }
  sorted = true;
  return true;
}

// The entries at the start of an index searched in the file whose
// headwords are empty or begin with a blank (they sort before all others):
// those that begin with a blank into index.leading. At most kLeadingLines
// of them.
bool read_leading(DictIndex& index, std::string& error) {
  constexpr int kLeadingLines = 4096;
  FileLines lines{index, error, {}};
  FileEntry entry;
  uint64_t start = 0;
  for (int n = 0; n < kLeadingLines; ++n, start = entry.next) {
    if (!entry_from(lines, start, entry)) return false;
    const std::string_view headword = entry.fields.headword;
    if (!entry.found || (!headword.empty() && headword.front() != ' ')) break;
    if (!headword.empty())
      index.leading.push_back({lookup_key(headword), {entry.fields.offset, entry.fields.length}});
  }
  return true;
}

}  // namespace

bool decode_index_number(std::string_view digits, uint64_t& value) {
  const char* p = digits.data();
  uint64_t v = 0;
  if (!scan_number(p, digits.data() + digits.size(), v) || p != digits.data() + digits.size()) return false;
  value = v;
  return true;
}

bool dict_index_load(DictIndex& index, const std::string& path, uint64_t data_size, std::string& error,
                     uint64_t search_from) {
  index = DictIndex{};
  index.path = path;
  index.data_size = data_size;
  index.file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (index.file.fd < 0) return fail(error, path, std::strerror(errno));
  struct stat st{};
  if (::fstat(index.file.fd, &st) != 0) return fail(error, path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(error, path, "not a regular file");
  index.size = static_cast<uint64_t>(st.st_size);
  if (index.size >= search_from) {
    if (!looks_sorted(index, index.searched, error)) return false;
    if (index.searched) return read_leading(index, error);
  }
  const bool loaded = load_whole(index, error);
  index.file = FileDescriptor();
  return loaded;
}

namespace {

// The entries of key in an index searched in the file: the first line whose
// headword is not below key found by halving, then the lines from there on
// while their headword is key.
bool search_file(const DictIndex& index, std::string_view key, std::vector<IndexHit>& hits, std::string& error) {
  FileLines lines{index, error, {}};
  FileEntry entry;
  // Every line starting before lo has a headword below key, every line
  // starting at hi or after one not below it.
  uint64_t lo = 0, hi = index.size;
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    uint64_t start = 0;
    if (!lines.start_from(mid, start)) return false;
    if (start >= hi) {
      hi = mid;
      continue;
    }
    if (!entry_from(lines, start, entry)) return false;
    if (entry.found && entry.fields.headword < key) {
      lo = entry.next;
    } else {
      hi = start;
    }
  }
  // The key, then the key with blanks behind it.
  const auto is_key = [key](std::string_view headword) {
    return headword.substr(0, key.size()) == key &&
           headword.find_first_not_of(' ', key.size()) == std::string_view::npos;
  };
  for (const auto& [leading_key, hit] : index.leading)
    if (leading_key == key) hits.push_back({hit.first, hit.second});
  for (uint64_t start = lo; entry_from(lines, start, entry) && entry.found && is_key(entry.fields.headword);
       start = entry.next) {
    if (!is_database_entry(entry.fields.headword)) hits.push_back({entry.fields.offset, entry.fields.length});
  }
  return error.empty();
}

}  // namespace

bool dict_index_find(const DictIndex& index, std::string_view key, std::vector<IndexHit>& hits, std::string& error) {
  hits.clear();
  error.clear();
  if (index.searched) return search_file(index, key, hits, error);
  if (index.slots.empty()) return true;
  const size_t mask = index.slots.size() - 1;
  std::string candidate;
  for (size_t slot = static_cast<size_t>(key_hash(key)) & mask; index.slots[slot] != 0; slot = (slot + 1) & mask) {
    const size_t start = index.slots[slot] - 1;
    const size_t nl = index.text.find('\n', start);
    const std::string_view line =
        without_cr(std::string_view(index.text).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    IndexLine fields;
    if (check_line(line, index.data_size, fields) != nullptr) continue;  // checked when loaded
    if (is_own_key(fields.headword)) {
      if (fields.headword != key) continue;
    } else {
      lookup_key_into(fields.headword, candidate);
      if (candidate != key) continue;
    }
    hits.push_back({fields.offset, fields.length});
  }
  return true;
}

}  // namespace suggest
