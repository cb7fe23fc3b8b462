// Stopping the translation at a question while keeping the work: Escape at
// a question of the dialogue asks whether to stop; yes, the terminal's
// end-of-input key, a hang-up or the end of batch input set
// Translator::stopping. The comment at hand is then finished without
// questions (a piece the dictionary cannot translate is written as itself,
// as dummy mode writes it, and nothing is added), the rest of the source is
// copied unchanged, the save question comes as at a normal end when a
// terminal can still answer it, and the run ends with kStopExit and the
// stop message.
#pragma once

#include <string>

#include "translate/translator.h"

inline constexpr int kStopExit = 4;

// One answer at a question of the dialogue; false when the user stops
// (Translator::stopping is then set).
bool ReadAnswerOrStop(Translator& t, std::string& answer);

enum class Confirmation { Yes, No, Stop };
// The confirmation "Okay [Y/N]?": Y, J and Enter yes, N no, Escape asks
// whether to stop; any other key writes the prompt again behind the last.
Confirmation ConfirmOrStop(Translator& t, const char* prompt);

// Copies the source from where the scanner stands to its end into the
// destination, byte for byte.
void CopyRestOfSource(Translator& t);

// The message the run ends with after a stop (code page 437), by whether
// the dictionary was saved.
std::string StopMessage(bool saved);
