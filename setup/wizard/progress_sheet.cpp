/*
 * Turns button presses in a modeless dialog into a result code and a done flag, which the calling
 * engine collects through Wait or PollResult. Open has to succeed first, because the text methods
 * work on the dialog's controls. Wait clears the flag and PollResult leaves it set, so a press
 * noticed by polling also ends the next Wait at once. The hook runs before the flag is read, which
 * lets it press a button itself.
 */
#include "setup/wizard/progress_sheet.h"

#include <chrono>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup {
namespace {

constexpr unsigned kText = 2023, kChoice1 = 2024, kChoice2 = 2025, kDetail = 2026, kClickFinish = 2027;
constexpr unsigned kBack = 12323, kNext = 12324, kFinish = 12325, kCancel = 2;
constexpr unsigned kLogo = 2040, kPicture = 2034;
// The side picture of an uninstall run (the page's own is the install one).
constexpr unsigned kUninstallPicture = 2036, kUninstallTitle = 4;

CPrgSheet::Hook& TheHook() {
  static CPrgSheet::Hook hook;
  return hook;
}

}  // namespace

void CPrgSheet::SetHook(Hook hook) { TheHook() = std::move(hook); }

CPrgSheet::CPrgSheet(unsigned titleId, plat::Window* parent) : plat::Dialog(2052, parent), titleId_(titleId) {}
// The window is destroyed while this class's members still exist; by the time the base destructor
// runs they are gone.
CPrgSheet::~CPrgSheet() { DestroyWindow(); }

bool CPrgSheet::Open() {
  if (!Create(parent_)) return false;
  ShowWindow(plat::SW_SHOW);
  return true;
}

bool CPrgSheet::OnInitDialog() {
  Dialog::OnInitDialog();
  CKPSSetupApp& app = CKPSSetupApp::Get();
  SetWindowText(app.Format(titleId_, app.info ? app.info->products() : u""));
  SetButtons(kPrgCancelOnly);
  if (titleId_ == kUninstallTitle)
    if (auto* picture = Item<plat::StaticControl>(kPicture)) picture->SetBitmapResource(kUninstallPicture);
  ShowLogo(logo_, Item<plat::StaticControl>(kLogo), false);
  return true;
}

void CPrgSheet::CallHook(const char* step) {
  if (TheHook()) TheHook()(*this, step);
}

void CPrgSheet::Pause() {
  // Pumping before the sleep lets the new text be drawn, and pumping after it handles clicks made
  // meanwhile.
  plat::ProcessPendingEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  plat::ProcessPendingEvents();
}

// Later blocks override earlier ones, with kPrgFinish last. kPrgNext alone does not touch Cancel,
// so after kPrgFinish it stays hidden until kPrgCancelOnly brings it back.
void CPrgSheet::SetButtons(unsigned flags) {
  auto show = [&](unsigned id, bool on) {
    GetDlgItem(id)->ShowWindow(on ? plat::SW_SHOW : plat::SW_HIDE);
    GetDlgItem(id)->EnableWindow(on);
  };
  show(kBack, flags & kPrgBack);
  show(kNext, flags & kPrgNext);
  show(kFinish, false);
  if (flags & kPrgCancelOnly) {
    show(kBack, false);
    show(kNext, false);
    show(kCancel, true);
  }
  if (flags & kPrgFinish) {
    show(kNext, false);
    show(kFinish, true);
    show(kCancel, false);
  }
}

void CPrgSheet::ShowText(const std::u16string& text, unsigned flags) {
  SetDlgItemText(kText, text);
  GetDlgItem(kChoice1)->ShowWindow(plat::SW_HIDE);
  GetDlgItem(kChoice2)->ShowWindow(plat::SW_HIDE);
  // A nonzero value of any kind gives the Next button; 0 leaves the buttons as they were.
  if (flags) SetButtons(kPrgNext);
  CallHook("text");
  Pause();
}

void CPrgSheet::ShowQuestion(const std::u16string& text, const std::u16string& choice1, const std::u16string& choice2,
                             unsigned flags) {
  SetDlgItemText(kText, text);
  SetDlgItemText(kChoice1, choice1);
  SetDlgItemText(kChoice2, choice2);
  GetDlgItem(kChoice1)->ShowWindow(plat::SW_SHOW);
  GetDlgItem(kChoice2)->ShowWindow(plat::SW_SHOW);
  // The first choice is preselected, so an untouched question makes WaitAnswer report false.
  CheckRadioButton(kChoice1, kChoice2, kChoice1);
  if (flags) SetButtons(kPrgNext);
  CallHook("question");
  Pause();
}

void CPrgSheet::ShowFinalText(const std::u16string& text) {
  ShowText(text);
  SetButtons(kPrgFinish);
}

void CPrgSheet::ShowDetail(const std::u16string& text) {
  SetDlgItemText(kDetail, text);
  GetDlgItem(kDetail)->ShowWindow(plat::SW_SHOW);
}

void CPrgSheet::Press(int result) {
  result_ = result;
  done_ = true;
}

int CPrgSheet::Wait() {
  CallHook("wait");
  while (!done_) {
    plat::ProcessPendingEvents();
    // The short sleep keeps the loop from using a whole processor, and the second test avoids it
    // once a button was pressed.
    if (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done_ = false;
  return result_;
}

int CPrgSheet::WaitAnswer(bool& second) {
  const int result = Wait();
  // Read after the press, as the user can change the choice until then. It is filled in on Cancel
  // too, so the result code has to be looked at first.
  second = IsDlgButtonChecked(kChoice1) != 1;
  return result;
}

int CPrgSheet::PollResult() {
  CallHook("poll");
  plat::ProcessPendingEvents();
  return done_ ? result_ : -1;
}

bool CPrgSheet::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED) {
    switch (id) {
      case kNext: Press(kPrgNextPressed); return true;
      case kFinish: Press(kFinishCode); return true;
      case kCancel: Press(kPrgCancelled); return true;
      case kLogo: { CAboutDlg about(this); about.DoModal(); return true; }
      default: break;
    }
  }
  return Dialog::OnChildNotify(id, code, note);
}

// Only records the press: the window stays open until its owner destroys it.
void CPrgSheet::OnCancel() { Press(kPrgCancelled); }

}  // namespace kpssetup
