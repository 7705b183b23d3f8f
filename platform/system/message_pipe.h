#pragma once
// Message pipes between processes of one user, in place of message-mode named pipes: sequenced-
// packet Unix domain sockets in the user's runtime folder (one socket message per pipe message,
// boundaries kept), peers checked by their socket credentials. Also the two kinds of named
// event the option-UI runtime and the status windows use: a stop signal that ends when its owner
// sets it or dies, and an auto-reset signal other processes can set.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat {

// Where a pipe or event of that name lives: the runtime folder and a file name made from the
// name (kept when it is short and plain, else a hash of it, so every process finds the same file).
std::filesystem::path PipePath(std::u16string_view name);

// A manual-reset event inside the process that pipe waits can watch (an eventfd).
class ManualEvent {
 public:
  explicit ManualEvent(bool initiallySet = false);
  ~ManualEvent();
  ManualEvent(const ManualEvent&) = delete;
  ManualEvent& operator=(const ManualEvent&) = delete;
  void Set();
  void Reset();
  bool IsSet() const;
  // True when set within the time (-1: no limit).
  bool Wait(int timeoutMs) const;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits until any of the events is set (or, with `all`, every one of them at once); -1: no
// limit. The index of the first set event in the list for any (0 for all), -1 when the time ran
// out, -2 when the events cannot be waited on. Any number of events.
int WaitForEvents(const ManualEvent* const* events, std::size_t count, bool all, int timeoutMs);

enum class PipeResult {
  Ok,
  Closed,     // the other end closed the connection (or never was there)
  TooLong,    // a message longer than the room (the connection is no longer usable)
  TimedOut,
  Stopped,    // the stop event was set
  Failed,
};

class PipeConnection {
 public:
  PipeConnection() = default;
  explicit PipeConnection(int fd) : fd_(fd) {}
  ~PipeConnection();
  PipeConnection(PipeConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  PipeConnection& operator=(PipeConnection&& other) noexcept;

  // Connects to the pipe at `path`; while its queue of waiting clients is full, waits up to
  // `busyWaitMs` for a free place. Invalid when there is no server (or it is not this user's).
  static PipeConnection Connect(const std::filesystem::path& path, int busyWaitMs);

  bool valid() const { return fd_ >= 0; }
  void Close();
  // Sends one message; waits for room up to `timeoutMs` (-1: no limit) unless `stop` is set.
  PipeResult Send(std::span<const std::uint8_t> message, int timeoutMs = -1, const ManualEvent* stop = nullptr);
  // Receives one message into `buffer`; `received` is its length.
  PipeResult Receive(std::span<std::uint8_t> buffer, std::size_t& received, int timeoutMs = -1,
                     const ManualEvent* stop = nullptr);
  // The process id of the other end (from the socket's credentials), 0 when unknown.
  std::uint32_t PeerProcessId() const;

 private:
  int fd_ = -1;
};

class PipeListener {
 public:
  PipeListener() = default;
  ~PipeListener();
  PipeListener(const PipeListener&) = delete;
  PipeListener& operator=(const PipeListener&) = delete;

  // Listens at `path` (a socket left by an ended process is replaced; one a live server holds is
  // not: false). `queue` clients may wait before they are taken.
  bool Listen(const std::filesystem::path& path, int queue);
  void Close();
  bool listening() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // Waits for a client up to `timeoutMs` (-1: no limit) unless `stop` is set; a client of another
  // user (not root) is turned away. Invalid connection on time-out, stop or failure.
  PipeConnection Accept(int timeoutMs, const ManualEvent* stop = nullptr, PipeResult* why = nullptr);
  // True while the socket file still is this listener's (false once it was removed or replaced).
  bool StillOwnsPath() const;

 private:
  int fd_ = -1;
  int lock_ = -1;
  std::filesystem::path path_;
  std::uint64_t inode_ = 0;
};

// A named stop signal: the owner holds it open and sets it (or dies); others open it and wait.
class StopSignalOwner {
 public:
  explicit StopSignalOwner(std::u16string_view name);
  bool valid() const { return listener_.listening(); }
  void Set() { listener_.Close(); }

 private:
  PipeListener listener_;
};

class StopSignalWatcher {
 public:
  // False while nobody owns the signal (the owner has not started yet).
  bool Open(std::u16string_view name);
  // True when the signal was set (or its owner ended) within the time, or `quit` was set (then
  // `quitSet` says so). -1: no limit.
  bool Wait(int timeoutMs, const ManualEvent* quit = nullptr, bool* quitSet = nullptr);

 private:
  PipeConnection connection_;
};

// A named auto-reset event: the owner polls it, any process of the user sets it.
class NamedSignal {
 public:
  NamedSignal() = default;
  ~NamedSignal();
  NamedSignal(const NamedSignal&) = delete;
  NamedSignal& operator=(const NamedSignal&) = delete;
  // Creates the event (an earlier one of an ended owner is taken over).
  bool Create(std::u16string_view name);
  // True when it was set since the last take; taking resets it (several sets count as one).
  bool Take();
  // Sets the named event; false when nobody created it.
  static bool Set(std::u16string_view name);

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace plat
