// translate run end to end with pipes: the answers come one per line from
// standard input, and the end of input stops the run cleanly.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "run_translate.h"

namespace {

const std::string kSource =
    "program P;\r\n"
    "{ Guten Tag }\r\n"
    "begin\r\n"
    "  x := 1; { Zaehler setzen }\r\n"
    "end.\r\n";

const std::string kDictionary =
    "DZaehler setzen\r\n"
    "Eset counter\r\n"
    "\r\n"
    "DGuten\r\n"
    "EGood\r\n";

struct BatchTest : ::testing::Test {
  ScratchDir dir;
  void SetUp() override {
    WriteFile(dir / "prog.pas", kSource);
    WriteFile(dir / "words.dic", kDictionary);
  }
  RunResult Run(const std::string& answers, const std::string& mode = "1") {
    return RunTranslate(dir, "prog out words " + mode, answers);
  }
};

TEST_F(BatchTest, AnswersComeOnePerLineAndTheDictionaryIsSaved) {
  // The shown part "Tag" is entered as "schöner Tag", typed in UTF-8 and
  // stored in code page 437.
  const RunResult r = Run("~\nsch\xC3\xB6ner Tag\ny\ny\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program P;\r\n"
            "{ Good sch\x94ner Tag }\r\n"
            "begin\r\n"
            "  x := 1; { set counter    }\r\n"
            "end.\r\n");
  // Buckets in ascending order: Guten 428, the built-ins 527, Tag 1031,
  // Zaehler setzen 1290.
  EXPECT_EQ(ReadFile(dir / "words.dic"),
            "DGuten\r\nEGood\r\n" + BuiltinLines() +
                "DTag\r\nEsch\x94ner Tag\r\n"
                "DZaehler setzen\r\nEset counter\r\n");
  // The transcript holds the dialogue and the save question.
  EXPECT_NE(r.out.find("...the following part couldn't be translated"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Okay [Y/N]? | Stimmt das [J/N]?"), std::string::npos);
  EXPECT_NE(r.out.find("NEW | NEU:  set counter"), std::string::npos);
  EXPECT_NE(r.out.find("sch\xC3\xB6ner Tag"), std::string::npos);
  // The progress numbers stay out of the transcript, on a line of their own
  // or in front of another text.
  EXPECT_FALSE(std::regex_search(r.out, std::regex("(^|\n) +[0-9]+ *(\r?\n|$)"))) << r.out;
  EXPECT_FALSE(std::regex_search(r.out, std::regex("(^|\n) +[0-9]+[A-Za-z.]"))) << r.out;
}

TEST_F(BatchTest, TheSavedDictionaryTranslatesWithoutQuestions) {
  ASSERT_EQ(Run("~\nday\ny\ny\n").code, 0);
  std::filesystem::remove(dir / "out.pas");
  const RunResult again = Run("");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program P;\r\n{ Good day  }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n");
  EXPECT_EQ(again.out.find("While translating"), std::string::npos);
}

// How a run ends with the answers it gets: exit code, destination, dictionary
// and what the transcript shows or leaves out.
TEST_F(BatchTest, AnswersAndWhatTheyLeave) {
  const std::string dayDest =
      "program P;\r\n{ Good day  }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n";
  struct Case {
    const char* name;
    std::string answers;
    std::string mode;
    int code;
    std::string dest;         // the whole destination
    std::string dictionary;   // the whole dictionary, or empty: holds dictionaryPart
    std::string dictionaryPart;
    std::string shown;        // in the transcript, if not empty
    std::string notShown;     // not in the transcript, if not empty
  };
  const Case cases[] = {
      {"end of input in the dialogue: the comment at hand as it stands, the rest of the source unchanged, "
       "the dictionary untouched",
       "~\n", "1", 4, kSource, kDictionary, "", "", ""},
      {"end of input at the save question: the destination complete, the dictionary untouched",
       "~\nday\ny\n", "1", 4, dayDest, kDictionary, "", "Should I store", ""},
      {"no at the save question keeps the dictionary", "\nGuten Tag!\ny\nn\n", "1", 0,
       "program P;\r\n{ Guten Tag! }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n", kDictionary, "", "", ""},
      {"no at the confirmation asks both questions again", "~\nwrong\nn\n~\nday\nj\nY\n", "1", 0, dayDest, "",
       "DTag\r\nEday\r\n", "", ""},
      {"dummy mode copies unknown pieces and reads only the save answer", "n\n", "0", 0,
       "program P;\r\n{ Guten Tag }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n", kDictionary, "",
       "FROM | VON :", "Okay [Y/N]?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::filesystem::remove(dir / "out.pas");
    const RunResult r = Run(c.answers, c.mode);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.code == 4, !r.err.empty()) << r.err;  // a stop says why on standard error
    EXPECT_EQ(ReadFile(dir / "out.pas"), c.dest);
    if (!c.dictionary.empty()) {
      EXPECT_EQ(ReadFile(dir / "words.dic"), c.dictionary);
    }
    if (!c.dictionaryPart.empty()) {
      EXPECT_NE(ReadFile(dir / "words.dic").find(c.dictionaryPart), std::string::npos);
    }
    if (!c.shown.empty()) {
      EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
    if (!c.notShown.empty()) {
      EXPECT_EQ(r.out.find(c.notShown), std::string::npos) << r.out;
    }
  }
}

}  // namespace
