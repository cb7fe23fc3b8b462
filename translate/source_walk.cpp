// The Pascal files of a directory tree.
#include "translate/source_walk.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

// The name must be longer than the extension, so a file named just ".pas" is left out; "Unit1.PAS"
// lowercases to "unit1.pas" and matches.
bool IsPascalFile(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view ext : {".pas", ".pp", ".p", ".dpr", ".lpr", ".dpk", ".inc"}) {
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return true;
  }
  return false;
}

bool WalkPascalFiles(const std::string& directory, const std::string& skip, std::vector<std::string>& files,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> found;
  // Unreadable directories are passed over; any other failure sets ec, which stops the loop.
  fs::recursive_directory_iterator walk(directory, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    const fs::directory_entry& entry = *walk;
    // An entry whose type cannot be read counts as neither a directory nor a file, and it is
    // skipped without an error.
    std::error_code entryError;
    if (entry.is_directory(entryError)) {
      // The paths are compared by equivalence, so another spelling of the skip path still matches,
      // and that directory is not entered.
      if (!skip.empty() && fs::equivalent(entry.path(), skip, entryError)) walk.disable_recursion_pending();
      continue;
    }
    if (entry.is_regular_file(entryError) && IsPascalFile(entry.path().filename().string())) {
      found.push_back(entry.path().string());
    }
  }
  // On failure, files is left untouched, because found is only appended after a whole walk.
  if (ec) {
    error = "cannot walk " + directory + ": " + ec.message();
    return false;
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}
