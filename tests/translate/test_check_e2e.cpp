// The report instead of questions (--check), and the PO round trip
// (--po, --import-po), run as the built program on a small tree of sources
// in two code pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_translate.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Runs translate with args in dir, no input; output and exit code.
RunResult Silent(const ScratchDir& dir, const std::string& args) { return RunTranslate(dir, args, ""); }

struct CheckTree : ::testing::Test {
  ScratchDir dir;
  void SetUp() override {
    std::filesystem::create_directories(dir / "tree" / "sub");
    // Code page 437 ("ä" is 0x84), brace, line and paren-star comments.
    WriteFile(dir / "tree" / "a.pas",
              "program A;\r\n{ Z\x84hler setzen }\r\nx := 1; // Wert lesen\r\n{ ****** }\r\n(* Haus\r\n   Baum *)\r\nend.\r\n");
    // UTF-8, another letter case of the extension, LF line ends.
    WriteFile(dir / "tree" / "sub" / "b.PAS", "// Gr\xC3\xB6\xC3\x9F" "e pr\xC3\xBC" "fen\nbegin end.\n");
    WriteFile(dir / "tree" / "notes.txt", "{ nicht Pascal }\n");
    WriteFile(dir / "w.dic", "DHaus\r\nEhouse\r\n");
  }
};

TEST_F(CheckTree, ReportsEveryPieceARunWouldAskAbout) {
  const RunResult r = Silent(dir, "--check -r tree w.dic");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out,
            "tree/a.pas:2:3: untranslated: \"Z\xC3\xA4hler setzen\" in \"Z\xC3\xA4hler setzen\"\n"
            "tree/a.pas:3:12: untranslated: \"Wert lesen\" in \"Wert lesen\"\n"
            "tree/a.pas:6:4: untranslated: \"Baum\" in \"Baum\"\n"
            "tree/sub/b.PAS:1:4: untranslated: \"Gr\xC3\xB6\xC3\x9F" "e pr\xC3\xBC" "fen\" in \"Gr\xC3\xB6\xC3\x9F" "e pr\xC3\xBC" "fen\"\n");
  EXPECT_EQ(r.err, "translate: 6 pieces, 4 untranslated, 33.3 % covered; 2 of 2 files with gaps\n");
  // Nothing written besides.
  EXPECT_FALSE(std::filesystem::exists(dir / "tree" / "a.pas.bak"));
  EXPECT_EQ(ReadFile(dir / "w.dic"), "DHaus\r\nEhouse\r\n");
}

TEST_F(CheckTree, ExitCodes) {
  WriteFile(dir / "tree" / "empty.pas", "{ Haus }\r\n");
  struct Case {
    std::string args;
    int code;
    std::string err;  // the start of standard error
  } cases[] = {
      {"--check tree/a.pas tree/sub/b.PAS w.dic", 1, "translate: 6 pieces, 4 untranslated"},
      {"--check tree/empty.pas w.dic", 0, "translate: 1 pieces, 0 untranslated, 100.0 % covered"},
      {"--check tree w.dic", 2, "translate: tree is a directory: walk it with -r"},
      {"--check -r tree missing.dic", 2, "translate: *** Error: Couldn't open dictionary"},
      {"--check -r gone w.dic", 2, "translate: cannot open source gone"},
      {"--check w.dic", 2, "translate: usage: translate --check"},
  };
  for (const Case& c : cases) {
    const RunResult r = Silent(dir, c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << "\n" << r.err;
  }
}

// The untranslated pieces as a PO file that gettext's own tools accept and
// fill; imported back, the dictionary covers every piece, and a real run
// asks nothing.
TEST_F(CheckTree, PoRoundTrip) {
  RunResult r = Silent(dir, "--check -r --po=gaps.po tree w.dic");
  ASSERT_EQ(r.code, 1) << r.err;
  const std::string po = ReadFile(dir / "gaps.po");
  EXPECT_NE(po.find("#: tree/a.pas:2"), std::string::npos) << po;
  EXPECT_NE(po.find("msgid \"Z\xC3\xA4hler setzen\""), std::string::npos) << po;
  const std::string tools = "cd '" + dir.path.string() + "' && ";
  ASSERT_EQ(std::system((tools + "msgfmt --check -o /dev/null gaps.po").c_str()), 0) << po;
  ASSERT_EQ(std::system((tools + "msgen gaps.po -o filled.po").c_str()), 0);

  r = Silent(dir, "--import-po=filled.po w.dic");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "translate: 4 added, 0 kept, dictionary saved\n");
  r = Silent(dir, "--import-po=filled.po w.dic");
  EXPECT_EQ(r.out, "translate: 0 added, 4 kept, dictionary left unchanged\n");

  r = Silent(dir, "--check -r tree w.dic");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  r = RunTranslate(dir, "tree/a.pas out.pas w.dic", "");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// Links in the tree: a link to a directory is not followed (a link back up
// would walk for ever), a link to a file is a file like any other.
TEST_F(CheckTree, LinksInTheTree) {
  std::filesystem::create_directory_symlink("..", dir / "tree" / "sub" / "up");
  std::filesystem::create_symlink("a.pas", dir / "tree" / "linked.pas");
  const RunResult r = Silent(dir, "--check -r tree w.dic");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(Count(r.out, "tree/a.pas:"), 3u) << r.out;
  EXPECT_EQ(Count(r.out, "tree/linked.pas:"), 3u) << r.out;
  EXPECT_EQ(r.out.find("/up/"), std::string::npos) << r.out;
}

TEST_F(CheckTree, ABrokenPoFileChangesNothing) {
  WriteFile(dir / "broken.po", "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\n");
  const RunResult r = Silent(dir, "--import-po=broken.po w.dic");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.rfind("translate: broken.po:4: ", 0), 0u) << r.err;
  EXPECT_EQ(ReadFile(dir / "w.dic"), "DHaus\r\nEhouse\r\n");
}

}  // namespace
