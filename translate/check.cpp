// The report instead of questions.
#include "translate/check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "platform/bytefile.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/names.h"
#include "platform/screen.h"
#include "translate/command_line.h"
#include "translate/dictionary_read.h"
#include "translate/driver.h"
#include "translate/fatal_error.h"
#include "translate/line_comment.h"
#include "translate/po_file.h"
#include "translate/reemit.h"
#include "translate/scanner.h"
#include "translate/source_walk.h"
#include "translate/suggestions.h"

namespace {

// The usage line ParseCheck gives back as its error, alone or after the name of an unknown option.
constexpr std::string_view kUsage = "usage: translate --check [-r] [--po=FILE] SOURCE... DICTIONARY [1|2]";

// A text of the run's code page in UTF-8 for the report, its control codes
// (a tab, a lone carriage return) as blanks.
std::string ReportText(std::string_view text, platform::CodePage cp) {
  std::string out = platform::convert_text(text, cp, platform::CodePage::Utf8).text;
  for (char& c : out) {
    // Every byte below 32 becomes a blank, so each report line stays one line. UTF-8 multibyte
    // characters use only bytes of 0x80 and above, so no character is cut.
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return out;
}

// Lines and columns of a source held whole, asked in increasing offsets.
struct Positions {
  // The whole source, which the caller keeps alive while At is used.
  std::string_view bytes;
  platform::CodePage cp = platform::CodePage::Cp437;
  size_t counted = 0;    // bytes looked at for line ends
  int line = 1;          // the line of offset `counted`
  size_t lineStart = 0;  // where that line begins

  // The line and the column (in characters, from 1) of offset.
  void At(size_t offset, int& lineOut, int& column) {
    // An offset past the end counts as the end.
    offset = std::min(offset, bytes.size());
    // This only scans forward from counted, so offsets must not decrease between calls. A smaller
    // offset would get the line of the larger one. For example, with "ab\ncd" and offset 4, memchr
    // finds the line feed at 2, so counted becomes 3, line becomes 2 and lineStart becomes 3; the
    // next search of one byte finds nothing.
    while (counted < offset) {
      const void* lf = std::memchr(bytes.data() + counted, '\n', offset - counted);
      if (lf == nullptr) {
        counted = offset;
        break;
      }
      counted = static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
      ++line;
      lineStart = counted;
    }
    lineOut = line;
    column = 1;
    // A byte order mark is no character of the first line.
    const size_t from = lineStart == 0 && bytes.substr(0, 3) == "\xEF\xBB\xBF" ? std::min<size_t>(3, offset) : lineStart;
    // Columns are counted again from the start of the line on every call.
    for (size_t k = from; k < offset; ++k) {
      const auto b = static_cast<uint8_t>(bytes[k]);
      // In UTF-8, continuation bytes (10xxxxxx) add no column, so "é" as C3 A9 counts once. In
      // other code pages each byte is one column.
      if (cp != platform::CodePage::Utf8 || (b & 0xC0) != 0x80) ++column;
    }
  }
};

// The offset where a gap's piece begins: after its comment's opener, past
// the line breaks before it and its leading blanks.
size_t PieceOffset(std::string_view source, size_t textStart, const Gap& gap) {
  size_t p = textStart;
  for (int k = 0; k < gap.line && p < source.size(); ++k) {
    const size_t lf = source.find('\n', p);
    if (lf == std::string_view::npos) return source.size();
    p = lf + 1;
  }
  return std::min(source.size(), p + gap.leadingBlanks);
}

// What a report counts.
struct Tally {
  // The translate calls add to pieces. The other counts are added per file in CheckFile.
  size_t pieces = 0;
  size_t gaps = 0;
  size_t files = 0;
  size_t filesWithGaps = 0;
};

// The PO file's entries, one per distinct piece, in the order first met.
struct PoCollection {
  std::vector<PoEntry> entries;
  // Maps the report text of a piece to its index in entries, so a piece met again adds a place to
  // its first entry.
  std::map<std::string, size_t> byPiece;
};

// The dictionary read into the table in the run's code page, for a file
// of another code page than the last one's.
void ReadDictionaryFor(Translator& t) {
  // The table is released and set up anew, and the fields below are reset, before ReadDictionary
  // fills them again in the code page now in t.
  ReleasePhraseTable(t.table);
  InitPhraseTable(t.table);
  t.dictOriginals.clear();
  t.tagSeen = false;
  t.dictBytesRead = 0;
  t.suggestionSources = SuggestionSources{};
  ReadDictionary(t);
  // Built-in entries are added after each read. If they do not fit, the run stops with PoolFull.
  if (!AddBuiltinEntries(t.table)) FatalError(t, FatalCode::PoolFull);
}

// One source: its gaps reported (and collected for the PO file).
void CheckFile(Translator& t, const std::string& file, Tally& tally, PoCollection* po) {
  t.sourceName = file;
  // The source is read twice: whole into source for finding lines and columns, and through
  // t.sourceFile, which the loop below reads to its end.
  std::ifstream in(file, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::open_read(t.sourceFile, file);
  // Output of the translate calls goes to /dev/null, so the check writes no file. The destination
  // still starts at column 1 in the source's code page.
  platform::create(t.dest.file, "/dev/null");
  t.dest.column = 1;
  t.dest.codePage = t.sourceCodePage;
  // One Positions per file, which works because comments and their gaps come in increasing
  // offsets.
  Positions positions{source, t.sourceCodePage};
  size_t fileGaps = 0;
  LongString comment;
  std::vector<Gap> gaps;
  while (!platform::at_end(t.sourceFile)) {
    const FoundComment found = NextComment(t, comment);
    // Gaps are kept for one comment only.
    gaps.clear();
    // A line comment is translated with its slash count. Other comments are translated only when
    // they have text. The results are not used, only the gaps and the piece count.
    if (found.line) {
      (void)TranslateLineComment(t, comment, found.slashes, false, &gaps, &tally.pieces);
    } else if (comment.length > 0) {
      (void)TranslatePieces(t, comment, found.column, false, &gaps, &tally.pieces);
    }
    const size_t offset = static_cast<size_t>(found.offset);
    // The comment's text starts after its opener: the slashes of a line comment, 2 bytes when the
    // opener begins with "(", else 1. For example, a comment at offset 10 opened by "{" has its
    // text at 11.
    const size_t opener = found.line ? found.slashes : offset < source.size() && source[offset] == '(' ? 2 : 1;
    for (const Gap& gap : gaps) {
      int line = 0;
      int column = 0;
      positions.At(PieceOffset(source, offset + opener, gap), line, column);
      const std::string piece = ReportText(gap.piece.view(), t.sourceCodePage);
      const std::string part = ReportText(gap.untranslated.view(), t.sourceCodePage);
      std::printf("%s:%d:%d: untranslated: \"%s\" in \"%s\"\n", file.c_str(), line, column, part.c_str(), piece.c_str());
      ++fileGaps;
      // Without --po, a gap gives only its report line.
      if (po == nullptr) continue;
      // emplace keeps an existing mapping. For a new piece, the index is entries.size() taken
      // before the push_back below, which is the new entry's index.
      const auto [it, added] = po->byPiece.emplace(piece, po->entries.size());
      if (added) {
        PoEntry entry;
        entry.msgid = piece;
        entry.untranslated = part;
        // Suggestions are searched only for a piece's first occurrence, and only the first one's
        // take is kept.
        if (t.suggestions) {
          const std::vector<Suggestion> suggestions = FindSuggestions(t, gap.piece);
          if (!suggestions.empty()) entry.suggestion = suggestions.front().take;
        }
        po->entries.push_back(std::move(entry));
      }
      // Every occurrence adds its file and line, the first one included.
      po->entries[it->second].places.push_back({file, line});
    }
  }
  platform::close(t.sourceFile);
  platform::close(t.dest.file);
  ++tally.files;
  tally.gaps += fileGaps;
  if (fileGaps > 0) ++tally.filesWithGaps;
}

void PrintSummary(const Tally& tally) {
  // With no pieces, coverage is 100 % and there is no division by zero. For example, 40 pieces
  // with 4 gaps give 90.0 %.
  const double covered =
      tally.pieces == 0 ? 100.0 : 100.0 * static_cast<double>(tally.pieces - tally.gaps) / static_cast<double>(tally.pieces);
  std::fprintf(stderr, "translate: %zu pieces, %zu untranslated, %.1f %% covered; %zu of %zu files with gaps\n",
               tally.pieces, tally.gaps, covered, tally.filesWithGaps, tally.files);
}

// The command line of a report: false with the reason when it is wrong.
bool ParseCheck(Translator& t, const std::vector<std::string>& args, CheckRequest& request, std::string& error) {
  std::vector<std::string> rest;
  bool poGiven = false;
  // --check, -r/--recursive and --po= are taken wherever they stand. TakeOptions then takes the
  // common options from the front of what is left.
  for (const std::string& a : args) {
    if (a == "--check") continue;
    if (a == "-r" || a == "--recursive") {
      request.recursive = true;
    } else if (a.rfind("--po=", 0) == 0) {
      // Five bytes is the length of "--po=".
      request.poFile = a.substr(5);
      poGiven = true;
    } else {
      rest.push_back(a);
    }
  }
  const std::vector<std::string> params = TakeOptions(t, rest);
  size_t n = params.size();
  // A trailing 1 or 2 is the direction only with at least three parameters. For example, "a.pas
  // b.pas words 2" gives direction 2, sources a.pas and b.pas, and dictionary words. With "a.pas
  // 1", the "1" is the dictionary. 0 is not taken here.
  if (n >= 3 && (params[n - 1] == "1" || params[n - 1] == "2")) {
    t.direction = static_cast<uint8_t>(params[n - 1][0] - '0');
    --n;
  }
  // At least one source and a dictionary are needed, and --po= needs a name.
  if (n < 2 || (poGiven && request.poFile.empty())) {
    error = std::string(kUsage);
    return false;
  }
  // Everything before the last parameter is a source.
  request.sources.assign(params.begin(), params.begin() + static_cast<std::ptrdiff_t>(n - 1));
  request.dictionary = params[n - 1];
  for (const std::string& s : request.sources) {
    // TakeOptions stops at the first argument it does not know, so an option among the sources is
    // refused here.
    if (!s.empty() && s[0] == '-') {
      error = "unknown option " + s + "\n" + std::string(kUsage);
      return false;
    }
  }
  return true;
}

}  // namespace

bool ListSources(const CheckRequest& request, std::vector<std::string>& files, std::string& error) {
  namespace fs = std::filesystem;
  for (const std::string& source : request.sources) {
    std::error_code ec;
    // The error_code form throws nothing. A failed status and a missing file give the same
    // message.
    const fs::file_status status = fs::status(source, ec);
    if (ec || !fs::exists(status)) {
      error = "cannot open source " + source + ": no such file";
      return false;
    }
    // A file is listed as given, with no extension added.
    if (!fs::is_directory(status)) {
      files.push_back(source);
      continue;
    }
    if (!request.recursive) {
      error = source + " is a directory: walk it with -r";
      return false;
    }
    // WalkPascalFiles appends the directory's files after those listed so far.
    if (!WalkPascalFiles(source, {}, files, error)) return false;
  }
  return true;
}

int RunCheck(Translator& t, const std::vector<std::string>& args) {
  CheckRequest request;
  std::string error;
  // Catches the ProgramExit thrown on errors, such as by ShowUsage when an option is wrong.
  try {
    if (!ParseCheck(t, args, request, error)) {
      std::fprintf(stderr, "translate: %s\n", error.c_str());
      return kCheckError;
    }
    std::vector<std::string> files;
    if (!ListSources(request, files, error)) {
      std::fprintf(stderr, "translate: %s\n", error.c_str());
      return kCheckError;
    }
    t.dictName = platform::complete_name(request.dictionary, ".DIC");
    if (!FileExists(t.dictName)) FatalError(t, FatalCode::DictionaryNotOpened);
    platform::InFile dict;
    // The dictionary is opened here only for its size. Its phrases are read per code page in the
    // loop.
    platform::open_read(dict, t.dictName);
    t.dictFileSize = platform::file_size(dict);
    platform::close(dict);
    PoCollection po;
    Tally tally;
    bool tableRead = false;
    platform::CodePage tableCodePage = platform::CodePage::Cp437;
    for (const std::string& file : files) {
      t.sourceName = file;
      // The code pages are detected for each file from t.sourceName.
      DetectCodePages(t);
      // The dictionary is read again only when a file's code page differs from the table's. For
      // example, files in cp437, cp437 and utf-8 give two reads.
      if (!tableRead || t.sourceCodePage != tableCodePage) {
        ReadDictionaryFor(t);
        tableRead = true;
        tableCodePage = t.sourceCodePage;
      }
      // Entries are collected only with --po.
      CheckFile(t, file, tally, request.poFile.empty() ? nullptr : &po);
    }
    // Flushing first puts the report lines before the summary when both go to one terminal.
    std::fflush(stdout);
    PrintSummary(tally);
    // The language the pieces are to be translated into.
    const PoHeader header{{}, t.direction == 1 ? "en" : "de"};
    // The PO file is written whenever --po is given, even if it has no entries.
    if (!request.poFile.empty() && !WritePoFile(request.poFile, po.entries, error, header)) {
      std::fprintf(stderr, "translate: %s\n", error.c_str());
      return kCheckError;
    }
    ReleasePhraseTable(t.table);
    // kCheckCovered when no piece has a gap, else kCheckGaps.
    return tally.gaps == 0 ? kCheckCovered : kCheckGaps;
  } catch (const platform::ProgramExit& exit) {
    // An error screen's message stands on its first line.
    std::string message = exit.message;
    // An exit without a message takes the screen's row in code page 437, turned into UTF-8.
    if (message.empty()) {
      message = platform::cp437_to_message(platform::screen_row(platform::con_snapshot(t.con), 1),
                                           platform::Charset::Utf8);
    }
    // Report lines already printed come before the error message.
    std::fflush(stdout);
    std::fprintf(stderr, "translate: %s\n", message.c_str());
    return kCheckError;
  }
}
