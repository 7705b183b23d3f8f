#pragma once
// Shared by tests that press, hover and type as a user does: through the window system's input
// path on the control's top-level window, so that the window's own hit test finds the control.

#include <initializer_list>

#include <QImage>
#include <QPoint>
#include <QString>

class QAbstractItemView;
class QWidget;
class QWindow;

namespace plat::test {

// The control of id `id` in `window` (of any library of the process), found through the toolkit;
// null when it has none.
QWidget* ControlIn(QWidget* window, unsigned id);
// The shown button of `window` whose text (without '&') is `text`; null when it has none.
QWidget* ButtonIn(QWidget* window, const QString& text);

// The top-level window of `w` made the active one, as a user's click on it makes it.
QWindow* ActivateWindowOf(QWidget* w);
// The point `at` of `w` (its own coordinates; its centre when omitted) in its top-level window,
// where the mouse goes. The toolkit's hit test must find `w` there, or a part of it: a point
// outside the window, or one where another control covers `w`, fails the test (the press then
// still goes where the hit test sends it, as a user's would). Every press, hold, release, move
// and hover below goes through it, but for the moves and release of a button held by HoldAt:
// those stay with the control it was pressed on wherever the pointer goes, as in a drag, and must
// name that control.
QPoint PointOfControl(QWidget* w, QPoint at = QPoint(-1, -1));
// A left click on `w` at `at` (its own coordinates; its centre when omitted).
void PressAt(QWidget* w, QPoint at = QPoint(-1, -1));
// A click of `button` made while the modifier keys `held` are down.
void PressAt(QWidget* w, QPoint at, Qt::KeyboardModifiers held, Qt::MouseButton button = Qt::LeftButton);
// A left double click: press, release, the second press (which the toolkit reports as the double
// click) and its release.
void DoubleClickAt(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers held = Qt::NoModifier);
// The keys pressed one after another in the window of `w` and held (Shift first, when `shift`), as a
// user holds a chord; LetGoKeys releases them, the last first.
void HoldKeys(QWidget* w, std::initializer_list<Qt::Key> keys, bool shift);
void LetGoKeys(QWidget* w, std::initializer_list<Qt::Key> keys, bool shift);
// The button pressed on `w` at `at` and held; moved by MoveTo (a drag), let go by ReleaseAt.
void HoldAt(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers held = Qt::NoModifier,
            Qt::MouseButton button = Qt::LeftButton);
void ReleaseAt(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers held = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
// The pointer moved to `w` at `at` through its window's input, with the buttons HoldAt holds (a
// drag's step; a plain move when none is held) and the modifier keys `held`.
void MoveTo(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers held = Qt::NoModifier);
// A left-button drag on `w` from `from` to `to`: held at `from`, moved there in `steps` equal
// steps, let go at `to`, the modifier keys `held` down throughout.
void DragAt(QWidget* w, QPoint from, QPoint to, int steps = 2, Qt::KeyboardModifiers held = Qt::NoModifier);
// The pointer moved onto `w` at `at` (its own coordinates; its centre when omitted), at that
// point of its window.
void HoverAt(QWidget* w, QPoint at = QPoint(-1, -1));
// The list of combo box `w` dropped by a press on its arrow, as a user opens it; the test fails
// when `w` is no combo box or its list does not show.
QAbstractItemView* DropListAt(QWidget* w);
// A press on row `row` of a shown list (a dropped list chooses it and closes).
void PressRowAt(QAbstractItemView* view, int row);
// The text of the focused field replaced by `text`, typed key by key (Latin-1).
void TypeIntoFocus(QWidget* anyInWindow, const char* text);
// Tab pressed in the window of `w`.
void PressTab(QWidget* w);

// What the window system shows of `w` now, in its own pixels.
QImage Picture(QWidget* w);

}  // namespace plat::test
