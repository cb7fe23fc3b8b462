/*
 * Turns one sprite held in memory into assembler source. The first sprite also gets the opening
 * comment block and the segment opening. Each sprite then gets its header fields as DW and DB
 * lines with comments, followed by four boundary tables and four planes. Value lines are formatted
 * straight into space reserved in the LineOutput buffer, with a precomputed text table for bytes.
 * part_extent keeps every table and plane read inside the sprite's SPRITELENGTH bytes, whatever
 * offsets and counts the header claims.
 */
#include "dumper/listing.h"

#include <algorithm>
#include <cstring>

#include "dumper/numbers.h"
#include "sprite/sprite_header.h"

namespace dumper {

using sprite::LineOutput;
using sprite::write_line;

// Example: 20 characters get 6 blanks (to 26); 26 characters get none, since (13 - 0) % 13 is 0;
// an empty text stays empty.
std::string tabulate(std::string_view text) {
  std::string s(text);
  s.append((13 - s.size() % 13) % 13, ' ');
  return s;
}

PartExtent part_extent(std::uint32_t offset, std::uint64_t count, std::uint32_t entry_size,
                       std::uint32_t sprite_length) {
  // The subtraction only runs when offset is below the length, so it cannot wrap; the division
  // drops a partial entry at the end. Example: length 100, offset 96, entry size 2, count 5 gives
  // room 2, so 2 listed and 3 left out.
  std::uint64_t room = offset < sprite_length ? (sprite_length - offset) / entry_size : 0;
  PartExtent e;
  e.listed = std::min(count, room);
  e.left_out = count - e.listed;
  return e;
}

namespace {

constexpr std::string_view kWordPrefix = "     DW ";
constexpr std::string_view kBytePrefix = "     DB ";

// One pass over the entries; put(p, i) writes entry i at p and returns the end.
template <typename Put>
void write_values(LineOutput& out, std::string_view prefix, std::uint64_t count, Put put) {
  // With no entries not even the prefix is written, so an empty table leaves only its label line.
  if (count == 0) return;
  // A line holds at most VALUE_LINE_LIMIT characters plus one value and CR LF.
  constexpr std::size_t kRoom = VALUE_LINE_LIMIT + 32;
  // The line is written straight into space from sprite::reserve and is counted in out.used only
  // once it is complete.
  char* line = sprite::reserve(out, kRoom);
  char* p = line;
  std::memcpy(p, prefix.data(), prefix.size());
  p += prefix.size();
  for (std::uint64_t i = 0; i < count; ++i) {
    p = put(p, i);
    bool last = i + 1 == count;
    // The check comes after a value is put, so a line can pass the limit by one value; the last
    // value always ends its line, without a trailing comma.
    if (static_cast<std::size_t>(p - line) > VALUE_LINE_LIMIT || last) {
      *p++ = '\r';
      *p++ = '\n';
      out.used += static_cast<std::size_t>(p - line);
      // Returning here before reserving again leaves no stray prefix line after the last value.
      if (last) return;
      line = sprite::reserve(out, kRoom);
      p = line;
      std::memcpy(p, prefix.data(), prefix.size());
      p += prefix.size();
    } else {
      *p++ = ',';
    }
  }
}

// Up to three digits; the text has 4 bytes so that the fixed 4-byte copy in write_byte_values
// stays inside the entry.
struct ByteText {
  char text[4];
  unsigned char length;
};

// Formats all 256 byte values once, during static initialisation, so plane listing only copies
// text.
struct ByteTable {
  ByteText entry[256];
  ByteTable() {
    for (int v = 0; v < 256; ++v) {
      char* end = put_unsigned(entry[v].text, static_cast<std::uint64_t>(v));
      entry[v].length = static_cast<unsigned char>(end - entry[v].text);
    }
  }
};

const ByteTable kBytes;

}  // namespace

void write_word_values(LineOutput& out, const std::uint8_t* words, std::uint64_t count) {
  write_values(out, kWordPrefix, count, [words](char* p, std::uint64_t i) {
    // The cast makes the listing show boundary words as signed values, for example 0xFFFF as -1.
    auto v = static_cast<std::int16_t>(sprite::word_at(words + 2 * i));
    return put_signed(p, v);
  });
}

void write_byte_values(LineOutput& out, const std::uint8_t* bytes, std::uint64_t count) {
  write_values(out, kBytePrefix, count, [bytes](char* p, std::uint64_t i) {
    const ByteText& t = kBytes.entry[bytes[i]];
    // Four bytes are always copied, but p moves on only by the real length; the surplus is
    // overwritten by the following comma or CR LF.
    std::memcpy(p, t.text, 4);
    return p + t.length;
  });
}

namespace {

// The label line of a table or plane, its value lines, and a comment for
// entries that lie outside the sprite (they are not read and not listed).
void write_part(LineOutput& out, const std::string& label_line, const std::uint8_t* sprite,
                std::uint32_t length, std::uint32_t offset, std::uint64_t count,
                std::uint32_t entry_size) {
  write_line(out, label_line);
  // Entries past SPRITELENGTH are counted for the comment but never read from the buffer.
  PartExtent e = part_extent(offset, count, entry_size, length);
  // Only boundary tables use 2-byte entries; every other size is listed as plane bytes.
  if (entry_size == 2)
    write_word_values(out, sprite + offset, e.listed);
  else
    write_byte_values(out, sprite + offset, e.listed);
  // For example "3 of 5 entries" when only 2 of 5 words fit inside the sprite.
  if (e.left_out != 0)
    write_line(out, "     ; outside the sprite, not listed: " + number_text(e.left_out) + " of " +
                        number_text(count) + " entries");
}

}  // namespace

void dump_sprite(LineOutput& out, const std::uint8_t* sprite, std::uint64_t sprite_number,
                 std::string_view filename, std::string_view basename) {
  const sprite::SpriteHeader h = sprite::decode_header(sprite);
  const std::string fname(filename);
  const std::string base(basename);
  // Only the first sprite opens the listing; the DATA SEGMENT begun here is closed once by
  // write_closing_lines after the last sprite.
  if (sprite_number == 0) {
    write_line(out, ";");
    write_line(out, "; ASCII-listing of MOBRIX sprite file " + fname);
    write_line(out, "; Created with \"KELDRIX " + fname + "\"");
    write_line(out, ";");
    write_line(out, "; This file can be recompiled to a valid sprite file with these commands:");
    write_line(out, tabulate(";  MASM " + base + ".TXT;") + " -> gives you " + base + ".OBJ");
    write_line(out, tabulate(";  LINK " + base + ".OBJ;") + " -> gives you " + base + ".EXE");
    write_line(out, ";  EXE2BIN " + base + ".EXE " + base + ".COD  (or .LIB)");
    write_line(out, "");
    write_line(out, tabulate("DATA SEGMENT") + " ; to cheat the assembler...");
  }
  // For example base HERO and sprite 3 give the label HERO3; the counter only grows, so labels
  // stay distinct.
  const std::string L = base + number_text(static_cast<std::int64_t>(sprite_number));
  // Widened so that 4 * B and B * H are computed in 64 bits.
  const std::uint64_t B = h.BREITE_IN_4ER_GRUPPEN;
  const std::uint64_t H = h.HOEHE_IN_ZEILEN;

  write_line(out, "");
  write_line(out, ";------------------------------------------");
  write_line(out, tabulate(L + " EQU $") + " ; arbitrarily chosen name for this sprite");
  write_line(out, "");
  write_line(out, "; Offset-pointer to plane data tables:");
  // Pointers are written as label differences so that the assembler works them out again; the
  // value read from the file appears only in the comment.
  for (int p = 0; p < 4; ++p) {
    std::string n = number_text(p);
    write_line(out, tabulate("     DW " + L + "_Plane" + n + " -" + L) + " ; ptr to plane " + n +
                        " (= DW " + number_text4(h.ZEIGER_AUF_PLANE[p]) + ")");
  }
  write_line(out, "");
  write_line(out, tabulate("     DW " + number_text4(h.BREITE_IN_4ER_GRUPPEN)) +
                      " ; sprite width in multiples of 4 points");
  write_line(out, tabulate("     DW " + number_text4(h.HOEHE_IN_ZEILEN)) + " ; sprite height in lines");
  std::string line = "     DB ";
  for (int i = 0; i < 4; ++i) {
    if (i) line += ',';
    line += number_text(h.TRANSLATE[i]);
  }
  write_line(out, tabulate(line) + " ; some constants: \"translate tab\", must be 1,2,4,8");
  write_line(out, tabulate("     DW " + number_text4(h.SPRITELENGTH)) + " ; length of this sprite in bytes");
  line = "     DW ";
  for (int i = 0; i < 10; ++i) {
    if (i) line += ',';
    line += number_text(h.DUMMY[i]);
  }
  write_line(out, tabulate(line) + " ; 10 dummy words, should be all 0");
  line = "     DB '";
  line += h.KENNUNG[0];
  line += "','";
  line += h.KENNUNG[1];
  line += "'";
  write_line(out, tabulate(line) + " ; flag, must be \"QZ\"");
  write_line(out, tabulate("     DB " + number_text4(h.VERSION)) + " ; version number, normally \"1\"");
  write_line(out, tabulate("     DB " + number_text4(h.MODUS)) + " ; default display mode of sprite");
  write_line(out, tabulate("     DW " + L + "_Left  -" + L) + " ; ptr to left   boundaries (= DW " +
                      number_text4(h.ZEIGERL) + ")");
  write_line(out, tabulate("     DW " + L + "_Right -" + L) + " ; ptr to right  boundaries (= DW " +
                      number_text4(h.ZEIGERR) + ")");
  write_line(out, tabulate("     DW " + L + "_Top   -" + L) + " ; ptr to top    boundaries (= DW " +
                      number_text4(h.ZEIGERO) + ")");
  write_line(out, tabulate("     DW " + L + "_Bottom-" + L) + " ; ptr to bottom boundaries (= DW " +
                      number_text4(h.ZEIGERU) + ")");
  write_line(out, "");

  const std::uint32_t len = h.SPRITELENGTH;
  // Left and right tables hold H words, one per line; top and bottom hold 4 * B words, one per
  // point column; each plane below holds B * H bytes.
  write_part(out, tabulate(L + "_Left   EQU $") + " ; Left boundary table", sprite, len, h.ZEIGERL, H, 2);
  write_part(out, tabulate(L + "_Right  EQU $") + " ; Right boundary table", sprite, len, h.ZEIGERR, H, 2);
  write_part(out, tabulate(L + "_Top    EQU $") + " ; Top boundary table", sprite, len, h.ZEIGERO, 4 * B, 2);
  write_part(out, tabulate(L + "_Bottom EQU $") + " ; Bottom boundary table", sprite, len, h.ZEIGERU, 4 * B,
             2);
  write_line(out, "");
  for (int p = 0; p < 4; ++p) {
    std::string n = number_text(p);
    write_part(out, tabulate(L + "_Plane" + n + " EQU $") + " ; Data for plane " + n, sprite, len,
               h.ZEIGER_AUF_PLANE[p], B * H, 1);
  }
  write_line(out, "");
}

// Written once, after the last sprite or after an early stop, before any error line.
void write_closing_lines(LineOutput& out) {
  write_line(out, tabulate("DATA ENDS") + " ; to make the assembler happy");
  write_line(out, tabulate("END") + " ; that's all folks!");
}

}  // namespace dumper
