#include "tools/png_picture.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "sprite/sprite_header.h"

namespace tools {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature and the IHDR chunk up to its interlace byte: length (4),
// type (4), width (4), height (4), bit depth, colour type, compression,
// filter, interlace.
constexpr std::size_t kHeadBytes = 8 + 4 + 4 + 13;
constexpr std::size_t kBlock = 64 * 1024;

// The largest sides a sprite can have: the widest has one line, the
// highest one group of 4 pixels.
constexpr std::uint32_t kWidthMax = 4 * ((sprite::SPRITE_BUFFER_SIZE - sprite::KOPF - 4) / 20);
constexpr std::uint32_t kHeightMax = (sprite::SPRITE_BUFFER_SIZE - sprite::KOPF - 16) / 8;

std::uint32_t big_endian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The file, read in blocks; libpng takes its bytes from here.
struct Source {
  int fd = -1;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::size_t pos = 0, end = 0;  // the bytes not yet taken
  int error = 0;                 // errno of a failed read
};

// Reads on until at least n bytes (at most kBlock) wait in the buffer or
// the file ends; false when a read fails.
bool fill(Source& s, std::size_t n) {
  if (s.end - s.pos >= n) return true;
  std::memmove(s.buffer.get(), s.buffer.get() + s.pos, s.end - s.pos);
  s.end -= s.pos;
  s.pos = 0;
  while (s.end < n) {
    const ssize_t got = ::read(s.fd, s.buffer.get() + s.end, kBlock - s.end);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      s.error = errno;
      return false;
    }
    if (got == 0) break;
    s.end += static_cast<std::size_t>(got);
  }
  return true;
}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  while (length > 0) {
    if (s->pos == s->end) {
      if (!fill(*s, 1)) png_error(png, "read failed");
      if (s->pos == s->end) png_error(png, "the file ends too early");
    }
    const std::size_t n = std::min(length, s->end - s->pos);
    std::memcpy(out, s->buffer.get() + s->pos, n);
    s->pos += n;
    out += n;
    length -= n;
  }
}

struct PngFailure {
  std::jmp_buf jump;
  char message[200] = {};
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  std::longjmp(failure->jump, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// What the IHDR chunk claims, read before libpng sees the file.
struct Head {
  std::uint32_t width = 0, height = 0;
  std::uint8_t bit_depth = 0, colour_type = 0;
};

std::string size_text(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The signature and the picture's size, checked against the limits; the
// bytes stay in the buffer for libpng.
std::string read_head(Source& s, Head& head) {
  if (!fill(s, kHeadBytes)) return std::strerror(s.error);
  const std::uint8_t* p = s.buffer.get() + s.pos;
  const std::size_t have = s.end - s.pos;
  if (have < sizeof kSignature || std::memcmp(p, kSignature, sizeof kSignature) != 0) return "not a PNG file";
  if (have < kHeadBytes || big_endian(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
    return "damaged PNG file: it does not begin with its header chunk (IHDR)";
  head.width = big_endian(p + 16);
  head.height = big_endian(p + 20);
  head.bit_depth = p[24];
  head.colour_type = p[25];
  if (head.width > PICTURE_SIDE_MAX || head.height > PICTURE_SIDE_MAX)
    return "damaged PNG file: its header claims " + size_text(head.width, head.height);
  if (head.width == 0 || head.height == 0)
    return "an empty picture (" + size_text(head.width, head.height) + "); a sprite needs at least 1 x 1";
  if (!picture_fits(head.width, head.height))
    return size_text(head.width, head.height) + " make a sprite of " +
           std::to_string(picture_sprite_size(head.width, head.height)) + " bytes; a sprite holds at most " +
           std::to_string(sprite::SPRITE_BUFFER_SIZE);
  return "";
}

// The pixels as libpng gives them: one index per byte for an indexed
// picture, else red, green, blue and alpha of 8 or 16 bits each.
struct Decoded {
  bool indexed = false;
  bool wide = false;  // 16 bits per sample, most significant byte first
  std::size_t pixel_bytes = 0;
  std::size_t row_bytes = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
  bool transparent[256] = {};  // indexed: the indices that tRNS makes transparent
};

// The chunks that do not change a pixel's colour number: skipped unread.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

// libpng reads the picture into d. Everything its errors would leave
// behind exists before setjmp: they jump back to it.
std::string decode(Source& source, const Head& head, Decoded& d) {
  PngFailure failure;
  d.indexed = head.colour_type == PNG_COLOR_TYPE_PALETTE;
  d.wide = !d.indexed && head.bit_depth == 16;
  d.pixel_bytes = d.indexed ? 1 : d.wide ? 8 : 4;
  d.pixels.resize(std::size_t{head.width} * head.height * d.pixel_bytes);
  d.rows.resize(head.height);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "out of memory";
  }
  if (setjmp(failure.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (source.error != 0) return std::strerror(source.error);
    return std::string("damaged PNG file: ") + failure.message;
  }
  png_set_read_fn(png, &source, read_bytes);
  png_set_user_limits(png, kWidthMax, kHeightMax);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
  if (width != head.width || height != head.height || type != head.colour_type || depth != head.bit_depth)
    png_error(png, "the header changed while it was read");
  if (d.indexed) {
    if (depth < 8) png_set_packing(png);
    png_bytep alpha = nullptr;
    int count = 0;
    if (png_get_tRNS(png, info, &alpha, &count, nullptr) & PNG_INFO_tRNS)
      for (int i = 0; i < count && i < 256; ++i) d.transparent[i] = alpha[i] == 0;
  } else {
    // Grey of fewer than 8 bits to 8, the tRNS colour to alpha 0, grey to
    // red, green and blue, and an opaque alpha where there is none.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
      png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  d.row_bytes = png_get_rowbytes(png, info);
  if (d.row_bytes != std::size_t{width} * d.pixel_bytes) png_error(png, "unexpected row layout");
  for (png_uint_32 y = 0; y < height; ++y) d.rows[y] = d.pixels.data() + y * d.row_bytes;
  png_read_image(png, d.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return "";
}

std::string hex_colour(const std::uint32_t sample[3], bool wide) {
  char text[16];
  if (wide)
    std::snprintf(text, sizeof text, "#%04x%04x%04x", sample[0], sample[1], sample[2]);
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x", sample[0], sample[1], sample[2]);
  return text;
}

std::string pixel_text(std::uint32_t x, std::uint32_t y) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The colour numbers of the decoded pixels; the first pixel whose colour
// the palette lacks ends it with an error.
std::string colours_of(const Decoded& d, const Head& head, const ColourNumbers& palette, Picture& picture) {
  picture.width = head.width;
  picture.height = head.height;
  picture.colours.resize(std::size_t{head.width} * head.height);
  std::uint8_t* colour = picture.colours.data();
  if (d.indexed) {
    for (std::uint32_t y = 0; y < head.height; ++y) {
      const std::uint8_t* index = d.rows[y];
      for (std::uint32_t x = 0; x < head.width; ++x, ++colour) *colour = d.transparent[index[x]] ? 0 : index[x];
    }
    return "";
  }
  const std::uint32_t opaque = d.wide ? 0xFFFF : 0xFF;
  const std::size_t step = d.wide ? 2 : 1;
  sprite::Rgb last{};
  int last_number = -1;
  for (std::uint32_t y = 0; y < head.height; ++y) {
    const std::uint8_t* p = d.rows[y];
    for (std::uint32_t x = 0; x < head.width; ++x, ++colour, p += 4 * step) {
      std::uint32_t sample[4];
      for (int k = 0; k < 4; ++k)
        sample[k] = d.wide ? std::uint32_t{p[2 * k]} << 8 | p[2 * k + 1] : std::uint32_t{p[k]};
      if (sample[3] == 0) {
        *colour = 0;
        continue;
      }
      if (sample[3] != opaque)
        return pixel_text(x, y) + " is partly transparent (colour " + hex_colour(sample, d.wide) + ", alpha " +
               std::to_string(sample[3]) + " of " + std::to_string(opaque) +
               "); a sprite's pixel is transparent or a colour of the palette";
      // A 16-bit sample stands for an 8-bit value v only as v * 257.
      bool exact = true;
      sprite::Rgb rgb;
      std::uint32_t eight[3];
      for (int k = 0; k < 3; ++k) {
        eight[k] = d.wide ? sample[k] / 257 : sample[k];
        exact = exact && (!d.wide || sample[k] % 257 == 0);
      }
      rgb = {static_cast<std::uint8_t>(eight[0]), static_cast<std::uint8_t>(eight[1]),
             static_cast<std::uint8_t>(eight[2])};
      if (!exact || last_number < 0 || !(rgb == last)) {
        last = rgb;
        last_number = exact ? colour_number(palette, rgb) : -1;
        if (last_number < 0)
          return pixel_text(x, y) + " has the colour " + hex_colour(sample, d.wide) + ", which is not in the palette";
      }
      *colour = static_cast<std::uint8_t>(last_number);
    }
  }
  return "";
}

}  // namespace

PictureResult read_png_picture(const std::string& path, const ColourNumbers& palette) {
  PictureResult r;
  Source source;
  source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source.fd < 0) {
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(source.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(source.fd);
    r.error = std::strerror(EISDIR);
    return r;
  }
  source.buffer.reset(new std::uint8_t[kBlock]);
  Head head;
  r.error = read_head(source, head);
  if (r.error.empty()) {
    Decoded decoded;
    r.error = decode(source, head, decoded);
    if (r.error.empty()) r.error = colours_of(decoded, head, palette, r.picture);
  }
  ::close(source.fd);
  if (!r.error.empty()) r.picture = Picture{};
  return r;
}

}  // namespace tools
