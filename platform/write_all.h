// Writing a whole buffer to a file descriptor: the one write loop of the
// programs.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Writes all `size` bytes at data to fd. Goes on after a short write and
// after an interrupted one (EINTR), and waits while a non-blocking fd is
// full (EAGAIN). False at the first failure, with errno set: a write that
// takes nothing counts as a full disk (ENOSPC). Async-signal-safe: it calls
// only write and poll.
bool write_all(int fd, const void* data, size_t size);

// write_all of the `size1` bytes at data1 and then the `size2` bytes at
// data2, in one call of the system where it takes them all.
bool write_all(int fd, const void* data1, size_t size1, const void* data2, size_t size2);

// write_all for a message whose loss there is no one left to tell (one to
// standard error): the failure is dropped.
void write_message(int fd, std::string_view text);

}  // namespace platform
