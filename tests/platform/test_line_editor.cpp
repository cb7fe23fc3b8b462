// The line editor's keys and the texts they leave, key by key (no terminal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/line_editor.h"

namespace {

using platform::EditStep;
using platform::LineEdit;

// A key as the console reads it: a code, or 0 and a scan code.
struct Key {
  // A plain key carries its character and keeps scan at -1. A special key has code 0 and the scan
  // code given in scan.
  char32_t code;
  int scan = -1;
};
const Key kLeft{0, 75}, kRight{0, 77}, kHome{0, 71}, kEnd{0, 79}, kDelete{0, 83}, kUp{0, 72}, kDown{0, 80},
    kPasteStart{0, platform::kScanPasteStart}, kPasteEnd{0, platform::kScanPasteEnd}, kF1{0, 59};
// Control keys are given by their codes: Ctrl-A is 1, Backspace 8, Tab 9, Enter 13 and Escape 27.
const Key kBackspace{8}, kTab{9}, kEnter{13}, kEscape{27}, kCtrlA{1}, kCtrlB{2}, kCtrlE{5}, kCtrlF{6},
    kCtrlK{11}, kCtrlN{14}, kCtrlP{16}, kCtrlU{21}, kCtrlW{23};

// The loop ends only because each decode_utf8 call moves pos forward. A call that fails adds no
// character, so bytes that do not decode are dropped.
std::u32string Chars(const std::string& utf8) {
  std::u32string chars;
  size_t pos = 0;
  char32_t ch = 0;
  while (pos < utf8.size()) {
    if (platform::decode_utf8(utf8, pos, ch)) chars.push_back(ch);
  }
  return chars;
}

std::string Utf8(const std::u32string& chars) {
  std::string text;
  for (char32_t ch : chars) platform::append_utf8(text, ch);
  return text;
}

// The keys of a text typed (UTF-8 in the test, one key per character).
std::vector<Key> Text(const std::string& s) {
  std::vector<Key> keys;
  for (char32_t ch : Chars(s)) keys.push_back({ch});
  return keys;
}

// a is taken by value, so each + builds a new list and the caller's list is left unchanged.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Key> operator+(std::vector<Key> a, const Key& b) {
  a.push_back(b);
  return a;
}

struct Result {
  std::string text;
  size_t cursor;
  EditStep step;
  int bells;
};

// Starts an empty line that holds at most max characters, with an optional history. Keys are fed
// in until a step other than Continue comes, so keys after Enter or Escape are ignored. The bell
// flag is cleared after each key, so each key that rings it counts once.
Result Edit(const std::vector<Key>& keys, size_t max = 255, const std::vector<std::u32string>* history = nullptr) {
  LineEdit e;
  platform::line_edit_start(e, U"", max, history);
  EditStep step = EditStep::Continue;
  int bells = 0;
  for (const Key& k : keys) {
    step = platform::line_edit_key(e, k.code, k.scan);
    if (e.bell) ++bells;
    e.bell = false;
    if (step != EditStep::Continue) break;
  }
  return {Utf8(e.text), e.cursor, step, bells};
}

TEST(LineEditor, KeysAndTheTextsTheyLeave) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string text;
    size_t cursor;
  };
  // Cursors count characters, not bytes. "one two" with three Lefts puts the cursor at 4, and
  // Ctrl-W then removes "one " and leaves "two" at 0. Inside a paste, CR and Tab become blanks and
  // Escape is dropped, so "x\ry\tz" arrives as "x y z".
  const std::vector<Case> cases = {
      {"typing", Text("Haus"), "Haus", 4},
      {"insertion in the middle", Text("abc") + kLeft + kLeft + Text("X"), "aXbc", 2},
      {"Home", Text("abc") + kHome + Text("X"), "Xabc", 1},
      {"Ctrl-A", Text("abc") + kCtrlA + Text("X"), "Xabc", 1},
      {"End", Text("abc") + kHome + kEnd + Text("X"), "abcX", 4},
      {"Ctrl-E", Text("abc") + kCtrlA + kCtrlE + Text("X"), "abcX", 4},
      {"Ctrl-B and Ctrl-F", Text("abc") + kCtrlB + kCtrlB + kCtrlF + Text("X"), "abXc", 3},
      {"Left stops at the start", Text("ab") + kLeft + kLeft + kLeft + Text("X"), "Xab", 1},
      {"Right stops at the end", Text("ab") + kRight + Text("c"), "abc", 3},
      {"Backspace", Text("abcd") + kLeft + kLeft + kBackspace, "acd", 1},
      {"Backspace at the start", Text("ab") + kHome + kBackspace, "ab", 0},
      {"Delete", Text("abcd") + kLeft + kLeft + kDelete, "abd", 2},
      {"Delete at the end", Text("ab") + kDelete, "ab", 2},
      {"Ctrl-U", Text("abcd") + kLeft + kLeft + kCtrlU, "cd", 0},
      {"Ctrl-K", Text("abcd") + kLeft + kLeft + kCtrlK, "ab", 2},
      {"Ctrl-W with blanks behind the word", Text("one two  ") + kCtrlW, "one ", 4},
      {"Ctrl-W in the middle", Text("one two") + kLeft + kLeft + kLeft + kCtrlW, "two", 0},
      {"Tab becomes a blank", Text("a") + kTab + Text("b"), "a b", 3},
      {"other control keys do nothing", Text("a") + Key{3 + 4} + kF1 + Key{127} + Text("b"), "ab", 2},
      {"pasted text taken whole", Text("<") + kPasteStart + Text("x\ry\tz") + Key{27} + kPasteEnd + Text(">"),
       "<x y z>", 7},
      {"pasted text in the middle", Text("ab") + kLeft + kPasteStart + Text("12") + kPasteEnd, "a12b", 3},
      {"characters beyond code page 437, counted as characters", Text("Zähler €5") + kLeft + Text("„"),
       "Zähler €„5", 9},
      {"glyphs of control codes are characters", Text("☺←") + kBackspace + Text("♪"), "☺♪", 2},
      {"C1 controls do nothing", Text("a") + Key{0x85} + Key{0x9B} + Text("b"), "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Enter is added to each case, so every case must end with the Enter step and with no bell.
    const Result r = Edit(c.keys + kEnter);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.cursor, c.cursor);
    EXPECT_EQ(r.step, EditStep::Enter);
    EXPECT_EQ(r.bells, 0);
  }
}

TEST(LineEditor, EnterAndEscapeEndTheEditing) {
  EXPECT_EQ(Edit(Text("ab") + kEnter + Text("c")).text, "ab");
  // Escape ends editing but keeps the text and the cursor: after "abc" and one Left, the cursor is
  // at 2. The x after Escape is ignored.
  const Result escaped = Edit(Text("abc") + kLeft + kEscape + Text("x"));
  EXPECT_EQ(escaped.step, EditStep::Escape);
  EXPECT_EQ(escaped.text, "abc");
  EXPECT_EQ(escaped.cursor, 2u);
  // Inside a paste neither ends it.
  EXPECT_EQ(Edit(std::vector<Key>{kPasteStart} + Text("a\rb")).step, EditStep::Continue);
}

TEST(LineEditor, TheLimitRingsTheBellAndTakesNothingMore) {
  // With a limit of 4, "e" and "f" are refused, and each rings once: 2 bells.
  Result r = Edit(Text("abcdef"), 4);
  EXPECT_EQ(r.text, "abcd");
  EXPECT_EQ(r.bells, 2);
  // Inserting in the middle of a full line takes nothing either.
  r = Edit(Text("abcd") + kHome + Text("X"), 4);
  EXPECT_EQ(r.text, "abcd");
  EXPECT_EQ(r.bells, 1);
  // A paste past the limit: one bell for the whole paste.
  r = Edit(std::vector<Key>{kPasteStart} + Text(std::string(100, 'p')) + kPasteEnd, 10);
  EXPECT_EQ(r.text, std::string(10, 'p'));
  EXPECT_EQ(r.bells, 1);
}

TEST(LineEditor, UpAndDownGoThroughTheEarlierLines) {
  // The history runs from oldest to newest, so the first Up shows the last entry.
  const std::vector<std::u32string> history = {U"first", U"zweite Zeile äö"};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string text;
  };
  // Going Down past the newest entry brings back the line being typed, "dra", which was kept while
  // the history was shown.
  const std::vector<Case> cases = {
      {"Up: the newest", {kUp}, "zweite Zeile äö"},
      {"Up twice: the oldest", {kUp, kUp}, "first"},
      {"Up past the oldest stays there", {kUp, kUp, kUp}, "first"},
      {"Ctrl-P", {kCtrlP}, "zweite Zeile äö"},
      {"Down back to the line being typed", Text("dra") + kUp + kUp + kDown + kDown, "dra"},
      {"Ctrl-N", Text("x") + kCtrlP + kCtrlN, "x"},
      {"Down at the newest does nothing", Text("x") + kDown, "x"},
      {"an earlier line can be edited", std::vector<Key>{kUp} + kBackspace + Text("ü"), "zweite Zeile äü"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Edit(c.keys + kEnter, 255, &history);
    EXPECT_EQ(r.text, c.text);
    // After Up, Down or typing, the cursor stands at the end of the text, counted in characters.
    EXPECT_EQ(r.cursor, Chars(c.text).size());
  }
  // Without a history Up does nothing.
  EXPECT_EQ(Edit(Text("a") + kUp + kEnter).text, "a");
}

}  // namespace
