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
  void Consume(std::size_t n) { readNext_ += n; }

 protected:
  // Kept by each stream: [readNext_, readEnd_) are the bytes at the position it holds in
  // memory, and moving readNext_ on moves the position on.
  const std::uint8_t* readNext_ = nullptr;
  const std::uint8_t* readEnd_ = nullptr;
};

}  // namespace plat
