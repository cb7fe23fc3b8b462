// keldrix end to end: the built program on real files in a scratch
// directory, whole outputs compared, and listings assembled back with nasm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/sprite/run_support.h"
#include "tools/sprite_maker.h"

namespace {

using sprite_test::Bytes;
using sprite_test::RunOptions;
using sprite_test::RunResult;
using sprite_test::ScratchDir;

const std::string kKeldrix = sprite_test::bin("keldrix");
const std::string kPrelude = std::string(SOURCE_DIR) + "/dumper/masm_prelude.inc";

RunResult keldrix(const ScratchDir& dir, const std::vector<std::string>& params) {
  return sprite_test::run_in(dir.path, kKeldrix, params);
}

Bytes library(const std::vector<std::string>& shapes) {
  return *tools::make_library(*tools::parse_shapes(shapes));
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kClosing = sprite_test::crlf(
    "DATA ENDS     ; to make the assembler happy\n"
    "END           ; that's all folks!\n");

std::string usage(const std::string& program) {
  return sprite_test::crlf(
      "\n"
      "Vornak, V1.10  -- sprite dumper of the MOBRIX tools, Linux edition\n"
      "Disassembles *.COD or *.LIB files into readable ASCII-text.\n"
      "\n"
      "Call Vornak in one of these forms:\n"
      "\n"
      " " + program + " sprite.ext     or\n"
      " " + program + " sprite.ext >sprite.TXT\n"
      "\n"
      "The first form will list the sprite's contents to the screen, while the second\n"
      "one will produce the ASCII-file sprite.TXT for further usage.\n");
}

TEST(Keldrix, ListsTheBundledHeroExampleByteForByte) {
  ScratchDir dir;
  std::filesystem::copy_file(std::string(SOURCE_DIR) + "/examples/HERO.LIB", dir.file("HERO.LIB"));
  RunResult r = keldrix(dir, {"HERO.LIB"});
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(sprite_test::read_text(std::string(SOURCE_DIR) + "/tests/dumper/fixtures/HERO.TXT"), r.out);
}

TEST(Keldrix, UsageTextForEveryOtherCommandLine) {
  ScratchDir dir;
  const std::vector<std::vector<std::string>> cases = {{}, {"/?"}, {"-?"}, {"a.LIB", "b.LIB"}, {"", ""}};
  for (const auto& params : cases) {
    RunResult r = keldrix(dir, params);
    EXPECT_EQ(0, r.exit_code) << params.size();
    EXPECT_EQ(usage(kKeldrix), r.out) << params.size();
  }
  // The program's own path as it was given.
  RunResult r = sprite_test::run_program(kKeldrix, {"../tools/KELDRIX"}, {});
  EXPECT_EQ(usage("../tools/KELDRIX"), r.out);
}

TEST(Keldrix, FilesThatCannotBeListed) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("SUBDIR.LIB"));
  sprite_test::write_bytes(dir.file("EMPTY.LIB"), {});
  const std::string not_found = "*** Error: File doesn't exist!\r\n";
  struct Case {
    std::string param, out, err;
    int code;
  };
  const Case cases[] = {
      {"MISSING.LIB", not_found, not_found, 99}, {"-x", not_found, not_found, 99},
      {"/x", not_found, not_found, 99},          {"", not_found, not_found, 99},
      {"SUBDIR.LIB", not_found, not_found, 99},  {"EMPTY.LIB", kClosing, "", 0},
  };
  for (const Case& c : cases) {
    RunResult r = keldrix(dir, {c.param});
    EXPECT_EQ(c.code, r.exit_code) << c.param;
    EXPECT_EQ(c.out, r.out) << c.param;
    EXPECT_EQ(c.err, r.err) << c.param;  // the error line also on standard error: the output is a file
  }
}

TEST(Keldrix, ErrorsAfterTheCompleteSpritesKeepTheirListing) {
  ScratchDir dir;
  const Bytes first = library({"hero"});
  const Bytes second = library({"3x2"});
  Bytes bad_mark = second;
  bad_mark[39] = 'z';
  sprite_test::write_bytes(dir.file("S.LIB"), first);
  // Listing of the good sprite alone, closing lines included.
  const std::string good = keldrix(dir, {"S.LIB"}).out;
  ASSERT_EQ(good.size() - kClosing.size(), good.rfind(kClosing));

  const std::string io = "*** Error: I/O-error with file\r\n";
  const std::string nosprite = "*** Error: No (or corrupted) sprite file\r\n";
  struct Case {
    Bytes content;
    std::string error;
    int code;
  };
  const Case cases[] = {
      {first + Bytes(second.begin(), second.begin() + 20), io, 2},  // ends in a header
      {first + Bytes(second.begin(), second.end() - 1), io, 2},     // ends in a sprite
      {first + Bytes(49, 0), io, 2},                                 // short trailing bytes
      {first + bad_mark + second, nosprite, 4},                      // 2nd of 3 has a wrong mark
      {first + Bytes(50, 0), nosprite, 4},                           // trailing bytes without a mark
  };
  for (const Case& c : cases) {
    sprite_test::write_bytes(dir.file("S.LIB"), c.content);
    RunResult r = keldrix(dir, {"S.LIB"});
    EXPECT_EQ(c.code, r.exit_code);
    EXPECT_EQ(good + c.error, r.out);
    EXPECT_EQ(c.error, r.err);
  }
}

TEST(Keldrix, NameTakenWholeAndLabelsFromItsNamePart) {
  ScratchDir dir;
  const std::string long_dir(120, 'd');
  std::filesystem::create_directories(dir.file(long_dir + "/sub"));
  const std::string param = long_dir + "/sub/VERYLONGNAME.LIB";
  sprite_test::write_bytes(dir.file(param), library({"1x1", "1x1"}));
  RunResult r = keldrix(dir, {param});
  EXPECT_NE(std::string::npos, r.out.find("; ASCII-listing of MOBRIX sprite file " + param + "\r\n"));
  EXPECT_NE(std::string::npos, r.out.find("; Created with \"KELDRIX " + param + "\"\r\n"));
  EXPECT_NE(std::string::npos, r.out.find(";  MASM VERYLONG.TXT;      -> gives you VERYLONG.OBJ\r\n"));
  EXPECT_NE(std::string::npos, r.out.find("\r\nVERYLONG1 EQU $ "));
  EXPECT_EQ(std::string::npos, r.out.find("Error"));
}

TEST(Keldrix, AFailedWriteOfTheListingIsAnError) {
  ScratchDir dir;
  sprite_test::write_bytes(dir.file("BIG.LIB"), library({"max*3"}));
  RunOptions o;
  o.cwd = dir.path;
  o.stdout_path = "/dev/full";
  RunResult r = sprite_test::run_program(kKeldrix, {kKeldrix, "BIG.LIB"}, o);
  EXPECT_EQ(101, r.exit_code);
  EXPECT_EQ("Runtime error 101 at write of standard output\r\n", r.err);
}

// Assembles the listing of the library with nasm and the prelude; returns
// the bytes, or nothing when nasm refuses it.
std::optional<Bytes> assemble(const ScratchDir& dir, const std::string& name, const Bytes& content) {
  std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
  sprite_test::write_bytes(dir.file(name), content);
  RunResult listing = keldrix(dir, {name});
  EXPECT_EQ(std::string::npos, listing.out.find("*** Error")) << name;
  std::ofstream(dir.file("LISTING.TXT"), std::ios::binary) << listing.out;
  RunOptions o;
  o.cwd = dir.path;
  RunResult nasm = sprite_test::run_program(
      "nasm", {"nasm", "-f", "bin", "-p", kPrelude, "-o", "BACK.BIN", "LISTING.TXT"}, o);
  EXPECT_NE(127, nasm.exit_code) << "nasm is missing: scripts/install-deps.sh installs it";
  if (nasm.exit_code != 0) {
    ADD_FAILURE() << name << ": exit " << nasm.exit_code << ": " << nasm.out << nasm.err;
    return std::nullopt;
  }
  return sprite_test::read_bytes(dir.file("BACK.BIN"));
}

TEST(Keldrix, ListingsAssembleBackIntoTheVeryBytes) {
  struct Case {
    std::string name;
    std::vector<std::string> shapes;
  };
  const Case cases[] = {
      {"HERO.LIB", {"hero"}},
      {"Z.COD", {"0x0"}},
      {"TALL.COD", {"0x9"}},
      {"WIDE.COD", {"7x0"}},
      {"VERYLONGNAME.LIB", {"hero", "3x2*11", "1x1"}},  // sprite numbers past 9
      {"sub/dir/walk_cycle.lib", {"4x4*3", "0x0", "2x31"}},
      {"NOEXT", {"max"}},
      {"a.b.c", {"19x5", "1x200"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const Bytes content = library(c.shapes);
    std::optional<Bytes> back = assemble(dir, c.name, content);
    ASSERT_TRUE(back) << c.name;
    EXPECT_TRUE(*back == content) << c.name;
  }
}

// nasm's own names that end in digits, as this machine's nasm has them.
std::vector<std::string> nasm_reserved_names() {
  const std::string script = std::string(SOURCE_DIR) + "/scripts/nasm_reserved_names.sh";
  RunResult r = sprite_test::run_program("bash", {"bash", script});
  EXPECT_EQ(0, r.exit_code) << r.err;
  std::vector<std::string> names;
  std::size_t at = 0;
  for (std::size_t end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
    names.push_back(r.out.substr(at, end - at));
  return names;
}

// A label that spells a register, prefix or instruction name (K0, ST0,
// XMM0, R8 at sprite 8, A16 at sprite 16, ...) still assembles back: one
// library per name, named so that its last sprite's label spells it, in
// capitals and in small letters by turns.
TEST(Keldrix, ListingsWhoseLabelsSpellNasmNamesAssembleBack) {
  const std::vector<std::string> names = nasm_reserved_names();
  for (const char* known : {"k0", "st0", "xmm0", "cr0", "mm0", "dr0", "tr0", "bnd0", "r8", "a16"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), known)) << known;
  int tried = 0;
  for (const std::string& name : names) {
    // The sprite number has no leading zero; the name part at most 8 characters.
    std::size_t digits = name.find_last_not_of("0123456789") + 1;
    while (digits + 1 < name.size() && name[digits] == '0') ++digits;
    std::string base = name.substr(0, digits);
    if (base.size() > 8) continue;
    if (tried++ % 2 == 0)
      for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int number = std::stoi(name.substr(digits));
    ScratchDir dir;
    const Bytes content = library({"1x1*" + std::to_string(number + 1)});
    std::optional<Bytes> back = assemble(dir, base + ".LIB", content);
    EXPECT_TRUE(back && *back == content) << name;
  }
  EXPECT_GT(tried, 200);
}

TEST(Keldrix, ListingsWithEntriesOutsideTheSpriteStillAssemble) {
  ScratchDir dir;
  Bytes content = library({"hero", "3x2"});
  content[10] = 0xFF;  // height 65535 in the first sprite
  content[11] = 0xFF;
  content[226 + 42] = 0xF0;  // the second sprite's left table far outside
  std::optional<Bytes> back = assemble(dir, "ODD.LIB", content);
  EXPECT_TRUE(back);
}

}  // namespace
