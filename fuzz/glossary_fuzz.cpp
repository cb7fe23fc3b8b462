// The glossary reader on a glossary made of the input: the bytes before
// the first zero byte are the index, the rest the data file (NAME.dict.dz
// when it starts like a gzip file, NAME.dict otherwise). The headwords of
// the index are looked up, with their German forms, and what is found is
// parsed into senses and glossed; once with the index read whole, once
// searched in the file where it is sorted.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "suggest/glossary.h"
#include "suggest/glosses.h"
#include "suggest/senses.h"

namespace {

// The first headwords of the index, and a few words of the seeds'.
std::vector<std::string> words_of(std::string_view index) {
  std::vector<std::string> words = {"Zeile", "lesen", "Zeilen"};
  for (size_t start = 0; start < index.size() && words.size() < 24;) {
    size_t end = index.find('\n', start);
    if (end == std::string_view::npos) end = index.size();
    const std::string_view line = index.substr(start, end - start);
    words.emplace_back(line.substr(0, std::min(line.find('\t'), size_t{200})));
    start = end + 1;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = fuzz::ScratchFile("glossary");
  const std::uint8_t* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t index_size = zero == nullptr ? size : static_cast<std::size_t>(zero - data);
  const std::uint8_t* dict = zero == nullptr ? data + size : zero + 1;
  const std::size_t dict_size = static_cast<std::size_t>(data + size - dict);
  const bool zipped = dict_size >= 2 && dict[0] == 0x1F && dict[1] == 0x8B;
  ::unlink((base + ".dict").c_str());
  ::unlink((base + ".dict.dz").c_str());
  fuzz::WriteBytes(base + ".index", data, index_size);
  fuzz::WriteBytes(base + (zipped ? ".dict.dz" : ".dict"), dict, dict_size);

  const fuzz::OpenFiles before;
  for (const uint64_t search_from : {suggest::kSearchFrom, uint64_t{0}}) {
    std::vector<suggest::Glossary> glossaries(1);
    std::string error;
    if (!suggest::glossary_open(glossaries[0], base, error, search_from)) {
      // One line naming the file.
      if (error.rfind(base, 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
    } else {
      const std::vector<std::string> words =
          words_of(std::string_view(reinterpret_cast<const char*>(data), index_size));
      std::vector<std::string> definitions;
      for (const std::string& word : words) {
        if (!suggest::glossary_find(glossaries[0], word, definitions, error)) {
          if (error.rfind(base, 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
          continue;
        }
        if (definitions.size() > suggest::kMaxEntriesPerLookup) __builtin_trap();
        for (const std::string& d : definitions) {
          if (d.empty() || d.size() > suggest::kMaxEntryBytes) __builtin_trap();
          for (const suggest::Sense& s : suggest::entry_senses(d, word)) {
            if (s.text.empty()) __builtin_trap();
            (void)suggest::sense_draft(s.text);
          }
        }
      }
      const suggest::Glosses g = suggest::gloss_words(glossaries, words, suggest::WordForms::German);
      if (g.words.size() != words.size()) __builtin_trap();
      (void)suggest::phrase_senses(glossaries, words.back());
    }
  }
  // The glossary closed its files with it.
  if (before.CloseNew() != 0) __builtin_trap();
  return 0;
}
