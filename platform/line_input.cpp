// The console's line reads.
#include "platform/line_input.h"

#include <unistd.h>

#include <algorithm>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/line_view.h"
#include "platform/terminal.h"
#include "platform/transcript.h"

namespace platform {

namespace {

// Bracketed paste while a line is read on a terminal: pasted text comes
// between two marks, so that its line breaks do not end the line.
struct PasteMarks {
  explicit PasteMarks(Console& c) : con(c), on(c.mode == ConsoleMode::Terminal) {
    if (on) con.out += "\x1b[?2004h";
  }
  ~PasteMarks() {
    if (on) con.out += "\x1b[?2004l";
  }
  PasteMarks(const PasteMarks&) = delete;
  PasteMarks& operator=(const PasteMarks&) = delete;
  Console& con;
  bool on;
};

// While a line is edited the transcript waits for the answer.
struct Editing {
  explicit Editing(Console& c) : con(c) { con.editing = true; }
  ~Editing() { con.editing = false; }
  Editing(const Editing&) = delete;
  Editing& operator=(const Editing&) = delete;
  Console& con;
};

std::u32string to_chars(const Console& con, const std::string& text) {
  std::u32string chars;
  if (con.lines_utf8) {
    size_t pos = 0;
    while (pos < text.size()) {
      char32_t ch = 0;
      if (!decode_utf8(text, pos, ch)) ch = U'?';
      chars.push_back(ch);
    }
  } else {
    for (char c : text) chars.push_back(cp437_to_unicode(static_cast<uint8_t>(c)));
  }
  return chars;
}

std::string from_chars(const Console& con, const std::u32string& chars) {
  std::string text;
  for (char32_t ch : chars) {
    if (con.lines_utf8) {
      append_utf8(text, ch);
    } else {
      const int code = unicode_to_cp437_exact(ch);
      text.push_back(static_cast<char>(code >= 0 ? code : '?'));
    }
  }
  return text;
}

// The character a plain key stands for. A line in UTF-8 takes the typed
// character itself; a line in code page 437, and a typed C1 control, the
// character of the key's code page 437 code (keys.h: "?" without a form,
// never a control key).
char32_t typed_char(const Console& con, int code) {
  const char32_t ch = con.key_char;
  if (ch < 0x80) return static_cast<char32_t>(code);
  if (con.lines_utf8 && ch >= 0xA0) return ch;
  return cp437_to_unicode(static_cast<uint8_t>(code));
}

// On a terminal without escape sequences the cursor stays at the end of the
// line: the keys that move it or change the text before it do nothing.
bool plain_key(char32_t code, int scan) {
  if (code == 0) return scan == kScanUp || scan == kScanDown || scan == kScanPasteStart || scan == kScanPasteEnd;
  if (code >= 32) return true;
  switch (code) {
    case kKeyBackspace:
    case kKeyTab:
    case kKeyEnter:
    case kKeyEscape:
    case kKeyCtrlN:
    case kKeyCtrlP:
    case kKeyCtrlU:
    case kKeyCtrlW:
      return true;
    default:
      return false;
  }
}

// The plain echo: what differs between the echoed and the current text, as
// backspace, blank, backspace per character taken back and the glyphs of
// the characters added.
void echo_plain(Console& con, std::u32string& echoed, const std::u32string& text) {
  const size_t common = common_length(echoed, text);
  std::string& out = con.transcript.out;
  for (size_t i = common; i < echoed.size(); ++i) out += "\b \b";
  for (size_t i = common; i < text.size(); ++i) {
    const int code = unicode_to_cp437_exact(text[i]);
    if (code >= 0) {
      append_glyph(out, static_cast<uint8_t>(code), con.charset);
    } else {
      append_wide_glyph(out, text[i], con.charset);
    }
  }
  echoed = text;
}

// A line from batch input, shown as if typed.
void read_batch_line(Console& con, LineRead& read) {
  std::string line = con_next_batch_line(con);
  size_t count = 0;
  if (!con.lines_utf8) {
    if (line.size() > con.max_line_length) line.resize(con.max_line_length);
    con_write(con, line);
    count = line.size();
  } else {
    // The limit counts characters; the echo shows each as code page 437
    // has it, or as itself.
    size_t pos = 0;
    while (pos < line.size() && count < con.max_line_length) {
      char32_t ch = 0;
      if (!decode_utf8(line, pos, ch)) ch = '?';
      con_put_char(con, ch);
      ++count;
    }
    line.resize(pos);
  }
  con_writeln(con);
  con.offered.clear();
  read.escaped = false;
  read.cursor = count;
  read.text = std::move(line);
}

// A line typed on a terminal keyboard, with the line editor.
void read_line_from_keys(Console& con, LineRead& read) {
  const bool resuming = read.escaped;
  read.escaped = false;
  RawKeyboard raw(con);
  PasteMarks paste(con);
  // A question written over the line was taken back: the answer goes on in
  // a line of its own in the transcript.
  if (resuming && con.transcript_fd >= 0) transcript_finish(con);
  Editing editing(con);
  const bool plain = con.mode == ConsoleMode::Transcript;
  const bool echo = plain && con.transcript_fd >= 0 && ::isatty(con.transcript_fd) == 1;
  std::u32string echoed;

  // Up reaches the offered lines first, then the earlier answers.
  std::vector<std::u32string> recall = con.history;
  recall.insert(recall.end(), con.offered.rbegin(), con.offered.rend());
  LineEdit e;
  line_edit_start(e, to_chars(con, read.text), con.max_line_length, &recall);
  if (!plain) e.cursor = std::min(read.cursor, e.text.size());
  LineView view = line_view_start(con, e.text);
  line_view_update(con, view, e.text, e.cursor);
  if (echo) echo_plain(con, echoed, e.text);

  EditStep step = EditStep::Continue;
  while (step == EditStep::Continue) {
    const int code = con_read_key(con);
    const int scan = code == 0 ? con_read_key(con) : -1;
    const char32_t key = code > 0 ? typed_char(con, code) : 0;
    if (plain && !plain_key(key, scan)) continue;
    step = line_edit_key(e, key, scan);
    if (e.bell) {
      if (plain) {
        if (echo) con.transcript.out += '\a';
      } else {
        con_put(con, 7);
      }
      e.bell = false;
    }
    // A paste comes as many keys at once: the screen follows once they are in.
    if (step == EditStep::Continue && !con.keybuf.empty()) continue;
    line_view_update(con, view, e.text, step == EditStep::Continue ? e.cursor : e.text.size());
    if (echo) echo_plain(con, echoed, e.text);
  }

  con.editing = false;
  if (con.transcript_fd >= 0 && !con.progress) transcript_answer(con, e.text, echo);
  read.text = from_chars(con, e.text);
  read.cursor = e.cursor;
  read.escaped = step == EditStep::Escape;
  if (read.escaped) return;
  con.offered.clear();
  if (!e.text.empty() && (con.history.empty() || con.history.back() != e.text)) con.history.push_back(e.text);
  con_writeln(con);
}

}  // namespace

void con_offer_lines(Console& con, const std::vector<std::string>& lines) {
  con.offered.clear();
  for (const std::string& line : lines) {
    std::u32string chars = to_chars(con, line);
    if (chars.size() > con.max_line_length) chars.resize(con.max_line_length);
    con.offered.push_back(std::move(chars));
  }
}

std::string con_read_line(Console& con) {
  LineRead read;
  do {
    con_edit_line(con, read);
  } while (read.escaped);
  return read.text;
}

void con_edit_line(Console& con, LineRead& read) {
  if (con.key_tty) {
    read_line_from_keys(con, read);
  } else {
    read_batch_line(con, read);
  }
}

bool con_edit_line_or_end(Console& con, LineRead& read) {
  try {
    con_edit_line(con, read);
    return true;
  } catch (const ProgramExit& exit) {
    if (!exit.end_of_input) throw;
    return false;
  }
}

}  // namespace platform
