// Start-up time of adv, headless: runs it RUNS times in GAME_DIR with
// the probe preloaded (probe.cpp) and prints, per run and as medians, the
// time from exec to main(), from main() to the present of frame FRAME, the
// sum, and the main thread's CPU time from exec to that present. One run before them warms the file cache and writes the
// game's first system.dat; it is not counted.
//   startup_time PROBE.so GAME_DIR RUNS FRAME ADV [ADV ARGS...]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: startup_time PROBE.so GAME_DIR RUNS FRAME ADV [ADV ARGS...]\n");
    return 2;
  }
  const std::string probe = argv[1];
  const std::string game = argv[2];
  const int runs = atoi(argv[3]);
  const std::string frame = argv[4];
  char out_template[] = "/tmp/adv_startup_XXXXXX";
  const int out_fd = mkstemp(out_template);
  if (out_fd < 0) return 1;
  close(out_fd);
  char runtime_template[] = "/tmp/adv_startup_run_XXXXXX";
  if (!mkdtemp(runtime_template)) return 1;

  for (int run = 0; run <= runs; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(game.c_str()) != 0) _exit(127);
      setenv("XDG_RUNTIME_DIR", runtime_template, 1);
      setenv("ADV_PROBE_FRAME", frame.c_str(), 1);
      setenv("ADV_PROBE_OUT", run == 0 ? "/dev/null" : out_template, 1);
      setenv("LD_PRELOAD", probe.c_str(), 1);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      setenv("ADV_PROBE_EXEC_NS", std::to_string(NowNs()).c_str(), 1);
      execv(argv[5], argv + 5);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "run %d: adv ended with status %d\n", run, status);
      return 1;
    }
  }

  std::vector<double> to_main, to_frame, total, cpu;
  FILE* f = fopen(out_template, "r");
  long long a = 0, b = 0, c = 0;
  while (f && fscanf(f, "%lld %lld %lld", &a, &b, &c) == 3) {
    to_main.push_back(a / 1e6);
    to_frame.push_back(b / 1e6);
    total.push_back((a + b) / 1e6);
    cpu.push_back(c / 1e6);
    printf("exec->main %6.1f ms  main->frame %6.1f ms  exec->frame %6.1f ms  main thread CPU %6.1f ms\n", a / 1e6,
           b / 1e6, (a + b) / 1e6, c / 1e6);
  }
  if (f) fclose(f);
  unlink(out_template);
  rmdir(runtime_template);
  if (to_main.empty()) {
    fprintf(stderr, "no frame %s was presented\n", frame.c_str());
    return 1;
  }
  printf("medians of %zu: exec->main %.1f ms  main->frame %.1f ms  exec->frame %.1f ms  main thread CPU %.1f ms\n",
         to_main.size(), Median(to_main), Median(to_frame), Median(total), Median(cpu));
  return 0;
}
