// File names: completion, expansion, case-insensitive lookup, same-file test.
#include "platform/names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace platform {

namespace {

bool has_wildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Only ASCII A..Z are lowered; every other byte, including UTF-8 bytes, compares as is.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// The buffer doubles while getcwd reports ERANGE; any other failure yields "/".
std::string current_directory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

// The extension is added only when the last path component has no dot. A capital letter anywhere
// in that component keeps default_ext as given; otherwise it is lowered. For example, with ".DAT",
// "games/Zork" becomes "games/Zork.DAT" and "games/zork" becomes "games/zork.dat".
std::string add_default_extension(const std::string& name, std::string_view default_ext) {
  const size_t slash = name.rfind('/');
  const size_t last = slash == std::string::npos ? 0 : slash + 1;
  if (name.find('.', last) != std::string::npos) return name;
  // The file's own name decides, not the directories on the way to it.
  bool capital = false;
  for (size_t i = last; i < name.size(); ++i) capital = capital || (name[i] >= 'A' && name[i] <= 'Z');
  std::string ext(default_ext);
  if (!capital)
    for (char& c : ext) c = ascii_lower(c);
  return name + ext;
}

// The normalisation is purely textual: symlinks are not followed, and ".." at the root is dropped.
// For example, "../a/./b" in "/home/u" gives "/home/a/b".
std::string make_absolute_in(const std::string& name, const std::string& cwd) {
  const std::string full = (!name.empty() && name[0] == '/') ? name : cwd + "/" + name;
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  // A name that ends in a slash keeps it: it names no file, and the
  // completion added to it stays visible as typed.
  if (out.empty() || (full.back() == '/' && out.back() != '/')) out += '/';
  return out;
}

std::string make_absolute(const std::string& name) { return make_absolute_in(name, current_directory()); }

// Only the last component is matched case-insensitively. The name comes back unchanged when it has
// a wildcard, already exists, has no slash, ends in a slash, its directory cannot be opened, or it
// does not match exactly one entry.
std::string resolve_case(const std::string& name) {
  if (has_wildcard(name) || name_exists(name)) return name;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos || slash + 1 == name.size()) return name;
  const std::string dir = slash == 0 ? "/" : name.substr(0, slash);
  const std::string_view base = std::string_view(name).substr(slash + 1);
  // The directory handle is closed on every return path.
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return name;
  std::string found;
  int matches = 0;
  while (const dirent* e = ::readdir(d.get())) {
    if (equal_ignoring_case(e->d_name, base)) {
      ++matches;
      found = e->d_name;
    }
  }
  // A name matching both "README" and "readme" counts as two matches and is left as typed.
  if (matches != 1) return name;
  return (slash == 0 ? std::string("/") : dir + "/") + found;
}

// The steps run in order: extension first, then absolute path, then case.
std::string complete_name(const std::string& typed, std::string_view default_ext) {
  return resolve_case(make_absolute(add_default_extension(typed, default_ext)));
}

bool name_exists(const std::string& name) {
  if (has_wildcard(name)) return false;
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// Names equal ignoring ASCII case count as the same without touching the disk. Otherwise the
// device and inode must match, so hard links compare equal, and a failing stat gives false.
bool same_file(const std::string& a, const std::string& b) {
  if (equal_ignoring_case(a, b)) return true;
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
