// The marks of line ends that the dictionary reader works with: every way to
// mark gives the same marks, and the marks say what the bytes hold.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "translate/byte_marks.h"

namespace {

// The marks worked out from their meaning, one byte at a time.
ByteMarks Expected(const uint8_t* base) {
  ByteMarks m;
  m.base = base;
  bool clean = true;
  for (size_t k = 0; k < kMarkedBytes; ++k) {
    if (base[k] == 10) m.lf |= uint64_t{1} << k;
    if (base[k] == 13) m.cr |= uint64_t{1} << k;
    if (base[k] == 26) {
      m.endMark |= uint64_t{1} << k;
      clean = false;
    }
    // A CR is clean only right before an LF within the 64 bytes.
    if (base[k] == 13 && (k + 1 == kMarkedBytes || base[k + 1] != 10)) clean = false;
  }
  m.clean = clean;
  return m;
}

void ExpectSame(const ByteMarks& a, const ByteMarks& b, const char* what) {
  EXPECT_EQ(a.base, b.base) << what;
  EXPECT_EQ(a.lf, b.lf) << what;
  EXPECT_EQ(a.cr, b.cr) << what;
  EXPECT_EQ(a.endMark, b.endMark) << what;
  EXPECT_EQ(a.clean, b.clean) << what;
}

TEST(ByteMarks, BothWaysGiveTheMarksOfTheBytes) {
  std::mt19937 random(7);
  // Mostly the marked codes and their neighbours, and bytes with the high
  // bit set (signed compares would get those wrong).
  const uint8_t alphabet[] = {10, 13, 26, 9, 11, 12, 25, 27, 'D', 'E', ' ', 0, 128, 138, 141, 154, 255};
  std::vector<uint8_t> bytes(kMarkedBytes + 15);
  for (int round = 0; round < 5000; ++round) {
    for (uint8_t& b : bytes) b = alphabet[random() % sizeof alphabet];
    if (round % 3 == 0) {
      // Clean windows too: CR LF pairs only.
      for (size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] == 13 || bytes[k] == 26) bytes[k] = 'x';
      for (size_t k = 0; k + 1 < bytes.size(); k += 7) bytes[k] = 13, bytes[k + 1] = 10;
    }
    const uint8_t* base = bytes.data() + round % 16;  // any alignment
    const ByteMarks want = Expected(base);
    ExpectSame(MarkBytesPlain(base), want, "plain");
#if defined(__SSE2__)
    ExpectSame(MarkBytesSse2(base), want, "sse2");
#endif
    ExpectSame(MarkBytes(base), want, "chosen");
    if (HasFailure()) return;
  }
}

// The marks of lines over a stretch, worked out from their meaning one byte
// at a time: an LF marks itself; a code 26, and a CR that no LF of the
// stretch follows, are trouble.
void ExpectedLines(const std::vector<uint8_t>& bytes, size_t n, std::vector<uint64_t>& lf,
                   std::vector<uint64_t>& trouble) {
  lf.assign((n + 63) / 64, 0);
  trouble.assign((n + 63) / 64, 0);
  for (size_t k = 0; k < n; ++k) {
    const uint64_t bit = uint64_t{1} << (k % 64);
    if (bytes[k] == 10) lf[k / 64] |= bit;
    if (bytes[k] == 26 || (bytes[k] == 13 && (k + 1 == n || bytes[k + 1] != 10))) trouble[k / 64] |= bit;
  }
}

// Stretches of every length around the words' edges, CRs and LFs placed at
// the last and first places of words, and whatever lies behind the stretch:
// both ways of marking give the marks of the bytes.
TEST(ByteMarks, LinesOfAStretchAsByteByByte) {
  std::mt19937 random(11);
  const uint8_t alphabet[] = {10, 13, 13, 10, 26, 'D', 'E', ' ', 'x', 0, 255, 141};
  for (int round = 0; round < 3000; ++round) {
    const size_t n = round < 400 ? static_cast<size_t>(round) : 1 + random() % 2000;
    std::vector<uint8_t> bytes(n + 64);
    for (uint8_t& b : bytes) b = alphabet[random() % sizeof alphabet];
    // A CR at the end of a word with its LF at the start of the next.
    for (size_t k = 63; k + 1 < n; k += 64) {
      if (random() % 2 == 0) bytes[k] = 13, bytes[k + 1] = 10;
    }
    std::vector<uint64_t> wantLf, wantTrouble;
    ExpectedLines(bytes, n, wantLf, wantTrouble);
    std::vector<uint64_t> lf(wantLf.size() + 1, 7), trouble(wantTrouble.size() + 1, 7);
    MarkLines(bytes.data(), n, lf.data(), trouble.data());
    lf.resize(wantLf.size());
    trouble.resize(wantTrouble.size());
    EXPECT_EQ(lf, wantLf) << "length " << n;
    EXPECT_EQ(trouble, wantTrouble) << "length " << n;
    MarkLinesWithMarkBytes(bytes.data(), n, lf.data(), trouble.data());
    EXPECT_EQ(lf, wantLf) << "length " << n << ", with MarkBytes";
    EXPECT_EQ(trouble, wantTrouble) << "length " << n << ", with MarkBytes";
    if (HasFailure()) return;
  }
}

TEST(ByteMarks, TheFastWayIsBuiltOnThisMachine) {
#if defined(__x86_64__)
  EXPECT_TRUE(kHaveSse2Marks);  // what the reader uses here is what the test above compared
#else
  GTEST_SKIP() << "no SSE2 here: the reader marks byte by byte, as tested above";
#endif
}

}  // namespace
