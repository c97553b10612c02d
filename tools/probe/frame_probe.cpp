// Loaded into a headless adv through LD_PRELOAD, it watches the frames
// from outside: it notes the time main() is entered and sees each
// headless present, which ends with glFlush (the device takes its GL entry
// points through eglGetProcAddress, so the probe hands out a glFlush of
// its own that calls the real one first).
//
// Start-up (startup_time sets these): on the present of frame
// ADV_PROBE_FRAME it appends one line to ADV_PROBE_OUT,
//   <ns from exec to main> <ns from main to that present> <main thread's
//   CPU ns from exec to that present>
// where ADV_PROBE_EXEC_NS is the CLOCK_MONOTONIC time taken just before
// exec.
//
// Memory: with ADV_PROBE_MEMORY_OUT=FILE and ADV_PROBE_EVERY=N, on the
// present of every Nth frame it appends
//   <frame> <malloc heap in use, bytes> <resident set, bytes>
// the heap as mallinfo2 counts it (arena and mmapped blocks in use).
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using MainFn = int (*)(int, char**, char**);
using StartMainFn = int (*)(MainFn, int, char**, void (*)(), void (*)(), void (*)(), void*);
using FlushFn = void (*)();
using GetProcFn = void* (*)(const char*);

MainFn real_main = nullptr;
FlushFn real_flush = nullptr;
long long main_ns = 0;
long long frame_count = 0;

long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int ProbeMain(int argc, char** argv, char** env) {
  main_ns = NowNs();
  return real_main(argc, argv, env);
}

void NoteMemory() {
  static const char* out = getenv("ADV_PROBE_MEMORY_OUT");
  static const long long every = getenv("ADV_PROBE_EVERY") ? atoll(getenv("ADV_PROBE_EVERY")) : 0;
  if (!out || every <= 0 || frame_count % every != 0) return;
  const struct mallinfo2 info = mallinfo2();
  long long pages = 0, resident = 0;
  if (FILE* statm = fopen("/proc/self/statm", "r")) {
    if (fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  if (FILE* f = fopen(out, "a")) {
    fprintf(f, "%lld %zu %lld\n", frame_count, info.uordblks + info.hblkhd, resident * sysconf(_SC_PAGESIZE));
    fclose(f);
  }
}

void ProbeFlush() {
  real_flush();
  const long long now = NowNs();
  ++frame_count;
  NoteMemory();
  const char* want = getenv("ADV_PROBE_FRAME");
  const char* out = getenv("ADV_PROBE_OUT");
  const char* exec_ns = getenv("ADV_PROBE_EXEC_NS");
  if (!want || !out || !exec_ns || frame_count != atoll(want)) return;
  if (FILE* f = fopen(out, "a")) {
    timespec cpu;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    fprintf(f, "%lld %lld %lld\n", main_ns - atoll(exec_ns), now - main_ns, cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    fclose(f);
  }
}

}  // namespace

extern "C" int __libc_start_main(MainFn main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end) {
  auto next = reinterpret_cast<StartMainFn>(dlsym(RTLD_NEXT, "__libc_start_main"));
  real_main = main;
  return next(ProbeMain, argc, argv, init, fini, rtld_fini, stack_end);
}

extern "C" void* eglGetProcAddress(const char* name) {
  static auto next = reinterpret_cast<GetProcFn>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
  void* proc = next(name);
  if (proc && strcmp(name, "glFlush") == 0) {
    real_flush = reinterpret_cast<FlushFn>(proc);
    return reinterpret_cast<void*>(&ProbeFlush);
  }
  return proc;
}
