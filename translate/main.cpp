// translate: rewrites the comments of a Pascal source in another language.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "translate/check.h"
#include "translate/console_text.h"
#include "translate/help.h"
#include "translate/po_import.h"
#include "translate/run.h"
#include "translate/translator.h"

namespace {

// A message for standard error. The file names in it may hold control
// characters: on a terminal they show as glyphs, line by line.
std::string ForStandardError(const std::string& message) {
  if (::isatty(STDERR_FILENO) != 1) return message;
  const platform::Charset charset = platform::locale_charset();
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t lineEnd = message.find('\n', from);
    out += platform::locale_text_for_terminal(message.substr(from, lineEnd - from), charset);
    if (lineEnd == std::string::npos) return out;
    out += '\n';
    from = lineEnd + 1;
  }
}

// Every way out but the normal end: the destination keeps what was written,
// the terminal is restored, the message goes to standard error.
int Stop(Translator& t, const platform::ProgramExit& exit) {
  try {
    platform::close(t.dest.file);
  } catch (const platform::ProgramExit&) {
    // The write failure that stopped the run is the one reported.
  }
  platform::console_close(t.con);
  if (!exit.message.empty()) {
    // On the terminal the message starts a line of its own, not behind a prompt.
    const bool behindText = platform::con_draws_terminal(t.con) && platform::con_col(t.con) > 1;
    if (behindText && ::isatty(STDERR_FILENO) == 1) std::fputc('\n', stderr);
    std::fprintf(stderr, "%s\n", ForStandardError(exit.message).c_str());
  }
  return exit.code;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the console opens: asking for help touches no file and no screen.
  if (const std::optional<int> code = AnswerInfoRequest(argc, argv)) return *code;
  auto t = std::make_unique<Translator>();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A report and an import ask nothing: the console stays in memory, and
  // their messages go to standard error.
  const auto has = [&args](std::string_view prefix) {
    return std::any_of(args.begin(), args.end(), [prefix](const std::string& a) { return a.rfind(prefix, 0) == 0; });
  };
  if (has("--check") || has("--import-po=")) {
    platform::console_open(t->con, {.detect = false, .mode = platform::ConsoleMode::Memory, .input = {},
                                    .max_line_length = maxAnswer});
    try {
      return has("--check") ? RunCheck(*t, args) : RunImport(*t, args);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "%s\n", platform::runtime_error_text(platform::kHeapOverflow, "memory allocation").c_str());
      return platform::kHeapOverflow;
    }
  }
  try {
    platform::ConsoleOptions options;
    options.detect = true;
    options.end_of_input = kEndOfInputMessage;
    options.max_line_length = maxAnswer;
    options.lines_utf8 = true;  // typed characters beyond code page 437 are kept
    platform::console_open(t->con, options);
    RunTranslator(*t, args);
  } catch (const platform::ProgramExit& exit) {
    return Stop(*t, exit);
  } catch (const std::bad_alloc&) {
    return Stop(*t, {platform::kHeapOverflow, platform::runtime_error_text(platform::kHeapOverflow, "memory allocation")});
  }
  platform::console_close(t->con);
  return 0;
}
