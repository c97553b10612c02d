#include "platform/movie_library.h"

#include <dlfcn.h>

#include <atomic>
#include <memory>

namespace {

#define ADV_SONAME(base, major) "lib" base ".so." ADV_SONAME_NUMBER(major)
#define ADV_SONAME_NUMBER(major) #major

std::atomic<const MovieLibrary*> loaded{nullptr};

const MovieLibrary* Load() {
  // The demuxer brings the decoders and the utilities in with it; a
  // function is looked up in each object and what it depends on.
  const char* const kObjects[] = {
      ADV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
      ADV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
      ADV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
  };
  void* handles[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Kept loaded to the end of the process: the decoder threads and the
    // players' objects may call into it until then.
    handles[i] = dlopen(kObjects[i], RTLD_LAZY | RTLD_LOCAL);
    if (!handles[i]) return nullptr;
  }
  auto library = std::make_unique<MovieLibrary>();
  bool complete = true;
  auto find = [&](const char* name) -> void* {
    for (void* handle : handles) {
      if (void* symbol = dlsym(handle, name)) return symbol;
    }
    complete = false;
    return nullptr;
  };
#define ADV_MOVIE_LIBRARY_FIND(name) library->name = reinterpret_cast<decltype(&::name)>(find(#name));
  ADV_MOVIE_LIBRARY_FUNCTIONS(ADV_MOVIE_LIBRARY_FIND)
#undef ADV_MOVIE_LIBRARY_FIND
  if (!complete) return nullptr;
  return library.release();
}

}  // namespace

const MovieLibrary* LoadMovieLibrary() {
  static const MovieLibrary* const library = [] {
    const MovieLibrary* found = Load();
    loaded.store(found, std::memory_order_release);
    return found;
  }();
  return library;
}

const MovieLibrary* LoadedMovieLibrary() { return loaded.load(std::memory_order_acquire); }
