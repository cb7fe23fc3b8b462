// Glossaries the tests write themselves: NAME.index with NAME.dict, or with
// NAME.dict.dz, compressed here with zlib in chunks that each inflate on
// their own, the chunk table in the gzip header's extra field.
#pragma once

#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace glossary_fixture {

// A directory of its own, removed with its contents at the end of the test.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string name = (std::filesystem::temp_directory_path() / "glossary-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp " + name);
    path = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("write " + path);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A number as the index writes it: base 64, digits A-Z a-z 0-9 + /, the
// most significant first.
inline std::string index_number(uint64_t v) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  do {
    s.insert(s.begin(), digits[v % 64]);
    v /= 64;
  } while (v != 0);
  return s;
}

struct Entry {
  std::string headword;  // as the index line has it
  std::string text;
};

enum class Data { Plain, Chunked };

struct Options {
  Data data = Data::Plain;
  size_t chunk_length = 64;  // text bytes per chunk
  bool name = false;         // the gzip header's FNAME, FCOMMENT and FHCRC
  bool comment = false;
  bool header_crc = false;
  // The texts in the data file in the reverse order of the index lines.
  bool data_reversed = false;
};

// Where the chunk table's fields lie in a chunked file.
inline constexpr size_t kExtraLengthAt = 10, kTableVersionAt = 16, kChunkLengthAt = 18, kChunkCountAt = 20,
                        kChunkSizesAt = 22;

inline void put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
inline void set16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The chunks of text, deflated as one raw stream flushed fully after each
// chunk (so that each inflates on its own); the last one finishes it.
inline std::vector<std::string> deflate_chunks(const std::string& text, size_t chunk_length) {
  std::vector<std::string> chunks;
  z_stream zs{};
  if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  for (size_t at = 0; at < text.size(); at += chunk_length) {
    const size_t n = std::min(chunk_length, text.size() - at);
    const bool last = at + n >= text.size();
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + at));
    zs.avail_in = static_cast<uInt>(n);
    int rc;
    do {
      char buf[4096];
      zs.next_out = reinterpret_cast<Bytef*>(buf);
      zs.avail_out = sizeof buf;
      rc = deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
      out.append(buf, sizeof buf - zs.avail_out);
    } while (zs.avail_out == 0 || (last && rc != Z_STREAM_END));
    chunks.push_back(out);
  }
  deflateEnd(&zs);
  return chunks;
}

// The bytes of NAME.dict.dz holding text.
inline std::string chunked_file(const std::string& text, const Options& o) {
  const std::vector<std::string> chunks = deflate_chunks(text, o.chunk_length);
  std::string f = "\x1F\x8B\x08";
  f += static_cast<char>(4 | (o.name ? 8 : 0) | (o.comment ? 16 : 0) | (o.header_crc ? 2 : 0));
  f += std::string(4, '\0');  // time
  f += "\x02\x03";            // best compression, Unix
  put16(f, static_cast<uint32_t>(4 + 6 + 2 * chunks.size()));
  f += "RA";
  put16(f, static_cast<uint32_t>(6 + 2 * chunks.size()));
  put16(f, 1);
  put16(f, static_cast<uint32_t>(o.chunk_length));
  put16(f, static_cast<uint32_t>(chunks.size()));
  for (const std::string& c : chunks) put16(f, static_cast<uint32_t>(c.size()));
  if (o.name) f += std::string("fixture.dict") + '\0';
  if (o.comment) f += std::string("made for a test") + '\0';
  if (o.header_crc) put16(f, crc32(0, reinterpret_cast<const Bytef*>(f.data()), static_cast<uInt>(f.size())) & 0xFFFF);
  for (const std::string& c : chunks) f += c;
  put32(f, crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  put32(f, static_cast<uint32_t>(text.size()));
  return f;
}

struct Written {
  std::string base;        // dir/NAME
  std::string index_path;  // dir/NAME.index
  std::string data_path;   // dir/NAME.dict or dir/NAME.dict.dz
  std::string text;        // what the data file holds (inflated)
};

// Writes dir/NAME.index and its data file.
inline Written write_glossary(const std::string& dir, const std::string& name, const std::vector<Entry>& entries,
                              const Options& o = {}) {
  Written w;
  w.base = dir + "/" + name;
  w.index_path = w.base + ".index";
  std::vector<uint64_t> offsets(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    const size_t i = o.data_reversed ? entries.size() - 1 - k : k;
    offsets[i] = w.text.size();
    w.text += entries[i].text;
  }
  std::string index;
  for (size_t i = 0; i < entries.size(); ++i) {
    index += entries[i].headword + "\t" + index_number(offsets[i]) + "\t" + index_number(entries[i].text.size()) + "\n";
  }
  write_file(w.index_path, index);
  if (o.data == Data::Plain) {
    w.data_path = w.base + ".dict";
    write_file(w.data_path, w.text);
  } else {
    w.data_path = w.base + ".dict.dz";
    write_file(w.data_path, chunked_file(w.text, o));
  }
  return w;
}

}  // namespace glossary_fixture
