#pragma once
// The cut objects' dialogs. "Cutting Properties" (169) edits a cut shape's, bordering cut line's
// or line segment cut's size (or a line's length), rotation, fixed position, a rounded
// rectangle's corner radius and an ellipse's perfect-circle option; the shape kind chooses the
// controls. "Cutting Properties" (147) edits a frame cut's size, quarter turns and fixed
// position. Values are in inches and degrees; the openers fill them and apply them after OK.

#include <functional>
#include <string>

#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CCutFrameDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 169;
  static constexpr unsigned IDC_LENGTH_LABEL = 43044, IDC_LENGTH = 43045, IDC_LENGTH_UNIT = 43046;
  static constexpr unsigned IDC_WIDTH_LABEL = 1016, IDC_WIDTH = 1165, IDC_WIDTH_UNIT = 43047;
  static constexpr unsigned IDC_HEIGHT_LABEL = 1008, IDC_HEIGHT = 1166, IDC_HEIGHT_UNIT = 43048;
  static constexpr unsigned IDC_ROTATION_LABEL = 1004, IDC_ROTATION = 1167, IDC_ROTATION_UNIT = 43051;
  static constexpr unsigned IDC_RADIUS_LABEL = 1001, IDC_RADIUS = 1168, IDC_RADIUS_UNIT = 1169;
  static constexpr unsigned IDC_PERFECT_CIRCLE = 1170, IDC_FIX_POSITION = 1486;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;
  static constexpr int kLineKind = 6;

  explicit CCutFrameDlg(plat::Window* parent = nullptr);

  float m_fHeight = 0, m_fWidth = 0, m_fRadius = 0;  // inches
  int m_nRotation = 0;                                 // degrees
  int m_bPerfectCircle = 0;
  float m_fLength = 0;
  int m_bFixPosition = 0;
  std::u16string m_strCaption;
  int m_nShapeKind = 0;
  // The edited object's base top-left and its test of a rectangle turned about its centre.
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect, int angle)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnPerfectCircle();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  // Writes the smaller of the height and width typed into both.
  void TakeTheSmallerSide();
  void ArrangeForLine();
};

class CWakuCutDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 147;
  static constexpr unsigned IDC_WIDTH = 1078, IDC_HEIGHT = 1087;
  static constexpr unsigned IDC_ROTATION_0 = 1801, IDC_ROTATION_90 = 1802, IDC_ROTATION_180 = 1803,
                            IDC_ROTATION_270 = 1804;
  static constexpr unsigned IDC_FIX_POSITION = 1489;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CWakuCutDlg(plat::Window* parent = nullptr);

  float m_fHeight = 0, m_fWidth = 0;
  int m_nRotation = 0;  // quarter turns, the index of the chosen button
  int m_bFixPosition = 0;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect, int angle)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
};
