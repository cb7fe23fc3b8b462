// What koven prints, for its tests: the banner, the usage text, the output
// file names and the progress lines.
#pragma once

#include <cstdio>
#include <string>

#include "tests/sprite/run_support.h"

namespace koven_texts {

inline const std::string kKoven = sprite_test::bin("koven");

inline const std::string kBanner = sprite_test::crlf(
    "\n"
    "KOVEN V1.1  -- Splits a spritelibrary into its *.COD-files\n"
    "             MOBRIX tools, Linux edition\n"
    "\n");

// The answer to a wrong number of parameters.
inline const std::string kUsage = sprite_test::crlf(
    "*** Wrong parameters!\n"
    "Call KOVEN with the name of your spritelibrary to split, e.g.:\n"
    "\n"
    "  KOVEN c:\\sprites\\my_files.LIB\n"
    "\n"
    "KOVEN will create the *.COD-files in the current directory,\n"
    "starting with the name KOVEN000.COD and using increasing numbers.\n");

// KOVEN000.COD, KOVEN001.COD, ...
inline std::string dest(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "KOVEN%03d.COD", n);
  return name;
}

// The progress lines for the files from .. to - 1.
inline std::string progress(int from, int to) {
  std::string s;
  for (int n = from; n < to; ++n) s += "...working on sprite " + dest(n) + "\r\n";
  return s;
}

}  // namespace koven_texts
