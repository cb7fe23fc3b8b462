// What the fuzz targets share: a scratch directory made once per process,
// input bytes written to a real file (the programs read files), a sink for
// the programs' output, and the file descriptors a run leaves open.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// A directory of its own under the temporary directory, removed when the
// process ends normally.
inline const std::string& ScratchDir() {
  // Never destroyed: the clean-up at exit still needs the name.
  static const std::string& path = *[] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mobrix-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    auto* name = new std::string(tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return name;
  }();
  return path;
}

inline std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

// Writes the bytes to the file, replacing it; aborts when that fails, since
// every later result would be meaningless.
inline void WriteBytes(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(name.c_str());
    std::abort();
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) {
      std::perror(name.c_str());
      std::abort();
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// /dev/null, opened once: where the listings and progress lines go.
inline int NullSink() {
  static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// The descriptors open before a run. A program that stops on an error
// leaves its files to the end of the process; a fuzz run goes on, so after
// each run the harness closes what the run opened and left open.
class OpenFiles {
 public:
  static constexpr int kWatched = 256;
  OpenFiles() {
    for (int fd = 0; fd < kWatched; ++fd) open_[fd] = ::fcntl(fd, F_GETFD) != -1;
  }
  // Closes the descriptors opened since; returns how many there were.
  int CloseNew() const {
    int closed = 0;
    for (int fd = 0; fd < kWatched; ++fd) {
      if (!open_[fd] && ::fcntl(fd, F_GETFD) != -1) {
        ::close(fd);
        ++closed;
      }
    }
    return closed;
  }

 private:
  std::bitset<kWatched> open_;
};

}  // namespace fuzz
