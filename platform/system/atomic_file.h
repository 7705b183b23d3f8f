#pragma once
// Whole-file reads, atomic replacement (temporary file and rename) and advisory file locks, shared
// by the settings store and the profile files.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace plat {

// Reads the whole file; an error code (for example no_such_file_or_directory) when it cannot.
std::error_code ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Writes `bytes` to a temporary file beside `file`, flushes it to disk and renames it over `file`,
// so that a reader sees the old or the new contents, never a mix, even when the writer dies
// half-way. An existing file keeps its permission bits; a new one gets `newMode`.
std::error_code ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      unsigned newMode = 0644);

// Removes temporary files that a writer killed before its rename left beside `file`. Call it only
// while holding the lock that writers of `file` take, or a live writer's file may go.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// An exclusive advisory lock (flock) held for the object's lifetime. The lock file is created
// when missing. A lock taken on a directory needs no extra file.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return fd_ >= 0; }
  const std::error_code& error() const { return error_; }

 private:
  int fd_ = -1;
  std::error_code error_;
};

}  // namespace plat
