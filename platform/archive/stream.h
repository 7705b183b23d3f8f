#pragma once
// What an archive reads from and writes to: a disk file or a block of memory.

#include <cstddef>
#include <cstdint>

namespace plat {

class Stream {
 public:
  virtual ~Stream() = default;
  // Fewer bytes than asked only at the end of the data.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  virtual void Write(const void* data, std::size_t size) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual std::uint64_t Length() const = 0;
  virtual void Seek(std::uint64_t position) = 0;
  virtual void Flush() {}

  // The bytes from the read position on that the stream already holds in memory (none at
  // times): an archive reads its many small fields straight from them rather than through a
  // call and a copy each. Consume(n), n at most Buffered(), moves the position past them.
  std::size_t Buffered() const { return static_cast<std::size_t>(readEnd_ - readNext_); }
  const std::uint8_t* BufferedBytes() const { return readNext_; }
  void Consume(std::size_t n) {
    readNext_ += n;
    if (writeNext_ != nullptr) writeNext_ += n;  // room to write stays at the position
  }

  // The same for writing: room at the write position that the stream holds in memory (none at
  // times, and never in a stream opened for reading only), written into in place. Wrote(n), n
  // at most WriteRoom(), moves the position past the bytes written there.
  std::size_t WriteRoom() const { return static_cast<std::size_t>(writeEnd_ - writeNext_); }
  std::uint8_t* WriteBytes() const { return writeNext_; }
  void Wrote(std::size_t n) {
    // The room lies over the bytes the read window shows (a block of memory): the position
    // moves on in both, and the data grows when the bytes run past its end.
    writeNext_ += n;
    readNext_ = writeNext_;
    if (readEnd_ < readNext_) readEnd_ = readNext_;
  }

 protected:
  // Kept by each stream: [readNext_, readEnd_) are the bytes at the position it holds in
  // memory, and moving readNext_ on moves the position on. A stream that offers room to write
  // in keeps writeNext_ at readNext_ and writeEnd_ where its memory ends.
  const std::uint8_t* readNext_ = nullptr;
  const std::uint8_t* readEnd_ = nullptr;
  std::uint8_t* writeNext_ = nullptr;
  std::uint8_t* writeEnd_ = nullptr;
};

}  // namespace plat
