#pragma once
// The index an archive gave each class and object it wrote, by address. A large label writes
// hundreds of thousands of objects, each looked up once and most never found, so this is one
// flat table probed in place rather than a node per entry.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class PointerIndex {
 public:
  // The index stored for key; 0 (which no entry holds: it stands for null) when there is none.
  std::uint32_t Find(const void* key) const {
    if (slots_.empty()) return 0;
    for (std::size_t at = SlotOf(key);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.key == key) return slot.index;
      if (slot.key == nullptr) return 0;
    }
  }
  // key (not null) must not be in the table yet; index is not 0.
  void Insert(const void* key, std::uint32_t index);

 private:
  struct Slot {
    const void* key = nullptr;
    std::uint32_t index = 0;
  };
  std::size_t SlotOf(const void* key) const {
    // Objects allocated one after another sit at neighbouring addresses and are written in
    // that order: neighbouring slots keep the table's walk in step with memory, where a
    // scattering hash would miss the cache on nearly every look-up of a large label. The
    // megabyte above folds in, so that objects a power of two apart still spread.
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((address >> 4) ^ (address >> 20)) & (slots_.size() - 1);
  }
  void Place(const void* key, std::uint32_t index);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
};

}  // namespace plat
