// The save question at the end of a run whose dictionary has grown, and
// the report of a save that failed.
#pragma once

#include "translate/translator.h"

// Asks whether to save the grown dictionary (saying first when it must be
// stored in UTF-8) and saves it on yes. A failed save is reported on the
// screen, the old file stays, and the run ends with the run-time error.
// The end of input at the question ends the run (platform::ProgramExit).
void OfferToSave(Translator& t);
