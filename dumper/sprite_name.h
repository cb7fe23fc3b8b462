// The name part of a sprite file name, which gives the listing its labels.
#pragma once

#include <string>
#include <string_view>

namespace dumper {

inline constexpr std::size_t BASENAME_LENGTH = 8;

// The name of the file without directory and extension, at most 8
// characters. The directory ends at the last "\", ":" or "/"; the extension
// begins at the first "." after it.
std::string sprite_basename(std::string_view filename);

}  // namespace dumper
