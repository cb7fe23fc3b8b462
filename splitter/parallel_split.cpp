#include "splitter/parallel_split.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/write_all.h"
#include "splitter/split_steps.h"
#include "sprite/sprite_header.h"

namespace splitter {

namespace {

constexpr std::uint32_t kFileNames = 1000;  // KOVEN000.COD to KOVEN999.COD
// Libraries with this many sprites or bytes are written by two threads
// where the machine has two processors.
constexpr std::size_t kSharedSprites = 64;
constexpr std::uint64_t kSharedBytes = 1 << 20;

// Where a whole sprite stands in the library.
struct SpriteSpot {
  off_t offset = 0;
  std::uint32_t length = 0;
};

// The sprites of the library up to the first that is not written (at most
// one for each file name), and what the reading meets there.
struct LibraryWalk {
  std::vector<SpriteSpot> sprites;
  SpriteRead end;
};

// Reads the headers one after the other, as the splitting one by one reads
// them; buffer takes a sprite.
LibraryWalk walk_library(int f, const struct stat& library, std::uint8_t* buffer) {
  LibraryWalk walk;
  off_t offset = 0;
  for (;;) {
    SpriteRead& r = walk.end;
    r.outcome = sprite::read_header(f, buffer, r.header, offset);
    if (r.outcome != sprite::HeaderOutcome::header) return walk;
    if (walk.sprites.size() == kFileNames || offset + r.header.SPRITELENGTH > library.st_size) {
      // No name left for it, or the file ends inside it: read as the one
      // by one splitting reads it, to tell which.
      r.whole = sprite::read_sprite_data(f, r.header, buffer, offset);
      if (walk.sprites.size() == kFileNames || !r.whole) return walk;
    }
    walk.sprites.push_back({offset, r.header.SPRITELENGTH});
    offset += r.header.SPRITELENGTH;
  }
}

// What became of writing one sprite.
struct JobResult {
  bool done = false;         // written, or failed
  std::uint8_t error = ERR_NONE;
  bool ahead = false;        // it ran before all sprites in front of it were written
  bool created = false;      // it made its file, which did not exist
};

struct Jobs {
  int f = -1;
  const struct stat* library = nullptr;
  const LibraryWalk* walk = nullptr;
  SplitterState* s = nullptr;
  std::mutex lock;
  std::condition_variable turn;  // a sprite's result came
  std::vector<JobResult> results;
  std::uint32_t next = 0;        // the next sprite to take
  std::uint32_t committed = 0;   // sprites written and shown, in order
  std::uint32_t count = 0;
  bool stopped = false;          // a sprite failed: no more are taken
};

// Writes sprite k from buffer: ahead of its turn while the file name is
// free, else in its turn (waiting for it). Not done when the run stopped
// before its turn came.
JobResult run_job(Jobs& jobs, std::uint32_t k, bool inTurn, std::uint8_t* buffer) {
  JobResult r;
  r.ahead = !inTurn;
  const SpriteSpot& spot = jobs.walk->sprites[k];
  if (sprite::read_fully(jobs.f, buffer, spot.length, spot.offset) != static_cast<long>(spot.length)) {
    r.done = true;
    r.error = ERR_FILEIO;
    return r;
  }
  const std::string dest = dest_name(k);
  if (!inTurn) {
    const int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      r.created = true;
      r.done = true;
      if (!platform::write_all(fd, buffer, spot.length)) r.error = ERR_DISKFULL;
      if (::close(fd) != 0 && r.error == ERR_NONE) r.error = ERR_FILEIO;
      return r;
    }
    // The name is taken (maybe by the library), or cannot be made now:
    // the file is the one by one splitting's to write.
    std::unique_lock<std::mutex> hold(jobs.lock);
    jobs.turn.wait(hold, [&jobs, k] { return jobs.committed == k || jobs.stopped; });
    if (jobs.stopped) return JobResult{};
    r.ahead = false;
  }
  r.done = true;
  r.error = write_sprite_file(dest, buffer, spot.length, *jobs.library);
  return r;
}

// Shows the line of the sprite for DEST, one read whole.
void show_line(SplitterState& s, std::uint32_t count) {
  SpriteRead whole;
  whole.outcome = sprite::HeaderOutcome::header;
  whole.whole = true;
  take_read(s, whole, count);
}

// Shows the sprites whose results came, in order, with lock held: each
// one's line, then its count, or the stop at the first that failed.
void commit(Jobs& jobs) {
  SplitterState& s = *jobs.s;
  const std::uint32_t total = static_cast<std::uint32_t>(jobs.results.size());
  while (!jobs.stopped && jobs.committed < total && jobs.results[jobs.committed].done) {
    show_line(s, jobs.count);
    if (jobs.results[jobs.committed].error != ERR_NONE) {
      jobs.stopped = true;
      return;
    }
    ++jobs.count;
    advance_dest(s);
    ++jobs.committed;
  }
}

// One thread's share: takes the next sprite until none is left or the run
// stopped.
void take_jobs(Jobs& jobs, std::uint8_t* buffer) {
  const std::uint32_t total = static_cast<std::uint32_t>(jobs.results.size());
  for (;;) {
    std::uint32_t k = 0;
    bool inTurn = false;
    {
      std::lock_guard<std::mutex> hold(jobs.lock);
      if (jobs.stopped || jobs.next >= total) return;
      k = jobs.next++;
      inTurn = jobs.committed == k;
    }
    const JobResult r = run_job(jobs, k, inTurn, buffer);
    if (!r.done) return;
    {
      std::lock_guard<std::mutex> hold(jobs.lock);
      jobs.results[k] = r;
      commit(jobs);
    }
    jobs.turn.notify_all();
  }
}

}  // namespace

std::uint32_t split_regular_file(SplitterState& s, int f, const struct stat& library, int writers) {
  std::uint8_t* const buffer = s.BUFFER.get();
  const LibraryWalk walk = walk_library(f, library, buffer);
  Jobs jobs;
  jobs.f = f;
  jobs.library = &library;
  jobs.walk = &walk;
  jobs.s = &s;
  jobs.results.resize(walk.sprites.size());
  if (writers <= 0) {
    // A second thread pays for itself where there is some work to share.
    std::uint64_t bytes = 0;
    for (const SpriteSpot& spot : walk.sprites) bytes += spot.length;
    const bool worth = walk.sprites.size() >= kSharedSprites || bytes >= kSharedBytes;
    writers = worth && std::thread::hardware_concurrency() >= 2 ? 2 : 1;
  }
  std::unique_ptr<std::uint8_t[]> second;
  std::thread helper;
  if (writers >= 2 && walk.sprites.size() >= 2) {
    second.reset(new (std::nothrow) std::uint8_t[sprite::SPRITE_BUFFER_SIZE]);
    try {
      if (second) helper = std::thread(take_jobs, std::ref(jobs), second.get());
    } catch (const std::system_error&) {
      // No second thread: the one does all.
    }
  }
  take_jobs(jobs, buffer);
  if (helper.joinable()) helper.join();

  if (jobs.stopped) {
    // The sprite that failed, its line shown: the files made ahead of it go
    // again, and it is written once more in its turn when anything ran
    // beside it (another write may have taken the room it lacked).
    const std::uint32_t failed = jobs.committed;
    bool removed = false;
    for (std::uint32_t k = failed + 1; k < jobs.results.size(); ++k) {
      if (jobs.results[k].created) removed |= ::unlink(dest_name(k).c_str()) == 0;
    }
    JobResult r = jobs.results[failed];
    if (r.ahead || removed) r = run_job(jobs, failed, true, buffer);
    // From here on one by one.
    for (std::uint32_t k = failed;; ++k) {
      if (r.error != ERR_NONE) {
        s.ERROR = r.error;
        return jobs.count;
      }
      ++jobs.count;
      advance_dest(s);
      if (k + 1 == walk.sprites.size()) break;
      show_line(s, jobs.count);
      r = run_job(jobs, k + 1, true, buffer);
    }
  }
  take_read(s, walk.end, jobs.count);
  return jobs.count;
}

}  // namespace splitter
