// A whole file's bytes in memory.
#include "platform/file_view.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Hands the pages back only in steps of this size: few calls for a long file.
constexpr size_t kForgetStep = 128 << 10;
// Asks for the pages ahead in stretches of this size.
constexpr size_t kAheadStep = 256 << 10;

// Maps a regular file of size bytes, with a page of zeros behind it.
bool MapFile(FileView& v, int fd, size_t size) {
  const size_t page = PageSize();
  const size_t filePages = (size + page - 1) / page * page;
  const size_t total = filePages + page;
  void* area = ::mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return false;
  void* file = ::mmap(area, filePages, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
  if (file == MAP_FAILED) {
    ::munmap(area, total);
    return false;
  }
  ::madvise(file, filePages, MADV_SEQUENTIAL);
  v.mapped = static_cast<uint8_t*>(area);
  v.mappedSize = total;
  v.data = v.mapped;
  v.size = size;
  return true;
}

}  // namespace

FileView::~FileView() { close_view(*this); }

void view_file(FileView& v, InFile& f) {
  close_view(v);
  struct stat st {};
  if (f.fd >= 0 && ::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) < SIZE_MAX / 2 && MapFile(v, f.fd, static_cast<size_t>(st.st_size))) {
    return;
  }
  // Anything else (a pipe, an empty file, a file the system will not map):
  // read to its end.
  while (fill(f)) {
    v.copy.insert(v.copy.end(), f.buf.data() + f.pos, f.buf.data() + f.end);
    f.pos = f.end;
  }
  v.size = v.copy.size();
  v.copy.resize(v.size + kViewSlack, 0);
  v.data = v.copy.data();
}

void view_ahead(FileView& v, size_t from) {
#ifdef MADV_POPULATE_READ
  if (v.mapped == nullptr || from + kAheadStep / 2 < v.prepared || v.prepared >= v.size) return;
  const size_t page = PageSize();
  const size_t start = std::max(v.prepared, from) / page * page;
  const size_t until = std::min(v.size, from + kAheadStep);
  if (until > start) ::madvise(v.mapped + start, until - start, MADV_POPULATE_READ);  // a hint: no harm when refused
  v.prepared = until;
#else
  (void)v;
  (void)from;
#endif
}

void view_forget(FileView& v, size_t upTo) {
  if (v.mapped == nullptr || upTo < v.forgotten + kForgetStep) return;
  const size_t page = PageSize();
  const size_t until = upTo / page * page;
  ::madvise(v.mapped + v.forgotten, until - v.forgotten, MADV_DONTNEED);
  v.forgotten = until;
}

void close_view(FileView& v) {
  if (v.mapped != nullptr) ::munmap(v.mapped, v.mappedSize);
  v.mapped = nullptr;
  v.mappedSize = 0;
  v.forgotten = 0;
  v.prepared = 0;
  std::vector<uint8_t>().swap(v.copy);
  v.data = nullptr;
  v.size = 0;
}

}  // namespace platform
