#pragma once
// Menus and pop-up menus from MENU resources, their items enabled and checked by command id.
// The block:
//
//   MENU 185
//   POPUP "&Edit" {
//     MENUITEM "&Copy\tCtrl+C", 57634
//     MENUITEM "&Paste", 57637, GRAYED
//     MENUITEM SEPARATOR
//     POPUP "&More" {
//       MENUITEM "Grid", 32900, CHECKED
//     }
//   }
//   END
//
// Item options: GRAYED, DISABLED, CHECKED.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/ui/command_target.h"
#include "platform/ui/ui_types.h"

class QMenu;
class QWidget;

namespace plat {

class Window;

class Menu {
 public:
  struct Item {
    unsigned id = 0;
    std::u16string text;
    unsigned flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    bool radio = false;
    std::unique_ptr<Menu> popup;
  };

  Menu() = default;
  // MENU `id` of the program's resources; null when missing or bad (the cause in `error`).
  static std::unique_ptr<Menu> Load(unsigned id, std::string* error = nullptr);
  static std::unique_ptr<Menu> Parse(std::string_view block, std::string* error = nullptr);

  int GetMenuItemCount() const { return int(items_.size()); }
  // 0 for a separator, -1 for a pop-up, else the command id.
  int GetMenuItemID(int position) const;
  Menu* GetSubMenu(int position) const;
  std::u16string GetMenuString(int position) const;
  const std::vector<Item>& items() const { return items_; }
  void AppendMenu(unsigned flags, unsigned id = 0, std::u16string_view text = {});
  // Puts an item before the one at `position` (at the end when past the last).
  void InsertMenu(int position, unsigned flags, unsigned id, std::u16string_view text);
  // Removes an item of this menu (not of its pop-ups): by command id, or by position with
  // MF_BYPOSITION. False when there is none.
  bool DeleteMenu(unsigned idOrPosition, unsigned flags);

  // By command id, in this menu and its pop-ups. The previous state; -1 when no item has the id.
  int EnableMenuItem(unsigned id, unsigned flags);
  int CheckMenuItem(unsigned id, unsigned flags);
  int GetMenuState(unsigned id) const;

  // Asks the route of `target` for the state of every command item (menus disable commands
  // that nothing handles).
  void UpdateCommandUI(CommandTarget& target);

  // Shows the menu at a screen point for `owner` (its route decides the items' state first).
  // With TPM_RETURNCMD the chosen id comes back (0 for none); otherwise the command goes to the
  // owner and the answer is whether one was chosen.
  unsigned TrackPopupMenu(unsigned flags, Point screen, Window* owner);
  // The screen point the menu was last shown at.
  Point TrackedAt() const { return trackedAt_; }

  // The platform's menu of these items; choosing one calls `chosen` with its id.
  QMenu* BuildWidget(QWidget* parent, const std::function<void(unsigned)>& chosen) const;
  void Populate(QMenu* menu, const std::function<void(unsigned)>& chosen) const;

 private:
  Item* FindItem(unsigned id);
  const Item* FindItem(unsigned id) const;
  std::vector<Item> items_;
  Point trackedAt_;
};

// Answers pop-up menus in tests: the hook gets the menu (already updated) and returns the id
// chosen, 0 for none.
using PopupMenuHook = std::function<unsigned(const Menu&)>;
class ScopedPopupMenuHook {
 public:
  explicit ScopedPopupMenuHook(PopupMenuHook hook);
  ~ScopedPopupMenuHook();
  ScopedPopupMenuHook(const ScopedPopupMenuHook&) = delete;
  ScopedPopupMenuHook& operator=(const ScopedPopupMenuHook&) = delete;

 private:
  PopupMenuHook previous_;
};

}  // namespace plat
