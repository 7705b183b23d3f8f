#include "statusmonitor/status_window.h"

#include <algorithm>

#include "optionui/rtou.h"
#include "platform/base/le_bytes.h"
#include "platform/base/local_time.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"
#include "platform/spool/printer_store.h"
#include "statusmonitor/info_dialogs.h"
#include "statusmonitor/settings_dialog.h"
#include "statusmonitor/smon_command.h"

namespace smon {

namespace {

constexpr const char16_t* kSignalNames[] = {u"Show", u"Hide", u"End", u"IssLog", u"ErrLog"};
enum Signal { kShow, kHide, kEnd, kIssLog, kErrLog };

// Control groups of the views.
constexpr std::initializer_list<unsigned> kJobDetails = {10522, 10523, 10517, 10526, 10527, 10528, 10529, 10530,
                                                         10531, 10532, 10533, 10544, 10545, 10546, 10547, 10548,
                                                         10549, 10550, 10538, 10540, 10542, 10563, 10567, 10571,
                                                         10575};
constexpr std::initializer_list<unsigned> kRemedyArea = {10524, 10525, 10570};
constexpr std::initializer_list<unsigned> kPreparationArea = {10537, 10560, 10583, 10585};
constexpr std::initializer_list<unsigned> kTapeButtons = {10509, 10615};
constexpr std::array<unsigned, 6> kOwnerDrawnButtons = {10572, 10570, 10508, 10506, 10509, 10615};
constexpr std::array<unsigned, 3> kValueFields = {10517, 10513, 10592};

// Text colour and pictures of the buttons whose captions carry them (by caption string).
struct ButtonLook {
  std::uint32_t textId;
  plat::COLORREF textColour;
  unsigned bitmap, secondBitmap;
};
constexpr ButtonLook kButtonLooks[] = {
    {3, 0x0000FF, 10219, 10218},  // Cancel Print
    {2, 0x000000, 10217, 10216},  // Continue Print
    {1, 0x000000, 10215, 10214},  // Pause
};

}  // namespace

CSMONDLG::CSMONDLG(std::u16string printerName, const StatusTexts& texts, plat::Window* listener)
    : plat::Dialog(10001, listener),
      printerName_(printerName.substr(0, 259)),
      texts_(texts),
      layout_(texts.layout()),
      info_(texts.layout().infoSize),
      status_(texts.layout().statusSize) {
  settings_.block.version = layout_.monitorVersion;
  if (layout_.model == SmonModel::A7) settings_.block.dispMode = 1;
}

CSMONDLG::~CSMONDLG() {
  if (session_) RtouCloseSession(session_);
}

bool CSMONDLG::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ShowWindow(plat::SW_HIDE);
  caption_ = GetWindowText();
  SetWindowText(printerName_ + caption_);
  tray_.Add(kTrayIcon, printerName_, [this](unsigned message) { OnTrayNotify(message); });
  settingsFolder_ = SettingsFolder(layout_);
  iniPath_ = SettingsFile(settingsFolder_, printerName_);
  settings_.userLogFolder = settingsFolder_;
  LoadSettings(settings_, layout_, iniPath_, settingsFolder_);
  const plat::Rect current = GetWindowRect();
  const auto rect = ReadWindowPosition(iniPath_);
  const plat::Rect stored = rect ? plat::Rect{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]} : plat::Rect{};
  if (rect && stored.Width() == current.Width() && stored.Height() == current.Height()) {
    MoveWindow(stored);
  } else {
    // Placed afresh: the lower right corner, one caption height above the work area's bottom.
    const plat::Rect area = GetWorkArea();
    const int left = area.right - current.Width(), top = area.bottom - current.Height() - GetCaptionHeight();
    MoveWindow({left, top, left + current.Width(), top + current.Height()});
  }
  SetUpOwnerDrawing();
  BuildView(0);
  // The events first: a Show that started this process is signalled when the window reports.
  eventsReady_ = true;
  for (std::size_t i = 0; i < signals_.size(); ++i)
    eventsReady_ = signals_[i].Create(u"Global\\" + printerName_ + kSignalNames[i]) && eventsReady_;
  session_ = RtouOpenSessionByAddrW(printerName_.c_str(), OU_CHANNEL_STATUS, nullptr, nullptr);
  if (session_) {
    RtouSetTimeout(session_, kStatusSessionTimeoutMs);
    settingsSent_ = SendStatusCommand(SMON_STATE_BLOCK) == 1;
    SendStatusCommand(SMON_STATUS);
  }
  SetTimer(kStatusTimer, interval_);
  return true;
}

int CSMONDLG::SendStatusCommand(std::uint8_t command) {
  std::vector<std::uint8_t> payload;
  switch (command) {
    case SMON_STATE_BLOCK: {
      const auto block = settings_.block.ToBytes();
      payload.assign(block.begin(), block.end());
      break;
    }
    case SMON_CONTINUE_COLOR: {
      std::uint16_t colour = 0;
      if (auto* list = Item<plat::ListBox>(10580); list && list->GetCurSel() >= 0)
        colour = std::uint16_t(list->GetItemData(list->GetCurSel()));
      payload = {std::uint8_t(colour), std::uint8_t(colour >> 8)};
      break;
    }
    case SMON_PEEL_OFF:
      if (layout_.model != SmonModel::A9 && layout_.model != SmonModel::K9) return 0;
      payload = {std::uint8_t(feedLength_), std::uint8_t(feedLength_ >> 8)};
      break;
    case SMON_TAPE_FRONT:
      if (layout_.model != SmonModel::A9 && layout_.model != SmonModel::K9) return 0;
      break;
    default:
      if (command >= 7 && command <= 15) return 0;  // the exports' commands
  }
  const std::vector<std::uint8_t> request = SmonRequest(command, payload);
  auto fail = [&](std::uint16_t code) {
    FillFailureRecord(layout_, status_, code);
    return 0;
  };
  if (!session_) return fail(kStatusNoReply);
  std::optional<SmonReply> reply = SendOnSession(session_, request);
  if (!reply) return fail(kStatusNoReply);
  if (reply->result == kSmonRecover) {
    const int recovered = RecoverPrinterPort(printerName_);
    if (recovered != 1) return fail(recovered == 255 ? kStatusNoReply : kStatusOfflineOrPaused);
    reply = SendOnSession(session_, request);
    if (!reply || reply->result == kSmonRecover) return fail(kStatusNoReply);
  }
  if (command == SMON_STATUS) {
    if (reply->payload.size() < layout_.statusSize) return 0;
    std::copy_n(reply->payload.begin(), layout_.statusSize, status_.begin());
  } else if (command == SMON_JOB) {
    if (reply->payload.size() < layout_.infoSize) return 0;
    std::copy_n(reply->payload.begin(), layout_.infoSize, info_.begin());
  }
  return 1;
}

void CSMONDLG::SetState(std::uint16_t state) {
  settings_.block.windowState = state;
  SendStatusCommand(SMON_STATE_BLOCK);
}

void CSMONDLG::FetchOnce() {
  if (statusFetched_) return;
  if (SendStatusCommand(SMON_STATUS) == 1 && !settingsSent_) {
    SendStatusCommand(SMON_STATE_BLOCK);
    settingsSent_ = true;
  }
  statusFetched_ = true;
}

void CSMONDLG::OnTimer(unsigned id) {
  if (id != kStatusTimer) return plat::Dialog::OnTimer(id);
  KillTimer(kStatusTimer);
  statusFetched_ = false;
  PollSignalEvents();
  unsigned next = 500;
  if (windowState() != kWindowSettings) {
    SendStatusCommand(SMON_JOB);
    if (plat::GetU16(info_, kInfoJobActive) == 1 || windowState() == kWindowShown) {
      FetchOnce();
      UpdateStatusView();
      if (plat::GetU16(info_, kInfoConnection) == 1 && plat::GetU16(status_, layout_.statusCode) >= 900) next = 10000;
    }
  }
  interval_ = next;
  SetTimer(kStatusTimer, interval_);
}

void CSMONDLG::PollSignalEvents() {
  if (!eventsReady_) return;
  // At most five per tick, the lowest signalled first; a signal set twice counts once.
  std::array<bool, 5> set{};
  for (std::size_t i = 0; i < signals_.size(); ++i) set[i] = signals_[i].Take();
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (!set[i]) continue;
    switch (i) {
      case kShow:
        if (windowState() == kWindowHidden) {
          FetchOnce();
          view_ = kViewRebuild;
          ShowOnTop();
        }
        break;
      case kHide:
        if (windowState() == kWindowShown) {
          ShowWindow(plat::SW_HIDE);
          SetState(kWindowHidden);
        }
        break;
      case kEnd: break;
      case kIssLog: WritePrintLog(); break;
      case kErrLog:
        FetchOnce();
        WriteErrorLog();
        break;
    }
  }
}

void CSMONDLG::ShowOnTop() {
  ShowWindow(plat::SW_SHOW);
  SetForegroundWindow();
  SetState(kWindowShown);
}

void CSMONDLG::OnTrayNotify(unsigned mouseMessage) {
  if (mouseMessage == plat::WM_LBUTTONDBLCLK) return OnShowMonitor();
  if (mouseMessage != plat::WM_RBUTTONUP) return;
  const plat::Point cursor = plat::GetCursorPos();
  SetForegroundWindow();
  const std::unique_ptr<plat::Menu> menu = plat::Menu::Load(kTrayMenu);
  plat::Menu* popup = menu ? menu->GetSubMenu(0) : nullptr;
  if (!popup) return;
  popup->DeleteMenu(kShowMonitorCommand, plat::MF_BYCOMMAND);
  const bool busy = windowState() == kWindowShown || windowState() == kWindowSettings || windowState() == kWindowInfo;
  popup->InsertMenu(0, busy ? plat::MF_GRAYED : 0, kShowMonitorCommand, printerName_);
  if (popup->TrackPopupMenu(plat::TPM_RETURNCMD, cursor, nullptr) == kShowMonitorCommand) OnShowMonitor();
}

void CSMONDLG::OnShowMonitor() {
  SendStatusCommand(SMON_JOB);
  SendStatusCommand(SMON_STATUS);
  UpdateStatusView();
  SetState(kWindowShown);
  ShowOnTop();
}

DisplayRecords CSMONDLG::Records() const { return ReadDisplayRecords(layout_, info_, status_); }

void CSMONDLG::ShowGroup(std::initializer_list<unsigned> ids, bool show) {
  for (unsigned id : ids)
    if (auto* c = GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CSMONDLG::ShowJobDetails(bool show) {
  ShowGroup(kJobDetails, show);
  ShowGroup({10534, 10551, 10589}, false);  // the process-colour row stays hidden
}

CKelButtonEx* CSMONDLG::StatusButton(unsigned id) {
  const auto at = std::find(kOwnerDrawnButtons.begin(), kOwnerDrawnButtons.end(), id);
  return at == kOwnerDrawnButtons.end() ? nullptr : &buttons_[std::size_t(at - kOwnerDrawnButtons.begin())];
}

const CKelButtonEx* CSMONDLG::StatusButton(unsigned id) const { return const_cast<CSMONDLG*>(this)->StatusButton(id); }

void CSMONDLG::SetStatusButton(unsigned id, std::uint32_t textId, bool enabled, std::optional<bool> shown) {
  ButtonLook look{textId, 0x000000, 0, 0};
  for (const ButtonLook& l : kButtonLooks)
    if (l.textId == textId) look = l;
  if (CKelButtonEx* button = StatusButton(id))
    button->SetStatus(texts_.String(textId), look.textColour, 0xFFFFFF, enabled, look.bitmap, look.secondBitmap);
  if (auto* window = GetDlgItem(id); window && shown) window->ShowWindow(*shown ? plat::SW_SHOW : plat::SW_HIDE);
}


void CSMONDLG::SetUpOwnerDrawing() {
  for (std::size_t i = 0; i < kOwnerDrawnButtons.size(); ++i)
    if (auto* button = Item<plat::Button>(kOwnerDrawnButtons[i])) {
      buttons_[i].Attach(*button);
      buttons_[i].SetStatus(button->GetWindowText(), 0x000000, 0xFFFFFF, button->IsWindowEnabled(), 0, 0);
    }
  SetStatusButton(10508, 3, true, true);
  SetStatusButton(10506, 2, true, true);
  for (std::size_t i = 0; i < kValueFields.size(); ++i)
    if (auto* field = Item<plat::StaticControl>(kValueFields[i])) {
      fields_[i].Attach(*field);
      fields_[i].SetColours(kButtonText, 0xFFFFFF, 0x808080, 2);
    }
  logo_ = plat::LoadBitmapResource(kSmallLogoBitmap);
  gaugePicture_ = plat::LoadBitmapResource(GaugeBitmap(0));
  PaintPicture(*this, 10536, statusPicture_);
  PaintPicture(*this, 10578, gaugePicture_);
  PaintPicture(*this, 10590, logo_);
  if (auto* swatch = Item<plat::StaticControl>(10582))
    swatch->SetPainter([this](plat::PaintSurface& surface) { PaintRibbonSwatch(surface); });
  if (auto* frame = Item<plat::StaticControl>(10568))
    frame->SetPainter([this](plat::PaintSurface& surface) { DrawInfoFrame(surface); });
}

void CSMONDLG::PaintRibbonSwatch(plat::PaintSurface& surface) const {
  surface.FillSolidRect(surface.GetClientRect(), swatch_ < 0 ? plat::GetSysColorFace() : plat::COLORREF(swatch_));
}

void CSMONDLG::DrawInfoFrame(plat::PaintSurface& surface) const {
  // A raised edge of two pixels around the information area.
  plat::Rect r = surface.GetClientRect();
  auto edge = [&surface](const plat::Rect& e, plat::COLORREF topLeft, plat::COLORREF bottomRight) {
    surface.FillSolidRect({e.left, e.top, e.right, e.top + 1}, topLeft);
    surface.FillSolidRect({e.left, e.top, e.left + 1, e.bottom}, topLeft);
    surface.FillSolidRect({e.left, e.bottom - 1, e.right, e.bottom}, bottomRight);
    surface.FillSolidRect({e.right - 1, e.top, e.right, e.bottom}, bottomRight);
  };
  edge(r, k3dLight, k3dDarkShadow);
  r.Deflate(1, 1);
  edge(r, kButtonHighlight, kButtonShadow);
}

void CSMONDLG::SetTextIfChanged(unsigned id, const std::u16string& text) {
  const auto field = std::find(kValueFields.begin(), kValueFields.end(), id);
  if (field != kValueFields.end()) fields_[std::size_t(field - kValueFields.begin())].SetTextIfChanged(text);
  else if (GetDlgItemText(id) != text) SetDlgItemText(id, text);
}

void CSMONDLG::BuildView(std::uint16_t view) {
  const bool jobDetails = view >= 1 && view <= 5 ? true : view == 11 || view == 12;
  const bool remedy = view == 2 || view == 5 || view == 7 || view == 10;
  const bool preparation = view == 1;
  const bool busy = view == 8 || view == 9;
  ShowJobDetails(jobDetails);
  ShowGroup(kRemedyArea, remedy);
  if (!busy) {
    ShowGroup(kPreparationArea, preparation);
    ShowGroup({10580}, view == 4);
  }
  ShowGroup({10572}, view == 0 || view == 7 || view == 10 || busy);
  ShowGroup(kTapeButtons, view == 0);
  if (layout_.model != SmonModel::A9 && layout_.model != SmonModel::K9) ShowGroup({10615}, false);
  switch (view) {
    case 0:
    case 7:
    case 10:
      SetStatusButton(10506, 4, true, true);
      SetStatusButton(10508, 5, true, true);
      break;
    case 1: SetStatusButton(10506, 1, false, false), SetStatusButton(10508, 3, true, true); break;
    case 3:
    case 4: SetStatusButton(10506, 2, true, true), SetStatusButton(10508, 3, true, true); break;
    case 11: SetStatusButton(10506, 1, false, false), SetStatusButton(10508, 6, true, true); break;
    case 8:
    case 9:
      SetStatusButton(10506, 4, false, std::nullopt);
      SetStatusButton(10508, 5, false, std::nullopt);
      break;
    default: SetStatusButton(10506, 2, false, false), SetStatusButton(10508, 3, true, true); break;
  }
  pictureId_ = ViewPicture(view);
  statusPicture_ = plat::LoadBitmapResource(pictureId_);
  if (auto* frame = GetDlgItem(10536)) frame->Invalidate();
  if (view == 4) {
    auto* list = Item<plat::ListBox>(10580);
    if (list) {
      list->ResetContent();
      const std::uint16_t offered = plat::GetU16(info_, kInfoOfferedColours);
      const std::uint16_t code = plat::GetU16(status_, layout_.statusCode);
      std::vector<std::uint16_t> bits;
      if (code == 309 || code == 310) {
        bits = {0x0080, 0x0100, 0x0200};
      } else {
        bits = {0x1000, 0x0800, 0x0400, 0x2000};
        for (int i = 0; i < 10; ++i) bits.push_back(std::uint16_t(1u << i));
      }
      for (std::uint16_t bit : bits) {
        if (!(offered & bit)) continue;
        const int at = list->AddString(texts_.ColorBitToName(bit).text);
        list->SetItemData(at, bit);
      }
      if (list->GetCount() > 0) list->SetCurSel(0);
    }
  }
  if (!busy) GotoDlgCtrl(10508);
}

void CSMONDLG::UpdateStatusView() {
  const DisplayRecords r = Records();
  const std::uint16_t view = ChooseView(layout_, r, settings_.block.dispMode);
  if (layout_.ribbonColour) {
    const int gauge = GaugeLevel(layout_, r);
    if (gauge != gauge_) {
      gauge_ = gauge;
      gaugePicture_ = plat::LoadBitmapResource(GaugeBitmap(gauge));
      if (auto* frame = GetDlgItem(10578)) frame->Invalidate();
    }
  }
  if (view != view_) {
    view_ = view;
    BuildView(view);
    if (windowState() != kWindowShown && r.alert) ShowOnTop();
    Invalidate();
    if (r.alert) WriteErrorLog();
  }
  UpdateStatusTexts(r);
  if (r.jobActive) UpdateJobInfo();
}

void CSMONDLG::UpdateStatusTexts(const DisplayRecords& r) {
  SetWindowText(printerName_ + caption_);
  SetTextIfChanged(10592, RemainingTapeText(texts_, r.remainingTape));
  const StatusAndRemedy texts = BuildStatusTexts(texts_, view_, r, info_, settings_.block.dispMode);
  SetTextIfChanged(10535, texts.status);
  SetTextIfChanged(10525, texts.remedy);
  if (layout_.ribbonColour) {
    const bool noRibbon = r.statusCode >= 900 || r.ribbonState == -1 || r.ribbonState == 4 || r.ribbonState == 5 ||
                          r.ribbonState == 6;
    SetTextIfChanged(10513, noRibbon ? texts_.NoValue() : texts_.RibbonCodeToName(r.ribbonColour).text);
    ShowGroup({10582}, !noRibbon);
    const std::int64_t swatch = noRibbon ? -1 : SwatchColour(r.ribbonColour);
    if (swatch != swatch_) {
      swatch_ = swatch;
      if (auto* frame = GetDlgItem(10582)) frame->Invalidate();
    }
  }
}

void CSMONDLG::UpdateJobInfo() {
  const JobDetails job = BuildJobDetails(texts_, info_);
  SetTextIfChanged(10517, job.documentName);
  SetTextIfChanged(10538, job.length);
  SetTextIfChanged(10540, job.copies);
  SetTextIfChanged(10542, job.method);
  SetTextIfChanged(10563, job.option);
  SetTextIfChanged(10567, job.afterPrinting);
  SetTextIfChanged(10571, job.tapeType);
  SetTextIfChanged(10575, job.density);
  SetTextIfChanged(10560, job.ribbons.heading);
  SetTextIfChanged(10583, job.ribbons.first);
  SetTextIfChanged(10585, job.ribbons.second);
}

void CSMONDLG::WriteErrorLog() {
  smon::WriteErrorLog(texts_, {settingsFolder_, settings_.userLogFolder}, printerName_,
                      plat::GetU16(status_, layout_.statusCode), plat::GetLocalTime());
}

void CSMONDLG::WritePrintLog() {
  smon::WritePrintLog(
      texts_, {settingsFolder_, settings_.userLogFolder}, printerName_, info_,
      [this] {
        SendStatusCommand(SMON_JOB);
        return info_;
      },
      plat::GetLocalTime());
}

void CSMONDLG::SaveSettings() {
  const plat::Rect r = GetWindowRect();
  WriteWindowPosition({r.left, r.top, r.right, r.bottom}, iniPath_);
  smon::SaveSettings(settings_, layout_, iniPath_);
}

void CSMONDLG::OnCancelPrint() {
  if (view_ == 0 || view_ == 7) {
    ShowWindow(plat::SW_HIDE);
    SetState(kWindowHidden);
    return;
  }
  if (view_ == 10 || view_ == 11) {
    SendStatusCommand(SMON_CANCEL);
    SetState(kWindowHidden);
    ShowWindow(plat::SW_HIDE);
    return;
  }
  if (!ConfirmCancel()) return;
  SendStatusCommand(SMON_CANCEL);
  SetState(kWindowHidden);
  ShowWindow(plat::SW_HIDE);
}

bool CSMONDLG::ConfirmCancel() {
  if (plat::GetU16(status_, layout_.statusCode) < 900)
    return plat::MessageBox(this, texts_.String(8), texts_.String(7), plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
  plat::MessageBox(this, texts_.String(37), printerName_, plat::MB_ICONERROR);
  return true;
}

void CSMONDLG::OnAcquireTapeLength() { SendStatusCommand(SMON_TAPE_LENGTH); }

void CSMONDLG::OnDetectTapeFront() { SendStatusCommand(SMON_TAPE_FRONT); }

void CSMONDLG::OnContinuePrint() {
  if (view_ == 0 || view_ == 7) {
    // Who may change printers may change the monitor's settings; others only see them.
    const bool administrator = plat::MayChangePrinters();
    if (!administrator) plat::MessageBox(this, texts_.String(35), printerName_, plat::MB_ICONWARNING);
    SetState(kWindowSettings);
    CSettingDlg dialog(*this, administrator);
    if (dialog.DoModal() == plat::IDOK) settingsSent_ = SendStatusCommand(SMON_STATE_BLOCK) == 1;
    SetState(kWindowShown);
  } else if (view_ == 4) {
    SendStatusCommand(SMON_CONTINUE_COLOR);
  } else if (view_ == 3 || view_ == 10) {
    SendStatusCommand(SMON_CONTINUE);
  }
}

void CSMONDLG::OnDetailedInfo() {
  SetState(kWindowInfo);
  // The ribbon-tag block (offsets 76 to 139; 72 on in the W4 record, 64 on in the A7 record) is
  // read afresh.
  const std::ptrdiff_t first = std::ptrdiff_t(layout_.ribbonState) - 44;
  std::fill(status_.begin() + first, status_.begin() + first + 64, 0xFF);
  SendStatusCommand(SMON_STATUS);
  CInfoDlg dialog(texts_, printerName_, status_, this);
  dialog.DoModal();
  SetState(kWindowShown);
}

void CSMONDLG::OnRemedy() {
  // The model's help, opened by the desktop. The viewers here open a file, not a page of it:
  // the status code's page glued onto the name would name no file at all.
  const std::filesystem::path help = plat::ProgramFolder() / plat::ToUtf8(layout_.helpFile);
  plat::OpenForUser(this, plat::FromFileSystemPath(help));
}

bool CSMONDLG::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code != plat::BN_CLICKED) return plat::Dialog::OnChildNotify(id, code, note);
  switch (id) {
    case 10508: OnCancelPrint(); return true;
    case 10506: OnContinuePrint(); return true;
    case 10572: OnDetailedInfo(); return true;
    case 10570: OnRemedy(); return true;
    case 10509: OnAcquireTapeLength(); return true;
    case 10615: OnDetectTapeFront(); return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

void CSMONDLG::OnOK() {
  // Enter presses the focused one of the four main buttons; it never closes the window.
  const plat::Window* focus = plat::Window::GetFocus();
  if (!focus) return;
  for (unsigned id : {10506u, 10508u, 10570u, 10572u})
    if (GetDlgItem(id) == focus) OnChildNotify(id, plat::BN_CLICKED, nullptr);
}

void CSMONDLG::OnCancel() {
  SetState(kWindowHidden);
  ShowWindow(plat::SW_HIDE);
}

bool CSMONDLG::OnClose() {
  OnCancel();
  return false;
}

}  // namespace smon
