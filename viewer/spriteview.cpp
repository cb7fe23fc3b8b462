/*
 * Runs the viewer: run_spriteview allocates the run state, answers info requests, parses the
 * options and an optional palette file, looks at the terminal and then hands over to view_sprites.
 * view_sprites reads one sprite at a time into the single buffer and builds its picture over those
 * bytes. Each sprite then becomes a PNG file, coloured text, or only its title line. Errors go to
 * standard error through Messages. The exit code is that of the failure that stops the walk;
 * damaged headers set theirs only when nothing else failed.
 */
#include "viewer/spriteview.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/terminal.h"
#include "platform/write_all.h"
#include "sprite/run_frame.h"
#include "sprite/sprite_reader.h"
#include "viewer/help.h"
#include "viewer/png_file.h"
#include "viewer/sprite_picture.h"

namespace viewer {

namespace {

// On a terminal the name goes through the platform's conversion for the locale's charset;
// otherwise its bytes are kept as they are.
std::string text_for(bool terminal, std::string_view name) {
  return terminal ? platform::locale_text_for_terminal(name, platform::locale_charset()) : std::string(name);
}

// A run's messages on standard error, after what standard output holds.
struct Messages {
  sprite::LineOutput& out;
  int err_fd;
  bool to_terminal;

  std::string shown(std::string_view name) const { return text_for(to_terminal, name); }
  void say(const std::string& text) {
    sprite::flush_output(out);
    platform::write_message(err_fd, "spriteview: " + text + "\n");
  }
};

// Makes the PNG directory unless it is there; "" or what went wrong.
std::string prepare_directory(const std::string& dir) {
  struct stat st {};
  // An existing non-directory fails with the text of ENOTDIR; an existing directory is taken
  // without checking that it can be written, so that shows only when write_png fails.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : std::strerror(ENOTDIR);
  // mkdir makes only the last component, so a missing parent directory fails here with errno's
  // text.
  if (::mkdir(dir.c_str(), 0777) != 0) return std::strerror(errno);
  return "";
}

}  // namespace

// For example "dir/ship.spr.bak" gives "ship.spr", while "dir/.spr" and "dir/" leave nothing and
// give "sprite".
std::string picture_name(std::string_view file) {
  std::size_t slash = file.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return name.empty() ? "sprite" : std::string(name);
}

TerminalLook detect_terminal(int out_fd) {
  TerminalLook look;
  // An unusable terminal keeps the default look, depth none, so no picture is drawn.
  if (!platform::terminal_usable(out_fd)) return look;
  const char* colorterm = std::getenv("COLORTERM");
  const bool truecolor =
      colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  look.depth = truecolor ? ColourDepth::truecolor : ColourDepth::indexed;
  look.utf8 = platform::locale_charset() == platform::Charset::Utf8;
  struct winsize ws {};
  // A failed ioctl or a width of 0 keeps the default of 80 columns.
  if (::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) look.columns = ws.ws_col;
  return look;
}

int view_sprites(ViewerState& s, const ViewOptions& options, const ViewSetup& setup, int err_fd) {
  if (!sprite::allocate_sprite_buffer(s.BUFFER, s.out)) return platform::kHeapOverflow;
  Messages messages{s.out, err_fd, setup.errors_to_terminal};
  const std::string name = picture_name(options.file);
  const std::string heading_name = text_for(setup.names_for_terminal, name);

  // The directory is made before the sprite file is opened, so it exists even when the file then
  // cannot be opened.
  if (options.png) {
    std::string why = prepare_directory(options.png_dir);
    if (!why.empty()) {
      messages.say("cannot write into " + messages.shown(options.png_dir) + ": " + why);
      return sprite::finish_run(s.out, EXIT_PNG);
    }
  }
  // An empty file name counts as a file that cannot be opened.
  int fd = options.file.empty() ? -1 : sprite::open_sprite_file(options.file.c_str());
  if (fd < 0) {
    messages.say(messages.shown(options.file) + ": File doesn't exist!");
    return sprite::finish_run(s.out, EXIT_NOTFOUND);
  }

  int code = EXIT_COMPLETE;
  bool damaged = false, pictures_left_out = false;
  std::string text;
  sprite::SpriteHeader header;
  for (std::uint64_t number = 0;; ++number) {
    sprite::HeaderOutcome outcome = sprite::read_sprite(fd, s.BUFFER.get(), header);
    if (outcome == sprite::HeaderOutcome::end_of_file) break;
    // Any outcome other than end of file or a header ends the walk: a read failure gives
    // EXIT_FILEIO, every other outcome EXIT_NOSPRITE.
    if (outcome != sprite::HeaderOutcome::header) {
      const bool io = outcome == sprite::HeaderOutcome::read_failure;
      messages.say(messages.shown(options.file) + ": " +
                   (io ? "I/O-error with file" : "No (or corrupted) sprite file") + " (sprite " +
                   std::to_string(number) + ")");
      code = io ? EXIT_FILEIO : EXIT_NOSPRITE;
      break;
    }
    // The picture points into BUFFER, so it is only valid until the next read_sprite overwrites
    // it.
    const SpritePicture picture = picture_of(s.BUFFER.get(), header);
    const std::string title = heading_name + " sprite " + std::to_string(number) + ": " +
                              std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels";
    // A damaged sprite gets its title on standard output and a message on standard error, but the
    // walk goes on with the next sprite.
    if (header_is_damaged(header)) {
      sprite::write_text(s.out, title + "\n");
      messages.say(messages.shown(name) + " sprite " + std::to_string(number) + ": damaged header: " +
                   std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                   " pixels do not fit in its " + std::to_string(header.SPRITELENGTH) + " bytes");
      damaged = true;
      continue;
    }
    const bool empty = picture.width == 0 || picture.height == 0;
    if (options.png) {
      sprite::write_text(s.out, title + "\n");
      // A sprite of zero width or height gets its title but no PNG file.
      if (empty) continue;
      const std::string path = options.png_dir + "/" + name + "-" + std::to_string(number) + ".png";
      const std::string why = write_png(path, picture, setup.palette, options.scale);
      if (!why.empty()) {
        messages.say("cannot write " + messages.shown(path) + ": " + why);
        code = EXIT_PNG;
        break;
      }
      sprite::write_text(s.out, "wrote " + text_for(setup.names_for_terminal, path) + "\n");
    } else if (setup.look.depth == ColourDepth::none || empty) {
      sprite::write_text(s.out, title + "\n");
      // Only non-empty pictures call for the hint about --png at the end.
      pictures_left_out = pictures_left_out || !empty;
    } else {
      const PictureScale scale = fit_to_columns(picture.width, options.scale, setup.look.columns);
      text = title;
      if (scale.down > 1) text += " (shown at 1/" + std::to_string(scale.down) + " to fit the terminal)";
      text += "\n";
      draw_picture(text, picture, setup.palette, setup.look, scale);
      sprite::write_text(s.out, text);
    }
    // Once standard output has failed, the remaining sprites are not read.
    if (s.out.failed) break;
  }
  ::close(fd);
  if (pictures_left_out)
    sprite::write_text(s.out, "Not a colour terminal: use --png DIR to get the pictures as PNG files.\n");
  // EXIT_DAMAGED is used only when no other error was set, so a later I/O error outranks it.
  if (code == EXIT_COMPLETE && damaged) code = EXIT_DAMAGED;
  return sprite::finish_run(s.out, code);
}

int run_spriteview(int argc, const char* const* argv, int out_fd, int err_fd) {
  std::unique_ptr<ViewerState> state = sprite::allocate_run_state<ViewerState>(out_fd);
  if (!state) return platform::kHeapOverflow;
  // Info requests are checked before the options are parsed and end the run with EXIT_COMPLETE.
  if (const platform::InfoRequest info = platform::info_request(argc, argv); info != platform::InfoRequest::None) {
    sprite::write_text(state->out, info_text(info));
    return sprite::finish_run(state->out, EXIT_COMPLETE);
  }
  const bool errors_to_terminal = ::isatty(err_fd) == 1;
  // Command-line errors write straight to standard error with the usage line, without going
  // through finish_run.
  auto refuse = [&](const std::string& why) {
    platform::write_message(err_fd, "spriteview: " + text_for(errors_to_terminal, why) + "\n" + USAGE_LINE + "\n");
    return EXIT_COMMAND_LINE;
  };
  const ParsedOptions parsed = parse_options(argc, argv);
  if (!parsed.error.empty()) return refuse(parsed.error);
  ViewSetup setup;
  setup.palette = sprite::standard_vga_palette();
  if (!parsed.options.palette_file.empty()) {
    const sprite::PaletteResult palette = sprite::read_palette_file(parsed.options.palette_file);
    if (!palette.error.empty()) return refuse("palette file " + parsed.options.palette_file + " " + palette.error);
    setup.palette = palette.palette;
  }
  setup.look = detect_terminal(out_fd);
  // This needs only isatty, while the picture also needs a usable terminal, so a terminal that
  // fails that check still gets converted names but no picture.
  setup.names_for_terminal = ::isatty(out_fd) == 1;
  setup.errors_to_terminal = errors_to_terminal;
  return view_sprites(*state, parsed.options, setup, err_fd);
}

}  // namespace viewer
