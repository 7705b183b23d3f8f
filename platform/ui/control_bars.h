#pragma once
// The bars around a frame's view: the ribbon (tabs of panels of command buttons, drop-down
// menus, combo boxes, with a quick-access row above it), classic tool bars, and the status bar
// with its panes, slider and progress bar. Each bar sends its commands to the frame as
// WM_COMMAND and asks the frame's route for their state on idle, so a command without a handler
// on the route shows disabled.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

class QComboBox;
class QSlider;
class QProgressBar;
class QLabel;
class QLineEdit;
class QToolButton;
class QTabWidget;
class QToolBar;

namespace plat {

class Menu;

// One element of a ribbon panel.
struct RibbonElement {
  enum class Kind { Button, DropDown, Combo, EditCombo, Separator };
  Kind kind = Kind::Button;
  unsigned id = 0;
  std::u16string text;
  int width = 0;                        // combo boxes: width in dialog-like units (pixels * 1.5)
  std::vector<std::u16string> items;    // combo boxes
  std::shared_ptr<Menu> menu;           // drop-down buttons
  bool faceCommand = false;             // drop-down buttons: the face sends `id`, the arrow opens the menu
};

struct RibbonPanel {
  std::u16string caption;
  std::vector<RibbonElement> elements;
};

struct RibbonCategory {
  std::u16string caption;
  std::vector<RibbonPanel> panels;
};

// A RIBBON resource block:
//   CATEGORY "Home"            a tab
//   PANEL "Font"               a group of the tab (an empty caption is allowed)
//   BUTTON 57600, "New File"
//   DROPDOWN 33055, "Templates" {     a button with a menu in MENU-script form, closed by }
//     MENUITEM "Templates", 32791
//   }
//   SPLITBUTTON 33057, "Text" {       the same, its face a command of its own (`faceCommand`)
//   }
//   COMBO 33066, 50, "10%", "25%"     a drop-down list with its items
//   EDITCOMBO 33077, 100              a combo box the user may also type into
//   SEPARATOR
//   QUICKACCESS 57603, 57643          the default commands of the quick-access row
//   MAINBUTTON "File" {                the application button left of that row, its menu in
//     MENUITEM "Exit", 57665           MENU-script form
//   }
struct RibbonLayout {
  std::vector<RibbonCategory> categories;
  std::vector<unsigned> quickAccess;
  std::u16string mainButtonText;
  std::shared_ptr<Menu> mainMenu;

  static std::optional<RibbonLayout> Parse(std::string_view block, std::string* error = nullptr);
  // RIBBON `id` of the program's resources.
  static std::optional<RibbonLayout> Load(unsigned id, std::string* error = nullptr);
  // Every command id of the elements and of their menus (a drop-down button only opens its
  // menu; a split button's face is a command too), in layout order, each once.
  std::vector<unsigned> CommandIds() const;
  // The element with the id (the first one), or null.
  const RibbonElement* FindElement(unsigned id) const;
};

// Where a bar sits in its frame.
enum class DockSide { Top, Bottom, Left, Right };

// The pictures of the commands on the bars: THEMEICONS `resourceId` of the resources gives each
// command the standard name of an icon of the desktop's icon theme ("document-open"), a drawn
// picture of the resources (the id of an ICON that is an SVG file), or both: the theme's icon,
// else the drawn one. A name the desktop's theme lacks comes from the Tango theme. Bars made
// afterwards show them beside their texts. False when the table is missing or malformed.
bool LoadCommandIcons(unsigned resourceId);

// A bar of a frame: created by the frame, laid out along one of its sides.
class ControlBar : public Window {
 public:
  DockSide dockSide() const { return side_; }
  // Shows or hides the bar and lays the frame out again.
  void ShowBar(bool show);
  // A bar of fixed height and at least this width (a bar laid out by its own code).
  void SetBarSize(int minWidth, int height);
  // A bar of fixed width (one docked at the left or right, laid out by its own code).
  void SetBarWidth(int width);
  // The height the bar asks for (a bar laid out by a window that is no frame).
  int GetPreferredHeight() const;
  // A bar at the top or bottom docked in the row of the bar laid out before it, to its right,
  // while the row has room (a row too short for it wraps).
  void DockBesidePrevious(bool beside);
  bool IsDockedBesidePrevious() const { return besidePrevious_; }

 protected:
  bool CreateBar(Window* frame, DockSide side, unsigned id, bool visible);
  // Sends a command to the frame (later, from the message loop).
  void SendCommand(unsigned id, int code = 0);
  // The frame's state of a command (false: disabled).
  bool QueryEnabled(unsigned id, int* checked = nullptr);

 private:
  DockSide side_ = DockSide::Top;
  bool besidePrevious_ = false;
};

class RibbonBar : public ControlBar {
 public:
  RibbonBar();
  ~RibbonBar() override;
  bool Create(Window* frame, const RibbonLayout& layout, unsigned id);
  const RibbonLayout& layout() const { return layout_; }

  void SetQuickAccessCommands(const std::vector<unsigned>& ids);
  const std::vector<unsigned>& GetQuickAccessCommands() const { return quickAccess_; }

  // Combo elements of an id (every copy: the ribbon's and the quick-access row's).
  void SetComboItems(unsigned id, const std::vector<std::u16string>& items);
  std::vector<std::u16string> GetComboItems(unsigned id) const;
  // Selects the item with exactly this text; false (and no selection) when there is none.
  bool SelectComboText(unsigned id, std::u16string_view text);
  // The shown text of the first combo of the id.
  std::u16string GetComboText(unsigned id) const;
  void SetComboText(unsigned id, std::u16string_view text);
  int GetActiveCategory() const;
  void SetActiveCategory(int index);
  // The first element of the id outside the quick-access row, in the frame's client coordinates;
  // nullopt when the ribbon has none.
  std::optional<Rect> GetElementRect(unsigned id) const;

  void OnIdleUpdateCmdUI() override;

 private:
  void BuildQuickRow();
  void BuildTabs();
  QWidget* MakeElement(const RibbonElement& element, QWidget* parent, bool small);
  RibbonLayout layout_;
  std::vector<unsigned> quickAccess_;
  QTabWidget* tabs_ = nullptr;
  QToolBar* quickRow_ = nullptr;
  std::vector<std::pair<unsigned, QWidget*>> elements_;
  // The drop-down buttons without a command of their own, by their ids.
  std::vector<std::pair<unsigned, QWidget*>> menuButtons_;
};

// A classic tool bar: buttons by command id, separators, and combo boxes put in a button's place.
class ToolBar : public ControlBar {
 public:
  // The command ids of TOOLBAR `resourceId` (0 for a separator); nullopt when it is missing or bad.
  static std::optional<std::vector<unsigned>> LoadButtons(unsigned resourceId);
  // `buttons`: command ids, 0 for a separator. The button texts come from `textOf`.
  bool Create(Window* frame, unsigned id, const std::vector<unsigned>& buttons,
              const std::function<std::u16string(unsigned)>& textOf, DockSide side, bool visible);
  // A drop-down list `comboId` in the place of the button `buttonId`; false when there is no such
  // button. It sends CBN_SELENDOK when an item is chosen and CBN_SETFOCUS when it takes the focus.
  bool ReplaceWithCombo(unsigned buttonId, unsigned comboId, int width, const std::vector<std::u16string>& items);
  std::u16string GetComboText(unsigned comboId) const;
  // The selected item's index (-1: none or no such combo) and selecting one by index.
  int GetComboSel(unsigned comboId) const;
  void SetComboSel(unsigned comboId, int index);
  void EnableCombo(unsigned comboId, bool enable);
  std::vector<std::u16string> GetComboItems(unsigned comboId) const;
  // Replaces the items, keeping the selected text when it is still among them.
  void SetComboItems(unsigned comboId, const std::vector<std::u16string>& items);
  // Selects the item with exactly this text, adding it at the end when `add` and it is missing;
  // false (and no selection) when it is not there.
  bool SelectComboText(unsigned comboId, std::u16string_view text, bool add);
  // A text in the place of the button `buttonId` (centred, `width` wide); false without the button.
  bool ReplaceWithLabel(unsigned buttonId, unsigned labelId, int width, std::u16string_view text);
  // A horizontal slider without ticks in the place of the button `buttonId`. Keys move it by the
  // step `keyStep` gives for a virtual key (0: the standard handling); the release of such a key
  // or of the mouse button sends `sliderId` with the code TB_ENDTRACK. False without the button.
  bool ReplaceWithSlider(unsigned buttonId, unsigned sliderId, int width, int minimum, int maximum, int pos,
                         int page, std::function<int(int virtualKey)> keyStep);
  int GetSliderPos(unsigned sliderId) const;
  void SetSliderPos(unsigned sliderId, int pos);
  // Enables or disables a label or slider place (they follow their command's state when idle).
  void EnablePlace(unsigned placeId, bool enable);
  // A button that toggles when clicked, before its command is sent, and keeps its checked state.
  void SetCheckable(unsigned buttonId);
  bool IsButtonChecked(unsigned buttonId) const;
  void CheckButton(unsigned buttonId, bool checked);
  // The place of a button (or of what replaced it) in screen coordinates; empty without it.
  Rect GetButtonRect(unsigned buttonId) const;
  // A button's state set by its window apart from its command's (the next idle update may set it
  // again); a disabled button is shown grey and takes no click.
  void EnableButton(unsigned buttonId, bool enable);
  bool IsButtonEnabled(unsigned buttonId) const;
  // The tip shown over a button, in place of its text.
  void SetButtonTip(unsigned buttonId, std::u16string_view tip);
  std::u16string GetButtonTip(unsigned buttonId) const;
  void OnIdleUpdateCmdUI() override;

 private:
  std::vector<std::pair<unsigned, QWidget*>> buttons_;
};

// The status bar: panes in the order added, from the left.
class StatusBar : public ControlBar {
 public:
  bool Create(Window* frame, unsigned id);
  void AddLabel(unsigned id, std::u16string_view text, bool visible = true);
  // An edit pane as wide as `sample` in the bar's font, less `less` pixels.
  void AddEdit(unsigned id, std::u16string_view sample, int less = 0);
  // A slider that sends its id as a command when moved; zoom buttons step it by `page`.
  void AddSlider(unsigned id, int width, int min, int max, int page, int pos, std::u16string_view label);
  void AddProgress(unsigned id, bool visible = false);
  void SetPaneText(unsigned id, std::u16string_view text);
  std::u16string GetPaneText(unsigned id) const;
  int GetSliderPos(unsigned id) const;
  void SetSliderPos(unsigned id, int pos);
  void ShowPane(unsigned id, bool show);
  bool IsPaneVisible(unsigned id) const;
  bool HasPane(unsigned id) const { return Pane(id) != nullptr; }
  // A progress pane's range and position (kept while it is hidden).
  void SetProgressRange(unsigned id, int minimum, int maximum);
  void SetProgressPos(unsigned id, int pos);
  int GetProgressPos(unsigned id) const;
  int GetProgressMax(unsigned id) const;

 private:
  QWidget* Pane(unsigned id) const;
  std::vector<std::pair<unsigned, QWidget*>> panes_;
};

}  // namespace plat
