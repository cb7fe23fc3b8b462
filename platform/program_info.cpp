#include "platform/program_info.h"

#include "project_version.h"

namespace platform {

InfoRequest info_request(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--help" || arg == "-h") return InfoRequest::Help;
    if (arg == "--version") return InfoRequest::Version;
  }
  return InfoRequest::None;
}

std::string utf8_for_locale(std::string_view utf8, Charset cs) {
  if (cs == Charset::Utf8) return std::string(utf8);
  return cp437_to_message(locale_to_cp437(utf8, Charset::Utf8), cs);
}

namespace {

// The licence of every program, as the version answer names it (the text
// itself is in LICENSE and in the package's copyright file).
constexpr std::string_view kLicenceLine = "License MIT: <https://opensource.org/license/mit>";

}  // namespace

std::string info_text(InfoRequest request, std::string_view program, std::string_view help_utf8) {
  if (request == InfoRequest::Version)
    return std::string(program) + " (" + build_info::kSuiteName + ") " + build_info::kVersion + "\n" +
           std::string(kLicenceLine) + "\n";
  return utf8_for_locale(help_utf8, locale_charset());
}

}  // namespace platform
