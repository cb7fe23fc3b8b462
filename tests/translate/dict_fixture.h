// A Translator with its console in memory and an empty phrase table, a
// scratch directory for dictionary files, and helpers to look into the
// table bucket by bucket.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/exit.h"
#include "translate/phrase_table.h"
#include "translate/translator.h"
#include "exit_code_of.h"

namespace dict_test {

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch directory, removed with everything in it.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dictXXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(std::string_view name) const { return path + "/" + std::string(name); }
};


// A pair as the table holds it: side 1, side 2.
using Pair = std::pair<std::string, std::string>;

struct DictFixture : ::testing::Test {
  std::unique_ptr<Translator> owner = std::make_unique<Translator>();
  Translator& t = *owner;
  ScratchDir dir;

  // A fresh run: every field as at the start of the program, the console in
  // memory with the given answers (one per line), the table empty.
  void Fresh(std::string input = {}) {
    ReleasePhraseTable(t.table);
    *owner = Translator();
    platform::console_open(t.con, {.detect = false, .mode = platform::ConsoleMode::Memory, .input = std::move(input)});
    InitPhraseTable(t.table);
  }
  void SetUp() override { Fresh(); }
  void TearDown() override { ReleasePhraseTable(t.table); }

  void Add(std::string_view one, std::string_view two) { ASSERT_TRUE(TryAdd(one, two)) << one; }
  // AddPhrase as it is: false when a pool is full.
  bool TryAdd(std::string_view one, std::string_view two) {
    return AddPhrase(t.table, MakeLongString(one), MakeLongString(two));
  }
  void AddBuiltins() { ASSERT_TRUE(AddBuiltinEntries(t.table)); }
  // The table in the dictionary file's order (code page 437 buckets).
  BucketOrder Order() const { return SortIntoBuckets(t.table, platform::CodePage::Cp437); }
  size_t BucketSize(uint16_t bucket) const { return BucketLength(Order(), bucket); }
  // The entries of a bucket from the head (newest first), through GetEntry.
  std::vector<Pair> Bucket(uint16_t bucket) {
    std::vector<Pair> out;
    const BucketOrder order = Order();
    const size_t n = BucketLength(order, bucket);
    for (size_t k = 1; k <= n; ++k) {
      const PairRef ref = GetEntry(t.table, order, k, bucket);
      out.emplace_back(std::string(EntryPhrase(t.table, ref, 1).view()),
                       std::string(EntryPhrase(t.table, ref, 2).view()));
    }
    return out;
  }
  // Every entry of the table, bucket by bucket, newest first.
  std::vector<Pair> AllEntries() {
    std::vector<Pair> out;
    const BucketOrder order = Order();
    for (const int32_t e : order.entries) {
      const PairRef& ref = t.table.entries[static_cast<size_t>(e)].ref;
      out.emplace_back(std::string(EntryPhrase(t.table, ref, 1).view()), std::string(EntryPhrase(t.table, ref, 2).view()));
    }
    return out;
  }
  // The translation of side-1 phrase one, or "<none>".
  std::string Lookup(std::string_view one) {
    const PhraseEntry* e = FindPhrase(t.table, MakeLongString(one));
    return e == nullptr ? "<none>" : std::string(EntryPhrase(t.table, e->ref, 2).view());
  }
  std::string Row(int line) { return platform::screen_row(t.con.screen, line); }
};

}  // namespace dict_test
