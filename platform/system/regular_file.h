#pragma once
// Files a user names, opened for reading by one rule: a regular file only, opened without waiting
// (a folder, pipe, device or socket is refused, a pipe without a writer never waited on), and no
// larger than what the format that reads it allows (a sparse file of any size is refused before
// a byte of it is read).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace plat {

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// A file a user named, open for reading. When it is not open, error() says why: is_a_directory
// for a folder, operation_not_supported for a pipe, device or socket, file_too_large past `limit`
// bytes, else the open's own error (no_such_file_or_directory, permission_denied ...).
class RegularFile {
 public:
  RegularFile(const std::filesystem::path& file, std::uint64_t limit);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::error_code& error() const { return error_; }
  std::uint64_t Size() const { return size_; }
  // The open descriptor, for a library that reads one (the platform's own code only).
  int Descriptor() const { return fd_; }
  // A name of this very open file, for a library that opens files only by name: it reaches the
  // file that was checked, whatever has been put at the user's name since (through /proc, so not
  // in a process that changed its user ids, which the system then denies its own /proc entries).
  std::filesystem::path DescriptorPath() const;
  // The whole file from its start; file_too_large when it grew past the limit since it was opened.
  std::error_code ReadAll(std::string& bytes) const;
  // A stream of its own reading this same file from its start; null when none can be had.
  std::FILE* OpenStream() const;
  // Writes what the file holds into a new file `target` (made exclusively, 0600 less the mask).
  std::error_code CopyTo(const std::filesystem::path& target) const;
  // Up to `count` bytes from `offset` into `out`: how many there were (fewer at the end).
  std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0, limit_ = 0;
  std::error_code error_;
};

// ReadAll of a RegularFile: the error of the open or of the read.
std::error_code ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::uint64_t limit);

// Whether `error` is one of the rule's own refusals (a folder, no regular file, too large), as
// against an error of the open itself (a missing file, one this user may not read).
bool IsReadRefusal(const std::error_code& error);

// Why a file could not be read, in words for the user: the three refusals of the rule above in
// words of their own, any other error as the system says it.
std::string ReadRefusalReason(const std::error_code& error);

}  // namespace plat
