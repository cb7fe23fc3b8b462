// The command line, the usage screen and the error screens, on the screen
// model; real files in a scratch directory that is the current directory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scanner_fixture.h"
#include "translate/command_line.h"
#include "translate/driver.h"
#include "translate/fatal_error.h"

namespace {

// This rule line of 79 equal bytes is the line the usage screen and every error screen are checked
// against, on row 12 for errors.
const std::string kLine79(79, '\xc4');

// The fixture's scratch directory becomes the process's current directory, because
// ParseCommandLine completes relative names from there and the expected full names are built from
// it.
struct CommandLineTest : FileFixture {
  std::string cwd;  // the scratch directory as the system names it
  void SetUp() override {
    FileFixture::SetUp();
    std::filesystem::current_path(dir);
    cwd = std::filesystem::current_path().string();
  }
  // Runs ParseCommandLine; the exit code, or -1 when it returned.
  int Parse(const std::vector<std::string>& args) {
    // ParseCommandLine ends the program by throwing ProgramExit. Catching it turns every stop into
    // its exit code, and -1 means the parse returned normally.
    try {
      ParseCommandLine(t, args);
      return -1;
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
  }
  // rfind starting at position 0 is a prefix test: it is true only when row 4 begins with the
  // usage text.
  bool UsageShown() const { return Row(4).rfind("This program translates", 0) == 0; }
  // Error screens put the English message on row 1.
  std::string ErrorLine() const { return Row(1); }
};

// The three names completed from the current directory: the extension in
// the letter case of the name, a file in another letter case taken when
// the completed name does not exist, no cut of long names.
TEST_F(CommandLineTest, NamesCompletedInTheCurrentDirectory) {
  const std::string longDir(120, 'l');
  std::filesystem::create_directory(Path(longDir));
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> args;
    std::string source, dest, dict;  // below the current directory
  } cases[] = {
      {"capital names get capital extensions", {"A.PAS", "C.DIC"}, {"A", "B", "C"}, "A.PAS", "B.PAS", "C.DIC"},
      {"lower-case names get lower-case extensions, another letter case is found",
       {"demo.pas", "words.dic"}, {"Demo", "out", "WORDS"}, "demo.pas", "out.pas", "words.dic"},
      {"long names are not cut", {longDir + "/s.pas", "d.dic"}, {longDir + "/s", longDir + "/t", "d"},
       longDir + "/s.pas", longDir + "/t.pas", "d.dic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file holds 10 bytes, so dictFileSize of 10 shows that the size was read from the
    // completed dictionary name. Files are never removed between cases, so the names differ from
    // case to case.
    for (const std::string& f : c.files) Write(f, "0123456789");
    EXPECT_EQ(Parse(c.args), -1);
    // "Demo" finds the existing demo.pas in another letter case, while "out" does not exist and
    // gets the extension in its own lower case.
    EXPECT_EQ(t.sourceName, cwd + "/" + c.source);
    EXPECT_EQ(t.destName, cwd + "/" + c.dest);
    EXPECT_EQ(t.dictName, cwd + "/" + c.dict);
    // With only three parameters, the direction is 1 and dummy mode stays off.
    EXPECT_EQ(t.direction, 1);
    EXPECT_FALSE(t.dummyMode);
    EXPECT_EQ(t.dictFileSize, 10);
  }
}

// Only "0", "1", "2" and "+2" are accepted. "0" means dummy mode with direction 1, and every other
// value, the empty one and an overflowing number among them, exits with 1 and shows the usage.
TEST_F(CommandLineTest, FourthParameter) {
  Write("a.pas", "x");
  Write("c.dic", "");
  struct Case {
    const char* value;
    int exit;
    int direction;
    bool dummy;
  } cases[] = {
      {"0", -1, 1, true}, {"1", -1, 1, false}, {"2", -1, 2, false}, {"+2", -1, 2, false},
      {"3", 1, 0, false}, {"-1", 1, 0, false}, {"x", 1, 0, false},  {"1x", 1, 0, false},
      {"", 1, 0, false},  {"99999999999999999999", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // These are reset before each case so that a passing case's values come from this parse and
    // not from an earlier case.
    t.direction = 0;
    t.dummyMode = false;
    // The screen is cleared so that UsageShown sees only this case's output.
    platform::con_clear(t.con);
    EXPECT_EQ(Parse({"a", "b", "c", c.value}), c.exit);
    if (c.exit == -1) {
      EXPECT_EQ(t.direction, c.direction);
      EXPECT_EQ(t.dummyMode, c.dummy);
    } else {
      EXPECT_TRUE(UsageShown());
    }
  }
}

TEST_F(CommandLineTest, WrongNumberOfParametersShowsUsageAndTouchesNothing) {
  EXPECT_EQ(Parse({}), 1);
  EXPECT_TRUE(UsageShown());
  platform::con_clear(t.con);
  EXPECT_EQ(Parse({"a", "b", "c", "1", "5"}), 1);
  EXPECT_TRUE(UsageShown());
  // The directory is still empty after both calls, so a wrong count of parameters stops before any
  // file is created.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(CommandLineTest, UsageScreen) {
  // Something on the screen before: the usage screen does not clear it.
  platform::con_writeln(t.con, "$ translate");
  EXPECT_EQ(Parse({}), 1);
  std::string banner;
  // Nine byte pairs plus one byte make a 19-byte banner on each side of the 41-character title,
  // which gives the 79 columns checked below.
  for (int i = 0; i < 9; ++i) banner += "\xdc\xdf";
  banner += "\xdc";
  const std::vector<std::string> want = {
      "$ translate",
      "",
      banner + " TRANSLATE V1.00 * translates comments * " + banner,
      "",
      "This program translates the comments of a Pascal program into their foreign",
      "language counterparts. Calling syntax ([]=optional):",
      "",
      " TRANSLATE source[.PAS] destination[.PAS] dictionary[.DIC] [0|1|2]",
      "",
      "The optional 4th parameter specifies the direction of the translation:",
      " 1 = from 1st to 2nd dictionary language (default), 2 = vice versa",
      " 0 = create \"dummy\" entries for every unknown sentence",
      "If the contents of the dictionary don't suffice to accomplish the translation,",
      "you will be interfered for appropriate database entries!",
      kLine79,
      "Dieses Programm \x81" "bersetzt die Kommentare eines Pascalprogrammes in ihre",
      "fremdsprachlichen Entsprechungen. Aufrufsyntax ([]=optional):",
      "",
      " TRANSLATE quelltext[.PAS] zieltext[.PAS] w\x94rterbuch[.DIC] [0|1|2]",
      "",
      "Der optionale 4.te Parameter bestimmt die \x9a" "bersetzungsrichtung:",
      " 1 = von 1.ter nach 2.ter W\x94rterbuchsprache (Voreinstellung), 2 = umgekehrt",
      " 0 = erzeuge \"dummy\"-Eintr\x84ge f\x81r jeden unbekannten Satz",
      "Falls der W\x94rterbuchinhalt nicht ausreicht, um die \x9a" "bersetzung durch-",
      "zuf\x81hren, erfragt das Programm geeignete Datenbankeintr\x84ge!",
  };
  // 25 lines: the screen has scrolled by one, so that the last line ends
  // with the cursor on a fresh line.
  ASSERT_EQ(t.con.screen.line, 25);
  // The screen scrolled by one, so want[0] ("$ translate") has left the top and each row n shows
  // want[n].
  for (int line = 1; line <= 24; ++line) EXPECT_EQ(Row(line), want[line]) << line;
  EXPECT_EQ(banner.size() * 2 + 41, 79u);
}

TEST_F(CommandLineTest, ErrorOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> args;
    int code;  // 0: no error
    // The number of the fatal code whose message is expected, the same numbering as in
    // ErrorScreensOfEveryCode. The process exit is 1 for every one of these cases.
    std::string english;
  } cases[] = {
      {"missing source before equal names", {}, {"x", "x", "d"}, 6, "Couldn't open source file /x.pas"},
      {"equal names before missing dictionary", {"X.PAS"}, {"x.pas", "X.PAS", "d"}, 7,
       "Source and destination file must be different"},
      {"equal after completion", {"X.PAS"}, {"X", "X.PAS", "d"}, 7, "Source and destination file must be different"},
      {"equal ignoring case", {"x.pas"}, {"x", "X", "d"}, 7, "Source and destination file must be different"},
      {"missing dictionary", {"s.pas"}, {"s", "t", "d"}, 5, "Couldn't open dictionary /d.dic"},
      {"one parameter: .dic here", {"s.pas"}, {"s"}, 5, "Couldn't open dictionary /.dic"},
      {"wildcard source", {"s.pas"}, {"s*"}, 6, "Couldn't open source file /s*.pas"},
      {"wildcard dictionary", {"s.pas", "d.dic"}, {"s", "t", "d?"}, 5, "Couldn't open dictionary /d?.dic"},
      {"destination is the dictionary", {"s.pas", "d.dic"}, {"s", "d.dic", "d"}, 8,
       "Dictionary and destination file must be different"},
      {"destination is the dictionary in other letters", {"s.pas", "d.dic"}, {"s", "D.DIC", "d"}, 8,
       "Dictionary and destination file must be different"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory is emptied between cases, since a file left from an earlier case would change
    // which error is found first.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
    for (const std::string& f : c.files) Write(f, "x");
    platform::con_clear(t.con);
    EXPECT_EQ(Parse(c.args), c.code == 0 ? -1 : 1);
    std::string english = c.english;
    // Expected messages write the file name with a leading '/', and cwd is inserted before it, so
    // "/x.pas" becomes cwd + "/x.pas". With one parameter the dictionary name is empty and comes
    // out as "/.dic".
    if (english.find('/') != std::string::npos) english.insert(english.find('/'), cwd);
    EXPECT_EQ(ErrorLine(), "*** Error: " + english);
    EXPECT_EQ(Row(12), kLine79);
  }
}

TEST_F(CommandLineTest, SameFileUnderTwoNamesStopsBeforeTheDestinationIsCreated) {
  Write("src.pas", "program p; { a } end.");
  Write("d.dic", "");
  ASSERT_EQ(link(Path("src.pas").c_str(), Path("hard.pas").c_str()), 0);
  ASSERT_EQ(symlink("src.pas", Path("soft.pas").c_str()), 0);
  std::filesystem::create_directory(Path("sub"));
  ASSERT_EQ(symlink("..", Path("sub/up").c_str()), 0);
  // A hard link, a symbolic link, other letter cases, a ".." path and a linked parent directory
  // all name src.pas, and each must be refused as the same file.
  for (const char* dest : {"hard", "soft", "SRC", "Src.Pas", "sub/../src", "sub/up/src.pas"}) {
    SCOPED_TRACE(dest);
    platform::con_clear(t.con);
    EXPECT_EQ(Parse({"src", dest, "d"}), 1);
    EXPECT_EQ(ErrorLine(), "*** Error: Source and destination file must be different");
  }
  // The unchanged contents show that the destination was never opened for writing under any of the
  // names.
  EXPECT_EQ(Read("src.pas"), "program p; { a } end.");
}

TEST_F(CommandLineTest, DirectoryAsDictionaryIsARuntimeError) {
  Write("s.pas", "x");
  std::filesystem::create_directory(Path("d.dic"));
  // A directory named d.dic does not get the error screen; the open fails with exit code 5 and a
  // runtime-error message instead.
  try {
    ParseCommandLine(t, {"s", "t", "d"});
    FAIL();
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(e.message, "Runtime error 5 at open of " + cwd + "/d.dic");
  }
}

TEST_F(CommandLineTest, ErrorScreensOfEveryCode) {
  t.dictName = "/w/w\xc3\xb6rter.dic";  // locale text (UTF-8): shown in code page 437
  t.sourceName = "/w/q.pas";
  const std::pair<std::string, std::string> want[] = {
      {"Internal dictionary table to small, increase maxSize",
       "Interne W\x94rterbuchtabelle ist zu klein, vergr\x94\xe1" "ern Sie maxSize"},
      {"Comment doesn't fit in data structure, increase maxSym",
       "Kommentar zu gro\xe1 f\x81r Datenstruktur, vergr\x94\xe1" "ern Sie maxSym"},
      {"Wrong dictionary entry - possibly not a .DIC file", "W\x94rterbucheintrag hat falsche Kennung am Zeilenanfang"},
      {"Sentence has to much a/o to big words, increase maxWord a/o maxChar",
       "Satz hat zuviele u/o zu gro\xe1" "e W\x94rter, vergr\x94\xe1" "ern Sie maxWord u/o maxChar"},
      {"Couldn't open dictionary /w/w\x94rter.dic", "Konnte W\x94rterbuch /w/w\x94rter.dic nicht \x94" "ffnen"},
      {"Couldn't open source file /w/q.pas", "Konnte Quelltext /w/q.pas nicht \x94" "ffnen"},
      {"Source and destination file must be different", "Quell- und Zieldatei m\x81ssen verschieden sein"},
      {"Dictionary and destination file must be different", "W\x94rterbuch und Zieldatei m\x81ssen verschieden sein"},
  };
  for (int code = 1; code <= 8; ++code) {
    SCOPED_TRACE(code);
    // Text is written before each call, yet rows 2 to 11 must be empty, so the error screen starts
    // from a cleared screen, unlike the usage screen.
    platform::con_writeln(t.con, "something before");
    try {
      FatalError(t, static_cast<FatalCode>(code));
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(Row(1), "*** Error: " + want[code - 1].first);
    for (int line = 2; line <= 11; ++line) EXPECT_EQ(Row(line), "") << line;
    EXPECT_EQ(Row(12), kLine79);
    // A message longer than the line wraps onto the next, as on the text screen.
    const std::string german = "*** Fehler: " + want[code - 1].second;
    // Each character of code page 437 is one byte, so the byte count is the column count, and
    // anything past 80 runs onto row 14.
    const bool wraps = german.size() > 80;
    EXPECT_EQ(Row(13) + (wraps ? Row(14) : ""), german);
    // The cursor ends on the line after the German message: 14, or 15 when it wrapped.
    EXPECT_EQ(t.con.screen.line, wraps ? 15 : 14);
  }
}

TEST_F(CommandLineTest, OpenFilesCreatesTheDestinationAndEmptiesTheTable) {
  Write("s.pas", "abc");
  Write("t.pas", "old contents");
  Write("d.dic", "");
  ASSERT_EQ(Parse({"s", "t", "d"}), -1);
  // These fields are set to non-initial values first, so the checks below show that OpenFiles
  // resets them.
  t.dest.column = 7;
  t.dictionaryChanged = true;
  OpenFiles(t);
  EXPECT_EQ(t.dest.column, 1);
  EXPECT_FALSE(t.dictionaryChanged);
  EXPECT_EQ(t.dictBytesRead, 0);
  EXPECT_EQ(t.table.pool1.count, 0);
  EXPECT_TRUE(t.table.entries.empty());
  // The old destination contents are gone: OpenFiles creates the destination anew.
  EXPECT_EQ(Read("t.pas"), "");
  // The source holds "abc", so after opening it is not at its end.
  EXPECT_FALSE(platform::at_end(t.sourceFile));
}

}  // namespace
