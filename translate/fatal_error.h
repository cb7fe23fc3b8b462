// The error screen: every error that the translator detects itself ends here.
#pragma once

struct Translator;

// The errors of the error screen, numbered as the program has always
// numbered them.
enum class FatalCode {
  PoolFull = 1,              // a text pool of the dictionary is full (maxSize)
  CommentTooLong = 2,        // a comment, piece or phrase longer than maxSym
  WrongDictionaryEntry = 3,  // a dictionary line with neither tag
  SentenceTooBig = 4,        // too many words (maxWord) or too long a word (maxChar)
  DictionaryNotOpened = 5,
  SourceNotOpened = 6,
  SourceIsDestination = 7,
  DictionaryIsDestination = 8,
  SourcesShareDestination = 9,  // a project run would write two sources into one file
};

// Clears the screen, shows the English message of code on line 1, a line of
// 79 "─" on line 12 and the German message below it, and stops the program
// with exit code 1 (throws platform::ProgramExit). Nothing is closed or
// saved first.
[[noreturn]] void FatalError(Translator& t, FatalCode code);
