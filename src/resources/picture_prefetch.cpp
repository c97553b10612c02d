// Decoding pictures ahead (see the header).
#include "resources/picture_prefetch.h"

#include <algorithm>
#include <utility>

#include "resources/pack_file.h"

namespace {

CPicturePrefetch* gActivePrefetch = nullptr;

// Reads and decodes a member as the picture loaders do, without asking a
// prefetch.
template <class Picture>
int DecodeMember(const CPicturePrefetch::Request& request, Picture* picture) {
  std::unique_ptr<uint8_t[]> bytes;
  const int size = request.pack->ReadMember(request.member, &bytes);
  // The -1 or -2 of ReadMember becomes the job's result, and the picture is not touched.
  if (size < 0) return size;
  return picture->LoadPngFromMemory(bytes.get(), static_cast<size_t>(size));
}

// The picture a load leaves: the decoded one, also the zeroed one of a
// decode that failed after the header; a refused file or a lack of memory
// leaves the picture as it was.
template <class Picture>
void Hand(int result, Picture* decoded, Picture* picture) {
  // An unreadable member gives -1 too, so the pixels decide whether there is a picture to hand
  // over.
  if (result == 0 || (result == -1 && decoded->GetPixels() != nullptr)) picture->SwapWith(*decoded);
}

}  // namespace

CPicturePrefetch* CPicturePrefetch::Active() { return gActivePrefetch; }

void CPicturePrefetch::SetActive(CPicturePrefetch* prefetch) { gActivePrefetch = prefetch; }

CPicturePrefetch::CPicturePrefetch(std::vector<Request> requests, int workers) {
  for (Request& request : requests) {
    jobs_.emplace_back();
    jobs_.back().request = std::move(request);
  }
  // Three requests with eight workers start three threads. The inner max keeps the upper bound at
  // 1 for an empty list, as std::clamp needs bounds in order.
  const int count = std::clamp(workers, 1, std::max(1, static_cast<int>(jobs_.size())));
  // Threads begin at once, so jobs_ is complete by here; nothing adds to it later.
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

CPicturePrefetch::~CPicturePrefetch() {
  {
    // The lock is dropped before joining, because a worker needs it to finish its decode and see
    // the flag.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
  if (gActivePrefetch == this) gActivePrefetch = nullptr;
}

void CPicturePrefetch::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_ && next_ < jobs_.size()) {
    Job* job = &jobs_[next_++];
    // Finish may have claimed this job ahead of next_; the worker passes over it.
    if (job->state != State::kWaiting) continue;
    // Set under the same lock as the check, so only one thread decodes a job.
    job->state = State::kDecoding;
    lock.unlock();
    Decode(job);
    lock.lock();
  }
}

void CPicturePrefetch::Decode(Job* job) {
  // Runs unlocked: kDecoding reserves the job's pictures for this thread until kDone is set.
  const int result = job->request.grey16 ? DecodeMember(job->request, &job->picture16)
                                         : DecodeMember(job->request, &job->picture32);
  std::lock_guard<std::mutex> lock(mutex_);
  job->result = result;
  job->state = State::kDone;
  // Waiters for different jobs share done_, so waking just one could wake the wrong one.
  done_.notify_all();
}

// Needs the lock held. Names must match exactly, including letter case, unlike in the archive's
// index. A request listed twice can be taken twice, since taken jobs are skipped.
CPicturePrefetch::Job* CPicturePrefetch::Find(const std::string& member, const CPackFile& pack, bool grey16) {
  for (Job& job : jobs_) {
    if (job.state != State::kTaken && job.request.pack == &pack && job.request.grey16 == grey16 &&
        job.request.member == member)
      return &job;
  }
  return nullptr;
}

void CPicturePrefetch::Finish(Job* job, std::unique_lock<std::mutex>& lock) {
  if (job->state == State::kWaiting) {
    // No worker has it yet: this thread decodes it rather than wait.
    job->state = State::kDecoding;
    // Decode locks the same mutex, so holding it here would deadlock.
    lock.unlock();
    Decode(job);
    lock.lock();
  }
  // Returns at once if the job is already done.
  done_.wait(lock, [job] { return job->state == State::kDone; });
  job->state = State::kTaken;
}

template <class Picture>
bool CPicturePrefetch::TakeInto(const std::string& member, const CPackFile& pack, bool grey16, Picture Job::*decoded,
                                Picture* picture, int* result) {
  std::unique_lock<std::mutex> lock(mutex_);
  Job* job = Find(member, pack, grey16);
  // Neither *result nor *picture is written in this case.
  if (job == nullptr) return false;
  Finish(job, lock);
  *result = job->result;
  // The job's address is still valid after the wait, as jobs_ does not change.
  Hand(job->result, &(job->*decoded), picture);
  (job->*decoded).Release();
  return true;
}

bool CPicturePrefetch::Take(const std::string& member, const CPackFile& pack, CImage32* picture, int* result) {
  return TakeInto(member, pack, false, &Job::picture32, picture, result);
}

// The picture's type fixes grey16, so a request for the other kind is not found.
bool CPicturePrefetch::Take(const std::string& member, const CPackFile& pack, CImage16* picture, int* result) {
  return TakeInto(member, pack, true, &Job::picture16, picture, result);
}
