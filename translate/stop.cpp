// Stopping the translation at a question while keeping the work.
#include "translate/stop.h"

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/line_input.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

// "Übersetzung hier beenden? Der Rest des Quelltextes wird unverändert kopiert."
constexpr const char* kStopQuestion = "Stop translating here? The rest of the source is copied unchanged. [Y/N]";
constexpr const char* kStopQuestionDe =
    "Hier aufh\x94ren? Der Rest des Quelltextes wird unver\x84ndert kopiert. [J/N] ";

// Runs a read; true when the input ended there instead.
template <typename Read>
bool InputEnded(Read read) {
  try {
    read();
    return false;
  } catch (const platform::ProgramExit& exit) {
    if (!exit.end_of_input) throw;
    return true;
  }
}

// Escape was pressed: the stop question below what the screen shows. Y or J
// (and the end of input) stop; N or Escape take the question back and leave
// the screen as it was.
bool AskStop(Translator& t) {
  platform::Console& con = t.con;
  const platform::Screen before = con.screen;
  platform::con_writeln(con);
  platform::con_writeln(con, kStopQuestion);
  platform::con_write(con, kStopQuestionDe);
  int key = 0;
  for (;;) {
    if (InputEnded([&] { key = platform::con_read_key(con); })) return true;
    if (key == 0) {
      if (InputEnded([&] { platform::con_read_key(con); })) return true;
      continue;
    }
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'Y' || key == 'J') {
      platform::con_writeln(con);
      return true;
    }
    if (key == 'N' || key == kEscape) {
      platform::con_restore(con, before);
      return false;
    }
  }
}

}  // namespace

bool ReadAnswerOrStop(Translator& t, std::string& answer) {
  platform::LineRead read;
  for (;;) {
    if (InputEnded([&] { platform::con_edit_line(t.con, read); })) break;
    if (!read.escaped) {
      answer = read.text;
      return true;
    }
    if (AskStop(t)) break;
  }
  t.stopping = true;
  return false;
}

Confirmation ConfirmOrStop(Translator& t, const char* prompt) {
  platform::Console& con = t.con;
  bool writePrompt = true;
  for (;;) {
    if (writePrompt) platform::con_write(con, prompt);
    writePrompt = true;
    int key = 0;
    if (InputEnded([&] { key = platform::con_read_key(con); })) break;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'Y' || key == 'J' || key == kEnter) return Confirmation::Yes;
    if (key == 'N') return Confirmation::No;
    if (key == kEscape) {
      if (AskStop(t)) break;
      writePrompt = false;  // the prompt stands as it was
    }
  }
  t.stopping = true;
  return Confirmation::Stop;
}

void CopyRestOfSource(Translator& t) {
  platform::InFile& src = t.sourceFile;
  while (!platform::at_end(src)) {
    while (src.pos < src.end) platform::write_byte(t.destFile, src.buf[src.pos++]);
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
