// koven on a sprite library given as bytes: the sprite files are written
// into the scratch directory (the current directory of the run) and removed
// again after each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "splitter/koven.h"

namespace {

// Removes KOVEN000.COD, KOVEN001.COD, ...: koven writes them in order, so
// the first missing name ends the row.
void RemoveSpriteFiles() {
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "KOVEN%03d.COD", n);
    if (::unlink(name) != 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (::chdir(fuzz::ScratchDir().c_str()) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.LIB");
  fuzz::WriteBytes(name, data, size);
  const int sink = fuzz::NullSink();  // opened before the count of open files
  const fuzz::OpenFiles before;
  const char* const argv[] = {"koven", name.c_str(), nullptr};
  const int code = splitter::run_koven(2, argv, sink);
  RemoveSpriteFiles();
  // One parameter, a working output: complete (0) or the error's own code.
  if (code != 0 && code != 2 && code != 4 && code != 7 && code != 8) __builtin_trap();
  if (before.CloseNew() != 0) __builtin_trap();  // koven closes every file itself
  return 0;
}
