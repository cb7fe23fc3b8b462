// The end-of-input message the platform tests hand to the console: the
// console shows whatever text the program gives it, in its character set.
#pragma once

// Code page 437: ü 0x81, ä 0x84, Ü 0x9A.
inline constexpr const char* kEndOfInputText =
    "*** End of input: demo stopped.\n"
    "*** Ende der Eingabe: Vorf\x81hrung beendet, \x9A" "bung unver\x84ndert.";
inline constexpr const char* kEndOfInputEnglish = "*** End of input: demo stopped.";
inline constexpr const char* kEndOfInputGerman = "*** Ende der Eingabe: Vorführung beendet, Übung unverändert.";
