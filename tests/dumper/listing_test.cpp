// The listing writer: tab stops, numbers, value lines, label names, and
// what is listed for parts that reach outside the sprite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "dumper/listing.h"
#include "dumper/numbers.h"
#include "dumper/sprite_name.h"
#include "sprite/sprite_header.h"
#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::Bytes;

// What the writer puts out, as one text.
std::string capture(const std::function<void(sprite::LineOutput&)>& write) {
  // The writer goes to a real file descriptor. flush_output runs before close so that nothing the
  // writer still holds is lost, and the file is read back before the scratch directory goes away.
  sprite_test::ScratchDir dir;
  std::string path = dir.file("out");
  auto out = std::make_unique<sprite::LineOutput>();
  out->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  write(*out);
  sprite::flush_output(*out);
  ::close(out->fd);
  return sprite_test::read_text(path);
}

TEST(Tabulate, PadsToTheNextMultipleOf13) {
  // Widths round up to the next multiple of 13. Empty text stays empty, 13 characters stay 13, and
  // 14 become 26.
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0}, {"a", 13}, {"HERO0 EQU $", 13}, {"1234567890123", 13}, {"12345678901234", 26}, {std::string(26, 'x'), 26},
  };
  for (const auto& [text, length] : cases) {
    std::string t = dumper::tabulate(text);
    EXPECT_EQ(length, t.size()) << text;
    EXPECT_EQ(text, t.substr(0, text.size()));
    EXPECT_EQ(std::string(length - text.size(), ' '), t.substr(text.size()));
  }
}

TEST(Numbers, PlainAndRightAlignedInFour) {
  EXPECT_EQ("0", dumper::number_text(0));
  EXPECT_EQ("-32768", dumper::number_text(-32768));
  // put_unsigned returns a count that std::string takes as the length. The 20 digits of UINT64_MAX
  // fit in the 24-byte buffer.
  EXPECT_EQ("18446744073709551615", [] {
    char buf[24];
    return std::string(buf, dumper::put_unsigned(buf, UINT64_MAX));
  }());
  EXPECT_EQ("   5", dumper::number_text4(5));
  EXPECT_EQ(" 226", dumper::number_text4(226));
  EXPECT_EQ("1000", dumper::number_text4(1000));
  // Numbers wider than four columns are not cut, so 65535 stays five characters.
  EXPECT_EQ("65535", dumper::number_text4(65535));
}

TEST(ValueLines, BreakOnlyAfterTheLineIsLongerThan75) {
  struct Case {
    std::size_t count;
    std::vector<std::size_t> line_lengths;  // without CR LF
  };
  // Three-digit bytes: 8 characters of prefix, then 4 per value less a comma.
  const Case cases[] = {
      {0, {}}, {1, {11}}, {17, {75}}, {18, {79}}, {19, {79, 11}}, {20, {79, 15}}, {36, {79, 79}},
  };
  // Each line is 8 + 4n - 1 characters. At 17 values the line is 75, not more than 75, so an 18th
  // is added: 79, then a break. So 19 values give 79 and 11, and zero values give no line at all.
  for (const Case& c : cases) {
    Bytes bytes(c.count, 200);
    std::string text = capture([&](sprite::LineOutput& out) { dumper::write_byte_values(out, bytes.data(), c.count); });
    std::vector<std::size_t> lengths;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find("\r\n", at);
      // The text must end in CR LF. A final line without it stops this case.
      ASSERT_NE(std::string::npos, end);
      std::string line = text.substr(at, end - at);
      EXPECT_EQ("     DB ", line.substr(0, 8));
      EXPECT_NE(',', line.back());
      lengths.push_back(line.size());
      at = end + 2;
    }
    EXPECT_EQ(c.line_lengths, lengths) << c.count << " bytes";
  }
}

TEST(ValueLines, TableEntriesAreSignedWords) {
  // Words are little-endian and signed: FF FF is -1, 00 80 is -32768 and FF 7F is 32767.
  const Bytes words = {0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x03, 0x00};
  EXPECT_EQ("     DW -1,-32768,32767,0,3\r\n",
            capture([&](sprite::LineOutput& out) { dumper::write_word_values(out, words.data(), 5); }));
  Bytes many;
  for (int i = 0; i < 30; ++i) many.insert(many.end(), {0x00, 0x80});
  // Each -32768 takes 7 characters with its comma. Nine values make 70, at most 75, so a tenth is
  // added, making 77, and then the line breaks.
  std::string text = capture([&](sprite::LineOutput& out) { dumper::write_word_values(out, many.data(), 30); });
  // 8 + 10 values of 6 characters and their commas: 77 characters.
  EXPECT_EQ(77u, text.find("\r\n"));
}

TEST(SpriteName, NameWithoutDirectoryAndExtensionCutTo8) {
  // Everything up to the last \, / or : is dropped, then everything from the first dot, then all
  // past 8 characters. A dot in a directory name does not count, and a trailing separator leaves
  // "".
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\SPRITES\\HERO.COD", "HERO"}, {"HERO", "HERO"},          {"VERYLONGNAME.LIB", "VERYLONG"},
      {".LIB", ""},                      {"", ""},                  {"sprites/walk/hero.lib", "hero"},
      {"A:x.y.z", "x"},                  {"dir.d/name", "name"},    {"/abs/path/", ""},
      {"12345678.COD", "12345678"},      {"ab\\cd/ef:gh.i", "gh"},
  };
  for (const auto& [file, base] : cases) EXPECT_EQ(base, dumper::sprite_basename(file)) << file;
}

TEST(PartExtent, ListsOnlyEntriesWhollyInsideTheSprite) {
  struct Case {
    std::uint32_t offset;
    std::uint64_t count;
    std::uint32_t size;
    std::uint32_t length;
    std::uint64_t listed;
  };
  // An entry is listed only if all its bytes end within the length. For offset 50 with size 2 and
  // length 57, only 7 bytes remain, so 3 whole entries. For offset 65534 with size 2 and length
  // 65535, the entry would end at 65536, so none. The last count needs 64 bits.
  const Case cases[] = {
      {50, 4, 2, 58, 4},          {50, 4, 2, 57, 3},          {50, 4, 2, 50, 0},   {60, 4, 2, 50, 0},
      {65534, 1, 1, 65535, 1},    {65534, 1, 2, 65535, 0},    {0, 10, 1, 50, 10},  {100, 65535ull * 65535, 1, 65535, 65435},
  };
  for (const Case& c : cases) {
    dumper::PartExtent e = dumper::part_extent(c.offset, c.count, c.size, c.length);
    EXPECT_EQ(c.listed, e.listed) << c.offset << " " << c.count;
    // Every entry is either listed or counted as left out.
    EXPECT_EQ(c.count - c.listed, e.left_out);
  }
}

Bytes hero() { return *tools::make_sprite(*tools::parse_shapes({"hero"})->data()); }

// Stores the word little-endian, the order the table entries use.
void set_word(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(DumpSprite, HugeWidthAndHeightCannotOutgrowTheSprite) {
  Bytes s = hero();
  // With width and height at their maximum, the part counts reach 65535 and 65535 × 65535. The
  // expected lines below leave 88 and 80 entries listed.
  set_word(s, sprite::OFS_BREITE, 65535);
  set_word(s, sprite::OFS_HOEHE, 65535);
  std::string text = capture([&](sprite::LineOutput& out) { dumper::dump_sprite(out, s.data(), 1, "X", "X"); });
  // Each of the 8 parts lists at most the 226 bytes of the sprite, at most
  // 4 characters per byte.
  EXPECT_LT(text.size(), 8u * 226 * 4 + 4000);
  EXPECT_NE(std::string::npos, text.find("     ; outside the sprite, not listed: 65447 of 65535 entries\r\n"));
  EXPECT_NE(std::string::npos,
            text.find("     ; outside the sprite, not listed: 4294836145 of 4294836225 entries\r\n"));
}

TEST(DumpSprite, OffsetsBeyondTheSpriteListNothingFromThere) {
  Bytes s = hero();
  // A left table at 60000 lies wholly outside, so none of its 4 entries is listed. Plane 3's
  // pointer is the fourth word, and at 220 only bytes 220 to 225 lie inside: 6 listed, 14 of 20
  // left out.
  set_word(s, sprite::OFS_ZEIGERL, 60000);  // the left table far outside
  set_word(s, sprite::OFS_ZEIGER_AUF_PLANE + 6, 220);  // plane 3: 6 of 20 bytes inside
  std::string text = capture([&](sprite::LineOutput& out) { dumper::dump_sprite(out, s.data(), 1, "X", "X"); });
  EXPECT_NE(std::string::npos,
            text.find(dumper::tabulate("X1_Left   EQU $") + " ; Left boundary table\r\n" +
                      "     ; outside the sprite, not listed: 4 of 4 entries\r\n"
                      "X1_Right  EQU $"));
  EXPECT_NE(std::string::npos,
            text.find("; Data for plane 3\r\n"
                      "     DB 191,196,201,206,211,216\r\n"
                      "     ; outside the sprite, not listed: 14 of 20 entries\r\n"));
}

TEST(DumpSprite, OpeningLinesOnlyForSpriteNumberZeroAndLabelsOfAnyNumber) {
  Bytes s = hero();
  // Only sprite number 0 opens with the file header lines.
  std::string first = capture([&](sprite::LineOutput& out) { dumper::dump_sprite(out, s.data(), 0, "X.LIB", "X"); });
  EXPECT_EQ(0u, first.find(";\r\n; ASCII-listing of MOBRIX sprite file X.LIB\r\n"));
  // Numbers past 16 bits neither repeat the opening lines nor a label.
  std::string later =
      capture([&](sprite::LineOutput& out) { dumper::dump_sprite(out, s.data(), 65536, "X.LIB", "VERYLONG"); });
  EXPECT_EQ(0u, later.find("\r\n;------------------------------------------\r\nVERYLONG65536 EQU $ "));
  EXPECT_EQ(std::string::npos, later.find("ASCII-listing"));
  // 8 + 5 characters before the suffix.
  std::string five =
      capture([&](sprite::LineOutput& out) { dumper::dump_sprite(out, s.data(), 12345, "X.LIB", "VERYLONG"); });
  EXPECT_NE(std::string::npos, five.find("\r\nVERYLONG12345_Plane0 EQU $ ; Data for plane 0\r\n"));
}

}  // namespace
