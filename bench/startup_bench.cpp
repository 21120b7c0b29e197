// Start-up: `zodiora --version` and `zodiora --chart` of one chart against a C++ hello
// world, each started (posix_spawn) and waited for, output to /dev/null, on one processor.
// The loader's work (the shared libraries it maps and links) is most of the difference.
// Minima of 8 interleaved runs of the build before and after the start-up work (ncursesw,
// tinfo, libpng and zlib linked static; the date library's time zones loaded at first use),
// both pinned to one processor (taskset -c 5), in µs:
//                        hello   --version   --chart   --version / hello
//   before                1367        2055      2127   1.50
//   after                 1321        1513      1604   1.15
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

void Start(benchmark::State& state, std::vector<const char*> argv) {
  cpu_set_t saved, one;
  sched_getaffinity(0, sizeof saved, &saved);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &saved)) {
      CPU_SET(c, &one);
      break;
    }
  sched_setaffinity(0, sizeof one, &one);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &files, nullptr, const_cast<char**>(argv.data()), environ) !=
        0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&files);
  sched_setaffinity(0, sizeof saved, &saved);
}

void BM_StartHelloWorld(benchmark::State& state) {
  Start(state, {ZODIORA_HELLO});
}
BENCHMARK(BM_StartHelloWorld)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StartVersion(benchmark::State& state) {
  Start(state, {ZODIORA_BINARY, "--version"});
}
BENCHMARK(BM_StartVersion)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StartOneChart(benchmark::State& state) {
  Start(state, {ZODIORA_BINARY, "--chart", "01/03/1990", "12:00", "51N30", "000W10"});
}
BENCHMARK(BM_StartOneChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
