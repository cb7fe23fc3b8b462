// The dictionary file written back safely.
#include "translate/dictionary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/exit.h"
#include "platform/held_signals.h"
#include "platform/write_all.h"
#include "translate/phrase_table.h"

namespace {

void AppendLine(std::string& out, char tag, const LongString& phrase) {
  out += tag;
  out.append(phrase.view());
  out += "\r\n";
}

bool Fail(SaveError& error, int code, const std::string& place) {
  error.err = errno;
  error.code = platform::runtime_error_code(error.err, code);
  error.place = place;
  return false;
}

// The file to replace: the dictionary itself, through any symbolic links,
// so that a link keeps pointing at the saved dictionary.
std::string TargetName(const std::string& name) {
  char resolved[PATH_MAX];
  if (::realpath(name.c_str(), resolved) != nullptr) return resolved;
  return name;
}

std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// The mode the new file gets: the old file's, or what a newly created file
// would get.
void CopyOwnerAndMode(int fd, const std::string& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    // Keeping the group (and the owner, where allowed) matters less than
    // keeping the mode; a refusal is no reason to give up the save.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // The new file keeps the group it was created with.
      }
    }
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
}


// The text of the dictionary file in code page cp, handed to put in
// pieces of about kTextPiece bytes (so that a long dictionary is never held
// twice); stops at the first piece put refuses.
constexpr size_t kTextPiece = 1 << 20;

template <typename Put>
bool PutDictionaryText(const Translator& t, platform::CodePage cp, Put put) {
  const PhraseTable& table = t.table;
  std::string out;
  if (cp == platform::CodePage::Utf8 && t.dictHasByteOrderMark) out += "\xEF\xBB\xBF";
  out.reserve(kTextPiece + 2 * maxSym + 16);
  // Side 1 is the D phrase in direction 1, the E phrase in direction 2.
  const int firstSide = (t.firstTag == 'D') == (t.direction == 1) ? 1 : 2;
  const int secondSide = 3 - firstSide;
  const bool same = cp == t.sourceCodePage && t.dictOriginals.empty();
  auto line = [&](char tag, const LongString& phrase) {
    if (same) {
      AppendLine(out, tag, phrase);
      return;
    }
    AppendLine(out, tag, MakeLongString(platform::convert_text(phrase.view(), t.sourceCodePage, cp).text));
  };
  // An entry read from the file with characters the source's code page
  // lacks: its phrases as the file had them.
  auto original = [&](char tag, const std::string& phrase) {
    out += tag;
    out += platform::convert_text(phrase, platform::CodePage::Utf8, cp).text;
    out += "\r\n";
  };
  // Bucket by bucket, newest first: GetEntry(1), GetEntry(2), ... of each.
  for (const int32_t e : SortIntoBuckets(table, t.sourceCodePage).entries) {
    if (const auto it = t.dictOriginals.find(e); it != t.dictOriginals.end()) {
      const auto& [d, english] = it->second;
      original(t.firstTag, t.firstTag == 'D' ? d : english);
      original(t.secondTag, t.secondTag == 'D' ? d : english);
    } else {
      const PairRef& ref = table.entries[static_cast<size_t>(e)].ref;
      line(t.firstTag, EntryPhrase(table, ref, firstSide));
      line(t.secondTag, EntryPhrase(table, ref, secondSide));
    }
    if (out.size() >= kTextPiece) {
      if (!put(std::string_view(out))) return false;
      out.clear();
    }
  }
  return out.empty() || put(std::string_view(out));
}

// Whether every phrase of the table goes into code page cp as it is (the
// text in cp keeps every character), phrase by phrase without the text.
bool ExactIn(const Translator& t, platform::CodePage cp) {
  if (cp == t.sourceCodePage && t.dictOriginals.empty()) return true;
  const PhraseTable& table = t.table;
  const auto exact = [cp](std::string_view phrase, platform::CodePage from) {
    return platform::convert_text(phrase, from, cp).exact;
  };
  for (size_t e = 0; e < table.entries.size(); ++e) {
    if (const auto it = t.dictOriginals.find(static_cast<int32_t>(e)); it != t.dictOriginals.end()) {
      const auto& [d, english] = it->second;
      if (!exact(d, platform::CodePage::Utf8) || !exact(english, platform::CodePage::Utf8)) return false;
      continue;
    }
    const PairRef& ref = table.entries[e].ref;
    for (const int side : {1, 2}) {
      const TextPool& pool = side == 1 ? table.pool1 : table.pool2;
      const std::string_view phrase(reinterpret_cast<const char*>(pool.chars.data()) + ref.start[side],
                                    ref.length[side]);
      if (!exact(phrase, t.sourceCodePage)) return false;
    }
  }
  return true;
}

}  // namespace

platform::CodePage SaveCodePage(const Translator& t) {
  return ExactIn(t, t.dictCodePage) ? t.dictCodePage : platform::CodePage::Utf8;
}

std::string DictionaryText(const Translator& t) {
  std::string text;
  PutDictionaryText(t, SaveCodePage(t), [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

bool WriteDictionaryFile(Translator& t, SaveError& error) {
  // A signal during the save takes effect once the file is whole under one
  // name or the other and the temporary file is gone.
  const platform::HeldSignals held;
  const platform::CodePage cp = SaveCodePage(t);
  const std::string target = TargetName(t.dictName);
  const std::string dir = DirectoryOf(target);
  std::string temp = dir + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, platform::kAccessDenied, "create " + temp);
  CopyOwnerAndMode(fd, target);
  bool ok = PutDictionaryText(t, cp, [fd](std::string_view piece) {
              return platform::write_all(fd, piece.data(), piece.size());
            }) ||
            Fail(error, platform::kDiskWriteError, "write " + temp);
  ok = ok && (::fsync(fd) == 0 || Fail(error, platform::kDiskWriteError, "sync " + temp));
  if (::close(fd) != 0 && ok) ok = Fail(error, platform::kDiskWriteError, "close " + temp);
  ok = ok && (::rename(temp.c_str(), target.c_str()) == 0 ||
              Fail(error, platform::kDiskWriteError, "rename " + temp + " to " + target));
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the new name itself durable; the dictionary is already complete
  // under one name or the other, so a failure here loses nothing.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  t.dictionaryChanged = false;
  return true;
}
