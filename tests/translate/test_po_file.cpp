// PO files: what WritePoFile writes is a valid PO file for gettext's own
// tools, translations made with those tools come back through ReadPoFile,
// and hostile or broken files give one error line and no pairs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dict_fixture.h"
#include "translate/po_file.h"

namespace {

using dict_test::ReadFile;
using dict_test::ScratchDir;
using dict_test::WriteFile;

// Uses the shell's `command -v`, which exits with zero only when the tool can be found. Its output
// is discarded so that a test which skips prints nothing of it.
bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its exit status, and what it wrote on standard
// error in err.
int Shell(const std::string& command, const ScratchDir& dir, std::string* err = nullptr) {
  // Standard error goes to one file in the scratch directory. The single `>` empties that file on
  // each call, so err holds only this command's output.
  const std::string errFile = dir / "stderr.txt";
  const int status = std::system((command + " 2>'" + errFile + "'").c_str());
  if (err != nullptr) *err = ReadFile(errFile);
  // A command stopped by a signal gives -1. A caller comparing with 0 then sees a failure instead
  // of a borrowed status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// compare() takes at most prefix.size() characters from s. If s is shorter, the part compared is
// shorter than prefix and cannot equal it, so the result is false.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  // The names are sorted so that tests can compare them with a fixed vector whatever order the
  // directory iterator yields.
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string kUtf8Header =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n\n";

// Pieces as a check finds them: plain German, characters beyond ASCII,
// quotes and backslashes, a tab, a piece over two lines, and one long
// enough to be wrapped.
std::vector<PoEntry> SampleEntries() {
  // Fields in order: msgid, the "#." comment, the "#:" places and the suggestion. Two entries
  // carry a suggestion and four do not, which gives the 2 fuzzy and 4 untranslated that msgfmt
  // counts below.
  return {
      {"Zeile lesen", "lesen", {{"src/main.pas", 12}, {"src/lists.pas", 3}}, "read a line"},
      {"Zähler für „Größe“ in €", "Zähler für „Größe“", {{"src/lists.pas", 40}}, ""},
      {"Pfad \"C:\\DOS\" mit\tTab", "Pfad", {{"src/files.pas", 7}}, ""},
      {"erste Zeile\nzweite Zeile", "erste Zeile\nzweite", {{"src/files.pas", 9}}, "first line\nsecond line"},
      {std::string(30, 'w') + " " + std::string(60, 'x') + " Ende", "Ende", {{"src/long.pas", 1}}, ""},
      {"ohne Ort", "Ort", {}, ""},
  };
}

// Each test gets a new scratch directory, and po is the path to pieces.po inside it.
struct PoFileTest : ::testing::Test {
  ScratchDir dir;
  std::string po = dir / "pieces.po";

  void Write(const std::vector<PoEntry>& entries, const PoHeader& header = {}) {
    std::string error;
    // ASSERT_TRUE in this void helper ends only the helper, not the test that called it.
    ASSERT_TRUE(WritePoFile(po, entries, error, header)) << error;
    EXPECT_EQ(error, "");
  }
};

// ------------------------------------------------------------------ writing

TEST_F(PoFileTest, WrittenFileIsAcceptedByMsgfmt) {
  if (!HaveTool("msgfmt")) GTEST_SKIP() << "msgfmt (gettext) is not installed";
  // The header pair supplies Project-Id-Version and Language, as the next test reads them back.
  Write(SampleEntries(), {"lists 1.0", "en"});
  std::string err;
  // LC_ALL=C keeps msgfmt's messages in English, so that the fixed prefix compared below can
  // match.
  EXPECT_EQ(Shell("LC_ALL=C msgfmt --check --statistics -o /dev/null '" + po + "'", dir, &err), 0) << err;
  // The statistics go to standard error; there is nothing else to say.
  EXPECT_TRUE(StartsWith(err, "0 translated messages, 2 fuzzy translations, 4 untranslated messages.")) << err;
  // A single line break means standard error held the statistics line alone, with no warning
  // before or after it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // The fuzzy suggestions pass the checks too, once a translator takes them.
  EXPECT_EQ(Shell("LC_ALL=C msgfmt --check --use-fuzzy -o /dev/null '" + po + "'", dir, &err), 0) << err;
}

TEST_F(PoFileTest, WrittenFileHoldsHeaderPlacesCommentsAndSuggestions) {
  Write(SampleEntries(), {"lists 1.0", "en"});
  const std::string text = ReadFile(po);
  ASSERT_TRUE(StartsWith(text, "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: lists 1.0\\n\"\n")) << text;
  // For PO-Revision-Date only the opening of the value is matched, not the whole value.
  for (const char* field : {"\"Content-Type: text/plain; charset=UTF-8\\n\"", "\"Content-Transfer-Encoding: 8bit\\n\"",
                            "\"MIME-Version: 1.0\\n\"", "\"Language: en\\n\"", "\"PO-Revision-Date: 2",
                            "\"Language-Team: none\\n\"", "\"Last-Translator: Automatically generated\\n\""}) {
    EXPECT_TRUE(Contains(text, field)) << field;
  }
  // A suggestion is marked fuzzy, after the comment and the places.
  EXPECT_TRUE(Contains(text,
                       "#. lesen\n"
                       "#: src/main.pas:12 src/lists.pas:3\n"
                       "#, fuzzy\n"
                       "msgid \"Zeile lesen\"\n"
                       "msgstr \"read a line\"\n"))
      << text;
  // UTF-8 as it is, msgstr empty without a suggestion, no fuzzy mark.
  EXPECT_TRUE(Contains(text,
                       "#. Zähler für „Größe“\n"
                       "#: src/lists.pas:40\n"
                       "msgid \"Zähler für „Größe“ in €\"\n"
                       "msgstr \"\"\n"))
      << text;
  EXPECT_TRUE(Contains(text, "msgid \"Pfad \\\"C:\\\\DOS\\\" mit\\tTab\"\n")) << text;
  // A comment over two lines is two comment lines.
  EXPECT_TRUE(Contains(text, "#. erste Zeile\n#. zweite\n")) << text;
  // An entry without places gets no "#:" line, so its comment is followed directly by msgid.
  EXPECT_TRUE(Contains(text, "#. Ort\nmsgid \"ohne Ort\"\n")) << text;
  // In the order given.
  EXPECT_LT(text.find("Zeile lesen"), text.find("Zähler für „Größe“ in €"));
  EXPECT_LT(text.find("Zähler für „Größe“ in €"), text.find("ohne Ort"));
  // The file must contain no carriage return, so every line ends with LF alone.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 0);
}

TEST_F(PoFileTest, HeaderDefaultsToTheFileName) {
  // No header is given, so the project name is taken from the file name without its extension, and
  // Language is left empty.
  Write({{"eins", "eins", {{"a.pas", 1}}, ""}});
  const std::string text = ReadFile(po);
  EXPECT_TRUE(Contains(text, "\"Project-Id-Version: pieces\\n\"")) << text;
  EXPECT_TRUE(Contains(text, "\"Language: \\n\"")) << text;
  // The msgfmt check is optional here: without the tool, the test relies on the text checks only.
  if (HaveTool("msgfmt")) {
    std::string err;
    EXPECT_EQ(Shell("LC_ALL=C msgfmt --check -o /dev/null '" + po + "'", dir, &err), 0) << err;
  }
}

// A file name that is not UTF-8 still makes a valid header.
TEST_F(PoFileTest, HeaderFromAFileNameThatIsNotUtf8) {
  // The single byte \xE4 is not valid UTF-8 on its own. The language passed below holds an ESC
  // control byte.
  const std::string latin = dir / "Z\xE4hler.po";
  std::string error;
  ASSERT_TRUE(WritePoFile(latin, {{"eins", "eins", {{"a.pas", 1}}, ""}}, error, {"", "de\x1B[2J"})) << error;
  const std::string text = ReadFile(latin);
  // Each byte that cannot go into the header becomes '?': the invalid byte in the name and the ESC
  // byte in the language.
  EXPECT_TRUE(Contains(text, "\"Project-Id-Version: Z?hler\\n\"")) << text;
  EXPECT_TRUE(Contains(text, "\"Language: de?[2J\\n\"")) << text;
  std::vector<PoPair> pairs;
  // Reading the file back succeeds, which shows the replacements left a header the reader accepts.
  EXPECT_TRUE(ReadPoFile(latin, pairs, error)) << error;
}

TEST_F(PoFileTest, NoEntriesGiveAHeaderOnly) {
  Write({});
  // The vector starts with a pair in it, so the empty result shows that ReadPoFile replaces the
  // contents instead of appending to them.
  std::vector<PoPair> pairs{{"x", "y"}};
  std::string error;
  EXPECT_TRUE(ReadPoFile(po, pairs, error)) << error;
  EXPECT_TRUE(pairs.empty());
  if (HaveTool("msgfmt")) {
    EXPECT_EQ(Shell("LC_ALL=C msgfmt --check -o /dev/null '" + po + "'", dir), 0);
  }
}

// Entries a PO file cannot hold are refused before anything is written.
struct BadEntryCase {
  const char* name;
  std::vector<PoEntry> entries;
  // A part of the error text expected for the case. Entry numbers in it count from 1.
  const char* reason;
};

// Lets gtest show a failing case by its name instead of printing its entries byte by byte.
void PrintTo(const BadEntryCase& c, std::ostream* os) { *os << c.name; }

class BadEntry : public PoFileTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadEntry, IsRefusedAndNothingIsWritten) {
  std::string error;
  EXPECT_FALSE(WritePoFile(po, GetParam().entries, error));
  // The error names the path first, then the entry that was refused.
  EXPECT_TRUE(StartsWith(error, po + ": entry ")) << error;
  EXPECT_TRUE(Contains(error, GetParam().reason)) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // The directory must stay empty: not even a temporary file is left behind after a refusal.
  EXPECT_TRUE(DirectoryNames(dir.path).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BadEntry,
    ::testing::Values(BadEntryCase{"Empty", {{"", "", {}, ""}}, "1 has an empty piece"},
                      BadEntryCase{"Twice", {{"a", "a", {}, ""}, {"b", "b", {}, ""}, {"a", "a", {}, ""}},
                                   "3 has a piece given twice"},
                      BadEntryCase{"NotUtf8", {{"Z\xE4hler", "", {}, ""}}, "not UTF-8"},
                      BadEntryCase{"Nul", {{std::string("a\0b", 3), "", {}, ""}}, "NUL"},
                      BadEntryCase{"BadSuggestion", {{"a", "a", {}, "\xC3"}}, "suggestion"},
                      BadEntryCase{"FileWithNewline", {{"a", "a", {{"x\ny.pas", 1}}, ""}}, "file name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoFileTest, ReplacesTheFileWholeAndKeepsItsMode) {
  WriteFile(po, "old");
  ASSERT_EQ(::chmod(po.c_str(), 0640), 0);
  const std::string link = dir / "link.po";
  // The link is relative, so it resolves to pieces.po in the same directory.
  ASSERT_EQ(::symlink("pieces.po", link.c_str()), 0);
  std::string error;
  ASSERT_TRUE(WritePoFile(link, SampleEntries(), error)) << error;
  // The link survives the write: the file it points to is replaced, not the link itself.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(StartsWith(ReadFile(po), "msgid \"\""));
  struct stat st {};
  ASSERT_EQ(::stat(po.c_str(), &st), 0);
  // Masking with 07777 removes the file-type bits from st_mode and leaves the permission, setuid,
  // setgid and sticky bits for the comparison.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Exactly these two names remain, so no temporary file was left after the rename.
  EXPECT_EQ(DirectoryNames(dir.path), (std::vector<std::string>{"link.po", "pieces.po"}));
}

TEST_F(PoFileTest, AFailedWriteLeavesWhatWasThere) {
  // A directory in the PO file's place: the rename fails, the directory
  // stays, and the temporary file is gone.
  const std::string target = dir / "taken.po";
  std::filesystem::create_directory(target);
  WriteFile(target + "/inside", "kept");
  std::string error;
  EXPECT_FALSE(WritePoFile(target, SampleEntries(), error));
  EXPECT_TRUE(StartsWith(error, "cannot rename ")) << error;
  // Even a failed write reports its error on one line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(ReadFile(target + "/inside"), "kept");
  EXPECT_EQ(DirectoryNames(dir.path), std::vector<std::string>{"taken.po"});
  // A directory that does not exist.
  EXPECT_FALSE(WritePoFile(dir / "missing/pieces.po", SampleEntries(), error));
  // Here creating the temporary file in the missing directory already fails. The error names that
  // directory, not the PO file.
  EXPECT_TRUE(StartsWith(error, "cannot create a temporary file in " + dir / "missing" + ": ")) << error;
}

// ------------------------------------------------------- the way back

TEST_F(PoFileTest, TranslationsMadeWithGettextToolsComeBack) {
  if (!HaveTool("msgen") || !HaveTool("msgfilter")) GTEST_SKIP() << "msgen and msgfilter (gettext) are not installed";
  const std::vector<PoEntry> entries = SampleEntries();
  Write(entries, {"lists", "en"});
  // Every untranslated entry gets its msgid as msgstr, then each line of
  // every msgstr a mark before it; the header stays as it is.
  const std::string done = dir / "done.po";
  std::string err;
  // msgen's output is piped into msgfilter. The exit status checked is the one the shell reports
  // for the pipeline.
  ASSERT_EQ(Shell("msgen '" + po + "' | msgfilter --keep-header -o '" + done + "' sed -e 's/^/EN: /'", dir, &err), 0)
      << err;
  std::vector<PoPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadPoFile(done, pairs, error)) << error;
  // The entries with a suggestion stay fuzzy and are left out.
  std::vector<PoPair> expected;
  // The expected pairs follow the order of the entries. Because sed prefixes every line, each
  // newline in a msgid is followed by "EN: ".
  for (const PoEntry& e : entries) {
    if (!e.suggestion.empty()) continue;
    std::string marked = "EN: ";
    for (const char c : e.msgid) marked += c == '\n' ? std::string("\nEN: ") : std::string(1, c);
    expected.push_back({e.msgid, marked});
  }
  // The pairs are compared by position, so ReadPoFile must return them in the order of the file.
  ASSERT_EQ(pairs.size(), expected.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].msgid, expected[i].msgid) << i;
    EXPECT_EQ(pairs[i].msgstr, expected[i].msgstr) << i;
  }
  // And the filled file is still one msgfmt takes.
  if (HaveTool("msgfmt")) {
    EXPECT_EQ(Shell("LC_ALL=C msgfmt --check -o /dev/null '" + done + "'", dir, &err), 0) << err;
  }
}

// ---------------------------------------------------------------- reading

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<PoPair> pairs;  // expected, when error is empty
  std::string error = {};     // expected start of the error after "FILE"
  const char* says = "";      // and a part of it
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadPo : public PoFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadPo, GivesThePairsOrTheFirstError) {
  const ReadCase& c = GetParam();
  WriteFile(po, c.text);
  // The leftover pair has to disappear on both paths: the size check on success, and the emptiness
  // check on failure.
  std::vector<PoPair> pairs{{"left", "over"}};
  std::string error;
  const bool ok = ReadPoFile(po, pairs, error);
  if (c.error.empty()) {
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(pairs.size(), c.pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(pairs[i].msgid, c.pairs[i].msgid) << i;
      EXPECT_EQ(pairs[i].msgstr, c.pairs[i].msgstr) << i;
    }
  } else {
    EXPECT_FALSE(ok);
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(StartsWith(error, po + c.error)) << error;
    EXPECT_TRUE(Contains(error, c.says)) << error;
    // One line, and nothing of the file's bytes that a terminal would act on.
    for (const char ch : error) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadPo,
    ::testing::Values(
        ReadCase{"OnlySettledTranslations",
                 kUtf8Header +
                     "#. ein Kommentar\n#: a.pas:1\nmsgid \"Zeile lesen\"\nmsgstr \"read a line\"\n\n"
                     "msgid \"offen\"\nmsgstr \"\"\n\n"
                     "#, fuzzy\nmsgid \"unsicher\"\nmsgstr \"unsure\"\n\n"
                     "#, c-format, fuzzy\nmsgid \"auch unsicher\"\nmsgstr \"also unsure\"\n\n"
                     "#~ msgid \"veraltet\"\n#~ msgstr \"obsolete\"\n\n"
                     "msgid \"Datei\"\nmsgid_plural \"Dateien\"\nmsgstr[0] \"file\"\nmsgstr[1] \"files\"\n\n"
                     "msgctxt \"Menü\"\nmsgid \"Ende\"\nmsgstr \"Quit\"\n\n"
                     "#| msgid \"Zähler alt\"\nmsgid \"Zähler\"\nmsgstr \"counter\"\n",
                 {{"Zeile lesen", "read a line"}, {"Ende", "Quit"}, {"Zähler", "counter"}}},
        ReadCase{"LinesAndEscapes",
                 kUtf8Header +
                     "msgid \"\"\n\"erste Zeile\\n\"\n\"zweite \\\"Zeile\\\"\"\nmsgstr \"\"\n\"first line\\n\"\n"
                     "\"second \\\"line\\\"\\t\\\\\"\n",
                 {{"erste Zeile\nzweite \"Zeile\"", "first line\nsecond \"line\"\t\\"}}},
        ReadCase{"Latin1", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                           "msgid \"Z\xE4hler f\xFCr Gr\xF6\xDF\x65\"\nmsgstr \"Z\xC4HLER \xA7 \xB5\"\n",
                 {{"Zähler für Größe", "ZÄHLER § µ"}}},
        ReadCase{"Windows1252", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=CP1252\\n\"\n\n"
                                "msgid \"\x84Preis\x93 in \x80\"\nmsgstr \"\x93price\x94 in \x80\"\n",
                 {{"„Preis“ in €", "“price” in €"}}},
        ReadCase{"NoHeaderUtf8", "msgid \"Größe\"\nmsgstr \"size\"\n", {{"Größe", "size"}}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" + kUtf8Header + "msgid \"Größe\"\nmsgstr \"size\"\n",
                 {{"Größe", "size"}}},
        ReadCase{"Empty", "", {}},
        ReadCase{"UnknownKeyword", kUtf8Header + "msgid \"eins\"\nmsgstr \"one\"\nmsgtext \"x\"\n", {}, ":8: ",
                 "msgtext"},
        ReadCase{"Duplicate", kUtf8Header + "msgid \"eins\"\nmsgstr \"one\"\n\nmsgid \"eins\"\nmsgstr \"two\"\n", {},
                 ":9: ", "duplicate"},
        ReadCase{"BadUtf8", kUtf8Header + "msgid \"eins\"\nmsgstr \"one\"\n\nmsgid \"\xFC\"\nmsgstr \"two\"\n", {},
                 ":9: "},
        ReadCase{"MsgstrFirst", kUtf8Header + "msgstr \"one\"\n", {}, ":6: "},
        ReadCase{"BadEscape", kUtf8Header + "msgid \"a\\q\"\nmsgstr \"one\"\n", {}, ":6: "},
        ReadCase{"OpenString", kUtf8Header + "msgid \"eins\"\nmsgstr \"one\"\n\nmsgid \"zwei\nmsgstr \"two\"\n", {},
                 ":1", "string"},
        ReadCase{"EscapesInKeyword", kUtf8Header + "msgid \"a\"\nmsgstr \"b\"\n\x1B]0;x\x07\x1B[2Jmsg\xFF \"c\"\n", {},
                 ":8: "},
        ReadCase{"EscapesInCharset",
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=\x1B[2J\xFF\\n\"\n\n"
                 "msgid \"a\"\nmsgstr \"b\"\n",
                 {},
                 ": ", "charset \"?[2J?\""},
        ReadCase{"Binary", std::string("\x00\x01\xFF\xFEmsgid \"\x00\"\n\x7F\"", 16), {}, ":1: "},
        ReadCase{"UnknownCharset",
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=NO-SUCH-9\\n\"\n\n"
                 "msgid \"a\"\nmsgstr \"b\"\n",
                 {}, ": ", "NO-SUCH-9"},
        ReadCase{"NoCharsetNotUtf8", "msgid \"Z\xE4hler\"\nmsgstr \"counter\"\n", {}, ": ", "UTF-8"},
        ReadCase{"NotInItsCharset",
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ASCII\\n\"\n\n"
                 "msgid \"Z\xE4hler\"\nmsgstr \"counter\"\n",
                 {}, ":5: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoFileTest, FilesThatCannotBeReadGiveTheirName) {
  std::vector<PoPair> pairs{{"left", "over"}};
  std::string error;
  EXPECT_FALSE(ReadPoFile(dir / "none.po", pairs, error));
  // The error is the path followed by the system's message for the failed open, with nothing else
  // added.
  EXPECT_EQ(error, dir / "none.po" + ": No such file or directory");
  EXPECT_TRUE(pairs.empty());
  pairs = {{"left", "over"}};
  // A directory is refused too, and the pairs are emptied here as well.
  EXPECT_FALSE(ReadPoFile(dir.path, pairs, error));
  EXPECT_EQ(error, dir.path + ": Is a directory");
  EXPECT_TRUE(pairs.empty());
}

TEST_F(PoFileTest, ReadsFromAPipe) {
  const std::string fifo = dir / "pipe.po";
  // A FIFO has no size and cannot be read ahead, so the reader gets the text only as the writer
  // sends it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer in the background; the read below opens the other end.
  ASSERT_EQ(std::system(("printf 'msgid \"eins\"\\nmsgstr \"one\"\\n' >'" + fifo + "' &").c_str()), 0);
  std::vector<PoPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadPoFile(fifo, pairs, error)) << error;
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].msgid, "eins");
  EXPECT_EQ(pairs[0].msgstr, "one");
}

// The library's warnings and errors come back as values: nothing reaches
// standard output or standard error.
TEST_F(PoFileTest, NothingIsPrinted) {
  const std::string broken = dir / "broken.po";
  const std::string noCharset = dir / "no_charset.po";
  WriteFile(broken, kUtf8Header + "msgid \"eins\"\nmsgstr \"one\"\nmsgtext \"x\"\n\nmsgid \"eins\"\nmsgstr \"two\"\n");
  WriteFile(noCharset,
            "msgid \"\"\nmsgstr \"Project-Id-Version: x\\n\"\n\n"
            "msgid \"Gr\xC3\xB6\xC3\x9F\x65\"\nmsgstr \"size\"\n");
  const std::string caught = dir / "caught.txt";
  // Flushing before the redirect sends output that is already buffered to the real streams, not
  // into caught.
  std::fflush(stdout);
  std::fflush(stderr);
  // Copies of descriptors 1 and 2 are kept so that they can be restored afterwards. dup2 then
  // points both at caught, so writes made directly to the descriptors are caught too.
  const int out = ::dup(1);
  const int err = ::dup(2);
  const int fd = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  std::vector<PoPair> pairs;
  std::string error1;
  std::string error2;
  std::string error3;
  const bool read1 = ReadPoFile(broken, pairs, error1);
  // The header has no Content-Type line, but the msgid is valid UTF-8, so this read succeeds with
  // one pair.
  const bool read2 = ReadPoFile(noCharset, pairs, error2);
  // A carriage return in a msgid draws a warning from the library.
  const bool written = WritePoFile(po, {{"Zeile\r\nzwei", "Zeile", {{"a.pas", 1}}, ""}}, error3);
  // A second flush empties anything the calls left in the stdio buffers into caught, before the
  // real streams come back.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::close(out);
  ::close(err);
  ::close(fd);
  EXPECT_FALSE(read1);
  EXPECT_TRUE(StartsWith(error1, broken + ":8: ")) << error1;
  EXPECT_TRUE(read2) << error2;
  EXPECT_EQ(pairs.size(), 1u);
  EXPECT_TRUE(written) << error3;
  EXPECT_EQ(ReadFile(caught), "");
}

// A written file read back before anyone translates it: nothing settled.
TEST_F(PoFileTest, WrittenFileReadsBackWithoutPairs) {
  // Every sample entry is either untranslated or fuzzy, so reading the file back yields no pairs.
  Write(SampleEntries());
  std::vector<PoPair> pairs;
  std::string error;
  ASSERT_TRUE(ReadPoFile(po, pairs, error)) << error;
  EXPECT_TRUE(pairs.empty());
}

}  // namespace
