// The report instead of questions: translate --check [-r] SOURCE...
// DICTIONARY [1|2] writes no file and asks nothing. For every piece a run
// would ask about it prints "FILE:LINE:COLUMN: untranslated: "PART" in
// "PIECE"" on standard output, then a summary on standard error; with
// --po=FILE it writes those pieces as a PO file for translation tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "translate/translator.h"

// Exit codes of a report: every piece covered, some not, an error.
inline constexpr int kCheckCovered = 0;
inline constexpr int kCheckGaps = 1;
inline constexpr int kCheckError = 2;

// The command line of a report, its options taken.
struct CheckRequest {
  std::vector<std::string> sources;  // as given
  std::string dictionary;            // as given
  bool recursive = false;
  std::string poFile;                // --po=FILE, or empty
};

// The files a report reads: each source as given, a directory (with
// recursive) walked for its Pascal files (.pas .pp .p .dpr .lpr .dpk .inc,
// any letter case) in name order. False with the reason in error for a
// source that does not exist or a directory without recursive.
bool ListSources(const CheckRequest& request, std::vector<std::string>& files, std::string& error);

// The whole report on the command line args (without the program's name);
// returns the exit code. Messages go to standard error.
int RunCheck(Translator& t, const std::vector<std::string>& args);
