/*
 * Turns argv into ViewOptions in one pass: arguments that are not options are taken as the sprite
 * file, and each of the three options takes the value after "=" or the next argument. The first
 * error stops the pass, and the message comes back in ParsedOptions::error. When an option is
 * given twice, the later value wins.
 */
#include "viewer/options.h"

#include <string_view>

#include "viewer/png_file.h"

namespace viewer {

namespace {

// A whole number from 1 to MAX_SCALE, nothing else.
bool parse_scale(std::string_view text, std::uint32_t& scale) {
  // Two digits at most keeps v from overflowing and still allows 16. A leading zero passes: "07"
  // gives 7. "0" and "17" fail the range check.
  if (text.empty() || text.size() > 2) return false;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (v < 1 || v > MAX_SCALE) return false;
  scale = v;
  return true;
}

}  // namespace

ParsedOptions parse_options(int argc, const char* const* argv) {
  ParsedOptions r;
  ViewOptions& o = r.options;
  bool have_file = false, options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" ends the options; a later "--" is taken as a file name.
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // A lone "-" is too short to be an option, so it counts as a file name.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      if (have_file) {
        r.error = "one sprite file at a time";
        return r;
      }
      o.file = std::string(arg);
      have_file = true;
      continue;
    }
    // An option with its value, given as "--name value" or "--name=value".
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    // Any other argument that begins with "-" is rejected here, whether it is a long or a short
    // option.
    if (name != "--png" && name != "--scale" && name != "--palette") {
      r.error = "unknown option " + std::string(name);
      return r;
    }
    std::string_view value;
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      // The next argument is always the value, even when it starts with "-": "--png --scale" makes
      // the directory "--scale".
      value = argv[++i];
    } else {
      r.error = std::string(name) + " needs a value";
      return r;
    }
    if (name == "--png") {
      if (value.empty()) {
        r.error = "--png needs a directory";
        return r;
      }
      o.png = true;
      o.png_dir = std::string(value);
    } else if (name == "--scale") {
      if (!parse_scale(value, o.scale)) {
        r.error = "--scale takes a whole number from 1 to 16, not \"" + std::string(value) + "\"";
        return r;
      }
    } else {
      o.palette_file = std::string(value);
      if (value.empty()) {
        r.error = "--palette needs a file";
        return r;
      }
    }
  }
  if (!have_file) r.error = "no sprite file given";
  return r;
}

}  // namespace viewer
