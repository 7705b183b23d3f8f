#pragma once
// A stream over a block of memory: clipboard and drag data are written into one and read from
// the bytes another program handed over.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/archive/stream.h"

namespace plat {

class MemoryFile final : public Stream {
 public:
  static constexpr std::size_t kDefaultGrowBy = 4096;

  // An empty file whose block grows in steps of growBy bytes (at least 1).
  explicit MemoryFile(std::size_t growBy = kDefaultGrowBy);
  // A file over bytes already there (received data), positioned at their start. Writing past
  // their end grows the block as above.
  explicit MemoryFile(std::vector<std::uint8_t> bytes, std::size_t growBy = kDefaultGrowBy);
  // The read window points into the block: a copy would read the other file's bytes.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::size_t Read(void* buffer, std::size_t size) override;
  void Write(const void* data, std::size_t size) override;
  std::uint64_t Position() const override { return Offset(); }
  std::uint64_t Length() const override { return length_; }
  // Throws std::out_of_range beyond the end of the data.
  void Seek(std::uint64_t position) override;

  // The data (Length() bytes); valid until the next write.
  std::span<const std::uint8_t> Data() const { return {block_.data(), length_}; }
  // Size of the block; a multiple of the grow step once the file has grown.
  std::size_t Capacity() const { return block_.size(); }
  // Hands the data over (trimmed to its length) and leaves the file empty.
  std::vector<std::uint8_t> Detach();

 private:
  // The position is where the read window starts; the window runs to the end of the data.
  std::size_t Offset() const { return static_cast<std::size_t>(readNext_ - block_.data()); }
  void SetWindow(std::size_t position) {
    readNext_ = block_.data() + position;
    readEnd_ = block_.data() + length_;
  }

  std::vector<std::uint8_t> block_;  // block_.size() is the capacity
  std::size_t length_ = 0;
  std::size_t growBy_;
};

}  // namespace plat
