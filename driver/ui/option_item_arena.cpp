// The option-item block of a property sheet.

#include "driver/ui/option_item_arena.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/message_box.h"

void AllocItemArena(OptionItemArena& arena, int dialogPages) {
  // Starting from an empty arena also clears an error left by an earlier use.
  arena = OptionItemArena{};
  constexpr int kBaseCount = 0;
  for (ArenaTable t : {kItems, kTypes, kParams}) arena.tables[t].capacity = dialogPages + kBaseCount;
  for (ArenaTable t : {kTexts, kHalftones, kCheckBoxes, kPushButtons}) arena.tables[t].capacity = kBaseCount;
  // A negative page count would turn into a huge size in the cast, so it is held at 0; the first
  // add then reports a full table.
  arena.items.reserve(std::size_t(std::max(0, arena.tables[kItems].capacity)));
}

void AddPlaceholderItem(OptionItemArena& arena, std::uint8_t itemId) {
  if (arena.error) return;
  ArenaTableState& items = arena.tables[kItems];
  // Counted before the limit is tested, so the message shows what was asked for: with room for 2,
  // the third call leaves requests at 3 and next at 2.
  ++items.requests;
  if (items.next >= items.capacity) {
    arena.error = kArenaItemsFull;
    return;
  }
  OptItem item;
  item.flags = OPTIF_CALLBACK;
  item.name = IDS_CPSUI_OPTION_ITEM;
  item.sel = IDI_CPSUI_OPTION_ITEM;
  item.dmPubId = itemId;
  arena.items.push_back(item);
  ++items.next;
  const bool found = std::any_of(arena.items.begin(), arena.items.end(),
                                 [&](const OptItem& i) { return i.dmPubId == itemId; });
  if (!found) arena.error = kArenaItemNotFound;
}

std::u16string ArenaErrorText(int error, int requests) {
  static constexpr const char16_t* kTables[] = {u"ItemTable",        u"TypeTable",        u"ParamTable",
                                                u"TextTable",        u"HTSetupTable",     u"ExtCheckBoxTable",
                                                u"ExtPushButtonTable"};
  // Codes 1 to 7 are table numbers plus one, so ArenaError, ArenaTable and kTables must keep the
  // same order.
  if (error >= kArenaItemsFull && error <= kArenaPushButtonsFull)
    return plat::Format(u"%s OverFlow!!\n( %d )", kTables[error - 1], requests);
  if (error == kArenaParamListOpen) return u"NotEqual AddParam!!\n";
  if (error == kArenaItemNotFound) return u"Invalid Parameter!!\n";
  return plat::Format(u"Internal Error!!\n( %d )", error);
}

bool ReportArenaError(const OptionItemArena& arena) {
  if (arena.error == 0) return true;
  // Other codes have no table; 0 merely keeps the index valid, as their texts do not use the
  // request count.
  const int table = arena.error >= kArenaItemsFull && arena.error <= kArenaPushButtonsFull ? arena.error - 1 : 0;
  plat::MessageBox(nullptr, ArenaErrorText(arena.error, arena.tables[table].requests), u"TreeViewMakeError",
                   plat::MB_SETFOREGROUND | plat::MB_ICONERROR);
  return false;
}
