// The console's line editor.
#include "platform/line_editor.h"

#include <algorithm>

#include "platform/keys.h"

namespace platform {

namespace {

// Inserts c at the cursor unless the text is at max_length. A refused character rings the bell,
// but during a paste the first refusal sets paste_full, so the bell rings once per paste. For
// example, with max_length 3, text "abc" and "de" pasted, 'd' sets bell and paste_full, and 'e' is
// dropped silently.
void take(LineEdit& e, char32_t c) {
  if (e.text.size() >= e.max_length) {
    if (!e.paste_full) e.bell = true;
    if (e.pasting) e.paste_full = true;
    return;
  }
  e.text.insert(e.text.begin() + static_cast<long>(e.cursor), c);
  ++e.cursor;
}

// Removes the half-open range [from, to). A cursor after the range moves back by its width, a
// cursor inside it lands on from, and one before it stays. For example, "abcdef" with cursor 5 and
// erase(1, 3) gives "adef" with cursor 3.
void erase(LineEdit& e, size_t from, size_t to) {
  if (from >= to) return;
  e.text.erase(from, to - from);
  if (e.cursor > to) {
    e.cursor -= to - from;
  } else if (e.cursor > from) {
    e.cursor = from;
  }
}

// The draft is saved only when leaving the typing position (history_pos == size), so stepping
// between earlier lines keeps it. Returning to pos == size brings the draft back. Callers must
// pass a non-null history and pos <= size.
void show_history(LineEdit& e, size_t pos) {
  if (e.history_pos == e.history->size()) e.draft = e.text;
  e.history_pos = pos;
  e.text = pos == e.history->size() ? e.draft : (*e.history)[pos];
  e.cursor = e.text.size();
}

// Every scan key, known or not, returns Continue; unknown scans change nothing.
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
    case kScanDel:
      // At the end of the text, min makes from equal to, so erase does nothing.
      erase(e, e.cursor, std::min(e.cursor + 1, e.text.size()));
      break;
    case kScanUp:
      if (e.history != nullptr && e.history_pos > 0) show_history(e, e.history_pos - 1);
      break;
    case kScanDown:
      if (e.history != nullptr && e.history_pos < e.history->size()) show_history(e, e.history_pos + 1);
      break;
    case kScanPasteStart:
      // Clearing paste_full lets a new paste ring the bell once again.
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

}  // namespace

// Excludes the C0 controls below 32, DEL (127) and the C1 controls 0x80..0x9F.
bool line_edit_printable(char32_t code) { return code >= 32 && code != 127 && !(code >= 0x80 && code < 0xA0); }

void line_edit_start(LineEdit& e, std::u32string text, size_t max_length,
                     const std::vector<std::u32string>* history) {
  // Resetting the whole struct also clears pasting, bell and any earlier draft.
  e = LineEdit{};
  e.text = std::move(text);
  e.cursor = e.text.size();
  e.max_length = max_length;
  e.history = history;
  // history_pos equal to the history's size stands for the line being typed.
  e.history_pos = history != nullptr ? history->size() : 0;
}

EditStep line_edit_key(LineEdit& e, char32_t code, int scan) {
  if (code == 0) return scan_key(e, scan);
  // Inside a paste, Enter and Escape cannot end the line, and controls other than these three are
  // dropped.
  if (e.pasting) {
    // Pasted text is text: line breaks and tabs become blanks.
    if (code == kKeyEnter || code == kKeyTab || code == 10) {
      take(e, U' ');
    } else if (line_edit_printable(code)) {
      take(e, code);
    }
    return EditStep::Continue;
  }
  switch (code) {
    case kKeyEnter:
      return EditStep::Enter;
    case kKeyEscape:
      return EditStep::Escape;
    case kKeyTab:
      take(e, U' ');
      break;
    case kKeyBackspace:
      if (e.cursor > 0) erase(e, e.cursor - 1, e.cursor);
      break;
    // The Ctrl aliases go through scan_key, so they share its bounds checks.
    case kKeyCtrlA:
      return scan_key(e, kScanHome);
    case kKeyCtrlE:
      return scan_key(e, kScanEnd);
    case kKeyCtrlB:
      return scan_key(e, kScanLeft);
    case kKeyCtrlF:
      return scan_key(e, kScanRight);
    case kKeyCtrlP:
      return scan_key(e, kScanUp);
    case kKeyCtrlN:
      return scan_key(e, kScanDown);
    case kKeyCtrlU:
      erase(e, 0, e.cursor);
      break;
    case kKeyCtrlK:
      erase(e, e.cursor, e.text.size());
      break;
    // Skips the blanks before the cursor, then the word before them. For example, "ab cd  " with
    // cursor 7 gives from 3, and the line becomes "ab " with cursor 3.
    case kKeyCtrlW: {
      size_t from = e.cursor;
      while (from > 0 && e.text[from - 1] == ' ') --from;
      while (from > 0 && e.text[from - 1] != ' ') --from;
      erase(e, from, e.cursor);
      break;
    }
    default:
      // Control codes with no case above are ignored.
      if (line_edit_printable(code)) take(e, code);
      break;
  }
  return EditStep::Continue;
}

}  // namespace platform
