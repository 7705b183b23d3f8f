#include "platform/base/row_parts.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

namespace plat {
namespace {

// The processors the machine has; asking reads system files, so it is asked once.
int Processors() {
  static const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  return processors;
}

class Worker;

// What the calling thread waits for: the parts it handed to workers.
struct Batch {
  const std::function<void(int, int, int)>* fn = nullptr;
  std::vector<std::exception_ptr> failures;
  std::mutex lock;
  std::condition_variable allDone;
  int pending = 0;
  std::vector<Worker*> workers;  // given back once every part is done: one part each
};

// Threads kept between calls: a print job splits every band, and starting the threads anew each
// time cost more than the rows they shared. A worker runs one part at a time and takes a new one
// only when it is idle again, so every part still has a thread of its own and a part that splits
// its own rows never waits for a thread that waits for it.
class Worker {
 public:
  void Run(Batch* batch, int part, int first, int count) {
    std::lock_guard hold(lock_);
    job_ = Job{batch, part, first, count};
    wake_.notify_one();
  }
  void Loop();

 private:
  struct Job {
    Batch* batch = nullptr;
    int part = 0, first = 0, count = 0;
  };
  std::mutex lock_;
  std::condition_variable wake_;
  Job job_;
};

class WorkerPool;
WorkerPool& Pool();

class WorkerPool {
 public:
  WorkerPool() {
    // A child made by fork has none of the parent's threads: its pool starts empty. The lock is
    // held across the fork so that the child never inherits it taken.
    ::pthread_atfork([] { Pool().lock_.lock(); }, [] { Pool().lock_.unlock(); },
                     [] {
                       WorkerPool& pool = Pool();
                       pool.idle_.clear();  // their threads are the parent's; the records are left
                       pool.lock_.unlock();
                     });
  }
  // An idle worker, a new one when none is idle, or null when no thread can be started.
  Worker* Take() {
    {
      std::lock_guard hold(lock_);
      if (!idle_.empty()) {
        Worker* w = idle_.back();
        idle_.pop_back();
        return w;
      }
    }
    auto* w = new Worker;
    try {
      std::thread([w] { w->Loop(); }).detach();
    } catch (const std::exception&) {
      delete w;
      return nullptr;
    }
    return w;
  }
  void GiveBack(Worker* w) {
    std::lock_guard hold(lock_);
    idle_.push_back(w);
  }

 private:
  std::mutex lock_;
  std::vector<Worker*> idle_;
};

// Never destroyed: its workers wait for parts until the process ends, and a part may be handed
// out while other statics are being destroyed.
WorkerPool& Pool() {
  static WorkerPool* pool = new WorkerPool;
  return *pool;
}

void RunPart(Batch& batch, int part, int first, int count) {
  try {
    (*batch.fn)(part, first, count);
  } catch (...) {
    batch.failures[std::size_t(part)] = std::current_exception();
  }
}

void Worker::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock hold(lock_);
      wake_.wait(hold, [this] { return job_.batch != nullptr; });
      job = std::exchange(job_, Job{});
    }
    RunPart(*job.batch, job.part, job.first, job.count);
    std::lock_guard hold(job.batch->lock);  // the caller's batch lives until pending is 0
    if (--job.batch->pending == 0) job.batch->allDone.notify_one();
  }
}

}  // namespace

int WorkParts(std::size_t units, std::size_t minUnitsPerPart, int maxParts) {
  const std::size_t wanted = std::max<std::size_t>(1, units / std::max<std::size_t>(minUnitsPerPart, 1));
  if (wanted == 1 || maxParts <= 1) return 1;
  return int(std::min<std::size_t>(wanted, std::size_t(std::max(1, std::min(maxParts, Processors())))));
}

void ForEachRowPart(int rows, int parts, int align, const std::function<void(int part, int first, int count)>& fn) {
  if (rows <= 0) return;
  align = std::max(align, 1);
  parts = std::clamp(parts, 1, (rows + align - 1) / align);
  if (parts == 1) {  // nothing to hand out or wait for
    fn(0, 0, rows);
    return;
  }
  // Ranges of whole `align` blocks, the first parts taking one block more when they do not share out evenly.
  const int blocks = (rows + align - 1) / align;
  auto first = [&](int part) { return std::min(rows, align * (part * (blocks / parts) + std::min(part, blocks % parts))); };
  // What a part on another thread throws is thrown here once all parts are done.
  Batch batch;
  batch.fn = &fn;
  batch.failures.resize(std::size_t(parts));
  for (int part = 1; part < parts; ++part) {
    const int from = first(part), count = first(part + 1) - from;
    if (Worker* w = Pool().Take()) {
      {
        std::lock_guard hold(batch.lock);
        ++batch.pending;
      }
      batch.workers.push_back(w);
      w->Run(&batch, part, from, count);
    } else {  // no thread to be had: the part runs here
      RunPart(batch, part, from, count);
    }
  }
  RunPart(batch, 0, 0, first(1));
  {
    std::unique_lock hold(batch.lock);  // every part is done, also when part 0 threw
    batch.allDone.wait(hold, [&] { return batch.pending == 0; });
  }
  for (Worker* w : batch.workers) Pool().GiveBack(w);
  for (const std::exception_ptr& failure : batch.failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace plat
