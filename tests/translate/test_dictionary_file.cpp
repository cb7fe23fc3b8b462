// The dictionary file: the rules of reading, the progress display, the
// bytes written back, and the save that never loses the old dictionary.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dict_fixture.h"
#include "tests/support/child_process.h"
#include "translate/dictionary_file.h"
#include "translate/dictionary_read.h"
#include "translate/driver.h"
#include "translate/phrase_table.h"

namespace {

using dict_test::DictFixture;
using dict_test::Pair;
using dict_test::ReadFile;
using dict_test::WriteFile;
using namespace std::string_literals;

const std::string kWrongTag = "*** Error: Wrong dictionary entry - possibly not a .DIC file";
const std::string kTooLong = "*** Error: Comment doesn't fit in data structure, increase maxSym";
const std::string kBlock = "\xDB";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct DictFileTest : DictFixture {
  std::string name = dir / "words.dic";

  // Writes bytes as the dictionary and reads it as the driver would.
  void ReadFrom(const std::string& bytes, int direction = 1) {
    WriteFile(name, bytes);
    t.dictName = name;
    t.dictFileSize = static_cast<int64_t>(bytes.size());
    t.dictBytesRead = 0;
    t.direction = static_cast<uint8_t>(direction);
    ReadDictionary(t);
  }
  std::string Saved() {
    SaveError error;
    EXPECT_TRUE(WriteDictionaryFile(t, error));
    return ReadFile(name);
  }
};

// ---------------------------------------------------------------- reading

struct FormatCase {
  const char* what;
  std::string file;
  std::vector<Pair> entries;  // bucket by bucket, newest first
};

TEST_F(DictFileTest, FileFormat) {
  const std::vector<FormatCase> cases = {
      {"empty file", "", {}},
      {"only line ends", "\r\n\n\r\r\n", {}},
      {"one pair", "DHaus\r\nEhouse\r\n", {{"Haus", "house"}}},
      {"E line first", "Ehouse\r\nDHaus\r\n", {{"Haus", "house"}}},
      {"continuation of D", "DGuten\r\nD Morgen\r\nEGood morning\r\n", {{"Guten Morgen", "Good morning"}}},
      {"continuation of E", "EGood\r\nE morning\r\nDGuten Morgen\r\n", {{"Guten Morgen", "Good morning"}}},
      {"LF line ends", "DHaus\nEhouse\n", {{"Haus", "house"}}},
      {"CR inside a line is dropped", "DHa\rus\r\nEho\r\rus\re\n", {{"Haus", "house"}}},
      {"no line end at the end", "DHaus\r\nEhouse", {{"Haus", "house"}}},
      {"empty lines anywhere", "\r\n\r\nDHaus\r\n\r\n\nEhouse\r\n\r\n", {{"Haus", "house"}}},
      {"code 26 ends the file", "DHaus\r\nEhouse\r\n\x1A" "DBaum\r\nEtree\r\n", {{"Haus", "house"}}},
      {"code 26 inside a phrase", "Ehouse\r\nDHa\x1Aus\r\n", {{"Ha", "house"}}},
      {"code 26 leaves a pending phrase", "DHaus\r\nEho\x1Ause\r\nDx\r\n", {{"Haus", "ho"}}},
      {"code 26 first", "\x1A" "DHaus\r\nEhouse\r\n", {}},
      {"trailing blanks dropped", "DHaus   \r\nEhouse \t \r\n", {{"Haus", "house \t"}}},
      {"leading blanks kept", "D  Haus\r\nE house\r\n", {{"  Haus", " house"}}},
      {"tag alone adds nothing", "D\r\nD   \r\nDHaus\r\nE\r\nE  \r\nEhouse\r\n", {{"Haus", "house"}}},
      {"third line starts a new phrase", "Dx\r\nEa\r\nEb\r\nDc\r\n", {{"c", "b"}, {"x", "a"}}},
      {"lone D at the end dropped", "Dx\r\nEa\r\nDy\r\n", {{"x", "a"}}},
      {"tag as the last character", "Ea\r\nD", {}},
      {"first of two equal phrases wins", "Dx\r\nEa\r\nDx\r\nEb\r\n", {{"x", "a"}}},
      {"other bytes stay", "D\x84\x94\x81\x01\x00z\r\nE\x1B[2J\r\n"s,
       {{std::string("\x84\x94\x81\x01\x00z", 6), "\x1B[2J"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    ReadFrom(c.file);
    EXPECT_EQ(AllEntries(), c.entries);
  }
}

// ---------------------------------------------------------------- random files

// What reading a dictionary file gives by the plain rules, one character at
// a time: the pairs handed to AddPhrase in order (side 1 first), the error
// that stops the reading (0 for none) and the characters read.
struct PlainReading {
  std::vector<Pair> added;
  int error = 0;
  int64_t bytesRead = 0;
  char firstTag = 0;
};

PlainReading ReadByThePlainRules(const std::string& file, int direction) {
  PlainReading out;
  size_t i = 0;
  auto atEnd = [&] { return i >= file.size() || file[i] == '\x1A'; };
  std::string pendingD;
  std::string pendingE;
  while (!atEnd()) {
    const char c = file[i++];
    ++out.bytesRead;
    if (c == 'D' || c == 'E') {
      std::string& pending = c == 'D' ? pendingD : pendingE;
      while (!atEnd()) {
        const char k = file[i++];
        ++out.bytesRead;
        if (k == '\n') break;
        if (k != '\r') pending += k;
      }
      while (!pending.empty() && pending.back() == ' ') pending.pop_back();
      if (pending.size() > static_cast<size_t>(maxSym)) {
        out.error = 2;
        return out;
      }
    } else if (c != '\r' && c != '\n') {
      out.error = 3;
      return out;
    }
    if (!pendingD.empty() && !pendingE.empty()) {
      out.added.push_back(direction == 1 ? Pair{pendingD, pendingE} : Pair{pendingE, pendingD});
      pendingD.clear();
      pendingE.clear();
    }
    if (out.firstTag == 0 && (c == 'D' || c == 'E')) out.firstTag = c;
  }
  return out;
}

// A random dictionary file of about size bytes, several times the reader's
// buffer: tagged lines of a few words from a small stock (so that phrases
// repeat), with continuation lines, CRs inside lines, LF or CR LF line ends,
// blanks at either end, empty lines and now and then a long line; on
// request a wrong first character or a code 26 somewhere. With inPairs the
// tags take turns, as in a saved dictionary, mostly with CR LF line ends.
std::string RandomDictionary(std::mt19937& random, size_t size, bool wrongTag, bool endMark, bool tooLong,
                             bool inPairs = false) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::string> words = {"Haus", "house", "a", "Guten Morgen", "\x84\x94\x81", ",", "z\x01y"};
  std::string file;
  bool nextIsD = true;
  while (file.size() < size) {
    if (inPairs) {
      file += nextIsD ? 'D' : 'E';
      nextIsD = !nextIsD;
      std::string phrase = words[static_cast<size_t>(pick(static_cast<int>(words.size())))];
      if (pick(3) == 0) phrase += " " + words[static_cast<size_t>(pick(static_cast<int>(words.size())))];
      if (pick(40) == 0) phrase += ' ';
      if (pick(200) == 0) phrase.clear();
      file += phrase;
      file += pick(40) == 0 ? "\n" : (pick(200) == 0 ? "\r\r\n" : "\r\n");
      continue;
    }
    const int kind = pick(100);
    if (kind < 5) {
      file += pick(2) == 0 ? "\r\n" : (pick(2) == 0 ? "\n" : "\r");
      continue;
    }
    file += kind < 52 ? 'D' : 'E';
    std::string phrase;
    if (pick(1000) == 0) {
      phrase.assign(static_cast<size_t>(pick(2) == 0 ? maxSym / 3 : maxSym / 2), static_cast<char>('a' + pick(2)));
    } else {
      if (pick(6) == 0) phrase += ' ';
      for (int n = 1 + pick(2); n > 0; --n) {
        phrase += words[static_cast<size_t>(pick(static_cast<int>(words.size())))];
        if (n > 1) phrase += ' ';
      }
      if (pick(6) == 0) phrase += "  ";
    }
    if (pick(30) == 0) phrase.insert(static_cast<size_t>(pick(static_cast<int>(phrase.size()) + 1)), "\r");
    file += phrase;
    file += pick(5) == 0 ? "\n" : (pick(20) == 0 ? "\r\r\n" : "\r\n");
  }
  auto putSomewhere = [&](const std::string& bytes) {
    const size_t at = file.rfind('\n', static_cast<size_t>(pick(static_cast<int>(file.size())))) + 1;
    file.insert(at, bytes);
  };
  if (wrongTag) putSomewhere(pick(2) == 0 ? "d lower case\r\n" : " blank first\r\n");
  if (tooLong) putSomewhere("D" + std::string(static_cast<size_t>(maxSym - 5), 'q') + "\r\nDqqqqqq   \r\n");
  if (endMark) file.insert(static_cast<size_t>(pick(static_cast<int>(file.size()))), "\x1A");
  return file;
}

TEST_F(DictFileTest, RandomFilesReadAsByThePlainRules) {
  std::mt19937 random(1989);
  for (int round = 0; round < 32; ++round) {
    SCOPED_TRACE(round);
    const int direction = 1 + round % 2;
    const bool wrongTag = round % 6 == 3;
    const bool endMark = round % 4 == 1;
    const bool tooLong = round % 6 == 5;
    const bool inPairs = round >= 24;
    const std::string file = RandomDictionary(random, 150000 + static_cast<size_t>(random() % 100000), wrongTag,
                                              endMark, tooLong, inPairs);
    Fresh();
    const int code = ExitCodeOf([&] { ReadFrom(file, direction); });
    const std::vector<Pair> entries = AllEntries();
    const std::string message = Row(1);
    const int64_t bytesRead = t.dictBytesRead;
    const char firstTag = t.tagSeen ? t.firstTag : 0;

    // The same pairs through AddPhrase into an empty table.
    const PlainReading plain = ReadByThePlainRules(file, direction);
    Fresh();
    const int addCode = ExitCodeOf([&] {
      for (const Pair& p : plain.added) Add(p.first, p.second);
    });
    EXPECT_EQ(entries, AllEntries());
    if (addCode == 1) {
      // Full pools stop both at the same pair.
      EXPECT_EQ(code, 1);
      EXPECT_EQ(message, Row(1));
    } else if (plain.error == 0) {
      EXPECT_EQ(code, -1);
      EXPECT_EQ(bytesRead, plain.bytesRead);
      EXPECT_EQ(firstTag, plain.firstTag);
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(message, plain.error == 2 ? kTooLong : kWrongTag);
    }
  }
}

// The reader takes pairs through the marks of their line ends, made for a
// stretch of 64 KB at a time from where it stands. Pairs of 20 to 25 bytes
// (some behind an empty line, some with an empty phrase) behind a first
// line of every length put the stretch's end at every place of a pair; some
// files hold a lone CR, a code 26 or a pair of the other order of tags
// there too. The reading is that of the plain rules.
TEST_F(DictFileTest, PairsAroundTheEndOfAStretchOfMarks) {
  for (int shift = 0; shift < 48; ++shift) {
    SCOPED_TRACE(shift);
    std::string file = "D" + std::string(static_cast<size_t>(shift), 'k') + "\r\nEk\r\n";
    for (int k = 0; file.size() < 140000; ++k) {
      const std::string n = std::to_string(k % 1000);
      file += k % 3 == 0 ? "DWort " + n + "\r\nEword " + n + "\n" : "DWort  " + n + "\r\nEword" + n + "\r\n";
      if (k % 5 == 0) file += k % 2 == 0 ? "\r\n" : "\n";
      if (k % 7 == 0) file += k % 2 == 0 ? "DLeer\r\nE \r\n" : "E\nD\r\n";  // empty phrases
    }
    if (shift % 4 == 1) file.insert(65536 + static_cast<size_t>(shift), "\r");
    if (shift % 4 == 2) file.insert(65540 + static_cast<size_t>(shift), "Ex\r\nDy\r\n");
    if (shift % 8 == 3) file.insert(65530 + static_cast<size_t>(shift), "\x1A");
    for (const int direction : {1, 2}) {
      Fresh();
      const int code = ExitCodeOf([&] { ReadFrom(file, direction); });
      const std::vector<Pair> entries = AllEntries();
      const int64_t bytesRead = t.dictBytesRead;
      const PlainReading plain = ReadByThePlainRules(file, direction);
      Fresh();
      for (const Pair& p : plain.added) Add(p.first, p.second);
      EXPECT_EQ(code, plain.error == 0 ? -1 : 1);
      EXPECT_EQ(entries, AllEntries());
      EXPECT_EQ(bytesRead, plain.bytesRead);
    }
    if (HasFailure()) return;
  }
}

// The characters read up to the last one that the reading looks at itself
// (a tag, or a CR or LF outside a line) by the plain rules: the progress
// bar's last drawing shows that many.
int64_t LastLineStart(const std::string& file) {
  int64_t read = 0;
  int64_t last = 0;
  bool inLine = false;
  for (const char c : file) {
    if (c == '\x1A') break;
    ++read;
    if (!inLine) last = read;
    if (inLine) inLine = c != '\n';
    else inLine = c == 'D' || c == 'E';
  }
  return last;
}

// Pairs whose side-1 phrases differ, of every length class: up to 8
// characters, up to 16, longer, and now and then a long one.
std::vector<Pair> DistinctPairs(std::mt19937& random, int n) {
  auto pick = [&random](int k) { return static_cast<int>(random() % static_cast<unsigned>(k)); };
  std::vector<Pair> pairs;
  for (int k = 0; k < n; ++k) {
    std::string one = "w" + std::to_string(k);
    std::string two = "v" + std::to_string(k);
    const int kind = pick(10);
    const size_t length = kind < 4 ? 0 : kind < 7 ? 9 + pick(8) : kind < 9 ? 17 + pick(60) : 100 + pick(maxSym / 2);
    while (one.size() < length) one += static_cast<char>(pick(3) == 0 ? ' ' : 'a' + pick(26));
    if (one.back() == ' ') one.back() = 'z';
    if (pick(2) == 0) two += " \x84" + std::string(static_cast<size_t>(pick(30)), 'y');
    pairs.push_back({one, two});
  }
  return pairs;
}

// A dictionary that repeats its own entries, as one appended to itself or
// merged with an older copy of itself: the copies come with changes (a
// changed translation, a pair left out or new, empty lines, blanks at a
// line's end, a CR inside a line, LF line ends, a lone CR, the other order
// of tags, a copy from another place on) and may end without the last LF or
// hold a code 26. The reading is that of the plain rules, the progress
// bar's last drawing too.
TEST_F(DictFileTest, CopiesOfTheEntriesReadAsByThePlainRules) {
  std::mt19937 random(2026);
  auto pick = [&random](int k) { return static_cast<int>(random() % static_cast<unsigned>(k)); };
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(round);
    const int direction = 1 + round % 2;
    // As many as the pools hold (the DOS build's hold 60,000 characters).
    const std::vector<Pair> pairs = DistinctPairs(random, maxSize < (1 << 20) ? 200 + pick(200) : 1500 + pick(1500));
    const int changeEvery = round < 4 ? 0 : 1 + pick(round < 10 ? 400 : 40);  // 0: exact copies
    const bool lfOnly = round % 5 == 2;
    std::string file;
    for (int copy = 0; copy < 4; ++copy) {
      const size_t first = copy == 2 ? static_cast<size_t>(pick(static_cast<int>(pairs.size()))) : 0;
      for (size_t k = first; k < pairs.size(); ++k) {
        std::string d = pairs[k].first;
        std::string e = pairs[k].second;
        std::string endD = lfOnly ? "\n" : "\r\n";
        std::string endE = endD;
        bool eFirst = false;
        if (copy > 0 && changeEvery > 0 && pick(changeEvery) == 0) {
          switch (pick(11)) {
            case 0: e += "!"; break;
            case 1: continue;  // left out
            case 2: file += "Dneu" + std::to_string(pick(100000)) + "\r\nEnew\r\n"; break;
            case 3: file += pick(2) == 0 ? "\r\n" : "\n"; break;
            case 4: d += "  "; break;
            case 5: d.insert(static_cast<size_t>(pick(static_cast<int>(d.size()) + 1)), "\r"); break;
            case 6: endE = "\n"; break;
            case 7: file += "\r"; break;
            case 8: eFirst = true; break;
            case 9: d += "\r-E" + e; break;  // behind a lone CR, more that looks like the E line
            default: endD = "\r\r\n"; break;
          }
        }
        const std::string lineD = "D" + d + endD;
        const std::string lineE = "E" + e + endE;
        file += eFirst ? lineE + lineD : lineD + lineE;
      }
    }
    if (round % 4 == 3) file.pop_back();  // no LF behind the last line
    if (round % 6 == 5) file.insert(file.size() - static_cast<size_t>(pick(static_cast<int>(file.size()))), "\x1A");
    platform::con_clear(t.con);
    Fresh();
    const int code = ExitCodeOf([&] { ReadFrom(file, direction); });
    const std::vector<Pair> entries = AllEntries();
    const int64_t bytesRead = t.dictBytesRead;
    const std::string bar = Row(4);
    const PlainReading plain = ReadByThePlainRules(file, direction);
    Fresh();
    for (const Pair& p : plain.added) Add(p.first, p.second);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(plain.error, 0);
    EXPECT_EQ(entries, AllEntries());
    EXPECT_EQ(bytesRead, plain.bytesRead);
    const int64_t drawnAt = LastLineStart(file);
    EXPECT_EQ(bar, Repeat(kBlock, static_cast<int>(drawnAt * 60 / static_cast<int64_t>(file.size()))));
    if (HasFailure()) return;
  }
}

// Only the entries read from the file are followed: one that was there
// before may end in a blank, which a line's phrase never does.
TEST_F(DictFileTest, EntriesFromBeforeTheFileAreNotFollowed) {
  Add("k", "k");
  Add("a ", "b");
  std::string before;
  std::string after;
  for (int i = 0; i < 1000; ++i) before += "Df" + std::to_string(i) + "\r\nEg\r\n";
  for (int i = 0; i < 1500; ++i) after += "Dh" + std::to_string(i) + "\r\nEg\r\n";
  // The pairs that repeat the entries lie between two places where the
  // progress bar grows (at 23.5 of its 60 blocks), so that they
  // are taken in one go.
  ReadFrom(before + "Dk\r\nEk\r\nDa \r\nEb\r\n" + after);
  EXPECT_NE(FindPhrase(t.table, MakeLongString("a")), nullptr);
  EXPECT_EQ(t.table.entries.size(), 2u + 1000u + 1u + 1500u);
}

TEST_F(DictFileTest, DirectionTwoLooksUpTheEPhrases) {
  ReadFrom("DHaus\r\nEhouse\r\nEtree\r\nDBaum\r\n", 2);
  EXPECT_EQ(Lookup("house"), "Haus");
  EXPECT_EQ(Lookup("tree"), "Baum");
  EXPECT_EQ(Lookup("Haus"), "<none>");
}

TEST_F(DictFileTest, TagsInTheOrderOfTheFirstTaggedLine) {
  struct Case {
    std::string file;
    bool seen;
    char first, second;
  };
  const std::vector<Case> cases = {
      {"\r\nEa\r\nDb\r\nDc\r\nEd\r\n", true, 'E', 'D'},
      {"Da\r\nEb\r\n", true, 'D', 'E'},
      {"D\r\n", true, 'D', 'E'},  // a tag alone counts
      {"\r\n\r\n", false, 'D', 'E'},
  };
  for (const auto& c : cases) {
    Fresh();
    t.tagSeen = false;
    t.firstTag = 'D';
    t.secondTag = 'E';
    ReadFrom(c.file);
    EXPECT_EQ(t.tagSeen, c.seen) << c.file;
    EXPECT_EQ(t.firstTag, c.first) << c.file;
    EXPECT_EQ(t.secondTag, c.second) << c.file;
  }
}

TEST_F(DictFileTest, CountsTheBytesReadAndClearsTheChangedFlag) {
  t.dictionaryChanged = true;
  ReadFrom("DHaus\r\nEhouse\r\n\r\n");
  EXPECT_EQ(t.dictBytesRead, 17);
  EXPECT_FALSE(t.dictionaryChanged);
  Fresh();
  ReadFrom("Da\r\nEb\r\n\x1A" "Dc\r\n");
  EXPECT_EQ(t.dictBytesRead, 8);  // nothing from the mark on
}

TEST_F(DictFileTest, WrongFirstCharacterStopsWithError3) {
  for (const std::string& file : std::vector<std::string>{" DHaus\r\n", "\tDHaus\r\n", "dHaus\r\n", "DHaus\r\nEhouse\r\nX\r\n",
                                 "DHaus\r\n\r\n e\r\n", "#comment\r\n"}) {
    Fresh();
    EXPECT_EQ(ExitCodeOf([&] { ReadFrom(file); }), 1) << file;
    EXPECT_EQ(Row(1), kWrongTag) << file;
  }
}

// A name that cannot be read as a file stops with the run-time error report.
TEST_F(DictFileTest, UnreadableDictionaryIsARuntimeError) {
  for (const std::string& bad : {dir.path, dir / "missing.dic"}) {
    t.dictName = bad;
    t.dictFileSize = 10;
    const int code = ExitCodeOf([&] { ReadDictionary(t); });
    EXPECT_NE(code, -1) << bad;
    EXPECT_NE(code, 1) << bad;  // not an error screen of the translator's own
  }
}

TEST_F(DictFileTest, PhraseUpToTheLimitIsRead) {
  const std::string longest(maxSym, 'w');
  ReadFrom("D" + longest.substr(0, 1000) + "\r\nD" + longest.substr(1000) + "   \r\nEx\r\n");
  EXPECT_EQ(Lookup(longest), "x");
}

// A phrase growing past maxSym stops with FatalError 2 before anything is
// written outside its text (the sanitizer build watches the writes).
TEST_F(DictFileTest, PhraseTooLongStopsWithError2) {
  for (const std::string& file : {"D" + std::string(maxSym + 1, 'w') + "\r\nEx\r\n",
                                 "D" + std::string(maxSym, 'w') + "\r\nDw\r\nEx\r\n",
                                 "E" + Repeat(std::string(999, 'a') + "\r\nE", maxSym / 999 + 2) + "\r\nDx\r\n",
                                 "D" + std::string(3 * maxSym, 'q')}) {
    Fresh();
    EXPECT_EQ(ExitCodeOf([&] { ReadFrom(file); }), 1);
    EXPECT_EQ(Row(1), kTooLong);
  }
}

TEST_F(DictFileTest, BuiltinsAfterAFileThatMapsTheComma) {
  ReadFrom("D,\r\nE;\r\n");
  AddBuiltins();
  EXPECT_EQ(Lookup(","), ";");
  EXPECT_EQ(BucketSize(527), 52);
}

// ---------------------------------------------------------------- progress

TEST_F(DictFileTest, EmptyFileShowsTheHeaderOnly) {
  platform::con_clear(t.con);
  ReadFrom("");
  EXPECT_EQ(Row(1), "Reading in dictionary...");
  EXPECT_EQ(Row(2), "Lese W\x94rterbuch ein...");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(platform::con_line(t.con), 4);
  EXPECT_EQ(platform::con_col(t.con), 1);
}

TEST_F(DictFileTest, ShortFileShowsTheBarWithoutTheScale) {
  platform::con_clear(t.con);
  ReadFrom(Repeat("Dx\r\nEy\r\n", 12));  // 96 bytes
  EXPECT_EQ(Row(3), "");
  // Drawn last after the "E" of the last line, the 93rd byte: 60 * 93 / 96.
  EXPECT_EQ(Row(4), Repeat(kBlock, 58));
  EXPECT_EQ(platform::con_line(t.con), 4);
  EXPECT_EQ(platform::con_col(t.con), 1);
}

TEST_F(DictFileTest, LongFileShowsScaleAndFullBar) {
  platform::con_clear(t.con);
  std::string file;
  for (int i = 0; i < 2000; ++i) file += "Dw" + std::to_string(i) + "\r\nEv" + std::to_string(i) + "\r\n";
  file += "\r\n";  // the last character read outside a line: the bar is full
  ReadFrom(file);
  EXPECT_EQ(Row(3), "0     10    20    30    40    50    60    70    80    90    100%");
  EXPECT_EQ(Row(4), Repeat(kBlock, 60));
  EXPECT_EQ(platform::con_line(t.con), 4);
}

TEST_F(DictFileTest, ShowReadProgressDrawsScaleAndBar) {
  struct Case {
    int64_t read, size;
    bool scale;
    int blocks;
  };
  const std::vector<Case> cases = {
      {1, 1000, true, 0},   {9, 1000, true, 0},    {10, 1000, false, 0}, {16, 960, false, 1},
      {15, 960, false, 0},  {9, 960, true, 0},   {500, 1000, false, 30}, {999, 1000, false, 59}, {1000, 1000, false, 60},
      {1500, 1000, false, 60},  // a file grown since it was measured
  };
  for (const auto& c : cases) {
    platform::con_clear(t.con);
    platform::con_goto(t.con, 7, 20);
    t.dictBytesRead = c.read;
    t.dictFileSize = c.size;
    ShowReadProgress(t, 3, 5);
    SCOPED_TRACE(std::to_string(c.read) + "/" + std::to_string(c.size));
    EXPECT_EQ(Row(5), c.scale ? "  0     10    20    30    40    50    60    70    80    90    100%" : "");
    EXPECT_EQ(Row(6), c.blocks == 0 ? "" : "  " + Repeat(kBlock, c.blocks));
    EXPECT_EQ(platform::con_col(t.con), 7);
    EXPECT_EQ(platform::con_line(t.con), 20);
  }
}

// ---------------------------------------------------------------- writing

TEST_F(DictFileTest, SavedBytes) {
  ReadFrom("DHaus\r\nEhouse\r\nDBaum\nEtree\n");
  EXPECT_EQ(Saved(), "DBaum\r\nEtree\r\nDHaus\r\nEhouse\r\n");  // bucket 1253 before 1475
  EXPECT_FALSE(t.dictionaryChanged);
}

TEST_F(DictFileTest, SaveReversesEachBucket) {
  // x, y and z share bucket 527; Ab and Bb share bucket 1003.
  const std::string file = "Dx\r\nE1\r\nDAb\r\nE2\r\nDy\r\nE3\r\nDBb\r\nE4\r\nDz\r\nE5\r\n";
  ReadFrom(file);
  const std::string once = Saved();
  EXPECT_EQ(once, "Dz\r\nE5\r\nDy\r\nE3\r\nDx\r\nE1\r\nDBb\r\nE4\r\nDAb\r\nE2\r\n");
  Fresh();
  ReadFrom(once);
  EXPECT_EQ(Saved(), "Dx\r\nE1\r\nDy\r\nE3\r\nDz\r\nE5\r\nDAb\r\nE2\r\nDBb\r\nE4\r\n");
}

TEST_F(DictFileTest, EFirstFileKeepsItsOrderOfLines) {
  ReadFrom("Ehouse\r\nDHaus\r\n");
  EXPECT_EQ(Saved(), "Ehouse\r\nDHaus\r\n");
}

TEST_F(DictFileTest, DirectionTwoSavesTheDLineFirst) {
  ReadFrom("DHaus\r\nEhouse\r\n", 2);
  EXPECT_EQ(Lookup("house"), "Haus");
  EXPECT_EQ(Saved(), "DHaus\r\nEhouse\r\n");
  // And with an E-first file, the E line stays first.
  Fresh();
  ReadFrom("Ehouse\r\nDHaus\r\n", 2);
  EXPECT_EQ(Saved(), "Ehouse\r\nDHaus\r\n");
}

TEST_F(DictFileTest, BuiltinsAreSavedAndTheBlankOnesReadBackEmpty) {
  ReadFrom("DHaus\r\nEhouse\r\n");
  AddBuiltins();
  const std::string saved = Saved();
  EXPECT_NE(saved.find("D" + std::string(30, ' ') + "\r\nE" + std::string(30, ' ') + "\r\n"), std::string::npos);
  EXPECT_NE(saved.find("D\b\r\nE\b\r\n"), std::string::npos);
  Fresh();
  ReadFrom(saved);
  EXPECT_EQ(BucketSize(527), 22);  // the blank runs are dropped
  AddBuiltins();
  EXPECT_EQ(BucketSize(527), 52);
  EXPECT_EQ(Lookup("Haus"), "house");
}

TEST_F(DictFileTest, SaveKeepsPermissionsAndLinks) {
  ReadFrom("DHaus\r\nEhouse\r\n");
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  const std::string link = dir / "link.dic";
  ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
  t.dictName = link;
  Add("Baum", "tree");
  SaveError error;
  ASSERT_TRUE(WriteDictionaryFile(t, error));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(name), "DBaum\r\nEtree\r\nDHaus\r\nEhouse\r\n");
  // Nothing else is left in the directory.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file() && !e.is_symlink() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

// A save cut short by the file-size limit (the disk full, for the program)
// leaves the old dictionary exactly as it was, and no stray file.
TEST_F(DictFileTest, ShortWriteLeavesTheOldDictionary) {
  std::string file;
  for (int i = 0; i < 300; ++i) file += "Dwort" + std::to_string(i) + "\r\nEword" + std::to_string(i) + "\r\n";
  ReadFrom(file);
  Add("neu", "new");
  ASSERT_GT(DictionaryText(t).size(), 4096u);

  EXPECT_EQ(testsupport::run_in_child([&]() -> std::string {
              ::signal(SIGXFSZ, SIG_IGN);
              const struct rlimit limit = {4096, 4096};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              SaveError error;
              if (WriteDictionaryFile(t, error)) return "the save succeeded beyond the limit";
              if (error.err != EFBIG) return std::string("failed with ") + std::strerror(error.err);
              return {};
            }),
            "");
  EXPECT_EQ(ReadFile(name), file);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    ++entries;
    EXPECT_EQ(e.path().string(), name);
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(DictFileTest, SaveIntoAMissingDirectoryFails) {
  ReadFrom("DHaus\r\nEhouse\r\n");
  t.dictName = dir / "gone/words.dic";
  t.dictionaryChanged = true;
  SaveError error;
  EXPECT_FALSE(WriteDictionaryFile(t, error));
  EXPECT_EQ(error.err, ENOENT);
  EXPECT_TRUE(t.dictionaryChanged);
  EXPECT_EQ(ReadFile(name), "DHaus\r\nEhouse\r\n");
}

// ---------------------------------------------------------------- end of run

struct FinishCase {
  std::string keys;
  bool saved;
  std::vector<std::string> echoes;  // lines 14, 15, ...
};

TEST_F(DictFileTest, SaveQuestion) {
  const std::vector<FinishCase> cases = {
      {"y\n", true, {"Soll die aktuelle Form abgespeichert werden? [J/N] Y"}},
      {"J\n", true, {"Soll die aktuelle Form abgespeichert werden? [J/N] J"}},
      {"n\n", false, {"Soll die aktuelle Form abgespeichert werden? [J/N] N"}},
      {"x\nq\nn\n", false, {"Soll die aktuelle Form abgespeichert werden? [J/N] X", "Q", "N"}},
      {"x\ny\n", true, {"Soll die aktuelle Form abgespeichert werden? [J/N] X", "Y"}},
  };
  const std::string original = "DHaus\r\nEhouse\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Fresh(c.keys);
    ReadFrom(original);
    Add("Baum", "tree");
    t.dictionaryChanged = true;
    platform::con_clear(t.con);
    FinishRun(t);
    EXPECT_EQ(Row(1), "Dictionary " + name + " has been updated by you.");
    EXPECT_EQ(Row(2), "Should I store this new version to disk, too? [Y/N]");
    EXPECT_EQ(Row(12), std::string(79, '\xC4'));
    EXPECT_EQ(Row(13), "Das benutzte Woerterbuch " + name + " wurde von Ihnen veraendert.");
    for (size_t i = 0; i < c.echoes.size(); ++i) EXPECT_EQ(Row(14 + static_cast<int>(i)), c.echoes[i]);
    EXPECT_EQ(Row(14 + static_cast<int>(c.echoes.size())), "");
    EXPECT_EQ(platform::con_line(t.con), 14 + static_cast<int>(c.echoes.size()));
    EXPECT_EQ(ReadFile(name), c.saved ? "DBaum\r\nEtree\r\nDHaus\r\nEhouse\r\n" : original);
    EXPECT_TRUE(t.table.pool1.chars.empty());  // released
  }
}

TEST_F(DictFileTest, UnchangedDictionaryAsksNothing) {
  Fresh("y\n");
  ReadFrom("DHaus\r\nEhouse\r\n");
  AddBuiltins();
  platform::con_clear(t.con);
  FinishRun(t);
  for (int line = 1; line <= 25; ++line) EXPECT_EQ(Row(line), "") << line;
  EXPECT_EQ(ReadFile(name), "DHaus\r\nEhouse\r\n");
  EXPECT_EQ(t.con.input_pos, 0u);  // no key was read
}

// A failed save tells the user in both languages and stops with the
// run-time error; the old dictionary stays.
TEST_F(DictFileTest, FailedSaveIsReported) {
  Fresh("j\n");
  std::string file;
  for (int i = 0; i < 300; ++i) file += "Dwort" + std::to_string(i) + "\r\nEword" + std::to_string(i) + "\r\n";
  ReadFrom(file);
  Add("neu", "new");
  t.dictionaryChanged = true;
  EXPECT_EQ(testsupport::run_in_child([&]() -> std::string {
              ::signal(SIGXFSZ, SIG_IGN);
              const struct rlimit limit = {4096, 4096};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              const int code = ExitCodeOf([&] { FinishRun(t); });
              if (code != 101) return "exit code " + std::to_string(code) + ", not 101";
              const std::vector<std::string> want = {
                  "Could not store the dictionary (File too large).",
                  "The old version stays unchanged: " + name,
                  "Das W\x94rterbuch konnte nicht gespeichert werden (File too large).",
                  "Die alte Fassung bleibt unver\x84ndert: " + name,
              };
              for (int k = 0; k < 4; ++k) {
                if (Row(16 + k) != want[static_cast<size_t>(k)]) return "row " + std::to_string(16 + k) + ": " + Row(16 + k);
              }
              return {};
            }),
            "");
  EXPECT_EQ(ReadFile(name), file);
}

}  // namespace
