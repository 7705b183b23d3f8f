/*
 * Carries whole messages and simple signals between processes over Unix sockets, and between
 * threads over eventfds. PipePath maps a name to a socket file, which a PipeListener binds and a
 * PipeConnection connects to; both ends check the other's user before a connection is handed out.
 * Waits go through poll, so a ManualEvent can interrupt a send, a receive or an accept. The stop
 * signal is a connection whose end is the message, and NamedSignal uses queued datagrams as a
 * flag.
 */
#include "platform/system/message_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/base/text.h"
#include "platform/system/process.h"

namespace plat {

namespace {

// A path that does not fit with its final NUL is refused rather than cut, because a cut path would
// name another socket.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  const std::string p = path.string();
  if (p.empty() || p.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
  return true;
}

// The kernel supplies these credentials, so the peer cannot choose them. Root is accepted as well,
// and a failed query counts as a refusal.
bool PeerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == ::geteuid() || credentials.uid == 0;
}

using Clock = std::chrono::steady_clock;

// Waits for `events` on `fd` or for the stop event; the time left is tracked across signals.
PipeResult WaitReady(int fd, short events, int timeoutMs, const ManualEvent* stop) {
  // The deadline is fixed once: a 1000 ms wait interrupted by a signal after 300 ms goes on for
  // about 700 ms, not another 1000.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {stop ? stop->fd() : -1, POLLIN, 0}};
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      wait = left < 0 ? 0 : int(left);
    }
    const int n = ::poll(p, stop ? 2 : 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PipeResult::Failed;
    if (n == 0) return PipeResult::TimedOut;
    // Stop is looked at first, so it wins when the socket is ready too. The event is not read here
    // and stays set for its other waiters.
    if (stop && (p[1].revents & POLLIN)) return PipeResult::Stopped;
    // A hang-up or error counts as ready, so that the send or receive that follows finds out what
    // happened.
    if (p[0].revents & (events | POLLHUP | POLLERR)) return PipeResult::Ok;
  }
}

// Zero stands for no socket at the path. With lstat a link there is looked at itself and so gives
// zero.
std::uint64_t InodeOf(const std::filesystem::path& path) {
  struct stat s{};
  if (::lstat(path.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode)) return 0;
  return std::uint64_t(s.st_ino);
}

// There is no slash among these, so a plain name cannot leave the runtime folder. All are ASCII,
// so one unit becomes one byte in the file name.
bool IsPlainNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
         c == u'_' || c == u'.' || c == u' ';
}

}  // namespace

std::filesystem::path PipePath(std::u16string_view name) {
  const std::filesystem::path folder = UserRuntimeFolder();
  // A name that is empty, starts with a dot, exceeds 60 units or holds another character is hashed
  // instead: "a/b" becomes "pipe-" and 16 hex digits.
  bool plain = !name.empty() && name.front() != u'.' && name.size() <= 60;
  for (char16_t c : name) plain = plain && IsPlainNameChar(c);
  if (plain) return folder / ToUtf8(name);
  // FNV-1a over the UTF-16 units: the same name gives the same file in every process.
  std::uint64_t hash = 14695981039346656037ull;
  // Each unit goes in low byte first, then high byte. Both ends must keep this order to meet at
  // the same file; the multiplication wraps by design.
  for (char16_t c : name) {
    hash = (hash ^ (c & 0xFF)) * 1099511628211ull;
    hash = (hash ^ (c >> 8)) * 1099511628211ull;
  }
  char file[32];
  std::snprintf(file, sizeof file, "pipe-%016llx", static_cast<unsigned long long>(hash));
  return folder / file;
}

// ---- ManualEvent -------------------------------------------------------------------------------

ManualEvent::ManualEvent(bool initiallySet) : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (initiallySet) Set();
}

ManualEvent::~ManualEvent() {
  if (fd_ >= 0) ::close(fd_);
}

// Each call adds one to the eventfd counter, and any count above zero reads as set.
void ManualEvent::Set() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

// One read takes the whole count, however many times Set was called. The next finds zero and fails
// at once because the descriptor is non-blocking, which ends the loop.
void ManualEvent::Reset() {
  std::uint64_t value;
  while (::read(fd_, &value, sizeof value) > 0) {
  }
}

bool ManualEvent::IsSet() const { return Wait(0); }

// Polling leaves the counter alone, so a wait does not reset the event.
bool ManualEvent::Wait(int timeoutMs) const {
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

// Gives the index of a set event, or 0 when `all` are set; -1 is a time-out and -2 a bad argument
// or a failed poll.
int WaitForEvents(const ManualEvent* const* events, std::size_t count, bool all, int timeoutMs) {
  if (count == 0 || events == nullptr) return -2;
  std::vector<pollfd> fds(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (events[i] == nullptr || events[i]->fd() < 0) return -2;
    fds[i] = {events[i]->fd(), POLLIN, 0};
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Held at zero or above, since poll takes a negative time-out as wait for ever.
      left = int(std::max<std::int64_t>(0, rest.count()));
    }
    for (pollfd& p : fds) p.revents = 0;
    // For all, wait on those not yet set; an event set stays set (manual reset), so one pass
    // that finds every one set answers.
    const int n = ::poll(fds.data(), nfds_t(count), left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -2;
    if (!all) {
      // When several are set, the lowest index is returned.
      for (std::size_t i = 0; i < count; ++i)
        if (fds[i].revents & POLLIN) return int(i);
    } else if (n > 0) {
      // Sleep on the ones still unset only. The last of them may be set while this looks: when
      // none is left to sleep on, every one is set, and poll must not be asked to wait on nothing.
      bool every = true;
      // poll skips negative descriptors. With event 0 set and event 1 not, the next pass sleeps on
      // 1 alone; otherwise 0 would wake it at once, over and over. All are asked again on each
      // pass, so an event reset meanwhile is waited for again.
      for (std::size_t i = 0; i < count; ++i) {
        const bool set = events[i]->IsSet();
        fds[i].fd = set ? -1 : events[i]->fd();
        every = every && set;
      }
      if (every) return 0;
    }
    // Checked after the look at the events, so a zero time-out still gets one full pass.
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return -1;
  }
}

// ---- PipeConnection ----------------------------------------------------------------------------

PipeConnection::~PipeConnection() { Close(); }

PipeConnection& PipeConnection::operator=(PipeConnection&& other) noexcept {
  // Without this test a self-move would close the connection and lose it.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void PipeConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Any failure gives an unconnected object, which the caller tells by valid().
PipeConnection PipeConnection::Connect(const std::filesystem::path& path, int busyWaitMs) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return {};
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  // A full queue of waiting clients makes connect wait for the send time-out: the busy wait.
  timeval wait{busyWaitMs / 1000, (busyWaitMs % 1000) * 1000};
  // A zero time-out on the socket would mean no limit, so a caller that will not wait gets 1 ms.
  if (busyWaitMs <= 0) wait = {0, 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  int result;
  do result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  while (result != 0 && errno == EINTR);
  // The server's user is checked before the caller can send it anything.
  if (result != 0 || !PeerIsSameUser(fd)) {
    ::close(fd);
    return {};
  }
  // Zero takes the limit off again; it was meant for connect only.
  const timeval none{0, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
  return PipeConnection(fd);
}

PipeResult PipeConnection::Send(std::span<const std::uint8_t> message, int timeoutMs, const ManualEvent* stop) {
  if (fd_ < 0) return PipeResult::Closed;
  for (;;) {
    const PipeResult ready = WaitReady(fd_, POLLOUT, timeoutMs, stop);
    if (ready != PipeResult::Ok) return ready;
    // The socket keeps message boundaries, so a message goes whole or not at all. MSG_NOSIGNAL
    // turns a vanished peer into EPIPE instead of a SIGPIPE that could end the process.
    const ssize_t n = ::send(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == ssize_t(message.size())) return PipeResult::Ok;
    // Readiness may have passed by the time of the send, so it waits again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0 && (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)) return PipeResult::Closed;
    if (n < 0 && errno == EMSGSIZE) return PipeResult::TooLong;
    return PipeResult::Failed;
  }
}

PipeResult PipeConnection::Receive(std::span<std::uint8_t> buffer, std::size_t& received, int timeoutMs,
                                   const ManualEvent* stop) {
  // Stays zero on every result but Ok.
  received = 0;
  if (fd_ < 0) return PipeResult::Closed;
  for (;;) {
    const PipeResult ready = WaitReady(fd_, POLLIN, timeoutMs, stop);
    if (ready != PipeResult::Ok) return ready;
    iovec io{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    // recvmsg is used for its flags, which tell a cut message from one that fits.
    const ssize_t n = ::recvmsg(fd_, &header, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0 && errno == ECONNRESET) return PipeResult::Closed;
    if (n < 0) return PipeResult::Failed;
    if (n == 0) return PipeResult::Closed;
    // The kernel drops the rest of a message too long for the buffer. The next receive therefore
    // starts at the following message, not in the middle of this one.
    if (header.msg_flags & MSG_TRUNC) return PipeResult::TooLong;
    received = std::size_t(n);
    return PipeResult::Ok;
  }
}

std::uint32_t PipeConnection::PeerProcessId() const {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return 0;
  return std::uint32_t(credentials.pid);
}

// ---- PipeListener ------------------------------------------------------------------------------

PipeListener::~PipeListener() { Close(); }

bool PipeListener::Listen(const std::filesystem::path& path, int queue) {
  Close();
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  // A live server keeps its pipe (it holds the lock beside it); a socket file an ended server
  // left is replaced. No probing connection: it would queue up as a client of the live server.
  const std::string lockPath = path.string() + ".lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return false;
  // The kernel lets go of the lock when its holder dies, so the lock, not the socket file, tells
  // whether a server lives. It must be held before the unlink, or a live server would lose its
  // name.
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock);
    return false;
  }
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, queue) != 0) {
    ::close(fd);
    ::close(lock);
    return false;
  }
  fd_ = fd;
  lock_ = lock;
  path_ = path;
  // Read after bind, which creates the file, so that Close can recognise it later.
  inode_ = InodeOf(path);
  return true;
}

void PipeListener::Close() {
  if (fd_ < 0) return;
  // The file goes while the lock is still held. After the lock is released, another server may
  // have bound the same path, and its socket would be the one removed.
  if (StillOwnsPath()) ::unlink(path_.c_str());
  ::close(fd_);
  ::close(lock_);
  fd_ = lock_ = -1;
}

// False once the file was removed or something else took its name, so a stranger's file is not
// unlinked.
bool PipeListener::StillOwnsPath() const { return fd_ >= 0 && inode_ != 0 && InodeOf(path_) == inode_; }

PipeConnection PipeListener::Accept(int timeoutMs, const ManualEvent* stop, PipeResult* why) {
  PipeResult dummy;
  PipeResult& result = why ? *why : dummy;
  // One deadline covers the whole call, so refused clients do not extend it.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      left = ms < 0 ? 0 : int(ms);
    }
    result = WaitReady(fd_, POLLIN, left, stop);
    if (result != PipeResult::Ok) return {};
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // A client that gave up while queued is no failure of the listener.
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      result = PipeResult::Failed;
      return {};
    }
    // A stranger is dropped and the wait goes on; the caller does not hear of it.
    if (!PeerIsSameUser(fd)) {
      ::close(fd);
      continue;
    }
    return PipeConnection(fd);
  }
}

// ---- Stop signal -------------------------------------------------------------------------------

StopSignalOwner::StopSignalOwner(std::u16string_view name) { listener_.Listen(PipePath(name), 64); }

// The owner need not accept: a Unix connection stands as soon as it is queued, and it breaks when
// the listener closes or its process dies.
bool StopSignalWatcher::Open(std::u16string_view name) {
  connection_ = PipeConnection::Connect(PipePath(name), 0);
  return connection_.valid();
}

bool StopSignalWatcher::Wait(int timeoutMs, const ManualEvent* quit, bool* quitSet) {
  if (quitSet) *quitSet = false;
  std::uint8_t byte;
  std::size_t received;
  // Nothing is ever sent on the signal: the only way a receive ends is the owner going away.
  const PipeResult result = connection_.Receive({&byte, 1}, received, timeoutMs, quit);
  if (result == PipeResult::Stopped) {
    if (quitSet) *quitSet = true;
    return true;
  }
  // Anything but a time-out ends the wait as a stop, an error included. A watcher that is not
  // connected gets true at once.
  return result != PipeResult::TimedOut;
}

// ---- NamedSignal -------------------------------------------------------------------------------

NamedSignal::~NamedSignal() {
  // Only a successful Create sets the descriptor, so an object that failed to get the name leaves
  // the other owner's file alone.
  if (fd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(fd_);
  }
}

bool NamedSignal::Create(std::u16string_view name) {
  path_ = PipePath(name);
  sockaddr_un address;
  if (!FillAddress(path_, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Left by an owner that ended: nobody receives there any more, so it is taken over.
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Connecting a datagram socket sends nothing. It succeeds only while a socket is bound at the
    // path, and a leftover file refuses it.
    const bool live = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    // bind does not replace an existing file, so the old one must go before the second try.
    if (live || ::unlink(path_.c_str()) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return false;
    }
  }
  fd_ = fd;
  return true;
}

// Takes every queued datagram, so three Sets before one Take count as one signal, and a second
// Take gives false.
bool NamedSignal::Take() {
  bool set = false;
  std::uint8_t byte;
  while (fd_ >= 0 && ::recv(fd_, &byte, 1, MSG_DONTWAIT) >= 0) set = true;
  return set;
}

// Works from any process of the name's user without an object; false when no owner has the name.
bool NamedSignal::Set(std::u16string_view name) {
  sockaddr_un address;
  if (!FillAddress(PipePath(name), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const std::uint8_t byte = 1;
  const ssize_t n = ::sendto(fd, &byte, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // A full queue means the event is set already.
  const bool ok = n == 1 || (n < 0 && errno == EAGAIN);
  ::close(fd);
  return ok;
}

}  // namespace plat
