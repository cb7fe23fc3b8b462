/*
 * Opens a glossary by working out the index and data paths from whichever name it was given, then
 * opening the data before the index, since the data's text size bounds every index entry. A lookup
 * searches by the headword's lookup key, then by its bare key when that finds nothing. The hits
 * within the limits are read in offset order and returned in index order. A failed lookup stores
 * its error in damage, and every later lookup returns that error without reading.
 */
#include "suggest/glossary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "suggest/glossary_key.h"

namespace suggest {

namespace {

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool glossary_open(Glossary& g, const std::string& path, std::string& error, uint64_t search_from) {
  g = Glossary{};
  g.name = path;
  std::string base = path;
  std::string data_path;
  // For "en-de.index", base becomes "en-de". A plain NAME leaves base as given and data_path
  // empty, so the data file is looked up below.
  if (ends_with(path, ".index")) {
    base.resize(path.size() - 6);
  } else if (ends_with(path, ".dict.dz")) {
    base.resize(path.size() - 8);
    data_path = path;
  } else if (ends_with(path, ".dict")) {
    base.resize(path.size() - 5);
    data_path = path;
  }
  const std::string index_path = base + ".index";
  struct stat st{};
  if (::stat(index_path.c_str(), &st) != 0) {
    error = index_path + ": " + std::strerror(errno);
    return false;
  }
  if (data_path.empty()) {
    data_path = base + ".dict.dz";
    if (!exists(data_path)) {
      if (!exists(base + ".dict")) {
        error = data_path + ": no such file (nor " + base + ".dict)";
        return false;
      }
      data_path = base + ".dict";
    }
  }
  // The index needs g.data.size to check each entry's range.
  if (!dict_data_open(g.data, data_path, error)) return false;
  return dict_index_load(g.index, index_path, g.data.size, error, search_from);
}

bool glossary_find(Glossary& g, std::string_view headword, std::vector<std::string>& definitions, std::string& error) {
  definitions.clear();
  if (!g.damage.empty()) {
    error = g.damage;
    return false;
  }
  std::vector<IndexHit> hits;
  const std::string key = lookup_key(headword);
  // Empty, or blanks only: nothing is looked up.
  if (key.empty()) return true;
  bool read = dict_index_find(g.index, key, hits, error);
  if (read && hits.empty()) {
    const std::string bare = bare_key(headword);
    if (!bare.empty() && bare != key) read = dict_index_find(g.index, bare, hits, error);
  }
  if (!read) {
    g.damage = error;
    return false;
  }

  // The entries within the limits, read in the order of the file (entries
  // near each other share chunks), given in the index's order.
  std::vector<size_t> wanted;
  uint64_t bytes = 0;
  for (size_t i = 0; i < hits.size() && wanted.size() < kMaxEntriesPerLookup; ++i) {
    const uint64_t length = hits[i].length;
    // A hit is skipped, not the scan stopped. With 7.5 MiB taken, a 1 MiB entry exceeds the 8 MiB
    // total, but a later 0.4 MiB one still fits.
    if (length == 0 || length > kMaxEntryBytes || bytes + length > kMaxBytesPerLookup) continue;
    bytes += length;
    wanted.push_back(i);
  }
  std::vector<size_t> by_offset = wanted;
  std::stable_sort(by_offset.begin(), by_offset.end(),
                   [&](size_t a, size_t b) { return hits[a].offset < hits[b].offset; });
  // Indexed by hit number, so each text returns to its hit's place in the index order.
  std::vector<std::string> texts(hits.size());
  for (const size_t i : by_offset) {
    if (!dict_data_read(g.data, hits[i].offset, hits[i].length, texts[i], error)) {
      g.damage = error;
      return false;
    }
  }
  definitions.reserve(wanted.size());
  for (const size_t i : wanted) definitions.push_back(std::move(texts[i]));
  return true;
}

// Replacing the glossary destroys its FileDescriptor members, which closes both files.
void glossary_close(Glossary& g) { g = Glossary{}; }

}  // namespace suggest
