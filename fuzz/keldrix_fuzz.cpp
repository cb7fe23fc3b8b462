// keldrix on a sprite file or library given as bytes: every sprite listed,
// the listing written to /dev/null.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dumper/keldrix.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.LIB");
  fuzz::WriteBytes(name, data, size);
  const int sink = fuzz::NullSink();  // opened before the count of open files
  const fuzz::OpenFiles before;
  const char* const argv[] = {"keldrix", name.c_str(), nullptr};
  const int code = dumper::run_keldrix(2, argv, sink);
  // A listing to a working output ends complete (0), in a sprite (2) or at
  // a header without the mark (4).
  if (code != 0 && code != 2 && code != 4) __builtin_trap();
  if (before.CloseNew() != 0) __builtin_trap();  // keldrix closes the file itself
  return 0;
}
