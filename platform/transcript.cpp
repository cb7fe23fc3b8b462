// The transcript of the console.
#include "platform/transcript.h"

#include <algorithm>

#include "platform/console_state.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// Printable ASCII is itself in every character set.
inline bool plain_ascii(char c) { return c >= 32 && c < 127; }

void send(Console& con, size_t from) {
  const std::string& text = con.transcript.text;
  const std::u32string& wide = con.transcript.wide;
  std::string& out = con.transcript.out;
  size_t i = from;
  while (i < text.size()) {
    // A run of printable ASCII without a character it stands for, in one go.
    size_t run = i;
    while (run < text.size() && plain_ascii(text[run]) && (run >= wide.size() || wide[run] == 0)) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i == text.size()) break;
    if (i < wide.size() && wide[i] != 0) {
      append_wide_glyph(out, wide[i], con.charset);
    } else {
      append_glyph(out, static_cast<uint8_t>(text[i]), con.charset);
    }
    ++i;
  }
}

void end_line(Console& con) {
  TranscriptLine& t = con.transcript;
  send(con, t.sent);
  con.transcript.out.push_back('\n');
  t.text.clear();
  t.wide.clear();
  t.pos = 0;
  t.sent = 0;
}

void end_line_with_text(Console& con) {
  if (!con.transcript.text.empty()) end_line(con);
  con.transcript.pos = 0;
}

// Anything transcript_put takes: controls, a place inside the line or
// behind it, a character that stands for another.
void put_at(Console& con, uint8_t c) {
  TranscriptLine& t = con.transcript;
  const size_t col0 = static_cast<size_t>(con.screen.col - 1);
  switch (c) {
    case 7:
      return;
    case 8:
      if (col0 > 0 && t.pos > 0) --t.pos;
      return;
    case 10:
      end_line(con);
      t.pos = col0;  // a line feed keeps the column
      return;
    case 13:
      t.pos -= std::min(t.pos, col0);
      return;
    default:
      break;
  }
  if (t.pos < t.sent) {
    // The part already written out cannot be taken back: a new line.
    const size_t pos = t.pos;
    end_line(con);
    t.pos = pos;
  }
  if (t.pos == t.text.size()) {
    t.text.push_back(static_cast<char>(c));
  } else if (t.pos > t.text.size()) {
    t.text.resize(t.pos, ' ');
    t.text.push_back(static_cast<char>(c));
  } else {
    t.text[t.pos] = static_cast<char>(c);
  }
  // wide holds no more than up to its last character that stands for another.
  const char32_t stands_for = con.screen.next_wide;
  if (stands_for != 0 || t.pos < t.wide.size()) {
    if (t.wide.size() <= t.pos) t.wide.resize(t.pos + 1, 0);
    t.wide[t.pos] = stands_for;
  }
  ++t.pos;
}

}  // namespace

void transcript_put(Console& con, uint8_t c) {
  TranscriptLine& t = con.transcript;
  // The common case: a character at the end of the line, as itself.
  if (c > 13 && t.pos == t.text.size() && t.pos >= t.sent && t.pos >= t.wide.size() && con.screen.next_wide == 0) {
    t.text.push_back(static_cast<char>(c));
    ++t.pos;
    return;
  }
  put_at(con, c);
}

void transcript_goto(Console& con, int col, int line) {
  TranscriptLine& t = con.transcript;
  if (line != con.screen.line) {
    end_line_with_text(con);
    t.pos = static_cast<size_t>(col - 1);
  } else {
    const long pos = static_cast<long>(t.pos) + col - con.screen.col;
    t.pos = static_cast<size_t>(std::max(0L, pos));
  }
}

void transcript_clear(Console& con) { end_line_with_text(con); }

void transcript_clear_eol(Console& con) {
  TranscriptLine& t = con.transcript;
  if (t.text.size() > t.pos) t.text.resize(std::max(t.pos, t.sent));
  if (t.wide.size() > t.text.size()) t.wide.resize(t.text.size());
}

void transcript_send_partial(Console& con) {
  send(con, con.transcript.sent);
  con.transcript.sent = con.transcript.text.size();
}

void transcript_finish(Console& con) {
  if (!con.transcript.text.empty()) end_line(con);
}

}  // namespace platform

namespace platform {

void transcript_answer(Console& con, std::u32string_view text, bool shown) {
  for (char32_t ch : text) {
    const int code = unicode_to_cp437_exact(ch);
    con.screen.next_wide = code >= 0 ? 0 : ch;
    transcript_put(con, static_cast<uint8_t>(code >= 0 ? code : '?'));
  }
  con.screen.next_wide = 0;
  if (shown) con.transcript.sent = con.transcript.text.size();
}

void transcript_write_out(Console& con) {
  std::string& out = con.transcript.out;
  // A failure means the output is gone (a closed pipe, a full disk): the
  // dialogue on the terminal goes on.
  if (con.transcript_fd >= 0) write_all(con.transcript_fd, out.data(), out.size());
  out.clear();
}

}  // namespace platform
