#pragma once
// The two errors of reading and writing stored data. Opening code reports them to the user by
// their cause, so the cause numbers are fixed.

#include <filesystem>
#include <stdexcept>

namespace plat {

enum class ArchiveCause : int {
  none = 0,
  generic = 1,    // also: objects nested deeper than a reader can follow
  readOnly = 2,   // writing into an archive that loads
  endOfFile = 3,  // the data ends early, or a count or length promises more than is left
  writeOnly = 4,  // reading from an archive that stores
  badIndex = 5,   // a reference to nothing, to a class, or to an object that is owned already
  badClass = 6,   // an unknown class name, or an object of a class the reader did not ask for
  badSchema = 7,  // a stored schema the class does not accept
};

class ArchiveException : public std::runtime_error {
 public:
  explicit ArchiveException(ArchiveCause cause);
  ArchiveCause cause() const { return cause_; }

 private:
  ArchiveCause cause_;
};

// A failed open, read, write or close of a disk file. error() is the errno value.
class FileException : public std::runtime_error {
 public:
  FileException(int error, std::filesystem::path fileName);
  int error() const { return error_; }
  const std::filesystem::path& fileName() const { return fileName_; }

 private:
  int error_;
  std::filesystem::path fileName_;
};

}  // namespace plat
