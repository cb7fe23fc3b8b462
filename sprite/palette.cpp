#include "sprite/palette.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sprite {

namespace {

// The DAC values of the standard palette: 16 EGA colours, 16 greys, then
// 24 hues at three saturations in three intensities, and 8 black.
Palette make_standard_palette() {
  std::uint8_t dac[256][3] = {};
  const std::uint8_t ega[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::memcpy(dac, ega, sizeof ega);
  const std::uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) dac[16 + i][0] = dac[16 + i][1] = dac[16 + i][2] = grey[i];
  // Per intensity and saturation: the five steps from the lowest value of
  // a hue's channels to the highest.
  const std::uint8_t steps[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},  // bright
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},  // medium
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},  // dark
  };
  // The hue circle from blue over magenta, red, yellow, green and cyan back
  // towards blue, as indices into the five steps of red, green and blue.
  const int hues[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
                           {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
                           {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  int at = 32;
  for (const auto& step : steps)
    for (const auto& hue : hues) {
      for (int c = 0; c < 3; ++c) dac[at][c] = step[hue[c]];
      ++at;
    }
  Palette p{};
  for (int i = 0; i < 256; ++i) p[i] = {dac_to_8bit(dac[i][0]), dac_to_8bit(dac[i][1]), dac_to_8bit(dac[i][2])};
  return p;
}

}  // namespace

const Palette& standard_vga_palette() {
  static const Palette palette = make_standard_palette();
  return palette;
}

PaletteResult palette_from_dac(const std::uint8_t* bytes, std::size_t size) {
  PaletteResult r;
  if (size != PALETTE_FILE_SIZE) {
    r.error = "is " + std::to_string(size) + " bytes long; a palette holds 768 (256 x red, green, blue)";
    return r;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] > 63) {
      r.error = "holds " + std::to_string(bytes[i]) + " at byte " + std::to_string(i) +
                "; a palette's values are 0 to 63, as the VGA DAC takes them";
      return r;
    }
  }
  for (std::size_t i = 0; i < 256; ++i)
    r.palette[i] = {dac_to_8bit(bytes[3 * i]), dac_to_8bit(bytes[3 * i + 1]), dac_to_8bit(bytes[3 * i + 2])};
  return r;
}

PaletteResult read_palette_file(const std::string& path) {
  PaletteResult r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = std::strerror(errno);
    return r;
  }
  // One byte more than a palette, to see a longer file.
  std::uint8_t bytes[PALETTE_FILE_SIZE + 1];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = std::strerror(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > PALETTE_FILE_SIZE) {
    r.error = "is longer than 768 bytes; a palette holds 256 x red, green, blue";
    return r;
  }
  return palette_from_dac(bytes, got);
}

}  // namespace sprite
