/*
 * Derives the label stem of the listing from the file name by dropping the directory and the
 * extension and cutting the rest to BASENAME_LENGTH characters.
 */
#include "dumper/sprite_name.h"

namespace dumper {

std::string sprite_basename(std::string_view filename) {
  std::size_t slash = filename.find_last_of("\\:/");
  std::string_view name = slash == std::string_view::npos ? filename : filename.substr(slash + 1);
  // The first dot counts, so "A.B.COD" gives "A" and ".COD" gives an empty name.
  std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name.substr(0, BASENAME_LENGTH));
}

}  // namespace dumper
