#include "platform/spool/print_jobs.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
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

std::shared_ptr<PrintJob> PrintJob::Start(std::u16string printerName, std::u16string portName,
                                          std::u16string documentName) {
  std::shared_ptr<PrintJob> job(new PrintJob);
  job->id_ = g_nextJobId++;
  std::error_code ec;
  const std::filesystem::path folder = SpoolFolder();
  std::filesystem::create_directories(folder, ec);
  job->spoolFile_ = folder / (std::to_string(::getpid()) + "-" + std::to_string(job->id_) + ".spl");
  job->fd_ = ::open(job->spoolFile_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (job->fd_ < 0) {
    SetLastError(ErrorOfErrno(errno));
    return nullptr;
  }
  job->info_.jobId = job->id_;
  job->info_.printerName = std::move(printerName);
  job->info_.portName = std::move(portName);
  job->info_.documentName = std::move(documentName);
  job->info_.status = kJobStatusSpooling;
  {
    std::lock_guard lock(JobTableAccess::Lock());
    JobTableAccess::Running()[job->id_] = job;
  }
  job->worker_ = std::thread([raw = job.get()] { raw->Run(); });
  return job;
}

PrintJob::~PrintJob() {
  if (worker_.joinable()) Finish(true);
  if (fd_ >= 0) ::close(fd_);
  if (!spoolFile_.empty()) {
    std::error_code ec;
    std::filesystem::remove(spoolFile_, ec);
  }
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
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    if (abort) {
      abort_ = true;
      info_.status |= kJobStatusDeleting;
    }
    info_.status &= ~kJobStatusSpooling;
    changed_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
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
    // The worker calls the port: its thread holds the socket error the monitor reported with it.
    info_.socketError = static_cast<NetError>(GetLastSocketError());
  }
  info_.status |= kJobStatusError;
  info_.status &= ~kJobStatusPrinting;
  changed_.notify_all();
  return false;
}

void PrintJob::Run() {
  PortLease lease;
  std::u16string port, printer, document;
  {
    std::lock_guard lock(mutex_);
    port = info_.portName;
    printer = info_.printerName;
    document = info_.documentName;
  }
  ClearPortErrors();
  if (const std::uint32_t status = AcquirePort(port, lease); status != ERROR_SUCCESS) {
    Failed(status);
  } else {
    const MonitorFunctions& f = *lease.functions;
    {
      std::lock_guard lock(mutex_);
      info_.status |= kJobStatusPrinting;
    }
    const DocInfo1 doc{document.c_str(), nullptr, u"RAW"};
    ClearPortErrors();
    if (!f.StartDocPort(lease.port, printer.c_str(), id_, 1, &doc)) {
      Failed(GetLastError());
    } else {
      const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(kPortChunk);  // read into before it is sent
      std::uint64_t sent = 0;
      bool ok = true;
      for (;;) {
        std::uint64_t available = 0;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return abort_ || finishing_ || info_.totalBytes > sent; });
          if (abort_) break;
          available = info_.totalBytes - sent;
          if (available == 0) break;  // finishing, and every byte went out
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(available, kPortChunk));
        const ssize_t got = ::pread(fd_, chunk.get(), want, static_cast<off_t>(sent));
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
          const MonitorBool accepted = f.WritePort(lease.port, chunk.get() + taken,
                                                   static_cast<std::uint32_t>(got - taken), &written);
          if (!accepted || written == 0 || written > got - taken) {
            // A port that takes nothing and says so is as stuck as one that fails.
            ok = Failed(accepted ? ERROR_WRITE_FAULT : GetLastError());
            break;
          }
          taken += written;
          sent += written;
          std::lock_guard lock(mutex_);
          info_.bytesPrinted = sent;
        }
        if (!ok) break;
      }
      ClearPortErrors();
      const bool ended = f.EndDocPort(lease.port) != 0;
      if (ok && !ended) {
        bool aborted;
        {
          std::lock_guard lock(mutex_);
          aborted = abort_;
        }
        if (!aborted) Failed(GetLastError());
      }
    }
  }
  lease = PortLease();
  // Wait for the document's end, so that a failed job stays readable as such until its owner ends it.
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return finishing_ || abort_; });
  info_.status &= ~(kJobStatusPrinting | kJobStatusSpooling);
  if (abort_) {
    info_.status = (info_.status & ~kJobStatusDeleting) | kJobStatusDeleted;
  } else if (info_.error == 0) {
    info_.status |= kJobStatusPrinted | (sentToPrinter_ ? kJobStatusComplete : 0);
  }
  info_.ended = true;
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
