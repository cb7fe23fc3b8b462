// The data file of a glossary: NAME.dict, plain text, or NAME.dict.dz, a
// gzip file whose deflate data is cut into chunks that inflate each on its
// own. The extra field of its header holds the chunk table (subfield "RA":
// version 1, the chunk length, the chunk count, then each chunk's
// compressed size; all 16-bit little-endian). A read inflates only the
// chunks it needs, read with pread; a few recent chunks are kept.
//
// Every size the file states is checked against the file's real size
// before it is used; a damaged file gives an error, never a read outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suggest {

// An open file descriptor, closed with its holder.
struct FileDescriptor {
  int fd = -1;
  FileDescriptor() = default;
  explicit FileDescriptor(int f) : fd(f) {}
  FileDescriptor(FileDescriptor&& o) noexcept : fd(o.fd) { o.fd = -1; }
  FileDescriptor& operator=(FileDescriptor&& o) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
};

// Reads count bytes at offset, again after an interruption; the number
// read, short at the end of the file, or -1 with errno set.
int64_t pread_all(int fd, void* buf, size_t count, uint64_t offset);

struct InflatedChunk {
  uint32_t number = 0;
  std::string bytes;
};

struct DictData {
  std::string path;
  FileDescriptor file;
  uint64_t file_size = 0;
  uint64_t size = 0;  // bytes of text the file holds (inflated)
  bool zipped = false;
  // Chunked files only:
  uint32_t chunk_length = 0;           // bytes of text per chunk; the last may hold fewer
  std::vector<uint64_t> chunk_starts;  // where chunk i's deflate data starts; one more: where the last ends
  std::vector<InflatedChunk> recent;   // the chunks inflated last, the newest at the back
};

// The most chunks kept inflated.
inline constexpr size_t kRecentChunks = 16;

// Opens a plain file, or a chunked one when the name ends in ".dz". False
// with a one-line reason naming the file when it is missing, unreadable or
// damaged.
bool dict_data_open(DictData& data, const std::string& path, std::string& error);
// The text from offset, length bytes, into out (replaced). False with a
// reason when the range lies outside the text or the file is damaged.
bool dict_data_read(DictData& data, uint64_t offset, uint64_t length, std::string& out, std::string& error);

}  // namespace suggest
