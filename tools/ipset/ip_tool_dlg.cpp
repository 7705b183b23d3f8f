#include "tools/ipset/ip_tool_dlg.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"

namespace qlipset {
namespace {

std::u16string Dotted(const std::array<std::uint8_t, 4>& a) {
  return plat::Format(u"%d.%d.%d.%d", int(a[0]), int(a[1]), int(a[2]), int(a[3]));
}

// The address fields are plain edits, which take any number: a field beyond one byte would go to
// the printer cut to its low byte.
bool HasFieldAbove255(const std::array<int, 4>& fields) {
  for (int f : fields)
    if (f > 255) return true;
  return false;
}

}  // namespace

std::optional<std::array<int, 4>> AddressFields(std::u16string_view text) {
  std::array<int, 4> fields{};
  bool any = false;
  int index = 0;
  for (char16_t c : text) {
    if (c == u'.') {
      if (++index > 3) break;
    } else if (c >= u'0' && c <= u'9') {
      fields[index] = std::min(fields[index] * 10 + (c - u'0'), 999);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return fields;
}

bool CQLP_B2_toolDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  auto* models = Item<plat::ComboBox>(kModelCombo);
  for (const char16_t* name : kModelNames) models->AddString(name);
  models->SetCurSel(0);
  for (unsigned id : {kCurrentIp, kCurrentMask, kCurrentGateway}) {
    SetDlgItemText(id, u"");
    GetDlgItem(id)->EnableWindow(false);
  }
  SetDlgItemText(kNewIp, u"192.168.11.1");
  SetDlgItemText(kNewMask, u"255.255.255.0");
  SetDlgItemText(kNewGateway, u"192.168.0.1");
  ShowRows(false);
  SetDlgItemText(kMacText, kNoMac);
  return true;
}

void CQLP_B2_toolDlg::ShowRows(bool shown) {
  for (unsigned id : {1041u, unsigned(kCurrentMask), 1042u, unsigned(kCurrentGateway), 1044u, unsigned(kNewMask), 1045u,
                      unsigned(kNewGateway)})
    GetDlgItem(id)->ShowWindow(shown ? plat::SW_SHOW : plat::SW_HIDE);
}

bool CQLP_B2_toolDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED) {
    switch (id) {
      case kFindButton: OnFind(); return true;
      case kRegisterButton: OnRegistration(); return true;
      case kDetailedCheck: OnDetailedSettings(); return true;
      default: break;
    }
  }
  return Dialog::OnChildNotify(id, code, note);
}

void CQLP_B2_toolDlg::Error(const std::u16string& text) {
  plat::MessageBox(this, text, kCaption, plat::MB_ICONERROR | plat::MB_SETFOREGROUND);
}

void CQLP_B2_toolDlg::OnDetailedSettings() { ShowRows(IsDlgButtonChecked(kDetailedCheck) == 1); }

int CQLP_B2_toolDlg::CheckIpAddress() {
  const auto f = AddressFields(GetDlgItemText(kNewIp));
  if (!f) {
    Error(u"Input a number into the IP address.");
    return 0;
  }
  if ((*f)[0] < 1 || (*f)[0] > 223 || (*f)[0] == 127 || HasFieldAbove255(*f)) {
    Error(u"An unacceptable value has been input into the IP address. \nRe-input a correct value.");
    return 0;
  }
  return 1;
}

// Every mask of four bytes is taken, as the tool always did: printers accept what they are sent.
int CQLP_B2_toolDlg::CheckSubnetMask() {
  const auto f = AddressFields(GetDlgItemText(kNewMask));
  if (!f) {
    Error(u"Input a number into the IP address.");
    return 0;
  }
  if (HasFieldAbove255(*f)) {
    Error(u"An unacceptable value has been input into the Subnet Mask. \nRe-input a correct value.");
    return 0;
  }
  return 1;
}

int CQLP_B2_toolDlg::CheckGateway() {
  const auto f = AddressFields(GetDlgItemText(kNewGateway));
  if (!f) {
    Error(u"Input a number into the Default Gateway.");
    return 0;
  }
  if ((*f)[0] == 127 || (*f)[3] == 255 || *f == std::array<int, 4>{0, 0, 0, 0} || HasFieldAbove255(*f)) {
    Error(u"An unacceptable value has been input into the Default Gateway. \nRe-input a correct value.");
    return 0;
  }
  return 1;
}

int CQLP_B2_toolDlg::SendToPrinter(const std::string& bytes) {
  port_.SelectModel(model_);
  int result = 0;
  if (port_.IsDevicePresent() && port_.OpenPipe(1, "PIPE00")) {
    if (port_.Write(bytes)) {
      result = 1;
    } else {
      const int error = errno;
      plat::MessageBox(this, plat::FromUtf8(std::error_code(error, std::system_category()).message()), u"Write File",
                       plat::MB_ICONERROR);
    }
  }
  port_.Close();
  return result;
}

int CQLP_B2_toolDlg::ReceiveFromPrinter(std::array<std::uint8_t, 64>& buffer) {
  port_.SelectModel(model_);
  std::array<std::uint8_t, 64> block{};
  int result = 0;
  if (port_.IsDevicePresent() && port_.OpenPipe(2, "PIPE01") && port_.Read(block)) {
    buffer = block;
    result = 1;
  }
  port_.Close();
  return result;
}

int CQLP_B2_toolDlg::SendExitLanguage() { return SendToPrinter(ExitLanguage()); }

void CQLP_B2_toolDlg::OnFind() {
  model_ = Item<plat::ComboBox>(kModelCombo)->GetCurSel();
  SetDlgItemText(kMacText, u"");
  bool ok = false;
  if (SendToPrinter(StatusRequest())) {
    std::array<std::array<std::uint8_t, 64>, 3> blocks{};
    const bool first = ReceiveFromPrinter(blocks[0]);
    const bool second = ReceiveFromPrinter(blocks[1]);
    ReceiveFromPrinter(blocks[2]);  // its result does not count
    ok = first && second;
    if (ok) {
      const PrinterSettings s = PrinterSettings::FromReply(blocks[0]);
      SetDlgItemText(kCurrentIp, Dotted(s.ip));
      SetDlgItemText(kCurrentMask, Dotted(s.mask));
      SetDlgItemText(kCurrentGateway, Dotted(s.gateway));
      SetDlgItemText(kMacText, s.HasMac() ? plat::Format(u"%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", int(s.mac[0]), int(s.mac[1]),
                                                         int(s.mac[2]), int(s.mac[3]), int(s.mac[4]), int(s.mac[5]))
                                          : kNoMac);
    } else {
      for (unsigned id : {kCurrentIp, kCurrentMask, kCurrentGateway}) SetDlgItemText(id, u"");
      SetDlgItemText(kMacText, kNoMac);
    }
  }
  if (!ok) Error(u"Failed to acquire the current setting. \nCheck connection with the printer.");
}

void CQLP_B2_toolDlg::OnRegistration() {
  model_ = Item<plat::ComboBox>(kModelCombo)->GetCurSel();
  const bool detailed = IsDlgButtonChecked(kDetailedCheck) == 1;
  int accepted = CheckIpAddress();
  if (detailed) {
    if (!accepted) return;
    accepted = CheckSubnetMask();
    if (!accepted) return;
    accepted = CheckGateway();
  }
  if (!accepted) return;
  const auto ip = AddressNumber(*AddressFields(GetDlgItemText(kNewIp)));
  bool ok = SendExitLanguage() && SendToPrinter(AddressRequest(ip));
  if (ok && detailed) {
    ok = SendToPrinter(MaskCommand(AddressNumber(*AddressFields(GetDlgItemText(kNewMask))))) &&
         SendToPrinter(GatewayCommand(AddressNumber(*AddressFields(GetDlgItemText(kNewGateway)))));
  }
  ok = ok && SendToPrinter(RegisterCommand()) && SendExitLanguage();
  if (!ok) Error(u"Failed to set the IP address. \nCheck connection with the printer.");
}

}  // namespace qlipset
