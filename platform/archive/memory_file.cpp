#include "platform/archive/memory_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace plat {

MemoryFile::MemoryFile(std::size_t growBy) : growBy_(std::max<std::size_t>(growBy, 1)) { SetWindow(0, 0); }

MemoryFile::MemoryFile(std::vector<std::uint8_t> bytes, std::size_t growBy)
    : received_(std::move(bytes)), growBy_(std::max<std::size_t>(growBy, 1)) {
  block_ = received_.data();
  capacity_ = received_.size();
  SetWindow(0, received_.size());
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
  const std::size_t length = Size();
  constexpr std::size_t kLimit = static_cast<std::size_t>(PTRDIFF_MAX);
  if (size > kLimit - position) throw std::length_error("memory file too large");
  const std::size_t end = position + size;
  if (end > capacity_) {
    const std::size_t wanted = std::max(end, std::min(kLimit / 2, capacity_) * 2);
    if (wanted > kLimit - growBy_) throw std::length_error("memory file too large");
    const std::size_t capacity = (wanted + growBy_ - 1) / growBy_ * growBy_;
    std::uint8_t* grown;
    if (grown_) {
      grown = static_cast<std::uint8_t*>(std::realloc(grown_.get(), capacity));
      if (grown == nullptr) throw std::bad_alloc();
      (void)grown_.release();  // realloc freed or kept it
    } else {
      grown = static_cast<std::uint8_t*>(std::malloc(capacity));
      if (grown == nullptr) throw std::bad_alloc();
      if (length > 0) std::memcpy(grown, block_, length);
      received_ = {};
    }
    grown_.reset(grown);
    block_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(block_ + position, data, size);
  SetWindow(end, std::max(length, end));
}

void MemoryFile::Seek(std::uint64_t position) {
  if (position > Size()) throw std::out_of_range("seek past the end of a memory file");
  SetWindow(static_cast<std::size_t>(position), Size());
}

std::vector<std::uint8_t> MemoryFile::Detach() {
  std::vector<std::uint8_t> data;
  if (grown_) {
    data.assign(block_, block_ + Size());
  } else {
    received_.resize(Size());
    data = std::move(received_);
  }
  received_ = {};
  grown_.reset();
  block_ = nullptr;
  capacity_ = 0;
  SetWindow(0, 0);
  return data;
}

}  // namespace plat
