#include "platform/archive/memory_file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace plat {

MemoryFile::MemoryFile(std::size_t growBy) : growBy_(std::max<std::size_t>(growBy, 1)) {}

MemoryFile::MemoryFile(std::vector<std::uint8_t> bytes, std::size_t growBy)
    : block_(std::move(bytes)), length_(block_.size()), growBy_(std::max<std::size_t>(growBy, 1)) {
  SetWindow(0);
}

std::size_t MemoryFile::Read(void* buffer, std::size_t size) {
  const std::size_t n = std::min(size, Buffered());
  if (n > 0) std::memcpy(buffer, readNext_, n);
  Consume(n);
  return n;
}

void MemoryFile::Write(const void* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t position = Offset();
  if (size > block_.max_size() - position) throw std::length_error("memory file too large");
  const std::size_t end = position + size;
  if (end > block_.size()) {
    // The block's size steps by growBy_; the vector underneath still grows geometrically, so
    // writing a large archive stays linear.
    const std::size_t steps = (end + growBy_ - 1) / growBy_;
    block_.resize(steps * growBy_);
  }
  std::memcpy(block_.data() + position, data, size);
  length_ = std::max(length_, end);
  SetWindow(end);
}

void MemoryFile::Seek(std::uint64_t position) {
  if (position > length_) throw std::out_of_range("seek past the end of a memory file");
  SetWindow(static_cast<std::size_t>(position));
}

std::vector<std::uint8_t> MemoryFile::Detach() {
  block_.resize(length_);
  std::vector<std::uint8_t> data = std::move(block_);
  block_.clear();
  length_ = 0;
  SetWindow(0);
  return data;
}

}  // namespace plat
