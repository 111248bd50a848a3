// The wall time of one whole process, from its spawn to its exit, on one core.
//
// Usage: process_time CORE FILE COMMAND [ARGUMENT...]
// Runs COMMAND pinned to CORE with its output sent to FILE.out (appended) and appends the
// time in ms to FILE. posix_spawn starts the command without copying the timer's own memory,
// so the figure holds what the command costs: a shell's fork and a taskset in front of it
// added 1.0-1.7 ms to every process here, the same for every tool measured.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int Fail(const char* what, int error) {
  std::fprintf(stderr, "process_time: %s: %s\n", what, std::strerror(error));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: process_time CORE FILE COMMAND [ARGUMENT...]\n");
    return 2;
  }
  char* end = nullptr;
  const long core = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || core < 0 || core >= CPU_SETSIZE) {
    std::fprintf(stderr, "process_time: no such core: %s\n", argv[1]);
    return 2;
  }
  // The child inherits the timer's core.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  CPU_SET(int(core), &cores);
  if (sched_setaffinity(0, sizeof cores, &cores) != 0) return Fail("sched_setaffinity", errno);

  const std::string timesFile = argv[2];
  const std::string outputFile = timesFile + ".out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

  const double start = NowMs();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[3], &actions, nullptr, argv + 3, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Fail(argv[3], spawned);
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return Fail("waitpid", errno);
  const double elapsed = NowMs() - start;

  std::FILE* times = std::fopen(timesFile.c_str(), "a");
  if (times == nullptr) return Fail(timesFile.c_str(), errno);
  std::fprintf(times, "%.2f\n", elapsed);
  if (std::fclose(times) != 0) return Fail(timesFile.c_str(), errno);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
