#include "platform/spool/print_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/port_monitors.h"
#include "platform/system/process.h"

namespace plat {

// The table of this process's jobs. Running jobs are kept by their printer handles too; the
// table keeps the newest kJobsKept finished ones for GetJob.
struct JobTableAccess {
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::map<std::uint32_t, std::weak_ptr<PrintJob>>& Running() {
    static auto* jobs = new std::map<std::uint32_t, std::weak_ptr<PrintJob>>;
    return *jobs;
  }
  static std::map<std::uint32_t, JobInfo>& Finished() {
    static auto* jobs = new std::map<std::uint32_t, JobInfo>;
    return *jobs;
  }

  static std::shared_ptr<PrintJob> Find(std::uint32_t id) {
    std::lock_guard lock(Lock());
    const auto it = Running().find(id);
    return it == Running().end() ? nullptr : it->second.lock();
  }

  static void Retire(PrintJob& job) {
    JobInfo info;
    {
      std::lock_guard jobLock(job.mutex_);
      info = job.info_;
    }
    std::lock_guard lock(Lock());
    Running().erase(job.id_);
    auto& finished = Finished();
    finished[job.id_] = info;
    while (finished.size() > kJobsKept) finished.erase(finished.begin());
  }

  static std::optional<JobInfo> Info(std::uint32_t id) {
    if (auto job = Find(id)) {
      std::lock_guard lock(job->mutex_);
      return job->info_;
    }
    std::lock_guard lock(Lock());
    const auto it = Finished().find(id);
    if (it == Finished().end()) return std::nullopt;
    return it->second;
  }

  static bool SetStatus(std::uint32_t id, std::uint32_t status) {
    auto job = Find(id);
    if (!job) return false;
    std::lock_guard lock(job->mutex_);
    job->info_.status = status;
    if (status & (kJobStatusDeleting | kJobStatusDeleted)) job->abort_ = true;
    job->changed_.notify_all();
    return true;
  }

  static bool Command(std::uint32_t id, std::uint32_t command) {
    auto job = Find(id);
    if (!job) return false;
    std::lock_guard lock(job->mutex_);
    if (command == kJobControlSentToPrinter) {
      job->sentToPrinter_ = true;
    } else {
      job->abort_ = true;
      job->info_.status |= kJobStatusDeleting;
      job->changed_.notify_all();
    }
    return true;
  }
};

namespace {

std::atomic<std::uint32_t> g_nextJobId{1};

std::uint32_t ErrorOfErrno(int e) {
  switch (e) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    default: return ERROR_WRITE_FAULT;
  }
}

// Before each call into the port: what it reports afterwards is its own.
void ClearPortErrors() {
  SetLastError(ERROR_SUCCESS);
  SetLastSocketError(0);
}

// The spooler hands a port its job in pieces of this size.
constexpr std::size_t kPortChunk = 1u << 20;

}  // namespace

std::filesystem::path SpoolFolder() {
  if (const char* moved = std::getenv("TAVIK_SPOOL_DIR"); moved && *moved) return moved;
  return UserDataFolder() / "spool";
}

// The workers. One that finished its job waits for the next while a printer handle lives, and
// ends when the last handle goes with no job running; at most kIdleKept wait at once. They are
// detached: nothing waits for a worker's thread to end, and a process may exit with idle ones.
class SpoolWorkers {
 public:
  static SpoolWorkers& Instance() {
    static SpoolWorkers* workers = [] {
      auto* w = new SpoolWorkers;  // never destroyed: idle workers may outlive the exit's destructors
      // A child made by fork has none of the parent's threads: it must never hand a job to an
      // idle worker it does not have, nor find the lock held by one.
      ::pthread_atfork([] { Instance().lock_.lock(); }, [] { Instance().lock_.unlock(); },
                       [] {
                         Instance().idle_.clear();
                         Instance().jobs_ = 0;
                         Instance().lock_.unlock();
                       });
      return w;
    }();
    return *workers;
  }

  void Hold() {
    std::lock_guard held(lock_);
    ++holds_;
  }

  void Release() {
    std::lock_guard held(lock_);
    --holds_;
    EndIdleWhenUnused();
  }

  // Hands the job to an idle worker, else to a new one; false when no thread could be made for
  // it (the process is out of threads or memory).
  bool Run(std::shared_ptr<PrintJob> job) {
    std::unique_lock held(lock_);
    ++jobs_;
    if (!idle_.empty()) {
      Worker* w = idle_.back();
      idle_.pop_back();
      w->job = std::move(job);
      w->wake.notify_one();
      return true;
    }
    held.unlock();
    auto w = std::make_unique<Worker>();
    w->job = std::move(job);
    try {
      std::thread([this, raw = w.get()] { Loop(raw); }).detach();
    } catch (const std::system_error&) {
      held.lock();
      --jobs_;
      EndIdleWhenUnused();
      return false;
    }
    w.release();  // the thread's now: it deletes its worker when it ends
    return true;
  }

 private:
  static constexpr std::size_t kIdleKept = 4;

  struct Worker {
    std::condition_variable wake;
    std::shared_ptr<PrintJob> job;
    bool end = false;
  };

  void Loop(Worker* w) {
    std::unique_lock held(lock_);
    while (w->job) {
      std::shared_ptr<PrintJob> job = std::move(w->job);
      held.unlock();
      job->Run();
      job.reset();
      held.lock();
      --jobs_;
      EndIdleWhenUnused();
      if (holds_ + jobs_ == 0 || idle_.size() >= kIdleKept) break;
      idle_.push_back(w);
      w->wake.wait(held, [&] { return w->job || w->end; });
    }
    held.unlock();
    delete w;
  }

  // With no handle and no job left, the idle workers end. Called with lock_ held.
  void EndIdleWhenUnused() {
    if (holds_ + jobs_ != 0) return;
    for (Worker* w : idle_) {
      w->end = true;
      w->wake.notify_one();
    }
    idle_.clear();
  }

  std::mutex lock_;
  std::vector<Worker*> idle_;
  std::size_t holds_ = 0;  // printer handles
  std::size_t jobs_ = 0;   // jobs handed to workers and not yet done with
};

SpoolWorkersHold::SpoolWorkersHold() { SpoolWorkers::Instance().Hold(); }
SpoolWorkersHold::~SpoolWorkersHold() { SpoolWorkers::Instance().Release(); }

namespace {

// The spool file a finished job gave back, for the next job in the same folder: making and
// freeing a file costs the file system more than a label's bytes do. One is kept, and only a
// small one; a job writes it from its start and reads no further than its own bytes.
constexpr off_t kSpareSpoolBytes = 1 << 20;

struct SpareSpool {
  std::mutex lock;
  int fd = -1;
  std::filesystem::path folder;

  static SpareSpool& Instance() {
    static SpareSpool* spare = [] {
      auto* s = new SpareSpool;  // never destroyed: jobs may end during the exit's destructors
      // A child made by fork shares the file with its parent: it makes its own.
      ::pthread_atfork([] { Instance().lock.lock(); }, [] { Instance().lock.unlock(); },
                       [] {
                         SpareSpool& own = Instance();
                         if (own.fd >= 0) ::close(own.fd);
                         own.fd = -1;
                         own.lock.unlock();
                       });
      return s;
    }();
    return *spare;
  }

  int Take(const std::filesystem::path& in) {
    std::lock_guard held(lock);
    if (fd < 0 || folder != in) return -1;
    const int taken = std::exchange(fd, -1);
    if (::lseek(taken, 0, SEEK_SET) == 0) return taken;
    ::close(taken);
    return -1;
  }

  void GiveBack(int spool, std::filesystem::path in) {
    struct stat st {};
    if (::fstat(spool, &st) == 0 && st.st_size <= kSpareSpoolBytes) {
      std::lock_guard held(lock);
      std::swap(fd, spool);
      folder = std::move(in);
    }
    if (spool >= 0) ::close(spool);
  }
};

// Unnamed in the spool folder: nothing to remove at the job's end and nothing left behind by a
// process that died. A file system without unnamed files gets a named one whose name goes at once.
int OpenSpoolFile(const std::filesystem::path& folder, std::uint32_t jobId) {
  if (const int spare = SpareSpool::Instance().Take(folder); spare >= 0) return spare;
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  const std::filesystem::path file = folder / (std::to_string(::getpid()) + "-" + std::to_string(jobId) + ".spl");
  const int named = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (named >= 0) ::unlink(file.c_str());
  return named;
}

}  // namespace

std::shared_ptr<PrintJob> PrintJob::Start(std::u16string printerName, std::u16string portName,
                                          std::u16string documentName) {
  std::shared_ptr<PrintJob> job(new PrintJob);
  job->id_ = g_nextJobId++;
  std::error_code ec;
  const std::filesystem::path folder = SpoolFolder();
  std::filesystem::create_directories(folder, ec);
  job->fd_ = OpenSpoolFile(folder, job->id_);
  job->folder_ = folder;
  if (job->fd_ < 0) {
    SetLastError(ErrorOfErrno(errno));
    return nullptr;
  }
  job->info_.jobId = job->id_;
  job->info_.printerName = std::move(printerName);
  job->info_.portName = std::move(portName);
  job->info_.documentName = std::move(documentName);
  job->info_.status = kJobStatusSpooling;
  job->running_ = true;
  {
    std::lock_guard lock(JobTableAccess::Lock());
    JobTableAccess::Running()[job->id_] = job;
  }
  if (!SpoolWorkers::Instance().Run(job)) {
    {
      std::lock_guard lock(JobTableAccess::Lock());
      JobTableAccess::Running().erase(job->id_);
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return job;
}

PrintJob::~PrintJob() {
  if (fd_ >= 0) SpareSpool::Instance().GiveBack(fd_, std::move(folder_));
}

bool PrintJob::Write(ConstByteSpan bytes, std::uint32_t& written) {
  written = 0;
  {
    std::lock_guard lock(mutex_);
    if (finishing_) {
      SetLastError(ERROR_SPL_NO_STARTDOC);
      return false;
    }
    if (abort_) {
      SetLastError(ERROR_PRINT_CANCELLED);
      return false;
    }
    if (info_.error != 0) {
      // The port gave up on the job: nothing more of it can reach the printer.
      SetLastError(info_.error);
      return false;
    }
    if (writeError_ != 0) {
      SetLastError(writeError_);
      return false;
    }
  }
  std::size_t done = 0;
  std::uint32_t error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = ErrorOfErrno(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  std::lock_guard lock(mutex_);
  info_.totalBytes += done;
  written = static_cast<std::uint32_t>(done);
  changed_.notify_all();
  if (error != 0) {
    if (done == 0) {
      SetLastError(error);
      return false;
    }
    writeError_ = error;  // this call took some bytes; the next one reports why the rest were not
  }
  return true;
}

bool PrintJob::Finish(bool abort) {
  bool takeOver = false;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    if (abort) {
      abort_ = true;
      info_.status |= kJobStatusDeleting;
    }
    info_.status &= ~kJobStatusSpooling;
    // A worker that only waits would have to wake first; this thread does the rest at once.
    takeOver = running_ && waiting_;
    takenOver_ = takeOver;
    changed_.notify_all();
  }
  if (takeOver) {
    // What the port calls leave in this thread's errors is the job's, not the caller's.
    const LastErrorKept kept;
    const std::uint32_t socketError = GetLastSocketError();
    Proceed(false);
    SetLastSocketError(socketError);
  } else {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !running_; });
  }
  JobTableAccess::Retire(*this);
  std::lock_guard lock(mutex_);
  if (info_.error != 0) {
    SetLastError(info_.error);
    return false;
  }
  if (abort_) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
  }
  return true;
}

bool PrintJob::Failed(std::uint32_t error) {
  std::lock_guard lock(mutex_);
  if (info_.error == 0) {
    info_.error = error != 0 ? error : ERROR_WRITE_FAULT;
    // The thread that called the port holds the socket error the monitor reported with it.
    info_.socketError = static_cast<NetError>(GetLastSocketError());
  }
  info_.status |= kJobStatusError;
  info_.status &= ~kJobStatusPrinting;
  changed_.notify_all();
  return false;
}

// The worker's part: the port's start, then the bytes as they are spooled.
void PrintJob::Run() {
  std::u16string port, printer, document;
  {
    std::lock_guard lock(mutex_);
    port = info_.portName;
    printer = info_.printerName;
    document = info_.documentName;
  }
  ClearPortErrors();
  if (const std::uint32_t status = AcquirePort(port, lease_); status != ERROR_SUCCESS) {
    Failed(status);
  } else {
    {
      std::lock_guard lock(mutex_);
      info_.status |= kJobStatusPrinting;
    }
    const DocInfo1 doc{document.c_str(), nullptr, u"RAW"};
    ClearPortErrors();
    if (lease_.functions->StartDocPort(lease_.port, printer.c_str(), id_, 1, &doc)) {
      portStarted_ = true;
    } else {
      Failed(GetLastError());
    }
  }
  if (!portStarted_) lease_ = PortLease();
  Proceed(true);
}

// The job from where its port's side stands: the spooled bytes, the port's end and the job's
// end. The worker waits for bytes and for the document's end, and leaves the job when its owner
// took it over; the owner runs it once the document has ended and waits for nothing.
void PrintJob::Proceed(bool worker) {
  // Waits for `ready`, or for the owner to take the job over (false). The owner never waits.
  auto waitFor = [&](std::unique_lock<std::mutex>& lock, auto ready) {
    if (!worker) return true;
    waiting_ = true;
    changed_.wait(lock, [&] { return takenOver_ || ready(); });
    waiting_ = false;
    return !takenOver_;
  };
  if (portStarted_) {
    const MonitorFunctions& f = *lease_.functions;
    std::vector<std::uint8_t> chunk;  // read into before it is sent
    bool ok = true;
    for (;;) {
      std::uint64_t available = 0;
      {
        std::unique_lock lock(mutex_);
        if (!waitFor(lock, [&] { return abort_ || finishing_ || info_.totalBytes > sent_; })) return;
        if (abort_) break;
        available = info_.totalBytes - sent_;
        if (available == 0) break;  // finishing, and every byte went out
      }
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(available, kPortChunk));
      if (chunk.size() < want) chunk.resize(want);
      const ssize_t got = ::pread(fd_, chunk.data(), want, static_cast<off_t>(sent_));
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        ok = Failed(ERROR_WRITE_FAULT);
        break;
      }
      std::size_t taken = 0;
      while (taken < static_cast<std::size_t>(got)) {
        {
          std::lock_guard lock(mutex_);
          if (abort_) break;
        }
        std::uint32_t written = 0;
        ClearPortErrors();
        const MonitorBool accepted =
            f.WritePort(lease_.port, chunk.data() + taken, static_cast<std::uint32_t>(got - taken), &written);
        if (!accepted || written == 0 || written > got - taken) {
          // A port that takes nothing and says so is as stuck as one that fails.
          ok = Failed(accepted ? ERROR_WRITE_FAULT : GetLastError());
          break;
        }
        taken += written;
        sent_ += written;
        std::lock_guard lock(mutex_);
        info_.bytesPrinted = sent_;
      }
      if (!ok) break;
    }
    ClearPortErrors();
    const bool ended = f.EndDocPort(lease_.port) != 0;
    if (ok && !ended) {
      bool aborted;
      {
        std::lock_guard lock(mutex_);
        aborted = abort_;
      }
      if (!aborted) Failed(GetLastError());
    }
    portStarted_ = false;
    lease_ = PortLease();
  }
  // Wait for the document's end, so that a failed job stays readable as such until its owner ends it.
  std::unique_lock lock(mutex_);
  if (!waitFor(lock, [&] { return finishing_ || abort_; })) return;
  info_.status &= ~(kJobStatusPrinting | kJobStatusSpooling);
  if (abort_) {
    info_.status = (info_.status & ~kJobStatusDeleting) | kJobStatusDeleted;
  } else if (info_.error == 0) {
    info_.status |= kJobStatusPrinted | (sentToPrinter_ ? kJobStatusComplete : 0);
  }
  info_.ended = true;
  running_ = false;
  changed_.notify_all();
}

std::optional<JobInfo> GetJob(std::uint32_t jobId) { return JobTableAccess::Info(jobId); }

bool SetJobStatus(std::uint32_t jobId, std::uint32_t status) {
  if (JobTableAccess::SetStatus(jobId, status)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

bool SetJobCommand(std::uint32_t jobId, std::uint32_t command) {
  if (command != kJobControlSentToPrinter && command != kJobControlCancel && command != kJobControlDelete) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (JobTableAccess::Command(jobId, command)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace plat
