// Decoding pictures ahead on worker threads.
//
// The start-up names the pictures that the game object's set-up is about
// to load. While the main thread goes on (the drawing device is made in
// the meantime), worker threads read those archive members and decode them
// into memory. Each load of the set-up then takes its picture where it
// would have decoded it, in its own place of the set-up: waiting when a
// worker is still at it, decoding it itself when no worker has begun it.
// What a load gives is exactly what decoding it there would have given.
//
// Only archive reads and decoding run on the workers; textures, the log
// and everything else stay on the main thread. The archives must not be
// opened again while a prefetch runs.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "resources/image.h"

class CPackFile;

class CPicturePrefetch {
 public:
  struct Request {
    const CPackFile* pack;
    std::string member;
    bool grey16;  // a CImage16 (the 16-bit grey text table); otherwise a CImage32
  };

  // Starts up to `workers` threads (at least one) on the requests, in
  // their order.
  CPicturePrefetch(std::vector<Request> requests, int workers);
  // Lets the running decodes finish and drops every picture not taken.
  ~CPicturePrefetch();
  CPicturePrefetch(const CPicturePrefetch&) = delete;
  CPicturePrefetch& operator=(const CPicturePrefetch&) = delete;

  // When member of pack was asked for as this kind of picture and not yet
  // taken: puts the result of loading it into *result and the picture
  // into *picture as CImage32::LoadPngFromPack (or CImage16's) would have
  // left it, and returns true. False for anything not asked for.
  bool Take(const std::string& member, const CPackFile& pack, CImage32* picture, int* result);
  bool Take(const std::string& member, const CPackFile& pack, CImage16* picture, int* result);

  // The prefetch the picture loaders consult; none by default. Set and
  // read on the main thread only.
  static CPicturePrefetch* Active();
  static void SetActive(CPicturePrefetch* prefetch);

 private:
  enum class State { kWaiting, kDecoding, kDone, kTaken };
  struct Job {
    Request request;
    State state = State::kWaiting;
    int result = 0;
    CImage32 picture32;
    CImage16 picture16;
  };

  void Work();
  // Decodes the job (outside the lock) and marks it done.
  void Decode(Job* job);
  Job* Find(const std::string& member, const CPackFile& pack, bool grey16);
  // Waits for the job's picture, decoding it here when no worker has
  // begun it. Called with the lock held.
  void Finish(Job* job, std::unique_lock<std::mutex>& lock);
  template <class Picture>
  bool TakeInto(const std::string& member, const CPackFile& pack, bool grey16, Picture Job::*decoded, Picture* picture,
                int* result);

  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<Job> jobs_;  // stable addresses
  size_t next_ = 0;       // the first job no one has begun
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
