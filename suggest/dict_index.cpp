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

bool read_whole_file(const std::string& path, std::string& text, std::string& error) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return fail(error, path, std::strerror(errno));
  struct stat st{};
  if (::fstat(file.fd, &st) != 0) return fail(error, path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(error, path, "not a regular file");
  // Line starts are kept in 32 bits.
  if (static_cast<uint64_t>(st.st_size) >= UINT32_MAX) return fail(error, path, "index larger than 4 GiB");
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(file.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(error, path, std::strerror(errno));
    if (n == 0) return fail(error, path, "file changed while being read");
    done += static_cast<size_t>(n);
  }
  return true;
}

// A line of the index split into its fields; false when it has not three.
struct IndexLine {
  std::string_view headword, offset, length;
};

bool split_line(std::string_view line, IndexLine& out) {
  const size_t tab1 = line.find('\t');
  if (tab1 == std::string_view::npos) return false;
  const size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return false;
  out.headword = line.substr(0, tab1);
  out.offset = line.substr(tab1 + 1, tab2 - tab1 - 1);
  out.length = line.substr(tab2 + 1);
  return true;
}

// The line starting at start, without its line end.
std::string_view line_at(const std::string& text, size_t start) {
  const size_t nl = text.find('\n', start);
  std::string_view line(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

bool decode_index_number(std::string_view digits, uint64_t& value) {
  const char* p = digits.data();
  uint64_t v = 0;
  if (!scan_number(p, digits.data() + digits.size(), v) || p != digits.data() + digits.size()) return false;
  value = v;
  return true;
}

bool dict_index_load(DictIndex& index, const std::string& path, uint64_t data_size, std::string& error) {
  index = DictIndex{};
  index.path = path;
  if (!read_whole_file(path, index.text, error)) return false;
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

  // One pass over the bytes: the headword (and whether it is its own
  // key), the offset, the length.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const auto at_line_end = [&](const char* p) {
    return p == end || *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n'));
  };
  std::string key;
  size_t line_number = 0;
  for (const char* p = begin; p < end;) {
    ++line_number;
    const char* const line = p;
    const auto damaged = [&](const char* reason) {
      return fail(error, path, "line " + std::to_string(line_number) + ": " + reason);
    };
    if (at_line_end(p)) {  // an empty line
      while (p < end && *p++ != '\n') {
      }
      continue;
    }
    const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
    if (tab == nullptr || std::memchr(p, '\n', static_cast<size_t>(tab - p)) != nullptr)
      return damaged("not headword, offset and length");
    p = tab;
    const std::string_view headword(line, static_cast<size_t>(p - line));
    uint64_t offset = 0, length = 0;
    if (!scan_number(++p, end, offset)) return damaged("offset is not a number");
    if (at_line_end(p)) return damaged("not headword, offset and length");
    if (*p != '\t') return damaged("offset is not a number");
    if (!scan_number(++p, end, length) || !at_line_end(p)) return damaged("length is not a number");
    while (p < end && *p++ != '\n') {
    }
    if (length > data_size || offset > data_size - length) return damaged("entry lies outside the data file");
    if (is_database_entry(headword)) continue;

    uint64_t hash;
    if (is_own_key(headword)) {
      hash = key_hash(headword);
    } else {
      lookup_key_into(headword, key);
      hash = key_hash(key);
    }
    __builtin_prefetch(&index.slots[static_cast<size_t>(hash) & mask], 1);
    Pending& next = pending[queued % kAhead];  // the oldest once all are used
    if (queued >= kAhead) insert(next);
    next = {hash, static_cast<uint32_t>(line - begin)};
    ++queued;
  }
  for (size_t i = queued > kAhead ? queued - kAhead : 0; i < queued; ++i) insert(pending[i % kAhead]);
  return true;
}

void dict_index_find(const DictIndex& index, std::string_view key, std::vector<IndexHit>& hits) {
  hits.clear();
  if (index.slots.empty()) return;
  const size_t mask = index.slots.size() - 1;
  std::string candidate;
  for (size_t slot = static_cast<size_t>(key_hash(key)) & mask; index.slots[slot] != 0; slot = (slot + 1) & mask) {
    IndexLine fields;
    if (!split_line(line_at(index.text, index.slots[slot] - 1), fields)) continue;  // checked at load
    if (is_own_key(fields.headword)) {
      if (fields.headword != key) continue;
    } else {
      lookup_key_into(fields.headword, candidate);
      if (candidate != key) continue;
    }
    IndexHit hit;
    if (decode_index_number(fields.offset, hit.offset) && decode_index_number(fields.length, hit.length))
      hits.push_back(hit);
  }
}

}  // namespace suggest
