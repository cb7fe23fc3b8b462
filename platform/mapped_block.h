// MappedBlock: memory taken from the system in whole pages, for the large
// parts of the phrase table. Its pages count only once they are written;
// it grows in place, or moves without a copy (the pages are handed over),
// and new bytes are zero. Beyond a few megabytes it asks for huge pages,
// so that filling a long dictionary costs few page faults.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

struct MappedBlock {
  uint8_t* bytes = nullptr;
  size_t size = 0;  // usable bytes: a whole number of pages, 0 when nothing is mapped
  bool huge_pages = true;  // asked for beyond a few megabytes

  MappedBlock() = default;
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;
  MappedBlock(MappedBlock&& other) noexcept : bytes(other.bytes), size(other.size), huge_pages(other.huge_pages) {
    other.bytes = nullptr;
    other.size = 0;
  }
  MappedBlock& operator=(MappedBlock&& other) noexcept;
  ~MappedBlock();

  uint8_t* data() { return bytes; }
  const uint8_t* data() const { return bytes; }
  bool empty() const { return size == 0; }
  uint8_t& operator[](size_t i) { return bytes[i]; }
  const uint8_t& operator[](size_t i) const { return bytes[i]; }
};

// Makes block hold at least `size` bytes; what it held stays, new bytes are
// zero. False, with the block as it was, when the system has no memory.
[[nodiscard]] bool GrowBlock(MappedBlock& block, size_t size);
// Gives the pages back; the block is empty afterwards.
void ReleaseBlock(MappedBlock& block);

// A growing array of plain records in a MappedBlock: the records stay in
// the order appended, and growing it never copies them.
template <typename T>
struct MappedArray {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");
  MappedBlock block;
  size_t count = 0;

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  T* begin() { return reinterpret_cast<T*>(block.bytes); }
  T* end() { return begin() + count; }
  const T* begin() const { return reinterpret_cast<const T*>(block.bytes); }
  const T* end() const { return begin() + count; }
  T& operator[](size_t i) { return begin()[i]; }
  const T& operator[](size_t i) const { return begin()[i]; }
  T& back() { return begin()[count - 1]; }
  void clear() { count = 0; }
};

// Appends record; false, with the array as it was, when the system has no
// memory for it.
template <typename T>
[[nodiscard]] bool Append(MappedArray<T>& array, const T& record) {
  if ((array.count + 1) * sizeof(T) > array.block.size &&
      !GrowBlock(array.block, std::max(size_t{4096}, 2 * array.block.size))) {
    return false;
  }
  std::memcpy(array.block.bytes + array.count * sizeof(T), &record, sizeof(T));
  ++array.count;
  return true;
}

// Gives the array's pages back; it is empty afterwards.
template <typename T>
void ReleaseArray(MappedArray<T>& array) {
  ReleaseBlock(array.block);
  array.count = 0;
}

}  // namespace platform
