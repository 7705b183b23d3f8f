#include "platform/archive/memory_file.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace plat {
namespace {

// Blocks from this size on are mapped rather than taken from the heap, in large pages.
constexpr std::size_t kMappedBlock = std::size_t{8} << 20;

// The mapping of the last large memory file, kept for the next one: a label saved again (or a
// large copy) writes into pages the system has already cleared and mapped instead of waiting for
// tens of megabytes to be cleared once more. The system may take its pages back whenever it
// needs them (they are marked free), and then clears them when they are written again.
struct Spare {
  std::mutex mutex;
  void* block = nullptr;
  std::size_t size = 0;
};
Spare& SpareBlock() {
  static Spare spare;
  return spare;
}

}  // namespace

MemoryFile::~MemoryFile() { FreeGrown(); }

void MemoryFile::FreeGrown() {
  if (grown_ == nullptr) return;
  if (mapped_) {
    Spare& spare = SpareBlock();
    void* unmap = grown_;
    std::size_t unmapSize = mappedSize_;
    {
      std::lock_guard lock(spare.mutex);
      if (mappedSize_ > spare.size) {
        ::madvise(grown_, mappedSize_, MADV_FREE);
        std::swap(unmap, spare.block);
        std::swap(unmapSize, spare.size);
      }
    }
    if (unmap != nullptr) ::munmap(unmap, unmapSize);
  } else {
    std::free(grown_);
  }
  grown_ = nullptr;
  mapped_ = false;
  mappedSize_ = 0;
}

std::uint8_t* MemoryFile::GrowBlock(std::size_t capacity, std::size_t length) {
  if (capacity >= kMappedBlock) {
    if (mapped_) {
      if (capacity <= mappedSize_) return grown_;
      void* moved = ::mremap(grown_, mappedSize_, capacity, MREMAP_MAYMOVE);
      if (moved == MAP_FAILED) throw std::bad_alloc();
      mappedSize_ = capacity;
      return static_cast<std::uint8_t*>(moved);
    }
    void* mapped = nullptr;
    std::size_t mappedSize = 0;
    {
      Spare& spare = SpareBlock();
      std::lock_guard lock(spare.mutex);
      std::swap(mapped, spare.block);
      std::swap(mappedSize, spare.size);
    }
    if (mapped != nullptr && mappedSize < capacity) {
      void* moved = ::mremap(mapped, mappedSize, capacity, MREMAP_MAYMOVE);
      if (moved == MAP_FAILED) {
        ::munmap(mapped, mappedSize);
        throw std::bad_alloc();
      }
      mapped = moved;
      mappedSize = capacity;
    }
    if (mapped == nullptr) {
      mapped = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped == MAP_FAILED) throw std::bad_alloc();
      mappedSize = capacity;
      // Only a wish: without large pages the block works all the same.
      ::madvise(mapped, capacity, MADV_HUGEPAGE);
    }
    if (length > 0) std::memcpy(mapped, block_, length);
    FreeGrown();
    received_ = {};
    mapped_ = true;
    mappedSize_ = mappedSize;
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
