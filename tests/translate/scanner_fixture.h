// A Translator whose source and destination are real files in a scratch
// directory and whose console is in memory, for the tests of the scanner,
// the comment re-emission and the command line.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/bytefile.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "translate/phrase_table.h"
#include "translate/translator.h"

struct FileFixture : ::testing::Test {
  std::unique_ptr<Translator> owner = std::make_unique<Translator>();
  Translator& t = *owner;
  std::string dir;
  std::string old_cwd = std::filesystem::current_path().string();

  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "translate-unit-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    platform::console_open(t.con, {.detect = false, .mode = platform::ConsoleMode::Memory, .input = {}});
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd);
    platform::close(t.sourceFile);
    platform::close(t.dest.file);
    ReleasePhraseTable(t.table);
    std::filesystem::remove_all(dir);
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Source "src" holding bytes, destination "dst" created empty.
  void OpenWith(const std::string& bytes) {
    Write("src", bytes);
    platform::open_read(t.sourceFile, Path("src"));
    platform::create(t.dest.file, Path("dst"));
    t.dest.column = 1;
  }
  // The destination as written so far.
  std::string Dest() {
    platform::flush(t.dest.file);
    return Read("dst");
  }
  std::string Row(int line) const { return platform::screen_row(t.con.screen, line); }
};

// The text of a LongString, for comparisons.
inline std::string Text(const LongString& s) { return std::string(s.view()); }
