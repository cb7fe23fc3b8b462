// The suggestions at the questions of the dialogue.
#include "translate/suggestions.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <string_view>

#include "platform/codepage.h"
#include "platform/cp437.h"
#include "suggest/glosses.h"
#include "suggest/senses.h"
#include "translate/console_text.h"
#include "translate/phrase_table.h"
#include "translate/translator.h"
#include "translate/words.h"

namespace {

// "Vorschläge (Pfeil hoch übernimmt einen):" in code page 437.
constexpr const char* kHeading = "Suggestions (Up takes one) | Vorschl\x84ge (Pfeil hoch \x81" "bernimmt einen):";
// A suggestion's line leaves the last column free: a line that filled it
// would move the cursor on by itself.
constexpr int kLineWidth = 79;
constexpr char32_t kCut = U'\u203A';

// Text of the run's code page in UTF-8.
std::string ToUtf8(std::string_view text, platform::CodePage cp) {
  if (cp == platform::CodePage::Utf8) return std::string(text);
  return platform::convert_text(text, cp, platform::CodePage::Utf8).text;
}

std::string ToUtf8(const LongString& s, platform::CodePage cp) { return ToUtf8(s.view(), cp); }

// The side-1 phrase of entry e as it stands in the table's pool.
std::string_view Side1(const PhraseTable& table, size_t e) {
  const PairRef& ref = table.entries[e].ref;
  return {reinterpret_cast<const char*>(table.pool1.chars.data()) + ref.start[1], ref.length[1]};
}

// Whether text holds ASCII only, eight bytes at a time.
bool IsAscii(std::string_view text) {
  uint64_t high = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    high |= w;
  }
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

// The side-1 phrase of entry e for the memory, in UTF-8: nothing for a
// phrase without letters (punctuation, blanks), which is never worth
// suggesting. The phrase's own bytes where they are UTF-8 already.
std::string_view MemoryText(const Translator& t, uint32_t e, std::string& room) {
  const std::string_view phrase = Side1(t.table, e);
  if (!HoldsLetter(phrase, t.sourceCodePage)) return {};
  if (t.sourceCodePage == platform::CodePage::Utf8 || IsAscii(phrase)) return phrase;
  room = platform::convert_text(phrase, t.sourceCodePage, platform::CodePage::Utf8).text;
  return room;
}

suggest::PhraseText MemoryTexts(const Translator& t) {
  return [&t](uint32_t e, std::string& room) { return MemoryText(t, e, room); };
}

// Builds the memory of every entry the table holds, on two threads.
void BuildMemory(Translator& t) {
  t.suggestionSources.memoryLost =
      !suggest::memory_build(t.suggestionSources.memory, static_cast<uint32_t>(t.table.entries.size()), MemoryTexts(t));
}

// Takes the entries added since the memory last looked into it.
void CatchUpMemory(Translator& t) {
  if (t.suggestionSources.memoryLost) return;
  suggest::Memory& memory = t.suggestionSources.memory;
  std::string room;
  for (auto e = suggest::memory_size(memory); e < t.table.entries.size(); ++e) {
    if (!suggest::memory_add(memory, e, MemoryText(t, e, room))) break;
  }
}

std::vector<Suggestion> MemorySuggestions(Translator& t, const std::string& from) {
  std::vector<Suggestion> found;
  for (const suggest::MemoryMatch& m : suggest::memory_query(t.suggestionSources.memory, from, MemoryTexts(t), kMostSuggestions)) {
    const PairRef& ref = t.table.entries[m.id].ref;
    const std::string phrase = ToUtf8(EntryPhrase(t.table, ref, 1), t.sourceCodePage);
    const std::string translation = ToUtf8(EntryPhrase(t.table, ref, 2), t.sourceCodePage);
    found.push_back({std::to_string(m.percent) + " %  " + phrase + " \u2192 " + translation, translation});
  }
  return found;
}

void ShowNotice(platform::Console& con, const std::string& english, const std::string& german) {
  platform::con_writeln(con, english);
  platform::con_writeln(con, german);
}

// The glossaries named, opened; a line for each that cannot be used.
struct OpenedGlossaries {
  std::vector<suggest::Glossary> glossaries;
  std::vector<std::string> errors;
};

OpenedGlossaries OpenGlossaries(const std::vector<std::string>& names) {
  OpenedGlossaries opened;
  for (const std::string& name : names) {
    suggest::Glossary glossary;
    std::string error;
    if (suggest::glossary_open(glossary, name, error)) {
      opened.glossaries.push_back(std::move(glossary));
    } else {
      opened.errors.push_back(error);
    }
  }
  return opened;
}

// A notice for each glossary that cannot be used (any more).
void ShowDamage(Translator& t, const std::vector<std::string>& errors) {
  for (const std::string& error : errors) {
    const std::string reason = platform::locale_to_cp437(error, platform::Charset::Utf8);
    // "Glossar übergangen"
    ShowNotice(t.con, "Glossary left out: " + reason, "Glossar \x81" "bergangen: " + reason);
  }
}

// The words of from that hold letters, in UTF-8.
std::vector<std::string> LetterWords(const Translator& t, const LongString& from) {
  std::vector<std::string> words;
  WordEnds ends;
  if (!SplitWords(from, ends, t.sourceCodePage)) return words;
  int start = 1;
  for (int k = 1; k <= ends[0]; ++k) {
    if (HoldsLetter(from, start, ends[k], t.sourceCodePage)) {
      words.push_back(ToUtf8(from.view().substr(static_cast<size_t>(start - 1), static_cast<size_t>(ends[k] - start + 1)),
                             t.sourceCodePage));
    }
    start = ends[k] + 1;
  }
  return words;
}

// What the glossaries are asked at a question: the whole phrase and its
// words with letters, in UTF-8.
struct GlossaryQuestion {
  std::string text;
  std::vector<std::string> words;
  suggest::WordForms forms = suggest::WordForms::German;
};

// What they answer, and the damage they turned out to have.
struct GlossaryAnswer {
  std::vector<Suggestion> found;
  std::vector<std::string> errors;
};

// The glossaries' entry for the whole phrase (its senses shown, the first
// one's draft taken), then the glosses of its words (their draft taken).
// Touches nothing but the glossaries.
GlossaryAnswer AskGlossaries(std::vector<suggest::Glossary>& glossaries, const GlossaryQuestion& q) {
  GlossaryAnswer answer;
  if (glossaries.empty()) return answer;
  const suggest::PhraseSenses whole = suggest::phrase_senses(glossaries, q.text);
  answer.errors = whole.errors;
  if (!whole.senses.empty()) {
    std::string line = q.text + " \u2192 ";
    for (size_t k = 0; k < whole.senses.size() && k < kMostSuggestions; ++k) line += (k > 0 ? "; " : "") + whole.senses[k];
    answer.found.push_back({line, suggest::sense_draft(whole.senses.front())});
  }
  // A single word found whole has said all there is.
  if (q.words.empty() || (q.words.size() == 1 && !answer.found.empty())) return answer;
  const suggest::Glosses glosses = suggest::gloss_words(glossaries, q.words, q.forms);
  answer.errors.insert(answer.errors.end(), glosses.errors.begin(), glosses.errors.end());
  if (!glosses.line.empty()) answer.found.push_back({glosses.line, glosses.draft});
  return answer;
}

// The glossaries opened and asked the first question.
struct FirstAnswer {
  OpenedGlossaries opened;
  GlossaryAnswer answer;
};

FirstAnswer OpenAndAsk(const std::vector<std::string>& names, const GlossaryQuestion& q) {
  FirstAnswer first;
  first.opened = OpenGlossaries(names);
  first.answer = AskGlossaries(first.opened.glossaries, q);
  return first;
}

// At the first question the memory is built while the glossaries are
// opened and asked on a thread of their own: they share nothing.
GlossaryAnswer OpenSources(Translator& t, const GlossaryQuestion& q) {
  SuggestionSources& sources = t.suggestionSources;
  sources.opened = true;
  const std::vector<std::string> names = GlossaryNames(t.glossaryFiles, t.direction);
  std::future<FirstAnswer> glossaries;
  try {
    glossaries = std::async(std::launch::async, OpenAndAsk, std::cref(names), std::cref(q));
  } catch (const std::system_error&) {
    // No thread to be had: one after the other.
  }
  BuildMemory(t);
  FirstAnswer first = glossaries.valid() ? glossaries.get() : OpenAndAsk(names, q);
  sources.glossaries = std::move(first.opened.glossaries);
  ShowDamage(t, first.opened.errors);
  return first.answer;
}

}  // namespace

std::vector<std::string> GlossaryNames(const std::vector<std::string>& named, uint8_t direction) {
  if (!named.empty()) return named;
  const char* dir = std::getenv("TRANSLATE_GLOSSARY_DIR");
  const std::string folder = dir != nullptr && *dir != '\0' ? dir : "/usr/share/dictd";
  std::vector<std::string> names;
  const char* const german[] = {"german-english", "freedict-deu-eng"};
  const char* const english[] = {"english-german", "freedict-eng-deu"};
  for (const char* name : direction == 2 ? english : german) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::stat((path + ".index").c_str(), &st) == 0) names.push_back(path);
  }
  return names;
}

std::vector<Suggestion> FindSuggestions(Translator& t, const LongString& from) {
  GlossaryQuestion question;
  question.text = ToUtf8(from, t.sourceCodePage);
  question.words = LetterWords(t, from);
  question.forms = t.direction == 2 ? suggest::WordForms::AsWritten : suggest::WordForms::German;
  GlossaryAnswer glossary = t.suggestionSources.opened ? AskGlossaries(t.suggestionSources.glossaries, question)
                                                       : OpenSources(t, question);
  ShowDamage(t, glossary.errors);
  CatchUpMemory(t);
  std::vector<Suggestion> memory = MemorySuggestions(t, question.text);
  // The glossaries keep one place when the memory has found enough.
  const size_t fromGlossary =
      std::min(glossary.found.size(), memory.size() >= kMostSuggestions ? size_t{1} : kMostSuggestions - memory.size());
  memory.resize(std::min(memory.size(), kMostSuggestions - fromGlossary));
  memory.insert(memory.end(), glossary.found.begin(), glossary.found.begin() + static_cast<std::ptrdiff_t>(fromGlossary));
  return memory;
}

void ShowSuggestions(platform::Console& con, const std::vector<Suggestion>& suggestions) {
  if (suggestions.empty()) return;
  platform::con_writeln(con, kHeading);
  for (const Suggestion& s : suggestions) {
    std::u32string chars;
    size_t pos = 0;
    while (pos < s.line.size()) {
      char32_t ch = 0;
      if (!platform::decode_utf8(s.line, pos, ch)) ch = U'?';
      chars.push_back(ch);
    }
    if (chars.size() > static_cast<size_t>(kLineWidth)) {
      chars.resize(kLineWidth - 1);
      chars.push_back(kCut);
    }
    for (char32_t ch : chars) platform::con_put_char(con, ch < 32 ? U' ' : ch);
    platform::con_writeln(con);
  }
}
