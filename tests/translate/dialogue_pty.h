// translate's dialogue in a pseudo-terminal: the prompts as the screen shows
// them, and waiting until the program reads at one.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <string_view>

#include "tests/support/pty_session.h"

namespace dialogue_pty {

inline constexpr const char* kWhat = "Was übersetzen (~ =angezeigtes Stück, <CR> = gesamter Kommentar):";
inline constexpr const char* kThat = "In was übersetzen (<CR> = in sich selbst):";
inline constexpr const char* kOkay = "Okay [Y/N]? | Stimmt das [J/N]?";
inline constexpr const char* kSave = "Soll die aktuelle Form abgespeichert werden? [J/N]";
inline constexpr const char* kEndEnglish = "*** End of input: translation stopped, dictionary left unchanged.";
inline constexpr const char* kEndGerman = "*** Ende der Eingabe: Übersetzung abgebrochen, Wörterbuch unverändert.";
inline constexpr const char* kStopQuestion =
    "Stop translating here? The rest of the source is copied unchanged. [Y/N]";
inline constexpr const char* kStopQuestionGerman =
    "Hier aufhören? Der Rest des Quelltextes wird unverändert kopiert. [J/N]";
inline constexpr const char* kStopEnglish =
    "*** Translation stopped: rest copied unchanged, dictionary left unchanged.";
inline constexpr const char* kStopGerman =
    "*** Übersetzung beendet: Rest unverändert kopiert, Wörterbuch unverändert.";
inline constexpr const char* kStopSavedEnglish = "*** Translation stopped: rest copied unchanged, dictionary saved.";
inline constexpr const char* kStopSavedGerman =
    "*** Übersetzung beendet: Rest unverändert kopiert, Wörterbuch gespeichert.";

// True while the program reads the keyboard: the terminal is in raw mode.
inline bool Reading(const testsupport::PtySession& s) {
  struct termios tio {};
  return tcgetattr(s.slave, &tio) == 0 && (tio.c_lflag & ICANON) == 0;
}

// Waits for the prompt on the screen and for the program to read.
inline ::testing::AssertionResult WaitForPrompt(testsupport::PtySession& s, std::string_view prompt) {
  if (!testsupport::pty_wait_for_text(s, prompt)) {
    return ::testing::AssertionFailure() << "no \"" << prompt << "\" on the screen:\n"
                                         << testsupport::pty_screen_text(s);
  }
  if (!testsupport::pty_wait_until(s, [&] { return Reading(s); })) {
    return ::testing::AssertionFailure() << "no read after \"" << prompt << "\":\n"
                                         << testsupport::pty_screen_text(s);
  }
  return ::testing::AssertionSuccess();
}

// Waits for the prompt and the read, then types.
inline ::testing::AssertionResult TypeAt(testsupport::PtySession& s, std::string_view prompt,
                                         std::string_view typed) {
  ::testing::AssertionResult ready = WaitForPrompt(s, prompt);
  if (ready) testsupport::pty_send(s, typed);
  return ready;
}

}  // namespace dialogue_pty
