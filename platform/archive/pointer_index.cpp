/*
 * Adds entries to an open-addressed table, doubling it and placing the old entries again before it
 * is more than half full.
 */
#include "platform/archive/pointer_index.h"

#include <utility>

namespace plat {

void PointerIndex::Insert(const void* key, std::uint32_t index) {
  // Counts the entry about to go in: with 1024 slots, the 513th insertion doubles the table.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 1024 : 2 * old.size();
    slots_.assign(size, Slot{});
    for (const Slot& slot : old)
      if (slot.key != nullptr) Place(slot.key, slot.index);
  }
  Place(key, index);
  ++count_;
}

void PointerIndex::Place(const void* key, std::uint32_t index) {
  std::size_t at = SlotOf(key);
  while (slots_[at].key != nullptr) at = (at + 1) & (slots_.size() - 1);
  slots_[at] = {key, index};
}

}  // namespace plat
