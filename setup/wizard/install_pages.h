#pragma once
// The install wizard: printer model, connection and confirmation pages.

#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "setup/wizard/setup_app.h"
#include "setup/wizard/static_bitmap.h"

namespace kpssetup {

// Wizard button flags of the install and uninstall sheets.
inline constexpr unsigned kWizBack = 0x1;
inline constexpr unsigned kWizNext = 0x2;
inline constexpr unsigned kWizInstall = 0x10;
inline constexpr unsigned kWizFinish = 0x20;
inline constexpr unsigned kWizCancelOnly = 0x100;
void SetSheetButtons(plat::PropertySheet& sheet, unsigned flags, unsigned actionTextId);

class CIWzPropSheet;

class CIWzPrinter : public plat::PropertyPage {
 public:
  explicit CIWzPrinter(CIWzPropSheet& sheet) : plat::PropertyPage(108), sheet_(sheet) {}
  bool OnInitDialog() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  bool OnQueryCancel() override;

 private:
  CIWzPropSheet& sheet_;
};

class CIWzPort : public plat::PropertyPage {
 public:
  explicit CIWzPort(CIWzPropSheet& sheet) : plat::PropertyPage(109), sheet_(sheet) {}
  bool OnInitDialog() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  bool OnQueryCancel() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

  int choice() const { return choice_; }

 private:
  bool ParallelUsable() const;
  void ShowPicture();
  CIWzPropSheet& sheet_;
  CStaticBitmap picture_;
  int choice_ = -1;  // -1 none, 0 parallel, 1 USB, 2 LAN
  bool hasLpt1_ = false;
  std::u16string rememberedMonitor_;
};

class CIWzConfirm : public plat::PropertyPage {
 public:
  explicit CIWzConfirm(CIWzPropSheet& sheet) : plat::PropertyPage(110), sheet_(sheet) {}
  bool OnSetActive() override;
  int OnWizardNext() override;
  bool OnQueryCancel() override;

 private:
  CIWzPropSheet& sheet_;
};

class CIWzPropSheet : public plat::PropertySheet {
 public:
  explicit CIWzPropSheet(plat::Window* parent);

  int printerIndex = -1;
  std::u16string modelName;
  std::u16string portName;
  std::u16string portMonitorText;   // the monitor of the chosen parallel port
  std::u16string chosenMonitorText; // the monitor list's text for LAN
  int monitorChoice = -1;           // -1 parallel or installed monitor, -2 USB, 0.. a monitor of the printer
  bool parallelOverride = false;

  CIWzPrinter printerPage;
  CIWzPort portPage;
  CIWzConfirm confirmPage;

 protected:
  void OnInitSheet() override;

 private:
  CSheetLogo logo_;
};

// The Shift chord with a service letter that offers the parallel port to a printer without it.
void SetParallelChordReader(std::function<bool()> reader);

}  // namespace kpssetup
