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
// the whole run. A worker reads the next chunk of lines (one reader at a time), handles
// it, and marks it handled; the worker whose chunk is the next to be written writes it
// and every handled chunk after it, in input order, then flushes. So the threads wake one
// another only when the input waits, the output is slower than the workers, or the run
// ends, and no thread beside the workers competes for the processors.
// Each worker has chunks of its own and takes the one written last: the records of a
// chunk are written into memory that stays in that processor's cache, as with one
// processor. A worker with all its chunks waiting to be written waits for one: so the
// lines in flight are bounded, and a slow reader of the output holds the input back.
// The results so far are flushed whenever the next chunk is not yet handled: when the
// input pauses, the lines read before the pause reach the output without waiting for
// more. The calling thread only waits for the pool to end.
class Pipeline {
 public:
  Pipeline(size_t workers, LineReader& reader, std::FILE* out, std::FILE* err,
           const LineHandler& handle)
      : reader_(reader),
        out_(out),
        err_(err),
        handle_(handle),
        own_(workers),
        order_(workers * kOwnChunks) {
    for (std::vector<Owned*>& free : own_) free.reserve(kOwnChunks);
    threads_.reserve(workers);
    for (size_t w = 0; w < workers; ++w) threads_.emplace_back([this, w] { Work(w); });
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
  static constexpr size_t kChunk = 128;   // lines: about a millisecond of work
  static constexpr size_t kOwnChunks = 4;  // in flight per worker at most
  struct Owned {
    Chunk chunk;
    size_t owner = 0;
    uint64_t seq = 0;
    bool handled = false;
  };

  void Work(size_t w) {
    std::vector<Owned> mine(kOwnChunks);
    {
      std::lock_guard<std::mutex> lock(m_);
      for (Owned& o : mine) {
        o.owner = w;
        o.chunk.lines.resize(kChunk);
        own_[w].push_back(&o);
      }
    }
    for (;;) {
      Owned* o = ReadChunk(w);
      if (o == nullptr) break;
      HandleChunk(o->chunk, handle_);
      {
        std::lock_guard<std::mutex> lock(m_);
        o->handled = true;
        // Another worker is writing (and will write this chunk when its turn comes), or
        // an earlier chunk is still being handled (its worker will).
        if (writing_ || o->seq != written_ || stopped_) continue;
        writing_ = true;
      }
      WriteHandled();
    }
    // This worker's chunks live as long as it does: it leaves once every chunk it read
    // is written (or the output failed).
    std::unique_lock<std::mutex> lock(m_);
    ++waiting_;
    freed_.wait(lock, [&] { return own_[w].size() == kOwnChunks || stopped_; });
    --waiting_;
  }

  // The next chunk of the input in one of the worker's own chunks, or null at the end of
  // the input or once the output has failed.
  Owned* ReadChunk(size_t w) {
    Owned* o;
    {
      std::unique_lock<std::mutex> lock(m_);
      if (own_[w].empty() && !stopped_) {
        // Every chunk of this worker waits to be written: the output is slower.
        ++waiting_;
        freed_.wait(lock, [&] { return !own_[w].empty() || stopped_; });
        --waiting_;
      }
      if (stopped_) return nullptr;
      o = own_[w].back();
      own_[w].pop_back();
    }
    Chunk* c = &o->chunk;
    std::lock_guard<std::mutex> reading(read_);
    if (!inputEnded_) c->count = ReadLines(reader_, c->lines, kChunk);
    if (inputEnded_ || c->count == 0) {
      inputEnded_ = true;  // read under read_, as every use of it
      std::lock_guard<std::mutex> lock(m_);
      own_[w].push_back(o);
      return nullptr;
    }
    c->firstLine = firstLine_;
    firstLine_ += static_cast<long>(c->count);
    std::lock_guard<std::mutex> lock(m_);
    o->seq = readCount_++;
    o->handled = false;
    order_[o->seq % order_.size()] = o;
    return o;
  }

  // The chunk to be written next, when it is handled; else null. Under m_.
  Owned* NextHandled() {
    Owned* o = order_[written_ % order_.size()];
    return o != nullptr && o->seq == written_ && o->handled ? o : nullptr;
  }

  // Writes the handled chunks from the next one to be written on, in order; when the next
  // is not yet handled, flushes and gives up the writing (its worker writes it then).
  void WriteHandled() {
    std::string why;
    for (;;) {
      Owned* o;
      {
        std::lock_guard<std::mutex> lock(m_);
        o = NextHandled();
      }
      if (o == nullptr) {
        // All that is handled so far is written: it reaches the reader now.
        if (!FlushOut(out_, why)) return Fail(why);
        std::fflush(err_);
        std::lock_guard<std::mutex> lock(m_);
        if (NextHandled() != nullptr) continue;
        writing_ = false;
        return;
      }
      if (!WriteOut(out_, o->chunk.out, why)) return Fail(why);
      std::fwrite(o->chunk.err.data(), 1, o->chunk.err.size(), err_);
      bool wake;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (o->chunk.failed) status_ = 2;
        order_[written_ % order_.size()] = nullptr;
        ++written_;
        own_[o->owner].push_back(o);
        wake = waiting_ > 0;
      }
      if (wake) freed_.notify_all();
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
  std::vector<std::thread> threads_;
  // read_: one reader of the input at a time; it guards the reader, firstLine_ and
  // inputEnded_. m_: the chunks' places and states, and what follows.
  std::mutex read_, m_;
  long firstLine_ = 1;
  bool inputEnded_ = false;
  std::condition_variable freed_;
  std::vector<std::vector<Owned*>> own_;  // each worker's chunks free for the next lines
  std::vector<Owned*> order_;             // the chunks in flight, by their place in the input
  uint64_t readCount_ = 0, written_ = 0;
  int waiting_ = 0;
  bool writing_ = false, stopped_ = false, writeFailed_ = false;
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
