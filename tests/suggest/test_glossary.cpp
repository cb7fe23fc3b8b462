// Reading glossaries: the index's numbers, lookups in plain and chunked
// data files (letter case, bare keys, entries across chunk ends, the
// glossary's own entries left out), the names a glossary is opened by,
// and damaged files, which give errors naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "suggest/glossary.h"
#include "suggest/glossary_key.h"
#include "tests/suggest/glossary_fixture.h"

namespace {

namespace fx = glossary_fixture;
using suggest::Glossary;

// Wraps glossary_find for lookups that are meant to succeed. A failure is recorded as a non-fatal
// test failure carrying the query and the error text. Whatever definitions were gathered are
// returned either way, which is an empty list for a miss.
std::vector<std::string> find(Glossary& g, const std::string& headword) {
  std::vector<std::string> definitions;
  std::string error;
  EXPECT_TRUE(suggest::glossary_find(g, headword, definitions, error)) << headword << ": " << error;
  return definitions;
}

// Index numbers are base64 digits, most significant first: A–Z, a–z, 0–9, '+' and '/' stand for 0
// to 63. So "BA" is 1 × 64 + 0 = 64, and leading 'A's add nothing. Eleven digits carry 66 bits.
// "P//////////" is 15 (four one-bits) followed by ten digits of 63, exactly 64 one-bits. A 'Q'
// (16) in front already needs bit 64.
TEST(IndexNumbers, Base64MostSignificantFirst) {
  struct Case {
    const char* digits;
    bool ok;
    uint64_t value;
  };
  const Case cases[] = {
      {"A", true, 0},
      {"B", true, 1},
      {"/", true, 63},
      {"+", true, 62},
      {"a", true, 26},
      {"0", true, 52},
      {"BA", true, 64},
      {"AAAB", true, 1},
      {"BMd56", true, ((((1ULL * 64 + 12) * 64 + 29) * 64 + 57) * 64) + 58},
      {"P//////////", true, UINT64_MAX},  // 11 digits, the largest value
      {"QAAAAAAAAAA", false, 0},          // 2^64
      {"BAAAAAAAAAAA", false, 0},         // 12 digits
      {"", false, 0},
      {"B=", false, 0},
      {"B A", false, 0},
      {"-1", false, 0},
      {"\xC3\xA4", false, 0},
  };
  for (const Case& c : cases) {
    // The output starts at a value no case expects, so a decoder that reported success without
    // writing anything would fail, for example, the comparison of "A" against 0.
    uint64_t v = 12345;
    EXPECT_EQ(suggest::decode_index_number(c.digits, v), c.ok) << c.digits;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.digits;
    }
  }
  // Round trip through the fixture's encoder across the points where one more digit is needed: 63
  // to 64 goes from one digit to two, and 4095 to 4096 (64 squared) goes from two to three.
  for (const uint64_t v : std::vector<uint64_t>{0, 1, 63, 64, 4095, 4096, 1ULL << 40, UINT64_MAX - 1, UINT64_MAX}) {
    uint64_t back = 0;
    EXPECT_TRUE(suggest::decode_index_number(fx::index_number(v), back)) << v;
    EXPECT_EQ(back, v);
  }
}

TEST(LookupKeys, CaseFoldedBlanksSingle) {
  const std::pair<const char*, const char*> keys[] = {
      {"Zeile", "zeile"},
      {"  Zeile   LESEN ", "zeile lesen"},
      {"\xC3\x96" "ffnen", "\xC3\xB6" "ffnen"},                       // Öffnen
      {"STRA\xE1\xBA\x9E" "E", "stra\xC3\x9F" "e"},                   // STRAẞE
      {"\xC4\xB0stanbul", "istanbul"},                                // İstanbul
      {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},      // МИР
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                      // ΣΑ
      {"a\xC2\xA0" "b", "a b"},                                      // no-break space
      {"Gr\xF6\xDF" "e", "gr\xF6\xDF" "e"},                          // not UTF-8: bytes kept
      {"", ""},
  };
  for (const auto& [text, key] : keys) {
    EXPECT_EQ(suggest::lookup_key(text), key) << text;
    // The quick test never takes a text for its key when it is not.
    if (suggest::is_own_key(text)) {
      // Only a true answer promises anything, so only true answers are compared. A false answer
      // for a text that already equals its key is allowed.
      EXPECT_EQ(suggest::lookup_key(text), text);
    }
  }
  // bare_key also drops punctuation, the ellipsis and guillemets. "z. B." loses both periods and
  // keeps the blank between the letters, giving "z b". "1,3-Diazin" loses the comma and the
  // hyphen, giving "13diazin". A leading "… " leaves no blank behind.
  const std::pair<const char*, const char*> bare[] = {
      {"z. B.", "z b"}, {"1,3-Diazin", "13diazin"}, {"\xE2\x80\xA6 ab", "ab"}, {"Zeile,", "zeile"}, {"\xC2\xBB" "Zitat\xC2\xAB", "zitat"}};
  for (const auto& [text, key] : bare) EXPECT_EQ(suggest::bare_key(text), key) << text;
  // Blanks and capitals anywhere in a word of eight bytes and more.
  const std::pair<const char*, bool> own[] = {
      {"abcdefgh ijk", true},   {"abcdefg  hijk", false},  {"abcdefgh  ijk", false}, {"abcdefgH", false},
      {"abcdefghijklmnoP", false}, {"abcdefgh\tij", false}, {"abcdefgh ", false},    {" abcdefgh", false},
      {"abcdefghijklmnop qrstuvwx", true}, {"z b 1,3-dia[z]in @ 0x7f~", true}, {"abcdefg\x7F", true},
      {"abcdefg\xC3\xA4", false}, {"abcdefghijklmn\x01", false},
      {"abcdefg  ijklmnopq", false}};  // two blanks across the first eight bytes' end
  // By these cases a true answer needs every byte to lie between the blank and 0x7F. It also needs
  // no capital letter, no tab or other control byte, no non-ASCII byte, no blank at either end,
  // and no two blanks in a row, wherever the pair falls relative to the first eight bytes.
  for (const auto& [text, is_own] : own) {
    EXPECT_EQ(suggest::is_own_key(text), is_own) << text;
    if (is_own) {
      EXPECT_EQ(suggest::lookup_key(text), text);
    }
  }
}

// The fixture's entries: a headword in two entries written in two letter
// cases, a phrase, a German letter, a bare-key headword, the glossary's own
// entries, and one long entry that spans many chunks.
std::vector<fx::Entry> sample_entries() {
  // "zeile" and "Zeile" share one lookup key, so one query finds both, in the index's order. The
  // first two headwords are the glossary's own entries, which are neither counted as headwords nor
  // found. The 300 x's make "lang" cross many chunk ends at the smaller chunk lengths.
  return {
      {"00-database-short", "00-database-short\n     A test glossary\n"},
      {"00databaseinfo", "made by the test\n"},
      {"zeile", "Zeile\n {f}\n   row\n"},
      {"Zeile", "Zeile\n {f} [comp.]\n   line\n"},
      {"zeile lesen", "Zeile lesen\n\n   to read a line\n"},
      {"\xC3\xB6" "ffnen", "\xC3\xB6" "ffnen\n {vt}\n   to open\n"},
      {"z b", "z. B.\n\n   e.g.; for example\n"},
      {"lang", "lang\n {adj}\n   " + std::string(300, 'x') + "\n"},
      {"ende", "Ende\n {n}\n   end\n"},
  };
}

TEST(GlossaryFind, HitsInEveryKindOfDataFile) {
  struct Form {
    const char* name;
    fx::Options options;
  };
  // After the data kind and the chunk length come the options' flags. As the labels say, they add
  // a name, a comment and a CRC to the gzip header, or lay the texts out in reverse order in the
  // data.
  std::vector<Form> forms = {
      {"plain", {}},
      {"chunks of 64 bytes", {fx::Data::Chunked, 64}},
      {"chunks of 7 bytes: most entries cross chunk ends", {fx::Data::Chunked, 7}},
      {"one chunk for all", {fx::Data::Chunked, 60000}},
      {"header with name, comment and CRC", {fx::Data::Chunked, 50, true, true, true}},
      {"texts in the reverse order", {fx::Data::Chunked, 16, false, false, false, true}},
  };
  const std::vector<fx::Entry> entries = sample_entries();
  // Looks up the expected text by exact headword in the fixture's own list and returns an empty
  // string when none matches. The expected results therefore follow any edit of sample_entries.
  const auto text_of = [&](const char* headword) {
    for (const fx::Entry& e : entries) {
      if (e.headword == headword) return e.text;
    }
    return std::string();
  };
  struct Lookup {
    std::string query;
    std::vector<std::string> found;  // in the index's order
  };
  // Only whole keys hit. "zeil" is a prefix and finds nothing, and the empty query finds nothing.
  // The glossary's own headwords are not found even when asked for exactly.
  const std::vector<Lookup> lookups = {
      {"Zeile", {text_of("zeile"), text_of("Zeile")}},
      {"ZEILE", {text_of("zeile"), text_of("Zeile")}},
      {"  zeile ", {text_of("zeile"), text_of("Zeile")}},
      {"Zeile  Lesen", {text_of("zeile lesen")}},
      {"\xC3\x96" "FFNEN", {text_of("\xC3\xB6" "ffnen")}},
      {"z. B.", {text_of("z b")}},      // found by its bare key
      {"lang", {text_of("lang")}},
      {"Ende", {text_of("ende")}},      // the last entry, up to the end of the data
      {"zeil", {}},
      {"unbekannt", {}},
      {"", {}},
      {"00-database-short", {}},
      {"00databaseinfo", {}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    fx::ScratchDir dir;
    // The Written result gives the base name and the paths of the index and data files. They are
    // used below to open the glossary and to damage its files.
    const fx::Written w = fx::write_glossary(dir.path, "sample", entries, form.options);
    Glossary g;
    std::string error;
    ASSERT_TRUE(suggest::glossary_open(g, w.base, error)) << error;
    // Every index line counts, including both entries of zeile, apart from the two own entries: 9
    // - 2 = 7.
    EXPECT_EQ(g.index.headwords, entries.size() - 2);
    for (int pass = 0; pass < 2; ++pass) {  // the second from the chunks kept
      for (const Lookup& l : lookups) EXPECT_EQ(find(g, l.query), l.found) << l.query;
    }
  }
}

TEST(GlossaryFind, ManyHeadwordsEachFoundWithItsText) {
  // Enough headwords for a table of many slots and long probes, mixed
  // letter case and German letters, in chunks of 100 bytes.
  std::vector<fx::Entry> entries;
  for (int i = 0; i < 6000; ++i) {
    // i % 3 picks one of three stems, and the number makes each headword unique. i = 42 gives
    // "Wort42", whose lookup key equals that of the extra "wort42" entry appended after the loop.
    const std::string word = (i % 3 == 0 ? "Wort" : i % 3 == 1 ? "w\xC3\xB6rter" : "STRASSE") + std::to_string(i);
    entries.push_back({word, word + "\n {n}\n   word number " + std::to_string(i) + "\n"});
  }
  entries.push_back({"wort42", "a second entry for Wort42\n"});
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "many", entries, {fx::Data::Chunked, 100});
  Glossary g;
  std::string error;
  // Opened by the index file's path rather than the base name; the next test shows both names
  // reach the same files.
  ASSERT_TRUE(suggest::glossary_open(g, w.index_path, error)) << error;
  for (int i = 0; i < 6000; ++i) {
    const std::vector<std::string> found = find(g, entries[static_cast<size_t>(i)].headword);
    if (i == 42) {
      // The appended entry comes last in the index, so it follows entries[42] in the result.
      EXPECT_EQ(found, (std::vector<std::string>{entries[42].text, entries.back().text}));
    } else {
      EXPECT_EQ(found, std::vector<std::string>{entries[static_cast<size_t>(i)].text}) << i;
    }
  }
}

TEST(GlossaryOpen, ByAnyOfItsNames) {
  fx::ScratchDir dir;
  const fx::Written zipped = fx::write_glossary(dir.path, "both", sample_entries(), {fx::Data::Chunked, 32});
  // A plain data file beside the chunked one, with other texts.
  fx::write_file(dir.path + "/both.dict", std::string(zipped.text.size(), '#'));
  struct Case {
    std::string path;
    bool plain;
  };
  // The base name, the index path and the chunked data path all pick the chunked data; only naming
  // the ".dict" file picks the plain one. The plain file is written at the text's length, which
  // keeps every offset in range, and each entry read from it starts with '#'. "ende"'s entry in
  // the real text starts with 'E', so the first byte shows which file was read.
  for (const Case& c : {Case{zipped.base, false}, Case{zipped.index_path, false}, Case{zipped.data_path, false},
                        Case{zipped.base + ".dict", true}}) {
    Glossary g;
    std::string error;
    ASSERT_TRUE(suggest::glossary_open(g, c.path, error)) << c.path << ": " << error;
    EXPECT_EQ(g.data.zipped, !c.plain) << c.path;
    const std::vector<std::string> found = find(g, "ende");
    ASSERT_EQ(found.size(), 1u) << c.path;
    EXPECT_EQ(found[0][0], c.plain ? '#' : 'E') << c.path;
  }
  // Without the chunked file the plain one serves.
  ::unlink(zipped.data_path.c_str());
  // With the chunked data file removed, opening by the base name falls back to the plain ".dict"
  // file.
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, zipped.base, error)) << error;
  EXPECT_FALSE(g.data.zipped);
}

TEST(GlossaryOpen, MissingFilesNamed) {
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "some", sample_entries());
  struct Case {
    std::string open_as;
    std::string remove;
    std::string named;  // what the error starts with
  };
  // Each error begins with the path that failed. An unknown base and a directory both get ".index"
  // appended. A missing data file names the chunked name and mentions the plain one that was also
  // tried. The default options write a plain data file, so asking for ".dict.dz" by name fails on
  // that name instead of falling back.
  const std::vector<Case> cases = {
      {dir.path + "/none", "", dir.path + "/none.index: "},
      {w.base, w.index_path, w.index_path + ": "},
      {w.base, w.data_path, w.base + ".dict.dz: no such file (nor " + w.base + ".dict)"},
      {w.base + ".dict.dz", "", w.base + ".dict.dz: "},
      {dir.path, "", dir.path + ".index: "},
  };
  for (const Case& c : cases) {
    // Rewriting the glossary each round restores the file the previous round removed.
    const fx::Written again = fx::write_glossary(dir.path, "some", sample_entries());
    if (!c.remove.empty()) ::unlink(c.remove.c_str());
    Glossary g;
    std::string error;
    EXPECT_FALSE(suggest::glossary_open(g, c.open_as, error)) << c.open_as;
    // rfind from position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(error.rfind(c.named, 0), 0u) << error;
    // Errors must stay on a single line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Damage to an index: each line as it stands in the file, after a good one.
TEST(GlossaryOpen, DamagedIndexLines) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // The data file holds 40 bytes.
  const std::vector<Case> cases = {
      {"wort\tB@\tC", "line 2: offset is not a number"},
      {"wort\t\tC", "line 2: offset is not a number"},
      {"wort\tB\t", "line 2: length is not a number"},
      {"wort\tB\tC\tD", "line 2: length is not a number"},
      {"wort\tB\tC!", "line 2: length is not a number"},
      {"wort\tBC", "line 2: not headword, offset and length"},
      {"wort", "line 2: not headword, offset and length"},
      {"wort\tB", "line 2: not headword, offset and length"},  // cut short
      {"wort\to\tB", "line 2: entry lies outside the data file"},   // offset 40
      {"wort\tn\tC", "line 2: entry lies outside the data file"},   // 39 + 2
      {"wort\tA\tp", "line 2: entry lies outside the data file"},   // length 41
      {"wort\tB\tP//////////", "line 2: entry lies outside the data file"},  // sum beyond 64 bits
      {"wort\tB\tQAAAAAAAAAA", "line 2: length is not a number"},             // beyond 64 bits
      {"00-database-url\to\tB", "line 2: entry lies outside the data file"},  // checked as well
  };
  const std::string data(40, 'd');
  // The same reasons are expected whether the 40-byte text sits in a plain or a chunked data file.
  for (const bool zipped : {false, true}) {
    for (const Case& c : cases) {
      fx::ScratchDir dir;
      const fx::Options o{zipped ? fx::Data::Chunked : fx::Data::Plain, 16};
      const fx::Written w = fx::write_glossary(dir.path, "bad", {{"gut", data}}, o);
      fx::write_file(w.index_path, fx::read_file(w.index_path) + c.line + "\n");
      Glossary g;
      std::string error;
      EXPECT_FALSE(suggest::glossary_open(g, w.base, error)) << c.line;
      EXPECT_EQ(error, w.index_path + ": " + c.reason) << c.line;
    }
  }
  // Empty lines and CR LF line ends are no damage.
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "ok", {{"gut", data}});
  // This index is written by hand: blank lines and CR LF ends are skipped, and the last line needs
  // no line end. "gut" has offset 'A' (0) and length 'K' (10), so it covers bytes 0 to 9. "auch"
  // has offset 'K' (10) and length 'K', so it covers bytes 10 to 19.
  fx::write_file(w.index_path, "\n\r\ngut\tA\tK\r\n\nauch\tK\tK");
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, w.base, error)) << error;
  EXPECT_EQ(find(g, "gut"), std::vector<std::string>{data.substr(0, 10)});
  EXPECT_EQ(find(g, "auch"), std::vector<std::string>{data.substr(10, 10)});
}

// Damage to a chunked data file, found when it is opened.
TEST(GlossaryOpen, DamagedChunkTables) {
  // Each entry is 19 bytes for a one-digit number and 20 for a two-digit one, giving 10 × 19 + 30
  // × 20 = 790 bytes. At 64 bytes a chunk that makes 13 chunks.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Eintrag " + std::to_string(i) + "\n   entry\n";
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
  };
  // The damage follows the gzip header layout. Byte 3 holds the flags; 0x20 is a reserved bit, and
  // clearing all flags drops the extra field. Bytes 10 and 11 give the extra field's length,
  // little-endian. The subfield's two-letter id starts at byte 12, and its length sits at byte 14.
  // The last eight bytes hold the CRC and the text size, so byte size - 2 is a high byte of the
  // size.
  const std::vector<Case> cases = {
      {"not gzip", [](std::string& f) { f[0] = 'P'; }, "not a gzip file"},
      {"unknown flag", [](std::string& f) { f[3] = static_cast<char>(f[3] | 0x20); }, "unknown flags in the gzip header"},
      {"no extra field", [](std::string& f) { f[3] = 0; }, "no chunk table (not compressed for random access)"},
      {"no RA subfield", [](std::string& f) { f[12] = 'X'; }, "no chunk table (not compressed for random access)"},
      {"extra field past the end",
       [](std::string& f) { fx::set16(f, fx::kExtraLengthAt, 0xFFF0); }, "the header's extra field runs past the end of the file"},
      {"subfield past the extra field", [](std::string& f) { fx::set16(f, 14, 0x7000); }, "damaged extra field in the header"},
      {"table version 2", [](std::string& f) { fx::set16(f, fx::kTableVersionAt, 2); }, "chunk table of unknown version 2"},
      {"more chunks than sizes", [](std::string& f) { fx::set16(f, fx::kChunkCountAt, 999); },
       "chunk table shorter than its chunk count"},
      {"chunk length 0", [](std::string& f) { fx::set16(f, fx::kChunkLengthAt, 0); }, "chunk length 0"},
      {"a chunk of size 0", [](std::string& f) { fx::set16(f, fx::kChunkSizesAt + 2, 0); }, "chunk 1 of size 0 in the chunk table"},
      {"chunk table pointing past the end", [](std::string& f) { fx::set16(f, fx::kChunkSizesAt + 4, 0xFFFF); },
       "chunk table points past the end of the file"},
      {"cut in the chunks", [](std::string& f) { f.resize(f.size() / 2); }, "chunk table points past the end of the file"},
      {"cut in the header", [](std::string& f) { f.resize(30); }, "the header's extra field runs past the end of the file"},
      {"cut to nothing much", [](std::string& f) { f.resize(12); }, "too short for a compressed glossary"},
      {"size in the trailer too large", [](std::string& f) { f[f.size() - 2] = 1; },
       "size in the trailer does not match the chunk table"},
      {"size in the trailer too small", [](std::string& f) { fx::set16(f, f.size() - 4, 0); fx::set16(f, f.size() - 2, 0); },
       "size in the trailer does not match the chunk table"},
      {"name without its end",
       [](std::string& f) {
         // Flag 8 announces a zero-ended name after the extra field.
         f[3] = static_cast<char>(f[3] | 8);
         // No zero byte after the extra field, before the trailer.
         const size_t extra = static_cast<unsigned char>(f[10]) | (static_cast<unsigned char>(f[11]) << 8);
         // Every zero byte between the end of the extra field and the trailer becomes 'n', so the
         // announced name can find no end.
         std::replace(f.begin() + 12 + static_cast<ptrdiff_t>(extra), f.end() - 8, '\0', 'n');
       },
       "damaged header: name or comment without an end"},
  };
  for (const Case& c : cases) {
    fx::ScratchDir dir;
    const fx::Written w = fx::write_glossary(dir.path, "bad", {{"wort", text}}, {fx::Data::Chunked, 64});
    std::string bytes = fx::read_file(w.data_path);
    c.damage(bytes);
    fx::write_file(w.data_path, bytes);
    Glossary g;
    std::string error;
    EXPECT_FALSE(suggest::glossary_open(g, w.base, error)) << c.name;
    // Damage found at opening is reported with the data file's path in front.
    EXPECT_EQ(error, w.data_path + ": " + c.reason) << c.name;
  }
}

// Where chunk n's deflate data starts in a chunked file of the fixture.
size_t chunk_start(const std::string& f, size_t n) {
  // Reads a 16-bit little-endian number at the given byte, the form in which the gzip header and
  // the chunk table store their numbers.
  const auto at16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(f[at]) | (static_cast<unsigned char>(f[at + 1]) << 8));
  };
  // The 12 skips the ten fixed header bytes and the two-byte extra length, and then the extra
  // field itself is skipped. This assumes no name or comment follows, as in the fixture's default
  // files.
  size_t at = 12 + at16(fx::kExtraLengthAt);
  // Each chunk's compressed size takes two bytes in the table, so chunk n starts after the sum of
  // the first n sizes.
  for (size_t i = 0; i < n; ++i) at += at16(fx::kChunkSizesAt + 2 * i);
  return at;
}

// Damage found only when a chunk is read: the lookup fails, and so does
// every later one; other entries of the glossary included.
TEST(GlossaryFind, DamagedChunksFailTheLookup) {
  // With 790 bytes in chunks of 64, chunk 3 covers bytes 192 to 255 and chunk 4 covers 256 to 319,
  // so "mitte" needs both. "erst", bytes 0 to 19, lies in chunk 0 alone.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Eintrag " + std::to_string(i) + "\n   entry\n";
  // "mitte" from byte 200 to 259: in chunks 3 and 4.
  const std::vector<fx::Entry> entries = {{"erst", text.substr(0, 20)},
                                          {"dazwischen", text.substr(20, 180)},
                                          {"mitte", text.substr(200, 60)},
                                          {"rest", text.substr(260)}};
  struct Case {
    const char* name;
    std::function<void(std::string&, const std::string& path)> damage;
    const char* reason;
  };
  // In the second case the table claims chunks of 63 bytes while each full chunk inflates to 64,
  // so the first full chunk read overflows.
  const std::vector<Case> cases = {
      {"bad deflate data",
       [](std::string& f, const std::string&) {
         // Six 0xFF bytes at the start of chunk 3's deflate data make it undecodable. Opening
         // still succeeds, as asserted below; the damage shows only when chunk 3 is read.
         for (size_t i = chunk_start(f, 3); i < chunk_start(f, 3) + 6; ++i) f[i] = static_cast<char>(0xFF);
       },
       "chunk 3: damaged compressed data"},
      {"chunks hold more than the table says",
       [](std::string& f, const std::string&) { fx::set16(f, fx::kChunkLengthAt, 63); },
       "inflates to more than 63 bytes"},
      {"file cut short after opening", nullptr, "chunk 3: file is shorter than its chunk table says"},
  };
  for (const Case& c : cases) {
    fx::ScratchDir dir;
    const fx::Written w = fx::write_glossary(dir.path, "bad", entries, {fx::Data::Chunked, 64});
    std::string bytes = fx::read_file(w.data_path);
    if (c.damage) {
      c.damage(bytes, w.data_path);
      fx::write_file(w.data_path, bytes);
    }
    Glossary g;
    std::string error;
    ASSERT_TRUE(suggest::glossary_open(g, w.base, error)) << c.name << ": " << error;
    // The cut comes after opening, which saw the file whole. Forty bytes leave nothing of chunk 3.
    if (!c.damage) {
      ASSERT_EQ(::truncate(w.data_path.c_str(), 40), 0);
    }
    std::vector<std::string> found;
    EXPECT_FALSE(suggest::glossary_find(g, "mitte", found, error)) << c.name;
    EXPECT_EQ(error.rfind(w.data_path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(found.empty());
    // The failure stays with the glossary. "erst", in undamaged chunk 0, is refused afterwards
    // with exactly the same error text.
    const std::string first = error;
    error.clear();
    EXPECT_FALSE(suggest::glossary_find(g, "erst", found, error)) << c.name;
    EXPECT_EQ(error, first);
  }
}

TEST(GlossaryFind, PlainFileCutShortAfterOpening) {
  fx::ScratchDir dir;
  // "first\n" covers bytes 0 to 5 and "second entry\n" covers bytes 6 to 18. Cutting the data to 8
  // bytes leaves the first entry whole and the second short.
  const fx::Written w = fx::write_glossary(dir.path, "cut", {{"a", "first\n"}, {"b", "second entry\n"}});
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, w.base, error)) << error;
  ASSERT_EQ(::truncate(w.data_path.c_str(), 8), 0);
  EXPECT_EQ(find(g, "a"), std::vector<std::string>{"first\n"});
  std::vector<std::string> found;
  EXPECT_FALSE(suggest::glossary_find(g, "b", found, error));
  // The read is checked against the size seen at opening, so the error says the file shrank rather
  // than that the index is wrong.
  EXPECT_EQ(error, w.data_path + ": file is shorter than when it was opened");
}

}  // namespace
