#pragma once
// The hidden listener window of the status monitor: it finds the local printers of this model's
// driver, opens a status window for each (at most 16) and runs the library's message loop until
// the user's session ends or the service asks it to stop.

#include <memory>
#include <vector>

#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "statusmonitor/status_window.h"

namespace smon {

inline constexpr std::size_t kMaxStatusWindows = 16;
inline constexpr unsigned kEndSessionMessage = 0x0016;  // WM_ENDSESSION
// While the printer store lists no printer at all, the listener looks again every second for
// a minute (printers of a session that is still starting appear late).
inline constexpr unsigned kPrinterWaitTimer = 1;
inline constexpr unsigned kPrinterWaitMs = 1000;
inline constexpr int kPrinterWaitRetries = 59;

class CSampleDLLDlg : public plat::Dialog {
 public:
  explicit CSampleDLLDlg(const StatusTexts& texts);
  ~CSampleDLLDlg() override;
  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  // Saves every window's settings (the view is rebuilt next time) and closes them.
  void EndStatusWindows();
  const std::vector<std::unique_ptr<CSMONDLG>>& windows() const { return windows_; }
  bool waitingForPrinters() const { return retriesLeft_ > 0; }

 private:
  // False while the store lists no printer at all.
  bool OpenStatusWindows();
  int retriesLeft_ = 0;
  const StatusTexts& texts_;
  std::vector<std::unique_ptr<CSMONDLG>> windows_;
};

// The library's resources: the model's language resource set ("qla9smres", "qlk9smres") when one
// is installed, over the library's own English set; the W4 and A7 builds have no language set.
plat::Resources ListenerResources(const SmonLayout& layout);

// The names of the printers that get status windows, in enumeration order.
std::vector<std::u16string> StatusMonitorPrinters(const SmonLayout& layout);

}  // namespace smon
