// Spin buttons, sliders, scroll bars and progress bars.
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/control_placement.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {


// A left-button press on a slider reaches its owner as NM_CLICK (x in `pos`, the slider's width
// in `delta`) before the slider acts on it.
class SliderClickFilter : public QObject {
 public:
  SliderClickFilter(Slider* slider, QObject* parent) : QObject(parent), slider_(slider) {}
  // Returns false on every path, so the slider still handles the press after its owner has heard
  // of it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::LeftButton || !slider_->widget() || !slider_->widget()->isEnabled()) return false;
    Notification n;
    n.pos = int(m->position().x());
    n.delta = slider_->widget()->width();
    slider_->Notify(NM_CLICK, &n);
    return false;
  }

 private:
  Slider* slider_;
};
// The two arrow halves of a spin button. It paints them and reports presses, while range and
// position stay in the SpinButton. One press makes one step; holding the button down does not
// repeat it.
class UpDownWidget : public QWidget {
 public:
  UpDownWidget(SpinButton* owner, bool horizontal, QWidget* parent) : QWidget(parent), owner_(owner), horizontal_(horizontal) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect a = half(true), b = half(false);
    for (const auto& [r, up] : {std::pair{a, true}, std::pair{b, false}}) {
      QStyleOptionButton bo;
      bo.initFrom(this);
      bo.rect = r;
      bo.state |= (pressed_ == (up ? 1 : 2)) ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &bo, &p, this);
      QStyleOption ao;
      ao.initFrom(this);
      ao.rect = r.adjusted(2, 1, -2, -1);
      const auto arrow = horizontal_ ? (up ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft)
                                     : (up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown);
      style()->drawPrimitive(arrow, &ao, &p, this);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // A press that is not in the "up" half counts as down.
    const bool up = half(true).contains(e->position().toPoint());
    pressed_ = up ? 1 : 2;
    update();
    owner_->Step(up);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    pressed_ = 0;
    update();
  }

 private:
  // The "up" half: the upper half of a vertical control, the right half of a horizontal one.
  QRect half(bool up) const {
    // The second half takes the odd pixel, so the halves meet without a gap: a width of 17 splits
    // into 8 on the left and 9 on the right.
    if (horizontal_) {
      const int w = width() / 2;
      return up ? QRect(w, 0, width() - w, height()) : QRect(0, 0, w, height());
    }
    const int h = height() / 2;
    return up ? QRect(0, 0, width(), h) : QRect(0, h, width(), height() - h);
  }
  SpinButton* owner_;
  bool horizontal_;
  // 0 for no half pressed, 1 for up, 2 for down.
  int pressed_ = 0;
};
}  // namespace

// --- SpinButton ---

void SpinButton::Build(QWidget* parent, const Rect& r) {
  auto* w = new UpDownWidget(this, styles_.count("HORZ") != 0, parent);
  Attach(w, GetParent(), GetDlgCtrlID());
  PlaceControl(w, r, styles_);
}

int SpinButton::SetPos(int pos) {
  const int old = pos_;
  // The range may be given backwards, and std::clamp needs its bounds in order. With lower 100 and
  // upper 0, a position of 120 becomes 100.
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  if (buddy_ && styles_.count("SETBUDDYINT")) buddy_->SetWindowText(Format(u"%d", pos_));
  return old;
}

void SpinButton::Step(bool up) {
  if (!IsWindowEnabled()) return;
  // The up arrow moves toward the upper end of the range, whichever way round it was given.
  Notification n;
  n.pos = pos_;
  // For 0 to 10, up gives 1 and down gives -1. For 100 to 0, up gives -1 and down gives 1.
  n.delta = (upper_ >= lower_) == up ? 1 : -1;
  Notify(UDN_DELTAPOS, &n);
  // The owner answers through the notification: a nonzero result cancels the step, and the delta
  // is read back afterwards, so a changed one is the step taken. SetPos keeps the outcome in
  // range.
  if (n.result == 0) SetPos(pos_ + n.delta);
}

// --- Slider ---

void Slider::Build(QWidget* parent, const Rect& r) {
  auto* s = new QSlider(styles_.count("VERT") ? Qt::Vertical : Qt::Horizontal, parent);
  if (!styles_.count("NOTICKS")) s->setTickPosition(styles_.count("BOTH") ? QSlider::TicksBothSides : QSlider::TicksBelow);
  // Fires while the user drags the handle.
  QObject::connect(s, &QSlider::sliderMoved, s, [this](int pos) {
    Notification n;
    n.scrollCode = SB_THUMBTRACK;
    n.pos = pos;
    Notify(TB_NOTIFY_SCROLL, &n);
  });
  QObject::connect(s, &QSlider::actionTriggered, s, [this, s](int action) {
    // A drag raises this action as well, but sliderMoved has reported it already.
    if (action == QAbstractSlider::SliderMove) return;
    Notification n;
    // "Down" and "bottom" stand for larger values, whichever way the slider lies.
    n.scrollCode = action == QAbstractSlider::SliderPageStepAdd ? SB_PAGEDOWN
                   : action == QAbstractSlider::SliderPageStepSub ? SB_PAGEUP
                   : action == QAbstractSlider::SliderSingleStepAdd ? SB_LINEDOWN
                   : action == QAbstractSlider::SliderSingleStepSub ? SB_LINEUP
                   : action == QAbstractSlider::SliderToMinimum ? SB_TOP
                   : action == QAbstractSlider::SliderToMaximum ? SB_BOTTOM
                   : SB_THUMBPOSITION;
    // Qt emits this signal after moving sliderPosition but before updating value. A page step of 5
    // from 10 shows 15 here, while value() still says 10.
    n.pos = s->sliderPosition();
    Notify(TB_NOTIFY_SCROLL, &n);
  });
  // The filter is a child of the slider it watches, so Qt deletes it along with the slider.
  s->installEventFilter(new SliderClickFilter(this, s));
  Attach(s, GetParent(), GetDlgCtrlID());
  PlaceControl(s, r, styles_);
}
void Slider::SetRange(int min, int max) {
  if (auto* s = dynamic_cast<QSlider*>(widget())) {
    const QSignalBlocker block(s);
    s->setRange(min, max);
  }
}
int Slider::GetRangeMin() const {
  auto* s = dynamic_cast<QSlider*>(widget());
  return s ? s->minimum() : 0;
}
int Slider::GetRangeMax() const {
  auto* s = dynamic_cast<QSlider*>(widget());
  return s ? s->maximum() : 0;
}
void Slider::SetPos(int pos) {
  if (auto* s = dynamic_cast<QSlider*>(widget())) {
    // If the handle is held down, setValue emits sliderMoved, and the owner would hear its own
    // change as a drag.
    const QSignalBlocker block(s);
    s->setValue(pos);
  }
}
int Slider::GetPos() const {
  auto* s = dynamic_cast<QSlider*>(widget());
  return s ? s->value() : 0;
}
void Slider::SetTicFreq(int freq) {
  if (auto* s = dynamic_cast<QSlider*>(widget())) s->setTickInterval(freq);
}
void Slider::SetLineSize(int size) {
  if (auto* s = dynamic_cast<QSlider*>(widget())) s->setSingleStep(size);
}
void Slider::SetPageSize(int size) {
  if (auto* s = dynamic_cast<QSlider*>(widget())) s->setPageStep(size);
}
// Moves the slider as a user would, with a notification, which SetPos does not send. The position
// reported is the one the slider accepted: on 0 to 10, Move(15) reports 10.
void Slider::Move(int pos) {
  auto* s = dynamic_cast<QSlider*>(widget());
  if (!s || !s->isEnabled()) return;
  SetPos(pos);
  Notification n;
  n.scrollCode = SB_THUMBPOSITION;
  n.pos = s->value();
  Notify(TB_NOTIFY_SCROLL, &n);
}

// --- ScrollBar ---

void ScrollBar::Build(QWidget* parent, const Rect& r) {
  auto* bar = new QScrollBar(styles_.count("VERT") ? Qt::Vertical : Qt::Horizontal, parent);
  // An empty range until the owner calls SetScrollRange, so at first there is nothing to scroll.
  bar->setRange(0, 0);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
    int code = SB_THUMBTRACK;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: break;
      default: return;
    }
    // Read before the line below puts the position back.
    const int thumb = bar->sliderPosition();
    // The bar stays where its owner put it until the owner moves it.
    if (code != SB_THUMBTRACK) bar->setSliderPosition(bar->value());
    Scroll(code, thumb);
  });
  // Marks the end of a drag with the position where the thumb was let go.
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] { Scroll(SB_THUMBPOSITION, bar->sliderPosition()); });
  Attach(bar, GetParent(), GetDlgCtrlID());
  PlaceControl(bar, r, styles_);
}
void ScrollBar::SetScrollRange(int min, int max) {
  if (auto* bar = dynamic_cast<QScrollBar*>(widget())) {
    const QSignalBlocker block(bar);
    // A maximum below the minimum leaves an empty range: (10, 3) becomes 10 to 10.
    bar->setRange(min, std::max(min, max));
  }
}
void ScrollBar::GetScrollRange(int& min, int& max) const {
  auto* bar = dynamic_cast<QScrollBar*>(widget());
  min = bar ? bar->minimum() : 0;
  max = bar ? bar->maximum() : 0;
}
void ScrollBar::SetScrollPos(int pos) {
  if (auto* bar = dynamic_cast<QScrollBar*>(widget())) {
    const QSignalBlocker block(bar);
    bar->setValue(pos);
  }
}
int ScrollBar::GetScrollPos() const {
  auto* bar = dynamic_cast<QScrollBar*>(widget());
  return bar ? bar->value() : 0;
}
void ScrollBar::Scroll(int scrollCode, int thumb) {
  auto* bar = dynamic_cast<QScrollBar*>(widget());
  if (!bar || !bar->isEnabled()) return;
  Notification n;
  n.scrollCode = scrollCode;
  // Line, page and end codes carry 0, so an owner has to work out their target from the current
  // position.
  n.pos = scrollCode == SB_THUMBTRACK || scrollCode == SB_THUMBPOSITION ? thumb : 0;
  Notify(SBN_NOTIFY_SCROLL, &n);
}

// --- ProgressBar ---

void ProgressBar::Build(QWidget* parent, const Rect& r) {
  auto* p = new QProgressBar(parent);
  p->setTextVisible(false);
  p->setRange(0, 100);
  p->setValue(0);
  Attach(p, GetParent(), GetDlgCtrlID());
  PlaceControl(p, r, styles_);
}
void ProgressBar::SetRange(int lower, int upper) {
  if (auto* p = dynamic_cast<QProgressBar*>(widget())) p->setRange(lower, upper);
}
int ProgressBar::SetPos(int pos) {
  auto* p = dynamic_cast<QProgressBar*>(widget());
  if (!p) return 0;
  const int old = p->value();
  // QProgressBar ignores a value outside its range, so without the clamp an overshoot would leave
  // the bar where it was.
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
  return old;
}
int ProgressBar::GetPos() const {
  auto* p = dynamic_cast<QProgressBar*>(widget());
  return p ? p->value() : 0;
}
int ProgressBar::StepIt() {
  auto* p = dynamic_cast<QProgressBar*>(widget());
  if (!p) return 0;
  const int old = p->value();
  // On 0 to 100 with a step of 10, 95 goes to 105 and wraps to 5.
  int next = old + step_;
  // Past the end the bar starts again from the beginning, as the platform's does.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  // One wrap may not be enough for a step larger than the range: on 0 to 10, a step of 25 from 0
  // wraps to 15 and is held at 10.
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
  return old;
}

}  // namespace plat
