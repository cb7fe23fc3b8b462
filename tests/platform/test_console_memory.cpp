// The console in Memory mode: every operation on the model, and the answers
// from ConsoleOptions::input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/line_input.h"
#include "tests/platform/end_of_input_text.h"

namespace {

using namespace platform;

// Open can be called again on the same Console, so a test that needs answers reopens it with input
// after SetUp has opened it with none.
struct MemoryConsole : ::testing::Test {
  std::unique_ptr<Console> owner = std::make_unique<Console>();
  Console& con = *owner;
  void Open(std::string input = {}) {
    console_open(con, {.detect = false, .mode = ConsoleMode::Memory, .input = std::move(input),
                       .end_of_input = kEndOfInputText});
  }
  void SetUp() override { Open(); }
  // Trailing blanks are not part of a row: cleared rows compare equal to "", and "second" remains
  // after a clear to end of line.
  std::string Row(int line) { return screen_row(con.screen, line); }
};

TEST_F(MemoryConsole, WritesAndPositions) {
  con_write(con, "abc");
  EXPECT_EQ(con_col(con), 4);
  EXPECT_EQ(con_line(con), 1);
  con_writeln(con, "def");
  EXPECT_EQ(con_col(con), 1);
  EXPECT_EQ(con_line(con), 2);
  // con_goto takes the column first, then the line, both counted from 1. Writing 'x' at column 10
  // leaves the cursor at column 11.
  con_goto(con, 10, 5);
  con_put(con, 'x');
  EXPECT_EQ(Row(1), "abcdef");
  EXPECT_EQ(Row(5), std::string(9, ' ') + "x");
  EXPECT_EQ(con_col(con), 11);
  EXPECT_EQ(con_line(con), 5);
}

TEST_F(MemoryConsole, ClearAndClearToEndOfLine) {
  con_writeln(con, "first");
  con_write(con, "second line");
  con_goto(con, 7, 2);
  // Clearing from column 7 cuts "second line" down to "second" and leaves the cursor where it was.
  con_clear_eol(con);
  EXPECT_EQ(Row(2), "second");
  EXPECT_EQ(con_col(con), 7);
  con_clear(con);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(con_col(con), 1);
  EXPECT_EQ(con_line(con), 1);
}

TEST_F(MemoryConsole, NumbersAreRightAligned) {
  struct Case {
    long value;
    int width;
    const char* shown;
  };
  // The width is a minimum, so 123456 at width 5 keeps all six digits. Width 0 adds no padding,
  // and the minus sign counts toward the width.
  const Case cases[] = {
      {345, 5, "  345"}, {0, 5, "    0"}, {12345, 5, "12345"}, {123456, 5, "123456"},
      {-7, 3, " -7"},    {42, 0, "42"},    {100, 3, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    con_clear(con);
    con_write_number(con, c.value, c.width);
    EXPECT_EQ(Row(1), c.shown);
  }
}

TEST_F(MemoryConsole, HighIntensityPerCellAndBack) {
  con_write(con, "a");
  con_high(con);
  con_write(con, "bc");
  con_normal(con);
  con_write(con, "d");
  const bool expected[] = {false, true, true, false};
  for (int col = 1; col <= 4; ++col) EXPECT_EQ(screen_cell(con.screen, col, 1).bright, expected[col - 1]) << col;
}

TEST_F(MemoryConsole, ProgressOutputReachesTheModel) {
  con_write(con, "OLD");
  const int col = con_col(con);
  con_progress(con, true);
  con_write_number(con, 14, 5);
  con_goto(con, col, 1);
  con_progress(con, false);
  // The number written while progress is on is in the model: 14 at width 5 after "OLD" gives "OLD
  // 14". The goto back to column 4 lets the later text overwrite it.
  EXPECT_EQ(Row(1), "OLD   14");
  con_write(con, " | ALT: x");
  EXPECT_EQ(Row(1), "OLD | ALT: x");
}

TEST_F(MemoryConsole, ControlsInTextActAsOnDos) {
  con_write(con, std::string("ab\bX\r\nc\nd\a", 10));
  EXPECT_EQ(Row(1), "aX");
  EXPECT_EQ(Row(2), "c");
  EXPECT_EQ(Row(3), " d");
}

TEST_F(MemoryConsole, KeysTakeTheFirstCharacterOfEachLine) {
  // Each key read consumes one whole input line, whether it ends in LF or CR LF.
  Open("y\n\nno\r\n\x84\n");
  EXPECT_EQ(con_read_key(con), 'y');
  EXPECT_EQ(con_read_key(con), 13);  // an empty line is Enter
  EXPECT_EQ(con_read_key(con), 'n');
  EXPECT_EQ(con_read_key(con), 0x84);  // code page 437 as it stands
  // After four keys the position is at the end of the input, so the rest of each line was skipped.
  EXPECT_EQ(con.input_pos, con.input.size());
  EXPECT_EQ(Row(1), "");  // no echo
}

TEST_F(MemoryConsole, LinesAreEchoedAsIfTyped) {
  Open("first answer\r\nsecond\nlast without line end");
  con_write(con, "Q: ");
  con_high(con);
  EXPECT_EQ(con_read_line(con), "first answer");
  con_normal(con);
  EXPECT_EQ(Row(1), "Q: first answer");
  EXPECT_TRUE(screen_cell(con.screen, 4, 1).bright);
  EXPECT_EQ(con_col(con), 1);
  EXPECT_EQ(con_line(con), 2);
  EXPECT_EQ(con_read_line(con), "second");
  EXPECT_EQ(con_read_line(con), "last without line end");
  EXPECT_EQ(Row(3), "last without line end");
}

TEST_F(MemoryConsole, OnlyTheFirst255CharactersCount) {
  Open(std::string(300, 'x') + "\n");
  EXPECT_EQ(con_read_line(con), std::string(255, 'x'));
  // The echo wraps over four lines: 80 + 80 + 80 + 15.
  EXPECT_EQ(Row(4), std::string(15, 'x'));
  EXPECT_EQ(con_line(con), 5);
}

TEST_F(MemoryConsole, EndOfInputStopsTheProgram) {
  Open("only\n");
  EXPECT_EQ(con_read_line(con), "only");
  // Once the input is used up, both a line read and a key read must throw the same ProgramExit,
  // the second time as well as the first.
  for (int which = 0; which < 2; ++which) {
    try {
      if (which == 0) {
        con_read_line(con);
      } else {
        con_read_key(con);
      }
      FAIL() << "no ProgramExit";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, kEndOfInputExit);
      // kEndOfInputText holds code page 437 bytes, and kEndOfInputGerman is UTF-8. The expected
      // message is therefore the two halves joined by a newline, with the German half converted.
      EXPECT_EQ(e.message, std::string(kEndOfInputEnglish) + "\n" + kEndOfInputGerman);
    }
  }
}

TEST_F(MemoryConsole, EmptyInputEndsAtTheFirstRead) {
  EXPECT_THROW(con_read_key(con), ProgramExit);
}

TEST_F(MemoryConsole, ScrollAtLine25) {
  for (int i = 1; i <= 30; ++i) con_writeln(con, "line " + std::to_string(i));
  EXPECT_EQ(con_line(con), 25);
  EXPECT_EQ(Row(1), "line 7");
  EXPECT_EQ(Row(24), "line 30");
}

}  // namespace
