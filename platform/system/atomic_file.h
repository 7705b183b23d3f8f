#pragma once
// Whole-file reads, atomic replacement (temporary file and rename) and advisory file locks, shared
// by the settings store and the profile files.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace plat {

// A new file of a unique name "<prefix>XXXXXX" in the system's temporary folder, created exclusively
// and opened for reading and writing; null when it cannot be made. Its name goes to `path`; the
// caller closes it and removes it.
std::FILE* CreateTemporaryFile(std::string_view prefix, std::filesystem::path* path);

// Reads the whole file; an error code (for example no_such_file_or_directory) when it cannot.
std::error_code ReadWholeFile(const std::filesystem::path& file, std::string& bytes);
// The same for a file that must be a regular one (a data file a program reads): a folder gives
// is_a_directory, a pipe, device or socket operation_not_supported, without waiting on it.
std::error_code ReadRegularFile(const std::filesystem::path& file, std::string& bytes);

// The one way this system saves a file: the new contents go to a temporary file with a unique
// name beside the target, created exclusively (a link planted at any name is never followed),
// and take the target's place by a rename once complete and on disk (file and folder flushed),
// so that a reader sees the old or the new contents, never a mix, even when the writer dies
// half-way. An existing target keeps its permission bits; a new one gets `newMode` less the
// user's file-creation mask. A private save (`newMode` grants group and others nothing) also takes
// their bits from an existing target, so a file that holds the user's data never stays readable. Destroyed without Commit, the temporary file is removed and the
// target is untouched. The temporary file is locked while its writer lives; each new save
// removes the target's temporaries that a killed writer left behind.
class AtomicSave {
 public:
  explicit AtomicSave(std::filesystem::path target, unsigned newMode = 0644);
  ~AtomicSave();
  AtomicSave(const AtomicSave&) = delete;
  AtomicSave& operator=(const AtomicSave&) = delete;

  // The error of creating the temporary file or of the first failed write; empty when none.
  const std::error_code& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }

  std::error_code Write(std::string_view bytes);
  std::error_code Commit();
  // Like Commit, but under `name` (in the target's folder) and never replacing what has that
  // name: when anything has it, file_exists comes back and the contents wait for another name.
  // Two writers, in one process or in two, never take one name.
  std::error_code CommitAsNew(const std::filesystem::path& name);

 private:
  std::error_code Finish(const std::filesystem::path& name, bool replace);

  std::filesystem::path target_;
  std::string temporary_;
  unsigned newMode_;
  int fd_ = -1;
  std::error_code error_;
};

// One whole file saved with AtomicSave.
std::error_code ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      unsigned newMode = 0644);

// Removes temporary files that a writer killed before its rename left beside `file`: those of
// this user that no living writer holds locked.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// A log file open to be added to in place: made when missing, never truncated, a link at its
// name never followed, nothing but a regular file taken. It is held under an exclusive lock while
// the object lives, so writers of other processes wait and no entry is split. The log is
// private: made 0600, and one of this user's left open to others is closed. Nothing waits for the
// disk: an entry is handed to the system as any appended line is.
class LogFileWriter {
 public:
  explicit LogFileWriter(const std::filesystem::path& file);
  ~LogFileWriter();
  LogFileWriter(const LogFileWriter&) = delete;
  LogFileWriter& operator=(const LogFileWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const;
  bool Append(std::string_view bytes);
  // Overwrites from `offset` on (a log that is a ring); the file grows when it reaches the end.
  bool WriteAt(std::uint64_t offset, std::string_view bytes);
  // Up to `count` bytes from `offset`; fewer at the end of the file.
  std::string ReadAt(std::uint64_t offset, std::size_t count) const;

 private:
  int fd_ = -1;
};

// Appends one whole line to a log file (a LogFileWriter); `header` goes first when the file is
// empty. False when the file cannot be written.
bool AppendLogLine(const std::filesystem::path& file, std::string_view header, std::string_view line);

// An exclusive advisory lock (flock) held for the object's lifetime. The lock file is created
// when missing; a link planted at its name is not followed (the lock then fails). A lock taken
// on a directory needs no extra file.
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
