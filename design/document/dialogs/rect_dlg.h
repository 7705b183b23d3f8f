#pragma once
// The properties of a plain rectangle object in its four shapes (0 rectangle, 1 rounded
// rectangle, 2 circle or ellipse, 3 line), in inches and degrees. The rectangle's OnOpen fills
// the members, runs the dialog and writes them back after OK.

#include <functional>
#include <string>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CRectDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 132;
  static constexpr unsigned IDC_LENGTH_LABEL = 43044;
  static constexpr unsigned IDC_LENGTH = 1148;
  static constexpr unsigned IDC_LENGTH_UNIT = 43046;
  static constexpr unsigned IDC_WIDTH_LABEL = 1016;
  static constexpr unsigned IDC_WIDTH = 1012;
  static constexpr unsigned IDC_WIDTH_UNIT = 1031;
  static constexpr unsigned IDC_HEIGHT_LABEL = 1008;
  static constexpr unsigned IDC_HEIGHT = 1020;
  static constexpr unsigned IDC_HEIGHT_UNIT = 1034;
  static constexpr unsigned IDC_ROTATION_LABEL = 1004;
  static constexpr unsigned IDC_ROTATION = 1023;
  static constexpr unsigned IDC_ROTATION_UNIT = 1038;
  static constexpr unsigned IDC_RADIUS_LABEL = 1001;
  static constexpr unsigned IDC_RADIUS = 1027;
  static constexpr unsigned IDC_RADIUS_UNIT = 1035;
  static constexpr unsigned IDC_LINE_WIDTH_LABEL = 1040;
  static constexpr unsigned IDC_LINE_WIDTH_LABEL2 = 43050;
  static constexpr unsigned IDC_LINE_WIDTH = 1042;
  static constexpr unsigned IDC_LINE_WIDTH_SPIN = 1159;
  static constexpr unsigned IDC_LINE_WIDTH_UNIT = 1043;
  static constexpr unsigned IDC_NO_INTERNAL_LINE = 1045;
  static constexpr unsigned IDC_CMYK_PRINT = 1209;
  static constexpr unsigned IDC_PERFECT_CIRCLE = 1047;
  static constexpr unsigned IDC_FIX_POSITION = 1053;
  static constexpr unsigned IDS_FILL_IN = 34065;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CRectDlg(plat::Window* parent = nullptr);

  float m_fHeight = 0;
  float m_fWidth = 0;
  int m_nRotation = 0;
  float m_fCircleRadius = 0;
  float m_fLineWidth = 0;
  bool m_bNoInternalLine = false;
  bool m_bPerfectCircle = false;
  float m_fLength = 0;
  bool m_bFixPosition = false;
  bool m_bCmykPrint = false;
  std::u16string m_strTitle;
  int m_nShapeKind = 0;
  int m_nLengthTenths = 0;

  // What the dialog needs of the rectangle and the application, filled by the caller: the base
  // rectangle, the test whether a rectangle turned by an angle about the object's centre stays in
  // the coordinate range (without one, the rectangle is tested unturned), the application's
  // model and the model word of the document's page record.
  plat::Rect m_rcBase;
  std::function<bool(const plat::Rect& rect, int angle)> m_isInCoordinateRange;
  ModelFlags m_modelFlags = 0;
  ModelFlags m_documentModelFlags = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnNoInternalLine();
  void OnPerfectCircle();
  void OnDeltaposLineWidthSpin(plat::Notification& note);
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void ArrangeForLine();
  float EditNumber(unsigned id) const;
};
