// The console's line editor.
#include "platform/line_editor.h"

#include <algorithm>
#include <limits>

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "platform/transcript.h"

namespace platform {

namespace {

constexpr size_t kNothingChanged = std::numeric_limits<size_t>::max();

constexpr int kTab = 9;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kCtrlA = 1, kCtrlB = 2, kCtrlE = 5, kCtrlF = 6, kCtrlK = 11, kCtrlN = 14, kCtrlP = 16,
              kCtrlU = 21, kCtrlW = 23;
constexpr int kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80,
              kScanDelete = 83;

// Where the edited text begins on the screen, as a linear position: line
// (may lie above the screen once it has scrolled) and column, and the
// screen's scroll count then.
struct Anchor {
  long line = 1;
  int col = 1;
  long scrolled = 0;
};

void take(LineEdit& e, uint8_t c) {
  if (e.text.size() >= e.max_length) {
    if (!e.paste_full) e.bell = true;
    if (e.pasting) e.paste_full = true;
    return;
  }
  e.text.insert(e.text.begin() + static_cast<long>(e.cursor), static_cast<char>(c));
  ++e.cursor;
}

void erase(LineEdit& e, size_t from, size_t to) {
  if (from >= to) return;
  e.text.erase(from, to - from);
  if (e.cursor > to) {
    e.cursor -= to - from;
  } else if (e.cursor > from) {
    e.cursor = from;
  }
}

void show_history(LineEdit& e, size_t pos) {
  if (e.history_pos == e.history->size()) e.draft = e.text;
  e.history_pos = pos;
  e.text = pos == e.history->size() ? e.draft : (*e.history)[pos];
  e.cursor = e.text.size();
}

EditStep scan_key(LineEdit& e, int scan) {
  switch (scan) {
    case kScanLeft:
      if (e.cursor > 0) --e.cursor;
      break;
    case kScanRight:
      if (e.cursor < e.text.size()) ++e.cursor;
      break;
    case kScanHome:
      e.cursor = 0;
      break;
    case kScanEnd:
      e.cursor = e.text.size();
      break;
    case kScanDelete:
      erase(e, e.cursor, std::min(e.cursor + 1, e.text.size()));
      break;
    case kScanUp:
      if (e.history != nullptr && e.history_pos > 0) show_history(e, e.history_pos - 1);
      break;
    case kScanDown:
      if (e.history != nullptr && e.history_pos < e.history->size()) show_history(e, e.history_pos + 1);
      break;
    case kScanPasteStart:
      e.pasting = true;
      e.paste_full = false;
      break;
    case kScanPasteEnd:
      e.pasting = false;
      e.paste_full = false;
      break;
    default:
      break;
  }
  return EditStep::Continue;
}

// The linear screen position of character i of the text.
void position_of(const Console& con, const Anchor& a, size_t i, long& line, int& col) {
  const long offset = a.col - 1 + static_cast<long>(i);
  line = a.line - (con.screen.scrolled - a.scrolled) + offset / Screen::width;
  col = static_cast<int>(offset % Screen::width) + 1;
}

Anchor anchor_before_cursor(const Console& con, size_t length) {
  const long linear = static_cast<long>(con.screen.line - 1) * Screen::width + (con.screen.col - 1) -
                      static_cast<long>(length);
  // Floor division: a start above the screen has a line of 0 or less.
  const long row = linear >= 0 ? linear / Screen::width : -((-linear + Screen::width - 1) / Screen::width);
  return {row + 1, static_cast<int>(linear - row * Screen::width) + 1, con.screen.scrolled};
}

void place(Console& con, const Anchor& a, size_t i) {
  long line = 0;
  int col = 1;
  position_of(con, a, i, line, col);
  // A cursor above the screen (in a line longer than the screen) shows on
  // the first line.
  con_goto(con, col, static_cast<int>(std::clamp(line, 1L, static_cast<long>(Screen::max_height))));
}

// Writes the text from character `from` on and blanks what is left of the
// old text beyond its new end.
void render(Console& con, const Anchor& a, const std::string& text, size_t from, size_t old_length) {
  long line = 0;
  int col = 1;
  if (from < text.size()) {
    position_of(con, a, from, line, col);
    if (line < 1) {  // skip what lies above the screen
      const size_t skip = static_cast<size_t>((1 - line) * Screen::width - (col - 1));
      from += skip;
    }
    if (from < text.size()) {
      place(con, a, from);
      for (size_t i = from; i < text.size(); ++i) con_put(con, static_cast<uint8_t>(text[i]));
    }
  }
  if (old_length > text.size()) {
    long last_line = 0;
    int last_col = 1;
    position_of(con, a, old_length - 1, last_line, last_col);
    position_of(con, a, text.size(), line, col);
    for (long l = std::max(line, 1L); l <= std::min(last_line, static_cast<long>(Screen::max_height)); ++l) {
      con_goto(con, l == line ? col : 1, static_cast<int>(l));
      con_clear_eol(con);
    }
  }
}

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

struct Editing {
  explicit Editing(Console& c) : con(c) { con.editing = true; }
  ~Editing() { con.editing = false; }
  Editing(const Editing&) = delete;
  Editing& operator=(const Editing&) = delete;
  Console& con;
};

}  // namespace

void line_edit_start(LineEdit& e, std::string text, size_t max_length, const std::vector<std::string>* history) {
  e = LineEdit{};
  e.text = std::move(text);
  e.cursor = e.text.size();
  e.max_length = max_length;
  e.history = history;
  e.history_pos = history != nullptr ? history->size() : 0;
}

EditStep line_edit_key(LineEdit& e, int code, int scan) {
  if (code == 0) return scan_key(e, scan);
  if (e.pasting) {
    // Pasted text is text: line breaks and tabs become blanks.
    if (code == kEnter || code == kTab || code == 10) {
      take(e, ' ');
    } else if (code >= 32 && code != 127) {
      take(e, static_cast<uint8_t>(code));
    }
    return EditStep::Continue;
  }
  switch (code) {
    case kEnter:
      return EditStep::Enter;
    case kEscape:
      return EditStep::Escape;
    case kTab:
      take(e, ' ');
      break;
    case kBackspace:
      if (e.cursor > 0) erase(e, e.cursor - 1, e.cursor);
      break;
    case kCtrlA:
      return scan_key(e, kScanHome);
    case kCtrlE:
      return scan_key(e, kScanEnd);
    case kCtrlB:
      return scan_key(e, kScanLeft);
    case kCtrlF:
      return scan_key(e, kScanRight);
    case kCtrlP:
      return scan_key(e, kScanUp);
    case kCtrlN:
      return scan_key(e, kScanDown);
    case kCtrlU:
      erase(e, 0, e.cursor);
      break;
    case kCtrlK:
      erase(e, e.cursor, e.text.size());
      break;
    case kCtrlW: {
      size_t from = e.cursor;
      while (from > 0 && e.text[from - 1] == ' ') --from;
      while (from > 0 && e.text[from - 1] != ' ') --from;
      erase(e, from, e.cursor);
      break;
    }
    default:
      if (code >= 32 && code != 127) take(e, static_cast<uint8_t>(code));
      break;
  }
  return EditStep::Continue;
}

void edit_line_on_terminal(Console& con, LineRead& read) {
  RawKeyboard raw(con);
  PasteMarks paste(con);
  Editing editing(con);
  LineEdit e;
  line_edit_start(e, read.text, con.max_line_length, &con.history);
  e.cursor = std::min(read.cursor, e.text.size());
  const Anchor a = anchor_before_cursor(con, e.text.size());
  std::string shown = e.text;
  place(con, a, e.cursor);
  EditStep step = EditStep::Continue;
  while (step == EditStep::Continue) {
    const int code = con_read_key(con);
    const int scan = code == 0 ? con_read_key(con) : -1;
    step = line_edit_key(e, code, scan);
    if (e.bell) {
      con_put(con, 7);
      e.bell = false;
    }
    // A paste comes as many keys at once: the screen follows once they are in.
    if (step == EditStep::Continue && !con.keybuf.empty()) continue;
    const size_t common = static_cast<size_t>(
        std::mismatch(shown.begin(), shown.begin() + static_cast<long>(std::min(shown.size(), e.text.size())),
                      e.text.begin())
            .first -
        shown.begin());
    if (common != shown.size() || common != e.text.size()) render(con, a, e.text, common, shown.size());
    shown = e.text;
    place(con, a, step == EditStep::Continue ? e.cursor : e.text.size());
  }
  read.text = e.text;
  read.cursor = e.cursor;
  read.escaped = step == EditStep::Escape;
  if (read.escaped) return;
  if (!e.text.empty() && (con.history.empty() || con.history.back() != e.text)) con.history.push_back(e.text);
  con.editing = false;
  if (con.transcript_fd >= 0 && !con.progress) transcript_answer(con, e.text);
  con_writeln(con);
}

}  // namespace platform
