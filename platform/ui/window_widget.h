#pragma once
// Internal to the user-interface layer: the widget behind windows of the system's own classes.

#include <QCursor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QImage>
#include <QWidget>

#include "platform/ui/paint_surface.h"
#include "platform/ui/window.h"

class QKeyEvent;
class QScrollBar;

namespace plat {

class Control;
class ImageList;

// Gives `target` the focus. A window that is not the active one (every window on the offscreen
// platform) gets no focus events from Qt, so the loss is sent to the control that had the focus
// as the active window would, after the new owner is set.
void MoveFocusTo(QWidget* target);

// While a control's loss of the focus is told, Window::GetFocus answers the widget that took
// the focus (null for none): Qt keeps no application focus widget while no window is active, as
// on the offscreen platform.
class FocusLossScope {
 public:
  explicit FocusLossScope(QWidget* successor);
  ~FocusLossScope();
  FocusLossScope(const FocusLossScope&) = delete;
  FocusLossScope& operator=(const FocusLossScope&) = delete;

 private:
  QWidget* previous_;
  bool wasActive_;
};

// Tells a control's parent with `code` (CBN_KILLFOCUS, EN_KILLFOCUS) when the focus moves from
// the control to another place; the new owner of the focus is already set, as handlers ask where
// the focus went.
class FocusLossFilter : public QObject {
 public:
  FocusLossFilter(Control* owner, int code, QObject* parent) : QObject(parent), owner_(owner), code_(code) {}
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  Control* owner_;
  int code_;
};

// A key held down sends its press again and again. A repeat of a key that presses something
// (Return, Enter, Space, Escape, a letter or digit that answers a box's button) is no new press:
// a held key presses once, and a key held since before a window opened never presses in it.
bool IsRepeatedPress(const QKeyEvent* e);

// Keeps those repeats from the widgets it is installed on (a message box and its buttons).
class HeldKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override;
};

// Receives the posted messages and timers of one window.
class MessageReceiver : public QObject {
 public:
  explicit MessageReceiver(Window* owner) : owner_(owner) {}
  void Disown() { owner_ = nullptr; }
  bool event(QEvent* e) override;

 private:
  Window* owner_;
};

class WindowWidget : public QWidget {
 public:
  WindowWidget(Window* owner, QWidget* parent);
  ~WindowWidget() override;
  void Disown() { owner_ = nullptr; }
  QScrollBar* scrollBar(int bar, bool create);
  QRect clientArea() const;
  void layoutBars();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void changeEvent(QEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragMoveEvent(QDragMoveEvent*) override;
  void dragLeaveEvent(QDragLeaveEvent*) override;
  void dropEvent(QDropEvent*) override;

 private:
  // Answers a drag event with the owner's effect (none ignores it).
  unsigned answerDrag(QDragMoveEvent* e, bool enter);

  Window* owner_;
  QPointer<QScrollBar> bars_[2];
  unsigned dropEffect_ = 0;  // the last answer to Enter or Over
};

// The Qt cursor of a standard cursor or a cursor resource.
QCursor CursorOf(const Cursor& cursor);
// Picture `index` of an image list, its mask colour transparent; null when there is none.
QPixmap PictureOf(const ImageList* images, int index);
// Mouse-message flags of a Qt event state; virtual keys of Qt keys.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
int VirtualKeyOf(int qtKey);
QString ToQString(std::u16string_view text);
// The surface's pixels as an image (sharing them: valid while the surface lives).
QImage SurfaceImage(const PaintSurface& surface);
// A control's surface made to start as its dialog's own background where the control lies,
// when the dialog paints one; left as it is otherwise.
void StartFromParentBackground(const QWidget* child, PaintSurface& surface);
std::u16string FromQString(const QString& text);

}  // namespace plat
