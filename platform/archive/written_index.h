#pragma once
// The index an archive gave each object it wrote, by address. Saving a large label asks once
// for each of hundreds of thousands of objects and nearly always hears "not written yet"; a
// table of that many entries is megabytes in size and missed the cache on almost every look-up,
// so those answers come from a bitmap of the addresses written instead (one bit per 8 bytes,
// kept in blocks of 64 KiB of address space), which stays in the cache as objects written one
// after another lie near each other. The table of indices is only brought up to date, from the
// entries in the order written, when a look-up meets an address the bitmap holds.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/archive/pointer_index.h"

namespace plat {

class WrittenIndex {
 public:
  // The index stored for key; 0 (which no entry holds) when there is none.
  std::uint32_t Find(const void* key) {
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    const BlockSlot* slot = FindBlock(address >> kBlockShift);
    if (slot == nullptr || !TestBit(slot->firstWord, address)) return 0;
    return FindExact(key);
  }
  // key (not null) must not be in the index yet; index is not 0.
  void Insert(const void* key, std::uint32_t index) {
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    const std::size_t firstWord = AddBlock(address >> kBlockShift).firstWord;
    const std::size_t bit = BitOf(address);
    words_[firstWord + bit / 64] |= std::uint64_t{1} << (bit % 64);
    entries_.emplace_back(key, index);
  }

 private:
  static constexpr unsigned kGranuleShift = 3;  // an object takes at least 8 bytes
  static constexpr unsigned kBlockShift = 16;
  static constexpr std::size_t kWordsPerBlock = (std::size_t{1} << (kBlockShift - kGranuleShift)) / 64;
  static constexpr std::uintptr_t kNoBlock = ~std::uintptr_t{0};

  struct BlockSlot {
    std::uintptr_t block = kNoBlock;  // address >> kBlockShift
    std::size_t firstWord = 0;        // of its bits in words_
  };
  // The slot of a block with written addresses, or null when it has none; AddBlock gives a block
  // its (cleared) bits the first time. The block looked at last answers at once.
  const BlockSlot* FindBlock(std::uintptr_t block) { return block == last_.block ? &last_ : LookUpBlock(block); }
  const BlockSlot& AddBlock(std::uintptr_t block) { return block == last_.block ? last_ : PlaceBlock(block); }
  const BlockSlot* LookUpBlock(std::uintptr_t block);
  const BlockSlot& PlaceBlock(std::uintptr_t block);
  std::size_t SlotOf(std::uintptr_t block) const;
  static std::size_t BitOf(std::uintptr_t address) {
    return (address & ((std::uintptr_t{1} << kBlockShift) - 1)) >> kGranuleShift;
  }
  bool TestBit(std::size_t firstWord, std::uintptr_t address) const {
    const std::size_t bit = BitOf(address);
    return (words_[firstWord + bit / 64] >> (bit % 64) & 1) != 0;
  }
  // For an address the bitmap holds: written before, or a neighbour in the same 8 bytes was.
  std::uint32_t FindExact(const void* key);

  std::vector<BlockSlot> blocks_;  // a power of two in size, at most half full
  std::size_t blockCount_ = 0;
  BlockSlot last_;  // the block looked at last: objects written in turn mostly share one
  std::vector<std::uint64_t> words_;
  std::vector<std::pair<const void*, std::uint32_t>> entries_;  // in the order inserted
  PointerIndex exact_;                                          // the first `indexed_` entries
  std::size_t indexed_ = 0;
};

}  // namespace plat
