// The senses of a glossary entry: the translations it gives for its
// headword. Two layouts of entries are understood.
//
// The layout of headword, grammar line and translation line:
//     Zeile
//      {f} [comp.] [print]
//        row; line /l./
// The headword (its lines may wrap), a line of one leading blank (or an
// empty one) with grammar {…}, notes (…), tags […] and abbreviations /…/,
// and one of three leading blanks with the translations, separated by ";"
// (its lines may wrap, without indentation). Words in the grammar line
// beyond those make the entry one of a longer phrase ("Haus {n} der
// Begegnung"), which gives nothing for the headword alone.
//
// The layout of headword with pronunciation and a line of senses:
//     Zeile /tsˈaɪlə/ (Z. /tsˈɛt/) <fem, n, sg>
//      [comp.]  [print] row <n>, line <n>
//        Synonym: {Reihe}
// The headword line (pronunciation /…/, abbreviations (…), word class
// <…>), then lines of senses separated by ",", each sense with its word
// class <…> and maybe an abbreviation after it, the line maybe led by
// tags […]; then notes, examples and references, indented.
//
// Either way an entry of "Haus…" (a word's beginning) or "… ab" (a
// phrase's end) gives nothing for "Haus" or "ab".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suggest {

struct Sense {
  std::string text;        // as the entry gives it: "to read {read; read}"
  bool computing = false;  // tagged [comp.], on the sense or the whole entry
  // What else orders the senses of a headword's entries (see shown_senses):
  bool same_case = false;  // the entry's headword is written as the one looked up ("lesen", not "Lesen")
  bool tagged = false;     // the entry bears another tag: a subject, a region, a style ([techn.], [Ös.], [ugs.])
  bool plural = false;     // the entry is a plural's ({pl}, <pl>)
  bool classed = false;    // the entry names the word class: {vt}, {f}, <n>
};

// The senses one entry gives for headword (UTF-8, compared by its bare key,
// see glossary_key.h), in the entry's order.
std::vector<Sense> entry_senses(std::string_view definition, std::string_view headword);

// The senses of all entries of one headword as they are shown, each shown
// form once: those tagged [comp.] first; then those of entries whose
// headword has the letter case of the one looked up (in German a noun's
// capital tells it from a verb: "lesen" is "to read", "Lesen" "reading");
// then those of entries without other tags, then those of plurals. Among
// equals a sense that more entries give (notes in parentheses aside) comes
// first, as the word's usual translation ("Wert": "value" before "worth");
// then those of entries that name the word class ({vt}, <n>) before bare
// ones ("lesen": "to read" before "to harvest"); then the first senses of
// the entries before their second ones; else the entries' order holds.
std::vector<std::string> shown_senses(const std::vector<std::string>& definitions, std::string_view headword);

// A sense as shown: without {…} and […] groups and abbreviations /…/,
// blanks made single, trimmed. "to read {read; read}" -> "to read".
std::string sense_shown(std::string_view sense);
// A sense as a draft translation: its shown form without a leading "to ".
// "to read {read; read}" -> "read".
std::string sense_draft(std::string_view sense);

}  // namespace suggest
