// Finding --help, -h and --version on a command line, and texts for the
// locale's character set.
#include <gtest/gtest.h>

#include <vector>

#include "platform/program_info.h"

namespace {

using platform::InfoRequest;

// Puts "prog" in front as the program name, so the tests list only the parameters and the name
// itself is never taken as a request; the vector's size and data then serve as argc and argv.
InfoRequest RequestOf(std::vector<const char*> params) {
  params.insert(params.begin(), "prog");
  return platform::info_request(static_cast<int>(params.size()), params.data());
}

// When several requests appear, the first one decides: "--version --help" gives Version and "-h
// --version" gives Help, whatever parameters come before them.
TEST(ProgramInfo, FindsTheFirstRequestAnywhereAmongTheParameters) {
  struct Case {
    std::vector<const char*> params;
    InfoRequest want;
  };
  const Case cases[] = {
      {{}, InfoRequest::None},
      {{"--help"}, InfoRequest::Help},
      {{"-h"}, InfoRequest::Help},
      {{"--version"}, InfoRequest::Version},
      {{"a.pas", "b.pas", "c.dic", "--help"}, InfoRequest::Help},
      {{"--version", "--help"}, InfoRequest::Version},
      {{"-h", "--version"}, InfoRequest::Help},
      // Compared exactly: the DOS ways, other options and look-alikes are
      // left to the program.
      {{"/?"}, InfoRequest::None},
      {{"-?"}, InfoRequest::None},
      {{"--HELP"}, InfoRequest::None},
      {{"-help"}, InfoRequest::None},
      {{"--help=x"}, InfoRequest::None},
      {{"./-h"}, InfoRequest::None},
      {{"-hv"}, InfoRequest::None},
      {{"--versions"}, InfoRequest::None},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Joins the parameters with spaces so that a failing case prints its command line; the empty
    // case prints an empty string.
    for (const char* p : c.params) shown += std::string(p) + " ";
    EXPECT_EQ(RequestOf(c.params), c.want) << shown;
  }
}

TEST(ProgramInfo, TextsKeepTheirLettersUnderUtf8AndBecomePlainAsciiElsewhere) {
  // Mixes umlauts, ß and a box-drawing dash; under Ascii each becomes exactly one character, so
  // "Größe" turns into "Grose" and the dash into "-".
  const std::string text = "Wörterbuch ─ Größe\n";
  EXPECT_EQ(platform::utf8_for_locale(text, platform::Charset::Utf8), text);
  // One stand-in per character, as on the console.
  EXPECT_EQ(platform::utf8_for_locale(text, platform::Charset::Ascii), "Worterbuch - Grose\n");
  // For Latin1 only the range is checked: every byte must be below 128, whatever letters were
  // chosen.
  for (char c : platform::utf8_for_locale(text, platform::Charset::Latin1))
    EXPECT_LT(static_cast<unsigned char>(c), 128);
}

// PROJECT_VERSION is joined to the string literals around it, and the expected text contains
// nothing of the third argument.
TEST(ProgramInfo, TheVersionNamesTheProgramTheProjectVersionAndTheLicence) {
  EXPECT_EQ(platform::info_text(InfoRequest::Version, "koven", "unused"),
            "koven (MOBRIX tools, Linux edition) " PROJECT_VERSION
            "\nLicense MIT: <https://opensource.org/license/mit>\n");
}

}  // namespace
