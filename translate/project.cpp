// A whole project in one run.
#include "translate/project.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/bytefile.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/names.h"
#include "translate/command_line.h"
#include "translate/console_text.h"
#include "translate/dictionary_read.h"
#include "translate/driver.h"
#include "translate/fatal_error.h"
#include "translate/source_walk.h"

namespace fs = std::filesystem;

namespace {

// The parameters without the direction at their end, when there is one:
// the last of at least four that is 0, 1 or 2.
size_t WithoutDirection(const std::vector<std::string>& params, long& direction) {
  direction = 1;
  const size_t n = params.size();
  if (n >= 4 && ParseDirection(params[n - 1], direction)) return n - 1;
  direction = 1;
  return n;
}

bool IsDirectory(const std::string& name) {
  std::error_code ec;
  return fs::is_directory(name, ec);
}

// A file's identity for the checks: the same file under any name.
std::string Identity(const std::string& name) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(name, ec);
  return ec ? name : canonical.string();
}

// Creates the directories a destination needs; a failure is the run-time
// error of the destination's creation.
void MakeParents(const std::string& dest) {
  std::error_code ec;
  fs::create_directories(fs::path(dest).parent_path(), ec);
  if (ec) platform::runtime_error(platform::runtime_error_code(ec.value(), platform::kPathNotFound), "create of " + dest);
}

// A later file after a stop: copied unchanged.
void CopyWhole(const ProjectFile& file) {
  MakeParents(file.dest);
  std::error_code ec;
  fs::copy_file(file.source, file.dest, fs::copy_options::overwrite_existing, ec);
  if (ec) platform::runtime_error(platform::runtime_error_code(ec.value(), platform::kDiskWriteError), "copy of " + file.source + " to " + file.dest);
}

// Every entry of the table of code page cp in UTF-8, side 1 first: the
// text the dictionary file had where the table could not hold it exactly.
std::vector<std::pair<std::string, std::string>> EntriesInUtf8(const Translator& t, platform::CodePage cp) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(t.table.entries.size());
  for (size_t e = 0; e < t.table.entries.size(); ++e) {
    if (const auto it = t.dictOriginals.find(static_cast<int32_t>(e)); it != t.dictOriginals.end()) {
      const auto& [d, english] = it->second;
      entries.push_back(t.direction == 2 ? std::pair{english, d} : std::pair{d, english});
      continue;
    }
    const PairRef& ref = t.table.entries[e].ref;
    entries.emplace_back(platform::convert_text(EntryPhrase(t.table, ref, 1).view(), cp, platform::CodePage::Utf8).text,
                         platform::convert_text(EntryPhrase(t.table, ref, 2).view(), cp, platform::CodePage::Utf8).text);
  }
  return entries;
}

// The table, held in code page from, turned into the run's code page in
// memory, entry by entry in their order, as reading the dictionary into it
// would have made it (an entry whose phrase turns out equal to an earlier
// one's is left out, the first wins); the entries added during the run
// follow as they were added. An entry the new code page cannot hold
// exactly keeps its own text for the save.
void RecodeTable(Translator& t, platform::CodePage from) {
  const std::vector<std::pair<std::string, std::string>> entries = EntriesInUtf8(t, from);
  ReleasePhraseTable(t.table);
  InitPhraseTable(t.table);
  t.dictOriginals.clear();
  t.suggestionSources = SuggestionSources{};
  for (const auto& [side1, side2] : entries) {
    const platform::Conversion one = platform::convert_text(side1, platform::CodePage::Utf8, t.sourceCodePage);
    const platform::Conversion two = platform::convert_text(side2, platform::CodePage::Utf8, t.sourceCodePage);
    const size_t before = t.table.entries.size();
    if (!AddPhrase(t.table, MakeLongString(one.text), MakeLongString(two.text))) FatalError(t, FatalCode::PoolFull);
    if ((!one.exact || !two.exact) && t.table.entries.size() > before) {
      t.dictOriginals[static_cast<int32_t>(before)] = t.direction == 2 ? std::pair{side2, side1} : std::pair{side1, side2};
    }
  }
}

}  // namespace

bool IsProjectForm(const std::vector<std::string>& params) {
  long direction = 1;
  const size_t n = WithoutDirection(params, direction);
  return n >= 3 && IsDirectory(params[n - 2]);
}

bool PlanProject(const std::vector<std::string>& sources, const std::string& directory, bool recursive,
                 std::vector<ProjectFile>& files, std::string& failed) {
  for (const std::string& given : sources) {
    if (!IsDirectory(given)) {
      const std::string source = platform::complete_name(given, ".PAS");
      if (!FileExists(source)) {
        failed = source;
        return false;
      }
      files.push_back({source, (fs::path(directory) / fs::path(source).filename()).string(), given});
      continue;
    }
    std::vector<std::string> walked;
    std::string error;
    if (!recursive || !WalkPascalFiles(given, directory, walked, error)) {
      failed = given;
      return false;
    }
    for (const std::string& source : walked) {
      const fs::path relative = fs::path(source).lexically_relative(given);
      files.push_back({source, (fs::path(directory) / relative).string(), source});
    }
  }
  return true;
}

void ParseProject(Translator& t, const std::vector<std::string>& params) {
  long direction = 1;
  const size_t n = WithoutDirection(params, direction);
  t.dummyMode = direction == 0;
  t.direction = t.dummyMode ? 1 : static_cast<uint8_t>(direction);
  const std::vector<std::string> sources(params.begin(), params.begin() + static_cast<std::ptrdiff_t>(n - 2));
  std::string failed;
  if (!PlanProject(sources, params[n - 2], t.recursive, t.project, failed)) {
    t.sourceName = failed;
    FatalError(t, FatalCode::SourceNotOpened);
  }
  t.dictName = platform::complete_name(params[n - 1], ".DIC");
  if (!FileExists(t.dictName)) FatalError(t, FatalCode::DictionaryNotOpened);
  // Nothing is written before every destination is known to be safe.
  std::set<std::string> sourcesSeen;
  for (const ProjectFile& f : t.project) sourcesSeen.insert(Identity(f.source));
  std::set<std::string> destsSeen;
  const std::string dictionary = Identity(t.dictName);
  for (const ProjectFile& f : t.project) {
    t.sourceName = f.source;
    t.destName = f.dest;
    if (::access(f.source.c_str(), R_OK) != 0) FatalError(t, FatalCode::SourceNotOpened);
    const std::string dest = Identity(f.dest);
    if (sourcesSeen.count(dest) != 0) FatalError(t, FatalCode::SourceIsDestination);
    if (dest == dictionary) FatalError(t, FatalCode::DictionaryIsDestination);
    if (!destsSeen.insert(dest).second) FatalError(t, FatalCode::SourcesShareDestination);
  }
  if (t.project.empty()) {
    t.sourceName = params.front();
    FatalError(t, FatalCode::SourceNotOpened);
  }
  t.sourceName = t.project.front().source;
  t.destName = t.project.front().dest;
  platform::InFile dict;
  platform::open_read(dict, t.dictName);
  t.dictFileSize = platform::file_size(dict);
  platform::close(dict);
}

void RunProject(Translator& t) {
  const size_t count = t.project.size();
  bool stopped = false;
  for (size_t k = 0; k < count; ++k) {
    const ProjectFile& file = t.project[k];
    if (stopped) {
      CopyWhole(file);
      continue;
    }
    t.sourceName = file.source;
    t.destName = file.dest;
    const platform::CodePage before = t.sourceCodePage;
    MakeParents(file.dest);
    OpenFiles(t, k == 0);
    if (k == 0) {
      platform::con_clear(t.con);
      ReadDictionary(t);
      if (!AddBuiltinEntries(t.table)) FatalError(t, FatalCode::PoolFull);
      platform::con_clear(t.con);
    } else if (t.sourceCodePage != before) {
      RecodeTable(t, before);
    }
    // "Datei 3 von 57"
    const std::string shown = NameForConsole(t.con, file.shown);
    platform::con_writeln(t.con, "File " + std::to_string(k + 1) + " of " + std::to_string(count) + ": " + shown +
                                     " | Datei " + std::to_string(k + 1) + " von " + std::to_string(count) + ": " + shown);
    stopped = TranslateSource(t);
    if (stopped) CopyRestOfSource(t);
    platform::close(t.sourceFile);
    platform::close(t.dest.file);
  }
  EndRun(t, stopped);
}
