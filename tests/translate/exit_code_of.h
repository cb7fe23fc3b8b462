// For tests of code that stops the program: the exit code it stops with.
#pragma once

#include "platform/exit.h"

// Runs f, which must stop the program; returns the exit code (-1 if it returned).
template <typename F>
int ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const platform::ProgramExit& e) {
    return e.code;
  }
  return -1;
}
