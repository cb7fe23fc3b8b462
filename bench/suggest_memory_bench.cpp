// The translation memory on a dictionary of the size translate reads in a
// fraction of a second: 600,000 distinct German-like phrases of two to five
// words. Reports the time to build the index, the bytes it holds against the
// phrases' bytes, the time of a query, and how often the index finds what
// measuring every phrase finds.
//
//   suggest_memory_bench [PHRASES [QUERIES [CHECKED]]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "suggest/memory.h"
#include "suggest/similarity.h"

using namespace suggest;

namespace {

struct Random {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  size_t below(size_t n) { return next() % n; }
  // 0 .. n-1, small ones more often, log-uniformly from `flat` on (as
  // words are used: the most used of 40,000 with flat 50 about one time in
  // 300).
  size_t skewed(size_t n, double flat) {
    const double u = (next() + 0.5) / 2147483648.0;
    const double x = flat * std::pow((static_cast<double>(n) + flat) / flat, u);
    return std::min(n - 1, static_cast<size_t>(x - flat));
  }
};

const char* const kSmallWords[] = {
    "der",   "die",   "das",   "den",   "dem",   "des",  "ein", "eine", "einen", "einem", "einer", "und",
    "oder",  "nicht", "mit",   "von",   "zu",    "zum",  "zur", "auf",  "für",   "im",    "in",    "ist",
    "sind",  "wird",  "kann",  "bei",   "aus",   "nach", "vor", "über", "unter", "als",   "wie",   "auch",
    "noch",  "nur",   "alle",  "neue",  "keine", "beim", "vom", "ohne", "mehr",  "sich",  "wurde", "werden",
    "bitte", "hier",  "jetzt", "schon", "dann",  "wenn", "ob",  "es",   "sie",   "wir",   "ihr",   "mein",
};

std::string made_word(Random& r) {
  static const char* const onsets[] = {"b",  "d",  "f",  "g",  "h",   "k",    "l",    "m",   "n",   "p",  "r",
                                       "s",  "t",  "w",  "z",  "sch", "st",   "sp",   "pf",  "kr",  "gr", "br",
                                       "tr", "dr", "fl", "bl", "gl",  "schl", "schr", "str", "spr", "v",  "ch"};
  static const char* const vowels[] = {"a", "e", "i", "o", "u", "ä", "ö", "ü", "ei", "ie", "au", "eu", "e", "a", "e"};
  static const char* const codas[] = {"",   "",   "n",  "r",  "l",  "s",  "t",  "ch", "ck", "nd", "ng",
                                      "nk", "rt", "st", "lt", "mm", "ll", "tt", "ß",  "f",  "m"};
  static const char* const endings[] = {"",     "",     "",  "en", "er", "ung", "ungen", "lich", "keit",
                                        "heit", "chen", "e", "es", "t",  "te",  "ig",    "isch", "ieren"};
  std::string word;
  const size_t syllables = 1 + r.below(3);
  for (size_t i = 0; i < syllables; ++i) {
    word += onsets[r.below(std::size(onsets))];
    word += vowels[r.below(std::size(vowels))];
    word += codas[r.below(std::size(codas))];
  }
  word += endings[r.below(std::size(endings))];
  if (r.below(3) == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');  // a noun
  return word;
}

std::string made_phrase(Random& r, const std::vector<std::string>& words) {
  std::string phrase;
  const size_t count = 2 + r.below(4);
  for (size_t w = 0; w < count; ++w) {
    if (w != 0) phrase += ' ';
    phrase += r.below(3) == 0 ? kSmallWords[r.skewed(std::size(kSmallWords), 2)] : words[r.skewed(words.size(), 50)];
  }
  return phrase;
}

// A phrase of the dictionary with one change, as a new phrase to translate
// often is: a word for another, a word more or less, another ending, capitals.
std::string changed_phrase(Random& r, const std::string& phrase, const std::vector<std::string>& words) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t space; (space = phrase.find(' ', at)) != std::string::npos; at = space + 1)
    parts.push_back(phrase.substr(at, space - at));
  parts.push_back(phrase.substr(at));
  const size_t w = r.below(parts.size());
  switch (r.below(5)) {
    case 0:
      parts[w] = words[r.skewed(words.size(), 50)];
      break;
    case 1:
      parts.insert(parts.begin() + static_cast<ptrdiff_t>(w), kSmallWords[r.below(std::size(kSmallWords))]);
      break;
    case 2:
      if (parts.size() > 2)
        parts.erase(parts.begin() + static_cast<ptrdiff_t>(w));
      else
        parts[w] += "en";
      break;
    case 3:
      parts[w] = parts[w].substr(0, parts[w].size() > 3 ? parts[w].size() - 2 : parts[w].size()) + "ten";
      break;
    default:
      for (char& c : parts[w]) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The processor time of this process so far, in seconds: unlike the time
// on the clock, what other programs on the machine take does not count.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A line of /proc/self/status in KB ("VmRSS", "VmHWM"); 0 when there is none.
size_t status_kb(const char* name) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  size_t kb = 0;
  const size_t n = std::strlen(name);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, name, n) == 0 && line[n] == ':') kb = std::strtoul(line + n + 1, nullptr, 10);
  std::fclose(f);
  return kb;
}

// Starts the peak of resident memory anew from what the process holds now.
void reset_peak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

std::vector<MemoryMatch> by_every_phrase(const std::vector<std::u32string>& folded, std::string_view from) {
  std::u32string q;
  fold_text(from, q);
  const CharMasks masks = char_masks(q);
  std::vector<MemoryMatch> all;
  for (size_t i = 0; i < folded.size(); ++i) {
    const size_t a = q.size(), b = folded[i].size();
    if (7 * std::min(a, b) < 3 * std::max(a, b)) continue;  // cannot reach 60 %
    const int percent = likeness_percent(common_characters(masks, folded[i]), a, b);
    if (percent >= kLeastLikeness) all.push_back({static_cast<uint32_t>(i), percent});
  }
  std::sort(all.begin(), all.end(), [](const MemoryMatch& x, const MemoryMatch& y) {
    return x.percent != y.percent ? x.percent > y.percent : x.id > y.id;
  });
  if (all.size() > 3) all.resize(3);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t phrase_count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 600000;
  const size_t query_count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2000;
  const size_t checked = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 200;

  Random r{20240601};
  std::vector<std::string> words;
  for (size_t i = 0; i < 40000; ++i) words.push_back(made_word(r));
  std::vector<std::string> texts;
  std::unordered_set<std::string> known;
  size_t text_bytes = 0, chars = 0;
  while (texts.size() < phrase_count) {
    std::string phrase = made_phrase(r, words);
    if (!known.insert(phrase).second) continue;
    text_bytes += phrase.size();
    texts.push_back(std::move(phrase));
  }
  std::vector<std::string> added;  // phrases added during a run, after texts
  const PhraseText text = [&texts, &added](uint32_t id, std::string&) {
    return std::string_view(id < texts.size() ? texts[id] : added[id - texts.size()]);
  };
  std::vector<std::u32string> folded(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    fold_text(texts[i], folded[i]);
    chars += folded[i].size();
  }
  std::printf("phrases: %zu, %zu bytes of UTF-8 (%zu characters), %.1f characters each\n", texts.size(), text_bytes,
              chars, static_cast<double>(chars) / static_cast<double>(texts.size()));

  Memory memory;
  double first = 0, best = 1e9, best_cpu = 1e9;
  reset_peak();
  const size_t before_kb = status_kb("VmRSS");
  size_t peak_kb = 0;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpu_seconds();
    memory_build(memory, static_cast<uint32_t>(texts.size()), text);
    best_cpu = std::min(best_cpu, cpu_seconds() - c0);
    best = std::min(best, seconds_since(t0));
    if (run == 0) first = seconds_since(t0), peak_kb = status_kb("VmHWM");
  }
  const size_t bytes = memory_bytes(memory);
  std::printf("build: %.3f s (processor time %.3f s; best of 5; the first %.3f s)\n", best, best_cpu, first);
  std::printf("memory: %zu bytes, %.2f x the phrases' bytes (%zu shards)\n", bytes,
              static_cast<double>(bytes) / static_cast<double>(text_bytes), memory.shards.size());
  if (peak_kb > before_kb)
    std::printf("resident memory at most %.1f MB more while the index was first built\n",
                (peak_kb - before_kb) / 1024.0);

  // Queries: half phrases of the dictionary with one change, half new ones.
  std::vector<std::string> queries;
  for (size_t i = 0; i < query_count; ++i)
    queries.push_back(i % 2 == 0 ? changed_phrase(r, texts[r.below(texts.size())], words) : made_phrase(r, words));
  // Phrases added during a run: a hundred.
  added.reserve(100);
  for (size_t i = 0; i < 100; ++i) {
    added.push_back(made_phrase(r, words));
    memory_add(memory, memory_size(memory), added.back());
    fold_text(added.back(), folded.emplace_back());
  }
  std::vector<double> times;
  size_t found = 0;
  const double c0 = cpu_seconds();
  for (const std::string& q : queries) {
    const auto t0 = std::chrono::steady_clock::now();
    found += memory_query(memory, q, text).size();
    times.push_back(seconds_since(t0) * 1000);
  }
  const double query_cpu = (cpu_seconds() - c0) * 1000 / static_cast<double>(queries.size());
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf(
      "query: %zu queries, mean %.3f ms (processor time %.3f ms), median %.3f ms, 99th percentile %.3f ms, slowest "
      "%.3f ms; %.2f matches each\n",
      times.size(), sum / static_cast<double>(times.size()), query_cpu, times[times.size() / 2],
      times[times.size() * 99 / 100], times.back(), static_cast<double>(found) / static_cast<double>(times.size()));

  // Against measuring every phrase: the queries made from a phrase of the
  // dictionary (even places), and the new ones (odd places).
  for (size_t kind = 0; kind < 2; ++kind) {
    size_t asked = 0, same = 0, best_same = 0, wanted = 0, got = 0;
    size_t band_wanted[4] = {}, band_got[4] = {};  // likeness 90-100, 80-89, 70-79, 60-69
    for (size_t i = kind; i < checked && i < queries.size(); i += 2) {
      const auto want = by_every_phrase(folded, queries[i]);
      const auto have = memory_query(memory, queries[i], text);
      ++asked;
      if (have == want) ++same;
      if (want.empty() ? have.empty() : !have.empty() && want[0].percent == have[0].percent) ++best_same;
      wanted += want.size();
      for (const MemoryMatch& m : want) {
        const int band = m.percent >= 90 ? 0 : m.percent >= 80 ? 1 : m.percent >= 70 ? 2 : 3;
        ++band_wanted[band];
        if (std::find(have.begin(), have.end(), m) != have.end()) ++got, ++band_got[band];
      }
    }
    std::printf(
        "%s: %zu queries; as measuring every phrase: the same list %zu, the same best likeness %zu, %zu of %zu matches"
        " (90-100 %%: %zu of %zu, 80-89 %%: %zu of %zu, 70-79 %%: %zu of %zu, 60-69 %%: %zu of %zu)\n",
        kind == 0 ? "phrases of the dictionary changed" : "new phrases", asked, same, best_same, got, wanted,
        band_got[0], band_wanted[0], band_got[1], band_wanted[1], band_got[2], band_wanted[2], band_got[3],
        band_wanted[3]);
  }
  return 0;
}
