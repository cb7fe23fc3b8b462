// How alike two phrases are: letter case, UTF-8 and the longest common
// subsequence by bit vectors.
#include "suggest/similarity.h"

#include <algorithm>
#include <bit>

namespace suggest {

namespace {

// What a byte that starts no character decodes to: above every real
// character.
constexpr char32_t kStrayByte = 0x110000;

// Decodes UTF-8 into out (room for one character per byte), each character
// folded; returns the characters written.
size_t fold_into(std::string_view utf8, char32_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  char32_t* const first = out;
  while (p < end) {
    const unsigned lead = *p;
    if (lead < 0x80) {
      *out++ = lead - 'A' < 26U ? lead + 0x20 : lead;
      ++p;
      continue;
    }
    int more = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
      more = 1;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      more = 2;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      more = 3;
      value = lead & 0x07;
    }
    bool whole = more > 0 && end - p > more;
    for (int i = 1; whole && i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) whole = false;
      value = (value << 6) | (p[i] & 0x3F);
    }
    if (whole && value < 0x110000) {
      *out++ = fold_case(value);
      p += 1 + more;
    } else {
      *out++ = kStrayByte + lead;
      ++p;
    }
  }
  return static_cast<size_t>(out - first);
}

uint32_t row_of(const CharMasks& masks, char32_t ch) {
  if (ch < 256) return masks.low_row[ch];
  auto it = std::lower_bound(masks.high_rows.begin(), masks.high_rows.end(), std::pair<char32_t, uint32_t>(ch, 0));
  return it != masks.high_rows.end() && it->first == ch ? it->second : 0;
}

}  // namespace

void fold_text(std::string_view utf8, std::u32string& out) {
  const size_t old = out.size();
  out.resize(old + utf8.size());
  out.resize(old + fold_into(utf8, out.data() + old));
}

size_t fold_text(std::string_view utf8, char32_t* out) { return fold_into(utf8, out); }

CharMasks char_masks(std::u32string_view text) {
  CharMasks m;
  m.length = text.size();
  m.words = (text.size() + 63) / 64;
  uint32_t rows = 0;
  for (char32_t ch : text) {
    if (ch < 256) {
      if (m.low_row[ch] == 0) m.low_row[ch] = ++rows;
    } else {
      m.high_rows.emplace_back(ch, 0);
    }
  }
  std::sort(m.high_rows.begin(), m.high_rows.end());
  m.high_rows.erase(std::unique(m.high_rows.begin(), m.high_rows.end()), m.high_rows.end());
  for (auto& entry : m.high_rows) entry.second = ++rows;
  m.masks.assign(static_cast<size_t>(rows) * m.words, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t row = row_of(m, text[i]);
    m.masks[(row - 1) * m.words + i / 64] |= uint64_t{1} << (i % 64);
  }
  return m;
}

// The bits of V record, for each position of a, whether a longest common
// subsequence of a's prefix up to it and b's characters so far grows there
// (bit 0) or not (bit 1); each character of b updates them all at once by
// V' = (V + (V & M)) | (V & ~M), M the character's mask, the addition
// carrying from word to word. The zeros of the first a.length bits are the
// length.
size_t common_characters(const CharMasks& a, std::u32string_view b) {
  if (a.length == 0 || b.empty()) return 0;
  const size_t last_bits = a.length % 64;
  const uint64_t last_valid = last_bits == 0 ? ~uint64_t{0} : (uint64_t{1} << last_bits) - 1;
  if (a.words == 1) {
    uint64_t v = ~uint64_t{0};
    for (char32_t ch : b) {
      const uint32_t row = row_of(a, ch);
      if (row == 0) continue;  // M = 0 leaves V as it is
      const uint64_t m = a.masks[row - 1];
      v = (v + (v & m)) | (v & ~m);
    }
    return static_cast<size_t>(std::popcount(~v & last_valid));
  }
  std::vector<uint64_t> v(a.words, ~uint64_t{0});
  for (char32_t ch : b) {
    const uint32_t row = row_of(a, ch);
    if (row == 0) continue;
    const uint64_t* m = &a.masks[(row - 1) * a.words];
    uint64_t carry = 0;
    for (size_t k = 0; k < a.words; ++k) {
      const uint64_t old = v[k];
      const uint64_t sum = old + (old & m[k]);
      const uint64_t with_carry = sum + carry;
      carry = static_cast<uint64_t>(sum < old) | static_cast<uint64_t>(with_carry < sum);
      v[k] = with_carry | (old & ~m[k]);
    }
  }
  size_t common = 0;
  for (size_t k = 0; k < a.words; ++k) {
    const uint64_t valid = k + 1 == a.words ? last_valid : ~uint64_t{0};
    common += static_cast<size_t>(std::popcount(~v[k] & valid));
  }
  return common;
}

size_t common_characters(std::u32string_view a, std::u32string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  return common_characters(char_masks(a), b);
}

int likeness_percent(size_t common, size_t length_a, size_t length_b) {
  const uint64_t total = uint64_t{length_a} + length_b;
  if (total == 0) return 100;
  return static_cast<int>(200 * uint64_t{common} / total);
}

int likeness(std::string_view a, std::string_view b) {
  std::u32string fa, fb;
  fold_text(a, fa);
  fold_text(b, fb);
  return likeness_percent(common_characters(fa, fb), fa.size(), fb.size());
}

}  // namespace suggest
