#pragma once
// A stream over a block of memory: clipboard and drag data are written into one and read from
// the bytes another program handed over, and a label is saved into one before it goes to disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  ~MemoryFile() override;

  std::size_t Read(void* buffer, std::size_t size) override;
  void Write(const void* data, std::size_t size) override;
  std::uint64_t Position() const override { return Offset(); }
  std::uint64_t Length() const override { return Size(); }
  // Throws std::out_of_range beyond the end of the data.
  void Seek(std::uint64_t position) override;

  // The data (Length() bytes); valid until the next write.
  std::span<const std::uint8_t> Data() const { return {block_, Size()}; }
  // Size of the block: a multiple of the grow step once the file has grown, at least doubling
  // each time, so that writing a large archive stays linear.
  std::size_t Capacity() const { return capacity_; }
  // Hands the data over and leaves the file empty.
  std::vector<std::uint8_t> Detach();

 private:
  // The position is where the read window starts; the window runs to the end of the data, and
  // the room to write from the position to the end of the block.
  std::size_t Offset() const { return static_cast<std::size_t>(readNext_ - block_); }
  std::size_t Size() const { return static_cast<std::size_t>(readEnd_ - block_); }
  void SetWindow(std::size_t position, std::size_t length) {
    readNext_ = writeNext_ = block_ + position;
    readEnd_ = block_ + length;
    writeEnd_ = block_ + capacity_;
  }

  // Memory of the file's own of `capacity` bytes holding the data so far (`length` bytes).
  std::uint8_t* GrowBlock(std::size_t capacity, std::size_t length);
  void FreeGrown();

  // The block is the received bytes until the file grows past them, then memory of its own,
  // grown in place where the system can (a large block is remapped, not copied) and never
  // cleared first, as only written bytes are ever read. A large block is mapped in large pages
  // where the system offers them: a saved label of tens of megabytes would otherwise take a
  // page fault for every 4 KiB it fills. The next large file takes the mapping over once this
  // one is done with it.
  std::vector<std::uint8_t> received_;
  std::uint8_t* grown_ = nullptr;
  bool mapped_ = false;  // grown_ is a mapping of mappedSize_ bytes (at least capacity_), else from malloc
  std::size_t mappedSize_ = 0;
  std::uint8_t* block_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t growBy_;
};

}  // namespace plat
