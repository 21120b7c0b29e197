#include "cli/chart_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

namespace zd {

namespace {

// Reads lines by length (a NUL is kept as a character of its line), at most
// kMaxLineLength characters each; the last line may lack its line end.
class LineReader {
 public:
  // A stream with a descriptor is read through it, so that a pause of the input is seen;
  // one without (a string in memory) through the stream.
  explicit LineReader(std::FILE* in) : in_(in), fd_(fileno(in)) {}

  // Characters are waiting in the buffer, or the input has more to give right now.
  bool Ready() const {
    if (pos_ < end_ || fd_ < 0 || eof_) return true;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
  }

  // The next line into `line`, or false at the end of the input or on a read error.
  bool Next(InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    for (;;) {
      if (pos_ == end_ && !Fill()) return any;
      any = true;
      const char* start = buf_ + pos_;
      const void* nl = std::memchr(start, '\n', end_ - pos_);
      const size_t len = nl ? static_cast<const char*>(nl) - start : end_ - pos_;
      if (!line.tooLong) {
        if (line.text.size() + len > kMaxLineLength) {
          line.tooLong = true;
          line.text.clear();
        } else {
          line.text.append(start, len);
        }
      }
      pos_ += len;
      if (nl) {
        ++pos_;
        return true;
      }
    }
  }

  // The reason of a read error, or empty.
  const std::string& Error() const { return error_; }

 private:
  bool Fill() {
    if (eof_) return false;
    pos_ = 0;
    if (fd_ >= 0) {
      ssize_t n;
      do {
        n = read(fd_, buf_, sizeof buf_);
      } while (n < 0 && errno == EINTR);
      end_ = n > 0 ? static_cast<size_t>(n) : 0;
      if (n > 0) return true;
      eof_ = true;
      if (n < 0) error_ = std::strerror(errno);
      return false;
    }
    end_ = std::fread(buf_, 1, sizeof buf_, in_);
    if (end_ > 0) return true;
    eof_ = true;
    if (std::ferror(in_)) error_ = std::strerror(errno);
    return false;
  }

  std::FILE* in_;
  int fd_;
  char buf_[65536];
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  std::string error_;
};

// Reads up to count lines, fewer when the input pauses after the first (a pipe that waits,
// a person typing): the lines so far are then handled and their results written at once.
// Returns how many were read; 0 only at the end of the input.
size_t ReadLines(LineReader& reader, std::vector<InputLine>& lines, size_t count) {
  size_t n = 0;
  while (n < count && (n == 0 || reader.Ready()) && reader.Next(lines[n])) ++n;
  return n;
}

// Writes text to a stream; false (with the reason) when the stream refused any of it.
bool WriteOut(std::FILE* f, std::string_view text, std::string& why) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

bool FlushOut(std::FILE* f, std::string& why) {
  if (std::fflush(f) != 0 || std::ferror(f)) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// The status of an input or output failure: reported, and the run ends; a closed output
// pipe ends it quietly.
int StreamFailure(std::FILE* err, const char* head, const char* what, const std::string& why) {
  if (errno == EPIPE) return kClosedPipe;  // set by the write that just failed
  std::fprintf(err, "%s: %s: %s\n", head, what, why.c_str());
  std::fflush(err);
  return 1;
}

// The processors this process may run on (its affinity, as taskset sets it): one worker
// each.
size_t WorkerCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : hardware;
  }
  return std::clamp<size_t>(static_cast<size_t>(CPU_COUNT(&set)), 1, 256);
}

// An output pipe holds 64 KiB by default: a chart record is about 4 KB, so the stream and
// the program reading the pipe would take turns every 16 records, each turn a wake-up of
// the other side. A pipe of 1 MiB (the most an unprivileged process may ask for) lets
// each side go on for a block of records. Where the system refuses, the pipe stays as
// it is; what is written, and when it is flushed, is the same either way.
void WidenOutputPipe(std::FILE* out) {
  constexpr int kPipeSize = 1 << 20;
  const int fd = fileno(out);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  if (fcntl(fd, F_GETPIPE_SZ) < kPipeSize) fcntl(fd, F_SETPIPE_SZ, kPipeSize);
}

// A run of consecutive lines and, once handled, their results.
struct Chunk {
  std::vector<InputLine> lines;
  size_t count = 0;
  long firstLine = 1;
  std::string out, err;
  bool failed = false;
};

void HandleChunk(Chunk& c, const LineHandler& handle) {
  c.out.clear();
  c.err.clear();
  c.failed = false;
  for (size_t i = 0; i < c.count; ++i)
    if (!handle(c.lines[i], c.firstLine + static_cast<long>(i), c.out, c.err)) c.failed = true;
}

// One processor: read, handle and write in turn; what was read is written and flushed
// before the input is waited for again. A block's results stay within the processor's
// cache until they are written.
int RunAlone(LineReader& reader, std::FILE* out, std::FILE* err, const char* head,
             const LineHandler& handle) {
  constexpr size_t kBlock = 128;
  Chunk c;
  c.lines.resize(kBlock);
  int status = 0;
  std::string why;
  for (;;) {
    c.count = ReadLines(reader, c.lines, kBlock);
    if (c.count == 0) break;
    HandleChunk(c, handle);
    if (!WriteOut(out, c.out, why)) return StreamFailure(err, head, "writing the output", why);
    std::fwrite(c.err.data(), 1, c.err.size(), err);
    if (c.failed) status = 2;
    // The results so far reach the reader before the next lines are waited for.
    if (!FlushOut(out, why)) return StreamFailure(err, head, "writing the output", why);
    std::fflush(err);
    c.firstLine += static_cast<long>(c.count);
  }
  if (!reader.Error().empty())
    return StreamFailure(err, head, "reading the input", reader.Error());
  std::fflush(err);
  return status;
}

// Several processors: a pool of workers, one per processor and started once, shares out
// the whole run. A worker reads the next chunk of lines (one reader at a time, into the
// next slot of a ring), handles it, and marks it handled; the worker whose chunk is the
// next to be written writes it and every handled chunk after it, in input order, then
// flushes. So the threads wake one another only when the input waits, the ring is full or
// the run ends, and no thread beside the workers competes for the processors. The ring
// bounds the lines in flight: a slow reader of the output holds the input back. The
// results so far are flushed whenever the next chunk is not yet handled: when the input
// pauses, the lines read before the pause reach the output without waiting for more.
// The calling thread only waits for the pool to end.
class Pipeline {
 public:
  Pipeline(size_t workers, LineReader& reader, std::FILE* out, std::FILE* err,
           const LineHandler& handle)
      : reader_(reader), out_(out), err_(err), handle_(handle), slots_(workers * 4) {
    for (Slot& s : slots_) s.chunk.lines.resize(kChunk);
    threads_.reserve(workers);
    for (size_t w = 0; w < workers; ++w) threads_.emplace_back([this] { Work(); });
  }

  // Waits for the pool to read to the end of the input (or until the output fails) and
  // to write and flush the last results. Returns the run's status.
  int Run(const char* head) {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    if (writeFailed_) {
      errno = writeErrno_;
      return StreamFailure(err_, head, "writing the output", why_);
    }
    if (!reader_.Error().empty())
      return StreamFailure(err_, head, "reading the input", reader_.Error());
    std::fflush(err_);
    return status_;
  }

 private:
  static constexpr size_t kChunk = 128;  // lines: about a millisecond of work
  enum State { kFree, kRead, kHandled };
  struct Slot {
    Chunk chunk;
    State state = kFree;
  };

  void Work() {
    for (;;) {
      Slot* s = ReadChunk();
      if (s == nullptr) return;
      HandleChunk(s->chunk, handle_);
      {
        std::lock_guard<std::mutex> lock(m_);
        s->state = kHandled;
        // Another worker is writing (and will write this chunk when its turn comes), or
        // an earlier chunk is still being handled (its worker will).
        if (writing_ || s != &slots_[written_ % slots_.size()] || stopped_) continue;
        writing_ = true;
      }
      WriteHandled();
    }
  }

  // The next chunk of the input in its slot, or null at the end of the input or once the
  // output has failed.
  Slot* ReadChunk() {
    std::lock_guard<std::mutex> reading(read_);
    Slot& s = slots_[read_count_ % slots_.size()];
    {
      std::unique_lock<std::mutex> lock(m_);
      if (s.state != kFree && !stopped_) {
        // The ring is full: the output is slower than the workers.
        readerWaits_ = true;
        freed_.wait(lock, [&] { return s.state == kFree || stopped_; });
        readerWaits_ = false;
      }
      if (stopped_ || inputEnded_) return nullptr;
    }
    s.chunk.count = ReadLines(reader_, s.chunk.lines, kChunk);
    if (s.chunk.count == 0) {
      inputEnded_ = true;  // read under read_, as every read of it
      return nullptr;
    }
    s.chunk.firstLine = firstLine_;
    firstLine_ += static_cast<long>(s.chunk.count);
    ++read_count_;
    std::lock_guard<std::mutex> lock(m_);
    s.state = kRead;
    return &s;
  }

  // Writes the handled chunks from the next one to be written on, in order; when the next
  // is not yet handled, flushes and gives up the writing (its worker writes it then).
  void WriteHandled() {
    std::string why;
    for (;;) {
      Slot* s;
      {
        std::lock_guard<std::mutex> lock(m_);
        s = &slots_[written_ % slots_.size()];
        if (s->state != kHandled) s = nullptr;
      }
      if (s == nullptr) {
        // All that is handled so far is written: it reaches the reader now.
        if (!FlushOut(out_, why)) return Fail(why);
        std::fflush(err_);
        std::lock_guard<std::mutex> lock(m_);
        if (slots_[written_ % slots_.size()].state == kHandled) continue;
        writing_ = false;
        return;
      }
      if (!WriteOut(out_, s->chunk.out, why)) return Fail(why);
      std::fwrite(s->chunk.err.data(), 1, s->chunk.err.size(), err_);
      bool waiting;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (s->chunk.failed) status_ = 2;
        s->state = kFree;
        ++written_;
        waiting = readerWaits_;
      }
      if (waiting) freed_.notify_one();
    }
  }

  void Fail(const std::string& why) {
    const int e = errno;
    {
      std::lock_guard<std::mutex> lock(m_);
      why_ = why;
      writeErrno_ = e;
      writeFailed_ = true;
      stopped_ = true;
      writing_ = false;
    }
    freed_.notify_all();
  }

  LineReader& reader_;
  std::FILE* out_;
  std::FILE* err_;
  const LineHandler& handle_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  // read_: one reader of the input at a time; it guards the reader, firstLine_,
  // read_count_ and inputEnded_. m_: the slots' states and what follows.
  std::mutex read_, m_;
  std::condition_variable freed_;
  long firstLine_ = 1;
  uint64_t read_count_ = 0;
  bool inputEnded_ = false;
  uint64_t written_ = 0;
  bool writing_ = false, readerWaits_ = false, stopped_ = false, writeFailed_ = false;
  int status_ = 0, writeErrno_ = 0;
  std::string why_;
};

}  // namespace

int RunLineStream(std::FILE* in, std::FILE* out, std::FILE* err, const char* head,
                  const LineHandler& handle) {
  LineReader reader(in);
  WidenOutputPipe(out);
  const size_t workers = WorkerCount();
  if (workers == 1) return RunAlone(reader, out, err, head, handle);
  Pipeline pipeline(workers, reader, out, err, handle);
  return pipeline.Run(head);
}

}  // namespace zd
