// A file replaced whole or not at all: its bytes go to a temporary file
// beside it, which takes its name only once all of them are on the disk
// (written, synced, renamed), and the directory is synced after. The new
// file keeps the old one's mode, group and owner where it can.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The step of a replacement that failed.
enum class ReplaceStep { Create, Write, Sync, Close, Rename };

struct ReplaceFailure {
  ReplaceStep step = ReplaceStep::Create;
  int err = 0;         // errno of the failed step
  std::string temp;    // the temporary file (its name pattern when it could not be made)
  std::string dir;     // the directory it is made in
  std::string target;  // the file replaced: the one named, through any symbolic links
};

// Replaces the file path with what write(fd) writes to the temporary file
// (false, errno set, when it cannot). Ending signals wait meanwhile. False,
// with the old file as it was and no temporary file left, when a step
// fails.
bool replace_file(const std::string& path, const std::function<bool(int fd)>& write, ReplaceFailure& failure);

// The directory part of a path: "." for a bare name, "/" at the root.
std::string directory_of(const std::string& path);
// Gives the new file fd the mode, group and owner (where allowed) of the
// regular file target, or else the mode a file made anew gets.
void keep_mode_of(int fd, const std::string& target);
// Makes the names in directory dir durable; a failure is no error, the
// files being whole under one name or the other already.
void sync_directory(const std::string& dir);

}  // namespace platform
