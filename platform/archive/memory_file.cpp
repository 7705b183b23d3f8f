#include "platform/archive/memory_file.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace plat {
namespace {

// Blocks from this size on are mapped rather than taken from the heap, in large pages.
constexpr std::size_t kMappedBlock = std::size_t{8} << 20;

}  // namespace

MemoryFile::~MemoryFile() { FreeGrown(); }

void MemoryFile::FreeGrown() {
  if (grown_ == nullptr) return;
  if (mapped_) ::munmap(grown_, capacity_);
  else std::free(grown_);
  grown_ = nullptr;
  mapped_ = false;
}

std::uint8_t* MemoryFile::GrowBlock(std::size_t capacity, std::size_t length) {
  if (capacity >= kMappedBlock) {
    if (mapped_) {
      void* moved = ::mremap(grown_, capacity_, capacity, MREMAP_MAYMOVE);
      if (moved == MAP_FAILED) throw std::bad_alloc();
      return static_cast<std::uint8_t*>(moved);
    }
    void* mapped = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // Only a wish: without large pages the block works all the same.
    ::madvise(mapped, capacity, MADV_HUGEPAGE);
    if (length > 0) std::memcpy(mapped, block_, length);
    FreeGrown();
    received_ = {};
    mapped_ = true;
    return static_cast<std::uint8_t*>(mapped);
  }
  if (grown_ != nullptr) {
    auto* grown = static_cast<std::uint8_t*>(std::realloc(grown_, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    return grown;
  }
  auto* grown = static_cast<std::uint8_t*>(std::malloc(capacity));
  if (grown == nullptr) throw std::bad_alloc();
  if (length > 0) std::memcpy(grown, block_, length);
  received_ = {};
  return grown;
}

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
    std::uint8_t* grown = GrowBlock(capacity, length);
    grown_ = grown;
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
  if (grown_ != nullptr) {
    data.assign(block_, block_ + Size());
  } else {
    received_.resize(Size());
    data = std::move(received_);
  }
  received_ = {};
  FreeGrown();
  block_ = nullptr;
  capacity_ = 0;
  SetWindow(0, 0);
  return data;
}

}  // namespace plat
