/*
 * Blocks sit in an open-addressed table with linear probing, each pointing at its bits in one
 * shared word array, while exact indices are filled in only on demand.
 */
#include "platform/archive/written_index.h"

namespace plat {

std::size_t WrittenIndex::SlotOf(std::uintptr_t block) const {
  // Blocks of one heap are numbered one after another: a multiplicative hash spreads them.
  return static_cast<std::size_t>((std::uint64_t(block) * 0x9E3779B97F4A7C15u) >> 32) & (blocks_.size() - 1);
}

const WrittenIndex::BlockSlot* WrittenIndex::LookUpBlock(std::uintptr_t block) {
  if (blocks_.empty()) return nullptr;
  // Ends at a free slot at the latest, since at least half stay free.
  for (std::size_t at = SlotOf(block);; at = (at + 1) & (blocks_.size() - 1)) {
    const BlockSlot& slot = blocks_[at];
    if (slot.block == block) {
      // A copy, which the next look-up that finds another block overwrites.
      last_ = slot;
      return &last_;
    }
    if (slot.block == kNoBlock) return nullptr;
  }
}

const WrittenIndex::BlockSlot& WrittenIndex::PlaceBlock(std::uintptr_t block) {
  if (const BlockSlot* slot = LookUpBlock(block)) return *slot;
  // 16 slots take 8 blocks; the ninth gives 18 > 16 and doubles them.
  if (2 * (blockCount_ + 1) > blocks_.size()) {
    std::vector<BlockSlot> old = std::move(blocks_);
    blocks_.assign(old.empty() ? 16 : 2 * old.size(), BlockSlot{});
    for (const BlockSlot& slot : old) {
      if (slot.block == kNoBlock) continue;
      // The mask has grown, so old positions no longer hold.
      std::size_t at = SlotOf(slot.block);
      while (blocks_[at].block != kNoBlock) at = (at + 1) & (blocks_.size() - 1);
      blocks_[at] = slot;
    }
  }
  std::size_t at = SlotOf(block);
  while (blocks_[at].block != kNoBlock) at = (at + 1) & (blocks_.size() - 1);
  // Read before the resize: the third block starts at word 256.
  blocks_[at] = {block, words_.size()};
  words_.resize(words_.size() + kWordsPerBlock, 0);
  ++blockCount_;
  last_ = blocks_[at];
  return last_;
}

std::uint32_t WrittenIndex::FindExact(const void* key) {
  // indexed_ persists, so each entry is inserted once.
  for (; indexed_ < entries_.size(); ++indexed_) exact_.Insert(entries_[indexed_].first, entries_[indexed_].second);
  return exact_.Find(key);
}

}  // namespace plat
