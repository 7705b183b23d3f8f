/*
 * Runs tabbed sheets and wizards as one modal dialog. DoModal creates a container for each page,
 * then the buttons, then the page windows, shows the start page and hands control to the hook, the
 * watcher or the dialog's event loop. Button presses go through PressButton, which asks the pages
 * for consent and finishes in EndDialog; page changes go through SetActivePage. The sheet holds
 * bare pointers to the caller's pages. The Qt objects in impl_ belong to one run, and its null
 * pointers are what make the button methods do nothing outside of one.
 */
#include "platform/ui/property_sheet.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

PropertySheetHook& SheetHook() {
  static PropertySheetHook hook;
  return hook;
}

// The sheet's top-level window. Escape and the close box arrive in reject(), which passes them on
// as a press of Cancel instead of closing, so the active page can still object; the dialog closes
// when EndDialog calls done(). After Disown() the widget no longer touches the sheet, which may be
// gone by then.
class SheetWidget : public QDialog {
 public:
  SheetWidget(PropertySheet* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
  void Disown() { owner_ = nullptr; }
  void reject() override {
    if (owner_) owner_->PressButton(PSBTN_CANCEL);
  }

 private:
  PropertySheet* owner_;
};

}  // namespace

// --- PropertyPage ---

PropertyPage::PropertyPage(unsigned templateId, std::u16string_view caption) : Dialog(templateId), caption_(caption) {}

std::u16string PropertyPage::GetCaption() const {
  if (!caption_.empty()) return caption_;
  if (dialogTemplate()) return dialogTemplate()->caption;
  // Before the page's window is built there may be no template at hand, so it is loaded just to
  // read the caption. A failed load gives an empty tab text.
  auto t = DialogTemplate::Load(templateId());
  return t ? t->caption : std::u16string();
}

bool PropertyPage::BuildPage(QWidget* container) {
  if (!Build(container, true)) return false;
  widget()->show();
  return true;
}

void PropertyPage::InitPage() {
  // The flag is set before OnInitDialog, so a call that comes back here during initialisation does
  // nothing. DoModal clears it after the run, and the page initialises afresh in the next one.
  if (built_) return;
  built_ = true;
  OnInitDialog();
}

bool PropertyPage::OnSetActive() { return true; }
bool PropertyPage::OnKillActive() { return UpdateData(true); }
bool PropertyPage::OnApply() {
  // The values are kept first; clearing the modified mark then lets the sheet recompute its Apply
  // button.
  OnOK();
  SetModified(false);
  return true;
}
int PropertyPage::OnWizardBack() { return 0; }
int PropertyPage::OnWizardNext() { return 0; }
bool PropertyPage::OnWizardFinish() { return true; }

void PropertyPage::SetModified(bool modified) {
  modified_ = modified;
  if (sheet_) sheet_->UpdateApply();
}

// --- PropertySheet ---

struct PropertySheet::Impl {
  QTabWidget* tabs = nullptr;
  QStackedWidget* stack = nullptr;
  std::vector<QWidget*> containers;
  QPushButton* buttons[6] = {};
  QHBoxLayout* buttonRow = nullptr;
};

PropertySheet::PropertySheet(std::u16string_view caption, Window* parent, int startPage)
    : caption_(caption), start_(startPage), impl_(std::make_unique<Impl>()) {
  parent_ = parent;
}

PropertySheet::~PropertySheet() {
  if (auto* w = dynamic_cast<SheetWidget*>(widget())) w->Disown();
  // The pages may outlive the sheet, and SetModified on one of them would otherwise call into a
  // destroyed object.
  for (PropertyPage* p : pages_) p->sheet_ = nullptr;
}

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  page->parent_ = this;
  pages_.push_back(page);
  // Before the run a page is merely listed; DoModal makes its tab later.
  if (running_) AddTab(page);
}

bool PropertySheet::AddTab(PropertyPage* page) {
  auto* container = new QWidget;
  impl_->containers.push_back(container);
  if (wizard_) impl_->stack->addWidget(container);
  else impl_->tabs->addTab(container, ToQString(page->GetCaption()));
  // DoModal calls this before it sets running_, so at that point just the container is made and
  // DoModal builds the page itself. A page added during the run is built here.
  if (!running_) return true;
  if (!page->BuildPage(container)) return false;
  container->setMinimumSize(page->widget()->size());
  return true;
}

bool PropertySheet::RemovePage(int index) {
  if (index < 0 || index >= int(pages_.size()) || (running_ && index == active_)) return false;
  PropertyPage* page = pages_[index];
  pages_.erase(pages_.begin() + index);
  // Keeps active_ on the same page: with page 3 active, removing page 1 makes it page 2.
  if (index < active_) --active_;
  if (index < int(impl_->containers.size())) {
    QWidget* container = impl_->containers[index];
    impl_->containers.erase(impl_->containers.begin() + index);
    if (impl_->tabs) impl_->tabs->removeTab(index);
    if (impl_->stack) impl_->stack->removeWidget(container);
    // The page gives up its window before the container is deleted, since deleting a QWidget also
    // deletes its children.
    page->DestroyWindow();
    delete container;
  }
  page->built_ = false;
  page->sheet_ = nullptr;
  return true;
}

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < int(pages_.size()) ? pages_[index] : nullptr;
}

std::intptr_t PropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  Window* owner = parent_;
  if (!owner)
    if (Application* app = Application::Current()) owner = app->GetMainWindow();
  auto* dialog = new SheetWidget(this, owner && owner->widget() ? owner->widget()->window() : nullptr);
  dialog->setWindowTitle(ToQString(caption_));
  Attach(dialog, parent_, 0);
  auto* layout = new QVBoxLayout(dialog);
  // Every page's window is made up front, so that the sheet takes the size of the largest one;
  // a page initialises when it is first shown.
  QWidget* pageArea = nullptr;
  if (wizard_) {
    impl_->stack = new QStackedWidget(dialog);
    pageArea = impl_->stack;
  } else {
    impl_->tabs = new QTabWidget(dialog);
    pageArea = impl_->tabs;
  }
  layout->addWidget(pageArea);
  for (PropertyPage* page : pages_) AddTab(page);
  auto* row = new QHBoxLayout;
  impl_->buttonRow = row;
  row->addStretch();
  auto addButton = [&](int which, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), dialog);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a page would then
    // press one of them.
    b->setAutoDefault(false);
    impl_->buttons[which] = b;
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, b, [this, which] { PressButton(which); });
  };
  if (wizard_) {
    addButton(PSBTN_BACK, "< &Back");
    addButton(PSBTN_NEXT, "&Next >");
    addButton(PSBTN_FINISH, "Finish");
    addButton(PSBTN_CANCEL, "Cancel");
  } else {
    addButton(PSBTN_OK, "OK");
    addButton(PSBTN_CANCEL, "Cancel");
    if (!noApplyNow_) addButton(PSBTN_APPLYNOW, "&Apply");
  }
  layout->addLayout(row);
  running_ = true;
  result_ = IDCANCEL;
  // No page is active yet, so the first SetActivePage has nobody to ask for leave.
  active_ = -1;
  // A start page out of range is moved to the nearest one: 7 with three pages gives 2. The empty
  // sheet was turned away above, so the upper bound is not negative.
  int start = std::clamp(start_, 0, int(pages_.size()) - 1);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i]->BuildPage(impl_->containers[i])) {
      running_ = false;
      DestroyWindow();
      return -1;
    }
    impl_->containers[i]->setMinimumSize(pages_[i]->widget()->size());
  }
  if (impl_->tabs)
    QObject::connect(impl_->tabs, &QTabWidget::tabBarClicked, impl_->tabs, [this](int index) { SetActivePage(index); });
  SetActivePage(start);
  UpdateApply();
  // Flags set before the run were just stored, as there were no buttons to apply them to.
  if (wizard_) SetWizardButtons(wizardButtons_);
  OnInitSheet();
  if (SheetHook()) {
    // The hook runs from a zero timer, inside the dialog's event loop, as a user's actions would.
    // Its slot is empty meanwhile, so a sheet opened by the hook does not run the same hook again.
    // A hook that returns with the sheet still open cancels it, so the run cannot hang.
    PropertySheetHook hook = SheetHook();
    QTimer::singleShot(0, dialog, [this, hook] {
      PropertySheetHook saved = std::move(SheetHook());
      SheetHook() = nullptr;
      hook(*this);
      SheetHook() = std::move(saved);
      if (running_) EndDialog(IDCANCEL);
    });
  } else if (TellUnansweredModal(u"property sheet \"" + caption_ + u"\"")) {
    EndDialog(IDCANCEL);
  }
  // The watcher, or a page or OnInitSheet, may already have ended the run. Entering the event loop
  // then would wait on a dialog that nothing closes, because EndDialog skips done() once running_
  // is false.
  if (running_) dialog->exec();
  const int result = result_;
  for (PropertyPage* p : pages_) p->built_ = false;
  // Cut loose before the window is destroyed, so that a late reject() does not reach PressButton.
  dialog->Disown();
  DestroyWindow();
  // The old pointers refer to widgets of the finished dialog; a fresh Impl has them null.
  impl_ = std::make_unique<Impl>();
  return result;
}

bool PropertySheet::Leave() {
  PropertyPage* page = GetActivePage();
  return !page || page->OnKillActive();
}

// The active page must agree to be left before the new one is initialised and asked. Either one
// can refuse, and the tab bar is then set back to the page that stays. Asking for the page already
// active succeeds without calling either. An index outside the list is refused, including the -1
// that Qt reports for a click beside the tabs.
bool PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= int(pages_.size())) return false;
  if (index == active_) return true;
  if (active_ >= 0 && !Leave()) {
    if (impl_->tabs) impl_->tabs->setCurrentIndex(active_);
    return false;
  }
  // A page is initialised before it is first told it becomes active.
  pages_[index]->InitPage();
  if (!pages_[index]->OnSetActive()) {
    if (impl_->tabs && active_ >= 0) impl_->tabs->setCurrentIndex(active_);
    return false;
  }
  // Changed after both pages have agreed, so during OnSetActive the sheet still names the previous
  // page as active.
  active_ = index;
  if (impl_->tabs) impl_->tabs->setCurrentIndex(index);
  if (impl_->stack) impl_->stack->setCurrentIndex(index);
  return true;
}

// PSWIZB_BACK | PSWIZB_FINISH enables Back and shows an enabled Finish in place of Next;
// PSWIZB_DISABLEDFINISH alone shows Finish greyed and Back disabled. The flags are stored even
// when there are no buttons yet.
void PropertySheet::SetWizardButtons(unsigned flags) {
  wizardButtons_ = flags;
  if (!wizard_ || !impl_->buttons[PSBTN_NEXT]) return;
  impl_->buttons[PSBTN_BACK]->setEnabled(flags & PSWIZB_BACK);
  // Finish takes the place of Next when it is offered, as the platform's wizards do.
  const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
  impl_->buttons[PSBTN_NEXT]->setVisible(!finish);
  impl_->buttons[PSBTN_NEXT]->setEnabled(flags & PSWIZB_NEXT);
  impl_->buttons[PSBTN_FINISH]->setVisible(finish);
  impl_->buttons[PSBTN_FINISH]->setEnabled(flags & PSWIZB_FINISH);
}

void PropertySheet::SetButtonText(int button, std::u16string_view text) {
  if (button >= 0 && button <= 5 && impl_->buttons[button]) impl_->buttons[button]->setText(ToQString(text));
}

void PropertySheet::ShowButton(int button, bool show) {
  if (button >= 0 && button <= 5 && impl_->buttons[button]) impl_->buttons[button]->setVisible(show);
}

void PropertySheet::AddToButtonRow(Window& control) {
  QWidget* w = control.widget();
  if (!w || !impl_->buttonRow) return;
  // The row's margins are the sheet's on both sides, so the control's distance from the left
  // edge is the last button's from the right one.
  w->setFixedSize(w->size());
  impl_->buttonRow->insertWidget(0, w, 0, Qt::AlignVCenter);
  w->raise();
}

std::u16string PropertySheet::GetButtonText(int button) const {
  return button >= 0 && button <= 5 && impl_->buttons[button] ? FromQString(impl_->buttons[button]->text()) : u"";
}

void PropertySheet::EnableButton(int button, bool enable) {
  if ((button == PSBTN_OK || button == PSBTN_APPLYNOW) && impl_->buttons[button]) impl_->buttons[button]->setEnabled(enable);
}

bool PropertySheet::IsButtonEnabled(int button) const {
  if (button < 0 || button > 5 || !impl_->buttons[button]) return false;
  const QPushButton* b = impl_->buttons[button];
  // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
  // the dialog is not yet on the screen.
  return b->isEnabled() && !b->isHidden();
}

void PropertySheet::UpdateApply() {
  // Null in a wizard and in a sheet without Apply.
  if (QPushButton* apply = impl_->buttons[PSBTN_APPLYNOW]) {
    bool modified = false;
    for (PropertyPage* p : pages_) modified = modified || p->IsModified();
    apply->setEnabled(modified);
  }
}

void PropertySheet::PressButton(int button) {
  if (!running_) return;
  // Cancel is let through even when its button is disabled, since Escape and the close box come
  // this way too.
  if (button != PSBTN_CANCEL && !IsButtonEnabled(button)) return;
  // Turns a wizard page's answer into a move. On page 1, 0 from Back leads to page 0; on page 0 it
  // leads to -1, which SetActivePage refuses. When pages share a template id, the first of them is
  // taken.
  auto goTo = [this](int answer, int step) {
    if (answer == -1) return;
    if (answer == 0) {
      SetActivePage(active_ + step);
      return;
    }
    for (int i = 0; i < int(pages_.size()); ++i)
      if (pages_[i]->templateId() == unsigned(answer)) {
        SetActivePage(i);
        return;
      }
  };
  switch (button) {
    case PSBTN_BACK: goTo(GetActivePage()->OnWizardBack(), -1); break;
    case PSBTN_NEXT: goTo(GetActivePage()->OnWizardNext(), +1); break;
    case PSBTN_FINISH:
      if (GetActivePage()->OnWizardFinish()) EndDialog(ID_WIZFINISH);
      break;
    case PSBTN_OK:
    case PSBTN_APPLYNOW:
      // The active page is checked first, then the initialised pages apply in order; pages not yet
      // shown have loaded no values and are skipped. The first refusal stops the loop, and the
      // pages before it have applied by then.
      if (!Leave()) return;
      // A page that refuses its values keeps the sheet open where the user is.
      for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->IsBuilt() && !pages_[i]->OnApply()) return;
      if (button == PSBTN_OK) EndDialog(IDOK);
      break;
    case PSBTN_CANCEL:
      // The active page can veto before a page hears OnCancel, so pages are told of a cancel that
      // really takes place.
      if (GetActivePage() && !GetActivePage()->OnQueryCancel()) return;
      for (PropertyPage* p : pages_)
        if (p->IsBuilt()) p->OnCancel();
      EndDialog(IDCANCEL);
      break;
  }
}

void PropertySheet::EndDialog(int result) {
  result_ = result;
  if (!running_) return;
  // Cleared before done(), so a second EndDialog changes the result and does not close the dialog
  // twice.
  running_ = false;
  if (auto* d = dynamic_cast<QDialog*>(widget())) d->done(result);
}

ScopedPropertySheetHook::ScopedPropertySheetHook(PropertySheetHook hook) : previous_(std::move(SheetHook())) {
  SheetHook() = std::move(hook);
}
ScopedPropertySheetHook::~ScopedPropertySheetHook() { SheetHook() = std::move(previous_); }

}  // namespace plat
