// The screen model: the DOS teletype rules, cells and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screen.h"

using platform::Screen;
using platform::screen_cell;
using platform::screen_put;
using platform::screen_row;

namespace {

// Each test gets a fresh 25-line screen; Put feeds the text byte by byte, cast to uint8_t so that
// bytes above 127 arrive as 128 to 255.
struct ScreenTest : ::testing::Test {
  Screen s;
  void SetUp() override { platform::screen_reset(s, 25); }
  void Put(std::string_view text) {
    for (char c : text) screen_put(s, static_cast<uint8_t>(c));
  }
};

TEST_F(ScreenTest, StartsBlankWithTheCursorHome) {
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(s.line, 1);
  // An untouched line reads as "", because screen_row leaves out trailing blanks, as the
  // clear-to-end-of-line test also shows.
  for (int line = 1; line <= 25; ++line) EXPECT_EQ(screen_row(s, line), "");
}

TEST_F(ScreenTest, ControlsMoveTheCursor) {
  struct Case {
    const char* name;
    std::string text;
    int col, line;
    std::string row1, row2;
  };
  const Case cases[] = {
      {"plain", "abc", 4, 1, "abc", ""},
      {"cr goes to column 1", "abc\rX", 2, 1, "Xbc", ""},
      {"lf keeps the column", "abc\nX", 5, 2, "abc", "   X"},
      {"cr lf", "abc\r\nX", 2, 2, "abc", "X"},
      {"backspace moves back", "abc\b\bX", 3, 1, "aXc", ""},
      {"backspace stops at column 1", "\b\bX", 2, 1, "X", ""},
      {"backspace does not go to the line above", "a\r\n\bX", 2, 2, "a", "X"},
      {"bell changes nothing", "a\ab", 3, 1, "ab", ""},
      {"other controls are glyphs", std::string("\x1b[2J\x00\x09", 6), 7, 1,
       std::string("\x1b[2J\x00\x09", 6), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture resets only once per test, so each case resets the screen again.
    platform::screen_reset(s, 25);
    Put(c.text);
    EXPECT_EQ(s.col, c.col);
    EXPECT_EQ(s.line, c.line);
    EXPECT_EQ(screen_row(s, 1), c.row1);
    EXPECT_EQ(screen_row(s, 2), c.row2);
  }
}

TEST_F(ScreenTest, WritingColumn80WrapsAtOnce) {
  Put(std::string(79, 'a'));
  EXPECT_EQ(s.col, 80);
  Put("b");
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(s.line, 2);
  EXPECT_EQ(screen_cell(s, 80, 1).ch, 'b');
  // An 80-character line followed by CR LF leaves an empty line between.
  Put("\r\nc");
  EXPECT_EQ(s.line, 3);
  EXPECT_EQ(screen_row(s, 2), "");
  EXPECT_EQ(screen_row(s, 3), "c");
}

TEST_F(ScreenTest, LineFeedOnTheLastLineScrolls) {
  for (int i = 1; i <= 25; ++i) {
    Put(std::to_string(i));
    if (i < 25) Put("\r\n");
  }
  EXPECT_EQ(s.line, 25);
  EXPECT_EQ(screen_row(s, 1), "1");
  Put("\r\n");
  EXPECT_EQ(s.line, 25);
  EXPECT_EQ(screen_row(s, 1), "2");
  EXPECT_EQ(screen_row(s, 24), "25");
  EXPECT_EQ(screen_row(s, 25), "");
}

TEST_F(ScreenTest, WrapOnTheLastLineScrolls) {
  platform::screen_goto(s, 1, 1);
  Put("top");
  platform::screen_goto(s, 75, 25);
  Put("123456");
  EXPECT_EQ(s.line, 25);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(screen_row(s, 1), "");  // "top" scrolled away
  EXPECT_EQ(screen_row(s, 24), std::string(74, ' ') + "123456");
  EXPECT_EQ(screen_row(s, 25), "");
}

TEST_F(ScreenTest, ShorterScreenScrollsAtItsLastLine) {
  platform::screen_reset(s, 24);
  platform::screen_goto(s, 1, 30);
  EXPECT_EQ(s.line, 24);
  Put("x\r\n");
  EXPECT_EQ(s.line, 24);
  EXPECT_EQ(screen_row(s, 23), "x");
}

TEST_F(ScreenTest, HeightChangeKeepsTheCursorOnTheScreen) {
  platform::screen_goto(s, 1, 25);
  Put("last");
  platform::screen_set_height(s, 20);
  EXPECT_EQ(s.height, 20);
  EXPECT_EQ(s.line, 20);
  EXPECT_EQ(screen_row(s, 20), "last");
  platform::screen_set_height(s, 25);
  EXPECT_EQ(screen_row(s, 20), "last");
  EXPECT_EQ(screen_row(s, 25), "");
}

// Scrolling moves the lines around a ring of rows: after any number of
// scrolls, height changes and clears, every line reads as a plain list of
// the last lines written says it should.
TEST_F(ScreenTest, ManyScrollsAndHeightChangesKeepTheLinesInOrder) {
  std::vector<std::string> written;  // every line written, oldest first
  int height = 25;
  auto expectLines = [&](int round) {
    // The screen shows the last lines written, the cursor's (empty) line last.
    const int shown = std::min<int>(height - 1, static_cast<int>(written.size()));
    for (int line = 1; line <= height; ++line) {
      const int back = height - 1 - line;  // lines above the cursor's
      std::string want;
      if (line < height && back < shown) want = written[written.size() - 1 - static_cast<size_t>(back)];
      ASSERT_EQ(screen_row(s, line), want) << "round " << round << ", line " << line;
    }
  };
  // The cursor starts on the last line, so every CR LF scrolls from the first round on.
  platform::screen_goto(s, 1, 25);
  for (int round = 0; round < 300; ++round) {
    const std::string text = "line " + std::to_string(round);
    Put(text + "\r\n");
    written.push_back(text);
    // Rounds 36, 73, 110 and so on switch between 20 and 25 lines.
    if (round % 37 == 36) {
      // A shorter screen keeps the cursor's line last; a taller one adds
      // blank lines below it, which the next lines scroll away again.
      height = height == 25 ? 20 : 25;
      platform::screen_set_height(s, height);
      if (height == 25) {
        platform::screen_goto(s, 1, 25);
        for (int k = 0; k < 5; ++k) written.push_back("");
      }
    }
    // After the clear the model starts over empty, and the cursor goes back to the bottom so
    // scrolling continues.
    if (round == 150) {
      platform::screen_clear(s);
      platform::screen_goto(s, 1, height);
      written.clear();
    }
    expectLines(round);
    // ASSERT_EQ inside the lambda returns only from the lambda, so this check stops the loop at
    // the first mismatch.
    if (HasFatalFailure()) return;
  }
}

// Columns are clamped to 1..80 and lines to 1..height, with zero counted as too small.
TEST_F(ScreenTest, GotoIsClamped) {
  platform::screen_goto(s, 0, 0);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(s.line, 1);
  platform::screen_goto(s, 200, 200);
  EXPECT_EQ(s.col, 80);
  EXPECT_EQ(s.line, 25);
}

TEST_F(ScreenTest, ClearToEndOfLineKeepsTheCursor) {
  Put("hello world");
  platform::screen_goto(s, 6, 1);
  // Clears from the cursor's cell on, so the blank at column 6 goes too and the row reads "hello",
  // not "hello ".
  platform::screen_clear_eol(s);
  EXPECT_EQ(screen_row(s, 1), "hello");
  EXPECT_EQ(s.col, 6);
}

TEST_F(ScreenTest, IntensityIsPerCell) {
  Put("a");
  // The brightness is taken at each put and kept in the cell; changing it later does not touch
  // cells already written.
  s.bright = true;
  Put("b");
  s.bright = false;
  Put("c");
  EXPECT_FALSE(screen_cell(s, 1, 1).bright);
  EXPECT_TRUE(screen_cell(s, 2, 1).bright);
  EXPECT_FALSE(screen_cell(s, 3, 1).bright);
}

TEST_F(ScreenTest, CellsOutsideTheScreenAreBlank) {
  EXPECT_EQ(screen_cell(s, 0, 1).ch, ' ');
  EXPECT_EQ(screen_cell(s, 81, 1).ch, ' ');
  EXPECT_EQ(screen_cell(s, 1, 26).ch, ' ');
  EXPECT_EQ(screen_row(s, 26), "");
}

}  // namespace
