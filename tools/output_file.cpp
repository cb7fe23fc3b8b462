#include "tools/output_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/held_signals.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace tools {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary file's name for the signal handler, which may only unlink.
char g_temp_name[4096];
volatile std::sig_atomic_t g_temp_set = 0;

extern "C" void remove_temp_and_end(int signal_number) {
  if (g_temp_set) ::unlink(g_temp_name);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void watch_signals(const std::string& temp) {
  if (temp.size() >= sizeof g_temp_name) return;  // cannot happen: PATH_MAX is smaller
  std::memcpy(g_temp_name, temp.c_str(), temp.size() + 1);
  g_temp_set = 1;
  for (int s : kEndingSignals) {
    struct sigaction old {};
    ::sigaction(s, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // a signal ignored stays ignored
    struct sigaction act {};
    act.sa_handler = remove_temp_and_end;
    sigemptyset(&act.sa_mask);
    ::sigaction(s, &act, nullptr);
  }
}

void unwatch_signals() {
  g_temp_set = 0;
  for (int s : kEndingSignals) {
    struct sigaction old {};
    ::sigaction(s, nullptr, &old);
    if (old.sa_handler == remove_temp_and_end) ::signal(s, SIG_DFL);
  }
}

void flush_buffer(OutputFile& f) {
  if (f.used > 0 && f.error == 0 && !platform::write_all(f.fd, f.buffer.data(), f.used)) f.error = errno;
  f.used = 0;
}

}  // namespace

std::string open_output(OutputFile& f, const std::string& target) {
  f.target = target;
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = platform::directory_of(target) + "/." + base + ".XXXXXX";
  // The file and its name for the signal handler come together: an
  // ending signal waits meanwhile.
  const platform::HeldSignals held;
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  f.fd = fd;
  f.temp = temp;
  f.buffer.resize(kBufferSize);
  f.used = 0;
  f.error = 0;
  watch_signals(temp);
  return "";
}

void append_output(OutputFile& f, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    if (f.used == f.buffer.size()) flush_buffer(f);
    const std::size_t n = std::min(size, f.buffer.size() - f.used);
    std::memcpy(f.buffer.data() + f.used, data, n);
    f.used += n;
    data += n;
    size -= n;
  }
}

std::string commit_output(OutputFile& f) {
  flush_buffer(f);
  int error = f.error;
  if (error == 0) platform::keep_mode_of(f.fd, f.target);
  if (error == 0 && ::fsync(f.fd) != 0) error = errno;
  if (::close(f.fd) != 0 && error == 0) error = errno;
  f.fd = -1;
  // The rename and the clean-up are not cut in half by a signal.
  const platform::HeldSignals held;
  if (error == 0 && ::rename(f.temp.c_str(), f.target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(f.temp.c_str());
  unwatch_signals();
  f.temp.clear();
  if (error != 0) return std::strerror(error);
  // The new name made durable; the file is whole under one name or the
  // other already, so a failure here loses nothing.
  platform::sync_directory(platform::directory_of(f.target));
  return "";
}

void abandon_output(OutputFile& f) {
  const platform::HeldSignals held;
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  if (!f.temp.empty()) ::unlink(f.temp.c_str());
  unwatch_signals();
  f.temp.clear();
}

}  // namespace tools
