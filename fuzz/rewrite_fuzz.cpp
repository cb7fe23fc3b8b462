// translate on a Pascal source given as bytes, in dummy mode (direction 0:
// no questions on the pieces), with a small fixed dictionary, through the
// program's own run from the command line on. The question whether to save
// the grown dictionary is answered "n", so the dictionary stays as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/translate_fuzz.h"
#include "translate/run.h"

namespace {

// Code page 437: 0x84 a-umlaut, 0x94 o-umlaut, 0x81 u-umlaut, 0xE1 sharp s.
constexpr char kDictionary[] =
    "DEin kleines\r\n"
    "D Beispielprogramm\r\n"
    "EA small example program\r\n"
    "\r\n"
    "DZeile lesen\r\n"
    "Eread a line\r\n"
    "DAnzahl der W\x94rter\r\n"
    "Enumber of words\r\n"
    "Dsind wir in einem Wort\r\n"
    "Eare we inside a word\n"
    "DZ\x84hler\n"
    "Ecounter\n"
    "Dgro\xe1\n"
    "Elarge\n"
    "Dneues Wort gefunden\n"
    "Enew word found\n"
    "DErgebnis ausgeben\n"
    "Ewrite the result\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dict = fuzz::ScratchFile("fixed.dic");
  fuzz::WriteBytes(dict, reinterpret_cast<const std::uint8_t*>(kDictionary), sizeof kDictionary - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string source = fuzz::ScratchFile("fuzz.pas");
  static const std::vector<std::string> plainArgs = {source, fuzz::ScratchFile("out.pas"),
                                                     fuzz::ScratchFile("fixed.dic"), "0"};
  // The source's code page from the size: guessed from the bytes, or each
  // of the three given (the dictionary is code page 437).
  static const char* const kEncodings[] = {nullptr, "--encoding=cp437", "--encoding=cp1252", "--encoding=utf-8"};
  std::vector<std::string> args = plainArgs;
  if (const char* option = kEncodings[size % 4]) args.insert(args.begin(), option);
  fuzz::WriteBytes(source, data, size);
  const fuzz::OpenFiles before;
  auto t = fuzz::NewTranslator("n\n");
  try {
    RunTranslator(*t, args);
  } catch (const platform::ProgramExit& exit) {
    // A comment beyond the limits or a full dictionary: the error screen,
    // exit code 1. Dummy mode asks nothing but the save question.
    if (exit.code != 1) __builtin_trap();
  }
  fuzz::EndRun(*t);
  before.CloseNew();  // an error screen ends the program with its files open
  return 0;
}
