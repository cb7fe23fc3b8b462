// The dictionary in memory: hash, equality, the pools and their limit,
// the bucket lists and the built-in entries.
#include <random>
#include <string>
#include <vector>

#include "dict_fixture.h"
#include "translate/dialogue.h"
#include "translate/dictionary_read.h"
#include "translate/phrase_table.h"

namespace {

using dict_test::DictFixture;
using dict_test::Pair;

// The bucket of (37 * last + 157 * first) mod 2001 for the defaults
// first "Z" (90) and last "A" (65): (2405 + 14130) mod 2001 = 527.
constexpr uint16_t kBlankBucket = 527;
const std::string kPoolFullMessage = "*** Error: Internal dictionary table to small, increase maxSize";

struct HashCase {
  std::string phrase;
  uint16_t bucket;
};

TEST(HashPhrase, WorkedValues) {
  const std::vector<HashCase> cases = {
      {"abc", 1040},
      {"Hello", 1955},
      {"hello", 1955},
      {"the", 55},
      {"der", 65},
      {"a\xE1", 1629},             // first and last word character ß (225)
      {"x", kBlankBucket},         // one character
      {"\xE1", kBlankBucket},      // a word character alone is still position 1
      {" ", kBlankBucket},
      {std::string(30, ' '), kBlankBucket},
      {std::string(2000, ' '), kBlankBucket},
      {".,;!?", kBlankBucket},     // no word character after position 1
      {"Ab", 1003},     // b (98) first and last: 194 * 98 = 19012, minus 9 * 2001
      {"a--", kBlankBucket},
      {"xa.b!", 846},   // scans skip punctuation: first a (97), last b (98)
      {"1_", 421},      // _ (95) first and last
      {"z\x81\x84\x8E\x94\x99\x9A", 1939},  // ü (129) first ... Ü (154) last
      {"y\x80\x82", kBlankBucket},  // other codes above 127 do not count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HashPhrase(MakeLongString(c.phrase)), c.bucket) << "phrase \"" << c.phrase << "\"";
  }
}

TEST(HashPhrase, LongPhraseHashesLikeAnyOther) {
  std::string text(2000, '-');
  text[1] = 'q';
  text[1998] = 'r';
  EXPECT_EQ(HashPhrase(MakeLongString(text)), 1949);  // first q (113), last r (114)
}

TEST(HashPhrase, OnlyTheFirstCharacterDiffersSameBucket) {
  EXPECT_EQ(HashPhrase(MakeLongString("Xyz")), HashPhrase(MakeLongString("%yz")));
}

TEST(PhraseEquals, Table) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"Hello", "Hello", true},
      {"Hello", "hello", false},
      {"a", "a", true},
      {"a", "b", false},
      {",", ";", false},
      {"  ", "  ", true},
      {"  ", "   ", false},
      {"Haus", "Hausx", false},
      {"xHaus", "Haus", false},     // equal tails, different lengths
      {"ab c", "ab  c", false},
      {"abc", "abd", false},
      {"\xE1\x84", "\xE1\x84", true},
      {std::string(2000, 'w'), std::string(2000, 'w'), true},
      {std::string(1999, 'w') + "x", std::string(2000, 'w'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhraseEquals(MakeLongString(c.a), MakeLongString(c.b)), c.equal)
        << "\"" << c.a << "\" vs \"" << c.b << "\"";
    EXPECT_EQ(PhraseEquals(MakeLongString(c.b), MakeLongString(c.a)), c.equal);
  }
}

TEST_F(DictFixture, AddStoresBothSidesAndLooksUp) {
  Add("Haus", "house");
  Add("Zaehler setzen", "set counter");
  EXPECT_EQ(Lookup("Haus"), "house");
  EXPECT_EQ(Lookup("Zaehler setzen"), "set counter");
  EXPECT_EQ(Lookup("haus"), "<none>");
  EXPECT_EQ(Lookup("house"), "<none>");  // side 2 is never looked up
  EXPECT_EQ(Bucket(HashPhrase(MakeLongString("Haus"))), (std::vector<Pair>{{"Haus", "house"}}));
  EXPECT_EQ(t.table.pool1.count, 4 + 14);
  EXPECT_EQ(t.table.pool2.count, 5 + 11);
}

TEST_F(DictFixture, ExistingSide1PhraseKeepsItsTranslation) {
  Add("Haus", "house");
  const uint32_t used1 = t.table.pool1.count;
  const uint32_t used2 = t.table.pool2.count;
  Add("Haus", "home");
  EXPECT_EQ(Lookup("Haus"), "house");
  EXPECT_EQ(BucketSize(HashPhrase(MakeLongString("Haus"))), 1);
  EXPECT_EQ(t.table.pool1.count, used1);
  EXPECT_EQ(t.table.pool2.count, used2);
}

TEST_F(DictFixture, NewestEntryHeadsItsBucket) {
  // Phrases that differ only in their first character share a bucket.
  Add("Aber", "1");
  Add("Uber", "2");
  Add("Xber", "3");
  const uint16_t bucket = HashPhrase(MakeLongString("Aber"));
  EXPECT_EQ(BucketSize(bucket), 3);
  EXPECT_EQ(Bucket(bucket), (std::vector<Pair>{{"Xber", "3"}, {"Uber", "2"}, {"Aber", "1"}}));
  EXPECT_EQ(BucketSize(0), 0);
}

TEST_F(DictFixture, EntryPhraseReadsThePools) {
  Add("eins", "one");
  Add("zwei", "two");
  const PairRef ref = GetEntry(t.table, Order(), 1, HashPhrase(MakeLongString("zwei")));
  EXPECT_EQ(ref.start[1], 5);
  EXPECT_EQ(ref.length[1], 4);
  EXPECT_EQ(ref.start[2], 4);
  EXPECT_EQ(ref.length[2], 3);
  EXPECT_EQ(EntryPhrase(t.table, ref, 1).view(), "zwei");
  EXPECT_EQ(EntryPhrase(t.table, ref, 2).view(), "two");
}

// The lookup in one walk gives what the walk by entry number gives.
TEST_F(DictFixture, FindPhraseAgreesWithTheWalkByNumber) {
  std::vector<std::string> phrases = {"Aber", "Uber", "Xber", "ber", "Ab", "a", ",", " ",
                                      "  ", "Haus", "haus", "Hausx", "xHaus", "xyz"};
  // Long phrases alike at both ends, differing only in the middle.
  for (char c = 'a'; c <= 'j'; ++c) phrases.push_back("Anfang und " + std::string(1, c) + " und Ende");
  for (size_t i = 0; i < phrases.size(); i += 2) Add(phrases[i], phrases[i] + "!");
  AddBuiltins();
  for (const auto& p : phrases) {
    const LongString text = MakeLongString(p);
    const uint16_t bucket = HashPhrase(text);
    const BucketOrder order = Order();
    std::string byNumber = "<none>";
    for (size_t n = 1; n <= BucketLength(order, bucket); ++n) {
      const PairRef ref = GetEntry(t.table, order, n, bucket);
      if (PhraseEquals(text, EntryPhrase(t.table, ref, 1))) {
        byNumber = std::string(EntryPhrase(t.table, ref, 2).view());
        break;
      }
    }
    EXPECT_EQ(Lookup(p), byNumber) << p;
  }
}

// The translation that the walk GetEntry(1..BucketLength) with PhraseEquals
// finds, or "<none>".
std::string LookupByWalk(const PhraseTable& table, const BucketOrder& order, const std::string& phrase) {
  const LongString text = MakeLongString(phrase);
  const uint16_t bucket = HashPhrase(text);
  for (size_t n = 1; n <= BucketLength(order, bucket); ++n) {
    const PairRef ref = GetEntry(table, order, n, bucket);
    if (PhraseEquals(text, EntryPhrase(table, ref, 1))) return std::string(EntryPhrase(table, ref, 2).view());
  }
  return "<none>";
}

// Many phrases, short ones that differ in a single character anywhere up to
// the 8th and long ones alike in length and at both ends, so that lookups
// meet equal fingerprints, many in one bucket, and the lookup index grows
// several times.
TEST_F(DictFixture, FindPhraseAgreesWithTheWalkOnRandomPhrases) {
  std::mt19937 random(20240611);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string letters = "ab ,Z\x84\x01";
  std::vector<std::string> phrases;
  for (int i = 0; i < 4000; ++i) {
    std::string p;
    if (pick(4) == 0) {
      // Long: the same first and last 8 characters, one length of three.
      p = "Anfang: " + std::string(static_cast<size_t>(pick(3)), '-');
      for (int k = pick(12); k > 0; --k) p += letters[static_cast<size_t>(pick(static_cast<int>(letters.size())))];
      p += " :Endung";
    } else {
      for (int k = 1 + pick(10); k > 0; --k) p += letters[static_cast<size_t>(pick(static_cast<int>(letters.size())))];
    }
    phrases.push_back(p);
  }
  // Every other phrase goes in (a repeated one keeps its first translation);
  // then every phrase, in or not, is looked up both ways.
  for (size_t i = 0; i < phrases.size(); i += 2) Add(phrases[i], "#" + std::to_string(i));
  AddBuiltins();
  ASSERT_GT(t.table.entries.size(), 1000u);
  const BucketOrder order = Order();
  for (const std::string& p : phrases) EXPECT_EQ(Lookup(p), LookupByWalk(t.table, order, p)) << p;
}

TEST_F(DictFixture, BuiltinEntriesInTheirOrder) {
  AddBuiltins();
  std::vector<Pair> expected;
  for (int n = 30; n >= 1; --n) expected.emplace_back(std::string(n, ' '), std::string(n, ' '));
  for (const char* s : {")", "(", "]", "["}) expected.emplace_back(s, s);
  for (char d = '9'; d >= '0'; --d) expected.emplace_back(std::string(1, d), std::string(1, d));
  for (const char* s : {"'", "\"", "?", "!", ".", ";", ",", "\b"}) expected.emplace_back(s, s);
  EXPECT_EQ(expected.size(), 52u);
  EXPECT_EQ(Bucket(kBlankBucket), expected);
  EXPECT_EQ(AllEntries().size(), 52u);
}

TEST_F(DictFixture, UserEntriesStandBeforeTheBuiltins) {
  AddBuiltins();
  Add("+", "plus");
  Add("-", "minus");
  const std::vector<Pair> bucket = Bucket(kBlankBucket);
  ASSERT_EQ(bucket.size(), 54u);
  EXPECT_EQ(bucket[0], Pair("-", "minus"));
  EXPECT_EQ(bucket[1], Pair("+", "plus"));
  EXPECT_EQ(bucket[2], Pair(std::string(30, ' '), std::string(30, ' ')));
}

TEST_F(DictFixture, DictionaryEntryWinsOverTheBuiltin) {
  Add(",", ";");
  Add("  ", "__");
  AddBuiltins();
  EXPECT_EQ(Lookup(","), ";");
  EXPECT_EQ(Lookup("  "), "__");
  EXPECT_EQ(BucketSize(kBlankBucket), 52);
  // The dictionary's entries stay at the end of the bucket, after the builtins.
  const std::vector<Pair> bucket = Bucket(kBlankBucket);
  EXPECT_EQ(bucket[50], Pair("  ", "__"));
  EXPECT_EQ(bucket[51], Pair(",", ";"));
}

// The full pools are tested in the DOS build, whose pools hold 60000
// characters (the default build's grow to 64 MB).
#define SKIP_UNLESS_DOS_POOLS() \
  if (!kDosLimits) GTEST_SKIP() << "the DOS build fills its pools"

// Pool 1 or pool 2 at 59998 characters takes a pair whose phrase on that
// side has 2 characters; the next new pair is refused and leaves both pools
// as they were. A phrase already present is still quietly ignored.
TEST_F(DictFixture, PoolLimit) {
  SKIP_UNLESS_DOS_POOLS();
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    Fresh();
    // Fill the side to 59998 with distinct phrases of 1999 + 1 characters.
    int k = 0;
    auto big = [&k]() {
      std::string s(1999, 'a' + (k % 26));
      s += static_cast<char>('A' + k / 26);
      ++k;
      return s;
    };
    while ((side == 1 ? t.table.pool1.count : t.table.pool2.count) + 2000 <= maxSize - 2) {
      const std::string p = big();
      side == 1 ? Add(p, "x" + std::to_string(k)) : Add("k" + std::to_string(k), p);
    }
    const std::string rest(maxSize - 2 - (side == 1 ? t.table.pool1.count : t.table.pool2.count) - 1, 'r');
    side == 1 ? Add(rest + "!", "y") : Add("rest", rest + "!");
    ASSERT_EQ(side == 1 ? t.table.pool1.count : t.table.pool2.count, maxSize - 2);

    Add("zq", "ok");  // 2 characters on either side
    EXPECT_EQ(side == 1 ? t.table.pool1.count : t.table.pool2.count, maxSize);
    EXPECT_EQ(Lookup("zq"), "ok");

    const uint32_t used1 = t.table.pool1.count;
    const uint32_t used2 = t.table.pool2.count;
    const size_t entries = t.table.entries.size();
    EXPECT_FALSE(TryAdd("zr", "n"));
    EXPECT_EQ(t.table.pool1.count, used1);
    EXPECT_EQ(t.table.pool2.count, used2);
    EXPECT_EQ(t.table.entries.size(), entries);
    EXPECT_EQ(Lookup("zr"), "<none>");

    // Already present: quietly ignored although the pool is full.
    EXPECT_TRUE(TryAdd("zq", "other"));
    EXPECT_EQ(Lookup("zq"), "ok");
    // The builtins need room too.
    EXPECT_FALSE(AddBuiltinEntries(t.table));
  }
}

// A full pool stops the run with the error screen wherever a pair is added:
// reading the dictionary and the entry dialogue.
TEST_F(DictFixture, AFullPoolStopsTheRunWithItsMessage) {
  SKIP_UNLESS_DOS_POOLS();
  std::string file;
  for (int k = 0; k < 31; ++k) file += "D" + std::string(1999, 'a' + k % 26) + std::to_string(k / 26) + "\r\nEx\r\n";
  const std::string name = dir / "full.dic";
  dict_test::WriteFile(name, file);
  t.dictName = name;
  EXPECT_EQ(ExitCodeOf([&] { ReadDictionary(t); }), 1);
  EXPECT_EQ(Row(1), kPoolFullMessage);
  EXPECT_EQ(t.table.entries.size(), 30u);

  Fresh("Neu\n\ny\n");
  for (size_t n = 0; t.table.pool1.count + 2000 <= maxSize; ++n) {
    Add(std::string(1999, static_cast<char>('a' + n % 26)) + static_cast<char>('A' + n / 26), "x");
  }
  ASSERT_EQ(t.table.pool1.count, maxSize);
  Piece piece;
  SetText(piece.text, "Neu");
  EXPECT_EQ(ExitCodeOf([&] { (void)AskForEntry(t, piece, piece.text); }), 1);
  EXPECT_EQ(Row(1), kPoolFullMessage);
}

TEST_F(DictFixture, StorePairStopsBeforeStoringAnything) {
  SKIP_UNLESS_DOS_POOLS();
  Add(std::string(2000, 'q'), "a");
  while (t.table.pool1.count + 2000 <= maxSize) {
    Add(std::string(1999, 'q') + static_cast<char>('A' + t.table.entries.size()), "a");
  }
  const uint32_t used2 = t.table.pool2.count;
  const uint32_t used1 = t.table.pool1.count;
  PairRef ref;
  EXPECT_FALSE(StorePair(t.table, MakeLongString(std::string(2000, 'z')), MakeLongString("b"), ref));
  EXPECT_EQ(t.table.pool1.count, used1);
  EXPECT_EQ(t.table.pool2.count, used2);
}

TEST_F(DictFixture, ReleaseFreesThePools) {
  Add("a", "b");
  ReleasePhraseTable(t.table);
  EXPECT_TRUE(t.table.pool1.chars.empty());
  EXPECT_TRUE(t.table.pool2.chars.empty());
  InitPhraseTable(t.table);
  EXPECT_EQ(t.table.pool1.count, 0);
  EXPECT_EQ(AllEntries().size(), 0u);
}

}  // namespace
