// Memory in whole pages from the system.
#include "platform/mapped_block.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// From this size on a block asks for huge pages (where the system gives
// them on request only).
constexpr size_t kHugePagesFrom = size_t{4} << 20;

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

size_t RoundUp(size_t size, size_t page) { return (size + page - 1) / page * page; }

}  // namespace

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
  if (this != &other) {
    ReleaseBlock(*this);
    bytes = other.bytes;
    size = other.size;
    huge_pages = other.huge_pages;
    other.bytes = nullptr;
    other.size = 0;
  }
  return *this;
}

MappedBlock::~MappedBlock() { ReleaseBlock(*this); }

bool GrowBlock(MappedBlock& block, size_t size) {
  if (size <= block.size) return true;
  const size_t want = RoundUp(size, PageSize());
  void* grown;
  if (block.bytes == nullptr) {
    grown = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    grown = ::mremap(block.bytes, block.size, want, MREMAP_MAYMOVE);
  }
  if (grown == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  if (block.huge_pages && want >= kHugePagesFrom) ::madvise(grown, want, MADV_HUGEPAGE);  // a hint: no harm when refused
#endif
  block.bytes = static_cast<uint8_t*>(grown);
  block.size = want;
  return true;
}

void ReleaseBlock(MappedBlock& block) {
  if (block.bytes != nullptr) ::munmap(block.bytes, block.size);
  block.bytes = nullptr;
  block.size = 0;
}

}  // namespace platform
