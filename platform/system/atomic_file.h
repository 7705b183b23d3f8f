#pragma once
// Whole-file reads, atomic replacement (temporary file and rename) and advisory file locks, shared
// by the settings store and the profile files.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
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

// Who a file is (device and inode), for a later look at its name to compare.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// ReadRegularFile for a file about to be replaced: a link at the name is never followed
// (too_many_symbolic_link_levels), and a root run takes only a file of the owner of its folder
// (permission_denied), so that nothing root or another user could read reaches a file that user
// owns. `read` says which file was read.
std::error_code ReadFileToReplace(const std::filesystem::path& file, std::string& bytes, FileIdentity* read);
// The file now at the name, the name itself looked at (a link there is the link); nullopt when
// nothing is there or it cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// The one way this system saves a file: the new contents go to a temporary file with a unique
// name beside the target, created exclusively (a link planted at any name is never followed),
// and take the target's place by a rename once complete and on disk (file and folder flushed),
// so that a reader sees the old or the new contents, never a mix, even when the writer dies
// half-way. Who may read the file is the `access` asked for (SaveAccess).
// A root run gives a new file to the owner of a folder of another user's (GiveToFolderOwner) and a
// replacement to the owner of what it replaces. Destroyed without Commit, the temporary file is
// removed and the target is untouched. The temporary file is locked while its writer lives; each
// new save removes the target's temporaries that a killed writer left behind.
// Who may read a saved file. A user's own file (a label, a data file, an export) is made 0600, and
// one that exists keeps its bits, as the user set them. A private file of the programs' (settings,
// lists, links) is made 0600 and closed to others even where an older one was open. A shared file
// (machine settings, profiles a setup shares) is made 0644. The user's file-creation mask applies
// to every new file.
enum class SaveAccess { UserFile, Private, Shared };

class AtomicSave {
 public:
  explicit AtomicSave(std::filesystem::path target, SaveAccess access = SaveAccess::UserFile);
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
  SaveAccess access_;
  int fd_ = -1;
  std::error_code error_;
};

// One whole file saved with AtomicSave.
std::error_code ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      SaveAccess access = SaveAccess::UserFile);
// The same for contents made from what ReadFileToReplace read (`read`; nullopt when nothing was
// at the name): operation_canceled, with the file left as it is, when another hand put something
// else at the name meanwhile.
std::error_code ReplaceFileRead(const std::filesystem::path& file, std::string_view bytes,
                                const std::optional<FileIdentity>& read,
                                SaveAccess access = SaveAccess::UserFile);

// Removes temporary files that a writer killed before its rename left beside `file`: those of
// this user that no living writer holds locked.
void RemoveStaleTemporaries(const std::filesystem::path& file);

class BoundedLock;

// A log's lock is held for one entry's write only; an entry that cannot have it within this is
// skipped rather than waited for.
inline constexpr std::chrono::milliseconds kLogLockWait{500};

// A log file open to be added to in place: made when missing, never truncated, a link at its
// name never followed, nothing but a regular file taken. It is held under an exclusive lock while
// the object lives (waited for `wait` at most: then it is not open), so writers of other
// processes wait and no entry is split. The log is private: made 0600, and one of this user's left
// open to others is closed; a root run gives one it made to the owner of a folder of another user's.
// Nothing waits for the disk: an entry is handed to the system as any appended line is. A write
// the disk takes only in part (full disk, quota, file-size limit) is undone: the file is left as
// it was, so that no torn entry stays and none is glued onto one.
class LogFileWriter {
 public:
  explicit LogFileWriter(const std::filesystem::path& file, std::chrono::milliseconds wait = kLogLockWait);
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
  std::unique_ptr<BoundedLock> lock_;  // on the log file itself
  int fd_ = -1;
};

// Appends one whole line to a log file (a LogFileWriter); `header` goes first when the file is
// empty. False when the file cannot be written.
bool AppendLogLine(const std::filesystem::path& file, std::string_view header, std::string_view line);

// How long a taker of a BoundedLock waits for its holder unless told otherwise.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// An exclusive advisory lock (flock) on a private lock file, held for the object's lifetime and
// waited for no longer than `budget`, so that a holder that stopped or hangs never freezes the
// others. The wait wakes as the holder lets go, and takers get the lock in the order they came,
// so that no writer is passed over while others take turns. The lock file is made 0600 when
// missing and stays (removed, two takers could lock two files of one name); only a regular file
// of this user's with no second name is taken at its name, so nobody else can hold the lock: a
// link, a pipe, a hard link or another user's file at the name is refused (permission_denied, or
// too_many_symbolic_link_levels for a link). A root run takes the one it gave to the owner of the
// folder too, and changes the mode or owner of none it found. A holder kept it past the budget,
// or past an earlier taker's budget within the thread's LockWaitScope: device_or_resource_busy.
class BoundedLock {
 public:
  explicit BoundedLock(const std::filesystem::path& lockFile, std::chrono::milliseconds budget = kLockWait);
  ~BoundedLock();
  BoundedLock(const BoundedLock&) = delete;
  BoundedLock& operator=(const BoundedLock&) = delete;

  bool locked() const { return fd_ >= 0; }
  const std::error_code& error() const { return error_; }
  // The lock file, for a message that names what stands in the way.
  const std::filesystem::path& file() const { return file_; }

 private:
  friend class LogFileWriter;  // writes the log through the descriptor it locked
  std::filesystem::path file_;
  int fd_ = -1;
  std::error_code error_;
};

// While one lives on a thread, that thread's work is one operation of the user's (a command, a
// press, the open of a file): a lock one of its takers found held past the budget is refused at
// once to the operation's later takers, so that a holder that hangs costs the operation one wait
// rather than one for each change it makes. Nested scopes belong to the outermost.
class LockWaitScope {
 public:
  LockWaitScope();
  ~LockWaitScope();
  LockWaitScope(const LockWaitScope&) = delete;
  LockWaitScope& operator=(const LockWaitScope&) = delete;
};

// The lock file that stands for `file`: ".<name>.lock" in the file's folder. A lock keyed on the
// file, not on the environment of the process that takes it.
std::filesystem::path LockFileBeside(const std::filesystem::path& file);

// Called when a taker of a BoundedLock finds it held, before it waits, with the budget; the taker
// then waits for what the hook gives back. A test lets the holder go here, or gives zero for a
// wait that runs its course at once, without a clock. Null takes the hook away.
using LockWaitHook = std::chrono::milliseconds (*)(std::chrono::milliseconds budget);
void SetLockWaitHook(LockWaitHook hook);

// Gives what a root run has just made in `folder` (the open file or folder `fd`, never one it
// found) to the folder's owner when another user owns the folder: a root run that kept a user's
// HOME (sudo -E) leaves nothing there that the user's own runs cannot read, replace or lock. Does
// nothing in any other run.
void GiveToFolderOwner(int fd, const std::filesystem::path& folder);
// The same for a folder held open (`folderFd`).
void GiveToFolderOwner(int fd, int folderFd);

}  // namespace plat
