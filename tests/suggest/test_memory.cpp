// The translation memory: likeness of two phrases, and the index that finds
// the phrases most like one, those added after it was built too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "suggest/memory.h"
#include "suggest/similarity.h"

namespace suggest {
void PrintTo(const MemoryMatch& m, std::ostream* os) { *os << "{" << m.id << ", " << m.percent << "%}"; }
}  // namespace suggest

using namespace suggest;

namespace {

struct Pair {
  const char* a;
  const char* b;
  int percent;
};

TEST(Likeness, OfPhrasePairs) {
  const Pair cases[] = {
      {"Datei öffnen", "Datei öffnen", 100},
      {"DATEI ÖFFNEN", "datei öffnen", 100},           // case only, umlauts too
      {"ÄÖÜ", "äöü", 100},
      {"Straße", "STRASSE", 76},                       // ß stays ß: s t r a e in common of 6 and 7
      {"Datei nicht gefunden", "Ordner nicht gefunden", 82},  // one word changed: 17 of 20 and 21
      {"Fehler beim Lesen", "Fehler beim Schreiben", 78},
      {"Müller", "Muller", 83},                        // ü is one character: 5 of 6 and 6
      {"Größe ändern", "Grösse andern", 80},
      {"Seite drucken", "Die Seite drucken mit Kennwort", 60},   // 2 * 13 / 43 is the least
      {"Seite drucken", "Die Seite drucken und schließen", 59},  // 2 * 13 / 44 is not enough
      {"Zeile", "Zeilen", 90},
      {"Hilfe", "", 0},
      {"", "", 100},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(likeness(c.a, c.b), c.percent) << c.a << " | " << c.b;
    EXPECT_EQ(likeness(c.b, c.a), c.percent) << c.b << " | " << c.a;
  }
}

TEST(Likeness, BytesThatStartNoCharacterCountOnceEach) {
  EXPECT_EQ(likeness("a\xff" "b", "a\xff" "b"), 100);
  EXPECT_EQ(likeness("a\xff" "b", "a\xfe" "b"), 66);  // two strays, unequal
  EXPECT_EQ(likeness("\xc3", "\xc3\xa4"), 0);         // a lone lead byte is not ä
  EXPECT_EQ(likeness("\xe4", "ä"), 0);                // nor is ä in Latin-1
}

TEST(FoldCase, CapitalsBecomeSmallLetters) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'A', U'a'}, {U'Z', U'z'}, {U'a', U'a'}, {U'@', U'@'}, {U'[', U'['},
      {U'Ä', U'ä'}, {U'Ö', U'ö'}, {U'Ü', U'ü'}, {U'ß', U'ß'}, {U'×', U'×'}, {U'Þ', U'þ'}, {U'ÿ', U'ÿ'},
      {U'Ā', U'ā'}, {U'ķ', U'ķ'}, {U'Ĺ', U'ĺ'}, {U'Ł', U'ł'}, {U'Ň', U'ň'}, {U'Ŋ', U'ŋ'},
      {U'Œ', U'œ'}, {U'Ŷ', U'ŷ'}, {U'Ÿ', U'ÿ'}, {U'Ž', U'ž'}, {U'İ', U'i'}, {U'ı', U'ı'},
      {U'Σ', U'σ'}, {U'ς', U'σ'}, {U'Ά', U'ά'}, {U'Ж', U'ж'}, {U'Ё', U'ё'}, {U'€', U'€'},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fold_case(in), out) << static_cast<uint32_t>(in);
}

// The length of a longest common subsequence, one cell at a time.
size_t common_by_table(const std::u32string& a, const std::u32string& b) {
  std::vector<size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (char32_t x : a) {
    for (size_t j = 0; j < b.size(); ++j) next[j + 1] = x == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
    std::swap(row, next);
  }
  return row[b.size()];
}

TEST(CommonCharacters, AgreesWithTheTableAcrossWordBoundaries) {
  // Few distinct characters, some beyond 255, so that long subsequences and
  // carries from one 64-bit word to the next are common.
  const char32_t alphabet[] = {U'a', U'b', U'ä', U'ß', U'Ж', U'\U0001F600'};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  const size_t lengths[] = {0, 1, 5, 63, 64, 65, 127, 128, 129, 200, 300};
  for (size_t la : lengths) {
    for (size_t lb : lengths) {
      std::u32string a, b;
      for (size_t i = 0; i < la; ++i) a.push_back(alphabet[next() % (la % 2 ? 3 : 6)]);
      for (size_t i = 0; i < lb; ++i) b.push_back(alphabet[next() % 6]);
      const size_t want = common_by_table(a, b);
      EXPECT_EQ(common_characters(char_masks(a), b), want) << la << " x " << lb;
      EXPECT_EQ(common_characters(b, a), want) << lb << " x " << la;
    }
  }
}

const char* const kPhrases[] = {
    "Datei öffnen",                     // 0
    "Datei speichern",                  // 1
    "Datei speichern unter",            // 2
    "Seite drucken",                    // 3
    "Die Seite drucken mit Kennwort",   // 4
    "Die Seite drucken und schließen",  // 5
    "Datei Öffnen",                     // 6
    "Fenster schließen",                // 7
    "Zeile lesen",                      // 8
    "Zeile laden",                      // 9
    "Übersetzung prüfen",               // 10
    "Größe ändern",                     // 11
};

struct Query {
  const char* from;
  size_t count;
  std::vector<MemoryMatch> want;
};

const Query kQueries[] = {
    {"DATEI ÖFFNEN", 3, {{6, 100}, {0, 100}}},            // equally alike: the newer first; 1 has 59
    {"Seite drucken", 3, {{3, 100}, {4, 60}}},            // 5 has 59
    {"Datei speichern als", 3, {{1, 88}, {2, 80}}},
    {"Zeile leden", 3, {{9, 90}, {8, 90}}},
    {"Grösse ändern", 3, {{11, 88}}},
    {"übersetzung geprüft", 3, {{10, 86}}},
    {"Fenster öffnen", 3, {{6, 69}, {0, 69}, {7, 64}}},
    {"Fenster öffnen", 2, {{6, 69}, {0, 69}}},
    {"Fenster öffnen", 1, {{6, 69}}},
    {"Fenster öffnen", 0, {}},
    {"Hilfe", 3, {}},    // nothing reaches 60
    {"Quark", 3, {}},    // no trigram in common
    {"", 3, {}},
};

// The memory's view of a list of phrases: phrase id is texts[id].
PhraseText text_of(const std::vector<std::string>& texts) {
  return [&texts](uint32_t id, std::string&) { return std::string_view(texts.at(id)); };
}

const std::vector<std::string> kTexts(std::begin(kPhrases), std::end(kPhrases));

void expect_queries(const Memory& memory, const char* how, const std::vector<std::string>& texts = kTexts) {
  for (const Query& q : kQueries)
    EXPECT_EQ(memory_query(memory, q.from, text_of(texts), q.count), q.want) << how << ": " << q.from;
}

TEST(MemoryQuery, RanksByLikenessThenNewestAboveTheLeast) {
  const auto n = static_cast<uint32_t>(kTexts.size());
  Memory built;
  ASSERT_TRUE(memory_build(built, n, text_of(kTexts)));
  EXPECT_EQ(memory_size(built), n);
  expect_queries(built, "built at once");

  Memory half;  // the second half added after the index was built
  ASSERT_TRUE(memory_build(half, n / 2, text_of(kTexts)));
  for (uint32_t i = n / 2; i < n; ++i) ASSERT_TRUE(memory_add(half, i, kTexts[i]));
  expect_queries(half, "half added later");

  Memory added;  // every phrase added, none built
  for (uint32_t i = 0; i < n; ++i) ASSERT_TRUE(memory_add(added, i, kTexts[i]));
  expect_queries(added, "all added");
}

TEST(MemoryQuery, FindsNothingInAnEmptyMemory) {
  const std::vector<std::string> none;
  Memory memory;
  EXPECT_TRUE(memory_query(memory, "Datei öffnen", text_of(none)).empty());
  ASSERT_TRUE(memory_build(memory, 0, text_of(none)));
  EXPECT_TRUE(memory_query(memory, "Datei öffnen", text_of(none)).empty());
}

TEST(MemoryAdd, IdsMustFollowOnFromThoseThereAre) {
  const std::vector<std::string> texts = {"Datei öffnen", "Datei speichern", "Seite drucken"};
  Memory memory;
  ASSERT_TRUE(memory_build(memory, 2, text_of(texts)));
  EXPECT_FALSE(memory_add(memory, 3, "Seite drucken"));
  EXPECT_FALSE(memory_add(memory, 1, "Seite drucken"));
  EXPECT_EQ(memory_size(memory), 2u);
  EXPECT_TRUE(memory_query(memory, "Seite drucken", text_of(texts)).empty());
  EXPECT_TRUE(memory_add(memory, 2, "Seite drucken"));
  EXPECT_EQ(memory_query(memory, "Seite drucken", text_of(texts)), (std::vector<MemoryMatch>{{2, 100}}));
}

// Phrases of digits only: no character in common with those of kPhrases.
std::string number_phrase(size_t i) { return "#" + std::to_string(100000 + i * 7919 % 900000); }

TEST(MemoryAdd, ManyLaterPhrasesAreFound) {
  // Enough of them to fill many chunks of every list they go to.
  std::vector<std::string> texts = kTexts;
  const size_t n = texts.size(), more = 12000;
  for (size_t i = 0; i < more; ++i) texts.push_back(number_phrase(i));
  Memory memory;
  ASSERT_TRUE(memory_build(memory, static_cast<uint32_t>(n), text_of(texts)));
  for (size_t i = n; i < texts.size(); ++i) ASSERT_TRUE(memory_add(memory, static_cast<uint32_t>(i), texts[i]));
  EXPECT_EQ(memory_size(memory), n + more);
  expect_queries(memory, "after many additions", texts);
  for (size_t i : {size_t{0}, more / 2, more - 1}) {
    const auto found = memory_query(memory, texts[n + i], text_of(texts), 1);
    EXPECT_EQ(found, (std::vector<MemoryMatch>{{static_cast<uint32_t>(n + i), 100}})) << texts[n + i];
  }
}

// German-like phrases of two to five words from a small stock of syllables,
// many of them alike.
std::vector<std::string> made_phrases(size_t count, uint32_t seed) {
  const char* const syllables[] = {"da",   "tei",   "zei",  "le",  "sei", "te", "druk", "ken",
                                   "spei", "chern", "öff",  "nen", "grö", "ße", "än",   "dern",
                                   "über", "set",   "zung", "prü", "fen", "Un", "ter"};
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  std::vector<std::string> phrases;
  for (size_t i = 0; i < count; ++i) {
    std::string phrase;
    const size_t words = 2 + next() % 4;
    for (size_t w = 0; w < words; ++w) {
      if (w != 0) phrase += ' ';
      const size_t parts = 1 + next() % 3;
      for (size_t s = 0; s < parts; ++s) phrase += syllables[next() % std::size(syllables)];
    }
    phrases.push_back(phrase);
  }
  return phrases;
}

// Whether two phrases share five characters in a row, their start and end
// counting as a character each.
bool share_five(const std::string& a, const std::string& b) {
  auto marked = [](const std::string& text) {
    std::u32string chars = U"\x02";
    fold_text(text, chars);
    return chars + U"\x03";
  };
  const std::u32string ma = marked(a), mb = marked(b);
  std::set<std::u32string> runs;
  for (size_t i = 0; i + 5 <= ma.size(); ++i) runs.insert(ma.substr(i, 5));
  for (size_t i = 0; i + 5 <= mb.size(); ++i)
    if (runs.count(mb.substr(i, 5)) != 0) return true;
  return false;
}

TEST(MemoryQuery, FindsTheBestOfThoseSharingFiveCharactersInARow) {
  // A memory this small has every posting list read and every phrase seen
  // measured: of the three most alike phrases, each that shares five
  // characters in a row with the query is found.
  const std::vector<std::string> texts = made_phrases(2000, 7);
  Memory memory;
  ASSERT_TRUE(memory_build(memory, 1500, text_of(texts)));
  for (size_t i = 1500; i < texts.size(); ++i) ASSERT_TRUE(memory_add(memory, static_cast<uint32_t>(i), texts[i]));
  size_t checked = 0;
  for (const std::string& q : made_phrases(100, 99)) {
    std::vector<MemoryMatch> best;
    for (size_t i = 0; i < texts.size(); ++i) {
      const int percent = likeness(q, texts[i]);
      if (percent >= kLeastLikeness) best.push_back({static_cast<uint32_t>(i), percent});
    }
    std::sort(best.begin(), best.end(), [](const MemoryMatch& a, const MemoryMatch& b) {
      return a.percent != b.percent ? a.percent > b.percent : a.id > b.id;
    });
    if (best.size() > 3) best.resize(3);
    const std::vector<MemoryMatch> found = memory_query(memory, q, text_of(texts));
    for (const MemoryMatch& m : found) EXPECT_EQ(m.percent, likeness(q, texts[m.id])) << q;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](const MemoryMatch& a, const MemoryMatch& b) {
      return a.percent != b.percent ? a.percent > b.percent : a.id > b.id;
    })) << q;
    for (const MemoryMatch& m : best) {
      if (!share_five(q, texts[m.id])) continue;
      ++checked;
      EXPECT_NE(std::find(found.begin(), found.end(), m), found.end()) << q << " | " << texts[m.id];
    }
  }
  EXPECT_GT(checked, 200u);  // the phrases are alike enough to test something
}

TEST(MemoryQuery, IdsFarApartInOneList) {
  // Two alike phrases 200,000 ids apart, phrases of digits between them:
  // the second one's difference from the first is too large for a unit.
  std::vector<std::string> texts = {"Zeile lesen"};
  for (size_t i = 1; i < 200000; ++i) texts.push_back(number_phrase(i));
  texts.push_back("Zeile lesen!");
  const auto n = static_cast<uint32_t>(texts.size());
  const std::vector<MemoryMatch> want = {{0, 100}, {n - 1, 95}};
  Memory built, one, added;
  ASSERT_TRUE(memory_build(built, n, text_of(texts)));
  EXPECT_EQ(memory_query(built, "zeile lesen", text_of(texts)), want);
  ASSERT_TRUE(memory_build(one, n, text_of(texts), 1));
  EXPECT_EQ(memory_query(one, "zeile lesen", text_of(texts)), want);
  ASSERT_TRUE(memory_build(added, n - 1, text_of(texts)));
  ASSERT_TRUE(memory_add(added, n - 1, texts.back()));
  EXPECT_EQ(memory_query(added, "zeile lesen", text_of(texts)), want);
}

TEST(MemoryBuild, ShardsBuiltOnThreadsFindWhatOneIndexFinds) {
  // Enough phrases for several shards; the same phrases indexed in one, on
  // one thread, and one by one as later phrases.
  const std::vector<std::string> texts = made_phrases(70000, 11);
  const auto n = static_cast<uint32_t>(texts.size());
  Memory apart, one, added;
  ASSERT_TRUE(memory_build(apart, n, text_of(texts), 4));
  ASSERT_TRUE(memory_build(one, n, text_of(texts), 1));
  ASSERT_GT(apart.shards.size(), 1u);
  ASSERT_EQ(one.shards.size(), 1u);
  added.bucket_bits = one.bucket_bits;
  for (uint32_t i = 0; i < n; ++i) ASSERT_TRUE(memory_add(added, i, texts[i]));
  for (const std::string& q : made_phrases(40, 5)) {
    const std::vector<MemoryMatch> want = memory_query(one, q, text_of(texts));
    EXPECT_EQ(memory_query(apart, q, text_of(texts)), want) << q;
    EXPECT_EQ(memory_query(added, q, text_of(texts)), want) << q;
  }
}

}  // namespace
