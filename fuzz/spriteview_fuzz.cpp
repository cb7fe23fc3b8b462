// spriteview on a sprite file or library given as bytes: every sprite drawn
// as a terminal picture (truecolor, then 256 colours on 40 columns, so that
// wide sprites shrink) and written as a PNG file into the scratch directory.
// The sprite walk leaves the bytes behind each sprite unusable under the
// address sanitizer, so a pixel read outside a sprite is caught.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sprite/run_frame.h"
#include "viewer/spriteview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.LIB");
  static const std::string pngs = fuzz::ScratchFile("png");
  fuzz::WriteBytes(name, data, size);
  const int sink = fuzz::NullSink();  // opened before the count of open files
  const fuzz::OpenFiles before;
  viewer::ViewOptions options;
  options.file = name;
  viewer::ViewSetup setup;
  setup.palette = sprite::standard_vga_palette();
  setup.look.depth = viewer::ColourDepth::truecolor;
  for (int run = 0; run < 3; ++run) {
    if (run == 1) {
      setup.look.depth = viewer::ColourDepth::indexed;
      setup.look.columns = 40;
      options.scale = 3;
    }
    if (run == 2) {
      options.png = true;
      options.png_dir = pngs;
      options.scale = 1;
    }
    const std::unique_ptr<viewer::ViewerState> state = sprite::allocate_run_state<viewer::ViewerState>(sink);
    if (!state) __builtin_trap();
    const int code = viewer::view_sprites(*state, options, setup, sink);
    // Complete, or the walk's and the damaged header's codes.
    if (code != 0 && code != 2 && code != 4 && code != 5) __builtin_trap();
  }
  if (before.CloseNew() != 0) __builtin_trap();  // every file closed
  return 0;
}
