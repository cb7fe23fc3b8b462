// translate in a pseudo-terminal, stopped at each of its prompts and during
// long work: by Ctrl-C, by SIGTERM, SIGHUP and SIGQUIT, by Ctrl-D and by a
// hang-up of the terminal. Every way out leaves the terminal as it was, the
// source as it was, and the dictionary either untouched or wholly saved,
// with no temporary file beside it. Ctrl-C, SIGTERM and SIGQUIT end the
// program at once; Ctrl-D and a hang-up at a question end the input, and the
// program finishes the destination from the source before it stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_translate.h"
#include "tests/support/bounded_run.h"
#include "dialogue_pty.h"
#include "tests/support/pty_session.h"

using namespace testsupport;
using namespace dialogue_pty;

namespace {

const std::string kSource = "program P;\r\n{ Guten Tag }\r\nbegin\r\nend.\r\n";
const std::string kDictionary = "DHaus\r\nEhouse\r\n";

// The names in a directory.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

enum class Event { CtrlC, Term, Hup, Quit, CtrlD, HangUp, HangUpWithHupIgnored };

struct EventCase {
  const char* name;
  Event event;
  int signal;     // the signal that ends the program, or 0
  int exit_code;  // otherwise its exit code
};

const EventCase kEvents[] = {
    {"Ctrl-C typed", Event::CtrlC, SIGINT, 0},
    {"SIGTERM", Event::Term, SIGTERM, 0},
    {"SIGHUP", Event::Hup, 0, 4},
    {"SIGQUIT", Event::Quit, SIGQUIT, 0},
    {"Ctrl-D typed", Event::CtrlD, 0, 4},
    {"hang-up", Event::HangUp, 0, 4},
    {"hang-up, SIGHUP ignored", Event::HangUpWithHupIgnored, 0, 4},
};

// Starts translate, directly or under a shell that ignores SIGHUP first
// (as nohup does) and then becomes translate.
bool Start(PtySession& s, const ScratchDir& dir, Event event, std::vector<std::string> args) {
  if (event == Event::HangUpWithHupIgnored) {
    args.insert(args.begin(), {"-c", "trap '' HUP; exec \"$0\" \"$@\"", BIN_DIR "/translate"});
    return pty_start(s, {.program = "/bin/sh", .args = args, .cwd = dir.path.string()});
  }
  return pty_start(s, {.program = BIN_DIR "/translate", .args = args, .cwd = dir.path.string()});
}

void Deliver(PtySession& s, Event event) {
  switch (event) {
    case Event::CtrlC: pty_send(s, keys::kCtrlC); break;
    case Event::Term: pty_signal(s, SIGTERM); break;
    case Event::Hup: pty_signal(s, SIGHUP); break;
    case Event::Quit: pty_signal(s, SIGQUIT); break;
    case Event::CtrlD: pty_send(s, "\x04"); break;
    case Event::HangUp:
    case Event::HangUpWithHupIgnored: pty_hang_up(s); break;
  }
}

bool HungUp(Event event) { return event == Event::HangUp || event == Event::HangUpWithHupIgnored; }

// How the program ended and what the terminal shows afterwards; `message`
// is the English line of the message a stop shows.
void ExpectEnd(PtySession& s, const EventCase& e, const char* message = kEndEnglish,
               const char* german = kEndGerman) {
  ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
  if (e.signal != 0) {
    EXPECT_EQ(pty_exit_signal(s), e.signal) << "exit code " << pty_exit_code(s) << "\n" << pty_screen_text(s);
  } else {
    EXPECT_EQ(pty_exit_code(s), e.exit_code) << "signal " << pty_exit_signal(s) << "\n" << pty_screen_text(s);
  }
  if (HungUp(e.event)) return;  // the terminal is gone: no mode, no screen
  EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
  if (e.signal == 0 && (e.event == Event::CtrlD || e.event == Event::Hup)) {
    const std::string screen = pty_screen_text(s);
    EXPECT_NE(screen.find(message), std::string::npos) << screen;
    EXPECT_NE(screen.find(german), std::string::npos) << screen;
  }
  EXPECT_EQ(pty_terminal_oddities(s), "");
}

struct Prompt {
  const char* name;
  std::vector<std::pair<const char*, const char*>> before;  // prompts and answers on the way
  const char* prompt;                                      // where the event comes
};

const Prompt kPrompts[] = {
    {"the question for a missing translation", {}, kWhat},
    {"the translation", {{kWhat, "~\r"}}, kThat},
    {"the confirmation", {{kWhat, "~\r"}, {kThat, "good day\r"}}, kOkay},
    {"the save question", {{kWhat, "~\r"}, {kThat, "good day\r"}, {kOkay, "y"}}, kSave},
};

TEST(Signals, EveryPromptTimesEveryEvent) {
  for (const Prompt& p : kPrompts) {
    for (const EventCase& e : kEvents) {
      SCOPED_TRACE(std::string(e.name) + " at " + p.name);
      ScratchDir dir;
      WriteFile(dir / "p.pas", kSource);
      WriteFile(dir / "w.dic", kDictionary);
      PtySession s;
      ASSERT_TRUE(Start(s, dir, e.event, {"p", "o", "w"}));
      for (const auto& [prompt, answer] : p.before) {
        ASSERT_TRUE(WaitForPrompt(s, prompt));
        pty_send(s, answer);
      }
      ASSERT_TRUE(WaitForPrompt(s, p.prompt));
      // A line prompt may hold typed text when the event comes.
      if (std::string_view(p.prompt) == kThat) pty_send(s, "half");
      Deliver(s, e.event);
      const bool atSave = std::string_view(p.prompt) == kSave;
      if (atSave) {
        ExpectEnd(s, e);
      } else {
        ExpectEnd(s, e, kStopEnglish, kStopGerman);
      }
      if (e.signal != 0) {
        // The screen stays as it was: the prompt is still to be read.
        EXPECT_TRUE(pty_wait_for_text(s, p.prompt, 0)) << pty_screen_text(s);
      } else if (!atSave) {
        // The comment at hand and the rest of the source as they stand.
        EXPECT_EQ(ReadFile(dir / "o.pas"), kSource);
      }
      EXPECT_EQ(ReadFile(dir / "p.pas"), kSource);
      EXPECT_EQ(ReadFile(dir / "w.dic"), kDictionary);
      EXPECT_EQ(Names(dir.path), (std::set<std::string>{"p.pas", "w.dic", "o.pas"}));
    }
  }
}

// Long work: a source of 38 MB (2 million comments) being rewritten, and a
// dictionary of 80 MB being read. The event comes while the screen shows
// the work; a run whose work ended before it could be seen is tried again.
// Under the sanitizers, where the programs are several times slower, a
// quarter of it takes as long.
#if defined(PROGRAMS_SANITIZED)
constexpr unsigned kWorkShift = 2;
#else
constexpr unsigned kWorkShift = 0;
#endif

TEST(Signals, DuringLongWork) {
  ScratchDir dir;
  write_big_file((dir / "long.pas").string(), "program P;\r\n", "x := 1; { Haus }\r\n", (38u << 20) >> kWorkShift,
                 "\r\nend.\r\n");
  WriteFile(dir / "p.pas", kSource);
  WriteFile(dir / "w.dic", kDictionary);
  // Distinct pairs, as in a long-grown dictionary: each one goes into the
  // table (pairs repeated again and again are read too fast to be seen).
  std::string big;
  for (size_t i = 0; big.size() < ((80u << 20) >> kWorkShift); ++i)
    big += "DWort " + std::to_string(i) + "\r\nEword " + std::to_string(i) + "\r\n";
  WriteFile(dir / "big.dic", big);
  const size_t longDigest = file_digest((dir / "long.pas").string());
  const size_t bigDigest = file_digest((dir / "big.dic").string());

  struct Work {
    const char* name;
    std::vector<std::string> args;
    const char* shows;  // text on the screen while the work goes on
    const char* after;  // text on the screen once it is over ("": the program ends)
    int exit_code;      // at its end when the hang-up does not end it
  };
  // The long source is all known; after the big dictionary comes a question.
  const Work works[] = {
      {"rewriting a long source", {"long", "o", "w"}, "OLD | ALT:", "", 0},
      {"reading a big dictionary", {"p", "o", "big"}, "Lese Wörterbuch ein...", kWhat, 4},
  };
  const std::set<std::string> names = Names(dir.path);
  auto visible = [](const PtySession& s, std::string_view text) {
    for (int line = 1; line <= s.rows; ++line) {
      if (pty_row(s, line).find(text) != std::string::npos) return true;
    }
    return false;
  };
  for (const Work& w : works) {
    for (const EventCase& e : kEvents) {
      if (e.event == Event::CtrlD) continue;  // typed ahead: read at the next prompt
      SCOPED_TRACE(std::string(e.name) + " while " + w.name);
      bool seen = false;
      for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        PtySession s;
        ASSERT_TRUE(Start(s, dir, e.event, w.args));
        ASSERT_TRUE(pty_wait_until(s, [&] {
          return visible(s, w.shows) || (*w.after != '\0' && visible(s, w.after)) || pty_has_exited(s);
        })) << pty_screen_text(s);
        seen = visible(s, w.shows) && !(*w.after != '\0' && visible(s, w.after)) && !pty_has_exited(s);
        if (!seen) continue;  // over too soon this time
        Deliver(s, e.event);
        // A hang-up during the work, when no key is read, ends the program.
        EventCase during = e;
        if (e.event == Event::Hup || e.event == Event::HangUp) during = {e.name, e.event, SIGHUP, 0};
        if (e.event == Event::HangUpWithHupIgnored) {
          // Nothing is read during the work: it goes on to its end, or to
          // the next question, where the input has ended.
          ASSERT_TRUE(pty_wait_exit(s, 300));
          EXPECT_EQ(pty_exit_code(s), w.exit_code);
        } else {
          ExpectEnd(s, during);
        }
      }
      EXPECT_TRUE(seen) << "the work was never seen going on";
      EXPECT_EQ(file_digest((dir / "long.pas").string()), longDigest);
      EXPECT_EQ(file_digest((dir / "big.dic").string()), bigDigest);
      EXPECT_EQ(ReadFile(dir / "w.dic"), kDictionary);
      std::set<std::string> after = Names(dir.path);
      after.erase("o.pas");
      EXPECT_EQ(after, names);
    }
  }
}

// SIGTERM sent again and again while a large grown dictionary is being
// saved, from several moments on: each time the file is exactly the old
// one or exactly the new one, and no temporary file remains.
TEST(Signals, RepeatedSignalsDuringTheSave) {
  ScratchDir dir;
  // Close to the table's limit of 60000 characters per language, so that
  // the new file is about 130 KB.
  std::string old;
  for (int i = 0; i < 3300; ++i) old += "DWort" + std::to_string(100000 + i) + "\r\nEword" + std::to_string(100000 + i) + "\r\n";
  WriteFile(dir / "p.pas", kSource);
  // The reference: the same run saved without a signal.
  WriteFile(dir / "w.dic", old);
  {
    PtySession s;
    ASSERT_TRUE(Start(s, dir, Event::Term, {"p", "o", "w", "0"}));
    ASSERT_TRUE(WaitForPrompt(s, kSave));
    pty_send(s, "y");
    ASSERT_TRUE(pty_wait_exit(s)) << pty_screen_text(s);
    ASSERT_EQ(pty_exit_code(s), 0) << pty_screen_text(s);
  }
  const std::string saved = ReadFile(dir / "w.dic");
  ASSERT_NE(saved, old);
  // In a batch run (no terminal, so none of the terminal's signal handlers)
  // the answer is read from a file at once.
  WriteFile(dir / "answers.txt", "y\n");
  const std::set<std::string> names = Names(dir.path);
  int oldSeen = 0;
  int newSeen = 0;
  for (const bool batch : {false, true}) {
  for (const long delay_us : {0L, 50L, 200L, 500L, 1000L, 2000L, 5000L, 10000L, 20000L, 50000L}) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(batch ? "batch, " : "terminal, ") + "signal " + std::to_string(sig) + " from " +
                   std::to_string(delay_us) + " us after the answer");
      WriteFile(dir / "w.dic", old);
      PtySession s;
      if (batch) {
        ASSERT_TRUE(pty_start(s, {.program = "/bin/sh",
                                  .args = {"-c", "exec \"$0\" p o w 0 < answers.txt > out.txt 2> err.txt",
                                           BIN_DIR "/translate"},
                                  .cwd = dir.path.string()}));
      } else {
        ASSERT_TRUE(Start(s, dir, Event::Term, {"p", "o", "w", "0"}));
        ASSERT_TRUE(WaitForPrompt(s, kSave));
        pty_send(s, "y");
      }
      const timespec pause{0, delay_us * 1000};
      nanosleep(&pause, nullptr);
      // Every 100 microseconds until the program has ended.
      while (!pty_has_exited(s)) {
        pty_signal(s, sig);
        const timespec step{0, 100'000};
        nanosleep(&step, nullptr);
        pty_pump(s, 0);
      }
      ASSERT_TRUE(pty_wait_exit(s));
      // A hang-up that comes while the answer is still being read is the
      // end of input there: nothing is saved.
      const bool inputEnded = sig == SIGHUP && !batch && pty_exit_signal(s) == 0 && pty_exit_code(s) == 4;
      EXPECT_TRUE(pty_exit_signal(s) == sig || pty_exit_code(s) == 0 || inputEnded)
          << pty_exit_signal(s) << " " << pty_exit_code(s);
      EXPECT_TRUE(pty_termios_unchanged(s)) << pty_termios_diff(s);
      const std::string now = ReadFile(dir / "w.dic");
      if (inputEnded) {
        EXPECT_EQ(now, old);
      }
      EXPECT_TRUE(now == old || now == saved) << "a dictionary of " << now.size() << " bytes";
      (now == old ? oldSeen : newSeen) += 1;
      std::set<std::string> after = Names(dir.path);
      after.erase("out.txt");  // the batch run's own output, if it came so far
      after.erase("err.txt");
      EXPECT_EQ(after, names);
    }
  }
  }
  std::printf("signalled saves: %d left the old dictionary, %d the new one\n", oldSeen, newSeen);
}

// Batch runs (standard input and output files): the input ends before the
// answer to each prompt, or is empty from the start, or is a terminal-less
// /dev/null. Each run stops with exit code 4 and the bilingual message,
// within the time-out, the source and dictionary as they were.
TEST(Signals, EndOfBatchInputAtEveryPrompt) {
  struct Case {
    const char* prompt;
    std::string answers;
    bool atSave;  // the end of input at the save question: the run is over, the dictionary untouched
  };
  const Case cases[] = {
      {"the question for a missing translation", "", false},
      {"the question for a missing translation, no line end", "~", false},
      {"the translation", "~\n", false},
      {"the confirmation", "~\ngood day\n", false},
      {"the save question", "~\ngood day\ny\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    ScratchDir dir;
    WriteFile(dir / "p.pas", kSource);
    WriteFile(dir / "w.dic", kDictionary);
    WriteFile(dir / "answers.txt", c.answers);
    const BoundedRun r = run_bounded({.argv = {BIN_DIR "/translate", "p", "o", "w"},
                                      .cwd = dir.path.string(),
                                      .stdin_path = (dir / "answers.txt").string(),
                                      .stdout_path = (dir / "out.txt").string(),
                                      .stderr_path = (dir / "err.txt").string(),
                                      .env = {"LC_ALL=C.UTF-8", "TERM=dumb"},
                                      .timeout = 60});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 4) << "signal " << r.signal;
    if (c.atSave) {
      EXPECT_EQ(ReadFile(dir / "err.txt"), std::string(kEndEnglish) + "\n" + kEndGerman + "\n");
    } else {
      EXPECT_EQ(ReadFile(dir / "err.txt"), std::string(kStopEnglish) + "\n" + kStopGerman + "\n");
      EXPECT_EQ(ReadFile(dir / "o.pas"), kSource);
    }
    EXPECT_EQ(ReadFile(dir / "p.pas"), kSource);
    EXPECT_EQ(ReadFile(dir / "w.dic"), kDictionary);
    EXPECT_EQ(Names(dir.path), (std::set<std::string>{"p.pas", "w.dic", "o.pas", "answers.txt", "out.txt", "err.txt"}));
  }
}

}  // namespace
