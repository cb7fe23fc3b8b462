// Outside check: Pascal programs whose comments translate rewrote (dummy
// mode: every piece stays as it is) must compile with Free Pascal into the
// same object file as the originals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_translate.h"

namespace {

namespace fs = std::filesystem;

bool HaveTools() { return std::system("command -v fpc >/dev/null 2>&1 && command -v objcopy >/dev/null 2>&1") == 0; }

// Compiles dir/name.pas in the given mode (tp, delphi, objfpc) to an object
// file and returns its bytes without debug information ("" when the
// compiler failed).
std::string CompiledObject(const fs::path& dir, const std::string& name, const std::string& mode, std::string& log) {
  const std::string cmd = "cd '" + dir.string() + "' && fpc -M" + mode + " -Cn " + name + ".pas > fpc.log 2>&1 && objcopy --strip-debug " +
                          name + ".o " + name + ".stripped.o";
  const int rc = std::system(cmd.c_str());
  log = ReadFile(dir / "fpc.log");
  if (rc != 0) return {};
  return ReadFile(dir / (name + ".stripped.o"));
}

struct Program {
  const char* path;  // below the source tree
  const char* mode;  // fpc's -M
  bool onlyLineComments;  // then the dummy output is the source itself
};

void PrintTo(const Program& program, std::ostream* os) { *os << program.path << " (-M" << program.mode << ")"; }

class FpcRoundTrip : public ::testing::TestWithParam<Program> {};

TEST_P(FpcRoundTrip, RewrittenProgramCompilesToTheSameObject) {
  if (!HaveTools()) GTEST_SKIP() << "fpc or objcopy missing: scripts/install-deps.sh installs them";
  const Program& program = GetParam();
  const fs::path path = fs::path(SOURCE_DIR) / program.path;
  const std::string name = path.stem().string();
  ScratchDir dir;
  fs::create_directory(dir / "original");
  fs::create_directory(dir / "rewritten");
  const std::string source = ReadFile(path);
  ASSERT_FALSE(source.empty());
  WriteFile(dir / "original" / (name + ".pas"), source);
  WriteFile(dir / "rewritten" / "empty.dic", "");

  // Dummy mode; the question whether to save the dictionary is answered no.
  ScratchDir run;
  const RunResult r = RunTranslate(run,
                                   "'" + (dir / "original" / name).string() + "' '" + (dir / "rewritten" / name).string() +
                                       "' '" + (dir / "rewritten" / "empty").string() + "' 0",
                                   "n\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "rewritten" / "empty.dic"), "");
  const std::string rewritten = ReadFile(dir / "rewritten" / (name + ".pas"));
  if (program.onlyLineComments) {
    EXPECT_TRUE(rewritten == source) << "a line comment changed:\n" << rewritten;
  } else {
    EXPECT_NE(rewritten, source) << "nothing was rewritten";
  }

  std::string log1, log2;
  const std::string original_object = CompiledObject(dir / "original", name, program.mode, log1);
  ASSERT_FALSE(original_object.empty()) << log1;
  const std::string rewritten_object = CompiledObject(dir / "rewritten", name, program.mode, log2);
  ASSERT_FALSE(rewritten_object.empty()) << log2 << "\n" << rewritten;
  EXPECT_TRUE(original_object == rewritten_object) << "the objects differ; rewritten source:\n" << rewritten;
}

// Our own programs with German comments of every shape, and the demo: Turbo
// Pascal programs (one with a licence header of 5400 characters and banners
// of 120), a Delphi unit and a Free Pascal program with line comments, and
// one program in code page 437, Windows-1252 and UTF-8 (with a byte order
// mark).
INSTANTIATE_TEST_SUITE_P(Programs, FpcRoundTrip,
                         ::testing::Values(Program{"tests/translate/pascal/zaehler.pas", "tp", false},
                                           Program{"tests/translate/pascal/lfzeilen.pas", "tp", false},
                                           Program{"tests/translate/pascal/lager.pas", "tp", false},
                                           Program{"examples/demo.pas", "tp", false},
                                           Program{"tests/translate/pascal/figuren.pas", "delphi", false},
                                           Program{"tests/translate/pascal/liste.pas", "objfpc", true},
                                           Program{"tests/translate/pascal/lizenz.pas", "tp", false},
                                           Program{"tests/translate/pascal/ampel_cp437.pas", "tp", false},
                                           Program{"tests/translate/pascal/ampel_cp1252.pas", "tp", false},
                                           Program{"tests/translate/pascal/ampel_utf8.pas", "tp", false}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           return std::filesystem::path(info.param.path).stem().string();
                         });

}  // namespace
