#pragma once
// Windows: creation, showing, enabling, moving, invalidation, focus, mouse capture, cursors,
// timers, sent and posted messages, scroll bars, and the mouse and key handlers with the
// platform's flags. A Window owns its widget unless the widget belongs to a parent widget that
// went first; either may be destroyed first.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/command_target.h"
#include "platform/ui/ui_types.h"

class QWidget;

namespace plat {

class PaintSurface;
class DataObject;

enum class StandardCursor { Arrow, IBeam, Wait, Cross, UpArrow, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, Hand };

// A standard cursor, or a cursor resource (CURSOR id "file" in the resource set): a cursor file
// (.cur) with the hot spot its header gives, or a plain picture with its hot spot in the middle.
struct Cursor {
  StandardCursor shape = StandardCursor::Arrow;
  unsigned resourceId = 0;  // non-zero: a cursor resource
  static Cursor Standard(StandardCursor s) { return {s, 0}; }
  static Cursor FromResource(unsigned id) { return {StandardCursor::Arrow, id}; }
};

struct ScrollInfo {
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
};

// The state of a key (VK_SHIFT, VK_CONTROL, VK_MENU, the mouse buttons 1, 2, 4, letters 'A'..'Z',
// digits and the arrow keys): negative while it is down.
short GetKeyState(int virtualKey);

class Window : public CommandTarget {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // A window of this class: painting, mouse, keys and scroll bars come to the virtuals below.
  // `rect` is in the parent's client coordinates (screen coordinates for a top-level window).
  bool Create(Window* parent, const Rect& rect, unsigned style = WS_CHILD | WS_VISIBLE, unsigned id = 0,
              std::u16string_view title = {});
  void DestroyWindow();
  bool IsWindow() const;

  QWidget* widget() const;
  Window* GetParent() const { return parent_; }
  unsigned GetDlgCtrlID() const { return id_; }
  static Window* FromWidget(const QWidget* widget);

  void ShowWindow(int command);
  // Top-level windows: shrunk to the task bar.
  bool IsIconic() const;
  // Top-level windows: a sizing border and a maximise box, or a fixed size without them.
  void SetResizable(bool resizable);
  // Top-level windows that can be resized: never smaller than `size` (the width and height of
  // GetWindowRect), whichever edge the user drags.
  void SetMinimumSize(Size size);
  // Shown itself and all its parents shown.
  bool IsWindowVisible() const;
  // Not hidden itself (whatever its parents are).
  bool IsShownFlag() const;
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;
  void MoveWindow(const Rect& rect, bool repaint = true);
  // Relative to the parent's client area (top-level windows: the screen).
  Rect GetWindowRect() const;
  Rect GetClientRect() const;
  // A point of the client area on the screen.
  Point ClientToScreen(Point point) const;
  virtual void SetWindowText(std::u16string_view text);
  // The class name other programs find the window by.
  void SetClassName(std::u16string_view name);
  std::u16string GetClassName() const;
  // Top-level windows: raised above the others and given the input.
  void SetForegroundWindow();
  // Top-level windows: into the middle of the screen.
  void CenterWindow();
  // Top-level windows: the small icon of the caption and the task bar, from ICON resource
  // `iconId` of the program. False when there is no such picture; GetWindowIconId answers the
  // icon set (0 none).
  bool SetWindowIcon(unsigned iconId);
  unsigned GetWindowIconId() const;
  // The part of the window's screen that panels and docks leave free, in screen coordinates.
  Rect GetWorkArea() const;
  // The height of a top-level window's caption bar.
  static int GetCaptionHeight();
  // The text shown while the mouse rests on the window.
  void SetToolTip(std::u16string_view text);
  // The colour of the window's surface, and of the texts of the statics on it.
  void SetBackgroundColor(COLORREF color);
  void SetTextColor(COLORREF color);
  // A dialog's own background, painted by `painter` over its client area before its controls;
  // the owner-drawn and painted controls on it start from that background where they lie, and
  // the others let it show through their text. None: the face colour.
  void SetBackgroundPainter(std::function<void(PaintSurface&)> painter);
  const std::function<void(PaintSurface&)>& backgroundPainter() const;
  // The font of the window's texts, taken by every child that has no font of its own. `height`
  // as a logical font gives it in pixels: positive the cell (ascent + descent), negative the
  // character height, 0 the default size; `weight` 100..900, 0 the default.
  void SetFont(std::u16string_view face, int height, int weight);
  virtual std::u16string GetWindowText() const;
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);
  void UpdateWindow();
  void SetFocus();
  bool HasFocus() const;
  static Window* GetFocus();
  void SetCapture();
  static void ReleaseCapture();
  static Window* GetCapture();
  void SetCursor(const Cursor& cursor);

  // Timers tick through OnTimer (or a WM_TIMER table entry) until killed or the window goes.
  unsigned SetTimer(unsigned id, unsigned milliseconds);
  bool KillTimer(unsigned id);

  // Runs the message at once; a posted message runs later from the message loop.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
  bool PostMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
  // Table entries first (OnMessage), then the built-in messages (WM_COMMAND, WM_TIMER, WM_CLOSE).
  virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // Scroll bars of this window (created with WS_HSCROLL / WS_VSCROLL, or shown later).
  void ShowScrollBar(int bar, bool show = true);
  void SetScrollInfo(int bar, const ScrollInfo& info, bool redraw = true);
  ScrollInfo GetScrollInfo(int bar) const;
  int SetScrollPos(int bar, int pos, bool redraw = true);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int min, int max, bool redraw = true);

  // The window as the user sees it, with a caption strip for top-level windows.
  bool SaveImage(const std::filesystem::path& file) const;
  // What a user would see wrong in the window as laid out: a text control narrower than its text
  // (cut), or two shown controls of one parent on top of each other. Empty when none.
  std::vector<std::string> LayoutProblems() const;
  // The shown controls that an edge of a window they lie in cuts off (a child dialog larger than
  // its host, a control past its dialog's edge): the user sees them only in part. Empty when none.
  std::vector<std::string> ClippedControls() const;
  // The colour painted at a point of the client area (the window is painted for it); for tests.
  COLORREF GetPaintedPixel(Point point) const;
  // The client area as painted, a colour pixel for each (the window is painted once for it); for
  // tests that look at many pixels. A null bitmap without a window.
  Bitmap GetPaintedPicture() const;

  // Routes a command of this window: its own table, then its owner's route.
  bool OnCmdMsg(Route& route) override;
  // Runs the update handlers of the window's command sources (frames: menus and bars).
  virtual void OnIdleUpdateCmdUI() {}

  // Called by the platform's widgets; not for the system's code.
  struct Events;
  virtual void OnPaint(PaintSurface& surface);
  virtual void OnSize(int cx, int cy);
  virtual void OnTimer(unsigned id);
  virtual void OnLButtonDown(unsigned flags, Point point);
  virtual void OnLButtonUp(unsigned flags, Point point);
  virtual void OnLButtonDblClk(unsigned flags, Point point);
  virtual void OnRButtonDown(unsigned flags, Point point);
  virtual void OnRButtonUp(unsigned flags, Point point);
  virtual void OnMouseMove(unsigned flags, Point point);
  virtual bool OnMouseWheel(unsigned flags, int delta, Point point);
  virtual void OnKeyDown(int virtualKey, int repeat, unsigned flags);
  virtual void OnKeyUp(int virtualKey, int repeat, unsigned flags);
  virtual void OnChar(char16_t ch, int repeat, unsigned flags);
  virtual void OnHScroll(int code, int pos);
  virtual void OnVScroll(int code, int pos);
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // A top-level window became the active one, or stopped being it.
  virtual void OnActivate(bool active, bool minimized);
  // True lets the window close (top-level windows hide, then OnDestroyed runs).
  virtual bool OnClose();
  virtual bool OnCommand(unsigned id, int code);
  // Drops: once RegisterDropTarget ran, what is dragged over the window is offered to it. Enter
  // and Over answer a DROPEFFECT_* for the key state (MK_*) and client point; Drop gets the
  // effect last answered and says whether it took the data.
  void RegisterDropTarget();
  virtual unsigned OnDragEnter(const DataObject& data, unsigned keyState, Point point);
  virtual unsigned OnDragOver(const DataObject& data, unsigned keyState, Point point);
  virtual void OnDragLeave();
  virtual bool OnDrop(const DataObject& data, unsigned effect, Point point);
  // A child control tells its parent: command-type codes travel as commands with the code,
  // common-control codes (negative) as notifications. True when a handler took it.
  virtual bool OnChildNotify(unsigned id, int code, Notification* note);

 protected:
  // Adopts a widget made by the platform layer (controls, dialogs); `owned` deletes it with the
  // window.
  void Attach(QWidget* widget, Window* parent, unsigned id);
  // The widget whose area is the client area (a scroll area's viewport, else the widget).
  virtual QWidget* clientWidget() const;

  Window* parent_ = nullptr;
  unsigned id_ = 0;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class WindowWidget;
  friend class MessageReceiver;
};

// Runs the work of a command (a menu or toolbar command, a control's notification) for `owner`:
// work that runs out of memory or fails with an exception of its own is stopped and said in a
// message box, and the program and what the user has open go on. The work's result, or true
// when it was stopped.
bool RunCommandWork(Window* owner, const std::function<bool()>& work);
// The same for a handler the toolkit calls (a press, a key, a paint, a timer, an idle turn): what it
// throws stops that handler only. A failure while another is being said (a paint failing again
// under the message) is not said again.
void RunHandlerWork(Window* owner, const std::function<void()>& handler);

// The background of ordinary windows and dialogs.
COLORREF GetSysColorFace();
// The colour of selected items.
COLORREF GetSysColorHighlight();
// The colour of text on the background of ordinary windows.
COLORREF GetSysColorWindowText();

}  // namespace plat
