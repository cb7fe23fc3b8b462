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

TEST_F(BatchTest, EndOfInputInTheDialogueStopsWithoutTouchingTheDictionary) {
  const RunResult r = Run("~\n");  // the second answer never comes
  EXPECT_EQ(r.code, 4);
  EXPECT_FALSE(r.err.empty());
  // What was written before the comment is there; the dictionary is as it was.
  EXPECT_EQ(ReadFile(dir / "out.pas"), "program P;\r\n");
  EXPECT_EQ(ReadFile(dir / "words.dic"), kDictionary);
}

TEST_F(BatchTest, EndOfInputAtTheSaveQuestionKeepsTheDestination) {
  const RunResult r = Run("~\nday\ny\n");
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program P;\r\n{ Good day  }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n");
  EXPECT_EQ(ReadFile(dir / "words.dic"), kDictionary);
}

TEST_F(BatchTest, NoAtTheSaveQuestionKeepsTheDictionary) {
  const RunResult r = Run("\nGuten Tag!\ny\nn\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program P;\r\n{ Guten Tag! }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n");
  EXPECT_EQ(ReadFile(dir / "words.dic"), kDictionary);
}

TEST_F(BatchTest, NoAtTheConfirmationAsksBothQuestionsAgain) {
  const RunResult r = Run("~\nwrong\nn\n~\nday\nj\nY\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(ReadFile(dir / "out.pas").find("{ Good day  }"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "words.dic").find("DTag\r\nEday\r\n"), std::string::npos);
}

TEST_F(BatchTest, DummyModeCopiesUnknownPiecesAndReadsOnlyTheSaveAnswer) {
  const RunResult r = Run("n\n", "0");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out.pas"),
            "program P;\r\n{ Guten Tag }\r\nbegin\r\n  x := 1; { set counter    }\r\nend.\r\n");
  EXPECT_NE(r.out.find("FROM | VON :"), std::string::npos);
  EXPECT_EQ(r.out.find("Okay [Y/N]?"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "words.dic"), kDictionary);
}

}  // namespace
