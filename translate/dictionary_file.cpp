// The dictionary file written back safely.
#include "translate/dictionary_file.h"

#include <string>

#include "platform/exit.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"
#include "translate/phrase_table.h"

namespace {

void AppendLine(std::string& out, char tag, const LongString& phrase) {
  out += tag;
  out.append(phrase.view());
  out += "\r\n";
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
  // name or the other and the temporary file is gone (replace_file holds
  // it); a symbolic link keeps pointing at the saved dictionary.
  const platform::CodePage cp = SaveCodePage(t);
  platform::ReplaceFailure failure;
  const auto write = [&t, cp](int fd) {
    return PutDictionaryText(t, cp, [fd](std::string_view piece) {
      return platform::write_all(fd, piece.data(), piece.size());
    });
  };
  if (!platform::replace_file(t.dictName, write, failure)) {
    using platform::ReplaceStep;
    static constexpr const char* kSteps[] = {"create ", "write ", "sync ", "close ", "rename "};
    error.err = failure.err;
    error.code = platform::runtime_error_code(
        failure.err, failure.step == ReplaceStep::Create ? platform::kAccessDenied : platform::kDiskWriteError);
    error.place = kSteps[static_cast<int>(failure.step)] + failure.temp;
    if (failure.step == ReplaceStep::Rename) error.place += " to " + failure.target;
    return false;
  }
  t.dictionaryChanged = false;
  return true;
}
