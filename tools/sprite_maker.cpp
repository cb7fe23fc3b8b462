/*
 * Builds sprites byte for byte in the layout of sprite/sprite_header.h. sprite_size and layout_of
 * work out where the header, the four boundary tables and the four planes fall for B groups and H
 * lines. sprite_frame writes the header. make_sprite then fills the tables and planes in one of
 * three ways: with the fixed hero values, with xorshift values from the shape's seed, or with the
 * tile picture written over those values. parse_shapes turns command-line items into SpriteShape
 * values, checking each against sprite::SPRITE_BUFFER_SIZE, and make_library joins the sprites of
 * a list.
 */
#include "tools/sprite_maker.h"

#include <cstdio>
#include <cstdlib>

#include "sprite/sprite_header.h"

namespace tools {

namespace {

// Stores v low byte first at b[at] and b[at + 1]; b must already hold both bytes, as
// sprite_frame's buffer does.
void put_word(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A small xorshift generator: the same seed gives the same sprite.
struct Random {
  std::uint32_t state;
  // The multiply and add wrap modulo 2^32. Xorshift maps a state of 0 to 0 forever, so a zero
  // state becomes 1.
  explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 1;
  }
  // One xorshift32 step with shifts 13, 17 and 5. Every call moves the state, so the order of the
  // calls in make_sprite decides which value lands where.
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// The boundary tables of the hero sprite (5 x 4).
constexpr std::int16_t kHeroLeft[] = {4, 2, 1, 3};
constexpr std::int16_t kHeroRight[] = {15, 17, 19, 16};
// Top and bottom hold one entry per pixel column (4B = 20), left and right one per line (H = 4).
// make_sprite writes -1 as 0xFFFF through its uint16_t cast.
constexpr std::int16_t kHeroTop[] = {-1, -1, 3, 2, 1, 0, 0, 1, 1, 0, 0, 0, 1, 2, 2, 3, 3, -1, -1, -1};
constexpr std::int16_t kHeroBottom[] = {-1, -1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, -1, -1, -1};

}  // namespace

// Works in 64 bits because 4BH alone passes 32 bits for B = H = 65535. 4H covers the left and
// right entries, 16B the top and bottom entries (4B columns of 2 bytes each), and 4BH the planes.
// Hero 5 x 4: KOPF + 16 + 80 + 80 = KOPF + 176.
std::uint64_t sprite_size(std::uint32_t width, std::uint32_t height) {
  std::uint64_t b = width, h = height;
  return sprite::KOPF + 4 * h + 16 * b + 4 * b * h;
}

SpriteShape largest_shape() {
  SpriteShape best;
  std::uint64_t best_size = 0;
  // For each width, takes the greatest height that fits and keeps the shape with the most bytes.
  // Because the comparison is strict, the narrowest of equal sizes wins. The loop stops once 16B
  // alone exceeds the room.
  for (std::uint32_t b = 1; b < 4096; ++b) {
    // 4H(1+B) <= 65535 - 50 - 16B
    std::int64_t room = std::int64_t{sprite::SPRITE_BUFFER_SIZE} - sprite::KOPF - 16 * static_cast<std::int64_t>(b);
    if (room < 0) break;
    // The division rounds down, so sprite_size(b, h) stays within the buffer; h is 0 when room <
    // 4(1 + b).
    std::uint32_t h = static_cast<std::uint32_t>(room / (4 * (1 + static_cast<std::int64_t>(b))));
    std::uint64_t size = sprite_size(b, h);
    if (size > best_size) {
      best_size = size;
      best.width = static_cast<std::uint16_t>(b);
      best.height = static_cast<std::uint16_t>(h);
    }
  }
  return best;
}

// The offsets hold only for a shape that fits the buffer. For 5 x 4: right at KOPF + 8, top KOPF +
// 16, bottom KOPF + 56, plane 0 KOPF + 96, planes 20 apart, size KOPF + 176, as sprite_size gives.
SpriteLayout layout_of(std::uint32_t width, std::uint32_t height) {
  SpriteLayout l;
  l.left = sprite::KOPF;
  l.right = l.left + 2 * height;
  l.top = l.right + 2 * height;
  l.bottom = l.top + 8 * width;
  l.planes[0] = l.bottom + 8 * width;
  for (int p = 1; p < 4; ++p) l.planes[p] = l.planes[p - 1] + width * height;
  l.size = l.planes[3] + width * height;
  return l;
}

Bytes sprite_frame(std::uint16_t width, std::uint16_t height, std::uint8_t modus) {
  const SpriteLayout l = layout_of(width, height);
  Bytes s(l.size, 0);
  // The uint16_t casts here and below lose nothing only when the shape is within the buffer limit.
  for (int p = 0; p < 4; ++p)
    put_word(s, sprite::OFS_ZEIGER_AUF_PLANE + 2 * p, static_cast<std::uint16_t>(l.planes[p]));
  put_word(s, sprite::OFS_BREITE, width);
  put_word(s, sprite::OFS_HOEHE, height);
  s[sprite::OFS_TRANSLATE] = 1;
  s[sprite::OFS_TRANSLATE + 1] = 2;
  s[sprite::OFS_TRANSLATE + 2] = 4;
  s[sprite::OFS_TRANSLATE + 3] = 8;
  put_word(s, sprite::OFS_SPRITELENGTH, static_cast<std::uint16_t>(l.size));
  s[sprite::OFS_KENNUNG] = 'Q';
  s[sprite::OFS_KENNUNG + 1] = 'Z';
  s[sprite::OFS_VERSION] = 1;
  s[sprite::OFS_MODUS] = modus;
  put_word(s, sprite::OFS_ZEIGERL, static_cast<std::uint16_t>(l.left));
  put_word(s, sprite::OFS_ZEIGERR, static_cast<std::uint16_t>(l.right));
  put_word(s, sprite::OFS_ZEIGERO, static_cast<std::uint16_t>(l.top));
  put_word(s, sprite::OFS_ZEIGERU, static_cast<std::uint16_t>(l.bottom));
  return s;
}

std::optional<Bytes> make_sprite(const SpriteShape& shape) {
  const std::uint32_t B = shape.width, H = shape.height;
  // Checked first, so layout_of and the 16-bit header fields only see shapes that fit.
  if (sprite_size(B, H) > sprite::SPRITE_BUFFER_SIZE) return std::nullopt;
  Bytes s = sprite_frame(shape.width, shape.height, shape.modus);
  const SpriteLayout l = layout_of(B, H);

  // The hero values need the exact 5 x 4 shape. A hero flag on any other shape falls through to
  // the seeded fill.
  if (shape.hero && B == 5 && H == 4) {
    for (std::uint32_t i = 0; i < 4; ++i) {
      put_word(s, l.left + 2 * i, static_cast<std::uint16_t>(kHeroLeft[i]));
      put_word(s, l.right + 2 * i, static_cast<std::uint16_t>(kHeroRight[i]));
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
      put_word(s, l.top + 2 * i, static_cast<std::uint16_t>(kHeroTop[i]));
      put_word(s, l.bottom + 2 * i, static_cast<std::uint16_t>(kHeroBottom[i]));
    }
    // Each plane holds B * H = 20 bytes, so plane p starts 20p bytes past plane 0. The values run
    // from 100 to 216.
    for (std::uint32_t p = 0; p < 4; ++p)
      for (std::uint32_t k = 0; k < 20; ++k) s[l.planes[0] + p * 20 + k] = static_cast<std::uint8_t>(100 + 7 * p + 5 * k);
    return s;
  }

  // Table entries cover the whole signed range, negative values included;
  // plane bytes the whole byte range.
  Random rnd(shape.seed);
  // One generator step per 16-bit entry from left through bottom, keeping its low 16 bits. Each
  // plane byte takes bits 8 to 15 of its own step.
  for (std::uint32_t at = l.left; at < l.planes[0]; at += 2) put_word(s, at, static_cast<std::uint16_t>(rnd.next()));
  for (std::uint64_t at = l.planes[0]; at < l.size; ++at) s[at] = static_cast<std::uint8_t>(rnd.next() >> 8);
  // Tiles overwrite only the planes; the tables keep their seeded values. With B = 4, pixel (6, 1)
  // is byte 1 * 4 + 1 = 5 of plane 2 and gets colour 16 + 6 = 22.
  if (shape.tiles) {
    // Pixel (x, y) is byte y * B + x / 4 of plane x % 4.
    for (std::uint32_t y = 0; y < H; ++y)
      for (std::uint32_t x = 0; x < 4 * B; ++x) s[l.planes[0] + (x % 4) * B * H + y * B + x / 4] = tile_colour(x, y);
  }
  return s;
}

// Any bad item or oversized shape makes the whole result nothing. Example: "3x2*10" with
// first_seed 1 gives ten 3 x 2 shapes with seeds 1 to 10 and modus 1, 2, 3, 0, 1, and so on.
std::optional<std::vector<SpriteShape>> parse_shapes(const std::vector<std::string>& items,
                                                     std::uint32_t first_seed) {
  std::vector<SpriteShape> shapes;
  std::uint32_t seed = first_seed;
  for (const std::string& item : items) {
    std::string shape_text = item;
    unsigned long repeat = 1;
    std::size_t star = item.find('*');
    if (star != std::string::npos) {
      shape_text = item.substr(0, star);
      char* end = nullptr;
      repeat = std::strtoul(item.c_str() + star + 1, &end, 10);
      // For an empty count strtoul leaves end at the terminating '\0', so the empty case needs its
      // own test. N = 0 passes and adds no sprite.
      if (*end != '\0' || star + 1 == item.size() || repeat > 10000000) return std::nullopt;
    }
    SpriteShape shape;
    const std::string picture = ":tiles";
    // Only a text longer than ":tiles" loses the suffix, so ":tiles" alone stays and fails the BxH
    // parse.
    if (shape_text.size() > picture.size() &&
        shape_text.compare(shape_text.size() - picture.size(), picture.size(), picture) == 0) {
      shape.tiles = true;
      shape_text.resize(shape_text.size() - picture.size());
    }
    // "hero:tiles" skips this branch, reaches sscanf and is rejected.
    if (shape_text == "hero" && !shape.tiles) {
      shape.width = 5;
      shape.height = 4;
      shape.hero = true;
    } else if (shape_text == "max") {
      // largest_shape returns a fresh shape, so the tiles flag read above is put back.
      const bool tiles = shape.tiles;
      shape = largest_shape();
      shape.tiles = tiles;
    } else {
      unsigned w = 0, h = 0;
      char tail = 0;
      // The trailing %c makes sscanf return 3 when any text follows H, so only exactly two numbers
      // pass. Both are bounded before the narrowing casts; "0x0" is accepted.
      if (std::sscanf(shape_text.c_str(), "%ux%u%c", &w, &h, &tail) != 2 || w > 65535 || h > 65535)
        return std::nullopt;
      shape.width = static_cast<std::uint16_t>(w);
      shape.height = static_cast<std::uint16_t>(h);
    }
    // Checked once per item, before the repeat loop, so a shape that is too big adds nothing.
    if (sprite_size(shape.width, shape.height) > sprite::SPRITE_BUFFER_SIZE) return std::nullopt;
    for (unsigned long i = 0; i < repeat; ++i) {
      shape.seed = seed++;
      // The hero keeps mode 0; other sprites cycle through modes 0 to 3 with their seed.
      shape.modus = shape.hero ? 0 : static_cast<std::uint8_t>(shape.seed % 4);
      shapes.push_back(shape);
    }
  }
  return shapes;
}

std::optional<Bytes> make_library(const std::vector<SpriteShape>& shapes) {
  Bytes lib;
  for (const SpriteShape& shape : shapes) {
    // One shape that does not fit makes the whole library nothing rather than a partial one.
    std::optional<Bytes> s = make_sprite(shape);
    if (!s) return std::nullopt;
    lib.insert(lib.end(), s->begin(), s->end());
  }
  return lib;
}

}  // namespace tools
