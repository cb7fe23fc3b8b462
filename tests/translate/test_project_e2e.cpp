// Many sources in one run: a tree mirrored below a directory, each file in
// its own code page, the dictionary read once and saved once; a stop keeps
// every later file as it was; everything checked before anything is
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_translate.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search restarts one character after each match, so overlapping matches count: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Three sources at three depths, with CR LF and LF line ends. The dictionary pairs a D line
// (source phrase) with an E line (translation).
struct ProjectTree : ::testing::Test {
  ScratchDir dir;
  const std::string a = "program A;\r\n{ Z\x84hler setzen }\r\n{ Haus }\r\nend.\r\n";  // code page 437
  const std::string b = "// Gr\xC3\xB6\xC3\x9F" "e pr\xC3\xBC" "fen\nbegin end.\n";        // UTF-8, LF
  const std::string c = "unit C;\r\n{ Haus }\r\n(* Baum *)\r\nend.\r\n";
  void SetUp() override {
    fs::create_directories(dir / "tree" / "sub" / "deeper");
    fs::create_directories(dir / "out");
    WriteFile(dir / "tree" / "a.pas", a);
    // The upper-case extension .PAS is still taken as a source, while notes.txt below is not.
    WriteFile(dir / "tree" / "sub" / "b.PAS", b);
    WriteFile(dir / "tree" / "sub" / "deeper" / "c.pp", c);
    WriteFile(dir / "tree" / "notes.txt", "{ nicht Pascal }\n");
    WriteFile(dir / "w.dic", "DHaus\r\nEhouse\r\n");
  }
};

TEST_F(ProjectTree, TheTreeIsMirroredAndTheDictionarySavedOnce) {
  // One input stream carries the answers for all three files, so they must be asked in a single
  // run.
  const RunResult r = RunTranslate(dir, "-r tree out w.dic", "\nset counter\ny\n\nchecked size\ny\n\ntree\ny\ny\n");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  // The new text is padded to the old width: " Z\x84hler setzen " is 15 bytes, and " set counter
  // " is 11 letters plus 4 blanks.
  EXPECT_EQ(ReadFile(dir / "out" / "a.pas"), "program A;\r\n{ set counter   }\r\n{ house }\r\nend.\r\n");
  EXPECT_EQ(ReadFile(dir / "out" / "sub" / "b.PAS"), "// checked size\nbegin end.\n");
  // The "(* Baum *)" comment comes back in braces, translated from the dictionary entry saved
  // below.
  EXPECT_EQ(ReadFile(dir / "out" / "sub" / "deeper" / "c.pp"), "unit C;\r\n{ house }\r\n{ tree }\r\nend.\r\n");
  EXPECT_FALSE(fs::exists(dir / "out" / "notes.txt"));
  EXPECT_NE(r.out.find("File 2 of 3: tree/sub/b.PAS | Datei 2 von 3: tree/sub/b.PAS"), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "Reading in dictionary..."), 1u);
  EXPECT_EQ(Count(r.out, "Should I store this new version to disk, too?"), 1u);
  // Saved in the last file's code page (the dictionary was plain ASCII).
  const std::string saved = ReadFile(dir / "w.dic");
  EXPECT_NE(saved.find("DZ\x84hler setzen\r\nEset counter\r\n"), std::string::npos) << saved;
  // The phrase from b, read as UTF-8, is stored in the same single-byte form as the one from a.
  EXPECT_NE(saved.find("DGr\x94\xE1" "e pr\x81" "fen\r\nEchecked size\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("DBaum\r\nEtree\r\n"), std::string::npos);
}

TEST_F(ProjectTree, AStopKeepsEveryLaterFileAsItWas) {
  // The answers end at the second file's question.
  const RunResult r = RunTranslate(dir, "-r tree out w.dic", "\nset counter\ny\n");
  // Code 4 when the answers run out. a is already written, b and c are copied unchanged, and the
  // dictionary is not saved.
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_EQ(ReadFile(dir / "out" / "a.pas"), "program A;\r\n{ set counter   }\r\n{ house }\r\nend.\r\n");
  EXPECT_EQ(ReadFile(dir / "out" / "sub" / "b.PAS"), b);
  EXPECT_EQ(ReadFile(dir / "out" / "sub" / "deeper" / "c.pp"), c);
  EXPECT_EQ(ReadFile(dir / "w.dic"), "DHaus\r\nEhouse\r\n");
}

TEST_F(ProjectTree, RefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string args;
    std::string screen;
  } cases[] = {
      {"tree/a.pas gone.pas out w.dic", "*** Error: Couldn't open source file"},
      {"tree out w.dic", "*** Error: Couldn't open source file"},  // a directory without -r
      {"tree/a.pas tree w.dic", "*** Error: Source and destination file must be different"},
      {"tree/a.pas tree/sub/../a.pas out w.dic", "*** Error: Two sources would be written to one destination: "},
  };
  // Each refusal exits with 1, leaves out empty and leaves the source untouched.
  for (const Case& k : cases) {
    const RunResult r = RunTranslate(dir, k.args, "");
    EXPECT_EQ(r.code, 1) << k.args;
    EXPECT_NE(r.out.find(k.screen), std::string::npos) << k.args << "\n" << r.out;
    EXPECT_TRUE(fs::is_empty(dir / "out")) << k.args;
    EXPECT_EQ(ReadFile(dir / "tree" / "a.pas"), a) << k.args;
  }
}

TEST_F(ProjectTree, ADestinationInsideTheTreeIsNotWalked) {
  fs::create_directories(dir / "tree" / "en");
  WriteFile(dir / "tree" / "en" / "old.pas", "{ Haus }\r\n");
  // The destination lies inside the tree. The old file in it is never listed, and no en/en
  // directory is created.
  const RunResult r = RunTranslate(dir, "-r tree tree/en w.dic 0", "n\n");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_TRUE(fs::exists(dir / "tree" / "en" / "a.pas"));
  EXPECT_FALSE(fs::exists(dir / "tree" / "en" / "en"));
  EXPECT_EQ(r.out.find("en/old.pas"), std::string::npos) << r.out;
}

}  // namespace
