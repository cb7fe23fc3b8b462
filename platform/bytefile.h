// Files of single bytes, buffered: read with end test and a step back by one
// byte, and write. A failure stops the program with the run-time error report
// (platform::runtime_error), naming the operation and the file.
//
// The per-byte operations are inline: reading or writing a byte is one
// buffer access; the system is called once per buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

inline constexpr size_t kFileBufferSize = 64 * 1024;
// Bytes behind the end of what a read filled in that may always be read
// (their values mean nothing): 64 bytes from any position before the end
// can be looked at in one go.
inline constexpr size_t kReadSlack = 64;

// A file's buffer. Its memory is taken as it is, not cleared first: only
// what is read or written into it is ever looked at, so a large buffer
// costs only what a file fills of it.
struct ByteBuffer {
  std::unique_ptr<uint8_t[]> bytes;
  size_t count = 0;
  uint8_t* data() { return bytes.get(); }
  const uint8_t* data() const { return bytes.get(); }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  uint8_t& operator[](size_t i) { return bytes[i]; }
  const uint8_t& operator[](size_t i) const { return bytes[i]; }
};

struct InFile {
  int fd = -1;
  std::string name;
  ByteBuffer buf;  // the bytes read, then kReadSlack bytes of zeros
  size_t pos = 0;  // next byte in buf
  size_t end = 0;  // bytes in buf
  bool eof = false;
  int64_t base = 0;  // the file's offset of buf[0]
};

struct OutFile {
  int fd = -1;
  std::string name;
  ByteBuffer buf;
  size_t used = 0;
};

// Opens the file with a buffer of bufferSize bytes (at least 2), the last
// byte read kept in front after a refill; a runtime error if it fails.
void open_read(InFile& f, const std::string& name, size_t bufferSize = kFileBufferSize + 1);
// Refills the buffer; false at the end of the file. The last byte read stays
// in the buffer so that step_back works across a refill.
bool fill(InFile& f);
inline bool at_end(InFile& f) { return f.pos >= f.end && !fill(f); }
// The caller has tested at_end; reading past the end is a disk read error.
uint8_t read_byte_slow(InFile& f);
// Reads more into the room behind the bytes in the buffer, keeping them;
// false at the end of the file or when the buffer is full.
bool fill_more(InFile& f);
inline uint8_t read_byte(InFile& f) {
  if (f.pos < f.end) return f.buf[f.pos++];
  return read_byte_slow(f);
}
void step_back(InFile& f);                             // the last byte is read again
// The file's offset of the next byte read.
inline int64_t offset(const InFile& f) { return f.base + static_cast<int64_t>(f.pos); }
int64_t file_size(InFile& f);                          // size in bytes of an open file
void close(InFile& f);

void create(OutFile& f, const std::string& name);      // create or truncate
// Writes the buffer out; on a failure the unwritten bytes are dropped and the
// run-time error is raised, so that a second flush does not raise it again.
// Flushing a file that is not open does nothing.
void flush(OutFile& f);
void flush_full(OutFile& f);  // write_byte's slow path; error 103 when not open
inline void write_byte(OutFile& f, uint8_t b) {
  if (f.used == f.buf.size()) flush_full(f);
  f.buf[f.used++] = b;
}
// Writes n bytes from data in order, as write_byte would one by one: a
// long stretch goes to the file straight from data.
void write_bytes(OutFile& f, const uint8_t* data, size_t n);
void close(OutFile& f);  // flushes; closing a closed file does nothing

}  // namespace platform
