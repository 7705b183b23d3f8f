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
};

}  // namespace plat
