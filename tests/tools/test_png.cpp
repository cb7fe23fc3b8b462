/*
 * Builds PNG byte strings for the tests. encode_png lays TestPng samples out as row buffers and
 * hands them to libpng's writer, and append_bytes adds each byte libpng writes to a vector.
 * raw_png puts the signature and chunks together by hand with zlib's CRC, and compressed_rows
 * makes IDAT data. A libpng error goes to on_error, which copies the message and longjmps back to
 * encode_png's setjmp; there the write struct is freed and the message thrown. Warnings are
 * dropped.
 */
#include "tests/tools/test_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

namespace tools_test {

namespace {

// libpng's errors jump back into encode_png, which throws from there.
struct Failure {
  std::jmp_buf jump;
  // snprintf cuts longer libpng messages down to 199 characters plus the terminator.
  char message[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  // The handler must not return to libpng, so control goes back to the setjmp in encode_png.
  std::longjmp(failure->jump, 1);
}
void on_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void put_big_endian(Bytes& out, std::uint32_t v) {
  // Shifts of 24, 16, 8 and 0 give most significant first: 0x01020304 appends 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

int channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pictures hold one sample per pixel.
    default: return 1;
  }
}

}  // namespace

Bytes encode_png(const TestPng& p) {
  Bytes out;
  // Rows of one sample per byte below 8 bits (packed by libpng), two bytes
  // most significant first at 16 bits.
  const int n = channels(p.colour_type);
  const std::size_t sample_bytes = p.bit_depth == 16 ? 2 : 1;
  // For example, a 3-pixel-wide RGB row at 16 bits takes 3 * 3 * 2 = 18 bytes.
  std::vector<Bytes> rows(p.height, Bytes(std::size_t{p.width} * n * sample_bytes));
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::size_t k = 0; k < std::size_t{p.width} * n; ++k) {
      // at() throws std::out_of_range when samples holds fewer than width * height * channels
      // values.
      const std::uint16_t v = p.samples.at(y * std::size_t{p.width} * n + k);
      if (sample_bytes == 2) {
        rows[y][2 * k] = static_cast<std::uint8_t>(v >> 8);
        rows[y][2 * k + 1] = static_cast<std::uint8_t>(v & 0xFF);
      } else {
        // Below 8 bits each sample still fills a byte here; png_set_packing later squeezes several
        // into one.
        rows[y][k] = static_cast<std::uint8_t>(v);
      }
    }
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) pointers.push_back(row.data());
  std::vector<png_color> colours;
  for (const auto& c : p.palette) colours.push_back({c[0], c[1], c[2]});
  png_color_16 key{};
  if (p.transparent_colour) {
    // A grey key uses the first element, which is also taken as red.
    key.gray = key.red = (*p.transparent_colour)[0];
    key.green = (*p.transparent_colour)[1];
    key.blue = (*p.transparent_colour)[2];
  }
  Failure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero only after on_error jumps back, so this runs on failure after all later
  // libpng calls.
  if (setjmp(failure.jump)) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(failure.message);
  }
  png_set_write_fn(png, &out, append_bytes, nullptr);
  png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.colour_type,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  if (!p.index_alpha.empty())
    png_set_tRNS(png, info, p.index_alpha.data(), static_cast<int>(p.index_alpha.size()), nullptr);
  if (p.transparent_colour) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  // Packing is set after png_write_info so the rows given here, one sample per byte, are packed to
  // the bit depth.
  if (p.bit_depth < 8) png_set_packing(png);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes raw_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type,
              const std::vector<RawChunk>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&out](const std::string& type, const Bytes& data) {
    put_big_endian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The CRC covers the type and data, not the length field.
    put_big_endian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  Bytes header;
  put_big_endian(header, width);
  put_big_endian(header, height);
  // Compression, filter and interlace methods are all zero.
  header.insert(header.end(), {static_cast<std::uint8_t>(bit_depth), static_cast<std::uint8_t>(colour_type), 0, 0, 0});
  chunk("IHDR", header);
  for (const RawChunk& c : chunks) chunk(c.type, c.data);
  chunk("IEND", {});
  return out;
}

Bytes compressed_rows(const std::vector<Bytes>& rows) {
  Bytes raw;
  for (const Bytes& row : rows) {
    // Filter type 0 leaves the row's bytes as they are.
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // compressBound is the worst case; the buffer is cut to the real size afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  if (compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
    throw std::runtime_error("compress failed");
  packed.resize(size);
  return packed;
}

}  // namespace tools_test
