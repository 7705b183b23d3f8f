/*
 * Keeps what printing knows of each model as compile-time tables and bit sets, looked up by model
 * bit 0 to 35. The comparison chain is inverted from kModels and the slot table from
 * kDriverSlotBit, so each relation is written in one place. A model word first goes through
 * SingleModelBit; its -1 makes the set tests answer false, while the table lookups throw on it.
 */
#include "design/printing/printer_models.h"

#include <bit>

#include "design/shell/driver_names.h"

namespace {

// The shifted 1 is a ModelFlags because bits run up to 35, too far for an int.
constexpr ModelFlags Bits(std::initializer_list<int> bits) {
  ModelFlags f = 0;
  for (int b : bits) f |= ModelFlags{1} << b;
  return f;
}
constexpr ModelFlags Range(int first, int last) {
  ModelFlags f = 0;
  for (int b = first; b <= last; ++b) f |= ModelFlags{1} << b;
  return f;
}
constexpr ModelFlags kAllModels = Range(0, 35);

// By model bit 0..35.
constexpr std::array<DiscoveryModel, kModelCount> kModels = {{
    {kNoChain, kNoList}, {kNoChain, kNoList}, {kNoChain, kNoList}, {kNoChain, kNoList},  // 0-3
    {kNoChain, kNoList}, {kNoChain, kNoList}, {kNoChain, kNoList}, {kNoChain, kNoList},  // 4-7
    {kNoChain, 0}, {1, 1}, {2, 2}, {3, kNoList}, {5, 3}, {9, 7}, {kNoChain, 10},         // 8-14
    {kNoChain, 11}, {8, 6}, {10, 8}, {6, 4}, {4, kNoList}, {7, 5}, {11, 9}, {12, 12},    // 15-22
    {13, 13}, {14, 14}, {15, 15}, {18, 16}, {17, 17}, {16, 18}, {19, 19}, {25, 20},      // 23-30
    {24, 21}, {21, 22}, {23, 23}, {22, 24}, {20, 25},                                    // 31-35
}};

// Places count from 1: bit 9 with place 1 lands at index 0, bit 30 with place 25 at index 24. A
// repeated place would leave another index at 0, which reads as model bit 0.
constexpr std::array<int, 25> MakeChain() {
  std::array<int, 25> chain{};
  for (int bit = 0; bit < kModelCount; ++bit)
    if (kModels[bit].chain != kNoChain) chain[kModels[bit].chain - 1] = bit;
  return chain;
}
constexpr std::array<int, 25> kChain = MakeChain();

constexpr std::array<int, kModelCount> MakeSlots() {
  std::array<int, kModelCount> slots{};
  for (int slot = 0; slot < kModelCount; ++slot) slots[kDriverSlotBit[slot]] = slot;
  return slots;
}
constexpr std::array<int, kModelCount> kSlotOfBit = MakeSlots();

// Shares no bit with kChosenPrinter; bits 14 and 15 are in neither.
constexpr ModelFlags kFixedName = Range(0, 7) | Bits({11, 19, 22, 26, 30, 33});
constexpr ModelFlags kChosenPrinter =
    Range(8, 10) | Bits({12, 13}) | Range(16, 18) | Bits({20, 21}) | Range(23, 25) | Range(27, 29) |
    Bits({31, 32, 34, 35});
constexpr ModelFlags kDriverNameOnly = Bits({22, 26, 30, 33});
constexpr ModelFlags kOpenable = Range(8, 10) | Range(12, 18) | Bits({20, 21}) | Range(23, 35);
// Against kOpenable, this adds bit 22 and lacks 26, 30 and 33.
constexpr ModelFlags kRediscoverable =
    Range(8, 10) | Range(12, 18) | Range(20, 25) | Range(27, 29) | Bits({31, 32, 34, 35});
constexpr ModelFlags kContent = kAllModels & ~(Range(0, 4) | Bits({9, 10, 14, 15}));
constexpr ModelFlags kMemoryCard = Range(7, 13) | Range(17, 19) | Bits({26, 30, 31});
constexpr ModelFlags kTape = Bits({14, 15});

// The range test must come first, since a shift by a negative or too large count is undefined.
bool Has(ModelFlags set, int bit) { return bit >= 0 && bit < kModelCount && ((set >> bit) & 1); }

}  // namespace

const DiscoveryModel& DiscoveryModelOf(int bit) { return kModels.at(std::size_t(bit)); }
const std::array<int, 25>& ComparisonChain() { return kChain; }
int SlotOf(int bit) { return kSlotOfBit.at(std::size_t(bit)); }
int PageLengthIndexOfSlot(int slot) { return slot < 22 ? slot : slot + 2; }

int SingleModelBit(ModelFlags model) {
  // model & (model - 1) clears the lowest set bit: bits 3 and 4 give 24 & 23 = 16, so the word is
  // refused.
  if (model == 0 || (model & (model - 1)) != 0 || (model & ~kAllModels) != 0) return -1;
  return std::countr_zero(model);
}

bool IsFixedNameModel(int bit) { return Has(kFixedName, bit); }
bool IsChosenPrinterModel(int bit) { return Has(kChosenPrinter, bit); }
bool IsDriverNameOnlyModel(int bit) { return Has(kDriverNameOnly, bit); }
bool IsOpenableModel(int bit) { return Has(kOpenable, bit); }
bool IsRediscoverableModel(int bit) { return Has(kRediscoverable, bit); }
bool IsContentModel(int bit) { return Has(kContent, bit); }
bool IsMemoryCardModel(int bit) { return Has(kMemoryCard, bit); }
bool IsTapeModel(int bit) { return Has(kTape, bit); }
