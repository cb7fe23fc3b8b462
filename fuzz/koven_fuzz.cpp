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
  if (code != 0) __builtin_trap();               // one parameter, a working output: exit code 0
  if (before.CloseNew() != 0) __builtin_trap();  // koven closes every file itself
  return 0;
}
