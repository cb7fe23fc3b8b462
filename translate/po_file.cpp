// PO files through libgettextpo.
//
// The library reads and writes by file name and reports problems through
// plain function pointers it keeps in globals, so every call into it holds
// one lock, and its reports are gathered for the call in progress.
//
// Neither direction lets the library touch the user's file itself. A file
// to read is first copied into a file in memory, which the library then
// opens by its /proc/self/fd name: it cannot meet a read error, a
// directory or a pipe, and the names in its reports are replaced by the
// user's. A file to write is made by the library in memory, read back by
// the library to make sure it holds every entry, and only then written
// beside the target and renamed over it by this file's own code, which
// sees every failed write (the library drops write errors without a word).
//
// The library asks a handler not to return from a fatal error, and gives
// it no safe way out of its own code. Its fatal reports, and why none can
// reach the handler here: a failed read (the file in memory cannot fail);
// the closing "found N fatal errors" (raised only when glibc's
// error_message_count, which the library sets to 0 first, has grown: its
// own handler counts there, this one does not, and the errors themselves
// come as ordinary reports); and an output file it cannot open (the file
// in memory is opened here first, since after that report the library
// would write on with no file at all). Should one come all the same, the
// handler records it and returns, and the call fails with its message.
// (Only running out of memory ends the program inside the library.)
#include "translate/po_file.h"

#include <fcntl.h>
#include <gettext-po.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/codepage.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace {

// The largest PO file read: far beyond any translation file, small enough
// to hold in memory twice.
constexpr size_t kMostBytes = size_t{256} << 20;

std::string Reason(int err) { return std::strerror(err); }

// ------------------------------------------------------------ the library

std::mutex libraryLock;

// The first error of the library call in progress.
struct Report {
  std::string fileName;  // shown instead of the name the library was given
  std::string first;
};
Report* report = nullptr;  // set while a call holds libraryLock

// A text from the file or the library fit for one line on a terminal:
// line breaks and tabs become spaces (runs of them one), other control
// characters and bytes that are not UTF-8 "?". A hostile file's bytes in a
// message cannot move the cursor or change the colours.
std::string Printable(std::string_view text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    char32_t ch = 0;
    const bool valid = platform::decode_char(platform::CodePage::Utf8, text, pos, ch);
    if (valid && (ch == '\n' || ch == '\r' || ch == '\t' || ch == ' ')) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (!valid || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
      out += '?';
    } else {
      out.append(text.substr(at, pos - at));
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The library's text on one line.
std::string OneLine(const char* text) {
  const std::string out = Printable(text == nullptr ? "" : text);
  return out.empty() ? "error" : out;
}

void Record(int severity, const char* filename, size_t line, const char* text) {
  if (severity == PO_SEVERITY_WARNING || report == nullptr || !report->first.empty()) return;
  std::string where = report->fileName;
  if (filename != nullptr && line != static_cast<size_t>(-1) && line != 0) where += ":" + std::to_string(line);
  report->first = where + ": " + OneLine(text);
}

void OnProblem(int severity, po_message_t, const char* filename, size_t line, size_t, int, const char* text) {
  Record(severity, filename, line, text);
}

// Two places, such as a duplicate and its first definition: the first place
// is the one at fault.
void OnProblemPair(int severity, po_message_t, const char* filename, size_t line, size_t, int, const char* text,
                   po_message_t, const char*, size_t, size_t, int, const char*) {
  Record(severity, filename, line, text);
}

const po_xerror_handler kHandler = {OnProblem, OnProblemPair};

// Holds the lock and gathers the reports for one use of the library.
class LibraryCall {
 public:
  explicit LibraryCall(const std::string& fileName) : lock_(libraryLock) {
    own_.fileName = fileName;
    report = &own_;
  }
  ~LibraryCall() { report = nullptr; }
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;
  bool Failed() const { return !own_.first.empty(); }
  const std::string& First() const { return own_.first; }

 private:
  std::lock_guard<std::mutex> lock_;
  Report own_;
};

struct PoFileFree {
  void operator()(po_file_t f) const { po_file_free(f); }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileFree>;

struct IteratorFree {
  void operator()(po_message_iterator_t it) const { po_message_iterator_free(it); }
};
using MessageIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorFree>;

// ------------------------------------------------------ the file in memory

// A file in memory that the library opens by name.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("po-file", MFD_CLOEXEC)) {
    if (fd_ < 0) err_ = errno;
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // False, with a reason, when there is no file or its name does not open
  // it. The library opens the name once and duplicates the descriptor:
  // both are tried here, so that its own open cannot fail for want of
  // descriptors or of /proc.
  bool Ready(std::string& why) {
    if (fd_ >= 0) {
      const int a = ::open(Name().c_str(), O_RDWR | O_CLOEXEC);
      const int b = a < 0 ? -1 : ::dup(a);
      if (b < 0) err_ = errno;
      if (a >= 0) ::close(a);
      if (b >= 0) {
        ::close(b);
        return true;
      }
    }
    why = "cannot make a file in memory for the PO library: " + Reason(err_);
    return false;
  }
  std::string Name() const { return "/proc/self/fd/" + std::to_string(fd_); }
  bool Put(std::string_view bytes) {
    return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 &&
           platform::write_all(fd_, bytes.data(), bytes.size());
  }
  bool Take(std::string& bytes) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  int err_ = 0;
};

// ------------------------------------------------------------------ texts

// Whether a text is UTF-8 without NUL: as it can stand in a PO file.
bool IsUtf8(std::string_view text) {
  size_t pos = 0;
  char32_t ch = 0;
  while (pos < text.size()) {
    if (text[pos] == '\0' || !platform::decode_char(platform::CodePage::Utf8, text, pos, ch)) return false;
  }
  return true;
}

// The untranslated part as extracted comment lines: one per line of the
// text, each ended by a newline; nothing for an empty text.
std::string CommentLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &tm);
  return text;
}

std::string HeaderText(const std::string& path, const PoHeader& header) {
  std::string project = header.project;
  if (project.empty()) {
    project = BaseName(path);
    const size_t dot = project.rfind('.');
    if (dot != std::string::npos && dot > 0) project.erase(dot);
  }
  if (project.empty()) project = "translate";
  const std::string date = Now();
  std::string text;
  text += "Project-Id-Version: " + Printable(project) + "\n";
  text += "Report-Msgid-Bugs-To: \n";
  text += "POT-Creation-Date: " + date + "\n";
  text += "PO-Revision-Date: " + date + "\n";
  text += "Last-Translator: Automatically generated\n";
  text += "Language-Team: none\n";
  text += "Language: " + Printable(header.language) + "\n";
  text += "MIME-Version: 1.0\n";
  text += "Content-Type: text/plain; charset=UTF-8\n";
  text += "Content-Transfer-Encoding: 8bit\n";
  text += "X-Generator: translate\n";
  return text;
}

// ---------------------------------------------------------------- writing

// Why an entry cannot be written, or empty.
std::string EntryFault(const PoEntry& e, std::unordered_set<std::string_view>& seen) {
  if (e.msgid.empty()) return "an empty piece";
  if (!IsUtf8(e.msgid)) return "a piece that is not UTF-8 or holds a NUL byte";
  if (!IsUtf8(e.untranslated)) return "an untranslated part that is not UTF-8 or holds a NUL byte";
  if (!IsUtf8(e.suggestion)) return "a suggestion that is not UTF-8 or holds a NUL byte";
  for (const PoPlace& p : e.places) {
    if (p.file.empty() || !IsUtf8(p.file) || p.file.find_first_of("\r\n") != std::string::npos) {
      return "a file name that cannot stand in a PO file";
    }
  }
  if (!seen.insert(e.msgid).second) return "a piece given twice";
  return {};
}

// The PO file's text, made by the library and read back by it.
bool PoText(const std::string& path, const std::vector<PoEntry>& entries, const PoHeader& header, std::string& text,
            std::string& error) {
  MemoryFile memory;
  LibraryCall call(path);
  if (!memory.Ready(error)) return false;
  const PoFile file(po_file_create());
  {
    const MessageIterator it(po_message_iterator(file.get(), nullptr));
    po_message_t head = po_message_create();
    po_message_set_msgid(head, "");
    po_message_set_msgstr(head, HeaderText(path, header).c_str());
    po_message_insert(it.get(), head);
    for (const PoEntry& e : entries) {
      po_message_t m = po_message_create();
      po_message_set_msgid(m, e.msgid.c_str());
      po_message_set_msgstr(m, e.suggestion.c_str());
      po_message_set_fuzzy(m, e.suggestion.empty() ? 0 : 1);
      po_message_set_extracted_comments(m, CommentLines(e.untranslated).c_str());
      for (const PoPlace& p : e.places) {
        po_message_add_filepos(m, p.file.c_str(), p.line > 0 ? static_cast<size_t>(p.line) : static_cast<size_t>(-1));
      }
      po_message_insert(it.get(), m);
    }
  }
  po_file_write(file.get(), memory.Name().c_str(), &kHandler);
  if (call.Failed()) {
    error = call.First();
    return false;
  }
  if (!memory.Take(text)) {
    error = path + ": cannot read back the PO library's output: " + Reason(errno);
    return false;
  }
  // The library's own reading of it must give every entry back as given.
  const PoFile back(po_file_read(memory.Name().c_str(), &kHandler));
  bool whole = back != nullptr && !call.Failed();
  if (whole) {
    const MessageIterator it(po_message_iterator(back.get(), nullptr));
    size_t n = 0;
    while (po_message_t m = po_next_message(it.get())) {
      const char* msgid = po_message_msgid(m);
      whole = whole && (n == 0 ? *msgid == '\0' : n <= entries.size() && entries[n - 1].msgid == msgid);
      ++n;
    }
    whole = whole && n == entries.size() + 1;
  }
  if (!whole) {
    error = path + ": the PO library's output does not read back whole";
    if (call.Failed()) error += " (" + call.First() + ")";
    return false;
  }
  return true;
}

// Writes text to path whole or not at all (replace_file.h).
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
  platform::ReplaceFailure f;
  const auto write = [&text](int fd) { return platform::write_all(fd, text.data(), text.size()); };
  if (platform::replace_file(path, write, f)) return true;
  const std::string reason = ": " + Reason(f.err);
  switch (f.step) {
    case platform::ReplaceStep::Create: error = "cannot create a temporary file in " + f.dir + reason; break;
    case platform::ReplaceStep::Write: error = "cannot write " + f.temp + reason; break;
    case platform::ReplaceStep::Sync: error = "cannot sync " + f.temp + reason; break;
    case platform::ReplaceStep::Close: error = "cannot close " + f.temp + reason; break;
    case platform::ReplaceStep::Rename: error = "cannot rename " + f.temp + " to " + f.target + reason; break;
  }
  return false;
}

// ---------------------------------------------------------------- reading

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = path + ": " + Reason(errno);
    return false;
  }
  bytes.clear();
  char block[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + Reason(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > kMostBytes) {
      error = path + ": too large for a PO file (more than " + std::to_string(kMostBytes >> 20) + " MiB)";
      ok = false;
      break;
    }
    bytes.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

// The charset the header's Content-Type names, or empty (also for the
// template's placeholder "CHARSET").
std::string CharsetOf(const char* header) {
  if (header == nullptr) return {};
  char* field = po_header_field(header, "Content-Type");
  if (field == nullptr) return {};
  std::string value = field;
  std::free(field);
  std::string lower = value;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const size_t at = lower.find("charset=");
  if (at == std::string::npos) return {};
  size_t end = at + 8;
  while (end < value.size() && std::strchr("; \t\n", value[end]) == nullptr) ++end;
  std::string charset = value.substr(at + 8, end - at - 8);
  if (charset == "CHARSET") return {};
  return charset;
}

bool IsUtf8Name(const std::string& charset) {
  std::string squeezed;
  for (const char c : charset) {
    if (c != '-' && c != '_') squeezed += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return squeezed == "UTF8";
}

// Texts of one charset into UTF-8.
class ToUtf8 {
 public:
  ~ToUtf8() { Close(); }
  ToUtf8() = default;
  ToUtf8(const ToUtf8&) = delete;
  ToUtf8& operator=(const ToUtf8&) = delete;

  // False when iconv does not know the charset. Empty or UTF-8: the texts
  // are taken as they are, once checked.
  bool Use(const std::string& charset) {
    Close();
    if (charset.empty() || IsUtf8Name(charset)) return true;
    cd_ = ::iconv_open("UTF-8", charset.c_str());
    return cd_ != reinterpret_cast<iconv_t>(-1);
  }
  // False for a text that is not valid in the charset.
  bool Convert(const char* text, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      out = text;
      return IsUtf8(out);
    }
    out.clear();
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char block[4096];
    for (;;) {
      char* o = block;
      size_t oLeft = sizeof block;
      const size_t r = inLeft > 0 ? ::iconv(cd_, &in, &inLeft, &o, &oLeft) : ::iconv(cd_, nullptr, nullptr, &o, &oLeft);
      const int err = errno;
      out.append(block, static_cast<size_t>(o - block));
      if (r == static_cast<size_t>(-1)) {
        if (err == E2BIG) continue;
        return false;
      }
      if (inLeft == 0 && o == block) break;  // flushed
    }
    return IsUtf8(out);
  }

 private:
  void Close() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd_);
    cd_ = reinterpret_cast<iconv_t>(-1);
  }
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace

// Leaks of the library itself: on a broken file it leaves parts of what it
// had read, and some of its messages, unfreed. The leak checker of a
// sanitized build is told so; leaks of this program stay reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgettextpo.so\n"; }

bool WritePoFile(const std::string& path, const std::vector<PoEntry>& entries, std::string& error,
                 const PoHeader& header) {
  error.clear();
  std::unordered_set<std::string_view> seen;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string fault = EntryFault(entries[i], seen);
    if (!fault.empty()) {
      error = path + ": entry " + std::to_string(i + 1) + " has " + fault;
      return false;
    }
  }
  std::string text;
  return PoText(path, entries, header, text, error) && ReplaceFile(path, text, error);
}

bool ReadPoFile(const std::string& path, std::vector<PoPair>& pairs, std::string& error) {
  pairs.clear();
  error.clear();
  std::string bytes;
  if (!ReadWhole(path, bytes, error)) return false;
  MemoryFile memory;
  LibraryCall call(path);
  if (!memory.Ready(error)) return false;
  // A byte order mark, as some editors put before UTF-8, is no PO syntax.
  const size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (!memory.Put(std::string_view(bytes).substr(skip))) {
    error = "cannot fill a file in memory for the PO library: " + Reason(errno);
    return false;
  }
  bytes = std::string();
  errno = 0;
  const PoFile file(po_file_read(memory.Name().c_str(), &kHandler));
  if (file == nullptr) {
    error = path + ": " + Reason(errno != 0 ? errno : EIO);
    return false;
  }
  if (call.Failed()) {
    error = call.First();
    return false;
  }
  std::vector<PoPair> found;
  ToUtf8 convert;
  std::string charset;  // a domain without a header keeps the charset before it
  for (const char* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
    const std::string own = CharsetOf(po_file_domain_header(file.get(), *domain));
    if (!own.empty()) charset = own;
    if (!convert.Use(charset)) {
      error = path + ": the charset \"" + Printable(charset) + "\" of its header is unknown";
      return false;
    }
    const MessageIterator it(po_message_iterator(file.get(), *domain));
    while (po_message_t m = po_next_message(it.get())) {
      const char* msgid = po_message_msgid(m);
      const char* msgstr = po_message_msgstr(m);
      if (po_message_is_obsolete(m) || po_message_is_fuzzy(m) || po_message_msgid_plural(m) != nullptr ||
          *msgid == '\0' || *msgstr == '\0') {
        continue;
      }
      PoPair pair;
      if (!convert.Convert(msgid, pair.msgid) || !convert.Convert(msgstr, pair.msgstr)) {
        error = path + ": a message is not valid " +
                (charset.empty() ? std::string("UTF-8 (the header names no charset)") : Printable(charset));
        return false;
      }
      found.push_back(std::move(pair));
    }
  }
  pairs = std::move(found);
  return true;
}
