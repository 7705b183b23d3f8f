#pragma once
// What printer discovery and the DEVMODE writers know of each model bit: its slot, its place in
// the driver-name comparison chain, its printer list, and the model sets the writers test.

#include <array>
#include <cstdint>

#include "design/shell/model_flags.h"

inline constexpr int kNoChain = -1;
inline constexpr int kNoList = -1;

struct DiscoveryModel {
  int chain;  // place in the comparison chain, or kNoChain when discovery does not look for it
  int list;   // index of its printer list, or kNoList
};

const DiscoveryModel& DiscoveryModelOf(int bit);
// Model bits in comparison-chain order.
const std::array<int, 25>& ComparisonChain();

// The slot of DRIVER_NAME_TABLE a model bit uses.
int SlotOf(int bit);
// The PAGE_LENGTH_TABLE entry of a slot: the slot itself below 22, else two further on.
int PageLengthIndexOfSlot(int slot);

// The bit of a model word with exactly one bit set; -1 for no bit, several bits or bits past 35.
int SingleModelBit(ModelFlags model);

// Discovery's groups: names written at every discovery, and only at the first one.
bool IsFixedNameModel(int bit);
bool IsChosenPrinterModel(int bit);
// Whose slot re-discovery leaves at the driver name, whatever printers exist.
bool IsDriverNameOnlyModel(int bit);
// The models OpenModelPrinter binds, and those SelectModelPrinter looks for again.
bool IsOpenableModel(int bit);
bool IsRediscoverableModel(int bit);

// The DEVMODE writers' model sets.
bool IsContentModel(int bit);
bool IsMemoryCardModel(int bit);
bool IsTapeModel(int bit);
