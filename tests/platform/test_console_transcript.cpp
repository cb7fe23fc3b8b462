// The transcript: what a batch run or a log shows, and batch input by lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/line_input.h"
#include "tests/platform/end_of_input_text.h"

namespace {

using namespace platform;

// Reads the file from its first byte whatever the current offset is, so the transcript can be
// checked after the console has written to it. A read error ends the loop the same way as end of
// file.
std::string ReadAll(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// Makes a temporary file whose name is unlinked at once, so it lasts only as long as its
// descriptor and needs nothing but close. Given contents, the file is filled and then rewound, so
// the console reads the input from the start.
int TempFd(const std::string& contents = {}) {
  char name[] = "/tmp/console-transcript-XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  if (!contents.empty()) {
    EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    lseek(fd, 0, SEEK_SET);
  }
  return fd;
}

// Each test starts with a fresh Console held by owner. con refers into that object, so after owner
// is reassigned only a newly taken reference may be used, as NoEscapeOrControlByteEver does with
// c.
struct TranscriptTest : ::testing::Test {
  std::unique_ptr<Console> owner = std::make_unique<Console>();
  Console& con = *owner;
  int in = -1;
  int out = -1;
  // LC_ALL is set before console_open because the same calls give different transcripts under a
  // UTF-8 and an ASCII locale. Input and output are separate temporary files, so the echo of
  // answers can be read back apart from the input.
  void Open(const std::string& input = {}, const char* locale = "C.UTF-8") {
    setenv("LC_ALL", locale, 1);
    in = TempFd(input);
    out = TempFd();
    console_open(con, {.detect = false, .mode = ConsoleMode::Transcript, .in_fd = in, .out_fd = out,
                       .end_of_input = kEndOfInputText});
  }
  // The console is closed before reading, so text still held by it reaches the file. The last line
  // written without a line end gets one here, as LinesAsWritten shows.
  std::string Close() {
    console_close(con);
    return ReadAll(out);
  }
  // The descriptors are closed here rather than in Close, so they are also released when a test
  // stops early on a failed assertion.
  void TearDown() override {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
  }
};

// High and normal intensity leave no trace in the transcript; only the characters appear.
TEST_F(TranscriptTest, LinesAsWritten) {
  Open();
  con_writeln(con, "first");
  con_writeln(con);
  con_write(con, "second ");
  con_high(con);
  con_write(con, "bright");
  con_normal(con);
  con_writeln(con);
  con_write(con, "no line end");
  EXPECT_EQ(Close(), "first\n\nsecond bright\nno line end\n");
}

TEST_F(TranscriptTest, CursorMovesAndClears) {
  Open();
  // The error screen: line 1, a move to line 12, two lines.
  con_clear(con);
  con_writeln(con, "*** Error: something");
  con_goto(con, 1, 12);
  con_writeln(con, std::string(5, '\xC4'));
  con_writeln(con, "*** Fehler: W\x94rter");
  // A move to another line starts a new line, a clear ends a line with text.
  con_write(con, "left");
  con_goto(con, 1, 20);
  con_write(con, "below");
  con_clear(con);
  con_write(con, "after clear");
  // Two clears in a row with nothing written between them add no empty line: "after clear" is
  // followed directly by "x".
  con_clear(con);
  con_clear(con);
  con_write(con, "x");
  EXPECT_EQ(Close(), "*** Error: something\n─────\n*** Fehler: Wörter\nleft\nbelow\nafter clear\nx\n");
}

TEST_F(TranscriptTest, SameLineMovesOverwriteAsOnTheScreen) {
  Open();
  con_write(con, "abcdef");
  // A move within the same line overwrites what is there: column 3 of "abcdef" becomes X. A move
  // to column 10, past the end, fills the gap with blanks, giving "abXdef   Y".
  con_goto(con, 3, 1);
  con_write(con, "X");
  con_goto(con, 10, 1);
  con_write(con, "Y");
  con_writeln(con);
  // Trace: "12345" is written, CR goes back to column 1 and "9" gives "92345" with the cursor at
  // column 2. Two backspaces reach column 1 and stop there, and "8" gives "82345".
  con_write(con, "12345\r9\b\b8");  // CR back to the line's start, backspace stops at column 1
  con_writeln(con);
  // After "abc" the cursor is at column 4 and the line feed moves it down one line, so "def"
  // starts after three blanks: "   def".
  con_write(con, "abc\ndef");  // a line feed keeps the column
  con_writeln(con);
  con_write(con, "hello world");
  // Column 6 is the blank after "hello", so clearing to the end of the line removes " world" and
  // the transcript line ends at "hello".
  con_goto(con, 6, con_line(con));
  con_clear_eol(con);
  EXPECT_EQ(Close(), "abXdef   Y\n82345\nabc\n   def\nhello\n");
}

TEST_F(TranscriptTest, ProgressIsLeftOut) {
  Open();
  // A progress number at an unmoved cursor, then the text written over it.
  const int col = con_col(con);
  con_progress(con, true);
  con_write_number(con, 345, 5);
  con_goto(con, col, 1);
  con_progress(con, false);
  con_write(con, "OLD | ALT: ");
  con_writeln(con, "text");
  // A progress bar below, the cursor put back.
  con_writeln(con, "Reading");
  con_progress(con, true);
  con_goto(con, 1, 5);
  con_clear_eol(con);
  con_write(con, "0     10    20");
  con_goto(con, 1, 6);
  con_write(con, std::string(30, '\xDB'));
  con_goto(con, 1, 3);
  con_progress(con, false);
  con_writeln(con, "done");
  EXPECT_EQ(Close(), "OLD | ALT: text\nReading\ndone\n");
}

TEST_F(TranscriptTest, WrappedTextStaysOnOneLine) {
  Open();
  const std::string long_text(200, 'w');
  // All 200 characters come out as a single line, with no line end inserted where a screen would
  // wrap.
  con_writeln(con, long_text);
  EXPECT_EQ(Close(), long_text + "\n");
}

// Every code from 0 to 255 and a string of raw escape sequences are written under both locales.
// Each output byte must be printable or a line end, and under C it must also be below 128.
TEST_F(TranscriptTest, NoEscapeOrControlByteEver) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    owner = std::make_unique<Console>();
    Console& c = *owner;
    setenv("LC_ALL", locale, 1);
    const int fd = TempFd();
    // One descriptor serves for both input and output, and no end_of_input text is given, because
    // nothing is read here.
    console_open(c, {.detect = false, .mode = ConsoleMode::Transcript, .in_fd = fd, .out_fd = fd});
    for (int code = 0; code < 256; ++code) con_put(c, static_cast<uint8_t>(code));
    // The escape bytes come out as glyphs: the arrow under UTF-8 and "<" under C, as the checks
    // below expect. The sequences therefore appear as ordinary text.
    con_writeln(c, "\x1b[2J\x1b]0;t\a\x9b" "1m");
    console_close(c);
    const std::string text = ReadAll(fd);
    close(fd);
    for (char ch : text) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b >= 32 || b == '\n') << "byte " << int(b);
      EXPECT_NE(b, 127);
      if (std::string(locale) == "C") {
        EXPECT_LT(b, 128) << "raw byte in an ASCII locale";
      }
    }
    if (std::string(locale) == "C.UTF-8") {
      EXPECT_NE(text.find("←[2J←]0;t"), std::string::npos) << text;
      // Codes 1, 2 and 3, written by con_put above, appear as their code page 437 glyphs.
      EXPECT_NE(text.find("☺☻♥"), std::string::npos);
    } else {
      EXPECT_NE(text.find("<[2J<]0;t"), std::string::npos) << text;
    }
  }
}

TEST_F(TranscriptTest, AsciiStandInsUnderAnotherLocale) {
  Open({}, "C");
  con_writeln(con, "Gr\x81\xE1" "e \xC4\xC4 \xDB\xDB \x84\x94\x81 \x8E\x99\x9A");
  // Each code page 437 byte becomes exactly one ASCII character. 0x81 gives u, 0xE1 gives s, 0xC4
  // gives "-", 0xDB gives "#", and the umlauts give their bare letters.
  EXPECT_EQ(Close(), "Gruse -- ## aou AOU\n"  /* one stand-in per cell: ß is s */);
}

TEST_F(TranscriptTest, BatchAnswersAreEchoedAndConverted) {
  // The input holds a UTF-8 line ending in CR LF, an empty line, the line "j" and a line with a
  // character that code page 437 lacks. The CR is dropped.
  Open("Gr\xC3\xBC\xC3\x9F" "e\r\n\nj\n" "\xE2\x82\xAC" "uro\n");
  con_write(con, "Answer: ");
  // The line comes back as code page 437 bytes, while the echo in the transcript is converted back
  // to the locale, giving "Grüße".
  EXPECT_EQ(con_read_line(con), "Gr\x81\xE1" "e");
  EXPECT_EQ(con_read_line(con), "");
  con_write(con, "Save? [J/N] ");
  // The key is taken from the input line "j". It is not echoed by con_read_key: the "J" in the
  // transcript comes only from the con_put that follows.
  const int key = con_read_key(con);
  EXPECT_EQ(key, 'j');
  con_put(con, 'J');
  con_writeln(con);
  EXPECT_EQ(con_read_line(con), "?uro");  // no code page 437 form
  EXPECT_EQ(Close(), "Answer: Grüße\n\nSave? [J/N] J\n?uro\n");
}

TEST_F(TranscriptTest, BatchLatin1Input) {
  Open("Gr\xFC\xDF" "e\n", "de_DE.ISO-8859-1");
  EXPECT_EQ(con_read_line(con), "Gr\x81\xE1" "e");
  EXPECT_EQ(Close(), "Gruse\n");
}

// Once the single input line has been used, the next key read throws ProgramExit. It carries the
// end-of-input code and both messages joined by a line end.
TEST_F(TranscriptTest, EndOfInputEndsWithAClearMessage) {
  Open("only\n");
  con_read_line(con);
  con_write(con, "Next: ");
  try {
    con_read_key(con);
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, kEndOfInputExit);
    EXPECT_EQ(e.message, std::string(kEndOfInputEnglish) + "\n" + kEndOfInputGerman);
  }
  // What was written before the end is in the transcript.
  EXPECT_EQ(Close(), "only\nNext: \n");
}

// With empty input, the first read already throws. Under C the message is plain ASCII, with the
// accented letters written bare.
TEST_F(TranscriptTest, EndOfInputMessageInAnAsciiLocale) {
  Open({}, "C");
  try {
    con_read_line(con);
    FAIL() << "no ProgramExit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, kEndOfInputExit);
    EXPECT_NE(e.message.find("Vorfuhrung beendet, Ubung unverandert."), std::string::npos) << e.message;
  }
  Close();
}

}  // namespace

namespace {

// A character that code page 437 has no code for: "?" in the model, which
// remembers it; itself in a UTF-8 transcript, "?" under another locale.
void PutBeyond437(Console& con) {
  con_write(con, "5 ");
  con_put_wide(con, U'€');
  con_writeln(con, " \x84");
  // The screen row shows "?" for the euro sign, while the cell keeps the wide character; the cell
  // after it holds no wide character.
  EXPECT_EQ(screen_row(con.screen, 1), "5 ? \x84");
  EXPECT_EQ(screen_cell(con.screen, 3, 1).wide, U'€');
  EXPECT_EQ(screen_cell(con.screen, 4, 1).wide, 0u);
}

TEST_F(TranscriptTest, CharactersBeyondCodePage437InUtf8) {
  Open({}, "C.UTF-8");
  PutBeyond437(con);
  // A UTF-8 transcript writes the remembered euro sign instead of "?". Byte 0x84 becomes ä.
  EXPECT_EQ(Close(), "5 \xE2\x82\xAC \xC3\xA4\n");
}

TEST_F(TranscriptTest, CharactersBeyondCodePage437InAnAsciiLocale) {
  Open({}, "C");
  PutBeyond437(con);
  EXPECT_EQ(Close(), "5 ? a\n");
}

}  // namespace
