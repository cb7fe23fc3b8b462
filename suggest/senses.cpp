#include "suggest/senses.h"

#include <algorithm>
#include <map>

#include "suggest/glossary_key.h"

namespace suggest {

namespace {

using Lines = std::vector<std::string_view>;

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Runs of blanks made one blank, none at either end.
std::string collapse_blanks(std::string_view s) {
  std::string out;
  bool blank = false;
  for (const char c : s) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

Lines split_lines(std::string_view text) {
  Lines lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

char closer_of(char c) {
  switch (c) {
    case '{': return '}';
    case '[': return ']';
    case '(': return ')';
    case '<': return '>';
    default: return 0;
  }
}

// For each opener of a group ({ [ ( <) in s, where its closer is (nested
// groups of the same kind matched first); npos for an opener without one
// and for every other character.
std::vector<size_t> group_ends(std::string_view s) {
  constexpr std::string_view kOpeners = "{[(<";
  std::vector<size_t> ends(s.size(), std::string_view::npos);
  std::vector<size_t> open[4];
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t kind = kOpeners.find(s[i]);
    if (kind != std::string_view::npos) {
      open[kind].push_back(i);
      continue;
    }
    for (size_t k = 0; k < kOpeners.size(); ++k) {
      if (s[i] == closer_of(kOpeners[k]) && !open[k].empty()) {
        ends[open[k].back()] = i;
        open[k].pop_back();
      }
    }
  }
  return ends;
}

// An abbreviation "/Z./" at pos: after a blank or at the start, no blank
// inside, before a blank, "," or ";" or at the end. Its end, or npos.
size_t abbreviation_end(std::string_view s, size_t pos) {
  if (s[pos] != '/' || (pos > 0 && s[pos - 1] != ' ')) return std::string_view::npos;
  for (size_t i = pos + 1; i < s.size(); ++i) {
    if (s[i] == ' ') return std::string_view::npos;
    if (s[i] != '/') continue;
    if (i == pos + 1) return std::string_view::npos;
    if (i + 1 == s.size() || s[i + 1] == ' ' || s[i + 1] == ',' || s[i + 1] == ';') return i;
    return std::string_view::npos;
  }
  return std::string_view::npos;
}

// s without the groups opened by any of openers and, with abbreviations,
// without those; blanks made single. An opener without its closer stays.
std::string without_groups(std::string_view s, std::string_view openers, bool abbreviations) {
  const std::vector<size_t> ends = group_ends(s);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t end = std::string_view::npos;
    if (openers.find(s[i]) != std::string_view::npos) {
      end = ends[i];
    } else if (abbreviations && s[i] == '/') {
      end = abbreviation_end(s, i);
    }
    if (end == std::string_view::npos) {
      out += s[i++];
    } else {
      out += ' ';
      i = end + 1;
    }
  }
  return collapse_blanks(out);
}

// s split at sep where no group is open.
std::vector<std::string_view> split_outside_groups(std::string_view s, char sep) {
  const std::vector<size_t> ends = group_ends(s);
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (ends[i] != std::string_view::npos) {
      i = ends[i];  // a group, whatever it holds
    } else if (s[i] == sep) {
      pieces.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(s.substr(start));
  return pieces;
}

bool has_comp_tag(std::string_view s) { return s.find("[comp.]") != std::string_view::npos; }

// Whether s holds a tag […] other than [comp.].
bool has_other_tag(std::string_view s) {
  for (size_t open = s.find('['); open != std::string_view::npos; open = s.find('[', open + 1)) {
    const size_t close = s.find(']', open);
    if (close == std::string_view::npos) break;
    if (s.substr(open, close - open + 1) != "[comp.]") return true;
  }
  return false;
}

// What the entry as a whole says of its senses.
struct EntryMarks {
  bool computing = false, same_case = false, tagged = false, plural = false, classed = false;
};

Sense make_sense(std::string text, const EntryMarks& m) {
  Sense s;
  s.computing = m.computing || has_comp_tag(text);
  s.same_case = m.same_case;
  s.tagged = m.tagged;
  s.plural = m.plural;
  s.classed = m.classed;
  s.text = std::move(text);
  return s;
}

bool is_fragment(std::string_view phrase) {
  phrase = trim(phrase);
  return starts_with(phrase, "\u2026") || ends_with(phrase, "\u2026") || starts_with(phrase, "...") ||
         ends_with(phrase, "...");
}

// The bare key without its blanks: "Z. B." and "z.B." are one.
std::string letters_only(std::string_view text) {
  std::string key = bare_key(text);
  key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
  return key;
}

// Whether an entry's phrase is the headword looked up.
bool same_phrase(std::string_view phrase, std::string_view headword) {
  if (is_fragment(phrase) != is_fragment(headword)) return false;
  const std::string key = letters_only(phrase);
  return !key.empty() && key == letters_only(headword);
}

// The layout of headword, grammar line and translation line; false for
// any other.
struct GrammarLayoutEntry {
  std::string headword;
  std::string grammar;
  std::string translations;
};

bool read_grammar_layout(const Lines& lines, GrammarLayoutEntry& e) {
  const size_t n = lines.size();
  size_t i = 0;
  for (; i < n && !lines[i].empty() && lines[i][0] != ' '; ++i) {
    if (i > 0) e.headword += ' ';
    e.headword += trim(lines[i]);
  }
  if (i == 0 || i >= n) return false;
  if (lines[i].empty()) {
    ++i;
  } else if (!starts_with(lines[i], "   ")) {
    e.grammar = trim(lines[i]);
    for (++i; i < n && !lines[i].empty() && lines[i][0] != ' '; ++i) {
      e.grammar += ' ';
      e.grammar += trim(lines[i]);
    }
  } else {
    return false;
  }
  if (i >= n || !starts_with(lines[i], "   ") || lines[i].size() == 3 || lines[i][3] == ' ') return false;
  e.translations = trim(lines[i]);
  // Notes of the other layout are indented as deep.
  if (starts_with(e.translations, "Synonym")) return false;
  for (++i; i < n && !lines[i].empty() && lines[i][0] != ' '; ++i) {
    e.translations += ' ';
    e.translations += trim(lines[i]);
  }
  return true;
}

std::vector<Sense> grammar_layout_senses(const GrammarLayoutEntry& e, std::string_view headword) {
  std::vector<Sense> senses;
  // Words of the grammar line outside its groups continue the headword.
  const std::string phrase = e.headword + ' ' + without_groups(e.grammar, "{[(", true);
  if (!same_phrase(phrase, headword)) return senses;
  EntryMarks marks;
  marks.computing = has_comp_tag(e.grammar);
  marks.same_case = collapse_blanks(e.headword) == collapse_blanks(headword);
  marks.tagged = has_other_tag(e.grammar);
  marks.plural = e.grammar.find("{pl}") != std::string::npos;
  marks.classed = e.grammar.find('{') != std::string::npos;
  for (const std::string_view piece : split_outside_groups(e.translations, ';')) {
    const std::string_view text = trim(piece);
    if (!text.empty()) senses.push_back(make_sense(std::string(text), marks));
  }
  return senses;
}

// The layout of headword with pronunciation and lines of senses.
std::vector<Sense> sense_line_layout_senses(const Lines& lines, std::string_view headword) {
  std::vector<Sense> senses;
  if (lines.empty()) return senses;
  // The headword ends before its pronunciation, abbreviations or word class;
  // an abbreviation "(Z. /tsˈɛt/)" names the entry too.
  const std::string_view first = lines[0];
  size_t cut = first.size();
  for (const std::string_view mark : {" /", " (", " <"}) cut = std::min(cut, first.find(mark));
  const std::string_view written = first.substr(0, cut);
  bool known = same_phrase(written, headword);
  const std::vector<size_t> first_ends = group_ends(first);
  for (size_t i = cut; !known && i < first.size(); ++i) {
    if (first[i] != '(' || first_ends[i] == std::string_view::npos) continue;
    const size_t end = first_ends[i];
    const std::string_view inside = first.substr(i + 1, end - i - 1);
    known = same_phrase(inside.substr(0, inside.find(" /")), headword);
    i = end;
  }
  if (!known) return senses;
  EntryMarks marks;
  marks.same_case = collapse_blanks(written) == collapse_blanks(headword);
  marks.plural = first.find("<pl>") != std::string_view::npos || first.find(", pl>") != std::string_view::npos;
  marks.classed = first.find('<') != std::string_view::npos;

  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || (line[0] == ' ' && !starts_with(line, " ["))) break;
    std::string_view rest = trim(line);
    EntryMarks line_marks = marks;
    while (!rest.empty() && rest[0] == '[') {
      const size_t end = rest.find(']');
      if (end == std::string_view::npos) break;
      if (rest.substr(0, end + 1) == "[comp.]") {
        line_marks.computing = true;
      } else {
        line_marks.tagged = true;
      }
      rest = trim(rest.substr(end + 1));
    }
    for (const std::string_view piece : split_outside_groups(rest, ',')) {
      // "line <n>l." is the sense "line" of word class n, abbreviated "l.";
      // tags after the word class belong to the sense.
      std::string text;
      const std::vector<size_t> ends = group_ends(piece);
      const size_t open = piece.find('<');
      const size_t close = open == std::string_view::npos ? open : ends[open];
      if (close == std::string_view::npos) {
        text = trim(piece);
      } else {
        text = trim(piece.substr(0, open));
        for (size_t j = close + 1; j < piece.size(); ++j) {
          if (piece[j] != '[' || ends[j] == std::string_view::npos) continue;
          text += ' ';
          text += piece.substr(j, ends[j] - j + 1);
          j = ends[j];
        }
      }
      if (text.empty() || (text.size() >= 2 && text.front() == '/' && text.back() == '/')) continue;
      senses.push_back(make_sense(std::move(text), line_marks));
    }
  }
  return senses;
}

}  // namespace

std::vector<Sense> entry_senses(std::string_view definition, std::string_view headword) {
  const Lines lines = split_lines(definition);
  GrammarLayoutEntry e;
  if (read_grammar_layout(lines, e)) return grammar_layout_senses(e, headword);
  return sense_line_layout_senses(lines, headword);
}

std::vector<std::string> shown_senses(const std::vector<std::string>& definitions, std::string_view headword) {
  struct Ranked {
    std::string shown;
    int rank;
    size_t place;   // its place in its entry
    size_t common;  // the entries that give it too (its notes in parentheses aside)
    bool classed;   // its entry names the word class
  };
  std::vector<Ranked> all;
  for (const std::string& d : definitions) {
    std::vector<Sense> senses = entry_senses(d, headword);
    for (size_t i = 0; i < senses.size(); ++i) {
      const Sense& s = senses[i];
      const int rank = (s.computing ? 0 : 8) + (s.same_case ? 0 : 4) + (s.tagged ? 2 : 0) + (s.plural ? 1 : 0);
      all.push_back({sense_shown(s.text), rank, i, 0, s.classed});
    }
  }
  // A translation that several entries give is the word's usual one.
  std::map<std::string, size_t> counts;
  for (const Ranked& r : all) ++counts[without_groups(r.shown, "(", true)];
  for (Ranked& r : all) r.common = counts[without_groups(r.shown, "(", true)];
  std::stable_sort(all.begin(), all.end(), [](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.common != b.common) return a.common > b.common;
    if (a.classed != b.classed) return a.classed;
    return a.place < b.place;
  });
  std::vector<std::string> shown;
  for (Ranked& r : all) {
    if (!r.shown.empty() && std::find(shown.begin(), shown.end(), r.shown) == shown.end()) shown.push_back(std::move(r.shown));
  }
  return shown;
}

std::string sense_shown(std::string_view sense) { return without_groups(sense, "{[", true); }

std::string sense_draft(std::string_view sense) {
  std::string shown = sense_shown(sense);
  if (starts_with(shown, "to ")) shown.erase(0, 3);
  return shown;
}

}  // namespace suggest
