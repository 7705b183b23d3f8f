// Files a user names, opened for reading only when they are regular files within a size bound.
#include "platform/system/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
// Take this straight after the failing call: a later call such as close may put its own value in
// errno.
std::error_code LastError() { return {errno, std::generic_category()}; }
}  // namespace

// The object ends up either holding a descriptor with error_ clear, or with fd_ at -1 and error_
// set; the other methods rely on fd_ alone to tell which.
RegularFile::RegularFile(const std::filesystem::path& file, std::uint64_t limit) : limit_(limit) {
  // Opened without waiting: a pipe without a writer would otherwise hold the open for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error_ = LastError();
    return;
  }
  struct stat info{};
  // The checks ask the open descriptor, not the path, so they speak of the very file that is read
  // later, even if the name is given to another file meanwhile.
  if (::fstat(fd, &info) != 0) error_ = LastError();
  else if (S_ISDIR(info.st_mode)) error_ = std::make_error_code(std::errc::is_a_directory);
  else if (!S_ISREG(info.st_mode)) error_ = std::make_error_code(std::errc::operation_not_supported);
  else if (std::uint64_t(info.st_size) > limit) error_ = std::make_error_code(std::errc::file_too_large);
  if (error_) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = std::uint64_t(info.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Descriptor 5 gives /proc/self/fd/5. The name holds only while this object lives, since the
// number may be given out again once it is closed.
std::filesystem::path RegularFile::DescriptorPath() const {
  return std::filesystem::path("/proc/self/fd") / std::to_string(fd_);
}

// Reads with pread at its own offset, so neither earlier calls nor a stream from OpenStream change
// where it starts.
std::error_code RegularFile::ReadAll(std::string& bytes) const {
  bytes.clear();
  if (fd_ < 0) return error_;
  // Room for the size it had when opened; a file that grows meanwhile is read on, up to the limit.
  bytes.resize(std::size_t(size_) + 1);
  std::size_t got = 0;
  for (;;) {
    // A full buffer may mean more bytes follow. With a limit of 100 and a size of 60 the buffer
    // goes from 61 to min(101, 122) = 101 bytes; filling even the 101st proves the file too large.
    if (got == bytes.size()) {
      if (got > limit_) {
        bytes.clear();
        return std::make_error_code(std::errc::file_too_large);
      }
      // Adding 1 to kNoSizeLimit would wrap to 0 and shrink the buffer to nothing.
      const std::uint64_t past = limit_ == kNoSizeLimit ? limit_ : limit_ + 1;
      bytes.resize(std::size_t(std::min<std::uint64_t>(past, 2 * std::uint64_t(bytes.size()))));
    }
    const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, off_t(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::error_code ec = LastError();
      bytes.clear();
      return ec;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  if (got > limit_) {
    bytes.clear();
    return std::make_error_code(std::errc::file_too_large);
  }
  // Cuts off the spare room; a file that shrank since the open gives its shorter content without
  // an error.
  bytes.resize(got);
  return {};
}

std::FILE* RegularFile::OpenStream() const {
  if (fd_ < 0) return nullptr;
  // The stream gets its own descriptor, so fclose on it leaves fd_ open for this object.
  const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  std::FILE* stream = ::fdopen(copy, "rb");
  // A failed fdopen does not take over the descriptor, so it is closed here; after success only
  // fclose may close it.
  if (stream == nullptr) ::close(copy);
  // The copy shares the position: start where a new stream does.
  else if (std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

// Fails when anything is already at the target, a symbolic link included. After a later error the
// part written so far stays there for the caller to deal with.
std::error_code RegularFile::CopyTo(const std::filesystem::path& target) const {
  if (fd_ < 0) return error_;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) return LastError();
  char buffer[65536];
  std::uint64_t at = 0;
  std::error_code error;
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = LastError();
    if (n <= 0) break;
    // One write may take fewer bytes than asked, so the rest is offered again from where it
    // stopped.
    for (ssize_t written = 0; written < n && !error;) {
      const ssize_t w = ::write(out, buffer + written, std::size_t(n - written));
      if (w < 0 && errno != EINTR) error = LastError();
      if (w > 0) written += w;
    }
    if (error) break;
    at += std::uint64_t(n);
  }
  // Some file systems report a failed write only at close; an error found earlier is kept, being
  // nearer to the cause.
  if (::close(out) != 0 && !error) error = LastError();
  return error;
}

// A count below the one asked for means the end, a read error or a file that is not open; the
// caller cannot tell these apart.
std::size_t RegularFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) const {
  std::size_t got = 0;
  while (fd_ >= 0 && got < count) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(out) + got, count - got, off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  return got;
}

std::error_code ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::uint64_t limit) {
  const RegularFile open(file, limit);
  if (!open.IsOpen()) {
    bytes.clear();
    return open.error();
  }
  return open.ReadAll(bytes);
}

bool IsReadRefusal(const std::error_code& error) {
  return error == std::errc::is_a_directory || error == std::errc::operation_not_supported ||
         error == std::errc::file_too_large;
}

// Has words for the same three errors as IsReadRefusal; a new refusal needs a line in both.
std::string ReadRefusalReason(const std::error_code& error) {
  if (error == std::errc::is_a_directory) return "It is a folder, not a file.";
  if (error == std::errc::operation_not_supported)
    return "It is not a regular file (a pipe, a device or a socket), so it is not read.";
  if (error == std::errc::file_too_large) return "It is larger than a file of this kind may be.";
  return error.message();
}

}  // namespace plat
