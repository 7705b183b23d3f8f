#pragma once
// What a user does with the mouse and the keys, delivered by the toolkit at each control's place,
// beside the clicks and keys of app_test_support.h: the steps of the window walks of the program
// tests.

#include <string_view>

class CMainFrame;
class QToolButton;
class QWidget;

namespace plat {
class ComboBox;
class ListBox;
class TabControl;
class Window;
}  // namespace plat

// The mouse moved onto the middle of `control` with no button held, as the window system reports
// it (the offscreen platform moves no pointer of its own).
void MoveOnto(const plat::Window& control);
// A click into the edit (or a combo box's edit field), then TypeKeys there.
void TypeInto(const plat::Window& edit, std::u16string_view text);
// A check box or radio button clicked on its box.
void ClickBox(const plat::Window& box);
// Item `index` of a drop-down list chosen with the arrow keys on the closed box.
void ChooseItem(const plat::ComboBox& combo, int index);
// A click on row `row` of a list box (scrolled into view first, as a user scrolls to it).
void ClickRow(const plat::ListBox& list, int row);
// A click on tab `index` of a tab control.
void ClickTabOf(const plat::TabControl& tabs, int index);
// The ribbon's drop-downs that have no command of their own: Insert Clipart, Cut Shapes.
inline constexpr unsigned kRibbonInsertClipart = 33058, kRibbonCutShapes = 33033;

// The ribbon's button of command `id` (not the quick-access row's copy); null when it has none.
QToolButton* RibbonButton(CMainFrame& frame, unsigned id);
// The ribbon's tab holding the button of `id` clicked, then the button's face; the command it
// sends is carried out before this returns (a modal window it opens runs within). True when the
// click opened the button's menu instead, which is closed again.
bool ClickRibbon(CMainFrame& frame, unsigned id);
// The ribbon's menu of drop-down or split button `menuId` opened with the mouse (on a split
// button's arrow) and its item `itemId` clicked; the command it sends is carried out before this
// returns. False (after a test failure) when the menu did not open or has no such item to choose.
bool ChooseFromRibbon(CMainFrame& frame, unsigned menuId, unsigned itemId);
