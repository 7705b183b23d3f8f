#pragma once
// The option items of a property sheet: every page of this driver carries one placeholder item,
// kept with its companion tables in one block sized before the first item is added. A table that
// overflows, or an item that cannot be found again, records an error that stops the sheet.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint16_t kOptItemSize = 88;
inline constexpr std::uint32_t OPTIF_CALLBACK = 0x4;
// The host's own name and icon texts, stored as their numbers.
inline constexpr std::uintptr_t IDS_CPSUI_OPTION_ITEM = 64734;
inline constexpr std::int32_t IDI_CPSUI_OPTION_ITEM = 64000;

struct OptItem {
  std::uint16_t cbSize = kOptItemSize;
  std::uint8_t level = 1;
  std::uint8_t dmPubId = 0;  // the item's id
  std::uint32_t flags = 0;
  std::uintptr_t userData = 0;
  std::uintptr_t name = 0;   // a number below 0x10000 is a text id
  std::int32_t sel = 0;      // for an item without a type: its icon
  const void* type = nullptr;
  std::uint32_t helpIndex = 0;
};

// Error codes of the arena; 0 is none.
enum ArenaError : int {
  kArenaItemsFull = 1, kArenaTypesFull, kArenaParamsFull, kArenaTextsFull, kArenaHalftoneFull,
  kArenaCheckBoxesFull, kArenaPushButtonsFull, kArenaParamListOpen, kArenaItemNotFound,
};

enum ArenaTable : int { kItems, kTypes, kParams, kTexts, kHalftones, kCheckBoxes, kPushButtons, kArenaTables };

struct ArenaTableState {
  int capacity = 0;
  int next = 0;
  int requests = 0;
};

struct OptionItemArena {
  ArenaTableState tables[kArenaTables];
  std::vector<OptItem> items;
  int error = 0;
};

// Capacities for `dialogPages` pages (every base count is 0 in these builds).
void AllocItemArena(OptionItemArena& arena, int dialogPages);
// Adds one placeholder item with the id; a no-op once an error is recorded.
void AddPlaceholderItem(OptionItemArena& arena, std::uint8_t itemId);
// The text of an error code; `requests` is that table's request count.
std::u16string ArenaErrorText(int error, int requests);
// True without an error; else tells the user ("TreeViewMakeError") and gives false.
bool ReportArenaError(const OptionItemArena& arena);
