#pragma once
// A disk file for archives: label files, templates and clipart. Reads and writes go through a
// 64 KiB buffer, as an archive moves a few bytes at a time.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/archive/stream.h"

namespace plat {

class FileStream final : public Stream {
 public:
  enum class Mode {
    read,    // an existing file, read only; opening never waits (a pipe or a device opens at once)
    create,  // a new or emptied file, write only
  };

  // Throws FileException with the errno of the failed open.
  FileStream(std::filesystem::path path, Mode mode);
  // Closes the file; a write error found here cannot be reported, so call Close() after writing.
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Writes what is buffered and closes; throws FileException. Later calls do nothing.
  void Close();

  std::size_t Read(void* buffer, std::size_t size) override;
  void Write(const void* data, std::size_t size) override;
  std::uint64_t Position() const override;
  std::uint64_t Length() const override;
  void Seek(std::uint64_t position) override;
  void Flush() override;

  const std::filesystem::path& path() const { return path_; }
  // False for a pipe, a device or a socket: readers of documents refuse those.
  bool IsRegularFile() const { return regular_; }

 private:
  [[noreturn]] void Fail(int error) const;
  void CheckOpen() const;
  void WriteAll(const std::uint8_t* data, std::size_t size);

  std::filesystem::path path_;
  Mode mode_;
  int fd_ = -1;
  std::uint64_t filePosition_ = 0;  // the descriptor's offset
  std::uint64_t length_ = 0;
  bool regular_ = false;
  // Reading: the bytes read ahead are the read window (readNext_ to readEnd_) within buffer_.
  // Writing: the first bufferEnd_ bytes wait to be written.
  std::vector<std::uint8_t> buffer_;
  std::size_t bufferEnd_ = 0;
};

}  // namespace plat
