#pragma once
// The uninstall wizard (one page of installed models) and the engine that removes, for all
// picked models, the printer drivers with their printers, then the port monitors, then the USB
// drivers, then the option-UI services nothing else uses.

#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup {

class CPrgSheet;
class CUWzPropSheet;

class CUWzPrinter : public plat::PropertyPage {
 public:
  explicit CUWzPrinter(CUWzPropSheet& sheet) : plat::PropertyPage(2050), sheet_(sheet) {}
  bool OnSetActive() override;
  int OnWizardNext() override;
  bool OnQueryCancel() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void ShowPrinterNames();
  CUWzPropSheet& sheet_;
};

class CUWzPropSheet : public plat::PropertySheet {
 public:
  static constexpr int kMaxPicked = 16;
  explicit CUWzPropSheet(plat::Window* parent);
  std::vector<int> picked;  // printer indices
  CUWzPrinter page;

 protected:
  void OnInitSheet() override;

 private:
  CSheetLogo logo_;
};

class CUWzMain {
 public:
  int Uninstall(plat::Window* parent);
  // True while another offered model that is installed still names the service.
  static bool IsServiceStillUsed(const std::u16string& name);

 private:
  bool RemoveDriver(int i);
  int RemovePortMonitors(int i);
  int RemoveUsbDrivers(int i);
  bool RemoveServices(int i);
  bool FinishUninstall();
  // A question after a failure; false when the user answers the second choice.
  bool AskToGoOn(int step, unsigned questionId);
  CPrgSheet* sheet_ = nullptr;
};

}  // namespace kpssetup
