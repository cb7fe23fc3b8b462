// The suggestions of the dialogue: what the dictionary in use and a
// glossary know of the phrase asked for, shown between the first answer and
// the second question and offered to the answer line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sentence_fixture.h"
#include "translate/dialogue.h"
#include "translate/suggestions.h"

namespace {

// A number as a glossary's index writes it: base 64, most significant first.
std::string Base64Number(size_t n) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[n % 64]);
    n /= 64;
  } while (n > 0);
  return out;
}

// A glossary NAME.index + NAME.dict in dir of (headword, entry text) pairs,
// the index sorted by headword.
std::string WriteGlossary(const std::filesystem::path& dir, const std::string& name,
                          std::vector<std::pair<std::string, std::string>> entries) {
  std::sort(entries.begin(), entries.end());
  std::string index;
  std::string dict;
  for (const auto& [headword, text] : entries) {
    index += headword + "\t" + Base64Number(dict.size()) + "\t" + Base64Number(text.size()) + "\n";
    dict += text;
  }
  std::ofstream(dir / (name + ".index"), std::ios::binary) << index;
  std::ofstream(dir / (name + ".dict"), std::ios::binary) << dict;
  return (dir / name).string();
}

struct SuggestionTest : SentenceFixture {
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("translate-suggest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    SentenceFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Answers for the questions from now on, one per line.
  void Answers(const std::string& lines) {
    t.con.input = lines;
    t.con.input_pos = 0;
  }
  // Asks for shown (as the shown part of a piece of that text); the
  // screen's rows afterwards. The answers end after the first answer, so
  // that the screen stays at the second question.
  std::vector<std::string> Ask(const std::string& shown) {
    Piece piece;
    SetText(piece.text, shown);
    (void)AskForEntry(t, piece, piece.text);
    std::vector<std::string> rows;
    for (int line = 1; line <= 25; ++line) rows.push_back(Row(line));
    return rows;
  }
  // The rows from the heading on, up to the second question.
  static std::vector<std::string> Suggested(const std::vector<std::string>& rows) {
    const auto heading = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
      return r.rfind("Suggestions (Up takes one) | Vorschl\x84ge", 0) == 0;
    });
    const auto question = std::find_if(heading, rows.end(), [](const std::string& r) {
      return r.rfind("Translate that to", 0) == 0;
    });
    if (heading == rows.end()) return {};
    return std::vector<std::string>(heading + 1, question);
  }
};

// The dictionary's most alike pairs, best first, with their likeness; a
// pair less than 60 % alike is not among them.
TEST_F(SuggestionTest, TheDictionarysMostAlikePairsBestFirst) {
  Start("~\n");
  Add("Zaehler setzen", "set counter");
  Add("Zaehler lesen", "read counter");
  Add("ganz anders", "quite different");
  const std::vector<std::string> shown = Suggested(Ask("Zaehler setzten"));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "96 %  Zaehler setzen ? set counter");
  EXPECT_EQ(shown[1].find("%  Zaehler lesen ? read counter"), 3u) << shown[1];
}

// An entry added during the run is suggested at the next question.
TEST_F(SuggestionTest, EntriesAddedDuringTheRunAreFound) {
  Start("~\nneu\ny\n~\n");
  Add("Haus", "house");
  EXPECT_TRUE(Suggested(Ask("Zaehler setzen")).empty());
  platform::con_clear(t.con);
  const std::vector<std::string> shown = Suggested(Ask("Zaehler setzten"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "96 %  Zaehler setzen ? neu");
}

// Without suggestions the screens are the DOS ones; in dummy mode, which
// reads no answer, nothing is looked up.
TEST_F(SuggestionTest, NoSuggestionsGivesTheDosScreen) {
  Start("~\n");
  t.suggestions = false;
  Add("Zaehler setzen", "set counter");
  const std::vector<std::string> rows = Ask("Zaehler setzten");
  EXPECT_TRUE(Suggested(rows).empty());
  EXPECT_EQ(rows[16], "~");
  EXPECT_EQ(rows[17], "");
  EXPECT_EQ(rows[18], "Translate that to (<CR> = itself)");
  EXPECT_FALSE(t.suggestionSources.opened);

  ReleasePhraseTable(t.table);
  Start();
  t.dummyMode = true;
  Add("Zaehler setzen", "set counter");
  (void)Ask("Zaehler setzten");
  EXPECT_FALSE(t.suggestionSources.opened);
  EXPECT_EQ(Lookup("Zaehler setzten"), "Zaehler setzten");
}

// A glossary's entry for the whole phrase; a glossary that cannot be
// opened gives one notice and nothing more.
TEST_F(SuggestionTest, GlossaryEntryForTheWholePhrase) {
  Start("~\n");
  t.glossaryFiles = {WriteGlossary(dir, "de-en", {{"zeile", "Zeile\n {f}\n   row; line\n"},
                                                  {"lesen", "lesen\n {vt}\n   to read\n"}}),
                     (dir / "missing").string()};
  std::vector<std::string> rows = Ask("Zeile");
  const auto notice = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
    return r.rfind("Glossary left out: ", 0) == 0;
  });
  ASSERT_NE(notice, rows.end()) << ::testing::PrintToString(rows);
  EXPECT_NE(notice->find("missing"), std::string::npos) << *notice;
  EXPECT_EQ(Suggested(rows), std::vector<std::string>{"Zeile ? row; line"});

  platform::con_clear(t.con);
  Answers("~\n");
  rows = Ask("lesen");
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& r) { return r.rfind("Glossary left out: ", 0) == 0; }),
            0);
  EXPECT_EQ(Suggested(rows), std::vector<std::string>{"lesen ? to read"});
}

// A suggestion longer than the screen is cut with "›" at its edge.
TEST(ShowSuggestions, LongLinesAreCutAtTheEdge) {
  platform::Console con;
  platform::console_open(con, {.detect = false, .mode = platform::ConsoleMode::Memory, .input = {}});
  ShowSuggestions(con, {{std::string(100, 'x'), "x"}, {std::string(80, 'y'), "y"}, {std::string(79, 'z'), "z"}, {"kurz", "k"}});
  EXPECT_EQ(platform::screen_row(con.screen, 2), std::string(78, 'x') + "?");
  EXPECT_EQ(platform::screen_cell(con.screen, 79, 2).wide, U'\u203A');
  EXPECT_EQ(platform::screen_row(con.screen, 3), std::string(78, 'y') + "?");
  EXPECT_EQ(platform::screen_row(con.screen, 4), std::string(79, 'z'));
  EXPECT_EQ(platform::screen_row(con.screen, 5), "kurz");
  EXPECT_EQ(platform::con_line(con), 6);
}

TEST(GlossaryNames, TheNamedOnesOrTheInstalledOnesOfTheDirection) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("translate-dictd-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"german-english.index", "english-german.index", "freedict-eng-deu.index"}) {
    std::ofstream(dir / name) << "";
  }
  const char* before = std::getenv("TRANSLATE_GLOSSARY_DIR");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("TRANSLATE_GLOSSARY_DIR", dir.c_str(), 1);
  EXPECT_EQ(GlossaryNames({}, 1), std::vector<std::string>{(dir / "german-english").string()});
  EXPECT_EQ(GlossaryNames({}, 2), (std::vector<std::string>{(dir / "english-german").string(),
                                                            (dir / "freedict-eng-deu").string()}));
  EXPECT_EQ(GlossaryNames({"mine.index"}, 1), std::vector<std::string>{"mine.index"});
  if (before != nullptr) ::setenv("TRANSLATE_GLOSSARY_DIR", kept.c_str(), 1);
  else ::unsetenv("TRANSLATE_GLOSSARY_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
