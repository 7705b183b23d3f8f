#pragma once
// The printer IP address tool's dialog: reads a USB-connected printer's network settings
// ("Find") and sends new ones ("Registration"), all through PJL over USB.

#include <array>
#include <optional>
#include <string>

#include "platform/ui/dialog.h"
#include "tools/ipset/usb_printer_port.h"

namespace qlipset {

// Control ids.
enum : unsigned {
  kModelCombo = 1058, kMacText = 1061, kCurrentIp = 1049, kCurrentMask = 1051, kCurrentGateway = 1052,
  kFindButton = 1035, kNewIp = 1050, kNewMask = 1053, kNewGateway = 1054, kRegisterButton = 1036,
  kDetailedCheck = 1057,
};
inline constexpr char16_t kNoMac[] = u"--:--:--:--:--:--";
inline constexpr char16_t kCaption[] = u"Printer IP Address Setting Tool";

// The four fields of an address control's text "a.b.c.d"; nullopt when all four are empty (a
// blank control). An empty field of a partly filled control counts as 0.
std::optional<std::array<int, 4>> AddressFields(std::u16string_view text);

class CQLP_B2_toolDlg : public plat::Dialog {
 public:
  CQLP_B2_toolDlg() : plat::Dialog(102) {}
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

  void OnFind();
  void OnRegistration();
  void OnDetailedSettings();
  int CheckIpAddress();
  int CheckSubnetMask();
  int CheckGateway();

  int SendToPrinter(const std::string& bytes);
  int ReceiveFromPrinter(std::array<std::uint8_t, 64>& buffer);
  int SendExitLanguage();

 private:
  void Error(const std::u16string& text);
  void ShowRows(bool shown);
  int model_ = 0;
  UsbPrinterPort port_;
};

}  // namespace qlipset
