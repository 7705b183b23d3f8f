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

// Check boxes and radios that change state the way the platform's do: automatic boxes cycle
// unchecked -> checked (-> indeterminate), automatic radios check themselves and clear the
// rest of their group, and the others leave the state to their owner.
// Key presses in a list view reach its owner as LVN_KEYDOWN before the list acts on them.
class ListKeyFilter : public QObject {
 public:
  ListKeyFilter(ListView* list, QObject* parent) : QObject(parent), list_(list) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress)
      if (const int vk = VirtualKeyOf(static_cast<QKeyEvent*>(e)->key())) list_->PressKey(vk);
    return false;
  }

 private:
  ListView* list_;
};

// A left-button press on a slider reaches its owner as NM_CLICK (x in `pos`, the slider's width
// in `delta`) before the slider acts on it.
class SliderClickFilter : public QObject {
 public:
  SliderClickFilter(Slider* slider, QObject* parent) : QObject(parent), slider_(slider) {}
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

 private:
  bool automatic_;
  bool three_;
};

class RadioWidget : public QRadioButton {
 public:
  RadioWidget(Button* owner, bool automatic, QWidget* parent) : QRadioButton(parent), owner_(owner), automatic_(automatic) {
    setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override {
    if (!automatic_) return;
    for (Button* b : owner_->radioGroup())
      if (b != owner_) b->SetCheck(0);
    setChecked(true);
  }

 private:
  Button* owner_;
  bool automatic_;
};

class NotifyLabel : public QLabel {
 public:
  NotifyLabel(StaticControl* owner, QWidget* parent) : QLabel(parent), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->Click();
  }

 private:
  StaticControl* owner_;
};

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
    if (horizontal_) {
      const int w = width() / 2;
      return up ? QRect(w, 0, width() - w, height()) : QRect(0, 0, w, height());
    }
    const int h = height() / 2;
    return up ? QRect(0, 0, width(), h) : QRect(0, h, width(), height() - h);
  }
  SpinButton* owner_;
  bool horizontal_;
  int pressed_ = 0;
};

}  // namespace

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
        owner_->painter_(surface, state);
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
  FrameWidget(StaticControl* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor face = palette().color(QPalette::Window);
    PaintSurface surface({width(), height()}, RgbColor(face.red(), face.green(), face.blue()));
    if (owner_->painter_) {
      owner_->painter_(surface);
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

// Tells a combo box's parent when the box loses the focus; the new owner of the focus is already
// set, as handlers ask where the focus went.
class FocusLossFilter : public QObject {
 public:
  FocusLossFilter(Control* owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Opening the box's own list is no loss of the focus.
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
      owner_->Notify(CBN_KILLFOCUS);
    return false;
  }

 private:
  Control* owner_;
};

class ItemPainterDelegate : public QStyledItemDelegate {
 public:
  ItemPainterDelegate(ComboBox* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!owner_->painter_) return QStyledItemDelegate::paint(p, option, index);
    PaintSurface surface({option.rect.width(), option.rect.height()}, RgbColor(255, 255, 255));
    owner_->painter_(index.row(), option.state & QStyle::State_Selected, surface);
    p->drawImage(option.rect.topLeft(), SurfaceImage(surface));
  }

 private:
  ComboBox* owner_;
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
  return GetParent()->OnChildNotify(GetDlgCtrlID(), code, note);
}

namespace {

void Place(QWidget* w, const Rect& r, const std::set<std::string>& styles) {
  w->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  if (styles.count("DISABLED")) w->setEnabled(false);
  if (styles.count("HIDDEN")) w->hide();
  else w->show();
}

}  // namespace

// --- Button ---

void Button::Build(QWidget* parent, const Rect& r) {
  QWidget* w = nullptr;
  switch (kind_) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new QPushButton(ToQString(text_), parent);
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
      auto* b = new CheckWidget(automatic, three, parent);
      b->setText(ToQString(text_));
      QObject::connect(b, &QCheckBox::clicked, b, [this] { Notify(BN_CLICKED); });
      w = b;
      break;
    }
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
      auto* b = new RadioWidget(this, kind_ == ControlKind::AutoRadioButton, parent);
      b->setText(ToQString(text_));
      QObject::connect(b, &QRadioButton::clicked, b, [this] { Notify(BN_CLICKED); });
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
  Place(w, r, styles_);
  if (kind_ == ControlKind::GroupBox) w->lower();
}

int Button::GetCheck() const {
  if (auto* c = dynamic_cast<CheckWidget*>(widget())) return c->state();
  if (auto* r = dynamic_cast<QRadioButton*>(widget())) return r->isChecked() ? 1 : 0;
  return 0;
}

void Button::SetCheck(int state) {
  if (auto* c = dynamic_cast<CheckWidget*>(widget())) c->setState(state);
  else if (auto* r = dynamic_cast<QRadioButton*>(widget())) r->setChecked(state == 1);
}

void Button::SetOwnerDraw(std::function<void(PaintSurface&, unsigned)> painter, std::function<void(bool)> hover) {
  const bool first = !painter_;
  painter_ = std::move(painter);
  hover_ = std::move(hover);
  if (QWidget* w = widget(); w && first) w->installEventFilter(new OwnerDrawFilter(this, w));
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

void StaticControl::Build(QWidget* parent, const Rect& r) {
  QWidget* w = nullptr;
  if (kind_ == ControlKind::Frame) {
    w = new FrameWidget(this, parent);
  } else {
    QLabel* label = styles_.count("NOTIFY") ? new NotifyLabel(this, parent) : new QLabel(parent);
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
    }
    if (styles_.count("SUNKEN")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    w = label;
  }
  Attach(w, GetParent(), GetDlgCtrlID());
  Place(w, r, styles_);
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

void StaticControl::Click() {
  if (styles_.count("NOTIFY") && IsWindowEnabled()) Notify(STN_CLICKED);
}

// --- Edit ---

void Edit::Build(QWidget* parent, const Rect& r) {
  auto* e = new QLineEdit(parent);
  if (styles_.count("NUMBER")) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  if (styles_.count("READONLY")) e->setReadOnly(true);
  if (styles_.count("PASSWORD")) e->setEchoMode(QLineEdit::Password);
  if (styles_.count("RIGHT")) e->setAlignment(Qt::AlignRight);
  if (styles_.count("CENTER")) e->setAlignment(Qt::AlignHCenter);
  e->setMaxLength(32767);
  e->setTextMargins(1, 0, 1, 0);
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { Notify(EN_CHANGE); });
  Attach(e, GetParent(), GetDlgCtrlID());
  Place(e, r, styles_);
}

void Edit::SetWindowText(std::u16string_view text) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setText(ToQString(text));
}
std::u16string Edit::GetWindowText() const {
  auto* e = dynamic_cast<QLineEdit*>(widget());
  return e ? FromQString(e->text()) : std::u16string();
}
void Edit::SetLimitText(int n) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setMaxLength(n > 0 ? n : 32767);
}
void Edit::SetReadOnly(bool on) {
  if (auto* e = dynamic_cast<QLineEdit*>(widget())) e->setReadOnly(on);
}
void Edit::SetSel(int start, int end) {
  auto* e = dynamic_cast<QLineEdit*>(widget());
  if (!e) return;
  const int len = int(e->text().size());
  if (end < 0 || end > len) end = len;
  start = std::clamp(start, 0, len);
  e->setSelection(start, end - start);
}
void Edit::GetSel(int& start, int& end) const {
  auto* e = dynamic_cast<QLineEdit*>(widget());
  start = end = 0;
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
}
void Edit::Type(std::u16string_view text) {
  auto* e = dynamic_cast<QLineEdit*>(widget());
  if (!e || e->isReadOnly() || !e->isEnabled()) return;
  QString accepted = ToQString(text);
  if (styles_.count("NUMBER")) accepted.remove(QRegularExpression("[^0-9]"));
  e->selectAll();
  e->insert(accepted.left(e->maxLength()));
}

// --- ComboBox ---

namespace {

int SortedPlace(const QStringList& items, const QString& text) {
  int i = 0;
  while (i < items.size() && CompareNoCase(FromQString(items[i]), FromQString(text)) <= 0) ++i;
  return i;
}

QStringList ItemsOf(const QComboBox* c) {
  QStringList list;
  for (int i = 0; i < c->count(); ++i) list << c->itemText(i);
  return list;
}

}  // namespace

void ComboBox::Build(QWidget* parent, const Rect& r) {
  auto* c = new QComboBox(parent);
  c->setEditable(styles_.count("DROPDOWN") || styles_.count("SIMPLE"));
  c->setInsertPolicy(QComboBox::NoInsert);
  if (styles_.count("OWNERDRAW")) c->setItemDelegate(new ItemPainterDelegate(this, c));
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
    ShowItemImages();
    Notify(CBN_SELCHANGE);
  });
  if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { OnEdited(); });
  c->installEventFilter(new FocusLossFilter(this, c));
  Attach(c, GetParent(), GetDlgCtrlID());
  // The template's height includes the dropped list; the closed box is one line high.
  Rect place = r;
  place.bottom = place.top + std::min(r.Height(), c->sizeHint().height());
  Place(c, place, styles_);
}

int ComboBox::AddString(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  const QString q = ToQString(text);
  const int at = styles_.count("SORT") ? SortedPlace(ItemsOf(c), q) : c->count();
  const QSignalBlocker block(c);
  c->insertItem(at, q);
  if (c->count() == 1) c->setCurrentIndex(-1);
  return at;
}
int ComboBox::InsertString(int index, std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  if (index < 0 || index > c->count()) index = c->count();
  const QSignalBlocker block(c);
  c->insertItem(index, ToQString(text));
  if (c->count() == 1) c->setCurrentIndex(-1);
  return index;
}
int ComboBox::DeleteString(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return -1;
  const QSignalBlocker block(c);
  c->removeItem(index);
  return c->count();
}
void ComboBox::ResetContent() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return;
  const QSignalBlocker block(c);
  c->clear();
}
int ComboBox::GetCount() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? c->count() : 0;
}
int ComboBox::GetCurSel() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? c->currentIndex() : -1;
}
int ComboBox::SetCurSel(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  const QSignalBlocker block(c);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    ShowItemImages();
    return -1;
  }
  c->setCurrentIndex(index);
  ShowItemImages();
  return index;
}
std::u16string ComboBox::GetLBText(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::u16string();
}
int ComboBox::FindStringExact(int startAfter, std::u16string_view text) const {
  const int n = GetCount();
  for (int k = 1; k <= n; ++k) {
    const int i = (startAfter + k) % n;
    if (i >= 0 && EqualsNoCase(GetLBText(i), text)) return i;
  }
  return -1;
}
void ComboBox::SetItemData(int index, std::uintptr_t data) {
  if (auto* c = dynamic_cast<QComboBox*>(widget())) c->setItemData(index, QVariant::fromValue<qulonglong>(data));
}
std::uintptr_t ComboBox::GetItemData(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? std::uintptr_t(c->itemData(index).toULongLong()) : 0;
}
void ComboBox::SetWindowText(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return;
  if (c->isEditable()) c->setEditText(ToQString(text));
  else SetCurSel(FindStringExact(-1, text));
}
std::u16string ComboBox::GetWindowText() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? FromQString(c->currentText()) : std::u16string();
}
void ComboBox::SetItemPainter(std::function<void(int, bool, PaintSurface&)> painter) { painter_ = std::move(painter); }
void ComboBox::Choose(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (c && c->isEnabled() && index >= 0 && index < c->count()) c->setCurrentIndex(index);
}

namespace {
// Item data roles of the pictures an item shows.
constexpr int kImageRole = Qt::UserRole + 1, kSelectedImageRole = Qt::UserRole + 2;

QIcon IconOf(const ImageList* images, int index) {
  if (images == nullptr || index < 0 || index >= images->GetImageCount()) return {};
  const Bitmap& picture = images->GetImage(index);
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const COLORREF c = picture.GetPixel(x, y);
      image.setPixel(x, y, c == images->GetMaskColor() ? qRgba(0, 0, 0, 0) : qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return QIcon(QPixmap::fromImage(image));
}
int ImageOf(const QVariant& v) { return v.isValid() ? v.toInt() : -1; }
}  // namespace

void ComboBox::SetItemImage(int index, int image, int selectedImage) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return;
  c->setItemData(index, image, kImageRole);
  c->setItemData(index, selectedImage, kSelectedImageRole);
  ShowItemImages();
}

int ComboBox::GetItemImage(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return -1;
  return ImageOf(c->itemData(index, index == c->currentIndex() ? kSelectedImageRole : kImageRole));
}

void ComboBox::ShowItemImages() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || images_ == nullptr) return;
  for (int i = 0; i < c->count(); ++i) c->setItemIcon(i, IconOf(images_, GetItemImage(i)));
}

void ComboBox::LimitText(int maxChars) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (c && c->lineEdit()) c->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}
void ComboBox::SetEditSel(int start, int end) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || !c->lineEdit()) return;
  const int len = int(c->lineEdit()->text().size());
  if (end < 0 || end > len) end = len;
  start = std::clamp(start, 0, len);
  c->lineEdit()->setSelection(start, end - start);
}
void ComboBox::Type(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || !c->lineEdit() || !c->isEnabled()) return;
  {
    const QSignalBlocker block(c->lineEdit());
    c->lineEdit()->setText(ToQString(text).left(c->lineEdit()->maxLength()));
  }
  OnEdited();
}
void ComboBox::OnEdited() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (c && c->lineEdit() && styles_.count("LOWERCASE")) {
    QLineEdit* e = c->lineEdit();
    const QString lower = e->text().toLower();
    if (lower != e->text()) {
      const int cursor = e->cursorPosition();
      const QSignalBlocker block(e);
      e->setText(lower);
      e->setCursorPosition(cursor);
    }
  }
  Notify(CBN_EDITCHANGE);
}

// --- ListBox ---

void ListBox::Build(QWidget* parent, const Rect& r) {
  auto* l = new QListWidget(parent);
  if (styles_.count("MULTIPLESEL")) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (styles_.count("EXTENDEDSEL")) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(l, &QListWidget::currentRowChanged, l, [this] { Notify(LBN_SELCHANGE); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
  Attach(l, GetParent(), GetDlgCtrlID());
  Place(l, r, styles_);
}
int ListBox::AddString(std::u16string_view text) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  int at = l->count();
  if (styles_.count("SORT")) {
    QStringList items;
    for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
    at = SortedPlace(items, ToQString(text));
  }
  const QSignalBlocker block(l);
  l->insertItem(at, ToQString(text));
  return at;
}
int ListBox::InsertString(int index, std::u16string_view text) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  if (index < 0 || index > l->count()) index = l->count();
  const QSignalBlocker block(l);
  l->insertItem(index, ToQString(text));
  return index;
}
int ListBox::DeleteString(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l || index < 0 || index >= l->count()) return -1;
  const QSignalBlocker block(l);
  delete l->takeItem(index);
  return l->count();
}
void ListBox::ResetContent() {
  if (auto* l = dynamic_cast<QListWidget*>(widget())) {
    const QSignalBlocker block(l);
    l->clear();
  }
}
int ListBox::GetCount() const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l ? l->count() : 0;
}
int ListBox::GetCurSel() const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l ? l->currentRow() : -1;
}
int ListBox::SetCurSel(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  const QSignalBlocker block(l);
  if (index < 0 || index >= l->count()) {
    l->setCurrentRow(-1);
    l->clearSelection();
    return -1;
  }
  l->setCurrentRow(index);
  return index;
}
std::u16string ListBox::GetText(int index) const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l && index >= 0 && index < l->count() ? FromQString(l->item(index)->text()) : std::u16string();
}
void ListBox::SetItemData(int index, std::uintptr_t data) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (l && index >= 0 && index < l->count()) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}
std::uintptr_t ListBox::GetItemData(int index) const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l && index >= 0 && index < l->count() ? std::uintptr_t(l->item(index)->data(Qt::UserRole).toULongLong()) : 0;
}
std::vector<int> ListBox::GetSelItems() const {
  std::vector<int> out;
  if (auto* l = dynamic_cast<QListWidget*>(widget()))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}
void ListBox::Choose(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (l && l->isEnabled() && index >= 0 && index < l->count()) l->setCurrentRow(index);
}
void ListBox::DoubleClick(int index) {
  Choose(index);
  Notify(LBN_DBLCLK);
}

// --- ListView ---

void ListView::Build(QWidget* parent, const Rect& r) {
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setColumnCount(0);
  t->setUniformRowHeights(true);
  if (styles_.count("NOCOLUMNHEADER")) t->setHeaderHidden(true);
  t->setSelectionMode(styles_.count("SINGLESEL") ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] {
    Notification n;
    n.item = GetSelectedItem();
    Notify(LVN_ITEMCHANGED, &n);
  });
  QObject::connect(t, &QTreeWidget::itemClicked, t, [this, t](QTreeWidgetItem* item) {
    Notification n;
    n.item = t->indexOfTopLevelItem(item);
    Notify(NM_CLICK, &n);
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this, t](QTreeWidgetItem* item) {
    Notification n;
    n.item = t->indexOfTopLevelItem(item);
    Notify(NM_DBLCLK, &n);
  });
  t->installEventFilter(new ListKeyFilter(this, t));
  Attach(t, GetParent(), GetDlgCtrlID());
  Place(t, r, styles_);
}
int ListView::InsertColumn(int column, std::u16string_view heading, int width) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  const int n = t->columnCount();
  column = std::clamp(column, 0, n);
  QStringList labels;
  for (int i = 0; i < n; ++i) labels << t->headerItem()->text(i);
  labels.insert(column, ToQString(heading));
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  t->setColumnWidth(column, width);
  return column;
}
int ListView::InsertItem(int index, std::u16string_view text) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  if (index < 0 || index > t->topLevelItemCount()) index = t->topLevelItemCount();
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(text));
  const QSignalBlocker block(t);
  t->insertTopLevelItem(index, item);
  return index;
}
bool ListView::SetItemText(int item, int sub, std::u16string_view text) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount() || sub < 0) return false;
  t->topLevelItem(item)->setText(sub, ToQString(text));
  return true;
}
std::u16string ListView::GetItemText(int item, int sub) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return {};
  return FromQString(t->topLevelItem(item)->text(sub));
}
int ListView::GetItemCount() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  return t ? t->topLevelItemCount() : 0;
}
bool ListView::DeleteItem(int item) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return false;
  delete t->takeTopLevelItem(item);
  return true;
}
void ListView::DeleteAllItems() {
  if (auto* t = dynamic_cast<QTreeWidget*>(widget())) {
    const QSignalBlocker block(t);
    t->clear();
  }
}
int ListView::GetSelectedItem() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->isSelected()) return i;
  return -1;
}
void ListView::SelectItem(int item) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return;
  t->clearSelection();
  if (item >= 0 && item < t->topLevelItemCount()) {
    t->topLevelItem(item)->setSelected(true);
    t->setCurrentItem(t->topLevelItem(item));
  }
}
void ListView::SetItemData(int item, std::uintptr_t data) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (t && item >= 0 && item < t->topLevelItemCount())
    t->topLevelItem(item)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}
void ListView::PressKey(int virtualKey) {
  Notification n;
  n.pos = virtualKey;
  n.item = GetSelectedItem();
  Notify(LVN_KEYDOWN, &n);
}
bool ListView::SetItemImage(int item, int image) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return false;
  t->topLevelItem(item)->setData(0, kImageRole, image);
  t->topLevelItem(item)->setIcon(0, IconOf(images_, image));
  return true;
}

int ListView::GetItemImage(int item) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return -1;
  return ImageOf(t->topLevelItem(item)->data(0, kImageRole));
}

std::uintptr_t ListView::GetItemData(int item) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return 0;
  return std::uintptr_t(t->topLevelItem(item)->data(0, Qt::UserRole).toULongLong());
}

// --- SpinButton ---

void SpinButton::Build(QWidget* parent, const Rect& r) {
  auto* w = new UpDownWidget(this, styles_.count("HORZ") != 0, parent);
  Attach(w, GetParent(), GetDlgCtrlID());
  Place(w, r, styles_);
}

int SpinButton::SetPos(int pos) {
  const int old = pos_;
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  if (buddy_ && styles_.count("SETBUDDYINT")) buddy_->SetWindowText(Format(u"%d", pos_));
  return old;
}

void SpinButton::Step(bool up) {
  if (!IsWindowEnabled()) return;
  // The up arrow moves toward the upper end of the range, whichever way round it was given.
  Notification n;
  n.pos = pos_;
  n.delta = (upper_ >= lower_) == up ? 1 : -1;
  Notify(UDN_DELTAPOS, &n);
  if (n.result == 0) SetPos(pos_ + n.delta);
}

// --- Slider ---

void Slider::Build(QWidget* parent, const Rect& r) {
  auto* s = new QSlider(styles_.count("VERT") ? Qt::Vertical : Qt::Horizontal, parent);
  if (!styles_.count("NOTICKS")) s->setTickPosition(styles_.count("BOTH") ? QSlider::TicksBothSides : QSlider::TicksBelow);
  QObject::connect(s, &QSlider::sliderMoved, s, [this](int pos) {
    Notification n;
    n.scrollCode = SB_THUMBTRACK;
    n.pos = pos;
    Notify(TB_NOTIFY_SCROLL, &n);
  });
  QObject::connect(s, &QSlider::actionTriggered, s, [this, s](int action) {
    if (action == QAbstractSlider::SliderMove) return;
    Notification n;
    n.scrollCode = action == QAbstractSlider::SliderPageStepAdd ? SB_PAGEDOWN
                   : action == QAbstractSlider::SliderPageStepSub ? SB_PAGEUP
                   : action == QAbstractSlider::SliderSingleStepAdd ? SB_LINEDOWN
                   : action == QAbstractSlider::SliderSingleStepSub ? SB_LINEUP
                   : action == QAbstractSlider::SliderToMinimum ? SB_TOP
                   : action == QAbstractSlider::SliderToMaximum ? SB_BOTTOM
                   : SB_THUMBPOSITION;
    n.pos = s->sliderPosition();
    Notify(TB_NOTIFY_SCROLL, &n);
  });
  s->installEventFilter(new SliderClickFilter(this, s));
  Attach(s, GetParent(), GetDlgCtrlID());
  Place(s, r, styles_);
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
    const int thumb = bar->sliderPosition();
    // The bar stays where its owner put it until the owner moves it.
    if (code != SB_THUMBTRACK) bar->setSliderPosition(bar->value());
    Scroll(code, thumb);
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] { Scroll(SB_THUMBPOSITION, bar->sliderPosition()); });
  Attach(bar, GetParent(), GetDlgCtrlID());
  Place(bar, r, styles_);
}
void ScrollBar::SetScrollRange(int min, int max) {
  if (auto* bar = dynamic_cast<QScrollBar*>(widget())) {
    const QSignalBlocker block(bar);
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
  Place(p, r, styles_);
}
void ProgressBar::SetRange(int lower, int upper) {
  if (auto* p = dynamic_cast<QProgressBar*>(widget())) p->setRange(lower, upper);
}
int ProgressBar::SetPos(int pos) {
  auto* p = dynamic_cast<QProgressBar*>(widget());
  if (!p) return 0;
  const int old = p->value();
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
  int next = old + step_;
  // Past the end the bar starts again from the beginning, as the platform's does.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
  return old;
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
    case ControlKind::UpDown: return std::make_unique<SpinButton>(t, parent);
    case ControlKind::Slider: return std::make_unique<Slider>(t, parent);
    case ControlKind::Progress: return std::make_unique<ProgressBar>(t, parent);
    case ControlKind::ScrollBar: return std::make_unique<ScrollBar>(t, parent);
  }
  return nullptr;
}

}  // namespace plat
