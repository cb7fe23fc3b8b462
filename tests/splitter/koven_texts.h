// What koven prints, for its tests: the banner, the output file names and
// the progress lines.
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
