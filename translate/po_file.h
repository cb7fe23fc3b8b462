// gettext PO files, read and written through libgettextpo: the untranslated
// pieces of a check go out as a PO file for translators' tools, and the
// translations they made come back as pairs for the dictionary. Plain values
// in and out, errors as a one-line reason; nothing is printed.
#pragma once

#include <string>
#include <vector>

// One place a piece stands: the file as given, its line from 1 (0: none).
struct PoPlace {
  std::string file;
  int line = 0;
};

// One untranslated piece for the PO file; all texts UTF-8.
struct PoEntry {
  std::string msgid;             // the whole piece
  std::string untranslated;      // the untranslated part, written as the extracted comment ("#.")
  std::vector<PoPlace> places;   // every place the piece stands ("#: file:line")
  std::string suggestion;        // the best suggestion, or empty
};

// What the header says beyond the fixed fields, each on one line (control
// characters and bytes that are not UTF-8 become "?"). Empty project: the
// PO file's name without its extension. Empty language: the field left
// empty for the translator's tool to fill in.
struct PoHeader {
  std::string project;   // Project-Id-Version
  std::string language;  // Language, e.g. "en" or "de"
};

// Writes the entries, in the order given, as a PO file in UTF-8 with a full
// header: one entry per piece, msgstr empty, or the suggestion marked fuzzy.
// Every msgid must be non-empty, distinct (the caller merges the places of
// equal pieces) and valid UTF-8 without NUL. The file is replaced whole
// (a temporary file beside it, flushed to disk, renamed over it) or not at
// all. False, with a one-line reason in error, on failure.
bool WritePoFile(const std::string& path, const std::vector<PoEntry>& entries, std::string& error,
                 const PoHeader& header = {});

// One translation taken from a PO file; both texts UTF-8.
struct PoPair {
  std::string msgid;
  std::string msgstr;
};

// Reads a PO file: every entry that is translated (msgstr not empty), not
// fuzzy, not obsolete, without plural forms and not the header, in the
// file's order. Texts in another charset (named by the header) are turned
// into UTF-8; a file whose header names none must be UTF-8 (a byte order
// mark at its start is passed over). A file the library finds broken gives
// false with error "FILE:LINE: message" (the library's first error and its
// place; "FILE: message" where it gives no line), and no pairs; so does a
// file that cannot be read, or whose texts are not in its charset.
bool ReadPoFile(const std::string& path, std::vector<PoPair>& pairs, std::string& error);
