// A whole file's bytes in memory for one pass from front to back: mapped
// from the system's file cache where it can (no copy is made), else read
// whole. The pages already passed can be handed back on the way, so that a
// long file costs little memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bytefile.h"

namespace platform {

// Bytes behind a view's end that may always be read (they are zero): 64
// bytes from any position before the end can be looked at in one go.
inline constexpr size_t kViewSlack = 64;

struct FileView {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Internal: the mapping (file pages, then a page of zeros), or the copy.
  uint8_t* mapped = nullptr;
  size_t mappedSize = 0;
  size_t forgotten = 0;  // bytes from the start whose pages were handed back
  size_t prepared = 0;   // bytes from the start whose pages were asked for ahead
  std::vector<uint8_t> copy;

  FileView() = default;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  ~FileView();
};

// The bytes of the file f (open for reading, nothing read yet), from its
// start to its end. A read failure is the run-time error of a read.
void view_file(FileView& v, InFile& f);
// The bytes from position `from` on are looked at next: the system is asked
// for their pages a stretch ahead, in one go rather than page by page.
void view_ahead(FileView& v, size_t from);
// The bytes before position `upTo` will not be looked at again: their pages
// may go back to the system.
void view_forget(FileView& v, size_t upTo);
void close_view(FileView& v);

}  // namespace platform
