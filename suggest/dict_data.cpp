/*
 * Gives random access to glossary text kept either as a plain file or as a gzip file whose header
 * extra field holds an RA chunk table. Opening reads the table into chunk_starts and derives the
 * text's size from the trailer. A read maps an offset range onto chunk numbers, inflates each
 * chunk as raw deflate, and keeps the last kRecentChunks chunks in recent, least recently used
 * first. All file access is by positional reads.
 */
#include "suggest/dict_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace suggest {

// Closes the descriptor held before taking o's, and leaves o at -1 so that its destructor does not
// close the same descriptor; a self-move changes nothing.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& o) noexcept {
  if (this != &o) {
    if (fd >= 0) ::close(fd);
    fd = o.fd;
    o.fd = -1;
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd >= 0) ::close(fd);
}

namespace {

// The gzip header's flags.
constexpr uint8_t kFlagText = 1, kFlagHeaderCrc = 2, kFlagExtra = 4, kFlagName = 8, kFlagComment = 16;
constexpr size_t kGzipTrailer = 8;  // CRC-32 and the text's size modulo 2^32
// How much of a chunked file's start is read for its header: the extra
// field is at most 64 KiB; a name and comment longer than the rest are
// taken for damage.
constexpr size_t kHeaderWindow = 1 << 20;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool fail(std::string& error, const std::string& path, const std::string& reason) {
  error = path + ": " + reason;
  return false;
}

// Reads the header and chunk table of a chunked file whose size is known.
bool read_chunk_table(DictData& d, std::string& error) {
  const std::string& path = d.path;
  // The minimum is the 10-byte fixed header, the 2-byte extra length and the 8-byte trailer: 20
  // bytes.
  if (d.file_size < 10 + 2 + kGzipTrailer) return fail(error, path, "too short for a compressed glossary");
  // At most 1 MiB of the start is read, never the trailer; for example, a 300-byte file gives a
  // 292-byte window.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(d.file_size - kGzipTrailer, kHeaderWindow)));
  const int64_t got = pread_all(d.file.fd, head.data(), head.size(), 0);
  if (got < 0) return fail(error, path, std::strerror(errno));
  // The size came from fstat at open, so a short read means the file shrank since then.
  if (static_cast<size_t>(got) != head.size()) return fail(error, path, "file changed while being read");
  if (head[0] != 0x1F || head[1] != 0x8B || head[2] != 8) return fail(error, path, "not a gzip file");
  const uint8_t flags = head[3];
  if ((flags & ~(kFlagText | kFlagHeaderCrc | kFlagExtra | kFlagName | kFlagComment)) != 0)
    return fail(error, path, "unknown flags in the gzip header");
  if ((flags & kFlagExtra) == 0) return fail(error, path, "no chunk table (not compressed for random access)");
  const size_t extra_length = le16(&head[10]);
  if (12 + extra_length > head.size()) return fail(error, path, "the header's extra field runs past the end of the file");

  // The subfields of the extra field; "RA" is the chunk table.
  const uint8_t* table = nullptr;
  size_t table_length = 0;
  // Each subfield is two id bytes, a two-byte length and that many data bytes. The loop stops at
  // the first RA, or when fewer than four bytes of the field remain.
  for (size_t p = 12; p + 4 <= 12 + extra_length;) {
    const size_t length = le16(&head[p + 2]);
    if (p + 4 + length > 12 + extra_length) return fail(error, path, "damaged extra field in the header");
    if (head[p] == 'R' && head[p + 1] == 'A') {
      table = &head[p + 4];
      table_length = length;
      break;
    }
    p += 4 + length;
  }
  if (table == nullptr) return fail(error, path, "no chunk table (not compressed for random access)");
  if (table_length < 6) return fail(error, path, "chunk table too short");
  // The table is laid out as version, chunk length and chunk count, then one two-byte compressed
  // size per chunk; for example, count 3 needs 12 bytes.
  if (le16(table) != 1) return fail(error, path, "chunk table of unknown version " + std::to_string(le16(table)));
  d.chunk_length = le16(table + 2);
  const size_t count = le16(table + 4);
  if (6 + 2 * count > table_length) return fail(error, path, "chunk table shorter than its chunk count");
  if (count > 0 && d.chunk_length == 0) return fail(error, path, "chunk length 0");

  // The name, comment and header CRC that may follow.
  size_t pos = 12 + extra_length;
  for (const uint8_t flag : {kFlagName, kFlagComment}) {
    if ((flags & flag) == 0) continue;
    // Name and comment are zero-terminated, and each search starts where the previous field ended.
    // An end not found within the window is taken as damage.
    const auto end = std::find(head.begin() + static_cast<ptrdiff_t>(pos), head.end(), uint8_t{0});
    if (end == head.end()) return fail(error, path, "damaged header: name or comment without an end");
    pos = static_cast<size_t>(end - head.begin()) + 1;
  }
  if ((flags & kFlagHeaderCrc) != 0) pos += 2;
  if (pos > d.file_size - kGzipTrailer) return fail(error, path, "header runs past the end of the file");

  // Where each chunk starts: they follow each other; the last must end
  // before the trailer.
  d.chunk_starts.assign(count + 1, 0);
  // chunk_starts holds count + 1 entries, so chunk i spans chunk_starts[i] to chunk_starts[i + 1];
  // for example, sizes 100 and 80 from pos 40 give 40, 140, 220.
  uint64_t at = pos;
  for (size_t i = 0; i < count; ++i) {
    d.chunk_starts[i] = at;
    const uint16_t compressed = le16(table + 6 + 2 * i);
    if (compressed == 0) return fail(error, path, "chunk " + std::to_string(i) + " of size 0 in the chunk table");
    at += compressed;
  }
  d.chunk_starts[count] = at;
  if (at > d.file_size - kGzipTrailer) return fail(error, path, "chunk table points past the end of the file");

  // The text's size: all chunks but the last are full; the trailer gives
  // the size modulo 2^32, which fixes the last one's.
  uint8_t trailer[4];
  // The file's last four bytes are the uncompressed size modulo 2^32, low byte first.
  const int64_t n = pread_all(d.file.fd, trailer, 4, d.file_size - 4);
  if (n < 0) return fail(error, path, std::strerror(errno));
  if (n != 4) return fail(error, path, "file changed while being read");
  const uint32_t size_mod = static_cast<uint32_t>(trailer[0] | (trailer[1] << 8) | (trailer[2] << 16)) |
                            (static_cast<uint32_t>(trailer[3]) << 24);
  if (count == 0) {
    if (size_mod != 0) return fail(error, path, "size in the trailer does not match the chunk table");
    d.size = 0;
    return true;
  }
  // The last chunk holds 1 to chunk_length bytes, so the size lies in [least, most]; the one value
  // there congruent to size_mod is chosen. For example, count 3 and chunk_length 1000 give least
  // 2001 and most 3000, and size_mod 2500 gives 2001 + 499 = 2500.
  const uint64_t least = static_cast<uint64_t>(count - 1) * d.chunk_length + 1;
  const uint64_t most = static_cast<uint64_t>(count) * d.chunk_length;
  const uint64_t size = least + ((size_mod - static_cast<uint32_t>(least)) & 0xFFFFFFFFu);
  if (size > most) return fail(error, path, "size in the trailer does not match the chunk table");
  d.size = size;
  return true;
}

// Inflates chunk number into out, which gets exactly its bytes.
bool inflate_chunk(DictData& d, uint32_t number, std::string& out, std::string& error) {
  const std::string where = "chunk " + std::to_string(number);
  const uint64_t start = d.chunk_starts[number];
  const size_t compressed = static_cast<size_t>(d.chunk_starts[number + 1] - start);  // at most 65535
  const uint64_t before = static_cast<uint64_t>(number) * d.chunk_length;
  // Every chunk but the last is chunk_length long; for example, size 2500 and chunk_length 1000
  // make chunk 2 expect 500 bytes.
  const size_t expected = static_cast<size_t>(std::min<uint64_t>(d.chunk_length, d.size - before));
  std::vector<uint8_t> in(compressed);
  const int64_t got = pread_all(d.file.fd, in.data(), in.size(), start);
  if (got < 0) return fail(error, d.path, std::strerror(errno));
  if (static_cast<size_t>(got) != compressed) return fail(error, d.path, where + ": file is shorter than its chunk table says");

  // One byte more than the chunk should hold shows a chunk that holds more.
  out.resize(expected + 1);
  z_stream zs{};
  // Negative window bits select raw deflate without a zlib header, since chunks carry none.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return fail(error, d.path, "out of memory");
  zs.next_in = in.data();
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // One call inflates the whole chunk into the buffer; Z_BUF_ERROR only means that no further
  // progress was possible, which the size check below settles.
  const int rc = inflate(&zs, Z_SYNC_FLUSH);
  const size_t produced = out.size() - zs.avail_out;
  inflateEnd(&zs);
  if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
    return fail(error, d.path, where + ": damaged compressed data");
  // produced equal to expected + 1 means the spare byte was filled, so the chunk holds too much.
  if (produced != expected) {
    return fail(error, d.path,
                where + ": inflates to " + (produced > expected ? "more" : "fewer") + " than " +
                    std::to_string(expected) + " bytes");
  }
  out.resize(expected);
  return true;
}

// The chunk's bytes, inflated now or kept from before.
const std::string* chunk_bytes(DictData& d, uint32_t number, std::string& error) {
  // A hit is rotated to the back, keeping recent ordered from least to most recently used.
  for (size_t i = 0; i < d.recent.size(); ++i) {
    if (d.recent[i].number == number) {
      std::rotate(d.recent.begin() + static_cast<ptrdiff_t>(i), d.recent.begin() + static_cast<ptrdiff_t>(i) + 1,
                  d.recent.end());
      return &d.recent.back().bytes;
    }
  }
  InflatedChunk chunk;
  chunk.number = number;
  // When the cache is full, the least recently used chunk at the front is evicted before
  // inflating.
  if (d.recent.size() >= kRecentChunks) {
    chunk.bytes = std::move(d.recent.front().bytes);  // reuses its buffer
    d.recent.erase(d.recent.begin());
  }
  if (!inflate_chunk(d, number, chunk.bytes, error)) return nullptr;
  d.recent.push_back(std::move(chunk));
  return &d.recent.back().bytes;
}

}  // namespace

// Returns fewer than count bytes only when the file ended, and -1 on any error other than EINTR.
int64_t pread_all(int fd, void* buf, size_t count, uint64_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, static_cast<char*>(buf) + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool dict_data_open(DictData& d, const std::string& path, std::string& error) {
  d = DictData{};
  d.path = path;
  d.zipped = path.size() >= 3 && path.compare(path.size() - 3, 3, ".dz") == 0;
  d.file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (d.file.fd < 0) return fail(error, path, std::strerror(errno));
  struct stat st{};
  if (::fstat(d.file.fd, &st) != 0) return fail(error, path, std::strerror(errno));
  // A regular file is required because the size from fstat bounds every later read.
  if (!S_ISREG(st.st_mode)) return fail(error, path, "not a regular file");
  d.file_size = static_cast<uint64_t>(st.st_size);
  if (!d.zipped) {
    d.size = d.file_size;
    return true;
  }
  return read_chunk_table(d, error);
}

bool dict_data_read(DictData& d, uint64_t offset, uint64_t length, std::string& out, std::string& error) {
  out.clear();
  // Written as offset > size - length so that offset + length cannot overflow; for example, size
  // 100, offset 90 and length 20 are refused.
  if (length > d.size || offset > d.size - length) return fail(error, d.path, "entry lies outside the file");
  if (length == 0) return true;
  if (!d.zipped) {
    out.resize(static_cast<size_t>(length));
    const int64_t got = pread_all(d.file.fd, out.data(), out.size(), offset);
    if (got < 0) return fail(error, d.path, std::strerror(errno));
    if (static_cast<uint64_t>(got) != length) return fail(error, d.path, "file is shorter than when it was opened");
    return true;
  }
  const uint64_t end = offset + length;
  // Starts at the chunk holding offset and stops after the one holding the last byte; for example,
  // chunk_length 1000, offset 1990 and length 20 read chunks 1 and 2.
  for (uint64_t c = offset / d.chunk_length; c * d.chunk_length < end; ++c) {
    // The pointer is into recent and may be moved or evicted by the next chunk_bytes call, so its
    // bytes are appended before the loop goes on.
    const std::string* bytes = chunk_bytes(d, static_cast<uint32_t>(c), error);
    if (bytes == nullptr) return false;
    const uint64_t chunk_start = c * d.chunk_length;
    // from is nonzero only in the first chunk, and to falls short only in the last; in the
    // example, chunk 1 gives bytes 990 to 1000 and chunk 2 gives bytes 0 to 10.
    const size_t from = static_cast<size_t>(std::max(offset, chunk_start) - chunk_start);
    const size_t to = static_cast<size_t>(std::min<uint64_t>(end - chunk_start, bytes->size()));
    out.append(*bytes, from, to - from);
  }
  return true;
}

}  // namespace suggest
