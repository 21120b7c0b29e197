#include "cli/chart_stream.h"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

// Several processors: this thread reads chunks of lines into a ring of slots, a pool of
// workers (one per processor, started once) handles them, and a writer thread writes the
// results in input order while the next chunks are handled. The ring bounds the lines in
// flight, so a slow reader of the output holds the input back. Whenever the writer has
// written all that is handled so far, it flushes: when the input pauses, the lines read
// before the pause reach the output without waiting for more.
class Pipeline {
 public:
  Pipeline(size_t workers, LineReader& reader, std::FILE* out, std::FILE* err,
           const LineHandler& handle)
      : reader_(reader), out_(out), err_(err), handle_(handle), slots_(workers * 4) {
    for (Slot& s : slots_) s.chunk.lines.resize(kChunk);
    threads_.reserve(workers + 1);
    for (size_t w = 0; w < workers; ++w) threads_.emplace_back([this] { Work(); });
    threads_.emplace_back([this] { Write(); });
  }

  ~Pipeline() {
    {
      std::lock_guard<std::mutex> lock(m_);
      closing_ = true;
    }
    toWork_.notify_all();
    toWrite_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Reads to the end of the input (or until the output fails) and waits for the last
  // results to be written and flushed. Returns the run's status.
  int Run(const char* head) {
    long firstLine = 1;
    for (uint64_t seq = 0;; ++seq) {
      Slot& s = slots_[seq % slots_.size()];
      {
        std::unique_lock<std::mutex> lock(m_);
        freed_.wait(lock, [&] { return s.state == kFree || writerDone_; });
        if (writerDone_) break;
      }
      s.chunk.count = ReadLines(reader_, s.chunk.lines, kChunk);
      if (s.chunk.count == 0) break;
      s.chunk.firstLine = firstLine;
      firstLine += static_cast<long>(s.chunk.count);
      {
        std::lock_guard<std::mutex> lock(m_);
        s.state = kRead;
        pending_.push_back(&s);
        ++read_;
      }
      toWork_.notify_one();
    }
    bool failed;
    {
      std::unique_lock<std::mutex> lock(m_);
      readDone_ = true;
      toWrite_.notify_all();
      freed_.wait(lock, [&] { return writerDone_; });
      failed = writeFailed_;
    }
    if (failed) {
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
      Slot* s;
      {
        std::unique_lock<std::mutex> lock(m_);
        toWork_.wait(lock, [&] { return !pending_.empty() || closing_; });
        if (pending_.empty()) return;
        s = pending_.front();
        pending_.pop_front();
      }
      HandleChunk(s->chunk, handle_);
      bool next;
      {
        std::lock_guard<std::mutex> lock(m_);
        s->state = kHandled;
        next = s == &slots_[written_ % slots_.size()];
      }
      if (next) toWrite_.notify_one();
    }
  }

  void Write() {
    std::string why;
    for (uint64_t seq = 0;; ++seq) {
      Slot& s = slots_[seq % slots_.size()];
      bool finished = false;
      {
        std::unique_lock<std::mutex> lock(m_);
        if (s.state != kHandled) {
          // All that is handled so far is written: it reaches the reader now.
          lock.unlock();
          if (!FlushOut(out_, why)) return Fail(why);
          std::fflush(err_);
          lock.lock();
          toWrite_.wait(lock, [&] {
            return s.state == kHandled || closing_ || (readDone_ && written_ == read_);
          });
          finished = s.state != kHandled;
        }
      }
      if (finished) return Done();
      if (!WriteOut(out_, s.chunk.out, why)) return Fail(why);
      std::fwrite(s.chunk.err.data(), 1, s.chunk.err.size(), err_);
      {
        std::lock_guard<std::mutex> lock(m_);
        if (s.chunk.failed) status_ = 2;
        s.state = kFree;
        ++written_;
      }
      freed_.notify_all();
    }
  }

  void Fail(const std::string& why) {
    const int e = errno;
    {
      std::lock_guard<std::mutex> lock(m_);
      why_ = why;
      writeErrno_ = e;
      writeFailed_ = true;
    }
    Done();
  }

  void Done() {
    {
      std::lock_guard<std::mutex> lock(m_);
      writerDone_ = true;
    }
    freed_.notify_all();
  }

  LineReader& reader_;
  std::FILE* out_;
  std::FILE* err_;
  const LineHandler& handle_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable toWork_, toWrite_, freed_;
  std::deque<Slot*> pending_;
  uint64_t read_ = 0, written_ = 0;
  bool readDone_ = false, closing_ = false, writeFailed_ = false, writerDone_ = false;
  int status_ = 0, writeErrno_ = 0;
  std::string why_;
};

}  // namespace

int RunLineStream(std::FILE* in, std::FILE* out, std::FILE* err, const char* head,
                  const LineHandler& handle) {
  LineReader reader(in);
  const size_t workers = WorkerCount();
  if (workers == 1) return RunAlone(reader, out, err, head, handle);
  Pipeline pipeline(workers, reader, out, err, handle);
  return pipeline.Run(head);
}

}  // namespace zd
