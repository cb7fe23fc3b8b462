// A small program on the console, for the terminal tests: each mode shows
// one part of the console's behaviour and then, mostly, waits for a key.
//
//   console_demo glyphs    all 256 codes, controls, an escape in the data, bold
//   console_demo keys      shows the code of every key until "q"
//   console_demo line      reads a line with the line editor and shows it
//                          (after "utf8": in UTF-8; after "long": up to 3000
//                          characters; after "twice": two lines)
//   console_demo stream    lines before any clear (a plain stream), no key
//   console_demo lines N   writes N numbered lines after a clear, waits for a key
//   console_demo busy      shows a progress number a million times, then waits
//   console_demo spin      runs until a signal ends it
//   console_demo work      shows "WORKING" during long work (con_tick only)
//                          until a line is typed, then waits for a key
//   console_demo detect    shows the mode the console chose, waits for a key
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/line_input.h"
#include "tests/platform/end_of_input_text.h"

using namespace platform;

namespace {

void glyphs(Console& con) {
  con_clear(con);
  // Lines 1 to 8: code 32 * (line - 1) + (col - 1) at column col; the four
  // controls are left out here and shown acting below.
  for (int code = 0; code < 256; ++code) {
    if (code == 7 || code == 8 || code == 10 || code == 13) continue;
    con_goto(con, code % 32 + 1, code / 32 + 1);
    con_put(con, static_cast<uint8_t>(code));
  }
  con_goto(con, 1, 10);
  con_write(con, "ab\bX");              // backspace: "aX"
  con_goto(con, 1, 11);
  con_write(con, "12345\r9");           // carriage return: "92345"
  con_goto(con, 1, 12);
  con_write(con, "abc\ndef");           // line feed keeps the column
  con_goto(con, 1, 14);
  con_write(con, "old text on line 14");
  con_goto(con, 1, 15);
  con_write(con, "\x1b[2J\x1b[1;1H\x1b[31mred\x1b]0;title\a");  // only glyphs (and a bell)
  con_goto(con, 1, 16);
  con_write(con, "normal ");
  con_high(con);
  con_write(con, "BRIGHT");
  con_normal(con);
  con_write(con, " normal");
  con_goto(con, 1, 17);
  con_write(con, "bell:\a:");
  con_goto(con, 1, 20);
  con_write(con, "READY");
  con_read_key(con);
}

void keys(Console& con) {
  con_clear(con);
  con_writeln(con, "KEYS");
  for (;;) {
    const int key = con_read_key(con);
    con_write(con, "key ");
    con_write_number(con, key, 0);
    if (key == 0) {
      con_write(con, " ");
      con_write_number(con, con_read_key(con), 0);
    }
    con_writeln(con);
    if (key == 'q') return;
  }
}

// The text of a line read, and its length in characters.
void show_line(Console& con, const std::string& text) {
  con_write(con, "got [");
  long length = 0;
  if (con.lines_utf8) {
    size_t pos = 0;
    char32_t ch = 0;
    while (pos < text.size()) {
      con_put_char(con, decode_utf8(text, pos, ch) ? ch : U'?');
      ++length;
    }
  } else {
    con_write(con, text);
    length = static_cast<long>(text.size());
  }
  con_write(con, "] length ");
  con_write_number(con, length, 0);
  con_writeln(con);
}

void line(Console& con, bool twice) {
  con_clear(con);
  con_write(con, "Name: ");
  con_high(con);
  std::string text = con_read_line(con);
  con_normal(con);
  if (twice) {
    show_line(con, text);
    con_write(con, "Again: ");
    text = con_read_line(con);
  }
  show_line(con, text);
  con_write(con, "at ");
  con_write_number(con, con_col(con), 0);
  con_write(con, ",");
  con_write_number(con, con_line(con), 0);
  con_writeln(con);
  con_write(con, "DONE");
  con_read_key(con);
}

void stream(Console& con) {
  con_writeln(con);
  con_writeln(con, "Stream line 1 \x84\x94\x81");
  con_high(con);
  con_write(con, "bright");
  con_normal(con);
  con_writeln(con, " and normal");
  con_writeln(con, std::string(79, '\xC4'));
  con_write(con, "tab\x09 esc\x1b[2J end");
  con_writeln(con);
}

// Ends in stream mode with high intensity still on.
void stream_bright(Console& con) {
  con_writeln(con, "normal");
  con_high(con);
  con_write(con, "bright at the end");
}

void lines(Console& con, int n) {
  con_clear(con);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) con_writeln(con);
    con_write(con, "line ");
    con_write_number(con, i, 0);
  }
  con_read_key(con);
  con_writeln(con);
  con_write(con, "after key");
  con_read_key(con);
}

void busy(Console& con) {
  con_clear(con);
  con_write(con, "Working: ");
  const int col = con_col(con);
  con_progress(con, true);
  for (long i = 0; i <= 1'000'000; ++i) {
    con_goto(con, col, 1);
    con_write_number(con, i, 7);
    con_tick(con);
  }
  con_progress(con, false);
  con_writeln(con);
  con_write(con, "DONE");
  con_read_key(con);
}

void work(Console& con) {
  con_clear(con);
  con_write(con, "WORKING");
  // Long work: nothing but con_tick draws until input is waiting (the
  // terminal is in its line mode here, so that takes a typed line).
  pollfd waiting{con.in_fd, POLLIN, 0};
  while (::poll(&waiting, 1, 5) == 0) con_tick(con);
  con_writeln(con);
  con_write(con, "DONE");
  con_read_key(con);
}

void spin(Console& con) {
  con_clear(con);
  con_write(con, "SPINNING");
  con_flush(con);
  for (unsigned long i = 0;; ++i) {
    con_goto(con, 10, 1);
    con_put(con, static_cast<uint8_t>('0' + i % 10));
    con_tick(con);
  }
}

void detect(Console& con) {
  con_writeln(con, con.mode == ConsoleMode::Terminal ? "mode Terminal" : "mode Transcript");
  con_writeln(con, "height " + std::to_string(con.screen.height));
  con_read_key(con);
}

bool has_word(int argc, char** argv, const std::string& word) {
  for (int i = 2; i < argc; ++i) {
    if (argv[i] == word) return true;
  }
  return false;
}

void run(Console& con, const std::string& mode, int argc, char** argv) {
  if (mode == "glyphs") return glyphs(con);
  if (mode == "keys") return keys(con);
  if (mode == "line") return line(con, has_word(argc, argv, "twice"));
  if (mode == "stream") return stream(con);
  if (mode == "stream-bright") return stream_bright(con);
  if (mode == "lines") return lines(con, argc > 2 ? std::atoi(argv[2]) : 30);
  if (mode == "busy") return busy(con);
  if (mode == "spin") return spin(con);
  if (mode == "work") return work(con);
  if (mode == "detect") return detect(con);
  throw ProgramExit{2, "unknown mode " + mode};
}

}  // namespace

int main(int argc, char** argv) {
  Console con;
  try {
    console_open(con, {.end_of_input = kEndOfInputText,
                       .max_line_length = has_word(argc, argv, "long") ? 3000 : kMaxLineLength,
                       .lines_utf8 = has_word(argc, argv, "utf8")});
    run(con, argc > 1 ? argv[1] : "", argc, argv);
    console_close(con);
    return 0;
  } catch (const ProgramExit& e) {
    console_close(con);
    if (!e.message.empty()) std::fprintf(stderr, "%s\n", e.message.c_str());
    return e.code;
  }
}
