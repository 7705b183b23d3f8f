#include "platform/ui/dialog.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/base/geometry.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

ModalDialogHook& ModalHook() {
  static ModalDialogHook hook;
  return hook;
}

// What a dialog shows a user: its template, caption and the texts of its shown controls.
std::u16string WhatItSays(const Dialog& d) {
  const DialogTemplate* t = d.dialogTemplate();
  std::u16string what = u"dialog " + FromUtf8(std::to_string(d.templateId())) + u" \"" + (t ? t->caption : u"") + u"\"";
  for (const auto& c : d.controls())
    if (const std::u16string text = c->GetWindowText(); !text.empty() && c->IsShownFlag()) what += u" | " + text;
  return what;
}

}  // namespace

// A dialog's own surface, between its controls (and under the statics that let the mouse
// through): the left button and every move, with or without a button, reach the dialog at their
// point, and an area the dialog names shows its cursor while the pointer rests there. A child
// page's surface is the page's own: what happens on it goes to the page, not to the dialog
// around it.
template <class Base>
class DialogSurface : public Base {
 public:
  DialogSurface(Dialog* owner, QWidget* parent) : Base(parent), owner_(owner) { this->setMouseTracking(true); }
  void Disown() { owner_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (owner_ && e->button() == Qt::LeftButton)
      RunHandlerWork(owner_, [&] { owner_->OnLButtonDown(MouseFlags(e->buttons(), e->modifiers()), PointOf(e)); });
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (owner_ && e->button() == Qt::LeftButton)
      RunHandlerWork(owner_, [&] { owner_->OnLButtonUp(MouseFlags(e->buttons(), e->modifiers()), PointOf(e)); });
    e->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (owner_ && e->button() == Qt::LeftButton)
      RunHandlerWork(owner_, [&] { owner_->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), PointOf(e)); });
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (owner_) {
      const Point p = PointOf(e);
      RunHandlerWork(owner_, [&] {
        // A drag the dialog holds keeps the cursor it started with.
        if (Window::GetCapture() != owner_) ShowAreaCursor(owner_->OnSetCursor(p));
        owner_->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), p);
      });
    }
    e->accept();
  }
  void leaveEvent(QEvent* e) override {
    ShowAreaCursor(std::nullopt);
    Base::leaveEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (!owner_ || !owner_->backgroundPainter()) return Base::paintEvent(e);
    const QColor face = this->palette().color(QPalette::Window);
    PaintSurface surface({this->width(), this->height()}, RgbColor(face.red(), face.green(), face.blue()));
    owner_->backgroundPainter()(surface);
    QPainter(this).drawImage(0, 0, SurfaceImage(surface));
  }

  Dialog* owner_;

 private:
  static Point PointOf(const QMouseEvent* e) { return {e->position().toPoint().x(), e->position().toPoint().y()}; }
  // An area's cursor over the dialog's own, which comes back once the pointer leaves the area.
  void ShowAreaCursor(const std::optional<Cursor>& area) {
    if (area) {
      if (!inArea_) {
        ownSet_ = this->testAttribute(Qt::WA_SetCursor);
        own_ = this->cursor();
        inArea_ = true;
      }
      this->setCursor(CursorOf(*area));
    } else if (inArea_) {
      inArea_ = false;
      if (ownSet_) this->setCursor(own_);
      else this->unsetCursor();
    }
  }

  bool inArea_ = false, ownSet_ = false;
  QCursor own_;
};

class DialogWidget : public DialogSurface<QDialog> {
 public:
  using DialogSurface::DialogSurface;
  void reject() override {
    // Escape and the close box mean Cancel, and only while Cancel may be pressed.
    if (owner_ && CancelAllowed()) RunHandlerWork(owner_, [&] { owner_->OnCancel(); });
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (owner_ && CancelAllowed()) RunHandlerWork(owner_, [&] { owner_->OnCancel(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    bool taken = false;
    if (owner_) RunHandlerWork(owner_, [&] { taken = TakeKey(e); });
    if (!taken) QDialog::keyPressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    // Only a dialog made resizable lays itself out again.
    if (owner_ && (windowFlags() & Qt::WindowMaximizeButtonHint)) RunHandlerWork(owner_, [&] { owner_->OnSize(width(), height()); });
  }

 private:
  // The dialog's own keys: what it takes first, and Enter.
  bool TakeKey(QKeyEvent* e) {
    if (owner_->PreTranslateKey(VirtualKeyOf(e->key()))) return true;
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // A held key presses once: its repeats are no new presses.
    if (IsRepeatedPress(e)) return true;
    // Enter presses the default push button, as on the platform.
    for (const auto& c : owner_->controls())
      if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsDefault() && b->IsWindowEnabled()) {
        b->Click();
        return true;
      }
    // Without a default push button Enter still means OK.
    owner_->OnChildNotify(IDOK, BN_CLICKED, nullptr);
    return true;
  }
  // A Cancel button greyed out (a step that must be finished) holds Escape and the close box too.
  bool CancelAllowed() const {
    const Control* cancel = owner_->GetDlgItem(IDCANCEL);
    return cancel == nullptr || cancel->IsWindowEnabled();
  }
};

// A child page's surface: its keys go to the page first, then on to the dialog around it.
class ChildDialogWidget : public DialogSurface<QWidget> {
 public:
  using DialogSurface::DialogSurface;
  void keyPressEvent(QKeyEvent* e) override {
    bool taken = false;
    if (owner_) RunHandlerWork(owner_, [&] { taken = owner_->PreTranslateKey(VirtualKeyOf(e->key())); });
    if (!taken) e->ignore();
  }
};

Dialog::Dialog(unsigned templateId, Window* parent) : templateId_(templateId) { parent_ = parent; }
Dialog::Dialog(const DialogTemplate& madeTemplate, Window* parent)
    : templateId_(madeTemplate.id), madeTemplate_(std::make_shared<const DialogTemplate>(madeTemplate)) {
  parent_ = parent;
}

Dialog::~Dialog() {
  if (auto* d = dynamic_cast<DialogWidget*>(widget())) d->Disown();
  if (auto* c = dynamic_cast<ChildDialogWidget*>(widget())) c->Disown();
  controls_.clear();
}

bool Dialog::Build(QWidget* parentWidget, bool child) {
  controls_.clear();
  template_ = madeTemplate_ ? std::make_unique<DialogTemplate>(*madeTemplate_) : DialogTemplate::Load(templateId_, &templateError_);
  if (!template_) return false;
  QWidget* w = child ? static_cast<QWidget*>(new ChildDialogWidget(this, parentWidget)) : new DialogWidget(this, parentWidget);
  QFont font(ToQString(template_->fontFace), template_->fontPoints);
  font.setStyleHint(QFont::SansSerif);
  w->setFont(font);
  // The dialog base units of the font: average width of the Latin letters and the line height.
  const QFontMetrics fm(font);
  baseX_ = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
  baseY_ = fm.height();
  const Rect client = MapDialogRect({0, 0, template_->size.cx, template_->size.cy});
  w->setFixedSize(client.Width(), client.Height());
  if (!child) {
    w->setWindowTitle(ToQString(template_->caption));
    static_cast<QDialog*>(w)->setModal(false);
  }
  Attach(w, parent_, id_);
  // Under an owner kept from input the dialog still takes it (see Window::EnableWindow).
  if (!child && parentWidget != nullptr && !parentWidget->isEnabled()) w->setEnabled(true);

  for (const auto& t : template_->controls) {
    auto c = MakeControl(t, this);
    c->Build(w, MapDialogRect(t.rect));
    controls_.push_back(std::move(c));
  }
  // Radio groups: from a control with GROUP to the next one.
  for (std::size_t i = 0; i < controls_.size();) {
    std::size_t j = i + 1;
    while (j < controls_.size() && !controls_[j]->startsGroup()) ++j;
    std::vector<Button*> radios;
    for (std::size_t k = i; k < j; ++k)
      if (auto* b = dynamic_cast<Button*>(controls_[k].get()); b && b->IsRadio()) radios.push_back(b);
    for (Button* b : radios) b->SetRadioGroup(radios);
    i = j;
  }
  // An up-down control with AUTOBUDDY takes the control before it as its buddy.
  for (std::size_t i = 1; i < controls_.size(); ++i)
    if (auto* s = dynamic_cast<SpinButton*>(controls_[i].get()); s && s->styles().count("AUTOBUDDY"))
      s->SetBuddy(controls_[i - 1].get());
  return true;
}

bool IsModalWindowOpen() { return QApplication::activeModalWidget() != nullptr; }

std::intptr_t Dialog::DoModal() {
  Window* owner = parent_;
  if (!owner)
    if (Application* app = Application::Current()) owner = app->GetMainWindow();
  QWidget* parentWidget = owner && owner->widget() ? owner->widget()->window() : nullptr;
  if (!Build(parentWidget, false)) return -1;
  auto* d = static_cast<DialogWidget*>(widget());
  d->setModal(true);
  modal_ = true;
  running_ = true;
  result_ = 0;
  const bool defaultFocus = OnInitDialog();
  if (running_) {
    if (defaultFocus)
      for (const auto& c : controls_)
        if (c->widget() && c->widget()->focusPolicy() != Qt::NoFocus && c->IsShownFlag() && c->IsWindowEnabled() &&
            !dynamic_cast<StaticControl*>(c.get())) {
          c->widget()->setFocus();
          break;
        }
    if (ModalHook()) {
      ModalDialogHook hook = ModalHook();
      QTimer::singleShot(0, d, [this, hook] {
        // The hook runs without itself, so that dialogs it opens behave as for a user.
        ModalDialogHook saved = std::move(ModalHook());
        ModalHook() = nullptr;
        hook(*this);
        ModalHook() = std::move(saved);
        if (running_) EndDialog(IDCANCEL);
      });
    } else if (TellUnansweredModal(WhatItSays(*this))) {
      EndDialog(IDCANCEL);
    }
    if (running_) d->exec();
  }
  const int result = result_;
  Finish();
  return result;
}

bool Dialog::Create(Window* parent) {
  if (parent) parent_ = parent;
  // Without a parent the main window owns it, as with the class library: it stays in front of
  // that window and goes with it, never with a hidden window of the toolkit's own.
  Window* owner = parent_;
  if (owner == nullptr && Application::Current() != nullptr) owner = Application::Current()->GetMainWindow();
  if (owner == this) owner = nullptr;
  QWidget* parentWidget = owner && owner->widget() ? owner->widget()->window() : nullptr;
  if (!Build(parentWidget, false)) return false;
  // The toolkit blocks a window made while a modal one runs unless the modal one owns it; the
  // dialogs these programs were written for leave it to the user (the numbering dialog's settings
  // window, a progress window). Such a window takes the input above its own owner, which the
  // modal run blocks anyway, and leaves the modal dialog to the user too.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    bool ownedByModal = false;
    for (QWidget* w = parentWidget; w != nullptr && !ownedByModal; w = w->parentWidget()) ownedByModal = w == modal;
    if (!ownedByModal) widget()->setWindowModality(Qt::WindowModal);
  }
  modal_ = false;
  running_ = true;
  result_ = 0;
  if (template_->styles.count("HIDDEN") == 0) widget()->show();
  OnInitDialog();
  return true;
}

bool Dialog::CreateChild(Window* host) {
  if (host == nullptr || host->widget() == nullptr) return false;
  parent_ = host;
  if (!Build(host->widget(), true)) return false;
  modal_ = false;
  running_ = true;
  result_ = 0;
  widget()->move(0, 0);
  if (template_->styles.count("HIDDEN") == 0) widget()->show();
  OnInitDialog();
  return true;
}

bool Dialog::PreTranslateKey(int) { return false; }
bool Dialog::OnEditReturn(unsigned) { return false; }

void Dialog::Finish() {
  running_ = false;
  if (auto* d = dynamic_cast<DialogWidget*>(widget())) d->Disown();
  DestroyWindow();
  controls_.clear();
}

void Dialog::EndDialog(int result) {
  result_ = result;
  if (!running_) return;
  running_ = false;
  if (auto* d = dynamic_cast<QDialog*>(widget())) {
    if (modal_) d->done(result);
    else d->hide();
  }
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  try {
    DoDataExchange(dx);
  } catch (const DataExchangeFailure&) {
    return false;
  }
  return true;
}

Control* Dialog::GetDlgItem(unsigned id) const {
  for (const auto& c : controls_)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

Control* Dialog::AddControl(const ControlTemplate& t) {
  if (!widget()) return nullptr;
  auto c = MakeControl(t, this);
  c->Build(widget(), MapDialogRect(t.rect));
  controls_.push_back(std::move(c));
  return controls_.back().get();
}

bool Dialog::DestroyControl(unsigned id) {
  for (auto it = controls_.begin(); it != controls_.end(); ++it)
    if ((*it)->GetDlgCtrlID() == id) {
      controls_.erase(it);
      return true;
    }
  return false;
}

void Dialog::SetDlgItemText(unsigned id, std::u16string_view text) {
  if (Control* c = GetDlgItem(id)) c->SetWindowText(text);
}

std::u16string Dialog::GetDlgItemText(unsigned id) const {
  const Control* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::u16string();
}

void Dialog::CheckDlgButton(unsigned id, int state) {
  if (auto* b = Item<Button>(id)) b->SetCheck(state);
}

int Dialog::IsDlgButtonChecked(unsigned id) const {
  const auto* b = Item<Button>(id);
  return b ? b->GetCheck() : 0;
}

void Dialog::CheckRadioButton(unsigned firstId, unsigned lastId, unsigned checkId) {
  for (const auto& c : controls_)
    if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsRadio() && b->GetDlgCtrlID() >= firstId && b->GetDlgCtrlID() <= lastId)
      b->SetCheck(b->GetDlgCtrlID() == checkId ? 1 : 0);
}

void Dialog::GotoDlgCtrl(unsigned id) {
  Control* c = GetDlgItem(id);
  if (!c || !c->widget()) return;
  MoveFocusTo(c->widget());
  if (auto* e = dynamic_cast<QLineEdit*>(c->widget())) e->selectAll();
}

void Dialog::SetTabOrder(const std::vector<unsigned>& ids) {
  QWidget* previous = nullptr;
  for (unsigned id : ids) {
    Control* c = GetDlgItem(id);
    if (!c || !c->widget()) continue;
    if (previous) QWidget::setTabOrder(previous, c->widget());
    previous = c->widget();
  }
}

void Dialog::PlaceAfter(unsigned id, unsigned afterId) {
  Control* moved = GetDlgItem(id);
  auto after = std::find_if(controls_.begin(), controls_.end(),
                            [&](const auto& c) { return c->GetDlgCtrlID() == afterId; });
  if (!moved || !moved->widget() || after == controls_.end()) return;
  // The focus chain holds only widgets that take the focus: the move goes behind the nearest of
  // those at or before `afterId`, or ahead of the first one after it.
  auto takesFocus = [&](const std::unique_ptr<Control>& c) {
    return c.get() != moved && c->widget() && (c->widget()->focusPolicy() & Qt::TabFocus);
  };
  for (auto it = std::make_reverse_iterator(after + 1); it != controls_.rend(); ++it)
    if (takesFocus(*it)) return QWidget::setTabOrder((*it)->widget(), moved->widget());
  for (auto it = after + 1; it != controls_.end(); ++it)
    if (takesFocus(*it)) return QWidget::setTabOrder(moved->widget(), (*it)->widget());
}

std::vector<unsigned> Dialog::GetTabOrder() const {
  std::vector<unsigned> order;
  QWidget* top = widget();
  if (!top || controls_.empty()) return order;
  auto controlOf = [this](QWidget* w) -> Control* {
    for (const auto& c : controls_)
      if (c->widget() == w) return c.get();
    return nullptr;
  };
  QWidget* w = top;
  do {
    w = w->nextInFocusChain();
    Control* c = controlOf(w);
    if (c && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(top) && w->isEnabled()) order.push_back(c->GetDlgCtrlID());
  } while (w && w != top);
  return order;
}

Rect Dialog::MapDialogRect(const Rect& u) const {
  return {MulDiv(u.left, baseX_, 4), MulDiv(u.top, baseY_, 8), MulDiv(u.right, baseX_, 4), MulDiv(u.bottom, baseY_, 8)};
}

void Dialog::ClickButton(unsigned id) {
  if (auto* b = Item<Button>(id)) b->Click();
  else if (auto* s = Item<StaticControl>(id)) s->Click();
}

void Dialog::TypeText(unsigned id, std::u16string_view text) {
  if (auto* e = Item<Edit>(id)) e->Type(text);
  else if (auto* c = Item<ComboBox>(id)) c->SetWindowText(text);
}

bool Dialog::OnCmdMsg(Route& route) {
  if (HandleOwn(route)) return true;
  // Only commands and their updates travel on; control notifications stay with the dialog.
  if (route.kind == Route::Kind::Notify || (route.kind == Route::Kind::Command && route.code != 0)) return false;
  if (parent_ && parent_->OnCmdMsg(route)) return true;
  Application* app = Application::Current();
  return app && app->OnCmdMsg(route);
}

bool Dialog::OnChildNotify(unsigned id, int code, Notification* note) {
  if (Application* app = Application::Current()) app->NoteMessage();
  Route route{note && code < 0 ? Route::Kind::Notify : Route::Kind::Command, id, code, nullptr, note};
  if (HandleOwn(route)) return true;
  // OK and Cancel belong to the dialog before anything further along the route.
  if (code == BN_CLICKED && id == unsigned(IDOK)) {
    OnOK();
    return true;
  }
  if (code == BN_CLICKED && id == unsigned(IDCANCEL)) {
    OnCancel();
    return true;
  }
  return OnCmdMsg(route);
}

std::optional<Cursor> Dialog::OnSetCursor(Point) { return std::nullopt; }

bool Dialog::OnClose() {
  OnCancel();
  return false;
}

ScopedModalDialogHook::ScopedModalDialogHook(ModalDialogHook hook) : previous_(std::move(ModalHook())) {
  ModalHook() = std::move(hook);
}
ScopedModalDialogHook::~ScopedModalDialogHook() { ModalHook() = std::move(previous_); }

}  // namespace plat
