// The run of translate from the command line to the end of the source.
#include "translate/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "translate/line_comment.h"
#include "translate/phrase_table.h"
#include "translate/reemit.h"
#include "translate/save_question.h"
#include "translate/scanner.h"
#include "translate/stop.h"

namespace {

// A line end written inside a rewritten comment before the comment itself
// has shown one (a wrap at the line limit) follows the source: LF alone when
// the source's first line ends so. A first line longer than the source's
// first 64 KB counts as ending in CR LF.
LineBreak FirstLineEnd(platform::InFile& f) {
  if (!platform::fill(f)) return LineBreak::CrLf;
  const uint8_t* const begin = f.buf.data() + f.pos;
  const size_t looked = std::min(f.end - f.pos, platform::kFileBufferSize + 1);
  const auto* lf = static_cast<const uint8_t*>(std::memchr(begin, '\n', looked));
  const bool lfAlone = lf != nullptr && (lf == begin || lf[-1] != '\r');
  return lfAlone ? LineBreak::Lf : LineBreak::CrLf;
}

// The source's buffer: a read brings this much.
constexpr size_t kSourceBufferSize = 256 * 1024 + 1;

// The first bytes of a file, as far as the code page's guess looks; empty
// when it cannot be read (opening it says why, later).
struct FileStart {
  std::unique_ptr<char[]> bytes;  // not cleared first: read over at once
  size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

// The first bytes of the open file fd of size bytes, as far as the guess
// looks, read into memory of their own.
FileStart ReadStartOf(int fd, size_t size) {
  FileStart start;
  const size_t want = std::min(size, platform::kDetectionBytes);
  start.bytes.reset(new char[want + 1]);
  while (start.size < want) {
    const ssize_t n = ::pread(fd, start.bytes.get() + start.size, want - start.size, static_cast<off_t>(start.size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    start.size += static_cast<size_t>(n);
  }
  return start;
}

FileStart ReadFileStart(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  const size_t size = ::fstat(fd, &st) == 0 && st.st_size >= 0 ? static_cast<size_t>(st.st_size) : 0;
  FileStart start = ReadStartOf(fd, size);
  ::close(fd);
  return start;
}

// The first bytes of the source, as far as the guess looks: a source that
// its buffer holds whole is guessed from its first read, which the copy
// goes on from; of a longer one the guess reads the first megabyte once
// more, into memory of its own that is given back at once (held while the
// source is copied, it would only add to the run's memory).
std::string_view SourceStart(platform::InFile& f, FileStart& longer) {
  const int64_t fileSize = platform::file_size(f);
  const size_t size = fileSize > 0 ? static_cast<size_t>(fileSize) : 0;
  if (size + platform::kReadSlack >= f.buf.size()) {
    longer = ReadStartOf(f.fd, size);
    return longer.view();
  }
  if (size > 0 && platform::fill(f)) {
    while (f.end - f.pos < size && platform::fill_more(f)) {
    }
  }
  return {reinterpret_cast<const char*>(f.buf.data() + f.pos), std::min(f.end - f.pos, size)};
}

}  // namespace

void ChooseCodePages(Translator& t, std::string_view sourceStart, std::string_view dictStart) {
  const platform::Detection dict = platform::detect_code_page(dictStart);
  t.dictHasByteOrderMark = dict.bom;
  if (!t.sourceCodePageGiven) {
    const platform::Detection source = platform::detect_code_page(sourceStart);
    if (!source.ascii) {
      t.sourceCodePage = source.cp;
    } else if (t.dictCodePageGiven) {
      t.sourceCodePage = t.dictCodePage;
    } else {
      t.sourceCodePage = dict.ascii ? platform::CodePage::Cp437 : dict.cp;
    }
  }
  if (!t.dictCodePageGiven) t.dictCodePage = dict.ascii && !dict.bom ? t.sourceCodePage : dict.cp;
  if (t.dictCodePage != platform::CodePage::Utf8) t.dictHasByteOrderMark = false;
}

void DetectCodePages(Translator& t) {
  ChooseCodePages(t, ReadFileStart(t.sourceName).view(), ReadFileStart(t.dictName).view());
}

void OpenFiles(Translator& t, bool newTable) {
  platform::open_read(t.sourceFile, t.sourceName, kSourceBufferSize);
  {
    FileStart longer;
    ChooseCodePages(t, SourceStart(t.sourceFile, longer), ReadFileStart(t.dictName).view());
  }
  t.dest.wrapLineEnd = FirstLineEnd(t.sourceFile);
  t.dest.column = 1;
  t.dest.codePage = t.sourceCodePage;
  platform::create(t.dest.file, t.destName);
  if (!newTable) return;
  InitPhraseTable(t.table);
  t.dictionaryChanged = false;
  t.dictBytesRead = 0;
}

void CopyRestOfSource(Translator& t) {
  platform::InFile& src = t.sourceFile;
  while (!platform::at_end(src)) {
    while (src.pos < src.end) platform::write_byte(t.dest.file, src.buf[src.pos++]);
  }
}

void EndRun(Translator& t, bool stopped) {
  const bool changed = t.dictionaryChanged;
  FinishRun(t);
  if (!stopped) return;
  // A stop ends the run as the end of input at a question does.
  const bool saved = changed && !t.dictionaryChanged;
  const std::string message = platform::cp437_to_message(StopMessage(saved), platform::con_charset(t.con));
  throw platform::ProgramExit{platform::kEndOfInputExit, message};
}

void FinishRun(Translator& t) {
  platform::con_writeln(t.con);
  platform::close(t.sourceFile);
  platform::close(t.dest.file);
  // Once the input has ended (a stop at the end of batch input or at a
  // hang-up) no one can answer: the dictionary stays untouched.
  if (t.dictionaryChanged && !platform::con_input_ended(t.con)) OfferToSave(t);
  ReleasePhraseTable(t.table);
}

bool TranslateSource(Translator& t) {
  LongString comment;
  bool stopped = false;
  while (!stopped && !platform::at_end(t.sourceFile)) {
    const FoundComment found = NextComment(t, comment);
    if (found.line) {
      stopped = TranslateLineComment(t, comment, found.slashes, true);
    } else {
      stopped = TranslatePieces(t, comment, found.column, true);
    }
    platform::con_tick(t.con);  // the OLD and NEW lines, now and then
  }
  return stopped;
}
