/*
 * Turns a sprite picture into terminal text. fit_to_columns picks a whole-number enlargement or
 * reduction, and draw_picture samples the source pixel behind each shown cell. Pen writes an SGR
 * colour sequence only when a cell's foreground or background differs from what the terminal
 * already has. Colours go out as 24-bit values or are mapped by nearest_indexed_colour into the
 * 256-colour cube and grey ramp. Each line resets its colours before the newline.
 */
#include "viewer/terminal_picture.h"

#include <algorithm>

namespace viewer {

namespace {

// The six channel levels of the 6x6x6 colour cube at indices 16 to 231.
constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Squared distance; at most 3 * 255 * 255 = 195075, well within int.
int distance(sprite::Rgb a, sprite::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Ties keep the lower level: v = 115 is 20 from both 95 and 135 and gives level 1 (95).
int nearest_level(std::uint8_t v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  return best;
}

// A cell's colour: the terminal's own (transparent), or a colour.
struct CellColour {
  bool own = true;
  sprite::Rgb rgb{};
  bool operator==(const CellColour&) const = default;
};

// Any other value is a byte from pixel_at, used directly as the palette index.
CellColour colour_of(int pixel, const sprite::Palette& palette) {
  if (pixel == TRANSPARENT) return {};
  if (pixel == MISSING) return {false, MISSING_MARKER};
  return {false, palette[static_cast<std::size_t>(pixel)]};
}

// Writes the escape sequences of the pen, only where it changes.
struct Pen {
  const TerminalLook& look;
  std::string& out;
  CellColour fg, bg;  // as the terminal has them now

  void set(bool foreground, const CellColour& c) {
    CellColour& now = foreground ? fg : bg;
    if (now == c) return;
    now = c;
    if (c.own) {
      out += foreground ? "\x1b[39m" : "\x1b[49m";
      return;
    }
    out += foreground ? "\x1b[38;" : "\x1b[48;";
    if (look.depth == ColourDepth::truecolor) {
      out += "2;" + std::to_string(c.rgb.r) + ';' + std::to_string(c.rgb.g) + ';' + std::to_string(c.rgb.b) + 'm';
    } else {
      out += "5;" + std::to_string(nearest_indexed_colour(c.rgb)) + 'm';
    }
  }

  void end_line() {
    // A reset is written only when a colour is set, and the pen then matches the terminal's
    // defaults, so the next line begins from a known state.
    if (!fg.own || !bg.own) out += "\x1b[0m";
    fg = bg = CellColour{};
    out += '\n';
  }
};

}  // namespace

int nearest_indexed_colour(sprite::Rgb c) {
  const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
  // For example (100,100,100) gives level 1 on each channel, cube 59 at distance 75, but grey 98
  // (i = 9) is at distance 12, so the result is 241.
  const int cube = 16 + 36 * r + 6 * g + b;
  int best = cube;
  int best_distance = distance(c, {kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});
  for (int i = 0; i < 24; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>(8 + 10 * i);
    const int d = distance(c, {v, v, v});
    if (d < best_distance) {
      best_distance = d;
      best = 232 + i;
    }
  }
  return best;
}

PictureScale fit_to_columns(std::uint32_t width, std::uint32_t scale, int columns) {
  // A scale of 0 counts as 1.
  PictureScale s{std::max<std::uint32_t>(scale, 1), 1};
  const std::uint64_t room = static_cast<std::uint64_t>(std::max(columns, 1));
  if (static_cast<std::uint64_t>(width) * s.up <= room) return s;
  s.up = 1;
  // The enlargement is dropped altogether: width 320 in 80 columns gives down = (320 + 79) / 80 =
  // 4, which is 80 shown columns.
  s.down = static_cast<std::uint32_t>((width + room - 1) / room);
  return s;
}

void draw_picture(std::string& out, const SpritePicture& picture, const sprite::Palette& palette,
                  const TerminalLook& look, PictureScale scale) {
  if (look.depth == ColourDepth::none || picture.width == 0 || picture.height == 0) return;
  // Rounded up, so every source pixel keeps at least one shown pixel.
  const std::uint64_t shown_width = (static_cast<std::uint64_t>(picture.width) * scale.up + scale.down - 1) / scale.down;
  const std::uint64_t shown_height =
      (static_cast<std::uint64_t>(picture.height) * scale.up + scale.down - 1) / scale.down;
  auto shown_pixel = [&](std::uint64_t x, std::uint64_t y) {
    // Shown x maps back to x * down / up: with up 2, shown 0 and 1 are source 0; with down 4,
    // shown 1 is source 4.
    return colour_of(pixel_at(picture, static_cast<std::uint32_t>(x * scale.down / scale.up),
                              static_cast<std::uint32_t>(y * scale.down / scale.up)),
                     palette);
  };
  Pen pen{look, out, {}, {}};
  // Without UTF-8 each pixel line is its own text line of blanks painted in the background colour.
  const std::uint64_t lines_per_row = look.utf8 ? 2 : 1;
  for (std::uint64_t y = 0; y < shown_height; y += lines_per_row) {
    for (std::uint64_t x = 0; x < shown_width; ++x) {
      const CellColour upper = shown_pixel(x, y);
      if (!look.utf8) {
        pen.set(false, upper);
        out += ' ';
        continue;
      }
      // The last row of an odd height has no lower pixel, so that half shows as transparent.
      const CellColour lower = y + 1 < shown_height ? shown_pixel(x, y + 1) : CellColour{};
      if (upper.own && lower.own) {
        pen.set(false, {});
        out += ' ';
      } else if (upper.own) {
        // The upper half must show the terminal's background: the lower
        // half block in the lower pixel's colour.
        pen.set(true, lower);
        pen.set(false, {});
        out += "\u2584";
      } else {
        pen.set(true, upper);
        pen.set(false, lower);
        out += "\u2580";
      }
    }
    pen.end_line();
  }
}

}  // namespace viewer
