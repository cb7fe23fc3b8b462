// A file written beside the old one and renamed over it.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/held_signals.h"

namespace platform {

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void keep_mode_of(int fd, const std::string& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // Keeping the group (and the owner, where allowed) matters less than
    // keeping the mode; a refusal is no reason to give up the file.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // The new file keeps the group it was created with.
      }
    }
    ::fchmod(fd, old.st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

void sync_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool replace_file(const std::string& path, const std::function<bool(int fd)>& write, ReplaceFailure& failure) {
  const HeldSignals held;
  char resolved[PATH_MAX];
  failure.target = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  failure.dir = directory_of(failure.target);
  failure.temp = failure.dir + "/." + failure.target.substr(failure.target.rfind('/') + 1) + ".XXXXXX";
  const int fd = ::mkostemp(failure.temp.data(), O_CLOEXEC);
  if (fd < 0) {
    failure.step = ReplaceStep::Create;
    failure.err = errno;
    return false;
  }
  keep_mode_of(fd, failure.target);
  const auto fail = [&failure](ReplaceStep step) {
    failure.step = step;
    failure.err = errno;
    return false;
  };
  bool ok = write(fd) || fail(ReplaceStep::Write);
  ok = ok && (::fsync(fd) == 0 || fail(ReplaceStep::Sync));
  if (::close(fd) != 0 && ok) ok = fail(ReplaceStep::Close);
  ok = ok && (::rename(failure.temp.c_str(), failure.target.c_str()) == 0 || fail(ReplaceStep::Rename));
  if (!ok) {
    ::unlink(failure.temp.c_str());
    return false;
  }
  sync_directory(failure.dir);
  return true;
}

}  // namespace platform
