/*
 * Backs a Win32-style Window interface with Qt widgets, so that code written for messages, styles
 * and handlers runs on Qt's event loop. Qt events reach WindowWidget, or MessageReceiver for
 * timers and posted messages, are translated to the platform's codes and end in a handler of the
 * owning Window. Those calls go through RunHandlerWork, which turns standard exceptions into a
 * message box and holds back reports of failed settings saves until the outermost command ends. A
 * dynamic property leads from a widget to its Window, a QPointer leads back, and Disown cuts the
 * tie when the Window goes first.
 */
#include "platform/ui/window.h"
#include "platform/ui/window_order.h"

#include <QColor>
#include <QPalette>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/application.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// Attach stores the Window's address under this property and FromWidget reads it. The destructor
// and DestroyWindow set it to an invalid QVariant, which removes it, so that a lookup can't return
// a Window that has let go of the widget.
constexpr const char* kWindowProperty = "platWindow";

// Carries one message through Qt's event queue. MessageReceiver::event and IsPostedMessage cast to
// this type on the event number alone, so no other event class may use PostedMessageEventType().
struct PostedMessage : QEvent {
  PostedMessage(unsigned m, std::uintptr_t w, std::intptr_t l)
      : QEvent(QEvent::Type(PostedMessageEventType())), message(m), wParam(w), lParam(l) {}
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

// The Window that last took the mouse, not owned. It can outlast that Window's widget, so users of
// it test the widget before they touch it; the destructor clears it.
Window* g_capture = nullptr;

// Drops the fraction: a position of 10.9 becomes 10.
Point PointOf(const QPointF& p) { return {int(p.x()), int(p.y())}; }

Qt::CursorShape ShapeOf(StandardCursor s) {
  switch (s) {
    case StandardCursor::Arrow: return Qt::ArrowCursor;
    case StandardCursor::IBeam: return Qt::IBeamCursor;
    case StandardCursor::Wait: return Qt::WaitCursor;
    case StandardCursor::Cross: return Qt::CrossCursor;
    case StandardCursor::UpArrow: return Qt::UpArrowCursor;
    // Qt names the diagonals by the slash they look like: FDiag runs from top left to bottom
    // right, BDiag from bottom left to top right.
    case StandardCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case StandardCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case StandardCursor::SizeWE: return Qt::SizeHorCursor;
    case StandardCursor::SizeNS: return Qt::SizeVerCursor;
    case StandardCursor::SizeAll: return Qt::SizeAllCursor;
    case StandardCursor::No: return Qt::ForbiddenCursor;
    case StandardCursor::Hand: return Qt::PointingHandCursor;
  }
  // Reached with a value outside the enumeration, for example one cast from a number.
  return Qt::ArrowCursor;
}

// A cursor file's first picture with the hot spot its directory entry gives; a plain picture
// file has its hot spot in the middle. Unreadable bytes give nothing.
std::optional<QCursor> CursorFromFile(ConstByteSpan bytes) {
  // Only the first directory entry is used. Counted from the start of the file, its hot spot is at
  // bytes 10 and 12, its data size at 14 and its data offset at 18. Bytes that don't pass the test
  // below, such as an icon file with type 1, are tried as a plain picture.
  constexpr std::size_t kHeader = 6, kEntry = 16;
  if (FieldFits(bytes.size(), 0, kHeader + kEntry) && GetU16(bytes, 0) == 0 && GetU16(bytes, 2) == 2 &&
      GetU16(bytes, 4) >= 1) {
    const int hotX = GetU16(bytes, kHeader + 4), hotY = GetU16(bytes, kHeader + 6);
    const std::uint32_t size = GetU32(bytes, kHeader + 8), offset = GetU32(bytes, kHeader + 12);
    QPixmap pixmap;
    // Size and offset come from the file itself, so the range is checked before a pointer is
    // formed from them.
    if (!FieldFits(bytes.size(), offset, size) || !pixmap.loadFromData(bytes.data() + offset, size)) return std::nullopt;
    // Keeps the hot spot inside the picture: an x of 40 in a picture 32 wide becomes 31.
    return QCursor(pixmap, std::min(hotX, pixmap.width() - 1), std::min(hotY, pixmap.height() - 1));
  }
  QPixmap pixmap;
  if (!pixmap.loadFromData(bytes.data(), uint(bytes.size()))) return std::nullopt;
  return QCursor(pixmap);
}

}  // namespace

// A resource id of 0 means a standard shape. Other ids are loaded once and then served from the
// cache.
QCursor CursorOf(const Cursor& c) {
  if (c.resourceId == 0) return QCursor(ShapeOf(c.shape));
  static std::map<unsigned, QCursor> cache;
  if (auto it = cache.find(c.resourceId); it != cache.end()) return it->second;
  QCursor cursor(Qt::ArrowCursor);
  if (auto bytes = ProgramResources().LoadFile("CURSOR", c.resourceId))
    if (auto read = CursorFromFile(*bytes)) cursor = *read;
  // A resource that is missing or unreadable is cached too, as the arrow, so the load is not tried
  // again at every cursor change.
  cache.emplace(c.resourceId, cursor);
  return cursor;
}

// Packs the held buttons and modifiers into the MK_ bits that the mouse and drag handlers take;
// the left button with Shift gives MK_LBUTTON | MK_SHIFT.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) f |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Digits and letters have the same codes in Qt as in the virtual-key table, so they pass
// unchanged, and function keys keep their distance from F1: Key_F5 becomes VK_F1 + 4. A result of
// 0 means no counterpart; the key handlers then skip OnKeyDown and OnKeyUp.
int VirtualKeyOf(int key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
  }
  return 0;
}

// Wraps the surface's pixels without copying them, so the surface must outlive the image and keep
// its bitmap. A row is taken as exactly four bytes per pixel, and Format_RGB32 ignores the fourth
// byte.
QImage SurfaceImage(const PaintSurface& surface) {
  const Bitmap& b = surface.bitmap();
  return QImage(reinterpret_cast<const uchar*>(b.Pixels()), b.Width(), b.Height(), b.Width() * 4, QImage::Format_RGB32);
}

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
// Sizes are counted in UTF-16 units on both sides, so surrogate pairs and embedded nulls come
// through whole.
std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

// Answers from the input state that the UI runtime records, not from the keyboard itself. A key
// that is down gives 0x8000, which is negative as a short, so both a test for < 0 and a test of
// the top bit work. The low toggle bit stays 0.
short GetKeyState(int vk) {
  EnsureUiRuntime();
  const Qt::KeyboardModifiers m(g_inputModifiers);
  const Qt::MouseButtons b(g_inputButtons);
  bool down = false;
  switch (vk) {
    case VK_SHIFT: down = m & Qt::ShiftModifier; break;
    case VK_CONTROL: down = m & Qt::ControlModifier; break;
    case VK_MENU: down = m & Qt::AltModifier; break;
    case 1: down = b & Qt::LeftButton; break;
    case 2: down = b & Qt::RightButton; break;
    case 4: down = b & Qt::MiddleButton; break;
    default: down = g_keysDown.count(vk) != 0; break;
  }
  return down ? short(0x8000) : 0;
}

namespace {
// The palette belongs to the application object, so the runtime is set up before it is read.
COLORREF PaletteColor(QPalette::ColorRole role) {
  EnsureUiRuntime();
  const QColor c = QApplication::palette().color(role);
  return RgbColor(c.red(), c.green(), c.blue());
}
}  // namespace

COLORREF GetSysColorFace() { return PaletteColor(QPalette::Window); }
COLORREF GetSysColorHighlight() { return PaletteColor(QPalette::Highlight); }
COLORREF GetSysColorWindowText() { return PaletteColor(QPalette::WindowText); }

// What a Window holds on the Qt side. The widget is a QPointer because Qt may delete it together
// with its parent; it then reads as null, and the methods below treat the Window as having no
// widget.
struct Window::Impl {
  QPointer<QWidget> widget;
  // Made by the first SetTimer or PostMessage; a window that uses neither has none.
  std::unique_ptr<MessageReceiver> receiver;
  std::map<unsigned, int> timers;  // window timer id -> Qt timer id
  // Indexed by SB_HORZ and SB_VERT. Holds the values as the owner gave them, with the position
  // already limited to the range.
  ScrollInfo scroll[2];
  std::function<void(PaintSurface&)> background;
};

// --- MessageReceiver ---

bool MessageReceiver::event(QEvent* e) {
  // After Disown there is no Window to call, and events still on their way end in the base class.
  if (!owner_) return QObject::event(e);
  if (e->type() == PostedMessageEventType()) {
    auto* m = static_cast<PostedMessage*>(e);
    Application* app = Application::Current();
    Message msg{owner_, m->message, m->wParam, m->lParam};
    RunHandlerWork(owner_, [&] {
      // The application sees the message first. If PreTranslateMessage returns true the message is
      // used up and WindowProc is not called.
      if (!app || !app->PreTranslateMessage(msg)) owner_->WindowProc(m->message, m->wParam, m->lParam);
    });
    return true;
  }
  if (e->type() == QEvent::Timer) {
    // Qt numbers its timers itself, so the window's own id is looked up by value in the map;
    // OnTimer gets the id that was given to SetTimer.
    const int qtId = static_cast<QTimerEvent*>(e)->timerId();
    for (const auto& [id, q] : owner_->impl_->timers)
      if (q == qtId) {
        if (Application* app = Application::Current()) app->NoteMessage();
        // Copied before the call because the handler may kill this very timer, which erases the
        // map entry that id refers to. For the same reason the loop is left right after the
        // handler.
        const unsigned timer = id;
        RunHandlerWork(owner_, [&] { owner_->WindowProc(WM_TIMER, timer, 0); });
        return true;
      }
  }
  return QObject::event(e);
}

// --- WindowWidget ---

WindowWidget::WindowWidget(Window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  // Without tracking Qt reports moves only while a button is held, and OnMouseMove would miss the
  // rest.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to erase the background first, which avoids flicker; in return paintEvent has to
  // cover the whole area that the scroll bars leave free.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

WindowWidget::~WindowWidget() = default;

// Makes a bar when it is first needed. With create false the result is null for a bar that was not
// made yet. The bar is a child of this widget and is deleted with it.
QScrollBar* WindowWidget::scrollBar(int bar, bool create) {
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  if (!bars_[bar] && create) {
    auto* sb = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, this);
    // A click on the bar must not take the keyboard focus from the window, which would then get
    // OnKillFocus.
    sb->setFocusPolicy(Qt::NoFocus);
    bars_[bar] = sb;
    // Qt emits this signal after it has moved the slider position but before it changes the value,
    // so the step can still be taken back here.
    QObject::connect(sb, &QAbstractSlider::actionTriggered, this, [this, sb, bar](int action) {
      int code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      }
      // An action without a counterpart leaves the code at -1 and is not reported.
      if (code < 0 || !owner_) return;
      // The position means something only while the thumb is dragged; the bar moves only when
      // its owner sets the position, as the platform's bars do.
      const int pos = code == SB_THUMBTRACK ? sb->sliderPosition() : 0;
      // With the value at 10, a line down has already put the slider at 11. This returns it to 10,
      // and the owner gets SB_LINEDOWN with position 0 and decides where to scroll.
      if (code != SB_THUMBTRACK) sb->setSliderPosition(sb->value());
      RunHandlerWork(owner_, [&] {
        if (bar == SB_HORZ) owner_->OnHScroll(code, pos);
        else owner_->OnVScroll(code, pos);
      });
    });
    // The end of a drag: after the run of SB_THUMBTRACK codes the owner gets one SB_THUMBPOSITION
    // with the final place.
    QObject::connect(sb, &QAbstractSlider::sliderReleased, this, [this, sb, bar] {
      if (!owner_) return;
      RunHandlerWork(owner_, [&] {
        if (bar == SB_HORZ) owner_->OnHScroll(SB_THUMBPOSITION, sb->sliderPosition());
        else owner_->OnVScroll(SB_THUMBPOSITION, sb->sliderPosition());
      });
    });
    // Made hidden: only ShowScrollBar (or the window's scroll styles) shows a bar.
    sb->hide();
  }
  return bars_[bar];
}

// The widget's area less the bars that are shown: a widget 200 wide with a vertical bar of 16
// leaves 184. It asks isHidden and not isVisible, because a bar in a window that isn't on the
// screen yet is not visible but already takes its space.
QRect WindowWidget::clientArea() const {
  QRect r = rect();
  if (bars_[SB_VERT] && !bars_[SB_VERT]->isHidden()) r.setRight(r.right() - bars_[SB_VERT]->sizeHint().width());
  if (bars_[SB_HORZ] && !bars_[SB_HORZ]->isHidden()) r.setBottom(r.bottom() - bars_[SB_HORZ]->sizeHint().height());
  return r;
}

// Puts the bars into the strips that clientArea leaves free. It must run again after a change of
// size or of a bar's visibility, as resizeEvent and ShowScrollBar do.
void WindowWidget::layoutBars() {
  const QRect c = clientArea();
  if (bars_[SB_VERT]) bars_[SB_VERT]->setGeometry(c.right() + 1, 0, width() - c.width(), c.height());
  if (bars_[SB_HORZ]) bars_[SB_HORZ]->setGeometry(0, c.bottom() + 1, c.width(), height() - c.height());
}

// The owner draws into an off-screen surface already filled with the window color, and the
// finished picture is copied in one step. Without an owner the plain color is shown.
void WindowWidget::paintEvent(QPaintEvent*) {
  const QRect c = clientArea();
  if (c.isEmpty()) return;
  const QColor face = palette().color(QPalette::Window);
  PaintSurface surface({c.width(), c.height()}, RgbColor(face.red(), face.green(), face.blue()));
  if (owner_) RunHandlerWork(owner_, [&] { owner_->OnPaint(surface); });
  QPainter p(this);
  p.drawImage(0, 0, SurfaceImage(surface));
  // The corner where two shown bars meet belongs to neither bar nor client area, so it is filled
  // here. The rectangle is larger than the corner, but the painter clips it to the widget.
  if (bars_[SB_VERT] && bars_[SB_HORZ] && !bars_[SB_VERT]->isHidden() && !bars_[SB_HORZ]->isHidden())
    p.fillRect(QRect(c.right() + 1, c.bottom() + 1, width(), height()), palette().color(QPalette::Window));
}

// The bars are placed first; the owner then hears the client size without them, not the size of
// the widget.
void WindowWidget::resizeEvent(QResizeEvent*) {
  layoutBars();
  if (owner_) {
    const QRect c = clientArea();
    RunHandlerWork(owner_, [&] { owner_->OnSize(c.width(), c.height()); });
  }
}

// The left and right buttons have handlers; a press of another button calls none, though the
// middle one still shows in the flags.
void WindowWidget::mousePressEvent(QMouseEvent* e) {
  if (!owner_) return;
  const unsigned f = MouseFlags(e->buttons(), e->modifiers());
  const Point p = PointOf(e->position());
  RunHandlerWork(owner_, [&] {
    if (e->button() == Qt::LeftButton) owner_->OnLButtonDown(f, p);
    else if (e->button() == Qt::RightButton) owner_->OnRButtonDown(f, p);
  });
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!owner_) return;
  // For a release Qt's set of held buttons no longer holds the released one, so OnLButtonUp gets
  // flags without MK_LBUTTON.
  const unsigned f = MouseFlags(e->buttons(), e->modifiers());
  const Point p = PointOf(e->position());
  RunHandlerWork(owner_, [&] {
    if (e->button() == Qt::LeftButton) owner_->OnLButtonUp(f, p);
    else if (e->button() == Qt::RightButton) owner_->OnRButtonUp(f, p);
  });
}

// Qt sends this event in place of the second press, so a double click reaches the owner as down,
// up, double click, up.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!owner_) return;
  if (e->button() == Qt::LeftButton)
    RunHandlerWork(owner_, [&] { owner_->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), PointOf(e->position())); });
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
  if (owner_) RunHandlerWork(owner_, [&] { owner_->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), PointOf(e->position())); });
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
  bool taken = false;
  if (owner_)
    RunHandlerWork(owner_, [&] {
      taken = owner_->OnMouseWheel(MouseFlags(e->buttons(), e->modifiers()), e->angleDelta().y(), PointOf(e->position()));
    });
  // An ignored wheel event goes on to the parent widget, so a control that doesn't scroll lets the
  // window around it do so.
  if (!taken) e->ignore();
}

// One Qt key press can stand for two messages: OnKeyDown for the key, then OnChar for the text it
// types. An auto-repeated press is marked by 0x4000 in the flags.
void WindowWidget::keyPressEvent(QKeyEvent* e) {
  if (!owner_) return;
  const int vk = VirtualKeyOf(e->key());
  RunHandlerWork(owner_, [&] {
    if (vk) owner_->OnKeyDown(vk, 1, e->isAutoRepeat() ? 0x4000 : 0);
    // Control characters below 0x20, as Enter, Tab or Backspace produce, arrive by OnKeyDown
    // alone. The owner is tested again because the key-down handler may have destroyed the window.
    if (owner_ && !e->text().isEmpty() && e->text()[0].unicode() >= 0x20)
      owner_->OnChar(char16_t(e->text()[0].unicode()), 1, 0);
  });
}

void WindowWidget::keyReleaseEvent(QKeyEvent* e) {
  if (!owner_) return;
  if (const int vk = VirtualKeyOf(e->key())) RunHandlerWork(owner_, [&] { owner_->OnKeyUp(vk, 1, 0xC000); });
}

void WindowWidget::focusInEvent(QFocusEvent*) {
  if (owner_) RunHandlerWork(owner_, [&] { owner_->OnSetFocus(); });
}
void WindowWidget::focusOutEvent(QFocusEvent*) {
  if (owner_) RunHandlerWork(owner_, [&] { owner_->OnKillFocus(); });
}

void WindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Qt tells every widget of a window about the activation change; the isWindow test passes it on
  // once, from the top-level widget.
  if (owner_ && e->type() == QEvent::ActivationChange && isWindow()) {
    const bool active = isActiveWindow(), minimized = isMinimized();
    RunHandlerWork(owner_, [&] { owner_->OnActivate(active, minimized); });
  }
}

// The user's close box and WM_CLOSE both end here. OnClose decides, and false keeps the window
// open.
void WindowWidget::closeEvent(QCloseEvent* e) {
  bool closes = true;
  if (owner_) RunHandlerWork(owner_, [&] { closes = owner_->OnClose(); });
  if (!closes) e->ignore();
}

// Asks the owner what a drop at this place would do. The answer stays DROPEFFECT_NONE, a refusal,
// when there is no owner or when its handler fails.
unsigned WindowWidget::answerDrag(QDragMoveEvent* e, bool enter) {
  if (!owner_) return DROPEFFECT_NONE;
  const DataObject data(e->mimeData());
  const unsigned keys = MouseFlags(e->buttons(), e->modifiers());
  const Point p = PointOf(e->position());
  unsigned effect = DROPEFFECT_NONE;
  RunHandlerWork(owner_, [&] { effect = enter ? owner_->OnDragEnter(data, keys, p) : owner_->OnDragOver(data, keys, p); });
  return effect;
}

namespace {

// Takes exactly one effect. A combination such as DROPEFFECT_COPY | DROPEFFECT_MOVE equals neither
// value and is refused.
void ApplyDropEffect(QDropEvent* e, unsigned effect) {
  if (effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE) {
    e->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace

void WindowWidget::dragEnterEvent(QDragEnterEvent* e) {
  // The answer is kept because dropEvent carries out what the last enter or move promised.
  dropEffect_ = answerDrag(e, true);
  ApplyDropEffect(e, dropEffect_);
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* e) {
  dropEffect_ = answerDrag(e, false);
  ApplyDropEffect(e, dropEffect_);
}

void WindowWidget::dragLeaveEvent(QDragLeaveEvent*) {
  if (owner_) RunHandlerWork(owner_, [&] { owner_->OnDragLeave(); });
}

void WindowWidget::dropEvent(QDropEvent* e) {
  if (!owner_ || dropEffect_ == DROPEFFECT_NONE) {
    e->ignore();
    return;
  }
  const unsigned effect = dropEffect_;
  // Reset before the handler runs, so that the answer serves one drop and a later one needs a new
  // enter or move.
  dropEffect_ = DROPEFFECT_NONE;
  bool dropped = false;
  RunHandlerWork(owner_, [&] { dropped = owner_->OnDrop(DataObject(e->mimeData()), effect, PointOf(e->position())); });
  if (dropped) ApplyDropEffect(e, effect);
  else e->ignore();
}

// --- Window ---

Window::Window() : impl_(std::make_unique<Impl>()) { EnsureUiRuntime(); }

// The ties are cut before the widget is deleted: deleting it can still send events, and those must
// not reach a Window that is half destroyed. Child widgets go with it, and the QPointers of their
// Windows become null.
Window::~Window() {
  if (g_capture == this) g_capture = nullptr;
  if (impl_->receiver) impl_->receiver->Disown();
  if (QWidget* w = impl_->widget) {
    // Attach may have been given a widget of another class, which has no owner to clear.
    if (auto* ww = dynamic_cast<WindowWidget*>(w)) ww->Disown();
    w->setProperty(kWindowProperty, QVariant());
    delete w;
  }
}

void SetTopmost(Window& window, bool topmost) {
  QWidget* w = window.widget();
  // Setting a flag that is already as asked would hide the window for nothing, so that case
  // returns early.
  if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
  // New window flags take the window off the screen: one that was shown is shown again.
  const bool shown = w->isVisible();
  w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  if (shown) w->show();
}

bool IsTopmost(const Window& window) {
  const QWidget* w = window.widget();
  return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Returns false if there is a widget already. A child lies inside its parent; without WS_CHILD the
// parent merely owns the window, which stays a top-level one. WS_VISIBLE is handled last, so that
// bars and the disabled state are in place when the window appears.
bool Window::Create(Window* parent, const Rect& rect, unsigned style, unsigned id, std::u16string_view title) {
  if (impl_->widget) return false;
  QWidget* parentWidget = parent ? parent->clientWidget() : nullptr;
  auto* w = new WindowWidget(this, (style & WS_CHILD) ? parentWidget : nullptr);
  // The Qt::Window flag is given along with the parent, since a widget with a parent and no such
  // flag would be embedded in it.
  if (!(style & WS_CHILD) && parentWidget) w->setParent(parentWidget, Qt::Window);
  // A pop-up has no frame and stays above the other windows.
  if ((style & WS_POPUP) && !(style & WS_CHILD)) w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  w->setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
  w->setWindowTitle(ToQString(title));
  // Must come before ShowScrollBar, which finds the widget through impl_.
  Attach(w, parent, id);
  if (style & WS_VSCROLL) ShowScrollBar(SB_VERT, true);
  if (style & WS_HSCROLL) ShowScrollBar(SB_HORZ, true);
  if (style & WS_DISABLED) w->setEnabled(false);
  if (style & WS_VISIBLE) w->show();
  return true;
}

// From here on this Window owns the widget, whatever made it: the destructor deletes it unless Qt
// has done so before.
void Window::Attach(QWidget* widget, Window* parent, unsigned id) {
  impl_->widget = widget;
  parent_ = parent;
  id_ = id;
  widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(this)));
  // Tests that drive a dialog of another library (with its own copy of this layer) find its
  // controls by this id through the toolkit.
  widget->setProperty("controlId", id);
}

// The name is kept as the widget's object name, so without a widget it is not stored and
// GetClassName returns an empty string.
void Window::SetClassName(std::u16string_view name) {
  if (impl_->widget) impl_->widget->setObjectName(ToQString(name));
}

std::u16string Window::GetClassName() const { return impl_->widget ? FromQString(impl_->widget->objectName()) : std::u16string(); }

// For a child this raises and activates the top-level window around it.
void Window::SetForegroundWindow() {
  if (QWidget* w = impl_->widget ? impl_->widget->window() : nullptr) {
    w->raise();
    w->activateWindow();
  }
}

// A missing widget, a missing resource or an unreadable picture gives false and leaves the earlier
// icon and its id as they were.
bool Window::SetWindowIcon(unsigned iconId) {
  QWidget* w = widget();
  const auto bytes = ProgramResources().LoadFile("ICON", iconId);
  QPixmap pixmap;
  if (w == nullptr || !bytes || !pixmap.loadFromData(bytes->data(), uint(bytes->size()))) return false;
  w->setWindowIcon(QIcon(pixmap));
  // QIcon can't tell which resource it came from, so the id is stored beside it for
  // GetWindowIconId, which returns 0 when none was set.
  w->setProperty("tavikIconId", iconId);
  return true;
}

unsigned Window::GetWindowIconId() const {
  const QWidget* w = widget();
  return w != nullptr ? w->property("tavikIconId").toUInt() : 0;
}

// Works on the screen's available area, which leaves out task bars. On an area of 1920 by 1040 at
// the origin the center is (959, 519), and a window of 800 by 600 goes to (559, 219).
void Window::CenterWindow() {
  QWidget* w = impl_->widget;
  if (!w) return;
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

Rect Window::GetWorkArea() const {
  const QWidget* w = impl_->widget;
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  // Right and bottom are exclusive here, whereas QRect::right() is the last pixel inside: an area
  // 1920 wide at 0 gives 1920, not 1919. GetWindowRect does the same.
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

int Window::GetCaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

void Window::SetToolTip(std::u16string_view text) {
  if (impl_->widget) impl_->widget->setToolTip(ToQString(text));
}

namespace {
// A COLORREF has red in its lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor QColorOfRef(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}  // namespace

void Window::SetBackgroundColor(COLORREF color) {
  if (QWidget* w = impl_->widget) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColorOfRef(color));
    w->setPalette(p);
    // A plain child widget doesn't paint its own background unless told to; a WindowWidget reads
    // the palette color itself in paintEvent.
    w->setAutoFillBackground(true);
  }
}

// The painter is kept even when there is no widget yet; Invalidate then does nothing.
void Window::SetBackgroundPainter(std::function<void(PaintSurface&)> painter) {
  impl_->background = std::move(painter);
  Invalidate();
}
const std::function<void(PaintSurface&)>& Window::backgroundPainter() const { return impl_->background; }

// Lets a child look transparent over a painted parent. The parent's whole background is drawn into
// a temporary surface, and the part under the child is copied: a child at (30, 20) takes its
// pixels from (30, 20) on. Without a painter the surface stays as it is.
void StartFromParentBackground(const QWidget* child, PaintSurface& surface) {
  const QWidget* parent = child->parentWidget();
  const Window* owner = parent ? Window::FromWidget(parent) : nullptr;
  if (owner == nullptr || !owner->backgroundPainter()) return;
  const QColor face = parent->palette().color(QPalette::Window);
  PaintSurface behind({parent->width(), parent->height()}, RgbColor(face.red(), face.green(), face.blue()));
  owner->backgroundPainter()(behind);
  const QPoint at = child->pos();
  surface.dc().BitBlt(0, 0, child->width(), child->height(), &behind.dc(), at.x(), at.y(), SRCCOPY);
}

void Window::SetTextColor(COLORREF color) {
  if (QWidget* w = impl_->widget) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColorOfRef(color));
    w->setPalette(p);
  }
}

// A negative height is the character height, a positive one the height of the whole cell, and 0
// leaves the size alone. A weight of 0 or less keeps the default weight.
void Window::SetFont(std::u16string_view face, int height, int weight) {
  QWidget* w = impl_->widget;
  if (!w) return;
  QFont font(ToQString(face));
  font.setStyleHint(QFont::SansSerif);
  if (weight > 0) font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
  if (height != 0) {
    const int size = height < 0 ? -height : height;
    font.setPixelSize(size);
    if (height > 0) {
      // A cell height leaves the character height to the face's ascent and descent.
      const QFontMetrics metrics(font);
      const int cell = metrics.ascent() + metrics.descent();
      // Scales the size by how far the face overshoots: for a cell of 20, a font of 20 pixels
      // whose ascent and descent make 25 is set to 20 * 20 / 25 = 16.
      if (cell > size) font.setPixelSize(std::max(1, size * size / cell));
    }
  }
  w->setFont(font);
}

// May be called from a handler of the very widget it destroys, so the widget is cut off and hidden
// now and deleted later from the event loop. IsWindow is false as soon as this returns.
void Window::DestroyWindow() {
  if (QWidget* w = impl_->widget) {
    if (auto* ww = dynamic_cast<WindowWidget*>(w)) ww->Disown();
    w->setProperty(kWindowProperty, QVariant());
    w->hide();
    w->deleteLater();
    impl_->widget = nullptr;
  }
  impl_->timers.clear();
}

bool Window::IsWindow() const { return impl_->widget != nullptr; }
QWidget* Window::widget() const { return impl_->widget; }
QWidget* Window::clientWidget() const { return impl_->widget; }

// Climbs from the widget to the nearest ancestor that is tied to a Window, so an inner part such
// as a scroll bar finds the Window it belongs to. Null gives null.
Window* Window::FromWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kWindowProperty);
    if (v.isValid()) return static_cast<Window*>(v.value<void*>());
  }
  return nullptr;
}

bool Window::IsIconic() const {
  QWidget* w = widget();
  return w != nullptr && w->isMinimized();
}

// A window is made fixed by setting its smallest and largest size to the present one; the other
// case lifts both limits. Changing the maximize button's flag hides the window, hence the show at
// the end.
void Window::SetResizable(bool resizable) {
  QWidget* w = widget();
  if (w == nullptr || !w->isWindow()) return;
  const bool shown = w->isVisible();
  if (resizable) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    w->setFixedSize(w->size());
  }
  w->setWindowFlag(Qt::WindowMaximizeButtonHint, resizable);
  if (shown) w->show();
}

void Window::SetMinimumSize(Size size) {
  QWidget* w = widget();
  if (w == nullptr || !w->isWindow()) return;
  w->setMinimumSize(std::max(size.cx, 0), std::max(size.cy, 0));
}

void Window::ShowWindow(int command) {
  QWidget* w = impl_->widget;
  if (!w) return;
  switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE: w->showNormal(); break;
    // Any other command, SW_SHOW among them, simply shows the window.
    default: w->show(); break;
  }
}

bool Window::IsWindowVisible() const { return impl_->widget && impl_->widget->isVisible(); }
// Unlike IsWindowVisible this doesn't depend on the parents: a control that is not hidden itself
// counts as shown while its dialog is still off the screen.
bool Window::IsShownFlag() const { return impl_->widget && !impl_->widget->isHidden(); }
void Window::EnableWindow(bool enable) {
  QWidget* w = impl_->widget;
  if (!w) return;
  // Qt passes the disabled state down to all descendants, owned windows included. The loop below
  // gives input back to those windows, except the ones marked WA_ForceDisabled, which were
  // disabled in their own right.
  w->setEnabled(enable);
  // A top-level window's input is its own, as on the desktop: the windows it owns (a progress
  // window's Cancel while the main window is kept from input) take input still.
  if (!enable && w->isWindow())
    for (QWidget* owned : w->findChildren<QWidget*>())
      if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled)) owned->setEnabled(true);
}
bool Window::IsWindowEnabled() const { return impl_->widget && impl_->widget->isEnabled(); }

void Window::MoveWindow(const Rect& r, bool repaint) {
  if (!impl_->widget) return;
  // A dialog keeps the fixed size of its template; moving it to a new size sets a new one.
  QWidget* w = impl_->widget;
  // Equal limits mark a fixed size. Without new ones a dialog fixed at 300 wide would be held at
  // 300 when asked for 400.
  if (w->minimumSize() == w->maximumSize()) w->setFixedSize(std::max(r.Width(), 0), std::max(r.Height(), 0));
  // A window not yet shown that keeps its place only changes its size: the place the toolkit
  // gives it when it shows (a dialog over its owner) stays its own to give.
  if (w->isWindow() && !w->isVisible() && w->pos() == QPoint(r.left, r.top)) {
    w->resize(std::max(r.Width(), 0), std::max(r.Height(), 0));
  } else {
    w->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  }
  if (repaint) impl_->widget->update();
}

// For a child the place is relative to its parent, for a top-level window to the screen; the frame
// is not included.
Rect Window::GetWindowRect() const {
  if (!impl_->widget) return {};
  const QRect g = impl_->widget->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Point Window::ClientToScreen(Point point) const {
  QWidget* w = clientWidget();
  if (!w) return point;
  const QPoint screen = w->mapToGlobal(QPoint(point.x, point.y));
  return {screen.x(), screen.y()};
}

// The origin is (0, 0). A WindowWidget leaves out its shown scroll bars; another widget counts in
// full.
Rect Window::GetClientRect() const {
  QWidget* w = clientWidget();
  if (!w) return {};
  if (auto* ww = dynamic_cast<WindowWidget*>(w)) {
    const QRect c = ww->clientArea();
    return {0, 0, c.width(), c.height()};
  }
  return {0, 0, w->width(), w->height()};
}

void Window::SetWindowText(std::u16string_view text) {
  if (impl_->widget) impl_->widget->setWindowTitle(ToQString(text));
}
std::u16string Window::GetWindowText() const {
  return impl_->widget ? FromQString(impl_->widget->windowTitle()) : std::u16string();
}

// Queues a repaint, and Qt merges several into one; UpdateWindow paints at once, before it
// returns.
void Window::Invalidate(bool) {
  if (impl_->widget) impl_->widget->update();
}
void Window::InvalidateRect(const Rect& r, bool) {
  if (impl_->widget) impl_->widget->update(QRect(r.left, r.top, r.Width(), r.Height()));
}
void Window::UpdateWindow() {
  if (impl_->widget) impl_->widget->repaint();
}

// True for a held key that would trigger something again, such as Enter, Space, Escape, a letter
// or a digit. Held arrows and paging keys are not in the list and keep repeating.
bool IsRepeatedPress(const QKeyEvent* e) {
  if (!e->isAutoRepeat()) return false;
  const int key = e->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select ||
         key == Qt::Key_Escape || (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

bool HeldKeyFilter::eventFilter(QObject*, QEvent* e) {
  return e->type() == QEvent::KeyPress && IsRepeatedPress(static_cast<QKeyEvent*>(e));
}

// In a window that isn't active Qt moves the focus widget without sending focus events. The old
// holder is then told by hand, so that its OnKillFocus runs as it would in an active window.
void MoveFocusTo(QWidget* target) {
  QWidget* top = target->window();
  // Guarded, because a handler run by the change of focus may delete the old holder.
  QPointer<QWidget> before = top->focusWidget();
  target->setFocus(Qt::OtherFocusReason);
  if (!top->isActiveWindow() && before && before != target && top->focusWidget() != before) {
    QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(before, &lost);
  }
}

void Window::SetFocus() {
  if (impl_->widget) MoveFocusTo(impl_->widget);
}
// The focus within its own window counts, so that a dialog that is not the active window (as on
// the offscreen platform) still knows which control has it.
bool Window::HasFocus() const {
  QWidget* w = impl_->widget;
  return w && (w->hasFocus() || w->window()->focusWidget() == w);
}
namespace {
QWidget* g_focusSuccessor = nullptr;
// A separate flag, since a null successor is a valid answer: the focus then goes to no widget
// here.
bool g_focusLossTold = false;
}  // namespace

// While this object lives, GetFocus names the widget that is about to get the focus, which is what
// a focus-loss handler expects to see. The earlier values are kept and put back, so scopes can
// nest as long as they end in reverse order.
FocusLossScope::FocusLossScope(QWidget* successor) : previous_(g_focusSuccessor), wasActive_(g_focusLossTold) {
  g_focusSuccessor = successor;
  g_focusLossTold = true;
}
FocusLossScope::~FocusLossScope() {
  g_focusSuccessor = previous_;
  g_focusLossTold = wasActive_;
}

Window* Window::GetFocus() {
  if (g_focusLossTold) return FromWidget(g_focusSuccessor);
  QWidget* w = QApplication::focusWidget();
  // With no focus widget in the application, the one remembered by the active modal dialog is
  // used.
  if (!w)
    if (QWidget* modal = QApplication::activeModalWidget()) w = modal->focusWidget();
  return FromWidget(w);
}

// One Window holds the mouse at a time, so an earlier holder that still has its widget lets go
// first.
void Window::SetCapture() {
  if (!impl_->widget) return;
  if (g_capture && g_capture != this && g_capture->impl_->widget) g_capture->impl_->widget->releaseMouse();
  impl_->widget->grabMouse();
  g_capture = this;
}
// Releases whichever Window holds the mouse; without a holder it does nothing.
void Window::ReleaseCapture() {
  if (g_capture && g_capture->impl_->widget) g_capture->impl_->widget->releaseMouse();
  g_capture = nullptr;
}
Window* Window::GetCapture() { return g_capture; }

void Window::SetCursor(const Cursor& cursor) {
  if (impl_->widget) impl_->widget->setCursor(CursorOf(cursor));
}

// Returns the id, or 0 on failure, which is why 0 is refused as an id.
unsigned Window::SetTimer(unsigned id, unsigned ms) {
  if (!impl_->widget || id == 0) return 0;
  if (!impl_->receiver) impl_->receiver = std::make_unique<MessageReceiver>(this);
  // Using an id again restarts its timer. Without this the old Qt timer would run on with no entry
  // in the map to stop it by.
  KillTimer(id);
  const int q = impl_->receiver->startTimer(int(ms));
  if (q == 0) return 0;
  impl_->timers[id] = q;
  return id;
}

bool Window::KillTimer(unsigned id) {
  auto it = impl_->timers.find(id);
  if (it == impl_->timers.end()) return false;
  // An entry in the map proves that the receiver exists, since SetTimer makes it before adding
  // one.
  impl_->receiver->killTimer(it->second);
  impl_->timers.erase(it);
  return true;
}

// Runs at once, on the caller's stack, and doesn't pass through PreTranslateMessage as a posted
// message does.
std::intptr_t Window::SendMessage(unsigned message, std::uintptr_t w, std::intptr_t l) { return WindowProc(message, w, l); }

// Lets event filters such as the one in EscapeWatch recognize a posted message without knowing the
// event class.
bool IsPostedMessage(const QEvent* e, unsigned message, std::uintptr_t wParam) {
  if (e->type() != PostedMessageEventType()) return false;
  const auto* m = static_cast<const PostedMessage*>(e);
  return m->message == message && m->wParam == wParam;
}

bool Window::PostMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (!impl_->widget) return false;
  if (!impl_->receiver) impl_->receiver = std::make_unique<MessageReceiver>(this);
  // Qt's queue takes over the event and deletes it after delivery.
  QCoreApplication::postEvent(impl_->receiver.get(), new PostedMessage(message, w, l));
  return true;
}

namespace {

// What the user is told when a command ran out of memory and was stopped.
constexpr std::u16string_view kCommandOutOfMemoryText =
    u"There is not enough memory to carry out this command. It was stopped; close other programs or use "
    u"smaller data and try again.";
// And when its work failed otherwise; the reason follows.
constexpr std::u16string_view kCommandFailedText = u"This command could not be carried out and was stopped; what you "
                                                   u"have open is kept.\n\n";

}  // namespace

namespace {

// The message box runs its own event loop, in which a failing handler, for instance a paint, could
// fail again. While one box is open, further failures are not shown, so boxes can't pile up.
void SayStopped(Window* owner, std::u16string_view text) {
  static bool saying = false;
  if (saying) return;
  saying = true;
  MessageBox(owner, text, {}, MB_ICONERROR);
  saying = false;
}

// What the user is told of settings that could not be saved; the files and reasons follow.
constexpr std::u16string_view kSettingsNotSavedText =
    u"Your settings could not be saved. They stay as they were in this file:\n";

// Failures of settings saves not yet said, from any thread.
struct SettingsFailures {
  // Guards both fields below, since a save may fail on any thread.
  std::mutex mutex;
  std::vector<SettingsWriteFailure> pending;
  // True while a call of SaySettingsNotSaved waits in the event queue; further failures then join
  // that report.
  bool sayQueued = false;
};
SettingsFailures& Failures() {
  static SettingsFailures failures;
  return failures;
}
// The commands and handlers running on this thread (nested ones are part of the outermost).
thread_local int t_commandDepth = 0;

// Said without an owner: the command that met the failure may have closed its window (a frame
// stores its placement as it closes).
void SaySettingsNotSaved() {
  // The list is taken under the lock but shown after it is released: the box runs an event loop,
  // and a failure noted from there would otherwise wait for a lock this thread holds.
  std::vector<SettingsWriteFailure> failures;
  {
    std::lock_guard lock(Failures().mutex);
    failures.swap(Failures().pending);
    Failures().sayQueued = false;
  }
  if (failures.empty()) return;
  std::u16string text(kSettingsNotSavedText);
  for (const auto& f : failures) text += u"\n" + f.file.u16string() + u"\n(" + FromUtf8(f.reason) + u")\n";
  MessageBox(nullptr, text, {}, MB_ICONEXCLAMATION);
}

}  // namespace

// A failure inside a command on the user-interface thread is left for RunCommandWork to report at
// the end. Elsewhere one report is queued to that thread: three failures before it runs give one
// box with three entries. Without an application they just stay in the list.
void NoteSettingsNotSaved(const SettingsWriteFailure& failure) {
  std::lock_guard lock(Failures().mutex);
  Failures().pending.push_back(failure);
  const bool inCommand = t_commandDepth > 0 && qApp && QThread::currentThread() == qApp->thread();
  if (inCommand || Failures().sayQueued || !qApp) return;
  Failures().sayQueued = true;
  QMetaObject::invokeMethod(qApp, [] { SaySettingsNotSaved(); }, Qt::QueuedConnection);
}

// Runs the work and turns a standard exception into a message. The result stays true after an
// exception, so a command that failed still counts as handled.
bool RunCommandWork(Window* owner, const std::function<bool()>& work) {
  // One operation of the user's: a settings lock found held is waited for once in it, and what
  // could not be saved is said once, when it ends.
  const LockWaitScope operation;
  // Counts down in a destructor, so the depth is right even when something is thrown past this
  // block.
  struct Depth {
    Depth() { ++t_commandDepth; }
    ~Depth() { --t_commandDepth; }
  };
  bool result = true;
  {
    // Lives through the handlers below as well, so commands run from the message box's loop still
    // count as nested. The block ends before the depth is tested; otherwise it would never be 0
    // there.
    const Depth depth;
    try {
      result = work();
    } catch (const std::bad_alloc&) {
      SayStopped(owner, kCommandOutOfMemoryText);
    } catch (const std::exception& e) {
      SayStopped(owner, std::u16string(kCommandFailedText) + FromUtf8(e.what()));
    }
  }
  // Settings failures of nested commands wait for the outermost one and are shown together.
  if (t_commandDepth == 0) SaySettingsNotSaved();
  return result;
}

void RunHandlerWork(Window* owner, const std::function<void()>& handler) {
  RunCommandWork(owner, [&] {
    handler();
    return true;
  });
}

// An entry in the command map goes before the built-in cases: a map entry for WM_TIMER means that
// OnTimer is not called from here. The result is whatever the entry wrote, or 0.
std::intptr_t Window::WindowProc(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (const auto* e = GetCommandMap().Find(CommandMap::EntryKind::Message, message, 0)) {
    std::intptr_t result = 0;
    e->call(*this, nullptr, w, l, &result);
    return result;
  }
  switch (message) {
    // The low word is the command id and the next word a signed code: 0xFFFE0064 gives id 100 and
    // code -2.
    case WM_COMMAND:
      // Every menu, toolbar and accelerator command comes through here.
      return RunCommandWork(this, [&] { return OnCommand(unsigned(w & 0xFFFF), int(std::int16_t(w >> 16 & 0xFFFF))); }) ? 1 : 0;
    case WM_TIMER: OnTimer(unsigned(w)); return 0;
    case WM_CLOSE:
      // Goes through closeEvent, so OnClose can still refuse.
      if (impl_->widget) impl_->widget->close();
      return 0;
  }
  return 0;
}

bool Window::OnCommand(unsigned id, int code) {
  Route route{Route::Kind::Command, id, code, nullptr, nullptr};
  return OnCmdMsg(route);
}

bool Window::OnCmdMsg(Route& route) { return HandleOwn(route); }

bool Window::OnChildNotify(unsigned id, int code, Notification* note) {
  if (Application* app = Application::Current()) app->NoteMessage();
  // A notification needs both a structure and a negative code; with either missing the same id and
  // code travel as a command.
  Route route{note && code < 0 ? Route::Kind::Notify : Route::Kind::Command, id, code, nullptr, note};
  return OnCmdMsg(route);
}

void Window::ShowScrollBar(int bar, bool show) {
  auto* ww = dynamic_cast<WindowWidget*>(impl_->widget.data());
  if (!ww) return;
  // Passing show as the create argument means that hiding a bar that was never made doesn't make
  // one.
  if (QScrollBar* sb = ww->scrollBar(bar, show)) {
    sb->setVisible(show);
    ww->layoutBars();
  }
}

// Stores the values and moves the bar to match. With min 0, max 99 and page 10 the last position
// is 90, so a request for 95 is stored and shown as 90. A bar that doesn't exist yet is made, but
// stays hidden.
void Window::SetScrollInfo(int bar, const ScrollInfo& info, bool) {
  auto* ww = dynamic_cast<WindowWidget*>(impl_->widget.data());
  if (!ww || (bar != SB_HORZ && bar != SB_VERT)) return;
  ScrollInfo& s = impl_->scroll[bar];
  s = info;
  // The position may reach max - page + 1, as on the platform.
  const int top = info.page > 0 ? std::max(info.min, info.max - int(info.page) + 1) : info.max;
  s.pos = std::clamp(info.pos, info.min, top);
  QScrollBar* sb = ww->scrollBar(bar, true);
  // Setting the value would otherwise emit the action signal, and the owner would get its own
  // change back as a thumb drag.
  const QSignalBlocker block(sb);
  sb->setRange(info.min, top);
  sb->setPageStep(std::max(1, int(info.page)));
  sb->setValue(s.pos);
  sb->setSliderPosition(s.pos);
}

ScrollInfo Window::GetScrollInfo(int bar) const {
  if (bar != SB_HORZ && bar != SB_VERT) return {};
  return impl_->scroll[bar];
}

// Returns the position before the change; the new one is limited to the range by SetScrollInfo.
int Window::SetScrollPos(int bar, int pos, bool redraw) {
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  const int old = impl_->scroll[bar].pos;
  ScrollInfo info = impl_->scroll[bar];
  info.pos = pos;
  SetScrollInfo(bar, info, redraw);
  return old;
}

int Window::GetScrollPos(int bar) const { return GetScrollInfo(bar).pos; }

// The position is fitted to the new range: 80 becomes 50 when the range shrinks to 0 to 50 with no
// page.
void Window::SetScrollRange(int bar, int min, int max, bool redraw) {
  if (bar != SB_HORZ && bar != SB_VERT) return;
  ScrollInfo info = impl_->scroll[bar];
  info.min = min;
  info.max = max;
  SetScrollInfo(bar, info, redraw);
}

void Window::OnPaint(PaintSurface&) {}
void Window::OnSize(int, int) {}
void Window::OnTimer(unsigned) {}
void Window::OnLButtonDown(unsigned, Point) {}
void Window::OnLButtonUp(unsigned, Point) {}
void Window::OnLButtonDblClk(unsigned, Point) {}
void Window::OnRButtonDown(unsigned, Point) {}
void Window::OnRButtonUp(unsigned, Point) {}
void Window::OnMouseMove(unsigned, Point) {}
// False means the wheel was not used, which lets wheelEvent pass it to the parent.
bool Window::OnMouseWheel(unsigned, int, Point) { return false; }
// Qt sends drag events just to widgets that accept drops, so without this call the drag handlers
// don't run.
void Window::RegisterDropTarget() {
  if (QWidget* w = impl_->widget) w->setAcceptDrops(true);
}
// Refuses by default, so registering alone isn't enough: a window that takes drops has to answer
// here, in OnDragOver and in OnDrop.
unsigned Window::OnDragEnter(const DataObject&, unsigned, Point) { return DROPEFFECT_NONE; }
unsigned Window::OnDragOver(const DataObject&, unsigned, Point) { return DROPEFFECT_NONE; }
void Window::OnDragLeave() {}
bool Window::OnDrop(const DataObject&, unsigned, Point) { return false; }
void Window::OnKeyDown(int, int, unsigned) {}
void Window::OnKeyUp(int, int, unsigned) {}
void Window::OnChar(char16_t, int, unsigned) {}
void Window::OnHScroll(int, int) {}
void Window::OnVScroll(int, int) {}
void Window::OnSetFocus() {}
void Window::OnKillFocus() {}
void Window::OnActivate(bool, bool) {}
bool Window::OnClose() { return true; }

}  // namespace plat
