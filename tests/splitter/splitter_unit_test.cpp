// The splitter's file numbers and error texts.
#include <gtest/gtest.h>

#include "splitter/koven.h"

namespace {

// UPDATE steps one decimal digit in place and returns true only on the wrap from '9' to '0', the
// carry into the next digit.
TEST(Update, StepsADigitAndTellsTheCarry) {
  const std::tuple<char, char, bool> cases[] = {{'0', '1', false}, {'4', '5', false}, {'8', '9', false}, {'9', '0', true}};
  for (auto [before, after, carry] : cases) {
    char ch = before;
    EXPECT_EQ(carry, splitter::UPDATE(ch)) << before;
    EXPECT_EQ(after, ch);
  }
}

// advance_dest is called one step at a time up to each mark, so the carries at 009 to 010 and 099
// to 100 are both crossed.
TEST(AdvanceDest, CountsInDecimalAndStopsAt999) {
  auto s = std::make_unique<splitter::SplitterState>();
  EXPECT_EQ("KOVEN000.COD", s->DEST);
  const std::pair<int, const char*> marks[] = {{1, "KOVEN001.COD"}, {10, "KOVEN010.COD"}, {99, "KOVEN099.COD"},
                                               {100, "KOVEN100.COD"}, {999, "KOVEN999.COD"}};
  int done = 0;
  for (auto [n, name] : marks) {
    while (done < n) {
      splitter::advance_dest(*s);
      ++done;
    }
    EXPECT_EQ(name, s->DEST);
    EXPECT_FALSE(s->names_used_up);
  }
  // The step after KOVEN999.COD sets names_used_up and leaves DEST unchanged instead of wrapping
  // to KOVEN000.COD.
  splitter::advance_dest(*s);  // after the 1000th file: no name left
  EXPECT_TRUE(s->names_used_up);
  EXPECT_EQ("KOVEN999.COD", s->DEST);
}

TEST(ErrorMessages, TextForEveryCode) {
  EXPECT_EQ("No Error", splitter::get_error_message(0));
  EXPECT_EQ("Not enough memory available on heap", splitter::get_error_message(1));
  EXPECT_EQ("I/O-error with file", splitter::get_error_message(2));
  EXPECT_EQ("No (or corrupted) Sprite file", splitter::get_error_message(4));
  EXPECT_EQ("Fileerror: Disk full", splitter::get_error_message(7));
}

}  // namespace
