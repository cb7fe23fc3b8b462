/*
 * Blocks SIGINT, SIGTERM, SIGHUP and SIGQUIT at construction, saving the old mask in before, which
 * destruction restores.
 */
#include "platform/held_signals.h"

namespace platform {

HeldSignals::HeldSignals() {
  sigset_t hold;
  sigemptyset(&hold);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&hold, sig);
  ::sigprocmask(SIG_BLOCK, &hold, &before);
}

HeldSignals::~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }

}  // namespace platform
