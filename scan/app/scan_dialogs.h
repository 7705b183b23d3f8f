#pragma once
// The scan application's small dialogs: Grid Setup (the view's design grid), New Size (the size
// of a new, empty symbol), the version box and the scanner's source selection, with the
// arithmetic of their fields.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class ScanSettings;

// Grid Setup's up-down arrows: `change` -1 is the up arrow, +1 the down arrow; other changes
// leave the value.
double GridSpinStep(double value, int change);
// The interval OK keeps for a typed value: the nearest lower multiple of 0.05 after a small lift.
double GridSpacingOnOk(double value);
// The GridCnt setting for an interval in inches.
std::uint32_t GridCountOf(double spacing);

// New Size units.
enum NewSizeUnit : int { kUnitInch = 0, kUnitMillimetre = 1, kUnitPixel = 2 };
// A shown value converted from one unit to another, with the new unit's cut.
double ConvertNewSizeValue(double value, int from, int to);
// Whether a value lies in the unit's range (ends included).
bool IsNewSizeInRange(double value, int unit);
// The value OK keeps: cut to two decimals.
double CutToHundredths(double value);

class CGridSelDlg : public plat::Dialog {
 public:
  enum : unsigned { IDD = 130, IDC_DISP_YES = 1000, IDC_DISP_NO = 1001, IDC_SPACING = 1002, IDC_SNAP_YES = 1003,
                    IDC_SPIN = 1004, IDC_SNAP_NO = 1005 };
  explicit CGridSelDlg(ScanSettings& settings, plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

  int snap = 0;
  int display = 1;
  double spacing = 0.2;

 private:
  void TakeSettings();
  void OnDisplayYes() { display = 1; }
  void OnDisplayNo() { display = 0; }
  void OnSnapYes() { snap = 1; }
  void OnSnapNo() { snap = 0; }
  void OnSpin(plat::Notification& note);
  ScanSettings& m_settings;
  double m_typed = 0;
};

class CNewSheetDlg : public plat::Dialog {
 public:
  enum : unsigned { IDD = 152, IDC_INCHES = 1027, IDC_MILLIMETRES = 1028, IDC_PIXELS = 1029, IDC_WIDTH = 1030,
                    IDC_HEIGHT = 1031 };
  explicit CNewSheetDlg(plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  float width = 8.27f;
  float height = 11.69f;
  int unit = kUnitInch;
  double shownWidth = 0;
  double shownHeight = 0;

 private:
  void OnUnit(unsigned id);
  void ShowValues(double w, double h);
  int CheckedUnit() const;
  int m_shownUnit = kUnitInch;
};

class CAboutDlg : public plat::Dialog {
 public:
  enum : unsigned { IDD = 100 };
  explicit CAboutDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}
};

// The scanners to scan from: the one in use is selected at first; Select keeps the chosen one.
class CSelectSourceDlg : public plat::Dialog {
 public:
  enum : unsigned { IDD = 154, IDC_SOURCES = 1040 };
  CSelectSourceDlg(std::vector<std::string> sources, std::string current, plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  std::string chosen;

 private:
  std::vector<std::string> m_sources;
};
