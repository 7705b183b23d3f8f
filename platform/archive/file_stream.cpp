/*
 * Gives archives a buffered byte stream over one POSIX descriptor, opened for either reading or
 * writing. filePosition_ follows the descriptor, so the caller's position is worked out from it
 * and the bytes in the buffer. Written bytes may stay in the buffer until it fills up or until
 * Flush, Seek, Close or the destructor, so an error can surface in a later call than the Write
 * that supplied them.
 */
#include "platform/archive/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/archive/archive_exception.h"

namespace plat {
namespace {

// A label's tens of megabytes go through in a few hundred calls rather than thousands.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

FileStream::FileStream(std::filesystem::path path, Mode mode)
    : path_(std::move(path)), mode_(mode), buffer_(kBufferSize) {
  // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer, forever.
  const int flags = mode == Mode::read ? (O_RDONLY | O_NONBLOCK) : (O_WRONLY | O_CREAT | O_TRUNC);
  do {
    fd_ = ::open(path_.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    // Saved first, as close() may overwrite errno. The close is needed here because the destructor
    // does not run when a constructor throws.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    Fail(error);
  }
  // A directory can be opened read only, so it is refused here and not at the first read.
  if (mode == Mode::read && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    Fail(EISDIR);
  }
  length_ = static_cast<std::uint64_t>(st.st_size);
  regular_ = S_ISREG(st.st_mode);
}

FileStream::~FileStream() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (const FileException&) {
    // Nobody is left to tell; Close() is the way to see this error.
  }
  ::close(fd_);
}

void FileStream::Close() {
  if (fd_ < 0) return;
  int error = 0;
  try {
    Flush();
  } catch (const FileException& e) {
    error = e.error();
  }
  // The first error wins: a failed close is reported only if the flush succeeded.
  if (::close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
  // Cleared before Fail, so that the destructor does not close the descriptor a second time.
  fd_ = -1;
  readNext_ = readEnd_ = nullptr;  // a closed file reads nothing, not even what it read ahead
  if (error != 0) Fail(error);
}

void FileStream::Fail(int error) const { throw FileException(error, path_); }

void FileStream::CheckOpen() const {
  if (fd_ < 0) Fail(EBADF);
}

// Returns less than size only at the end of the data. With 10 bytes buffered, a request for
// 100,000 copies those 10 and reads the other 99,990 directly, as they exceed the 65,536 of the
// buffer.
std::size_t FileStream::Read(void* buffer, std::size_t size) {
  CheckOpen();
  if (mode_ != Mode::read) Fail(EBADF);
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    if (Buffered() > 0) {
      const std::size_t n = std::min(size - done, Buffered());
      std::memcpy(out + done, readNext_, n);
      Consume(n);
      done += n;
      continue;
    }
    // Large blocks go straight to the caller; small reads refill the buffer.
    const bool direct = size - done >= buffer_.size();
    std::uint8_t* target = direct ? out + done : buffer_.data();
    const std::size_t want = direct ? size - done : buffer_.size();
    ssize_t got;
    do {
      got = ::read(fd_, target, want);
    } while (got < 0 && errno == EINTR);
    if (got < 0) Fail(errno);
    if (got == 0) break;
    filePosition_ += static_cast<std::uint64_t>(got);
    if (direct) {
      done += static_cast<std::size_t>(got);
    } else {
      readNext_ = buffer_.data();
      readEnd_ = buffer_.data() + got;
    }
  }
  return done;
}

// write() may take only part of the block, so the loop goes on with the rest.
void FileStream::WriteAll(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    filePosition_ += static_cast<std::uint64_t>(n);
  }
  length_ = std::max(length_, filePosition_);
}

void FileStream::Write(const void* data, std::size_t size) {
  CheckOpen();
  if (mode_ != Mode::create) Fail(EBADF);
  if (size == 0) return;
  const auto* in = static_cast<const std::uint8_t*>(data);
  if (bufferEnd_ + size <= buffer_.size()) {
    std::memcpy(buffer_.data() + bufferEnd_, in, size);
    bufferEnd_ += size;
    return;
  }
  // Older bytes must go out first to keep the order. With 65,530 waiting, 10 more do not fit: the
  // 65,530 are written and the 10 start a new buffer.
  Flush();
  if (size >= buffer_.size()) {
    WriteAll(in, size);
  } else {
    std::memcpy(buffer_.data(), in, size);
    bufferEnd_ = size;
  }
}

void FileStream::Flush() {
  if (fd_ < 0 || mode_ != Mode::create || bufferEnd_ == 0) return;
  const std::size_t pending = bufferEnd_;
  bufferEnd_ = 0;  // a failed write is not retried: its error was reported
  WriteAll(buffer_.data(), pending);
}

// After a first read of 4 bytes that filled the buffer, the descriptor is at 65,536 with 65,532
// unread, which gives 4.
std::uint64_t FileStream::Position() const {
  if (mode_ == Mode::read) return filePosition_ - Buffered();
  return filePosition_ + bufferEnd_;
}

std::uint64_t FileStream::Length() const {
  // The maximum keeps the length when earlier bytes are overwritten: 10 bytes written at the start
  // of a 100-byte file leave it at 100.
  return mode_ == Mode::read ? length_ : std::max(length_, filePosition_ + bufferEnd_);
}

void FileStream::Seek(std::uint64_t position) {
  CheckOpen();
  // Waiting bytes belong at the old offset, so they must be written before it moves.
  Flush();
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) Fail(errno);
  filePosition_ = position;
  bufferEnd_ = 0;
  readNext_ = readEnd_ = nullptr;
}

}  // namespace plat
