// A temporary file that is removed when it goes out of scope, also when an
// assertion ends the test early.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/write_all.h"

namespace testsupport {

struct TempFile {
  std::string path;
  explicit TempFile(const std::string& contents = {}, const char* prefix = "/tmp/test-file-") {
    std::string name = std::string(prefix) + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp " + name);
    const bool written = platform::write_all(fd, contents.data(), contents.size());
    ::close(fd);
    path = name;
    if (!written) throw std::runtime_error("write " + path);
  }
  ~TempFile() { ::unlink(path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
};

}  // namespace testsupport
