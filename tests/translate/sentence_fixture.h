// A Translator with its console in memory and an empty dictionary plus the
// built-in entries, for the tests of sentence translation and the dialogue.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/exit.h"
#include "translate/phrase_table.h"
#include "translate/translator.h"
#include "exit_code_of.h"

struct SentenceFixture : ::testing::Test {
  std::unique_ptr<Translator> owner = std::make_unique<Translator>();
  Translator& t = *owner;

  // Opens the console with the given answers (one per line) and prepares
  // the dictionary with its built-in entries.
  void Start(std::string input = {}) {
    platform::console_open(t.con, {.detect = false, .mode = platform::ConsoleMode::Memory,
                                   .input = std::move(input), .max_line_length = maxAnswer});
    InitPhraseTable(t.table);
    ASSERT_TRUE(AddBuiltinEntries(t.table));
  }
  void TearDown() override { ReleasePhraseTable(t.table); }

  void Add(std::string_view from, std::string_view to) {
    ASSERT_TRUE(AddPhrase(t.table, MakeLongString(from), MakeLongString(to)));
  }
  // The translation that the dictionary holds for from, or "<none>".
  std::string Lookup(std::string_view from) {
    const PhraseEntry* e = FindPhrase(t.table, MakeLongString(from));
    if (e == nullptr) return "<none>";
    return std::string(EntryPhrase(t.table, e->ref, 2).view());
  }
  std::string Row(int line) { return platform::screen_row(t.con.screen, line); }
  bool Bright(int col, int line) { return platform::screen_cell(t.con.screen, col, line).bright; }
  bool InputUsedUp() { return t.con.input_pos >= t.con.input.size(); }
};

