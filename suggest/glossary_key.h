// The keys glossary lookups compare: UTF-8 text with letter case folded
// (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic; "ẞ" to "ß"), runs of
// blanks made one blank, blanks at either end dropped. The bare key keeps
// only letters, digits and blanks, as glossary indexes often store their
// headwords ("z. B." as "z b", "1,3-Diazin" as "13diazin").
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace suggest {

// "  Zeile  LESEN " -> "zeile lesen". Bytes that start no UTF-8 character
// are kept as they are.
std::string lookup_key(std::string_view text);
// The same into out, replacing what it held (a buffer used again and again
// allocates no more).
void lookup_key_into(std::string_view text, std::string& out);
// Whether text is its own lookup key: ASCII without capitals or control
// characters, blanks single and not at either end. Most headwords of an
// index are; the test, eight bytes at a time, spares building their key.
bool is_own_key(std::string_view text);
// A hash of a key's bytes.
inline uint64_t key_hash(std::string_view key) {
  uint64_t h = (key.size() + 1) * 0x9E3779B97F4A7C15ULL;
  const char* p = key.data();
  size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  // The last bytes in at most two loads that may overlap (no call for a
  // copy of varying length).
  uint64_t w = 0;
  if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    w = a | (static_cast<uint64_t>(b) << 32);
  } else if (n > 0) {
    const auto byte = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    w = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
  }
  h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

// "z. B." -> "z b", "Zeile," -> "zeile", "… ab" -> "ab".
std::string bare_key(std::string_view text);

}  // namespace suggest
