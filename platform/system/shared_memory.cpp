#include "shared_memory.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/base/text.h"
#include "platform/system/process.h"

namespace plat {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The name as a file name: "tavik-<uid>-" and the UTF-8 name with every byte outside
// [A-Za-z0-9._-] as %XX, so that no name can reach another folder.
std::string EscapedName(std::u16string_view name) {
  std::string out = "tavik-" + std::to_string(::getuid()) + "-";
  for (const unsigned char c : ToUtf8(name)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
      out.push_back(char(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

bool OwnedByUs(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_uid == ::getuid();
}

// Opens (creating) a lock file in the runtime folder; -1 with errno set on failure.
int OpenLockFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (!OwnedByUs(fd)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

int FlockRetry(int fd, int operation) {
  int r;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

// Holds the lock that makes opening and closing a block one step for all processes.
class Guard {
 public:
  explicit Guard(const std::string& path) : fd_(OpenLockFile(path)) {
    if (fd_ >= 0 && FlockRetry(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Guard() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Fields of /proc/<pid>/stat after the command name, which may itself hold blanks and ')'.
bool ReadStat(pid_t pid, char& state, std::uint64_t& startTime) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  FILE* f = std::fopen(path, "re");
  if (!f) return false;
  char buffer[1024];
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  const std::string_view text(buffer, n);
  const std::size_t close = text.rfind(')');
  if (close == std::string_view::npos || close + 2 >= text.size()) return false;
  state = text[close + 2];
  // After the name: field 3 is the state, field 22 the start time; 19 blanks separate them.
  std::size_t pos = close + 2;
  for (int field = 3; field < 22; ++field) {
    pos = text.find(' ', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
  }
  startTime = std::strtoull(text.data() + pos, nullptr, 10);
  return true;
}

}  // namespace

NamedLock::NamedLock(std::u16string_view name) {
  const std::string folder = UserRuntimeFolder().native();
  fd_ = folder.empty() ? -1 : OpenLockFile(folder + "/" + EscapedName(name) + ".lock");
  if (fd_ < 0) error_ = LastError();
}

NamedLock::~NamedLock() {
  if (fd_ >= 0) ::close(fd_);
}

void NamedLock::lock() {
  threads_.lock();
  if (fd_ >= 0) FlockRetry(fd_, LOCK_EX);
}

bool NamedLock::try_lock() {
  if (fd_ < 0 || !threads_.try_lock()) return false;
  if (FlockRetry(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  threads_.unlock();
  return false;
}

bool NamedLock::try_lock_for(std::chrono::milliseconds wait) {
  // flock has no time limit of its own: it is tried again every few milliseconds until then.
  const auto until = std::chrono::steady_clock::now() + wait;
  if (fd_ < 0 || !threads_.try_lock_until(until)) return false;
  for (;;) {
    if (FlockRetry(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  threads_.unlock();
  return false;
}

void NamedLock::unlock() {
  if (fd_ >= 0) FlockRetry(fd_, LOCK_UN);
  threads_.unlock();
}

void NamedLock::RemoveFiles(std::u16string_view name) {
  const std::string folder = UserRuntimeFolder().native();
  if (folder.empty()) return;
  const std::string base = folder + "/" + EscapedName(name);
  for (const char* suffix : {".lock", ".shm-lock", ".shm"}) ::unlink((base + suffix).c_str());
}

std::unique_ptr<SharedMemory> SharedMemory::Open(std::u16string_view name, std::size_t size, bool* created,
                                                 std::error_code* error) {
  if (created) *created = false;
  auto fail = [&](std::error_code ec) -> std::unique_ptr<SharedMemory> {
    if (error) *error = ec;
    return nullptr;
  };
  if (size == 0) return fail(std::make_error_code(std::errc::invalid_argument));
  std::unique_ptr<SharedMemory> block(new SharedMemory());
  const std::string escaped = EscapedName(name);
  const std::string folder = UserRuntimeFolder().native();
  if (folder.empty()) return fail(LastError());
  block->shmName_ = folder + "/" + escaped + ".shm";
  block->guardFile_ = folder + "/" + escaped + ".shm-lock";
  Guard guard(block->guardFile_);
  if (!guard.ok()) return fail(LastError());

  bool fresh = true;
  int fd = ::open(block->shmName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    fresh = false;
    fd = ::open(block->shmName_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return fail(LastError());
  block->fd_ = fd;
  if (!OwnedByUs(fd)) return fail(std::make_error_code(std::errc::permission_denied));
  // Every holder keeps a shared lock on the block; getting an exclusive one means nobody holds
  // it any more, because all its holders died, and it starts afresh as Windows would.
  const bool reused = !fresh && FlockRetry(fd, LOCK_EX | LOCK_NB) == 0;
  if (reused) fresh = true;
  if (fresh) {
    // A block left by holders that died is emptied first; a file just made is empty already, and
    // truncating it to nothing would have ext4 write it out and wait for the disk at its close.
    if ((reused && ::ftruncate(fd, 0) != 0) || ::ftruncate(fd, off_t(size)) != 0) return fail(LastError());
  } else {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(LastError());
    if (std::size_t(st.st_size) < size) return fail(std::make_error_code(std::errc::invalid_argument));
  }
  if (FlockRetry(fd, LOCK_SH) != 0) return fail(LastError());
  void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (address == MAP_FAILED) return fail(LastError());
  block->address_ = address;
  block->size_ = size;
  if (created) *created = fresh;
  return block;
}

SharedMemory::~SharedMemory() {
  if (fd_ < 0) return;
  Guard guard(guardFile_);
  if (address_) ::munmap(address_, size_);
  if (guard.ok() && FlockRetry(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(shmName_.c_str());
  ::close(fd_);
}

ProcessIdentity ProcessIdentity::Current() { return Of(::getpid()); }

ProcessIdentity ProcessIdentity::Of(pid_t pid) {
  char state = 0;
  std::uint64_t start = 0;
  if (pid <= 0 || !ReadStat(pid, state, start)) return {std::int32_t(pid), 0};
  return {std::int32_t(pid), start};
}

bool ProcessIdentity::IsAlive() const {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  char state = 0;
  std::uint64_t start = 0;
  if (!ReadStat(pid, state, start)) return false;
  if (state == 'Z' || state == 'X') return false;
  return startTime == 0 || start == startTime;
}

}  // namespace plat
