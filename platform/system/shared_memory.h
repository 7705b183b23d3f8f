#pragma once
// Named shared memory, named locks and process identities for tables that several processes
// share. Names are private to the user: locks and blocks live in a folder of the user's own
// (XDG_RUNTIME_DIR/tavik, else ~/.cache/tavik, mode 0700), where no other user can make them first.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace plat {

// An exclusive lock by name, across processes and threads (flock on a file in the user's runtime
// folder). The system drops it when its holder dies, so a crashed holder never blocks the others.
// Meets the standard Lockable requirements, for std::lock_guard and std::unique_lock.
class NamedLock {
 public:
  explicit NamedLock(std::u16string_view name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // False when the lock file could not be opened; lock() then does nothing and try_lock() fails.
  bool valid() const { return fd_ >= 0; }
  const std::error_code& error() const { return error_; }

  void lock();
  bool try_lock();  // false when another holder has it: the "already running" test of a program
  // Waits for the lock no longer than `wait`: a holder that never lets go (a program hung
  // half-way) makes the caller give up and say so instead of hanging with it.
  bool try_lock_for(std::chrono::milliseconds wait);
  void unlock();

  // Removes the files that locks and blocks of this name leave in the runtime folder. Only for
  // when no process can use the name any more (tests, uninstalling): a process that still held
  // the old file would no longer exclude a new one.
  static void RemoveFiles(std::u16string_view name);

 private:
  int fd_ = -1;
  std::error_code error_;
  std::timed_mutex threads_;  // flock does not exclude threads that share one descriptor
};

// A block of shared memory by name. It lives while a process has it open: the first to open it
// creates it zero-filled, later ones share it, and when the last one closes it (or dies) the
// block goes, so the next opener starts from a zeroed block again.
class SharedMemory {
 public:
  // Null with `error` set when the block cannot be made or mapped, or when an existing block is
  // smaller than `size`. `created` tells whether this call made (and zeroed) it.
  static std::unique_ptr<SharedMemory> Open(std::u16string_view name, std::size_t size, bool* created = nullptr,
                                            std::error_code* error = nullptr);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  std::uint8_t* data() { return static_cast<std::uint8_t*>(address_); }
  const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(address_); }
  std::size_t size() const { return size_; }

 private:
  SharedMemory() = default;
  std::string shmName_;
  std::string guardFile_;
  int fd_ = -1;
  void* address_ = nullptr;
  std::size_t size_ = 0;
};

// A process as other processes can recognise it later: its id and its start time, so that an id
// the system has given to a new process since is not taken for the old one.
struct ProcessIdentity {
  std::int32_t pid = 0;
  std::uint64_t startTime = 0;  // clock ticks after boot; 0: unknown

  static ProcessIdentity Current();
  static ProcessIdentity Of(pid_t pid);  // startTime 0 when there is no such process
  // True while that process runs (a process that has ended but not been reaped counts as ended).
  bool IsAlive() const;
  bool operator==(const ProcessIdentity&) const = default;
};

}  // namespace plat
