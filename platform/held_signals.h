// Holds back the signals that end a program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) while it lives: a step that must not be cut in half, such as
// replacing a file through a temporary one, runs to its end, and a signal
// that came meanwhile takes effect right after it.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace platform {

struct HeldSignals {
  HeldSignals();
  ~HeldSignals();  // the signal mask as before; a waiting signal arrives now
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  sigset_t before{};
};

}  // namespace platform
