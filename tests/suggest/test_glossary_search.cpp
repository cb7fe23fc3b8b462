// Glossary indexes searched in the file: a sorted index gives what reading
// it whole gives; any other is read whole; damage met by a lookup, or a
// file cut short after opening, is that lookup's error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "suggest/glossary.h"
#include "tests/suggest/glossary_fixture.h"

namespace {

namespace fx = glossary_fixture;
using suggest::Glossary;

// Sorted by their bytes, each its own lookup key but for blanks at either
// end: words of many lengths, one headword with two entries and a third
// with a blank behind it, one with a blank in front, a phrase, German
// letters, a bare-key headword, the glossary's own entries; enough of them
// that a lookup passes many lines.
std::vector<fx::Entry> sorted_entries() {
  std::vector<fx::Entry> entries = {
      {"00-database-short", "A test glossary\n"},
      {"00databaseinfo", "made by the test\n"},
      {"z b", "z. B.\n\n   e.g.\n"},
      {"zeile", "Zeile\n {f}\n   row\n"},
      {"zeile", "Zeile\n {f} [comp.]\n   line\n"},
      {"zeile ", "Zeile\n {f}\n   queue\n"},
      {" ab", "ab\n {adv}\n   off\n"},
      {"ab", "ab\n {prp}\n   from\n"},
      {"zeile lesen", "Zeile lesen\n\n   to read a line\n"},
      {"\xC3\xB6" "ffnen", "\xC3\xB6" "ffnen\n {vt}\n   to open\n"},
      {"\xC3\xBC" "ber", "\xC3\xBC" "ber\n {prp}\n   over\n"},
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "wort" + std::to_string(i * 7919 % 100000) + std::string(static_cast<size_t>(i % 5), 'x');
    entries.push_back({word, word + "\n {n}\n   word " + std::to_string(i) + "\n"});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const fx::Entry& a, const fx::Entry& b) { return a.headword < b.headword; });
  return entries;
}

std::vector<std::string> find_all(Glossary& g, const std::string& headword, bool& ok, std::string& error) {
  std::vector<std::string> definitions;
  ok = suggest::glossary_find(g, headword, definitions, error);
  return definitions;
}

TEST(GlossarySearch, SortedIndexFindsWhatReadingItWholeFinds) {
  const std::vector<fx::Entry> entries = sorted_entries();
  for (const fx::Data data : {fx::Data::Plain, fx::Data::Chunked}) {
    fx::ScratchDir dir;
    const fx::Written w = fx::write_glossary(dir.path, "sorted", entries, {data, 100});
    Glossary whole, searched;
    std::string error;
    ASSERT_TRUE(suggest::glossary_open(whole, w.base, error)) << error;
    ASSERT_TRUE(suggest::glossary_open(searched, w.base, error, 0)) << error;
    EXPECT_FALSE(whole.index.searched);
    EXPECT_TRUE(searched.index.searched);
    std::vector<std::string> queries = {"ZEILE", "Zeile Lesen", "ab", " AB ", "\xC3\x96" "ffnen", "\xC3\x9C" "BER", "z. B.",
                                        "zeil", "", "00-database-short", "00databaseinfo", "aaa", "\xC3\xBF",
                                        "wort", "zz"};
    for (size_t i = 0; i < entries.size(); i += 37) queries.push_back(entries[i].headword);
    queries.push_back(entries.back().headword);
    for (const std::string& q : queries) {
      bool ok_whole = false, ok_searched = false;
      const std::vector<std::string> want = find_all(whole, q, ok_whole, error);
      ASSERT_TRUE(ok_whole) << q << ": " << error;
      EXPECT_EQ(find_all(searched, q, ok_searched, error), want) << q;
      EXPECT_TRUE(ok_searched) << q << ": " << error;
    }
    bool ok = false;
    EXPECT_EQ(find_all(searched, "zeile", ok, error).size(), 3u);  // in the index's order
    EXPECT_EQ(find_all(searched, "ab", ok, error).size(), 2u);
    EXPECT_EQ(find_all(searched, "\xC3\xBC" "ber", ok, error).size(), 1u);
  }
}

TEST(GlossarySearch, OtherIndexesAreReadWhole) {
  struct Case {
    const char* name;
    std::vector<fx::Entry> entries;
  };
  std::vector<fx::Entry> capitals = sorted_entries(), unsorted = sorted_entries(), small = sorted_entries();
  for (fx::Entry& e : capitals) e.headword[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e.headword[0])));
  std::reverse(unsorted.begin(), unsorted.end());
  const Case cases[] = {{"capitals", capitals}, {"in reverse", unsorted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx::ScratchDir dir;
    const fx::Written w = fx::write_glossary(dir.path, "other", c.entries);
    Glossary g;
    std::string error;
    ASSERT_TRUE(suggest::glossary_open(g, w.base, error, 0)) << error;
    EXPECT_FALSE(g.index.searched);
    bool ok = false;
    EXPECT_EQ(find_all(g, "zeile", ok, error).size(), 3u);
    EXPECT_TRUE(ok) << error;
  }
  // A small index is read whole even when it is sorted.
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "small", {small.begin(), small.begin() + 20});
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, w.base, error)) << error;
  EXPECT_FALSE(g.index.searched);
}

TEST(GlossarySearch, DamageMetByALookupIsItsError) {
  // The third line is damaged: the lines read at opening (those at the
  // start with a blank in front, up to the first other one, and the first
  // of each sixty-fourth of the file) do not meet it, a lookup of it does,
  // and every lookup after gives the same error.
  std::vector<fx::Entry> entries = sorted_entries();
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "damaged", entries);
  std::string index = fx::read_file(w.index_path);
  const size_t third = index.find('\n', index.find('\n') + 1) + 1;
  const size_t tab = index.find('\t', third);
  index.insert(tab + 1, "@");
  fx::write_file(w.index_path, index);
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, w.base, error, 0)) << error;
  ASSERT_TRUE(g.index.searched);
  bool ok = true;
  find_all(g, entries[2].headword, ok, error);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, w.index_path + ": byte " + std::to_string(third) + ": offset is not a number");
  const std::string first_error = error;
  find_all(g, "zeile", ok, error);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, first_error);

  // Damage at the file's start is met when it is opened.
  index.insert(0, "kein eintrag\n");
  fx::write_file(w.index_path, index);
  EXPECT_FALSE(suggest::glossary_open(g, w.base, error, 0));
  EXPECT_EQ(error, w.index_path + ": byte 0: not headword, offset and length");
}

TEST(GlossarySearch, IndexCutShortAfterOpeningFailsTheLookup) {
  const std::vector<fx::Entry> entries = sorted_entries();
  fx::ScratchDir dir;
  const fx::Written w = fx::write_glossary(dir.path, "cut", entries);
  Glossary g;
  std::string error;
  ASSERT_TRUE(suggest::glossary_open(g, w.base, error, 0)) << error;
  ASSERT_TRUE(g.index.searched);
  const std::string index = fx::read_file(w.index_path);
  ASSERT_EQ(::truncate(w.index_path.c_str(), static_cast<off_t>(index.size() / 4)), 0);
  bool ok = true;
  find_all(g, entries.back().headword, ok, error);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, w.index_path + ": file changed since it was opened");
}

}  // namespace
