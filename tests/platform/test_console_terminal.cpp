// The console on a real terminal: console_demo in a pseudo-terminal, the
// screen read back through libvterm.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/platform/end_of_input_text.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_file.h"

using namespace testsupport;

namespace {

const std::string kDemo = TEST_BIN_DIR "/console_demo";

// The glyph of every code page 437 code, 16 to a line.
const char* const kGlyphRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼", " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno", "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "áíóúñÑªº¿⌐¬½¼¡«»", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

std::vector<std::string> Utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

PtyOptions Demo(std::vector<std::string> args, std::vector<std::string> env = {}, int rows = 25, int cols = 80) {
  return {.program = kDemo, .args = std::move(args), .env = std::move(env), .rows = rows, .cols = cols};
}

// Runs the demo under the shell, standard input from a file of answers.
PtyOptions DemoWithInput(const std::string& mode, const std::string& input_file) {
  return {.program = "/bin/sh", .args = {"-c", "exec '" + kDemo + "' " + mode + " < '" + input_file + "'"}};
}


void EndWithKey(PtySession& s) {
  pty_send(s, "x");
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

TEST(ConsoleTerminal, EveryCodeShowsItsGlyphAndOnlyFourAreControls) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"glyphs"})));
  ASSERT_TRUE(pty_wait_for_text(s, "READY")) << pty_screen_text(s);
  for (int code = 0; code < 256; ++code) {
    if (code == 7 || code == 8 || code == 10 || code == 13) continue;
    const std::string want = Utf8Chars(kGlyphRows[code / 16])[static_cast<size_t>(code % 16)];
    const std::string got = pty_cell_text(s, code % 32 + 1, code / 32 + 1);
    EXPECT_EQ(got.empty() ? std::string(1, ' ') : got, want) << "code " << code;
  }
  EXPECT_EQ(pty_cell_text(s, 28, 1), "←");  // code 27
  // Bell, backspace, carriage return and line feed act.
  EXPECT_EQ(pty_row(s, 10), "aX");
  EXPECT_EQ(pty_row(s, 11), "92345");
  EXPECT_EQ(pty_row(s, 12), "abc");
  EXPECT_EQ(pty_row(s, 13), "   def");
  EXPECT_EQ(pty_row(s, 17), "bell::");
  EXPECT_GE(s.bells, 1);
  // An escape sequence in the data is shown and does nothing.
  EXPECT_EQ(pty_row(s, 14), "old text on line 14");
  EXPECT_EQ(pty_row(s, 15), "←[2J←[1;1H←[31mred←]0;title");
  EXPECT_EQ(pty_cell_text(s, 2, 1), "☺");
  // High intensity is bold, per cell.
  EXPECT_EQ(pty_row(s, 16), "normal BRIGHT normal");
  for (int col = 1; col <= 20; ++col) EXPECT_EQ(pty_cell_bold(s, col, 16), col >= 8 && col <= 13) << col;
  EXPECT_EQ(pty_cursor_line(s), 20);
  EXPECT_EQ(pty_cursor_col(s), 6);
  EndWithKey(s);
  // The text stays on the screen after the end, attributes reset.
  EXPECT_EQ(pty_row(s, 20), "READY");
  EXPECT_EQ(pty_row(s, 16), "normal BRIGHT normal");
}

TEST(ConsoleTerminal, BeforeTheFirstClearTheOutputIsAPlainStream) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"stream"})));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_EQ(pty_row(s, 1), "");
  EXPECT_EQ(pty_row(s, 2), "Stream line 1 äöü");
  EXPECT_EQ(pty_row(s, 3), "bright and normal");
  EXPECT_TRUE(pty_cell_bold(s, 1, 3));
  EXPECT_FALSE(pty_cell_bold(s, 8, 3));
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "─";
  EXPECT_EQ(pty_row(s, 4), rule);
  EXPECT_EQ(pty_row(s, 5), "tab○ esc←[2J end");
  EXPECT_EQ(pty_cursor_line(s), 6);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  EXPECT_EQ(pty_terminal_oddities(s), "");
}

// A program that ends in stream mode with high intensity on leaves the
// terminal in normal intensity: what the shell writes next is not bold.
TEST(ConsoleTerminal, StreamModeEndsInNormalIntensity) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"stream-bright"})));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_EQ(pty_row(s, 2), "bright at the end");
  EXPECT_TRUE(pty_cell_bold(s, 1, 2));
  EXPECT_EQ(pty_terminal_oddities(s), "");
}

TEST(ConsoleTerminal, KeysGiveCodesAndScanCodes) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {std::string(keys::kUp), "key 0 72"},      {std::string(keys::kDown), "key 0 80"},
      {std::string(keys::kLeft), "key 0 75"},    {std::string(keys::kRight), "key 0 77"},
      {std::string(keys::kHome), "key 0 71"},    {std::string(keys::kEnd), "key 0 79"},
      {"\x1bOH", "key 0 71"},                    {std::string(keys::kInsert), "key 0 82"},
      {std::string(keys::kDelete), "key 0 83"},  {std::string(keys::kPageUp), "key 0 73"},
      {std::string(keys::kPageDown), "key 0 81"}, {std::string(keys::kF1), "key 0 59"},
      {std::string(keys::kF5), "key 0 63"},      {std::string(keys::kF10), "key 0 68"},
      {"\x1b[1;5A", "key 0 72"},                 {"\x1b[[A", "key 0 59"},
      {"ä", "key 132"},                          {"ß", "key 225"},
      {"€", "key 63"},                           {std::string(keys::kBackspace), "key 8"},
      {std::string(keys::kEnter), "key 13"},     {std::string(keys::kEscape), "key 27"},
      {"a", "key 97"},
  };
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"keys"})));
  ASSERT_TRUE(pty_wait_for_text(s, "KEYS"));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].shown);
    pty_send(s, cases[i].bytes);
    const int line = static_cast<int>(i) + 2;
    EXPECT_TRUE(pty_wait_until(s, [&] { return !pty_row(s, line).empty(); })) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, line), cases[i].shown);
  }
  pty_send(s, "q");
  ASSERT_TRUE(pty_wait_exit(s));
  EXPECT_EQ(pty_exit_code(s), 0);
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

TEST(ConsoleTerminal, LineEditorEchoesThroughTheModel) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"line"})));
  ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
  pty_send(s, "Hallo");
  pty_send(s, keys::kBackspace);
  pty_send(s, keys::kBackspace);
  pty_send(s, "ä");
  pty_send(s, keys::kLeft);  // the line is taken whole, wherever the cursor stands
  pty_send(s, keys::kEnter);
  ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 1), "Name: Halä");
  EXPECT_TRUE(pty_cell_bold(s, 7, 1));
  EXPECT_EQ(pty_row(s, 2), "got [Halä] length 4");
  EXPECT_EQ(pty_row(s, 3), "at 4,3");  // read after "at "
  EndWithKey(s);
}

// The editing keys as a terminal sends them: the text the line gets, and
// the line on the screen, which shows the same text.
TEST(ConsoleTerminal, EditingKeysAndTheTextsTheyLeave) {
  const std::string left(keys::kLeft);
  struct Case {
    std::string typed;
    std::string text;
  };
  const Case cases[] = {
      {"abc" + left + left + "X", "aXbc"},
      {"abc" + std::string(keys::kHome) + "X", "Xabc"},
      {"abc\x01X\x05Y", "XabcY"},  // Ctrl-A, Ctrl-E
      {"abc" + std::string(keys::kHome) + std::string(keys::kEnd) + "X", "abcX"},
      {"abcd" + left + left + std::string(keys::kBackspace), "acd"},
      {"abcd" + left + left + std::string(keys::kDelete), "abd"},
      {"abcd" + left + left + "\x15", "cd"},  // Ctrl-U
      {"abcd" + left + left + "\x0b", "ab"},  // Ctrl-K
      {"one two\x17x", "one x"},             // Ctrl-W
      {"a\tb", "a b"},
      {"(\x1b[200~pasted\rline\x1b[201~)", "(pasted line)"},
      {"Stra" + left + "\xC3\x9F" + std::string(keys::kRight) + "e", "Str\xC3\x9F" "ae"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PtySession s;
    ASSERT_TRUE(pty_start(s, Demo({"line"})));
    ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
    pty_send(s, c.typed);
    ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "Name: " + c.text; })) << pty_screen_text(s);
    pty_send(s, keys::kEnter);
    ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 2), "got [" + c.text + "] length " +
                                 std::to_string(c.text.size() - (c.text.find('\xC3') != std::string::npos)));
    EndWithKey(s);
  }
}

TEST(ConsoleTerminal, LineEditorKeeps255CharactersAndErasesAcrossTheWrap) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"line"})));
  ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
  // 74 characters fill line 1 up to column 80; one more wraps; erase it and one more.
  pty_send(s, std::string(75, 'a'));
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 2) == "a"; })) << pty_screen_text(s);
  pty_send(s, std::string(keys::kBackspace) + std::string(keys::kBackspace));
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "Name: " + std::string(73, 'a'); }))
      << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 2), "");
  pty_send(s, std::string(300, 'b'));
  pty_send(s, keys::kEnter);
  ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, "length 255")) << pty_screen_text(s);
  // "Name: ", 73 a and 182 b: 261 characters, 80 + 80 + 80 + 21; the rest rang the bell.
  EXPECT_EQ(pty_row(s, 4), std::string(21, 'b'));
  EXPECT_GE(s.bells, 1);
  EndWithKey(s);
}

// A typed character is edited as itself: a line in UTF-8 keeps it; a line
// in code page 437 shows the "?" it becomes at once. A character whose code
// page 437 code is a control code (the glyph "☺" is code 1, Ctrl-A) is text.
TEST(ConsoleTerminal, TypedCharactersInTheLinesCodePage) {
  const std::string left(keys::kLeft);
  struct Case {
    std::vector<std::string> args;
    std::string typed;
    std::string shown;
    std::string got;
  };
  const Case cases[] = {
      {{"line", "utf8"}, "Preis 5 €" + left + left + "„", "Preis 5„ €", "got [Preis 5„ €] length 10"},
      {{"line", "utf8"}, "ab☺" + left + "←c", "ab←c☺", "got [ab←c☺] length 5"},
      {{"line"}, "5 €ä☺", "5 ?ä?", "got [5 ?ä?] length 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.got);
    PtySession s;
    ASSERT_TRUE(pty_start(s, Demo(c.args)));
    ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
    pty_send(s, c.typed);
    ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "Name: " + c.shown; })) << pty_screen_text(s);
    pty_send(s, keys::kEnter);
    ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
    EXPECT_EQ(pty_row(s, 2), c.got);
    EndWithKey(s);
  }
}

// A line longer than the screen (25 lines of 80): the cursor stays on the
// screen wherever it goes, and the characters around it are where it is.
TEST(ConsoleTerminal, ALineLongerThanTheScreenKeepsTheCursorInView) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"line", "long"})));
  ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
  // "Name: " and 2100 characters, a digit per tenth: 2106 cells, 27 lines.
  std::string text;
  for (int i = 0; i < 2100; ++i) text += static_cast<char>(i % 10 == 9 ? '0' + (i / 10) % 10 : 'a');
  pty_send(s, text);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_cursor_line(s) == 25 && pty_cursor_col(s) == 27; }))
      << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 25), text.substr(2100 - 26));
  // Home: the start of the text comes down into the first line, after the
  // blanks where "Name: " stood.
  pty_send(s, std::string(keys::kHome) + "X");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1).substr(0, 8) == "      Xa"; })) << pty_screen_text(s);
  EXPECT_EQ(pty_cursor_line(s), 1);
  EXPECT_EQ(pty_cursor_col(s), 8);
  EXPECT_EQ(pty_row(s, 2), text.substr(73, 80));
  // End: the end in view again, one character further on.
  pty_send(s, std::string(keys::kEnd) + "Z");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 25) == text.substr(2100 - 27) + "Z"; }))
      << pty_screen_text(s);
  EXPECT_EQ(pty_cursor_col(s), 29);
  pty_send(s, keys::kEnter);
  ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, "length 2102")) << pty_screen_text(s);
  EndWithKey(s);
}

// TERM=dumb: the transcript is what the terminal shows. A character taken
// back is erased where it stands, so the answer stays on its line as it
// was finally typed; keys that would move the cursor away from the end do
// nothing, Up brings back an earlier answer.
TEST(ConsoleTerminal, ThePlainEditorKeepsTheAnswerOnItsLine) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"line", "twice"}, {"TERM=dumb"})));
  ASSERT_TRUE(pty_wait_for_text(s, "Name:"));
  pty_send(s, "ab" + std::string(keys::kLeft) + "c" + std::string(keys::kBackspace) + "d" + "e");
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "Name: abde"; })) << pty_screen_text(s);
  pty_send(s, keys::kEnter);
  ASSERT_TRUE(pty_wait_for_text(s, "Again:")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 2), "got [abde] length 4");
  pty_send(s, "xyz" + std::string(keys::kUp) + std::string(keys::kBackspace) + std::string(keys::kBackspace));
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 3) == "Again: ab"; })) << pty_screen_text(s);
  pty_send(s, keys::kEnter);
  ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 4), "got [ab] length 2");
  EXPECT_EQ(pty_row(s, 5), "at 4,5");  // the model knows where the cursor is
  EndWithKey(s);
}

TEST(ConsoleTerminal, BatchInputOnATerminal) {
  const testsupport::TempFile input("a\n\n\xC3\xA4 more\n", "/tmp/console-input-");
  PtySession s;
  ASSERT_TRUE(pty_start(s, DemoWithInput("keys", input.path)));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 4);
  EXPECT_EQ(pty_row(s, 2), "key 97");
  EXPECT_EQ(pty_row(s, 3), "key 13");  // an empty line is Enter
  EXPECT_EQ(pty_row(s, 4), "key 132");
  EXPECT_TRUE(pty_wait_for_text(s, kEndOfInputEnglish)) << pty_screen_text(s);
  EXPECT_TRUE(pty_wait_for_text(s, kEndOfInputGerman));
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
}

TEST(ConsoleTerminal, BatchLineIsEchoedAsIfTyped) {
  const testsupport::TempFile input("Grüße\n", "/tmp/console-input-");
  PtySession s;
  ASSERT_TRUE(pty_start(s, DemoWithInput("line", input.path)));
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  EXPECT_EQ(pty_exit_code(s), 4);
  EXPECT_EQ(pty_row(s, 1), "Name: Grüße");
  EXPECT_EQ(pty_row(s, 2), "got [Grüße] length 5");
}

TEST(ConsoleTerminal, SignalsRestoreTheTerminal) {
  struct Case {
    const char* mode;
    int sig;
    bool by_key;  // Ctrl-C typed rather than sent
    int code;     // the exit code when the signal ends the input instead of the program
  };
  // A hang-up while a key or a line is read ends the input: the program
  // may finish its work. At any other moment it ends the program.
  const Case cases[] = {
      {"keys", SIGTERM, false, -1}, {"keys", SIGHUP, false, 4}, {"keys", SIGINT, true, -1},
      {"spin", SIGTERM, false, -1}, {"spin", SIGINT, true, -1},  {"spin", SIGHUP, false, -1},
      {"line", SIGHUP, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " signal " + std::to_string(c.sig));
    PtySession s;
    ASSERT_TRUE(pty_start(s, Demo({c.mode})));
    ASSERT_TRUE(pty_wait_until(s, [&] { return !pty_row(s, 1).empty(); }));
    if (std::string(c.mode) == "line") pty_send(s, "typed");
    if (c.by_key) {
      pty_send(s, keys::kCtrlC);
    } else {
      pty_signal(s, c.sig);
    }
    ASSERT_TRUE(pty_wait_exit(s));
    if (c.code >= 0) {
      EXPECT_EQ(pty_exit_code(s), c.code) << pty_screen_text(s);
      EXPECT_TRUE(pty_wait_for_text(s, kEndOfInputEnglish)) << pty_screen_text(s);
    } else {
      EXPECT_EQ(pty_exit_signal(s), c.sig);
    }
    EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  }
}

TEST(ConsoleTerminal, AMillionUpdatesOfOneCellCostFewDrawings) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"busy"})));
  ASSERT_TRUE(pty_wait_for_text(s, "DONE", 300)) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 1), "Working: 1000000");
  // Each drawing sends a few dozen bytes; one per update would be megabytes.
  EXPECT_LT(s.raw.size(), 200'000u);
  EndWithKey(s);
}

// During long work without a key read the screen still comes to the
// terminal, through con_tick.
TEST(ConsoleTerminal, LongWorkIsDrawnThroughTicks) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"work"})));
  // Drawn within tens of milliseconds; ten seconds leave room for a busy machine.
  ASSERT_TRUE(pty_wait_for_text(s, "WORKING", 10)) << pty_screen_text(s);
  pty_send(s, "\r");
  ASSERT_TRUE(pty_wait_for_text(s, "DONE")) << pty_screen_text(s);
  EndWithKey(s);
}

TEST(ConsoleTerminal, ShortTerminalScrollsAtItsLastLineAndRedrawsOnResize) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"lines", "30"}, {}, 24)));
  ASSERT_TRUE(pty_wait_for_text(s, "line 30")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 24), "line 30");
  EXPECT_EQ(pty_row(s, 1), "line 7");
  pty_resize(s, 20, 80);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "line 11"; })) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 20), "line 30");
  pty_send(s, "k");
  ASSERT_TRUE(pty_wait_for_text(s, "after key")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 20), "after key");
  EXPECT_EQ(pty_row(s, 19), "line 30");
  EndWithKey(s);
}

// A shorter terminal shows the lines that end with the cursor's line; a
// narrower one cuts them with "›"; growing back shows every line again.
TEST(ConsoleTerminal, SmallerTerminalShowsAViewOfTheWholeModel) {
  PtySession s;
  ASSERT_TRUE(pty_start(s, Demo({"lines", "30"}, {}, 25, 80)));
  ASSERT_TRUE(pty_wait_for_text(s, "line 30")) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 1), "line 6");
  pty_resize(s, 3, 7);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "line 28"; })) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 3), "line 30");
  // Six columns hold "line " and the cut mark.
  pty_resize(s, 5, 6);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "line \xE2\x80\xBA"; })) << pty_screen_text(s);
  EXPECT_EQ(pty_row(s, 5), "line \xE2\x80\xBA");
  EXPECT_EQ(pty_cursor_line(s), 5);
  EXPECT_EQ(pty_cursor_col(s), 6);
  pty_resize(s, 25, 80);
  ASSERT_TRUE(pty_wait_until(s, [&] { return pty_row(s, 1) == "line 6"; })) << pty_screen_text(s);
  for (int line = 1; line <= 25; ++line) EXPECT_EQ(pty_row(s, line), "line " + std::to_string(line + 5));
  pty_send(s, "k");
  ASSERT_TRUE(pty_wait_for_text(s, "after key")) << pty_screen_text(s);
  EndWithKey(s);
}

TEST(ConsoleTerminal, DetectionPicksTheTranscriptWithoutAUsableTerminal) {
  struct Case {
    std::vector<std::string> env;
    int rows, cols;
    const char* mode;
    const char* height;
  };
  const Case cases[] = {
      {{}, 25, 80, "mode Terminal", "height 25"},
      {{}, 24, 120, "mode Terminal", "height 25"},  // the model is 80 by 25 on any terminal
      {{"TERM=dumb"}, 25, 80, "mode Transcript", "height 25"},
      {{"TERM="}, 25, 80, "mode Transcript", "height 25"},
      {{}, 25, 79, "mode Terminal", "height 25"},
      {{}, 10, 40, "mode Terminal", "height 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.cols));
    PtySession s;
    ASSERT_TRUE(pty_start(s, Demo({"detect"}, c.env, c.rows, c.cols)));
    ASSERT_TRUE(pty_wait_for_text(s, "height")) << pty_screen_text(s);
    EXPECT_TRUE(pty_wait_for_text(s, c.mode)) << pty_screen_text(s);
    EXPECT_TRUE(pty_wait_for_text(s, c.height)) << pty_screen_text(s);
    EndWithKey(s);
  }
}

}  // namespace
