/*
 * Collects the user's install choices on three wizard pages and keeps them in the sheet object
 * that owns the pages. The printer page stores the model and its index, the port page uses that
 * index to decide which connections to offer and stores port and monitor, and the confirm page
 * shows the outcome and ends the dialog with kFinishCode. A page refreshes itself in OnSetActive,
 * because Back and Next can change what it depends on. App().info and App().support must be set
 * before the pages run, as they use both unchecked.
 */
#include "setup/wizard/install_pages.h"

#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/window.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup {
namespace {

constexpr unsigned kModelList = 2004, kPrinterText = 2014, kPrinterNote = 2042;
constexpr unsigned kParallel = 2007, kUsb = 2008, kLan = 2009, kPicture = 2002, kPortList = 2035, kMonitorList = 2036;
constexpr unsigned kConfirmModel = 2012, kConfirmCable = 2011, kConfirmMonitor = 2013;
// Item data of a monitor that is already installed. The other entries carry the printer's monitor
// index, counted from 0, so the two kinds cannot be confused.
constexpr std::uintptr_t kInstalledMark = static_cast<std::uintptr_t>(-1);

// Held in a function so that SetParallelChordReader can swap the reader; bit 0x8000 of a key state
// means the key is down now.
std::function<bool()>& ParallelChord() {
  static std::function<bool()> reader = [] {
    return (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) && (plat::GetKeyState('P') & 0x8000);
  };
  return reader;
}

CKPSSetupApp& App() { return CKPSSetupApp::Get(); }

void SetTitle(plat::PropertySheet& sheet, unsigned id) {
  sheet.SetWindowText(App().Format(id, App().info ? App().info->products() : u""));
}

}  // namespace

void SetParallelChordReader(std::function<bool()> reader) {
  // An empty reader brings the keyboard check back, so the stored function can always be called.
  ParallelChord() = reader ? std::move(reader) : [] {
    return (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) && (plat::GetKeyState('P') & 0x8000);
  };
}

// Flags of 0 mean Back and Next together. With kWizCancelOnly, Next is disabled: action text 45
// also hides it, while another text leaves it visible as a greyed label. The action text replaces
// string 44 only for kWizInstall and kWizCancelOnly.
void SetSheetButtons(plat::PropertySheet& sheet, unsigned flags, unsigned actionTextId) {
  const bool back = flags == 0 || (flags & kWizBack);
  const bool next = flags == 0 || (flags & (kWizNext | kWizInstall | kWizCancelOnly));
  const bool nextEnabled = flags == 0 || (flags & (kWizNext | kWizInstall));
  sheet.SetWizardButtons((back ? plat::PSWIZB_BACK : 0u) | (nextEnabled ? plat::PSWIZB_NEXT : 0u));
  sheet.ShowButton(plat::PSBTN_BACK, back && !(flags & kWizCancelOnly));
  sheet.ShowButton(plat::PSBTN_NEXT, next && !(flags == kWizCancelOnly && actionTextId == 45));
  sheet.SetButtonText(plat::PSBTN_NEXT, App().String(flags & (kWizInstall | kWizCancelOnly) ? actionTextId : 44));
  sheet.SetButtonText(plat::PSBTN_BACK, App().String(43));
}

// The pages only store the reference to the sheet here, which is still under construction at that
// point.
CIWzPropSheet::CIWzPropSheet(plat::Window* parent)
    : plat::PropertySheet(App().Format(3, App().info ? App().info->products() : u""), parent),
      printerPage(*this), portPage(*this), confirmPage(*this) {
  SetWizardMode();
  AddPage(&printerPage);
  AddPage(&portPage);
  AddPage(&confirmPage);
}

void CIWzPropSheet::OnInitSheet() { logo_.Place(*this, 2038); }

// ---- printer page ----

bool CIWzPrinter::OnInitDialog() {
  PropertyPage::OnInitDialog();
  auto* list = Item<plat::ListBox>(kModelList);
  // The list position is later taken as the printer index, so the names must go in by index and
  // the list must keep that order.
  for (int i = 0; i < App().info->PrinterCount(); ++i) list->AddString(App().info->PrinterName(i));
  if (list->GetCount() == 0) ShowWarning(17, this);
  return true;
}

bool CIWzPrinter::OnSetActive() {
  SetTitle(sheet_, 3);
  auto* list = Item<plat::ListBox>(kModelList);
  if (list->GetCount() > 0) {
    // Without kWizBack the first page shows no Back button.
    SetSheetButtons(sheet_, kWizNext, 45);
  } else {
    SetDlgItemText(kPrinterText, App().String(18));
    SetDlgItemText(kPrinterNote, App().String(17));
    list->EnableWindow(false);
    SetSheetButtons(sheet_, kWizCancelOnly, 45);
  }
  return true;
}

// Returning -1 keeps the page open. The sheet is written only after both checks have passed, so a
// refused model leaves the earlier answers untouched.
int CIWzPrinter::OnWizardNext() {
  auto* list = Item<plat::ListBox>(kModelList);
  const int selected = list->GetCurSel();
  if (selected < 0) {
    ShowWarning(12, this);
    GotoDlgCtrl(kModelList);
    return -1;
  }
  const std::u16string model = list->GetText(selected);
  if (!App().support->fn().mayInstallModel(model.c_str())) {
    if (App().support->LastError() == kSupportDuplicateName) ShowWarning(13, this);
    GotoDlgCtrl(kModelList);
    return -1;
  }
  sheet_.printerIndex = selected;
  sheet_.modelName = model;
  App().modelName = model;
  // The chord counts only if it is held at the moment Next is handled; the port page then reads
  // the stored flag.
  sheet_.parallelOverride = ParallelChord()();
  return 0;
}

bool CIWzPrinter::OnQueryCancel() {
  // With no model to install there is nothing to lose, so the wizard closes without a question.
  if (Item<plat::ListBox>(kModelList)->GetCount() == 0) return true;
  return AskCancel(10, 11, this);
}

// ---- port page ----

bool CIWzPort::ParallelUsable() const {
  // An LPT1 port is required in either case. The override replaces only the printer's own support:
  // a USB-only model with the chord held gets the parallel choice if LPT1 exists, and never
  // without it.
  const unsigned kinds = App().info->ConnectionKinds(sheet_.printerIndex);
  return hasLpt1_ && ((kinds & kConnectParallel) || sheet_.parallelOverride);
}

bool CIWzPort::OnInitDialog() {
  PropertyPage::OnInitDialog();
  picture_.bitmapId = 2026;
  picture_.replaceKey = true;
  picture_.replacementColor = plat::GetSysColorFace();
  picture_.Attach(Item<plat::StaticControl>(kPicture));
  auto* ports = Item<plat::ListBox>(kPortList);
  hasLpt1_ = false;
  for (const auto& name : App().support->PortNames()) {
    const int index = ports->AddString(name);
    // rfind with position 0 tests for a prefix, and the flag makes the first matching port the
    // selected one.
    if (!hasLpt1_ && name.rfind(u"LPT1:", 0) == 0) {
      hasLpt1_ = true;
      ports->SetCurSel(index);
    }
  }
  // Hiding lasts for the life of the page, since OnSetActive only enables or disables the button.
  if (!hasLpt1_) GetDlgItem(kParallel)->ShowWindow(plat::SW_HIDE);
  return true;
}

void CIWzPort::ShowPicture() {
  // The connection's picture in place of the bitmap control's, its magenta in the face colour.
  picture_.SetBitmap(IsDlgButtonChecked(kLan) == 1 ? 2058 : IsDlgButtonChecked(kUsb) == 1 ? 2025 : 2026);
}

bool CIWzPort::OnSetActive() {
  SetTitle(sheet_, 3);
  SetSheetButtons(sheet_, 0, 45);
  const unsigned kinds = App().info->ConnectionKinds(sheet_.printerIndex);
  for (unsigned id : {kParallel, kUsb, kLan, kPortList, kMonitorList}) GetDlgItem(id)->EnableWindow(true);

  auto* monitors = Item<plat::ListBox>(kMonitorList);
  // The text has to be saved before the list is emptied. It is kept as text because the same
  // monitor may stand at another position for another printer.
  if (monitors->GetCurSel() >= 0) rememberedMonitor_ = monitors->GetText(monitors->GetCurSel());
  monitors->ResetContent();
  if (App().info->portMonitorFlag() & 1) {
    for (const auto& name : App().support->MonitorNames()) monitors->SetItemData(monitors->AddString(name), kInstalledMark);
  }
  // Installed monitors went in first, so a name known on both sides appears once and keeps the
  // installed mark. With A and B installed and the printer offering B and C, the list is A, B, C,
  // and C carries index 1.
  for (int m = 0; m < App().info->PortMonitorCount(sheet_.printerIndex); ++m) {
    const std::u16string name = App().info->PortMonitorName(sheet_.printerIndex, m);
    bool present = false;
    for (int k = 0; k < monitors->GetCount(); ++k) present = present || monitors->GetText(k) == name;
    if (!present) monitors->SetItemData(monitors->AddString(name), static_cast<std::uintptr_t>(m));
  }
  if (monitors->GetCount() > 0) monitors->SetCurSel(0);

  // A choice made earlier survives a return from the confirm page. Otherwise the first usable of
  // parallel, USB and LAN is taken, and -1 stays if there is none.
  if (choice_ < 0) {
    if (ParallelUsable()) choice_ = 0;
    else if (kinds & kConnectUsb) choice_ = 1;
    else if (kinds & kConnectLan) choice_ = 2;
  }
  GetDlgItem(kParallel)->EnableWindow(ParallelUsable());
  GetDlgItem(kPortList)->EnableWindow(ParallelUsable());
  GetDlgItem(kUsb)->EnableWindow(kinds & kConnectUsb);
  GetDlgItem(kLan)->EnableWindow(kinds & kConnectLan);
  monitors->EnableWindow(kinds & (kConnectUsb | kConnectLan));
  CheckRadioButton(kParallel, kLan, choice_ == 0 ? kParallel : choice_ == 1 ? kUsb : choice_ == 2 ? kLan : 0);
  for (int k = 0; k < monitors->GetCount(); ++k)
    if (!rememberedMonitor_.empty() && monitors->GetText(k) == rememberedMonitor_) monitors->SetCurSel(k);
  // The focus goes to the list that matters for the checked connection; without a selected monitor
  // that is the port list.
  if (IsDlgButtonChecked(kParallel) == 1 || monitors->GetCurSel() < 0) {
    GotoDlgCtrl(kPortList);
  } else {
    if (IsDlgButtonChecked(kUsb) != 1) CheckRadioButton(kParallel, kLan, kLan);
    GotoDlgCtrl(kMonitorList);
  }
  ShowPicture();
  return true;
}

bool CIWzPort::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED && (id == kParallel || id == kUsb || id == kLan)) {
    auto* monitors = Item<plat::ListBox>(kMonitorList);
    auto* ports = Item<plat::ListBox>(kPortList);
    // Port and monitor selections exclude each other: choosing parallel picks an LPT1 entry and
    // clears the monitor, while the other two do the reverse.
    if (id == kParallel) {
      for (int k = 0; k < ports->GetCount(); ++k)
        if (ports->GetText(k).rfind(u"LPT1:", 0) == 0) ports->SetCurSel(k);
      monitors->SetCurSel(-1);
    } else {
      monitors->SetCurSel(monitors->GetCount() > 0 ? 0 : -1);
      ports->SetCurSel(-1);
    }
    ShowPicture();
    return PropertyPage::OnChildNotify(id, code, note);
  }
  return PropertyPage::OnChildNotify(id, code, note);
}

int CIWzPort::OnWizardNext() {
  auto* ports = Item<plat::ListBox>(kPortList);
  auto* monitors = Item<plat::ListBox>(kMonitorList);
  // LAN is what remains when neither parallel nor USB is checked, and it is the case that needs a
  // selected monitor.
  int choice = 2;
  if (IsDlgButtonChecked(kParallel) == 1) {
    choice = 0;
    if (ports->GetCurSel() < 0) {
      ShowWarning(15, this);
      return -1;
    }
  } else if (IsDlgButtonChecked(kUsb) == 1) {
    choice = 1;
  } else if (monitors->GetCurSel() < 0) {
    ShowWarning(16, this);
    return -1;
  }
  choice_ = choice;
  App().connection = choice;
  // Answers from an earlier pass through this page must not survive a change of connection.
  sheet_.portName.clear();
  sheet_.portMonitorText.clear();
  sheet_.chosenMonitorText.clear();
  if (choice == 0) {
    sheet_.portName = ports->GetText(ports->GetCurSel());
    sheet_.portMonitorText = App().support->MonitorOfPort(sheet_.portName);
    sheet_.monitorChoice = -1;
  } else if (choice == 1) {
    sheet_.monitorChoice = -2;
  } else {
    const int selected = monitors->GetCurSel();
    sheet_.chosenMonitorText = monitors->GetText(selected);
    // An installed monitor becomes -1, while a monitor of the printer keeps its index, so C in a
    // list with mark 1 gives monitorChoice 1.
    const std::uintptr_t mark = monitors->GetItemData(selected);
    sheet_.monitorChoice = mark == kInstalledMark ? -1 : static_cast<int>(mark);
  }
  return 0;
}

int CIWzPort::OnWizardBack() {
  // The next model may support other connections, so both the choice and the chord are forgotten;
  // only the monitor's name is kept for reselection.
  sheet_.parallelOverride = false;
  choice_ = -1;
  auto* monitors = Item<plat::ListBox>(kMonitorList);
  if (monitors->GetCurSel() >= 0) rememberedMonitor_ = monitors->GetText(monitors->GetCurSel());
  return 0;
}

bool CIWzPort::OnQueryCancel() { return AskCancel(10, 11, this); }

// ---- confirm page ----

bool CIWzConfirm::OnSetActive() {
  SetTitle(sheet_, 3);
  SetSheetButtons(sheet_, kWizBack | kWizInstall, 45);
  SetDlgItemText(kConfirmModel, sheet_.modelName);
  const int choice = sheet_.portPage.choice();
  SetDlgItemText(kConfirmCable, App().String(choice == 0 ? 6 : choice == 1 ? 7 : 64));
  SetDlgItemText(kConfirmMonitor, choice == 0 ? sheet_.portMonitorText : sheet_.chosenMonitorText);
  return true;
}

int CIWzConfirm::OnWizardNext() {
  sheet_.EndDialog(kFinishCode);
  // The dialog has been ended already, so -1 keeps the sheet from moving on by itself.
  return -1;
}

bool CIWzConfirm::OnQueryCancel() { return AskCancel(10, 11, this); }

}  // namespace kpssetup
