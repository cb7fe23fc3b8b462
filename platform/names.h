// File names the DOS way on a POSIX system: completed with a default
// extension, made absolute without touching the letters, looked up without
// regard to letter case when the name as typed does not exist.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name with default_ext (".PAS", ".DIC") added when its last component
// has no dot; the extension in lower case when that last component holds no
// capital letter A-Z. A name that ends in a dot keeps it and gets nothing.
std::string add_default_extension(const std::string& name, std::string_view default_ext);

// The current directory prefixed to a relative name, "." and ".." resolved
// textually and repeated slashes joined; the letters stay as typed.
std::string make_absolute(const std::string& name);
// The same against a given directory (absolute); make_absolute uses the
// current directory.
std::string make_absolute_in(const std::string& name, const std::string& cwd);

// When `name` (absolute) does not exist and exactly one entry of its
// directory has the same last component ignoring ASCII letter case, that
// entry's name; otherwise `name` unchanged. Names with "*" or "?" stay.
std::string resolve_case(const std::string& name);

// Completion, expansion and case lookup in one: what the programs do with a
// file name from the command line.
std::string complete_name(const std::string& typed, std::string_view default_ext);

// A name with "*" or "?" never exists; any other exists when a directory
// entry of that name is there (files, directories and other entries alike).
bool name_exists(const std::string& name);

// The same file: names equal ignoring ASCII letter case, or both exist and
// are the same file (same device and inode: hard and symbolic links).
bool same_file(const std::string& a, const std::string& b);

}  // namespace platform
