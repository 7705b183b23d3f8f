#pragma once
// What a user does with the mouse and the keys, delivered by the toolkit at each control's place:
// the steps of the window walks of the program tests.

#include <string_view>

class CMainFrame;
class QToolButton;
class QWidget;

namespace plat {
class ComboBox;
class TabControl;
class Window;
}  // namespace plat

// A left click on the control where a user clicks it: a check box or a radio button on its box,
// anything else in its middle. The control must be shown and enabled, or the test fails.
void ClickControl(const plat::Window& control);
// The mouse moved onto the middle of `control` with no button held, as the window system reports
// it (the offscreen platform moves no pointer of its own).
void MoveOnto(const plat::Window& control);
// What the edit (or a combo box's edit field) held selected (a click in it, Ctrl+A) and typed
// over with `text`, key by key; a line break is the Enter key.
void TypeInto(const plat::Window& edit, std::u16string_view text);
// Item `index` of a drop-down list chosen with the arrow keys on the closed box.
void ChooseItem(const plat::ComboBox& combo, int index);
// A click on tab `index` of a tab control.
void ClickTabOf(const plat::TabControl& tabs, int index);
// The ribbon's button of command `id` (not the quick-access row's copy); null when it has none.
QToolButton* RibbonButton(CMainFrame& frame, unsigned id);
// The ribbon's tab holding the button of `id` clicked, then the button's face; the command it
// sends is carried out before this returns (a modal window it opens runs within). True when the
// click opened the button's menu instead, which is closed again.
bool ClickRibbon(CMainFrame& frame, unsigned id);
