// The save question and the report of a failed save.
#include "translate/save_question.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/exit.h"
#include "translate/console_text.h"
#include "translate/dictionary_file.h"

namespace {

void ShowSaveQuestion(Translator& t, const std::string& name) {
  platform::Console& con = t.con;
  platform::con_clear(con);
  platform::con_writeln(con, "Dictionary " + name + " has been updated by you.");
  platform::con_writeln(con, "Should I store this new version to disk, too? [Y/N]");
  // The UTF-8 notice appears only when the dictionary came in another code page and SaveCodePage
  // picks UTF-8 for the save; a dictionary already in UTF-8 never gets it.
  if (t.dictCodePage != platform::CodePage::Utf8 && SaveCodePage(t) == platform::CodePage::Utf8) {
    const std::string cp = platform::code_page_name(t.dictCodePage);
    platform::con_writeln(con);
    platform::con_writeln(con, "It holds characters that " + cp + " cannot hold: it is stored in UTF-8.");
    platform::con_writeln(con, "Es enth\x84lt Zeichen, die " + cp + " nicht kennt: es wird in UTF-8 gespeichert.");
  }
  // The German half of the question is written at a fixed place on the cleared screen, after a
  // rule.
  platform::con_goto(con, 1, 12);
  WriteRule(con);
  platform::con_writeln(con, "Das benutzte Woerterbuch " + name + " wurde von Ihnen veraendert.");
  // There is no line end, so the cursor stays behind the prompt, where the answer is echoed.
  platform::con_write(con, "Soll die aktuelle Form abgespeichert werden? [J/N] ");
}

void ReportSaveFailure(Translator& t, const std::string& name, const SaveError& error) {
  platform::Console& con = t.con;
  const std::string reason = std::strerror(error.err);
  platform::con_writeln(con);
  platform::con_writeln(con, "Could not store the dictionary (" + reason + ").");
  platform::con_writeln(con, "The old version stays unchanged: " + name);
  // "Das Wörterbuch konnte nicht gespeichert werden", "Die alte Fassung bleibt unverändert"
  platform::con_writeln(con, "Das W\x94rterbuch konnte nicht gespeichert werden (" + reason + ").");
  platform::con_writeln(con, "Die alte Fassung bleibt unver\x84ndert: " + name);
}

}  // namespace

void OfferToSave(Translator& t) {
  const std::string name = NameForConsole(t.con, t.dictName);
  ShowSaveQuestion(t, name);
  // Keys typed before the question was shown are thrown away, so none of them can count as the
  // answer.
  platform::con_discard_keys(t.con);
  // Each key is echoed; Enter is no answer here.
  const YesNo answer = ReadYesNo(t.con, {.echo = true});
  // The end of input throws instead of returning, so the run ends here without saving.
  if (answer == YesNo::Ended) throw platform::end_of_input_exit(t.con);
  // A No leaves the old file as it is, and the run goes on to its normal end.
  if (answer != YesNo::Yes) return;
  SaveError error;
  if (!WriteDictionaryFile(t, error)) {
    ReportSaveFailure(t, name, error);
    // The reason is already on the screen when runtime_error ends the run with the save error's
    // code and place.
    platform::runtime_error(error.code, error.place);
  }
}
