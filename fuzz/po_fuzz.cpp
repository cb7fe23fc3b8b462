// PO files as --import-po meets them: any bytes read through libgettextpo.
// A broken file gives one printable error line naming the file and no
// pairs; a file read gives non-empty UTF-8 pairs. Those pairs written out
// again as a PO file (msgid, and msgstr as the fuzzy suggestion) must be
// accepted by the writer, hold every text as it was when the library reads
// them back, and give no settled pairs. No run leaves a descriptor open.
#include <gettext-po.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "translate/po_file.h"

namespace {

bool IsText(const std::string& s) {
  if (s.empty()) return false;
  size_t pos = 0;
  char32_t ch = 0;
  while (pos < s.size()) {
    if (s[pos] == '\0' || !platform::decode_char(platform::CodePage::Utf8, s, pos, ch)) return false;
  }
  return true;
}

void Ignore(int, po_message_t, const char*, size_t, size_t, int, const char*) {}
void IgnorePair(int, po_message_t, const char*, size_t, size_t, int, const char*, po_message_t, const char*, size_t,
                size_t, int, const char*) {}

// The msgid and msgstr of every entry but the header as the library reads
// the file, its reports unheard; false when it cannot open the file.
bool Messages(const std::string& name, std::vector<PoPair>& out) {
  static const po_xerror_handler quiet = {Ignore, IgnorePair};
  po_file_t file = po_file_read(name.c_str(), &quiet);
  if (file == nullptr) return false;
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  while (po_message_t m = po_next_message(it)) {
    if (*po_message_msgid(m) != '\0') out.push_back({po_message_msgid(m), po_message_msgstr(m)});
  }
  po_message_iterator_free(it);
  po_file_free(file);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchFile("FUZZ.po");
  static const std::string again = fuzz::ScratchFile("AGAIN.po");
  fuzz::WriteBytes(name, data, size);
  const fuzz::OpenFiles before;

  std::vector<PoPair> pairs{{"left", "over"}};
  std::string error;
  if (!ReadPoFile(name, pairs, error)) {
    if (!pairs.empty() || error.rfind(name + ":", 0) != 0) __builtin_trap();
    // One line of UTF-8 without control characters, whatever the file held.
    if (!IsText(error)) __builtin_trap();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
  } else {
    if (!error.empty()) __builtin_trap();
    std::vector<PoEntry> entries;
    std::unordered_set<std::string> seen;
    for (const PoPair& p : pairs) {
      if (!IsText(p.msgid) || !IsText(p.msgstr)) __builtin_trap();
      // The same msgid in two contexts is one piece.
      if (!seen.insert(p.msgid).second) continue;
      entries.push_back({p.msgid, p.msgstr, {{"src/FUZZ.pas", static_cast<int>(entries.size() + 1)}}, p.msgstr});
    }
    if (!WritePoFile(again, entries, error)) __builtin_trap();
    std::vector<PoPair> back;
    if (!ReadPoFile(again, back, error) || !back.empty()) __builtin_trap();
    if (!Messages(again, back) || back.size() != entries.size()) __builtin_trap();
    for (size_t i = 0; i < back.size(); ++i) {
      if (back[i].msgid != entries[i].msgid || back[i].msgstr != entries[i].suggestion) __builtin_trap();
    }
  }
  if (before.CloseNew() != 0) __builtin_trap();
  return 0;
}
