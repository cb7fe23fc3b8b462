// What the glossaries' entries say: their senses in both layouts, the
// order they are shown in, their shown and draft forms; the forms German
// words are looked up in; the gloss line and draft of a phrase's words and
// the senses of a whole phrase, from several glossaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suggest/glosses.h"
#include "suggest/senses.h"
#include "suggest/word_forms.h"
#include "tests/suggest/glossary_fixture.h"

namespace {

namespace fx = glossary_fixture;

// A sense as the tests write it: its text, and "c" when tagged [comp.].
struct Expected {
  std::string text;
  // Defaults to false, so untagged senses are written as a bare string in the tables below.
  bool computing = false;
};

// entry_senses gives an entry's senses only when its headword equals the asked word. Both are
// folded for letter case and punctuation, and line breaks in the headword read as blanks. An entry
// whose grammar is followed by more words, or that offers variants, is taken for a longer phrase's
// and gives nothing. So does a beginning "Haus…" or an ending "… ab", unless asked in that very
// form.
TEST(EntrySenses, BothLayouts) {
  struct Case {
    const char* name;
    std::string definition;
    std::string headword;
    std::vector<Expected> senses;
  };
  // In the grammar layout a [comp.] tag on the grammar line marks every sense as computing. A tag
  // inside a sense marks only that sense and stays in its text. Senses split at ';' outside
  // braces, and wrapped translation lines join with a blank. In the sense line layout senses split
  // at ',' outside the word class, the <n> markers go, and lines of synonyms, "see:" or examples
  // give no senses.
  const std::vector<Case> cases = {
      // Headword, grammar line, translation line.
      {"grammar layout, tagged entry", "Zeile\n {f} [comp.] [print]\n   row; line /l./\n", "Zeile",
       {{"row", true}, {"line /l./", true}}},
      {"no grammar", "Aasblume\n\n   arum; wake robin\n", "aasblume", {{"arum"}, {"wake robin"}}},
      {"a ';' within braces", "lesen\n {vt} {vi}\n   to read {read; read}; to lecture\n", "lesen",
       {{"to read {read; read}"}, {"to lecture"}}},
      {"translations over several lines", "Speicher\n {m}\n   memory; main\nstorage; store [Br.]\n", "Speicher",
       {{"memory"}, {"main storage"}, {"store [Br.]"}}},
      {"grammar over two lines", "Bildpunkt\n {m} (kleinster Teil eines Rasterbildes) [graph.]\n[print]\n   pixel; dot\n",
       "Bildpunkt", {{"pixel"}, {"dot"}}},
      {"headword over two lines", "Ein sehr langer\nSatz\n\n   a very long sentence\n", "ein sehr langer satz",
       {{"a very long sentence"}}},
      {"a sense tagged itself", "Rechner\n {m}\n   calculator; computer [comp.]\n", "Rechner",
       {{"calculator"}, {"computer [comp.]", true}}},
      {"words after the grammar: a longer phrase's entry", "Haus\n {n} am See\n   lake house\n", "Haus", {}},
      {"variants: a longer phrase's entry", "Datei\n [Dt.] / Ablage [\xC3\x96s.] {f}\n   file\n", "Datei", {}},
      {"a word's beginning", "Haus\xE2\x80\xA6\n\n   domestic\n", "Haus", {}},
      {"asked as a beginning", "Haus\xE2\x80\xA6\n\n   domestic\n", "Haus\xE2\x80\xA6", {{"domestic"}}},
      {"a phrase's end", "\xE2\x80\xA6 ab\n (Zeitangabe)\n   from \xE2\x80\xA6 on\n", "ab", {}},
      {"punctuation and case are no difference", "Z. B.\n\n   for instance\n", "z.b.", {{"for instance"}}},
      {"CR LF line ends", "Zeile\r\n {f}\r\n   row\r\n", "Zeile", {{"row"}}},
      // Headword with pronunciation, lines of senses.
      {"sense line layout", "Tabelle /ta\xCB\x88" "b\xC9\x9Bl\xC9\x99/ <fem, n, sg>\n [comp.]  [print] table <n>\n see: {Tabellen}\n",
       "Tabelle", {{"table", true}}},
      {"abbreviation and its pronunciation after the word class",
       "Seite /x/ (S. /y/) <fem, n, sg>\npage <n>p.,  /pe\xCB\x90/\n      \"auf der n\xC3\xA4" "chsten Seite\"  - on the next page\n",
       "seite", {{"page"}}},
      {"the abbreviation names the entry too", "Seite /x/ (S. /y/) <fem, n, sg>\npage <n>p.,  /pe/\n", "S.", {{"page"}}},
      {"several senses, tags after the word class",
       "Kiste /x/ <fem, n, sg>\n [coll.] crate <n> [Br.] , box <n> [Am.]  [obs.]\n", "Kiste",
       {{"crate [Br.]"}, {"box [Am.] [obs.]"}}},
      {"a ',' within the word class",
       "sortieren /x/ <v, trans, intr>\nsort sth. <v>, order sth. <v>\n   Synonyms: {ordnen}\n", "sortieren",
       {{"sort sth."}, {"order sth."}}},
      {"a tag line, then synonyms as deep as translations",
       "Pfeil-Taste /x/ (\xE2\x86\x91) <fem, n, sg>\n [comp.] arrow key <n>, cursor key <n>\xE2\x86\x91\n   Synonym: {Pfeiltaste}\n",
       "Pfeil-Taste", {{"arrow key", true}, {"cursor key", true}}},
      {"senses without word class", "Daten /x/ (Dat. /y/) <pl>\ndata, records\n   Synonym: {Angaben}\n", "daten",
       {{"data"}, {"records"}}},
      {"a phrase's end in this layout", "\xE2\x80\xA6 weiter /x/\ngo on\n", "weiter", {}},
      {"another headword", "Zeile /x/ <fem, n, sg>\nrow <n>\n", "Zeilen", {}},
      // Neither layout holds anything for the headword.
      {"empty", "", "Zeile", {}},
      {"headword only", "Zeile\n", "Zeile", {}},
      {"unbalanced groups", "Zeile\n {f}\n   row (; line [; ({\n", "Zeile", {{"row ("}, {"line ["}, {"({"}}},
      {"unbalanced grammar: taken for a longer phrase", "Zeile\n {f ((\n   row\n", "Zeile", {}},
  };
  // The count is asserted first so the loop below never indexes past either list.
  for (const Case& c : cases) {
    const std::vector<suggest::Sense> got = suggest::entry_senses(c.definition, c.headword);
    ASSERT_EQ(got.size(), c.senses.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.senses[i].text) << c.name;
      EXPECT_EQ(got[i].computing, c.senses[i].computing) << c.name << ": " << got[i].text;
    }
  }
}

// shown_senses merges the senses of all entries of a headword into one list of shown forms, each
// form once. In the first case the [comp.] entry's "row" leads, the first entry's "row" is not
// repeated, and "line /l./" shows as "line".
TEST(ShownSenses, ComputingFirstThenCaseThenUntaggedThenSingularThenCommonThenClassedThenFirstSenses) {
  struct Case {
    const char* name;
    std::vector<std::string> definitions;
    std::string headword;
    std::vector<std::string> shown;
  };
  // For "lesen" the lowercase verb entry outranks the capitalised noun even though the noun is
  // listed first, yet the noun's [comp.] sense still leads. Asked as "Lesen", the noun comes
  // first.
  const std::vector<Case> cases = {
      {"[comp.] first, each shown form once",
       {"Zeile\n {f}\n   row\n", "Zeile\n {f} /Z./\n   line /l./\n", "Zeile\n {f} [comp.] [print]\n   row\n"},
       "Zeile", {"row", "line"}},
      {"the letter case of the word looked up: a verb before the noun",
       {"Lesen\n {n}\n   reading\n", "lesen\n {vt}\n   to read {read; read}\n", "Lesen\n {n} [comp.]\n   read operation\n"},
       "lesen", {"read operation", "to read", "reading"}},
      {"... and the noun before the verb",
       {"Lesen\n {n}\n   reading\n", "lesen\n {vt}\n   to read {read; read}\n"}, "Lesen", {"reading", "to read"}},
      {"entries with other tags and plurals after",
       {"Schalter\n {m} [electr.]\n   switch\n", "Schalter\n {pl}\n   counters\n", "Schalter\n {m}\n   counter; desk\n"},
       "Schalter", {"counter", "desk", "counters", "switch"}},
      {"among equals each entry's first sense before any second one",
       {"lesen\n {vt}\n   to harvest sth.; to reap sth.\n", "lesen\n {vt}\n   to read; to lecture\n"},
       "lesen", {"to harvest sth.", "to read", "to reap sth.", "to lecture"}},
      {"... an entry that names the word class before a bare one",
       {"lesen\n\n   to harvest sth.; to reap sth.\n", "lesen\n {vt}\n   to read; to lecture\n"},
       "lesen", {"to read", "to lecture", "to harvest sth.", "to reap sth."}},
      {"... and a sense that more entries give before those",
       {"lesen\n\n   to harvest sth.; to reap sth.\n", "lesen\n {vt}\n   to read; to lecture\n", "lesen\n {vi}\n   to lecture\n"},
       "lesen", {"to lecture", "to read", "to harvest sth.", "to reap sth."}},
      {"both layouts together",
       {"Puffer /x/ <masc, n, sg>\n [comp.] buffer <n>\n", "Puffer\n {m}\n   bumper; buffer\n"},
       "Puffer", {"buffer", "bumper"}},
  };
  for (const Case& c : cases) EXPECT_EQ(suggest::shown_senses(c.definitions, c.headword), c.shown) << c.name;
}

// Per these cases, sense_shown drops braced groups (nested ones whole), bracketed tags and slashed
// pronunciations. It then turns the blanks left behind into single blanks and trims both ends,
// while "and/or" and the two spellings keep their slashes. sense_draft also drops a leading "to "
// when more words follow. So "to  {be}  done" shows as "to done" and drafts as "done", while "to"
// alone and "tomato" stay.
TEST(SenseForms, ShownAndDraft) {
  struct Case {
    const char* sense;
    const char* shown;
    const char* draft;
  };
  const Case cases[] = {
      {"to read {read; read}", "to read", "read"},
      {"row", "row", "row"},
      {"  line /l./ ", "line", "line"},
      {"computer [comp.]", "computer", "computer"},
      {"to enable sth. (for sth.)", "to enable sth. (for sth.)", "enable sth. (for sth.)"},
      {"store [Br.]; {nested {braces}} end", "store ; end", "store ; end"},
      {"tomato", "tomato", "tomato"},
      {"to", "to", "to"},
      {"decarbonization / decarbonisation", "decarbonization / decarbonisation", "decarbonization / decarbonisation"},
      {"and/or", "and/or", "and/or"},
      {"{only grammar}", "", ""},
      {"to  {be}  done", "to done", "done"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suggest::sense_shown(c.sense), c.shown) << c.sense;
    EXPECT_EQ(suggest::sense_draft(c.sense), c.draft) << c.sense;
  }
}

// german_word_forms gives the word itself first, then one form for each ending it can drop, the
// longer ending first: "Tages" gives "Tag" for -es, then "Tage" for -s. For verbs the ending -et,
// -st or -t is replaced by "en". So "rechnet" gives "rechnen" for -et and "rechneen" for -t.
// Endings match regardless of case, so "GEHT" gives "GEHen". A stem must keep at least three
// characters, counted as characters and not bytes.
TEST(GermanWordForms, EndingsOnceAndInfinitives) {
  struct Case {
    const char* word;
    std::vector<std::string> forms;
  };
  const std::vector<Case> cases = {
      {"Zeilen", {"Zeilen", "Zeil", "Zeile"}},
      {"Dateien", {"Dateien", "Datei", "Dateie"}},
      {"Tages", {"Tages", "Tag", "Tage"}},
      {"neuem", {"neuem", "neu"}},
      {"Kinder", {"Kinder", "Kind"}},
      {"Puffer", {"Puffer", "Puff"}},
      {"rechnet", {"rechnet", "rechnen", "rechneen"}},
      {"z\xC3\xA4hlst", {"z\xC3\xA4hlst", "z\xC3\xA4hlen", "z\xC3\xA4hlsen"}},
      {"z\xC3\xA4hlt", {"z\xC3\xA4hlt", "z\xC3\xA4hlen"}},
      {"GEHT", {"GEHT", "GEHen"}},
      {"Zeile", {"Zeile", "Zeil"}},
      {"Ufer", {"Ufer"}},        // "Uf" would be too short
      {"\xC3\xBC" "ber", {"\xC3\xBC" "ber"}},  // "üb": three bytes, two characters
      {"Ende", {"Ende", "End"}},
      {"ab", {"ab"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(suggest::german_word_forms(c.word), c.forms) << c.word;
}

// Two glossaries: one of the grammar layout, chunked; one of the sense
// line layout, plain. The first knows Zeile, lesen and a phrase; the second
// knows Zeile otherwise, Puffer and zählen.
struct TwoGlossaries {
  fx::ScratchDir dir;
  fx::Written first, second;
  std::vector<suggest::Glossary> glossaries;
  // The constructor opens both glossaries into the vector in the order they were written, first
  // then second, and that order decides which glossary answers first. A failed open throws,
  // because gtest's ASSERT macros cannot be used in a constructor.
  TwoGlossaries() {
    // The "zeil" entry has words after its grammar. So the dropped-ending form "Zeil" of "Zeilen"
    // meets an entry that gives no senses, and the search goes on to "Zeile", the form reported as
    // found.
    first = fx::write_glossary(dir.path, "first",
                               {{"zeile", "Zeile\n {f}\n   row\n"},
                                {"zeile", "Zeile\n {f} [comp.]\n   line; row\n"},
                                {"lesen", "Lesen\n {n}\n   reading\n"},
                                {"lesen", "lesen\n {vt}\n   to read {read; read}; to lecture\n"},
                                {"zeile lesen", "Zeile lesen\n\n   to read a line\n"},
                                {"zeil", "Zeil\n {f} der Stadt\n   high street\n"}},
                               {fx::Data::Chunked, 20});
    // This glossary's own "Zeile" sense, "rank", appears only where the first glossary cannot
    // answer, as in the damaged-glossary test.
    second = fx::write_glossary(dir.path, "second",
                                {{"Zeile", "Zeile /x/ <fem, n, sg>\nrank <n>\n"},
                                 {"Puffer", "Puffer /x/ <masc, n, sg>\n [comp.] buffer <n>, cache <n>\n"},
                                 {"z\xC3\xA4hlen", "z\xC3\xA4hlen /x/ <v>\ncount <v>, number <v>\n"},
                                 {"Zeile lesen", "Zeile lesen /x/ <v>\nread a row <v>, read a line <v>\n"}});
    for (const fx::Written* w : {&first, &second}) {
      suggest::Glossary g;
      std::string error;
      if (!suggest::glossary_open(g, w->base, error)) throw std::runtime_error(error);
      glossaries.push_back(std::move(g));
    }
  }
};

// gloss_words lists each found word once in the line as "word: shown senses", with the words
// joined by a middle dot. It builds the draft from the draft form of each word's first shown sense
// and keeps unknown words as written. found_as holds the form that was found, or is empty for an
// unknown word.
TEST(GlossWords, LineAndDraft) {
  TwoGlossaries t;
  struct Case {
    const char* name;
    std::vector<std::string> words;
    suggest::WordForms forms;
    std::string line;
    std::string draft;
    std::vector<std::string> found_as;
  };
  const std::vector<Case> cases = {
      {"words as written", {"Zeile", "lesen"}, suggest::WordForms::AsWritten,
       "Zeile: row, line \xC2\xB7 lesen: to read, to lecture", "row read", {"Zeile", "lesen"}},
      {"the first glossary that knows a word wins; unknown words left out of the line, kept in the draft",
       {"Puffer", "ist", "voll"}, suggest::WordForms::AsWritten, "Puffer: buffer, cache", "buffer ist voll",
       {"Puffer", "", ""}},
      {"German forms: an ending dropped, an infinitive",
       {"Zeilen", "z\xC3\xA4hlt", "Puffern"}, suggest::WordForms::German,
       "Zeilen: row, line \xC2\xB7 z\xC3\xA4hlt: count, number \xC2\xB7 Puffern: buffer, cache", "row count buffer",
       {"Zeile", "z\xC3\xA4hlen", "Puffer"}},
      {"without German forms the inflected words are unknown", {"Zeilen", "z\xC3\xA4hlt"}, suggest::WordForms::AsWritten,
       "", "Zeilen z\xC3\xA4hlt", {"", ""}},
      {"a word twice: once in the line, twice in the draft", {"Zeile", "und", "ZEILE"}, suggest::WordForms::German,
       "Zeile: row, line", "row und row", {"Zeile", "", "ZEILE"}},
      {"no words", {}, suggest::WordForms::German, "", "", {}},
  };
  for (const Case& c : cases) {
    const suggest::Glosses g = suggest::gloss_words(t.glossaries, c.words, c.forms);
    EXPECT_EQ(g.line, c.line) << c.name;
    EXPECT_EQ(g.draft, c.draft) << c.name;
    EXPECT_TRUE(g.errors.empty()) << c.name;
    ASSERT_EQ(g.words.size(), c.words.size()) << c.name;
    for (size_t i = 0; i < g.words.size(); ++i) {
      EXPECT_EQ(g.words[i].word, c.words[i]) << c.name;
      EXPECT_EQ(g.words[i].found_as, c.found_as[i]) << c.name;
      // A word has senses exactly when it was found.
      EXPECT_EQ(g.words[i].senses.empty(), c.found_as[i].empty()) << c.name;
    }
  }
}

TEST(PhraseSenses, AllGlossariesInOrder) {
  TwoGlossaries t;
  // phrase_senses looks up the whole phrase, with blanks and case folded as for any key, in every
  // glossary. It joins the senses in glossary order: the first glossary's "to read a line", then
  // the second's two, without their <v> markers.
  const suggest::PhraseSenses p = suggest::phrase_senses(t.glossaries, "zeile  LESEN");
  EXPECT_EQ(p.senses, (std::vector<std::string>{"to read a line", "read a row", "read a line"}));
  EXPECT_TRUE(p.errors.empty());
  EXPECT_TRUE(suggest::phrase_senses(t.glossaries, "Zeile schreiben").senses.empty());
}

TEST(GlossWords, DamagedGlossaryReportedOnceThenSkipped) {
  TwoGlossaries t;
  // The first glossary's data cut short after it was opened.
  ASSERT_EQ(::truncate(t.first.data_path.c_str(), 30), 0);
  // The first data file is cut to 30 bytes after opening, so that glossary's lookups fail. Across
  // both words and every form tried this yields a single error naming that file. "Zeile" is then
  // answered by the second glossary's "rank".
  const suggest::Glosses g = suggest::gloss_words(t.glossaries, {"Zeile", "Puffer"}, suggest::WordForms::German);
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_EQ(g.errors[0].rfind(t.first.data_path + ": ", 0), 0u) << g.errors[0];
  EXPECT_EQ(g.line, "Zeile: rank \xC2\xB7 Puffer: buffer, cache");
  EXPECT_EQ(g.draft, "rank buffer");
  // The phrase lookup afterwards reports nothing and gets only the second glossary's senses. The
  // glossary that failed is passed over instead of being reported again.
  const suggest::PhraseSenses p = suggest::phrase_senses(t.glossaries, "Zeile lesen");
  EXPECT_TRUE(p.errors.empty());
  EXPECT_EQ(p.senses, (std::vector<std::string>{"read a row", "read a line"}));
}

}  // namespace
