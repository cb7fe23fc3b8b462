// The translator built with larger limits (TRANSLATE_MAX_SYM, _WORD and
// _CHAR raised, see tests/translate/CMakeLists.txt) takes what the default
// build refuses.
#include <gtest/gtest.h>

#include <string>

#include "sentence_fixture.h"
#include "translate/sentence.h"
#include "translate/words.h"

namespace {

// The build fails unless it was made with the larger limits, so the expectations below cannot run
// against the default ones.
static_assert(maxSym == 4000 && maxWord == 1000 && maxChar == 120,
              "this test is built with the larger limits");

using LargeLimitsTest = SentenceFixture;

TEST_F(LargeLimitsTest, APieceOf600WordsWithLongWordsIsTranslated) {
  Start();
  Add("w", "v");
  Add(std::string(100, 'L'), "long");
  std::string piece;
  std::string expected;
  for (int n = 0; n < 300; ++n) {  // 600 words, 2500 characters
    // Position 150 puts the 100-character word in the middle, and position 299 ends the piece with
    // a full stop instead of a blank; expected mirrors both choices.
    piece += n == 150 ? std::string(100, 'L') : "w";
    piece += n == 299 ? "." : " ";
    expected += n == 150 ? "long" : "v";
    expected += n == 299 ? "." : " ";
  }
  Piece p;
  SetText(p.text, piece);
  EXPECT_EQ(TranslateSentence(t, p, true).text.view(), expected);
  EXPECT_TRUE(InputUsedUp());
}

TEST_F(LargeLimitsTest, TheRaisedLimitsStillHold) {
  Start();
  std::string many;
  // n runs from 0 through maxWord, so many holds maxWord + 1 characters (1001 here), alternating w
  // and full stop, one more than the raised limit.
  for (int n = 0; n <= maxWord; ++n) many += n % 2 ? "." : "w";
  WordEnds ends;
  EXPECT_FALSE(SplitWords(MakeLongString(many), ends));
}

}  // namespace
