// The entry dialogue: shows the piece and the part that could not be
// translated, asks what to translate into what, confirms and adds the pair.
// In dummy mode the same screens appear and nothing is read.
#include "translate/dialogue.h"

#include "platform/line_input.h"
#include "translate/code_pages.h"
#include "translate/console_text.h"
#include "translate/fatal_error.h"
#include "translate/phrase_table.h"
#include "translate/stop.h"
#include "translate/suggestions.h"
#include "translate/words.h"

namespace {

using platform::con_writeln;

// Console texts in code page 437 (ä 0x84, ü 0x81, Ü 0x9A). A hex escape is
// closed by splitting the literal where a hex digit follows it.
constexpr const char* kWhile = "While translating...";
constexpr const char* kWhileDe = "W\x84hrend der \x9A" "bersetzung von...";
constexpr const char* kPart = "...the following part couldn't be translated";
constexpr const char* kPartDe = "...konnte folgender Bestandteil davon nicht \x81" "bersetzt werden:";
constexpr const char* kPlease = "Please enter an appropriate entry into the database!";
constexpr const char* kPleaseDe = "Erg\x84nzen Sie bitte die Datenbasis um einen geeigneten Eintrag!";
constexpr const char* kWhat = "Translate what (~ =shown part, <CR> = whole sentence):";
constexpr const char* kWhatDe = "Was \x81" "bersetzen (~ =angezeigtes St\x81" "ck, <CR> = gesamter Kommentar):";
constexpr const char* kThat = "Translate that to (<CR> = itself)";
constexpr const char* kThatDe = "In was \x81" "bersetzen (<CR> = in sich selbst):";
constexpr const char* kFrom = "FROM | VON :";
constexpr const char* kTo = "TO   | NACH:";
constexpr const char* kOkay = "Okay [Y/N]? | Stimmt das [J/N]? ";

// One answer: nothing is read in dummy mode (an empty line). False when
// the user stops here (stop.h).
bool ReadAnswer(Translator& t, std::string& answer) {
  answer.clear();
  if (t.dummyMode) return true;
  return ReadAnswerOrStop(t.con, answer);
}

// The confirmation: yes for Y, J and Enter, no for N; any other key writes
// the prompt again right behind the previous one; Escape may stop.
Confirmation Confirmed(Translator& t) {
  if (t.dummyMode) return Confirmation::Yes;
  return ConfirmOrStop(t.con, kOkay);
}

// The suggestions for from, shown and offered to the next answer line.
void OfferSuggestions(Translator& t, const LongString& from) {
  const std::vector<Suggestion> suggestions = FindSuggestions(t, from);
  ShowSuggestions(t.con, suggestions);
  std::vector<std::string> takes;
  for (const Suggestion& s : suggestions) {
    takes.push_back(platform::con_lines_utf8(t.con) ? s.take : platform::locale_to_cp437(s.take, platform::Charset::Utf8));
  }
  platform::con_offer_lines(t.con, takes);
}

}  // namespace

LongString AnswerToText(const std::string& answer, platform::CodePage cp) {
  LongString text;
  // At most maxAnswer characters, none of them cut.
  size_t length = 0;
  for (size_t count = 0; length < answer.size() && count < static_cast<size_t>(maxAnswer); ++count) {
    ++length;
    while (length < answer.size() && ContinuesCharacter(cp, static_cast<uint8_t>(answer[length]))) ++length;
  }
  if (length > static_cast<size_t>(maxSym)) {
    length = maxSym;
    while (length > 0 && ContinuesCharacter(cp, static_cast<uint8_t>(answer[length]))) --length;
  }
  Reserve(text, length);
  text.length = static_cast<uint16_t>(length);
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(answer[i]);
    text.ch[i + 1] = IsSeparatorChar(c) ? ' ' : c;
  }
  return text;
}

void ShowWordNumbers(Translator& t, const LongString& text) {
  platform::Console& con = t.con;
  const int x0 = platform::con_col(con);
  WordEnds wordEnds;
  if (!SplitWords(text, wordEnds, t.sourceCodePage)) FatalError(t, FatalCode::SentenceTooBig);
  const int n = wordEnds[0];
  // Positions in characters: in UTF-8 a character takes one column.
  auto column = [&](int end) { return static_cast<int>(CharacterCount(&text.ch[1], static_cast<size_t>(end), t.sourceCodePage)); };
  std::string digits;
  int start = 1;
  for (int k = 1; k <= n && column(wordEnds[k]) + x0 + k - 1 < 80; ++k) {
    const int end = column(wordEnds[k]);
    digits.append(static_cast<size_t>(end - start + 1), static_cast<char>('0' + k % 10));
    start = end + 1;
  }
  con_writeln(con, digits);
  platform::con_goto(con, x0, platform::con_line(con));
}

EntryResult AskForEntry(Translator& t, const Piece& piece, const LongString& shownPart) {
  platform::Console& con = t.con;
  LongString from;
  LongString to;
  for (;;) {
    con_writeln(con, kWhile);
    con_writeln(con, kWhileDe);
    con_writeln(con);
    ShowBright(con, piece.text, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
    con_writeln(con, kPart);
    con_writeln(con, kPartDe);
    con_writeln(con);
    ShowWordNumbers(t, shownPart);
    ShowBright(con, shownPart, 0, 0, t.sourceCodePage);
    con_writeln(con, kPlease);
    con_writeln(con, kPleaseDe);
    con_writeln(con);
    con_writeln(con, kWhat);
    con_writeln(con, kWhatDe);

    std::string what;
    if (!ReadAnswer(t, what)) return EntryResult::Stopped;
    if (what == "~") {
      from = shownPart;
    } else if (what.empty()) {
      from = piece.text;
    } else {
      from = AnswerToText(TypedToCodePage(what, platform::con_lines_utf8(t.con), t.sourceCodePage), t.sourceCodePage);
    }
    con_writeln(con);
    if (t.suggestions && !t.dummyMode) OfferSuggestions(t, from);

    con_writeln(con, kThat);
    con_writeln(con, kThatDe);
    std::string that;
    if (!ReadAnswer(t, that)) return EntryResult::Stopped;
    if (that.empty()) {
      to = from;
    } else {
      to = AnswerToText(TypedToCodePage(that, platform::con_lines_utf8(t.con), t.sourceCodePage), t.sourceCodePage);
    }

    platform::con_clear(con);
    con_writeln(con, kFrom);
    con_writeln(con);
    ShowBright(con, from, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);
    con_writeln(con, kTo);
    con_writeln(con);
    ShowBright(con, to, piece.leadingBlanks, piece.trailingBlanks, t.sourceCodePage);

    const Confirmation answer = Confirmed(t);
    if (answer == Confirmation::Stop) return EntryResult::Stopped;
    con_writeln(con);
    if (answer == Confirmation::Yes) break;
  }
  if (!AddPhrase(t.table, from, to)) FatalError(t, FatalCode::PoolFull);
  t.dictionaryChanged = true;
  return EntryResult::Added;
}
