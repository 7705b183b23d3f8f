#pragma once
// The hidden listener window of the status monitor: it finds the local printers of this model's
// driver, opens a status window for each (at most 16) and runs the library's message loop until
// the user's session ends or the service asks it to stop.

#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "statusmonitor/status_window.h"

namespace smon {

inline constexpr std::size_t kMaxStatusWindows = 16;
inline constexpr unsigned kEndSessionMessage = 0x0016;  // WM_ENDSESSION

class CSampleDLLDlg : public plat::Dialog {
 public:
  explicit CSampleDLLDlg(const StatusTexts& texts);
  ~CSampleDLLDlg() override;
  bool OnInitDialog() override;
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  // Saves every window's settings (the view is rebuilt next time) and closes them.
  void EndStatusWindows();
  const std::vector<std::unique_ptr<CSMONDLG>>& windows() const { return windows_; }

 private:
  const StatusTexts& texts_;
  std::vector<std::unique_ptr<CSMONDLG>> windows_;
};

// The names of the printers that get status windows, in enumeration order.
std::vector<std::u16string> StatusMonitorPrinters(const SmonLayout& layout);

}  // namespace smon
