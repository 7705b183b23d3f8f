#include "atomic_file.h"

#include "platform/system/regular_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

constexpr std::string_view kTempMarker = ".tmp-";

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t CreationMask() {
  std::string status;
  if (!ReadWholeFile("/proc/self/status", status)) {
    if (const auto at = status.find("\nUmask:"); at != std::string::npos) {
      return mode_t(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
    }
  }
  return 022;
}

}  // namespace

std::FILE* CreateTemporaryFile(std::string_view prefix, std::filesystem::path* path) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  std::string name = (folder / (std::string(prefix) + "XXXXXX")).string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w+b");
  if (!file) {
    ::close(fd);
    ::unlink(name.c_str());
    return nullptr;
  }
  *path = name;
  return file;
}

namespace {

// Reads what is left of an open file into `bytes` and closes it.
std::error_code ReadOpenFile(int fd, std::string& bytes) {
  // A file of known size is read straight into room for all of it, not grown by copying; a file
  // that turns out longer (or has no size: a pipe) goes on growing as it is read.
  struct stat info{};
  std::size_t room = 65536;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) room = std::size_t(info.st_size) + 1;
  std::size_t got = 0;
  for (;;) {
    if (bytes.size() - got == 0) bytes.resize(std::max(room, 2 * bytes.size()));
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const auto ec = LastError();
      ::close(fd);
      bytes.clear();
      return ec;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  bytes.resize(got);
  return {};
}

}  // namespace

std::error_code ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastError();
  return ReadOpenFile(fd, bytes);
}

std::error_code ReadRegularFile(const std::filesystem::path& file, std::string& bytes) {
  return ReadRegularFile(file, bytes, kNoSizeLimit);
}

namespace {
// The folder a name lies in.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}
}  // namespace

std::error_code ReadFileToReplace(const std::filesystem::path& file, std::string& bytes, FileIdentity* read) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return LastError();
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::operation_not_supported);
  }
  // A root run writes what it read into a file of the folder's owner: only that owner's file is
  // read, never one planted there as a second name of root's or another user's.
  struct stat folder{};
  if (::geteuid() == 0 && (::stat(FolderOf(file).c_str(), &folder) != 0 || info.st_uid != folder.st_uid)) {
    ::close(fd);
    return std::make_error_code(std::errc::permission_denied);
  }
  *read = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
  return ReadOpenFile(fd, bytes);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
  struct stat info{};
  if (::lstat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

AtomicSave::AtomicSave(std::filesystem::path target, SaveAccess access)
    : target_(std::move(target)), access_(access) {
  // The temporary file stays locked while this writer lives, so that a later save of the target
  // can tell the leftovers of a killed writer (unlocked) from a save in progress. A sweeper may
  // take the new name between its creation and our lock: then it is gone and we take another.
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary_ = target_.native();
    // mkostemp creates with O_EXCL: an existing name, a planted link included, is never opened.
    temporary_.append(kTempMarker).append("XXXXXX");
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error_ = LastError();
      return;
    }
    struct stat st {};
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::fstat(fd_, &st) == 0 && st.st_nlink > 0) break;
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) {
    error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
    return;
  }
  RemoveStaleTemporaries(target_);
}

AtomicSave::~AtomicSave() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

std::error_code AtomicSave::Write(std::string_view bytes) {
  if (!error_ && !WriteAll(fd_, bytes)) error_ = LastError();
  return error_;
}

std::error_code AtomicSave::Commit() { return Finish(target_, true); }

std::error_code AtomicSave::CommitAsNew(const std::filesystem::path& name) { return Finish(name, false); }

namespace {
// Gives the temporary file `name` only when nothing has it; file systems without the exclusive
// rename take a hard link instead, which is exclusive as well.
bool RenameExclusive(const std::string& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}
}  // namespace

std::error_code AtomicSave::Finish(const std::filesystem::path& name, bool replace) {
  if (error_) return error_;
  // The target itself is looked at, not what a link there points to: the rename replaces the
  // name, never a file elsewhere.
  struct stat existing {};
  const bool regular = replace && ::lstat(name.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // A new file gets the mode asked for, less what the user's mask takes away, as open() would.
  const mode_t newMode = access_ == SaveAccess::Shared ? 0644 : 0600;
  mode_t mode = regular ? (existing.st_mode & 07777) : (newMode & ~CreationMask());
  if (access_ == SaveAccess::Private) mode &= ~mode_t(077);
  const auto folder = FolderOf(name);
  // The temporary is the root run's own (made exclusively): a replacement keeps the owner of what
  // it replaces, so that nothing of root's or another user's passes to the folder's owner; only a
  // new file goes to that owner.
  if (regular && ::geteuid() == 0) (void)::fchown(fd_, existing.st_uid, existing.st_gid);
  else GiveToFolderOwner(fd_, folder);
  std::error_code ec;
  if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) ec = LastError();
  // Renamed while still open and locked, so that no sweeper takes it for a leftover.
  if (!ec && !replace && !RenameExclusive(temporary_, name)) {
    // A name taken is no failure of the contents: they wait for the next name.
    if (errno == EEXIST) return std::make_error_code(std::errc::file_exists);
    ec = LastError();
  }
  if (!ec && replace && ::rename(temporary_.c_str(), name.c_str()) != 0) ec = LastError();
  if (::close(fd_) != 0 && !ec) ec = LastError();
  fd_ = -1;
  if (ec) {
    ::unlink(temporary_.c_str());
    error_ = ec;
    return ec;
  }
  // The rename is durable only once the folder itself is on disk.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

std::error_code ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, SaveAccess access) {
  AtomicSave save(file, access);
  if (save.Write(bytes)) return save.error();
  return save.Commit();
}

std::error_code ReplaceFileRead(const std::filesystem::path& file, std::string_view bytes,
                                const std::optional<FileIdentity>& read, SaveAccess access) {
  AtomicSave save(file, access);
  if (save.Write(bytes)) return save.error();
  if (IdentityOf(file) != read) return std::make_error_code(std::errc::operation_canceled);
  return save.Commit();
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::error_code ec;
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string prefix = file.filename().native() + std::string(kTempMarker);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().native();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only a regular file that no living writer holds locked is a leftover; a link is never
    // followed, and what another user owns is left alone.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(entry.path().c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      ::unlink(entry.path().c_str());
    }
    ::close(fd);
  }
}

LogFileWriter::LogFileWriter(const std::filesystem::path& file, std::chrono::milliseconds wait)
    : lock_(std::make_unique<BoundedLock>(file, wait)) {
  // The lock is the log's own: taken on the file itself, which it makes when missing, private,
  // and only when it is a regular file of this user's (never through a link, never waiting on a
  // pipe at the name).
  // The file written is the one locked, never what another hand put at the name since.
  if (lock_->locked()) fd_ = ::fcntl(lock_->fd_, F_DUPFD_CLOEXEC, 0);
}

LogFileWriter::~LogFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t LogFileWriter::Size() const {
  struct stat s {};
  return fd_ >= 0 && ::fstat(fd_, &s) == 0 ? std::uint64_t(s.st_size) : 0;
}

bool LogFileWriter::Append(std::string_view bytes) { return WriteAt(Size(), bytes); }

namespace {
bool WriteAllAt(int fd, std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
    offset += std::uint64_t(n);
  }
  return true;
}
}  // namespace

bool LogFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return false;
  // What the write covers of the file as it is, put back with the old size when the disk takes
  // the write only in part: a torn entry would stay, and the next one be glued onto it.
  const std::uint64_t size = Size();
  const std::string covered = offset < size ? ReadAt(offset, std::size_t(std::min<std::uint64_t>(bytes.size(), size - offset))) : std::string();
  if (WriteAllAt(fd_, offset, bytes)) return true;
  const int error = errno;
  WriteAllAt(fd_, offset, covered);
  if (Size() > size) (void)::ftruncate(fd_, off_t(size));
  errno = error;
  return false;
}

std::string LogFileWriter::ReadAt(std::uint64_t offset, std::size_t count) const {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (fd_ >= 0 && got < count) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, count - got, off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

bool AppendLogLine(const std::filesystem::path& file, std::string_view header, std::string_view line) {
  LogFileWriter log(file);
  if (!log.IsOpen()) return false;
  return log.Append(log.Size() == 0 ? std::string(header).append(line) : std::string(line));
}

namespace {

std::atomic<LockWaitHook> g_lockWaitHook{nullptr};

// The lock files found held past a budget within the thread's operation (LockWaitScope).
struct WaitScopeState {
  int depth = 0;
  std::vector<std::filesystem::path> held;
};
thread_local WaitScopeState t_waitScope;

// The signal that ends a lock's wait: its handler does nothing and the call it interrupts is not
// restarted, so that a blocking flock returns once the timer fires.
int WaitEndSignal() {
  static const int number = [] {
    const int n = SIGRTMIN + 4;
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ::sigaction(n, &action, nullptr);
    return n;
  }();
  return number;
}

// Waits for the lock of `fd` at most `budget` in a blocking flock: the kernel hands the lock on as
// its holder lets go, to the takers in the order they came, where tries at intervals would lose
// it to whoever happens to try first. A timer of this thread's ends the wait; it fires again every
// few milliseconds after the budget in case the first came just before the flock began.
std::error_code WaitForLock(int fd, std::chrono::milliseconds budget) {
  const int signal = WaitEndSignal();
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = signal;
  event._sigev_un._tid = ::gettid();
  timer_t timer{};
  if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return LastError();
  sigset_t only{}, before{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, &before);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  itimerspec when{};
  when.it_value.tv_sec = budget.count() / 1000;
  when.it_value.tv_nsec = long(budget.count() % 1000) * 1000000;
  when.it_interval.tv_nsec = 5000000;
  std::error_code result;
  if (::timer_settime(timer, 0, &when, nullptr) != 0) result = LastError();
  while (!result && ::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) result = LastError();
    else if (std::chrono::steady_clock::now() >= deadline) result = std::make_error_code(std::errc::device_or_resource_busy);
  }
  // No signal of the timer's is left to break a later call of this thread.
  ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
  ::timer_delete(timer);
  const timespec now{};
  while (::sigtimedwait(&only, nullptr, &now) == signal) {
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return result;
}

}  // namespace

void SetLockWaitHook(LockWaitHook hook) { g_lockWaitHook = hook; }

LockWaitScope::LockWaitScope() { ++t_waitScope.depth; }

LockWaitScope::~LockWaitScope() {
  if (--t_waitScope.depth == 0) t_waitScope.held.clear();
}

std::filesystem::path LockFileBeside(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().native() + ".lock");
}

BoundedLock::BoundedLock(const std::filesystem::path& lockFile, std::chrono::milliseconds budget) : file_(lockFile) {
  // Made exclusively when missing, so that what this run made is told from what it found; opened
  // without waiting, as a pipe planted at the name would hold the open.
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  bool made = false;
  for (int attempt = 0; fd_ < 0 && attempt < 4; ++attempt) {
    fd_ = ::open(lockFile.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    made = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(lockFile.c_str(), kFlags);
    if (fd_ < 0 && errno != ENOENT) break;  // a file found and gone again is made anew
  }
  if (fd_ < 0) {
    error_ = LastError();
    return;
  }
  const auto folder = FolderOf(lockFile);
  struct stat st {};
  if (made) {
    GiveToFolderOwner(fd_, folder);
  } else {
    // A found one is taken only as the lock file itself (one name, a regular file) of this user's,
    // or, for a root run, of the folder's owner it was given to; a root run changes nothing of it.
    struct stat owner {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    const bool given = ::geteuid() == 0 && ::stat(folder.c_str(), &owner) == 0 && st.st_uid == owner.st_uid;
    if (!regular || (st.st_uid != ::geteuid() && !given)) {
      ::close(fd_);
      fd_ = -1;
      error_ = std::make_error_code(std::errc::permission_denied);
      return;
    }
    if (::geteuid() != 0 && (st.st_mode & 077) != 0) ::fchmod(fd_, st.st_mode & 0600);
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    std::error_code ec = LastError();
    if (errno == EWOULDBLOCK) {
      auto& held = t_waitScope.held;
      const bool refused = t_waitScope.depth > 0 && std::find(held.begin(), held.end(), lockFile) != held.end();
      if (const LockWaitHook hook = g_lockWaitHook.load(); hook && !refused) budget = hook(budget);
      ec = refused || budget.count() <= 0 ? std::make_error_code(std::errc::device_or_resource_busy)
                                          : WaitForLock(fd_, budget);
      if (!ec) return;
      if (ec == std::errc::device_or_resource_busy && t_waitScope.depth > 0 && !refused) held.push_back(lockFile);
    }
    error_ = ec;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

BoundedLock::~BoundedLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

void GiveToFolderOwner(int fd, const std::filesystem::path& folder) {
  if (::geteuid() != 0 || fd < 0) return;
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  GiveToFolderOwner(fd, folderFd);
  ::close(folderFd);
}

void GiveToFolderOwner(int fd, int folderFd) {
  if (::geteuid() != 0 || fd < 0) return;
  struct stat owner {}, made {};
  if (::fstat(folderFd, &owner) != 0 || owner.st_uid == 0 || ::fstat(fd, &made) != 0) return;
  if (made.st_uid != owner.st_uid || made.st_gid != owner.st_gid) (void)::fchown(fd, owner.st_uid, owner.st_gid);
}

}  // namespace plat
