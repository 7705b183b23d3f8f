#pragma once
// The controls of dialogs, made from their template lines. Each control tells its parent what
// happens (OnChildNotify) with the platform's codes: BN_CLICKED, EN_CHANGE, CBN_SELCHANGE,
// LBN_SELCHANGE, STN_CLICKED, UDN_DELTAPOS, NM_CLICK, NM_DBLCLK, LVN_ITEMCHANGED, slider
// moves (TB_NOTIFY_SCROLL) and scroll bar actions (SBN_NOTIFY_SCROLL); a left-button press on a slider comes first as NM_CLICK with the
// x position in `pos` and the slider's width in `delta`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/image_list.h"
#include "platform/ui/window.h"

class QWidget;

namespace plat {

class Control : public Window {
 public:
  Control(const ControlTemplate& t, Window* parent);
  ~Control() override;
  ControlKind kind() const { return kind_; }
  const std::set<std::string>& styles() const { return styles_; }
  bool startsGroup() const { return styles_.count("GROUP") != 0; }
  // Makes the widget; `pixels` is the control's place in its parent's client area.
  virtual void Build(QWidget* parent, const Rect& pixels) = 0;
  // Sends a notification to the parent; true when a handler took it.
  bool Notify(int code, Notification* note = nullptr);
  // Refuses notifications while the dialog loads values into its controls.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 protected:
  ControlKind kind_;
  std::u16string text_;
  std::set<std::string> styles_;
  unsigned resourceId_ = 0;
  bool quiet_ = false;
};

// Push buttons, check boxes (two- and three-state, automatic or not), radio buttons and group
// boxes.
class Button : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  int GetCheck() const;
  void SetCheck(int state);
  // As a user's click: an automatic box or radio changes state first, then BN_CLICKED.
  void Click();
  void SetWindowText(std::u16string_view text) override;
  std::u16string GetWindowText() const override;
  bool IsRadio() const { return kind_ == ControlKind::RadioButton || kind_ == ControlKind::AutoRadioButton; }
  bool IsDefault() const { return kind_ == ControlKind::DefPushButton; }
  // The radios of this one's group (set by the dialog).
  void SetRadioGroup(std::vector<Button*> group) { radioGroup_ = std::move(group); }
  const std::vector<Button*>& radioGroup() const { return radioGroup_; }
  void SetDefault(bool on);
  // Shows ICON resource `iconId` on the button, as large as the button allows; false when the
  // resource is missing or not a picture.
  bool SetIcon(unsigned iconId);
  // Shows BITMAP resource `bitmapId` at its own size in place of the caption; false when it is
  // missing or not a picture.
  bool SetBitmap(unsigned bitmapId);
  unsigned bitmapResource() const { return resourceId_; }
  // An owner-drawn push button: `painter` draws all of it in its state (ODS_SELECTED while
  // pressed, ODS_FOCUS, ODS_DISABLED); `hover` hears the pointer come over it (true) and leave.
  // The parent hears BN_SETFOCUS when the button takes the focus.
  void SetOwnerDraw(std::function<void(PaintSurface&, unsigned itemState)> painter,
                    std::function<void(bool over)> hover = {});
  // As the pointer would: over the button, or off it.
  void Hover(bool over);
  // Runs on every click before the parent hears BN_CLICKED (the button's own answer to it).
  void SetReflectedClick(std::function<void()> handler) { reflectedClick_ = std::move(handler); }

 private:
  std::vector<Button*> radioGroup_;
  std::function<void(PaintSurface&, unsigned)> painter_;
  std::function<void(bool)> hover_;
  std::function<void()> reflectedClick_;
  friend class OwnerDrawFilter;
};

// The system's icons of message boxes and icon statics.
constexpr unsigned IDI_HAND = 32513, IDI_QUESTION = 32514, IDI_EXCLAMATION = 32515, IDI_ASTERISK = 32516;

// Static text, icons and frames. A frame or a text may be painted by its owner (PaintSurface over
// the control's client area); a notifying static reports clicks (STN_CLICKED).
class StaticControl : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetWindowText(std::u16string_view text) override;
  std::u16string GetWindowText() const override;
  void SetPainter(std::function<void(PaintSurface&)> painter);
  // Told true when the pointer comes over the static and false when it leaves; the pointer's
  // moves still reach the dialog as before.
  void SetHover(std::function<void(bool over)> hover);
  void Hover(bool over);
  void Click();  // as a user's click
  // An icon static shows one of the system's icons (IDI_EXCLAMATION ...); false for an unknown id.
  bool SetSystemIcon(unsigned iconId);
  // A picture static shows another BITMAP resource; false when it cannot be loaded.
  bool SetBitmapResource(unsigned bitmapId);
  unsigned bitmapResource() const { return resourceId_; }

 private:
  std::function<void(PaintSurface&)> painter_;
  std::function<void(bool)> hover_;
  friend class FrameWidget;
  friend class TextStaticWidget;
};

class Edit : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  // MULTILINE edits hold lines that end in "\r\n" (Enter starts a new line); the others one line.
  bool IsMultiLine() const;
  void SetWindowText(std::u16string_view text) override;
  std::u16string GetWindowText() const override;
  // The most characters the user may put in (a multi-line edit's line breaks count two); 0 none.
  void SetLimitText(int maxChars);
  void SetReadOnly(bool on = true);
  void SetSel(int start, int end);  // -1 end: to the end
  // The selection, smaller end first; both at the caret when nothing is selected.
  void GetSel(int& start, int& end) const;
  void ReplaceSel(std::u16string_view text);
  // As a user's typing: replaces the text (refused characters of a number-only edit dropped),
  // EN_CHANGE follows.
  void Type(std::u16string_view text);

 private:
  int limit_ = 0;
};

class ComboBox : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  int AddString(std::u16string_view text);  // sorted boxes insert in order; the index
  int InsertString(int index, std::u16string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;     // -1 none
  int SetCurSel(int index);  // no notification; -1 clears
  std::u16string GetLBText(int index) const;
  int FindStringExact(int startAfter, std::u16string_view text) const;
  void SetItemData(int index, std::uintptr_t data);
  std::uintptr_t GetItemData(int index) const;
  void SetWindowText(std::u16string_view text) override;
  std::u16string GetWindowText() const override;
  // Owner-drawn boxes: paints item `index` (selected or not) over the surface.
  void SetItemPainter(std::function<void(int index, bool selected, PaintSurface&)> painter);
  // As a user's choice: CBN_SELCHANGE follows.
  void Choose(int index);
  // The width in pixels of `text` in the box's font (the dialog's, unless the box has its own).
  int GetTextWidth(std::u16string_view text) const;
  // The dropped list leaves `pixels` for its texts (CB_SETDROPPEDWIDTH): the items' padding, the
  // list's frame and its scroll bar come on top; it is never narrower than the box.
  void SetDroppedWidth(int pixels);
  // The least width of the dropped list in pixels, 0 when none was set.
  int GetDroppedWidth() const;
  // Pictures of the items from `images` (kept by the caller): an item shows `image`, or
  // `selectedImage` while it is the chosen one; -1 when it has none.
  void SetImageList(const ImageList* images) { images_ = images; }
  void SetItemImage(int index, int image, int selectedImage);
  int GetItemImage(int index) const;
  // The edit field of a box that has one: at most `maxChars` characters (0: no limit), and the
  // selection (end -1: to the end).
  void LimitText(int maxChars);
  void SetEditSel(int start, int end);
  // As a user typing into the edit field, replacing its text: CBN_EDITCHANGE follows. A box
  // with the LOWERCASE style lowers typed letters first.
  void Type(std::u16string_view text);

 private:
  void OnEdited();
  void ShowItemImages();
  const ImageList* images_ = nullptr;
  std::function<void(int, bool, PaintSurface&)> painter_;
  friend class ItemPainterDelegate;
  friend class OwnerDrawnComboBox;
};

class ListBox : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::u16string GetText(int index) const;
  void SetItemData(int index, std::uintptr_t data);
  std::uintptr_t GetItemData(int index) const;
  std::vector<int> GetSelItems() const;
  // Selects or clears one item of a multiple-selection list, as a user's click does (LBN_SELCHANGE).
  void SetSel(int index, bool select);
  void Choose(int index);  // as a user's click: LBN_SELCHANGE
  void DoubleClick(int index);  // LBN_DBLCLK
};

// A list in report form: columns, rows of texts.
class ListView : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  // A column's heading and cells keep to its side (LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER).
  enum class ColumnAlign { Left, Right, Center };
  int InsertColumn(int column, std::u16string_view heading, int widthPixels, ColumnAlign align = ColumnAlign::Left);
  ColumnAlign GetColumnAlign(int column) const;
  int InsertItem(int index, std::u16string_view text);
  bool SetItemText(int item, int subItem, std::u16string_view text);
  std::u16string GetItemText(int item, int subItem) const;
  int GetItemCount() const;
  bool DeleteItem(int item);
  void DeleteAllItems();
  int GetSelectedItem() const;  // -1 none
  void SelectItem(int item);    // LVN_ITEMCHANGED follows
  // The item the keys move from (marked, not selected; -1 none), and the list scrolled to its start.
  void FocusItem(int item);
  int GetFocusedItem() const;
  void ScrollToTop();
  void SetItemData(int item, std::uintptr_t data);
  std::uintptr_t GetItemData(int item) const;
  void PressKey(int virtualKey);  // as a user's key press: LVN_KEYDOWN
  // Small pictures of the items from `images` (kept by the caller); -1 when an item has none.
  void SetImageList(const ImageList* images) { images_ = images; }
  bool SetItemImage(int item, int image);
  int GetItemImage(int item) const;

 private:
  const ImageList* images_ = nullptr;
};

// An up-down control: two arrows that ask their owner before each step (UDN_DELTAPOS with the
// position and a delta of +1 or -1). A zero result lets the position move within the range; an
// attached buddy shows the position when SETBUDDYINT is set.
class SpinButton : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetRange(int lower, int upper) { lower_ = lower; upper_ = upper; }
  void GetRange(int& lower, int& upper) const { lower = lower_; upper = upper_; }
  int SetPos(int pos);
  int GetPos() const { return pos_; }
  void SetBuddy(Window* buddy) { buddy_ = buddy; }
  Window* GetBuddy() const { return buddy_; }
  // As a user's click on the up (or down) arrow.
  void ClickUp() { Step(true); }
  void ClickDown() { Step(false); }
  void Step(bool up);

 private:
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  Window* buddy_ = nullptr;
};

class Slider : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetRange(int min, int max);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);
  int GetPos() const;
  void SetTicFreq(int freq);
  // The steps of the arrow keys and of Page Up / Page Down.
  void SetLineSize(int size);
  void SetPageSize(int size);
  void Move(int pos);  // as a user's drag: TB_NOTIFY_SCROLL with SB_THUMBPOSITION
};

// A scroll bar control. Like the platform's bars it moves only when its owner sets the position:
// a user's action reaches the owner as SBN_NOTIFY_SCROLL with the scroll code (SB_LINEUP ..
// SB_BOTTOM) and, for SB_THUMBTRACK and SB_THUMBPOSITION, the thumb's position.
class ScrollBar : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetScrollRange(int min, int max);
  void GetScrollRange(int& min, int& max) const;
  void SetScrollPos(int pos);
  int GetScrollPos() const;
  // As a user's action on the bar; `thumb` is where a dragged thumb is.
  void Scroll(int scrollCode, int thumb = 0);
};

// A tab strip over a display area that holds the pages (child dialogs made inside the control).
// The program's SetCurSel notifies nothing; a user's choice of another tab comes to the parent as
// TCN_SELCHANGING (a non-zero result keeps the old tab), then TCN_SELCHANGE and NM_CLICK.
class TabControl : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  int InsertItem(int index, std::u16string_view text);
  int GetItemCount() const;
  std::u16string GetItemText(int index) const;
  int GetCurSel() const;
  int SetCurSel(int index);  // the previous selection
  // The tab drawn marked (as the system's highlighted tab); false for an index out of range.
  bool HighlightItem(int index, bool highlight);
  bool IsItemHighlighted(int index) const;
  // The display area of a control whose window rectangle is `rect` (with `larger`, the window
  // rectangle that holds the display area `rect`).
  Rect AdjustRect(bool larger, const Rect& rect) const;
  // As a user's click on tab `index`.
  void ClickTab(int index);

 private:
  std::vector<bool> highlighted_;
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;
  void SetRange(int lower, int upper);
  int SetPos(int pos);
  int GetPos() const;
  void SetStep(int step) { step_ = step; }
  int StepIt();

 private:
  int step_ = 10;
};

std::unique_ptr<Control> MakeControl(const ControlTemplate& t, Window* parent);

}  // namespace plat
