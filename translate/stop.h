// Stopping the translation at a question while keeping the work: Escape at
// a question of the dialogue asks whether to stop; yes, the terminal's
// end-of-input key, a hang-up or the end of batch input stop. The reads
// below say so as their result; the dialogue hands it up to the piece loop,
// which finishes the comment at hand without questions (a piece the
// dictionary cannot translate is written as itself, as dummy mode writes
// it, and nothing is added), and the driver copies the rest of the source
// unchanged, asks the save question as at a normal end when a terminal can
// still answer it, and ends the run with the stop message and the exit code
// of the end of input.
#pragma once

#include <string>

#include "platform/console.h"

// One answer at a question of the dialogue; false when the user stops.
bool ReadAnswerOrStop(platform::Console& con, std::string& answer);

enum class Confirmation { Yes, No, Stop };
// The confirmation "Okay [Y/N]?": Y, J and Enter yes, N no, Escape asks
// whether to stop; any other key writes the prompt again behind the last.
Confirmation ConfirmOrStop(platform::Console& con, const char* prompt);

// The message the run ends with after a stop (code page 437), by whether
// the dictionary was saved.
std::string StopMessage(bool saved);
