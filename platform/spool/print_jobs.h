#pragma once
// Print jobs of this process: each job's bytes are spooled to a file in the spool folder while a
// worker thread hands them to the port monitor of the printer's port. The table keeps every job
// of the process (finished ones too, the newest kJobsKept) for GetJob. A worker that finished its
// job waits for the next one while a printer handle of the process is open, so that printing job
// after job starts no thread; the workers end when the last handle goes and no job runs.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/le_bytes.h"
#include "platform/net/socket.h"
#include "platform/spool/monitor_interface.h"
#include "platform/spool/port_monitors.h"

namespace plat {

// Job status bits (the platform's values; error, deleting, deleted and restart are in
// monitor_interface.h).
inline constexpr std::uint32_t kJobStatusPaused = 0x1;
inline constexpr std::uint32_t kJobStatusSpooling = 0x8;
inline constexpr std::uint32_t kJobStatusPrinting = 0x10;
inline constexpr std::uint32_t kJobStatusPrinted = 0x80;
inline constexpr std::uint32_t kJobStatusComplete = 0x1000;  // the monitor says it went to the printer

// Job control commands a monitor (or an application) may send.
inline constexpr std::uint32_t kJobControlCancel = 3;
inline constexpr std::uint32_t kJobControlDelete = 5;

inline constexpr std::size_t kJobsKept = 256;

struct JobInfo {
  std::uint32_t jobId = 0;
  std::u16string printerName;
  std::u16string portName;
  std::u16string documentName;
  std::uint32_t status = 0;
  std::uint64_t totalBytes = 0;    // spooled so far
  std::uint64_t bytesPrinted = 0;  // taken by the port
  std::uint32_t error = 0;         // why the job failed (0 while it has not)
  NetError socketError = NetError::kNone;  // the port's socket error behind `error`, when it had one
  bool ended = false;              // the document was ended or aborted and the worker is done
};

// The spool folder: $TAVIK_SPOOL_DIR, else "spool" in the user's data folder.
std::filesystem::path SpoolFolder();

// Held by every printer handle: while one lives, the spool workers are kept between jobs.
class SpoolWorkersHold {
 public:
  SpoolWorkersHold();
  ~SpoolWorkersHold();
  SpoolWorkersHold(const SpoolWorkersHold&) = delete;
  SpoolWorkersHold& operator=(const SpoolWorkersHold&) = delete;
};

// A job while its document is open; owned by the printer handle that started it and by the table.
// Its owner ends it with Finish.
class PrintJob {
 public:
  // Creates the spool file and hands the job to a worker. Null with the last error set on failure.
  static std::shared_ptr<PrintJob> Start(std::u16string printerName, std::u16string portName,
                                         std::u16string documentName);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  std::uint32_t id() const { return id_; }
  bool Write(ConstByteSpan bytes, std::uint32_t& written);
  // Ends the document (`abort`: cancels it) and waits until the port's side of the job is done;
  // true when the port took the whole job. When the worker is only waiting for the document's
  // bytes or its end, the caller sends the rest and ends the job itself rather than wake the
  // worker and wait for it.
  bool Finish(bool abort);

 private:
  PrintJob() = default;
  void Run();
  void Proceed(bool worker);
  bool Failed(std::uint32_t error);

  friend struct JobTableAccess;
  friend class SpoolWorkers;
  std::uint32_t id_ = 0;
  JobInfo info_;  // guarded by mutex_
  int fd_ = -1;
  std::filesystem::path folder_;  // the spool folder the file is in
  std::uint32_t writeError_ = 0;  // a spool-file error that the next WritePrinter reports
  bool finishing_ = false;
  bool abort_ = false;
  bool sentToPrinter_ = false;
  bool running_ = false;    // the port's side of the job is not done yet
  bool waiting_ = false;    // the worker waits for bytes or the document's end
  bool takenOver_ = false;  // the owner does the rest: the worker leaves the job
  // The port's side, used by the one thread that runs it (the worker, or the owner after it took
  // the job over under mutex_).
  PortLease lease_;
  bool portStarted_ = false;  // StartDocPort succeeded and EndDocPort has not run
  std::uint64_t sent_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
};

// The job's record, or nullopt for an unknown id.
std::optional<JobInfo> GetJob(std::uint32_t jobId);

// What the monitor's spooler services do to a job: the whole status word, and a control command
// (kJobControlSentToPrinter, kJobControlCancel, kJobControlDelete). False for an unknown job or
// command, with the last error set.
bool SetJobStatus(std::uint32_t jobId, std::uint32_t status);
bool SetJobCommand(std::uint32_t jobId, std::uint32_t command);

}  // namespace plat
