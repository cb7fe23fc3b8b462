// Files of single bytes, buffered: read with end test and a step back by one
// byte, and write. A failure stops the program with the run-time error report
// (platform::runtime_error), naming the operation and the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct InFile {
  int fd = -1;
  std::string name;
  std::vector<uint8_t> buf;
  size_t pos = 0;  // next byte in buf
  size_t end = 0;  // bytes in buf
  bool eof = false;
};

struct OutFile {
  int fd = -1;
  std::string name;
  std::vector<uint8_t> buf;
  size_t used = 0;
};

void open_read(InFile& f, const std::string& name);   // runtime error if it fails
bool at_end(InFile& f);
uint8_t read_byte(InFile& f);                          // caller has tested at_end
void step_back(InFile& f);                             // the last byte is read again
void close(InFile& f);

void create(OutFile& f, const std::string& name);      // create or truncate
void write_byte(OutFile& f, uint8_t b);
void flush(OutFile& f);
void close(OutFile& f);  // flushes; closing a closed file does nothing

}  // namespace platform
