#include "statusmonitor/settings_dialog.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_types.h"
#include "statusmonitor/smon_records.h"
#include "statusmonitor/status_display.h"
#include "statusmonitor/status_window.h"

namespace smon {

namespace {

constexpr std::initializer_list<unsigned> kEditable = {10503, 10515, 10573, 10574, 10566, 10569, 10561, 10564,
                                                       1,     10621, 10511};
constexpr std::initializer_list<unsigned> kDisplayGroup = {10586, 10561, 10564};
constexpr std::initializer_list<unsigned> kLatencyGroup = {10587, 10588, 10511, 10594};
constexpr std::initializer_list<unsigned> kTcpGroup = {10576, 10577, 10573, 10579, 10581, 10574, 10584};
// The note that printing waits while the dialog is open.
constexpr unsigned kNoteControl = 10519;
constexpr std::initializer_list<unsigned> kPeelOffGroup = {10616, 10617, 10618, 10619, 10510, 10620};

std::u16string Number(std::uint32_t value) { return plat::FromUtf8(std::to_string(value)); }

// An unsigned number of an edit; nullopt when it is empty.
std::optional<std::uint32_t> ReadNumber(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c - u'0'), 0xFFFFFFFF);
  }
  return std::uint32_t(value);
}

}  // namespace

bool CreateFolderPath(const std::filesystem::path& folder) {
  // The logs written there name the user's jobs: a folder made here is the user's alone.
  return plat::CreatePrivateFolders(folder);
}

bool IsFolderWritable(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / "Temp.txt";
  bool ok;
  {
    std::ofstream out(probe, std::ios::app);
    ok = out.good();
  }
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return ok;
}

CSettingDlg::CSettingDlg(CSMONDLG& owner, bool administrator)
    : plat::Dialog(10003, &owner), owner_(owner), administrator_(administrator) {}

void CSettingDlg::ShowValues() {
  const SmonStateBlock& b = owner_.settings().block;
  SetDlgItemText(10573, Number(b.tcpipWrite));
  SetDlgItemText(10574, Number(b.tcpipRead));
  SetDlgItemText(10566, Number(b.usbWrite));
  SetDlgItemText(10569, Number(b.usbRead));
  SetDlgItemText(10511, Number(b.latency));
  CheckRadioButton(10561, 10564, b.dispMode == 1 ? 10564 : 10561);
}

bool CSettingDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetWindowText(owner_.printerName() + GetWindowText());
  logo_ = plat::LoadBitmapResource(kSmallLogoBitmap);
  PaintPicture(*this, 10558, logo_);
  const SmonLayout& layout = owner_.texts().layout();
  folderAtOpen_ = plat::FromUtf8(owner_.settings().userLogFolder.string());
  SetDlgItemText(10503, folderAtOpen_);
  if (auto* note = Item<plat::StaticControl>(kNoteControl)) {
    note_.Attach(*note);
    note_.SetColours(plat::RgbColor(255, 0, 0), plat::GetSysColorFace(), plat::GetSysColorFace(), 0);
    note_.SetFontHeight(20);
  }
  ShowValues();
  // The service chord (Shift and S held as the dialog opens) shows the service controls.
  const bool chord = (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) && (plat::GetKeyState('S') & 0x8000);
  const bool latency = layout.model != SmonModel::A7;
  for (unsigned id : kDisplayGroup)
    if (auto* c = GetDlgItem(id)) c->ShowWindow(chord ? plat::SW_SHOW : plat::SW_HIDE);
  for (unsigned id : kLatencyGroup)
    if (auto* c = GetDlgItem(id)) c->ShowWindow(chord && latency ? plat::SW_SHOW : plat::SW_HIDE);
  // The sheet printers' group chooses whether the non-special ribbon screen is shown.
  if (!IsTapeModel(layout))
    for (auto [id, text] : {std::pair{10586u, 307u}, {10561u, 308u}, {10564u, 309u}})
      SetDlgItemText(id, owner_.texts().String(text));
  const bool tcp = plat::GetU16(owner_.infoRecord(), kInfoConnection) == 1;
  const bool showTcp = layout.model == SmonModel::A9 ? false : layout.model == SmonModel::A7 ? false : tcp;
  for (unsigned id : kTcpGroup)
    if (auto* c = GetDlgItem(id)) c->ShowWindow(showTcp ? plat::SW_SHOW : plat::SW_HIDE);
  SetDlgItemText(10619, owner_.texts().String(13));
  if (auto* edit = Item<plat::Edit>(10618)) edit->SetLimitText(3);
  const bool peelOff = layout.model == SmonModel::A9 || layout.model == SmonModel::K9;
  const bool reachable = plat::GetU16(owner_.statusRecord(), layout.statusCode) < 900;
  for (unsigned id : kPeelOffGroup) {
    if (auto* c = GetDlgItem(id)) {
      c->ShowWindow(peelOff ? plat::SW_SHOW : plat::SW_HIDE);
      c->EnableWindow(reachable);
    }
  }
  SetDlgItemText(10618, reachable && peelOff ? FeedLengthText(plat::GetI16(owner_.statusRecord(), layout.peelOff)) : u"");
  for (unsigned id : kEditable)
    if (auto* c = GetDlgItem(id)) c->EnableWindow(administrator_);
  return true;
}

void CSettingDlg::OnInitialize() {
  if (browserOpen_) return;
  SetDlgItemText(10503, plat::FromUtf8(owner_.settingsFolder().string()));
  SetDlgItemText(10574, u"5000");
  SetDlgItemText(10573, u"5000");
  SetDlgItemText(10569, u"1000");
  SetDlgItemText(10566, u"2000");
  SetDlgItemText(10511, u"100");
  CheckRadioButton(10561, 10564, owner_.texts().layout().model == SmonModel::A7 ? 10564 : 10561);
  SetDlgItemText(10618, u"0.0");
}

void CSettingDlg::OnBrowse() {
  if (browserOpen_) return;
  browserOpen_ = true;
  const auto chosen = plat::BrowseForFolder(owner_.texts().String(15), GetDlgItemText(10503), this);
  browserOpen_ = false;
  if (chosen) SetDlgItemText(10503, *chosen);
}

void CSettingDlg::OnSaveFeedLength() {
  if (browserOpen_) return;
  std::uint16_t mm = 0;
  switch (ParseFeedLength(GetDlgItemText(10618), mm)) {
    case FeedLengthError::NotANumber:
      plat::MessageBox(this, owner_.texts().String(33), owner_.printerName(), plat::MB_ICONERROR);
      GotoDlgCtrl(10618);
      return;
    case FeedLengthError::OutOfRange:
      plat::MessageBox(this, owner_.texts().String(32), owner_.printerName(), plat::MB_ICONERROR);
      GotoDlgCtrl(10618);
      return;
    case FeedLengthError::None: break;
  }
  owner_.SetFeedLength(std::uint16_t(mm + 200));
  if (owner_.SendStatusCommand(SMON_PEEL_OFF) != 1)
    plat::MessageBox(this, owner_.texts().String(34), owner_.printerName(), plat::MB_ICONERROR);
}

void CSettingDlg::OnOK() {
  if (browserOpen_) return;
  std::u16string folder = GetDlgItemText(10503);
  if (folder.empty() || folder.back() != u'/') folder.push_back(u'/');
  const std::filesystem::path path = plat::ToUtf8(folder);
  if (!CreateFolderPath(path) || !IsFolderWritable(path)) {
    plat::MessageBox(this, owner_.texts().String(40), owner_.printerName(), plat::MB_ICONERROR);
    GotoDlgCtrl(10503);
    return;
  }
  SmonSettings& settings = owner_.mutableSettings();
  settings.userLogFolder = path;
  if (folder != folderAtOpen_) plat::MessageBox(this, owner_.texts().String(36), owner_.printerName(), plat::MB_ICONEXCLAMATION);
  bool error = false;
  // The sheet printers read an empty edit as 0, which the minimum then corrects on the screen.
  const bool sheets = !IsTapeModel(owner_.texts().layout());
  auto atLeast = [&](unsigned id, std::uint32_t minimum) {
    auto value = ReadNumber(GetDlgItemText(id));
    if (!value && sheets) value = 0;
    if (!value) {
      error = true;
      return minimum;
    }
    if (*value < minimum) {
      error = true;
      SetDlgItemText(id, Number(minimum));
      return minimum;
    }
    return *value;
  };
  const std::uint32_t tcpWrite = atLeast(10573, settings.minWrite);
  const std::uint32_t tcpRead = atLeast(10574, settings.minRead);
  const std::uint32_t usbWrite = atLeast(10566, settings.minWrite);
  const std::uint32_t usbRead = atLeast(10569, settings.minRead);
  const bool hasLatency = owner_.texts().layout().model != SmonModel::A7;
  std::uint32_t latency = hasLatency ? atLeast(10511, settings.minLatency) : settings.block.latency;
  if (hasLatency && latency > settings.maxLatency) {
    error = true;
    latency = settings.maxLatency;
    SetDlgItemText(10511, Number(latency));
  }
  if (error) {
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
    return;
  }
  SmonStateBlock& b = settings.block;
  b.tcpipWrite = tcpWrite;
  b.tcpipRead = tcpRead;
  b.usbWrite = usbWrite;
  b.usbRead = usbRead;
  b.latency = latency;
  b.dispMode = IsDlgButtonChecked(10564) ? 1 : 0;
  EndDialog(plat::IDOK);
}

void CSettingDlg::OnCancel() {
  if (!browserOpen_) EndDialog(plat::IDCANCEL);
}

bool CSettingDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code != plat::BN_CLICKED) return plat::Dialog::OnChildNotify(id, code, note);
  switch (id) {
    case 10621: OnInitialize(); return true;
    case 10515: OnBrowse(); return true;
    case 10510: OnSaveFeedLength(); return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

}  // namespace smon
