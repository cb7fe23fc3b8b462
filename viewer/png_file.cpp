/*
 * Writes a sprite picture as an indexed PNG through libpng. libpng's errors reach on_png_error,
 * which copies the message into a PngFailure and longjmps back to the setjmp in write_png. That
 * path destroys the libpng structures, closes the file and removes it. Each source line is widened
 * by fill_row and then written scale times.
 */
#include "viewer/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace viewer {

namespace {

// The error callback reaches this through png_get_error_ptr: the jump target, and the message
// copied before the jump, because libpng's string is gone after the jump.
struct PngFailure {
  std::jmp_buf jump;
  char message[256] = {};
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  std::longjmp(failure->jump, 1);
}

// Warnings are dropped; only errors stop the writing.
void on_png_warning(png_structp, png_const_charp) {}

// The row of shown pixels for source line y: plane by plane, each plane's
// bytes of the line one after the other (a missing pixel is colour 0).
void fill_row(png_bytep row, const SpritePicture& picture, std::uint32_t y, std::uint32_t scale) {
  // Pixel x of a line comes from plane x % 4, group x / 4. For example, plane 1 of group 1 is
  // pixel 5, and with scale 3 it fills bytes 15 to 17 of the row.
  for (std::uint32_t plane = 0; plane < 4; ++plane) {
    const std::uint64_t first = picture.planes[plane] + static_cast<std::uint64_t>(y) * picture.groups;
    for (std::uint32_t g = 0; g < picture.groups; ++g) {
      const std::uint64_t at = first + g;
      // An offset at or past the sprite's length reads as colour 0, which is transparent, so a
      // short sprite never reads outside its bytes.
      const png_byte index = at < picture.length ? picture.sprite[at] : 0;
      png_bytep to = row + (static_cast<std::size_t>(4) * g + plane) * scale;
      if (scale == 1) *to = index;
      else std::memset(to, index, scale);
    }
  }
}

}  // namespace

std::string write_png(const std::string& path, const SpritePicture& picture, const sprite::Palette& palette,
                      std::uint32_t scale) {
  // Everything the error path touches exists before setjmp: libpng's
  // errors jump back to it.
  PngFailure failure;
  // One row of width * scale bytes is reused for every line written.
  std::unique_ptr<png_byte[]> row(new (std::nothrow) png_byte[static_cast<std::size_t>(picture.width) * scale]);
  if (!row) return "out of memory";
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) return std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  png_color colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  // With one tRNS entry, index 0 gets alpha 0 and every other index stays opaque.
  png_byte alpha[1] = {0};  // colour 0 transparent, every other opaque
  const std::uint32_t width = picture.width * scale, height = picture.height * scale;

  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    std::remove(path.c_str());
    return "out of memory";
  }
  // The error path starts here. From this point every libpng failure returns its message and
  // leaves no file behind.
  if (setjmp(failure.jump)) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::remove(path.c_str());
    return failure.message;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_set_tRNS(png, info, alpha, 1, nullptr);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    fill_row(row.get(), picture, y, scale);
    // Writing the same row scale times enlarges the picture vertically; fill_row already enlarged
    // it horizontally.
    for (std::uint32_t i = 0; i < scale; ++i) png_write_row(png, row.get());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  // errno is saved before fclose can overwrite it, so a failed flush reports its own error.
  const int error = errno;
  if (std::fclose(file) != 0 || !written) {
    std::remove(path.c_str());
    return std::strerror(written ? errno : error);
  }
  return "";
}

}  // namespace viewer
