// The control base, buttons, static controls and edits, and the making of any control from its
// template. Lists and combo boxes live in list_controls.cpp; spin buttons, sliders, scroll bars
// and progress bars in range_controls.cpp.
#include "platform/ui/controls.h"
#include "platform/ui/tree_view.h"

#include "platform/ui/grid_control.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/control_placement.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// Static texts show "&x" as an underlined x and "&&" as "&" on the platform; a label without a
// buddy would show the ampersands, so they are resolved here.
QString StaticText(std::u16string_view text, bool noPrefix) {
  if (noPrefix) return ToQString(text);
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
    } else if (text[i] == u'&') {
      continue;
    }
    out += text[i];
  }
  return ToQString(out);
}

// A key held on a push button presses it once: the key's repeats are no new presses.
class PushWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;
  void keyPressEvent(QKeyEvent* e) override {
    if (IsRepeatedPress(e)) return e->accept();
    QPushButton::keyPressEvent(e);
  }
};

// Check boxes and radios that change state the way the platform's do: automatic boxes cycle
// unchecked -> checked (-> indeterminate), automatic radios check themselves and clear the
// rest of their group, and the others leave the state to their owner.
class CheckWidget : public QCheckBox {
 public:
  CheckWidget(bool automatic, bool threeState, QWidget* parent) : QCheckBox(parent), automatic_(automatic), three_(threeState) {
    setTristate(threeState);
  }
  int state() const { return checkState() == Qt::Checked ? 1 : checkState() == Qt::PartiallyChecked ? 2 : 0; }
  void setState(int s) {
    setCheckState(s == 1 ? Qt::Checked : (s == 2 && three_) ? Qt::PartiallyChecked : Qt::Unchecked);
  }

 protected:
  void nextCheckState() override {
    if (!automatic_) return;
    setState(three_ ? (state() + 1) % 3 : (state() == 1 ? 0 : 1));
  }
  void checkStateSet() override {}
  // As the platform's buttons do: the whole rectangle takes the click, not only the box and text.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  bool automatic_;
  bool three_;
};

// A check box drawn as a push button (PUSHLIKE): down while checked, up while not; an automatic
// one goes down and up with each click, the others leave that to their owner.
class PushLikeCheckWidget : public QPushButton {
 public:
  PushLikeCheckWidget(bool automatic, QWidget* parent) : QPushButton(parent), automatic_(automatic) {
    setCheckable(true);
    setAutoDefault(false);
  }

 protected:
  void nextCheckState() override {
    if (automatic_) QPushButton::nextCheckState();
  }

 private:
  bool automatic_;
};

// A radio button, round or (PUSHLIKE) a push button that stays down while it is the chosen one;
// the dialog's group decides which, not Qt's exclusivity.
template <class Base>
class RadioWidget : public Base {
 public:
  RadioWidget(Button* owner, bool automatic, QWidget* parent) : Base(parent), owner_(owner), automatic_(automatic) {
    this->setCheckable(true);
    this->setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override {
    if (!automatic_) return;
    for (Button* b : owner_->radioGroup())
      if (b != owner_) b->SetCheck(0);
    this->setChecked(true);
  }
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

 private:
  Button* owner_;
  bool automatic_;
};

// The mouse on a static, as the platform gives it: a notifying static takes the left button (a
// click on the press, a double click on the second press of one); any other static lets every
// press and move through to the window beneath it, its dialog, which sees them at that point.
// Moves without a button are not even offered to a widget that does not track the mouse, so
// the statics that pass them on track it. A plain text static is not even there for the mouse:
// the toolkit's hit test passes it over for what lies beneath, so a label that overlaps a field
// or its arrows leaves them to the user's press (pictures and frames pass presses to the dialog).
void TrackUnlessNotifying(QWidget* w, const StaticControl* owner) { w->setMouseTracking(!owner->styles().count("NOTIFY")); }
// A press (STN_CLICKED), second press (STN_DBLCLK) or release (no code) of the left button; false
// when the static lets it through.
bool StaticTakesButton(StaticControl* owner, QMouseEvent* e, std::optional<int> code) {
  if (e->button() != Qt::LeftButton || !owner->styles().count("NOTIFY")) {
    e->ignore();
    return false;
  }
  if (code && owner->IsWindowEnabled()) owner->Notify(*code);
  return true;
}

}  // namespace

// A static's label: painted by the owner's painter when it has one, and reporting clicks.
class TextStaticWidget : public QLabel {
 public:
  TextStaticWidget(StaticControl* owner, QWidget* parent) : QLabel(parent), owner_(owner) { TrackUnlessNotifying(this, owner); }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, STN_CLICKED)) QLabel::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, STN_DBLCLK)) QLabel::mouseDoubleClickEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, std::nullopt)) QLabel::mouseReleaseEvent(e);
  }
  void enterEvent(QEnterEvent* e) override {
    owner_->Hover(true);
    QLabel::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    owner_->Hover(false);
    QLabel::leaveEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (!owner_->painter_) {
      QLabel::paintEvent(e);
      return;
    }
    const QColor face = palette().color(QPalette::Window);
    PaintSurface surface({width(), height()}, RgbColor(face.red(), face.green(), face.blue()));
    StartFromParentBackground(this, surface);
    RunHandlerWork(owner_, [&] { owner_->painter_(surface); });
    QPainter(this).drawImage(0, 0, SurfaceImage(surface));
  }

 private:
  StaticControl* owner_;
};

// Tells a control's parent with `code` (EN_SETFOCUS, BN_SETFOCUS) when the focus moves into the
// control from another place (a click, Tab, a handler's GotoDlgCtrl); the window coming back to
// the front is no such move. A handler that sends the focus on at once keeps the control from
// taking it.
class FocusGainFilter : public QObject {
 public:
  FocusGainFilter(Control* owner, int code, QObject* parent) : QObject(parent), owner_(owner), code_(code) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    auto* gained = qobject_cast<QWidget*>(watched);
    if (gained == nullptr || Window::FromWidget(gained) != owner_) return false;
    const QPointer<QWidget> guard = gained;
    owner_->Notify(code_);
    return !guard || QApplication::focusWidget() != gained;
  }

 private:
  Control* owner_;
  int code_;
};

// Paints an owner-drawn button through its owner and tells it where the pointer is.
class OwnerDrawFilter : public QObject {
 public:
  OwnerDrawFilter(Button* owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    switch (e->type()) {
      case QEvent::Paint: {
        if (!owner_->painter_) return false;
        unsigned state = 0;
        if (button->isDown()) state |= ODS_SELECTED;
        if (button->hasFocus()) state |= ODS_FOCUS;
        if (!button->isEnabled()) state |= ODS_DISABLED;
        PaintSurface surface({button->width(), button->height()}, GetSysColorFace());
        StartFromParentBackground(button, surface);
        RunHandlerWork(owner_, [&] { owner_->painter_(surface, state); });
        QPainter(button).drawImage(0, 0, SurfaceImage(surface));
        return true;
      }
      case QEvent::Enter: owner_->Hover(true); return false;
      case QEvent::Leave: owner_->Hover(false); return false;
      default: return false;
    }
  }

 private:
  Button* owner_;
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(StaticControl* owner, QWidget* parent) : QWidget(parent), owner_(owner) { TrackUnlessNotifying(this, owner); }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, STN_CLICKED)) QWidget::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, STN_DBLCLK)) QWidget::mouseDoubleClickEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!StaticTakesButton(owner_, e, std::nullopt)) QWidget::mouseReleaseEvent(e);
  }
  void enterEvent(QEnterEvent* e) override {
    owner_->Hover(true);
    QWidget::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    owner_->Hover(false);
    QWidget::leaveEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    const QColor face = palette().color(QPalette::Window);
    PaintSurface surface({width(), height()}, RgbColor(face.red(), face.green(), face.blue()));
    StartFromParentBackground(this, surface);
    if (owner_->painter_) {
      RunHandlerWork(owner_, [&] { owner_->painter_(surface); });
    } else if (owner_->styles().count("WHITERECT")) {
      surface.FillSolidRect(surface.GetClientRect(), RgbColor(255, 255, 255));
    } else {
      const COLORREF c = owner_->styles().count("GRAYFRAME") ? RgbColor(128, 128, 128) : RgbColor(0, 0, 0);
      surface.FrameRect(surface.GetClientRect(), owner_->styles().count("ETCHEDFRAME") ? RgbColor(160, 160, 160) : c);
    }
    QPainter(this).drawImage(0, 0, SurfaceImage(surface));
  }

 private:
  StaticControl* owner_;
};
// --- Control ---

Control::Control(const ControlTemplate& t, Window* parent)
    : kind_(t.kind), text_(t.text), styles_(t.styles), resourceId_(t.resourceId) {
  parent_ = parent;
  id_ = t.id < 0 ? 0xFFFFu : unsigned(t.id);
}

Control::~Control() = default;

bool Control::Notify(int code, Notification* note) {
  if (quiet_ || !GetParent()) return false;
  Notification local;
  if (!note) note = &local;
  note->id = GetDlgCtrlID();
  note->code = code;
  // A click or an edit starts the parent's work as a command does.
  Window* parent = GetParent();
  return RunCommandWork(parent, [&] { return parent->OnChildNotify(GetDlgCtrlID(), code, note); });
}

void PlaceControl(QWidget* w, const Rect& r, const std::set<std::string>& styles) {
  w->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  if (styles.count("DISABLED")) w->setEnabled(false);
  if (styles.count("HIDDEN")) w->hide();
  else w->show();
}

// --- Button ---

void Button::Build(QWidget* parent, const Rect& r) {
  QWidget* w = nullptr;
  switch (kind_) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new PushWidget(ToQString(text_), parent);
      b->setAutoDefault(false);
      b->setDefault(kind_ == ControlKind::DefPushButton);
      QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (reflectedClick_) reflectedClick_();
        Notify(BN_CLICKED);
      });
      w = b;
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::State3:
    case ControlKind::Auto3State: {
      const bool automatic = kind_ == ControlKind::AutoCheckBox || kind_ == ControlKind::Auto3State;
      const bool three = kind_ == ControlKind::State3 || kind_ == ControlKind::Auto3State;
      if (styles_.count("PUSHLIKE") && !three) {
        auto* push = new PushLikeCheckWidget(automatic, parent);
        push->setText(ToQString(text_));
        QObject::connect(push, &QPushButton::clicked, push, [this] { Notify(BN_CLICKED); });
        w = push;
        break;
      }
      auto* b = new CheckWidget(automatic, three, parent);
      b->setText(ToQString(text_));
      QObject::connect(b, &QCheckBox::clicked, b, [this] { Notify(BN_CLICKED); });
      w = b;
      break;
    }
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
      const bool automatic = kind_ == ControlKind::AutoRadioButton;
      QAbstractButton* b = nullptr;
      if (styles_.count("PUSHLIKE")) {
        auto* push = new RadioWidget<QPushButton>(this, automatic, parent);
        push->setAutoDefault(false);
        b = push;
      } else {
        b = new RadioWidget<QRadioButton>(this, automatic, parent);
      }
      b->setText(ToQString(text_));
      QObject::connect(b, &QAbstractButton::clicked, b, [this] { Notify(BN_CLICKED); });
      w = b;
      break;
    }
    default: {
      auto* g = new QGroupBox(ToQString(text_), parent);
      // A group box only frames its neighbours: it stays beneath them and lets clicks through.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      g->setFocusPolicy(Qt::NoFocus);
      w = g;
      break;
    }
  }
  Attach(w, GetParent(), GetDlgCtrlID());
  PlaceControl(w, r, styles_);
  if (kind_ == ControlKind::GroupBox) w->lower();
}

int Button::GetCheck() const {
  if (auto* c = dynamic_cast<CheckWidget*>(widget())) return c->state();
  if (auto* r = dynamic_cast<QAbstractButton*>(widget()); r && (IsRadio() || dynamic_cast<PushLikeCheckWidget*>(r)))
    return r->isChecked() ? 1 : 0;
  return 0;
}

void Button::SetCheck(int state) {
  if (auto* c = dynamic_cast<CheckWidget*>(widget())) c->setState(state);
  else if (auto* r = dynamic_cast<QAbstractButton*>(widget()); r && (IsRadio() || dynamic_cast<PushLikeCheckWidget*>(r)))
    r->setChecked(state == 1);
}

void Button::SetOwnerDraw(std::function<void(PaintSurface&, unsigned)> painter, std::function<void(bool)> hover) {
  const bool first = !painter_;
  painter_ = std::move(painter);
  hover_ = std::move(hover);
  if (QWidget* w = widget(); w && first) {
    w->installEventFilter(new OwnerDrawFilter(this, w));
    // A button that draws itself tells its parent when it takes the focus, to be drawn so.
    w->installEventFilter(new FocusGainFilter(this, BN_SETFOCUS, w));
  }
  Invalidate();
}
void Button::Hover(bool over) {
  if (hover_) hover_(over);
}
void Button::Click() {
  auto* b = dynamic_cast<QAbstractButton*>(widget());
  if (b && b->isEnabled() && b->isVisibleTo(b->window())) b->click();
}

void Button::SetDefault(bool on) {
  if (auto* b = dynamic_cast<QPushButton*>(widget())) b->setDefault(on);
}

void Button::SetWindowText(std::u16string_view text) {
  text_ = text;
  if (auto* b = dynamic_cast<QAbstractButton*>(widget())) b->setText(ToQString(text));
  else if (auto* g = dynamic_cast<QGroupBox*>(widget())) g->setTitle(ToQString(text));
}

std::u16string Button::GetWindowText() const { return text_; }

bool Button::SetIcon(unsigned iconId) {
  auto* button = qobject_cast<QAbstractButton*>(widget());
  const auto bytes = ProgramResources().LoadFile("ICON", iconId);
  QPixmap pixmap;
  if (button == nullptr || !bytes || !pixmap.loadFromData(bytes->data(), uint(bytes->size()))) return false;
  const int side = std::max(8, std::min(button->width(), button->height()) - 4);
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(side, side));
  return true;
}

bool Button::SetBitmap(unsigned bitmapId) {
  auto* button = qobject_cast<QAbstractButton*>(widget());
  const auto bytes = ProgramResources().LoadFile("BITMAP", bitmapId);
  QPixmap pixmap;
  if (button == nullptr || !bytes || !pixmap.loadFromData(bytes->data(), uint(bytes->size()))) return false;
  // The picture takes the caption's place; the caption stays the button's text.
  button->setText(QString());
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
  resourceId_ = bitmapId;
  return true;
}

// --- StaticControl ---

bool StaticControl::SetSystemIcon(unsigned iconId) {
  QStyle::StandardPixmap kind;
  switch (iconId) {
    case IDI_HAND: kind = QStyle::SP_MessageBoxCritical; break;
    case IDI_QUESTION: kind = QStyle::SP_MessageBoxQuestion; break;
    case IDI_EXCLAMATION: kind = QStyle::SP_MessageBoxWarning; break;
    case IDI_ASTERISK: kind = QStyle::SP_MessageBoxInformation; break;
    default: return false;
  }
  auto* label = qobject_cast<QLabel*>(widget());
  if (label == nullptr) return false;
  label->setPixmap(label->style()->standardIcon(kind).pixmap(32, 32));
  return true;
}

bool StaticControl::SetBitmapResource(unsigned bitmapId) {
  auto* label = dynamic_cast<QLabel*>(widget());
  const auto bytes = ProgramResources().LoadFile("BITMAP", bitmapId);
  QPixmap pixmap;
  if (!label || !bytes || !pixmap.loadFromData(bytes->data(), uint(bytes->size()))) return false;
  resourceId_ = bitmapId;
  label->setPixmap(pixmap);
  return true;
}

void StaticControl::Build(QWidget* parent, const Rect& r) {
  QWidget* w = nullptr;
  if (kind_ == ControlKind::Frame) {
    w = new FrameWidget(this, parent);
  } else {
    QLabel* label = new TextStaticWidget(this, parent);
    if (kind_ == ControlKind::Icon || kind_ == ControlKind::Picture) {
      const bool icon = kind_ == ControlKind::Icon;
      if (auto bytes = ProgramResources().LoadFile(icon ? "ICON" : "BITMAP", resourceId_)) {
        QPixmap pixmap;
        // Icons show at the platform's icon size, pictures at their own.
        if (pixmap.loadFromData(bytes->data(), uint(bytes->size())))
          label->setPixmap(icon ? pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation) : pixmap);
      }
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
      label->setText(StaticText(text_, styles_.count("NOPREFIX")));
      label->setTextFormat(Qt::PlainText);
      // Static text breaks its lines at word ends within its rectangle, as on the platform.
      label->setWordWrap(!styles_.count("CENTERIMAGE"));
      Qt::Alignment a = kind_ == ControlKind::RightText ? Qt::AlignRight : kind_ == ControlKind::CenterText ? Qt::AlignHCenter : Qt::AlignLeft;
      a |= styles_.count("CENTERIMAGE") ? Qt::AlignVCenter : Qt::AlignTop;
      label->setAlignment(a);
      label->setContentsMargins(0, 0, 0, 0);
      label->setIndent(0);
      label->setMargin(0);
      if (!styles_.count("NOTIFY")) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (styles_.count("SUNKEN")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    w = label;
  }
  Attach(w, GetParent(), GetDlgCtrlID());
  PlaceControl(w, r, styles_);
}

void StaticControl::SetWindowText(std::u16string_view text) {
  text_ = text;
  if (auto* l = dynamic_cast<QLabel*>(widget())) l->setText(StaticText(text_, styles_.count("NOPREFIX")));
}

std::u16string StaticControl::GetWindowText() const { return text_; }

void StaticControl::SetPainter(std::function<void(PaintSurface&)> painter) {
  painter_ = std::move(painter);
  Invalidate();
}

void StaticControl::SetHover(std::function<void(bool over)> hover) {
  hover_ = std::move(hover);
  // A static that follows the pointer is there for the mouse, plain text too.
  if (QWidget* w = widget()) w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}
void StaticControl::Hover(bool over) {
  if (hover_) hover_(over);
}

void StaticControl::Click() {
  if (styles_.count("NOTIFY") && IsWindowEnabled()) Notify(STN_CLICKED);
}

// --- Edit ---

namespace {

// A multi-line edit keeps "\n" where the platform's text has "\r\n"; positions are counted in the
// platform's text (a line break is two characters).
QString ToEditorText(std::u16string_view text) { return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
std::u16string FromEditorText(const QString& text) {
  return FromQString(QString(text).replace(QChar::ParagraphSeparator, u'\n').replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}
int EditorToPlatformPos(const QString& text, int pos) { return pos + int(text.left(pos).count(u'\n')); }
int PlatformToEditorPos(const QString& text, int pos) {
  int editor = 0;
  for (int platform = 0; editor < text.size() && platform < pos; ++editor) platform += text[editor] == u'\n' ? 2 : 1;
  return editor;
}

}  // namespace

bool Edit::IsMultiLine() const { return styles_.count("MULTILINE") != 0; }

bool FocusLossFilter::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  // Opening a box's own list is no loss of the focus, and neither is the window losing its
  // activation (to another program, or to a message box a handler shows, whose handler would run
  // again behind it): the control has the focus again when its window comes back.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
  auto* lost = qobject_cast<QWidget*>(watched);
  // A control going away with its window (hidden, or its control already gone) tells nobody.
  if (lost == nullptr || !lost->isVisible() || Window::FromWidget(lost) != owner_) return false;
  QWidget* successor = QApplication::focusWidget();
  if (successor == nullptr) successor = lost->window()->focusWidget();
  const FocusLossScope scope(successor);
  owner_->Notify(code_);
  return false;
}

namespace {

// Enter in a multi-line edit starts a new line, so the dialog's key handling never sees it: the
// dialog hears it first and may keep the line break out.
class EditReturnFilter : public QObject {
 public:
  EditReturnFilter(Edit* owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* dialog = dynamic_cast<Dialog*>(owner_->GetParent());
    return dialog != nullptr && dialog->OnEditReturn(owner_->GetDlgCtrlID());
  }

 private:
  Edit* owner_;
};

}  // namespace

void Edit::Build(QWidget* parent, const Rect& r) {
  if (IsMultiLine()) {
    auto* e = new QPlainTextEdit(parent);
    e->setReadOnly(styles_.count("READONLY") != 0);
    e->setLineWrapMode(styles_.count("AUTOHSCROLL") ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    e->setVerticalScrollBarPolicy(styles_.count("VSCROLL") ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    e->setTabChangesFocus(true);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, e] {
      // Past the limit the characters just put before the caret are refused, as a typed or pasted
      // text is refused there; a line break counts two.
      if (limit_ > 0) {
        const QSignalBlocker quiet(e);
        while (int(FromEditorText(e->toPlainText()).size()) > limit_ && e->textCursor().position() > 0)
          e->textCursor().deletePreviousChar();
      }
      Notify(EN_CHANGE);
    });
    e->installEventFilter(new EditReturnFilter(this, e));
    e->installEventFilter(new FocusLossFilter(this, EN_KILLFOCUS, e));
    e->installEventFilter(new FocusGainFilter(this, EN_SETFOCUS, e));
    Attach(e, GetParent(), GetDlgCtrlID());
    PlaceControl(e, r, styles_);
    return;
  }
  auto* e = new QLineEdit(parent);
  if (styles_.count("NUMBER")) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  if (styles_.count("READONLY")) e->setReadOnly(true);
  if (styles_.count("PASSWORD")) e->setEchoMode(QLineEdit::Password);
  if (styles_.count("RIGHT")) e->setAlignment(Qt::AlignRight);
  if (styles_.count("CENTER")) e->setAlignment(Qt::AlignHCenter);
  e->setMaxLength(32767);
  e->setTextMargins(1, 0, 1, 0);
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { Notify(EN_CHANGE); });
  e->installEventFilter(new FocusLossFilter(this, EN_KILLFOCUS, e));
  e->installEventFilter(new FocusGainFilter(this, EN_SETFOCUS, e));
  Attach(e, GetParent(), GetDlgCtrlID());
  PlaceControl(e, r, styles_);
}

void Edit::SetWindowText(std::u16string_view text) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setText(ToQString(text));
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) e->setPlainText(ToEditorText(text));
}
std::u16string Edit::GetWindowText() const {
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) return FromEditorText(e->toPlainText());
  auto* e = dynamic_cast<QLineEdit*>(widget());
  return e ? FromQString(e->text()) : std::u16string();
}
void Edit::SetLimitText(int n) {
  limit_ = n > 0 ? n : 0;
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setMaxLength(n > 0 ? n : 32767);
}
void Edit::SetReadOnly(bool on) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setReadOnly(on);
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) e->setReadOnly(on);
}
void Edit::SetSel(int start, int end) {
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) {
    const QString text = e->toPlainText();
    const int len = int(text.size());
    const int to = end < 0 ? len : std::clamp(PlatformToEditorPos(text, end), 0, len);
    QTextCursor cursor(e->document());
    cursor.setPosition(std::clamp(PlatformToEditorPos(text, start), 0, len));
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    e->setTextCursor(cursor);
    return;
  }
  auto* e = dynamic_cast<QLineEdit*>(widget());
  if (!e) return;
  const int len = int(e->text().size());
  if (end < 0 || end > len) end = len;
  start = std::clamp(start, 0, len);
  e->setSelection(start, end - start);
}
void Edit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) {
    const QString text = e->toPlainText();
    const QTextCursor cursor = e->textCursor();
    start = EditorToPlatformPos(text, cursor.selectionStart());
    end = EditorToPlatformPos(text, cursor.selectionEnd());
    return;
  }
  auto* e = dynamic_cast<QLineEdit*>(widget());
  if (!e) return;
  if (e->hasSelectedText()) {
    start = e->selectionStart();
    end = e->selectionEnd();
  } else {
    start = end = e->cursorPosition();
  }
}
void Edit::ReplaceSel(std::u16string_view text) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->insert(ToQString(text));
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) e->insertPlainText(ToEditorText(text));
}
void Edit::Type(std::u16string_view text) {
  if (auto* e = dynamic_cast<QPlainTextEdit*>(widget())) {
    if (e->isReadOnly() || !e->isEnabled()) return;
    e->selectAll();
    e->insertPlainText(ToEditorText(text));
    return;
  }
  auto* e = dynamic_cast<QLineEdit*>(widget());
  if (!e || e->isReadOnly() || !e->isEnabled()) return;
  QString accepted = ToQString(text);
  if (styles_.count("NUMBER")) accepted.remove(QRegularExpression("[^0-9]"));
  e->selectAll();
  e->insert(accepted.left(e->maxLength()));
}

std::unique_ptr<Control> MakeControl(const ControlTemplate& t, Window* parent) {
  switch (t.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::State3:
    case ControlKind::Auto3State:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
    case ControlKind::GroupBox: return std::make_unique<Button>(t, parent);
    case ControlKind::LeftText:
    case ControlKind::RightText:
    case ControlKind::CenterText:
    case ControlKind::Icon:
    case ControlKind::Picture:
    case ControlKind::Frame: return std::make_unique<StaticControl>(t, parent);
    case ControlKind::Edit: return std::make_unique<Edit>(t, parent);
    case ControlKind::ComboBox: return std::make_unique<ComboBox>(t, parent);
    case ControlKind::ListBox: return std::make_unique<ListBox>(t, parent);
    case ControlKind::ListView: return std::make_unique<ListView>(t, parent);
    case ControlKind::TreeView: return std::make_unique<TreeView>(t, parent);
    case ControlKind::UpDown: return std::make_unique<SpinButton>(t, parent);
    case ControlKind::Slider: return std::make_unique<Slider>(t, parent);
    case ControlKind::Progress: return std::make_unique<ProgressBar>(t, parent);
    case ControlKind::ScrollBar: return std::make_unique<ScrollBar>(t, parent);
    case ControlKind::Grid: return std::make_unique<GridControl>(t, parent);
    case ControlKind::TabControl: return std::make_unique<TabControl>(t, parent);
  }
  return nullptr;
}

}  // namespace plat