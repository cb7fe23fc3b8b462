#include "tools/colour_numbers.h"

#include <algorithm>
#include <utility>

namespace tools {

namespace {

std::uint32_t packed(sprite::Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

}  // namespace

ColourNumbers colour_numbers(const sprite::Palette& palette) {
  // Numbers 1 to 255 first, then 0: the stable sort keeps that order among
  // equal colours, and the first of them is the one kept.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> entries;
  for (int n = 1; n <= 256; ++n) {
    const std::uint8_t number = static_cast<std::uint8_t>(n % 256);
    entries.emplace_back(packed(palette[number]), number);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ColourNumbers table;
  for (const auto& [colour, number] : entries) {
    if (!table.colours.empty() && table.colours.back() == colour) continue;
    table.colours.push_back(colour);
    table.numbers.push_back(number);
  }
  return table;
}

int colour_number(const ColourNumbers& table, sprite::Rgb colour) {
  const std::uint32_t key = packed(colour);
  const auto it = std::lower_bound(table.colours.begin(), table.colours.end(), key);
  if (it == table.colours.end() || *it != key) return -1;
  return table.numbers[static_cast<std::size_t>(it - table.colours.begin())];
}

}  // namespace tools
