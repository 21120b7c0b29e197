#include "cli/chart_stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

}  // namespace

// Lines are taken in blocks; the lines of a block are handled by a few threads at once,
// each on its own contiguous share, and their output is written in input order.
int RunLineStream(std::FILE* in, std::FILE* out, std::FILE* err, const char* head,
                  const LineHandler& handle) {
  constexpr size_t kBlock = 8192;
  const unsigned hardware = std::thread::hardware_concurrency();
  const size_t workers = std::clamp<size_t>(hardware == 0 ? 1 : hardware, 1, 8);
  LineReader reader(in);
  std::vector<InputLine> lines(kBlock);
  struct Share {
    std::string out, err;
    bool failed = false;
  };
  std::vector<Share> shares(workers);
  int status = 0;
  long firstLine = 1;
  std::string why;
  for (;;) {
    const size_t n = ReadLines(reader, lines, kBlock);
    if (n == 0) break;
    const size_t used = n < 256 ? 1 : workers;  // a few lines are not worth a thread
    const size_t per = (n + used - 1) / used;
    auto work = [&](size_t w) {
      Share& share = shares[w];
      share.out.clear();
      share.err.clear();
      share.failed = false;
      const size_t end = std::min(n, (w + 1) * per);
      for (size_t i = w * per; i < end; ++i) {
        if (!handle(lines[i], firstLine + static_cast<long>(i), share.out, share.err))
          share.failed = true;
      }
    };
    if (used == 1) {
      work(0);
    } else {
      std::vector<std::thread> threads;
      threads.reserve(used - 1);
      for (size_t w = 1; w < used; ++w) threads.emplace_back(work, w);
      work(0);
      for (std::thread& t : threads) t.join();
    }
    for (size_t w = 0; w < used; ++w) {
      if (!WriteOut(out, shares[w].out, why))
        return StreamFailure(err, head, "writing the output", why);
      std::fwrite(shares[w].err.data(), 1, shares[w].err.size(), err);
      if (shares[w].failed) status = 2;
    }
    // The results so far reach the reader before the next lines are waited for.
    if (!FlushOut(out, why)) return StreamFailure(err, head, "writing the output", why);
    std::fflush(err);
    firstLine += static_cast<long>(n);
  }
  if (!reader.Error().empty())
    return StreamFailure(err, head, "reading the input", reader.Error());
  std::fflush(err);
  return status;
}

}  // namespace zd
