// A file that appears whole or not at all: the bytes go to a temporary file
// beside the target, which takes the target's name only when all of them
// are on the disk (written, synced, renamed). A run that fails, or is
// ended by a signal, leaves the target as it was and no temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct OutputFile {
  std::string target;
  std::string temp;  // the temporary file while it is open
  int fd = -1;
  std::vector<std::uint8_t> buffer;
  std::size_t used = 0;
  int error = 0;  // errno of the first failed write
};

// Creates the temporary file; "" or why it could not be made.
std::string open_output(OutputFile& f, const std::string& target);

// Appends bytes, buffered; a failure is kept for commit_output.
void append_output(OutputFile& f, const std::uint8_t* data, std::size_t size);

// Writes the rest, syncs the file and gives it the target's name (the
// target's mode, group and owner where it had them, else the usual 0666
// less the umask).
// "" or why not; on a failure the temporary file is removed.
std::string commit_output(OutputFile& f);

// Closes and removes the temporary file; the target stays as it was.
void abandon_output(OutputFile& f);

}  // namespace tools
