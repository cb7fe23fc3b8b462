/*
 * Runs spritegen from its command line to a finished file. Help and version requests are answered
 * first; then parse_gen_options separates the options from OUT and the items. The palette is
 * loaded, and every shape item is parsed before the output is opened. The items are then turned
 * into sprites in command-line order and appended to one OutputFile, which is committed only if
 * every picture was read and abandoned otherwise. Each stage that can fail has its own exit code,
 * and every message goes to err_fd with the program name in front.
 */
#include "tools/spritegen_run.h"

#include <cstdint>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/program_info.h"
#include "platform/write_all.h"
#include "sprite/palette.h"
#include "tools/output_file.h"
#include "tools/png_picture.h"
#include "tools/sprite_maker.h"

namespace tools {

namespace {

constexpr const char* kHelp =
    "Usage: spritegen [--palette FILE] OUT ITEM...\n"
    "       spritegen --help | --version\n"
    "\n"
    "Writes a sprite file or library of the MOBRIX toolkit: a sprite of each\n"
    "picture, or sprites of the given shapes for examples, tests and benchmarks,\n"
    "in the order given.\n"
    "\n"
    "  ITEM: a PNG file (a name ending in .png), or a SHAPE.\n"
    "  SHAPE: hero | BxH | max, optionally followed by *N (N sprites);\n"
    "  BxH and max may take :tiles before it (a picture of the 256 colour\n"
    "  numbers in tiles of 16 x 16 pixels).\n"
    "  B is the width in groups of 4 pixels, H the height in lines;\n"
    "  a sprite takes 50 + 4H + 16B + 4BH bytes, at most 65535.\n"
    "\n"
    "A picture's pixels become the sprite's: an indexed PNG gives its palette\n"
    "indices as the colour numbers, any other PNG may hold only colours of the\n"
    "palette; a transparent pixel is colour 0. The width is filled up to a\n"
    "multiple of 4 with colour 0. The boundary tables come from the pixels.\n"
    "\n"
    "  spritegen HERO.LIB hero\n"
    "  spritegen OUT.LIB 5x4 0x0 '3x2*12' max 4x16:tiles\n"
    "  spritegen WALK.LIB walk-0.png walk-1.png walk-2.png\n"
    "\n"
    "Options, before or after the other parameters (-- ends them):\n"
    "      --palette FILE  the colours of pictures that hold colours rather than\n"
    "                      numbers: 768 bytes, 256 times red, green and blue from\n"
    "                      0 to 63; without it the standard VGA palette\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0    the file was written, or the help or the version shown\n"
    "  1    the file could not be written; it stays as it was\n"
    "  2    a wrong command line, shape or palette file; nothing is written\n"
    "  3    a picture that cannot be read or made into a sprite (each one is\n"
    "       named); nothing is written\n"
    "\n"
    "The manual page spritegen(1) tells more.\n";

// kHelp goes to out_fd on a help request; this short form goes to err_fd after a command-line
// error.
constexpr const char* kUsage =
    "usage: spritegen [--palette FILE] OUT ITEM...\n"
    "  ITEM: a PNG file (NAME.png), or a SHAPE: hero | BxH | max, optionally\n"
    "  followed by :tiles (a picture of the 256 colour numbers in tiles of\n"
    "  16 x 16 pixels) and by *N (N sprites)\n"
    "  B is the width in groups of 4 pixels, H the height in lines;\n"
    "  a sprite takes 50 + 4H + 16B + 4BH bytes, at most 65535.\n";

// One item of the command line: a picture, or the sprites of a shape.
struct Item {
  // When picture is empty, shapes holds the parsed sprites of one shape item.
  std::string picture;  // empty for a shape
  std::vector<SpriteShape> shapes;
};

struct Messages {
  std::string program;
  int err_fd;
  // Set from isatty on err_fd; names are filtered only when this is true.
  bool to_terminal;

  // A name as the terminal may show it: no control character gets through.
  std::string shown(std::string_view name) const {
    // Names come from the command line and may hold any bytes. On a terminal they are recoded for
    // the locale's charset, while a pipe or file gets them unchanged.
    return to_terminal ? platform::locale_text_for_terminal(name, platform::locale_charset()) : std::string(name);
  }
  void say(const std::string& text) const { platform::write_message(err_fd, program + ": " + text + "\n"); }
};

}  // namespace

// Compares the last four bytes with ".png", folding only ASCII A to Z. So "WALK.PNG" and ".png"
// alone count, while "png" does not.
bool is_picture_name(std::string_view item) {
  constexpr std::string_view kExtension = ".png";
  if (item.size() < kExtension.size()) return false;
  const std::string_view tail = item.substr(item.size() - kExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != kExtension[i]) return false;
  }
  return true;
}

ParsedGenOptions parse_gen_options(int argc, const char* const* argv) {
  ParsedGenOptions parsed;
  std::vector<std::string> positional;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    // A lone "-" and any text not starting with '-' are positional, as is everything after "--".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--palette" || arg.rfind("--palette=", 0) == 0) {
      const bool joined = arg != "--palette";
      if (!joined && i + 1 < argc && argv[i + 1]) parsed.options.palette_file = argv[++i];
      if (joined) parsed.options.palette_file = arg.substr(arg.find('=') + 1);
      if (parsed.options.palette_file.empty()) {
        parsed.error = "--palette needs a file";
        return parsed;
      }
    } else {
      parsed.error = "unknown option " + arg;
      return parsed;
    }
  }
  // The first positional is OUT and the rest are the items; with fewer than two no file can be
  // made.
  if (positional.size() < 2) {
    parsed.error = positional.empty() ? "no output file given" : "nothing to write: no picture and no shape given";
    return parsed;
  }
  parsed.options.out = positional[0];
  parsed.options.items.assign(positional.begin() + 1, positional.end());
  return parsed;
}

int run_spritegen(int argc, const char* const* argv, int out_fd, int err_fd) {
  // Help and version are answered before anything else is parsed. A failed write of that text
  // gives exit 1.
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    const std::string text = platform::info_text(info, "spritegen", kHelp);
    return platform::write_all(out_fd, text.data(), text.size()) ? EXIT_WRITTEN : EXIT_CANNOT_WRITE;
  }
  // argv[0] names the program in messages; "spritegen" is used when it is missing.
  const Messages messages{argc > 0 && argv[0] ? argv[0] : "spritegen", err_fd, ::isatty(err_fd) == 1};
  const ParsedGenOptions parsed = parse_gen_options(argc, argv);
  if (!parsed.error.empty()) {
    // The error can quote an unknown option from the command line, so it passes through the
    // terminal filter.
    messages.say(messages.shown(parsed.error));
    platform::write_message(err_fd, kUsage);
    return EXIT_COMMAND_LINE;
  }
  const GenOptions& options = parsed.options;
  // A picture named first would be overwritten by the sprites.
  if (is_picture_name(options.out)) {
    messages.say(messages.shown(options.out) +
                 " is a picture's name: the sprite file comes first (OUT.LIB or OUT.COD), then the pictures");
    return EXIT_COMMAND_LINE;
  }
  // A bad palette file stops the run before the output is opened, even when every item is a shape.
  sprite::Palette palette = sprite::standard_vga_palette();
  if (!options.palette_file.empty()) {
    const sprite::PaletteResult read = sprite::read_palette_file(options.palette_file);
    if (!read.error.empty()) {
      messages.say("palette file " + messages.shown(options.palette_file) + " " + read.error);
      return EXIT_COMMAND_LINE;
    }
    palette = read.palette;
  }
  // Every shape is checked before anything is written; each sprite of a
  // shape gets its own seed, counted through the shapes of the line.
  std::vector<Item> items;
  // Example: items "A*2 B" give A the seeds 1 and 2 and B the seed 3, the same as one parse_shapes
  // call over all of them.
  std::uint32_t seed = 1;
  for (const std::string& text : options.items) {
    Item item;
    if (is_picture_name(text)) {
      item.picture = text;
    } else {
      // Parsing each shape here means any bad shape ends the run before the output file is opened,
      // with exit 2.
      auto shapes = parse_shapes({text}, seed);
      if (!shapes) {
        messages.say("bad shape, or a sprite larger than 65535 bytes");
        return EXIT_COMMAND_LINE;
      }
      seed += static_cast<std::uint32_t>(shapes->size());
      item.shapes = std::move(*shapes);
    }
    items.push_back(std::move(item));
  }

  OutputFile out;
  // Opened only after the palette and every shape passed, so exit 2 never reaches this point.
  if (const std::string why = open_output(out, options.out); !why.empty()) {
    messages.say("cannot write " + messages.shown(options.out) + ": " + why);
    return EXIT_CANNOT_WRITE;
  }
  // The palette's colour numbers are worked out once for all the pictures.
  const ColourNumbers numbers = colour_numbers(palette);
  bool pictures_good = true;
  for (const Item& item : items) {
    if (item.picture.empty()) {
      for (const SpriteShape& shape : item.shapes) {
        // After a bad picture no more sprites are appended, since the output will be abandoned.
        if (!pictures_good) break;
        // The dereference relies on parse_shapes having already rejected every shape over the
        // buffer size, the same test make_sprite makes.
        const Bytes sprite = *make_sprite(shape);
        append_output(out, sprite.data(), sprite.size());
      }
      continue;
    }
    // After a bad picture the others are still read, so that one run names
    // every picture to mend.
    const PictureResult picture = read_png_picture(item.picture, numbers);
    if (!picture.error.empty()) {
      messages.say(messages.shown(item.picture) + ": " + picture.error);
      pictures_good = false;
      continue;
    }
    // Once a picture has failed, later good pictures are still read for their errors but no longer
    // turned into sprites.
    if (!pictures_good) continue;
    const Bytes sprite = sprite_of_picture(picture.picture);
    append_output(out, sprite.data(), sprite.size());
  }
  // Any bad picture abandons the output instead of committing it, and the run ends with exit 3.
  if (!pictures_good) {
    abandon_output(out);
    return EXIT_PICTURE;
  }
  // A failed commit gives exit 1 with its reason.
  if (const std::string why = commit_output(out); !why.empty()) {
    messages.say("cannot write " + messages.shown(options.out) + ": " + why);
    return EXIT_CANNOT_WRITE;
  }
  return EXIT_WRITTEN;
}

}  // namespace tools
