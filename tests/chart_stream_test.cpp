// The line stream: as many workers as the process has processors, the results in input
// order, and what was read before a pause of the input written before the next line comes.
#include "cli/chart_stream.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace zd {
namespace {

// Narrows the calling thread's processors (and so those of the threads it starts) to the
// first `count` of its affinity, as `taskset -c` does; restored when the scope ends.
class Processors {
 public:
  explicit Processors(int count) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    available_ = CPU_COUNT(&saved_);
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < count; ++c)
      if (CPU_ISSET(c, &saved_)) {
        CPU_SET(c, &narrow);
        ++taken;
      }
    if (available_ >= count) sched_setaffinity(0, sizeof narrow, &narrow);
  }
  ~Processors() { sched_setaffinity(0, sizeof saved_, &saved_); }
  int Available() const { return available_; }

 private:
  cpu_set_t saved_;
  int available_ = 0;
};

// Each line's number and text back as its record; the threads that handled any line.
struct Recorder {
  std::mutex m;
  std::set<std::thread::id> threads;
  LineHandler Handler() {
    return [this](const InputLine& line, long number, std::string& out, std::string& err) {
      {
        std::lock_guard<std::mutex> lock(m);
        threads.insert(std::this_thread::get_id());
      }
      if (line.text == "bad") {
        err += "line " + std::to_string(number) + " refused\n";
        return false;
      }
      out += std::to_string(number) + " " + line.text + "\n";
      return true;
    };
  }
};

std::string ReadAllOf(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

TEST(ChartStream, OneWorkerPerProcessorAndTheInputsOrder) {
  const int kLines = 20000, kBad = 15001;
  std::string input, expected;
  for (int i = 1; i <= kLines; ++i) {
    const std::string text = i == kBad ? "bad" : "x" + std::to_string(i * 7);
    input += text + "\n";
    if (i != kBad) expected += std::to_string(i) + " " + text + "\n";
  }
  for (int cpus : {1, 2, 3}) {
    Processors narrow(cpus);
    if (narrow.Available() < cpus) {
      GTEST_SKIP() << "needs " << cpus << " processors, this process may use "
                   << narrow.Available();
    }
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    Recorder r;
    EXPECT_EQ(RunLineStream(in, out, err, "head", r.Handler()), 2) << cpus;
    EXPECT_EQ(ReadAllOf(out), expected) << cpus;
    EXPECT_EQ(ReadAllOf(err), "line 15001 refused\n") << cpus;
    // One processor: the calling thread does all; more: the pool's workers, no more of
    // them than processors.
    if (cpus == 1) {
      EXPECT_EQ(r.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    } else {
      EXPECT_LE(r.threads.size(), static_cast<size_t>(cpus));
      EXPECT_EQ(r.threads.count(std::this_thread::get_id()), 0u);
    }
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
  }
}

// Through real pipes: each line's record comes out while the input waits for the next one.
TEST(ChartStream, WhatWasReadBeforeAPauseIsWrittenAtOnce) {
  for (int cpus : {1, 2}) {
    Processors narrow(cpus);
    if (narrow.Available() < cpus) {
      GTEST_SKIP() << "needs " << cpus << " processors, this process may use "
                   << narrow.Available();
    }
    int toStream[2], fromStream[2];
    ASSERT_EQ(pipe(toStream), 0);
    ASSERT_EQ(pipe(fromStream), 0);
    std::FILE* in = fdopen(toStream[0], "r");
    std::FILE* out = fdopen(fromStream[1], "w");
    std::FILE* err = std::tmpfile();
    Recorder r;
    int status = -1;
    std::thread stream([&] { status = RunLineStream(in, out, err, "head", r.Handler()); });
    for (int i = 1; i <= 3; ++i) {
      const std::string line = "line" + std::to_string(i) + "\n";
      ASSERT_EQ(write(toStream[1], line.data(), line.size()),
                static_cast<ssize_t>(line.size()));
      // The record arrives although the input stays open.
      const std::string want = std::to_string(i) + " " + line;
      std::string got;
      char c = 0;
      while (got.size() < want.size() && read(fromStream[0], &c, 1) == 1) got += c;
      EXPECT_EQ(got, want) << cpus;
    }
    close(toStream[1]);
    stream.join();
    EXPECT_EQ(status, 0);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    close(fromStream[0]);
  }
}

// The record of 1,000 characters made of line `number`.
std::string BigRecord(long number, const std::string& text) {
  std::string record = std::to_string(number) + " " + text + " ";
  record.resize(999, '.');
  return record + "\n";
}

// Records of 1,000 characters each, and how many lines were handled so far.
struct BigRecords {
  std::atomic<int> handled{0};
  LineHandler Handler() {
    return [this](const InputLine& line, long number, std::string& out, std::string&) {
      ++handled;
      out += BigRecord(number, line.text);
      return true;
    };
  }
};

// A stream of `count` lines into a pipe: the input file, the records expected of it,
// the pipe's two ends (the stream writes to `out`) and a file for the messages.
struct PipedLines {
  explicit PipedLines(int count) {
    in = std::tmpfile();
    for (int i = 1; i <= count; ++i) {
      const std::string text = "x" + std::to_string(i);
      std::fputs((text + "\n").c_str(), in);
      expected += BigRecord(i, text);
    }
    std::rewind(in);
    int ends[2];
    if (pipe(ends) == 0) {
      readEnd = ends[0];
      out = fdopen(ends[1], "w");
    }
    err = std::tmpfile();
  }
  std::FILE* in;
  std::string expected;
  int readEnd = -1;
  std::FILE* out = nullptr;
  std::FILE* err;
};

// A reader of the output that does not keep up holds the input back: the lines in flight
// stay bounded (20,000 lines of input are ready at once), and every record still comes out
// in input order once the reader catches up.
TEST(ChartStream, ASlowReaderOfTheOutputHoldsTheInputBack) {
  const int kLines = 20000;
  for (int cpus : {2, 3}) {
    Processors narrow(cpus);
    if (narrow.Available() < cpus) {
      GTEST_SKIP() << "needs " << cpus << " processors, this process may use "
                   << narrow.Available();
    }
    PipedLines p(kLines);
    ASSERT_NE(p.out, nullptr);
    BigRecords r;
    int status = -1;
    std::thread stream([&] {
      status = RunLineStream(p.in, p.out, p.err, "head", r.Handler());
      std::fclose(p.out);
    });
    // Nothing is read for a while: the workers stop well short of the end of the input.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(r.handled.load(), kLines / 2) << cpus;
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = read(p.readEnd, buf, sizeof buf)) > 0;) got.append(buf, n);
    stream.join();
    EXPECT_EQ(status, 0) << cpus;
    EXPECT_EQ(r.handled.load(), kLines) << cpus;
    EXPECT_TRUE(got == p.expected) << cpus << ": " << got.size() << " characters of "
                                   << p.expected.size();
    EXPECT_EQ(ReadAllOf(p.err), "") << cpus;
    std::fclose(p.in);
    std::fclose(p.err);
    close(p.readEnd);
  }
}

// The reader of the output goes away in the middle of the run, while the workers wait for
// room to write: the run ends at once, quietly, with the closed-pipe status, the rest of
// the input unread.
TEST(ChartStream, AClosedOutputEndsTheRunWhileLinesWait) {
  const int kLines = 20000;
  void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);  // as the program itself runs
  for (int cpus : {1, 2, 3}) {
    Processors narrow(cpus);
    if (narrow.Available() < cpus) {
      std::signal(SIGPIPE, before);
      GTEST_SKIP() << "needs " << cpus << " processors, this process may use "
                   << narrow.Available();
    }
    PipedLines p(kLines);
    ASSERT_NE(p.out, nullptr);
    BigRecords r;
    int status = -1;
    std::thread stream([&] { status = RunLineStream(p.in, p.out, p.err, "head", r.Handler()); });
    // The workers fill what they may; then the first records are read, in order, and the
    // pipe is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string got(100 * 1000, '\0');
    size_t have = 0;
    for (ssize_t n; have < got.size() &&
                    (n = read(p.readEnd, got.data() + have, got.size() - have)) > 0;)
      have += static_cast<size_t>(n);
    EXPECT_EQ(got, p.expected.substr(0, got.size())) << cpus;
    close(p.readEnd);
    stream.join();
    EXPECT_EQ(status, kClosedPipe) << cpus;
    EXPECT_LT(r.handled.load(), kLines) << cpus;
    EXPECT_EQ(ReadAllOf(p.err), "") << cpus;
    std::fclose(p.in);
    std::fclose(p.out);
    std::fclose(p.err);
  }
  std::signal(SIGPIPE, before);
}

}  // namespace
}  // namespace zd
