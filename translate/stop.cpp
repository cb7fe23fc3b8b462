// Stopping the translation at a question while keeping the work.
#include "translate/stop.h"

#include "platform/line_input.h"
#include "translate/console_text.h"

namespace {

// "Übersetzung hier beenden? Der Rest des Quelltextes wird unverändert kopiert."
constexpr const char* kStopQuestion = "Stop translating here? The rest of the source is copied unchanged. [Y/N]";
constexpr const char* kStopQuestionDe =
    "Hier aufh\x94ren? Der Rest des Quelltextes wird unver\x84ndert kopiert. [J/N] ";

// Escape was pressed: the stop question below what the screen shows. Y or J
// (and the end of input) stop; N or Escape take the question back and leave
// the screen as it was. Other keys, function keys too, are ignored.
bool AskStop(platform::Console& con) {
  const platform::Screen before = platform::con_snapshot(con);
  platform::con_writeln(con);
  platform::con_writeln(con, kStopQuestion);
  platform::con_write(con, kStopQuestionDe);
  switch (ReadYesNo(con, {.escape = true, .skipScanCodes = true})) {
    case YesNo::Yes:
      platform::con_writeln(con);
      return true;
    case YesNo::Ended:
      return true;
    case YesNo::No:
    case YesNo::Escape:
      break;
  }
  platform::con_restore(con, before);
  return false;
}

}  // namespace

bool ReadAnswerOrStop(platform::Console& con, std::string& answer) {
  platform::LineRead read;
  for (;;) {
    if (!platform::con_edit_line_or_end(con, read)) return false;
    if (!read.escaped) {
      answer = read.text;
      return true;
    }
    if (AskStop(con)) return false;
  }
}

Confirmation ConfirmOrStop(platform::Console& con, const char* prompt) {
  platform::con_write(con, prompt);
  for (;;) {
    // Escape taken back: the prompt stands as it was.
    switch (ReadYesNo(con, {.enterIsYes = true, .escape = true, .again = prompt})) {
      case YesNo::Yes:
        return Confirmation::Yes;
      case YesNo::No:
        return Confirmation::No;
      case YesNo::Ended:
        return Confirmation::Stop;
      case YesNo::Escape:
        if (AskStop(con)) return Confirmation::Stop;
        break;
    }
  }
}

std::string StopMessage(bool saved) {
  // "Übersetzung beendet: Rest unverändert kopiert, Wörterbuch gespeichert/unverändert."
  if (saved) {
    return "*** Translation stopped: rest copied unchanged, dictionary saved.\n"
           "*** \x9A" "bersetzung beendet: Rest unver\x84ndert kopiert, W\x94rterbuch gespeichert.";
  }
  return "*** Translation stopped: rest copied unchanged, dictionary left unchanged.\n"
         "*** \x9A" "bersetzung beendet: Rest unver\x84ndert kopiert, W\x94rterbuch unver\x84ndert.";
}
