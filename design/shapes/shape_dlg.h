#pragma once
// The properties dialogs of the sign-making shapes: "Arrow Properties" (139), "Star Properties"
// (140), "Talk Balloon Properties" (151) and "Polygon Properties" (141). They share the size in
// inches, the rotation in degrees, the line width with its up-down control, the no-inner-line,
// "Fix Position" and "CMYK Print" boxes, and OK's rotation reduction and coordinate-range check.

#include <functional>
#include <vector>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
struct Notification;
class PaintSurface;
}

class CShapeDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDS_FILL_IN = 34065;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  // The controls each dialog gives these values; 0 where it has none.
  struct Ids {
    unsigned width, height, rotation, lineWidth, lineSpin, noInnerLine, fixPosition, cmykPrint;
    unsigned preview = 0;  // the frame that shows the outer outline
  };

  float m_fHeight = 0;  // inches
  float m_fWidth = 0;
  float m_fLineWidth = 0;
  int m_nRotation = 0;  // degrees clockwise on the screen
  int m_bNoInnerLine = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 0;

  // The context: the model, the output mode of the active view's document, the edited object's
  // base top-left and its test of a rectangle turned about its centre.
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect, int angle)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnNoInnerLine();
  void OnLineWidthSpin(plat::Notification& note);
  // The preview frame's picture: white, a black frame 2 pixels in, and inside it the outer
  // outline of the shape as the dialog's values make it, in the frame's proportions.
  void DrawPreview(plat::PaintSurface& surface) const;
  // Paints the preview again after a value it shows changed.
  void ShowPreview();

 protected:
  CShapeDlg(unsigned idd, const Ids& ids, float minLineWidth, bool hideCmyk, plat::Window* parent);
  // The common values' exchange, for the dialogs' DoDataExchange.
  void ExchangeSize(plat::DataExchange& dx);
  void ExchangeLineWidth(plat::DataExchange& dx);
  void ExchangeFlags(plat::DataExchange& dx);
  const plat::CommandMap& CommonCommands() const;
  // The outer outline for the preview, fitted to `inside`; none for a dialog without preview.
  virtual std::vector<plat::Point> PreviewOutline(const plat::Rect& inside) const;
  Ids ids_;

 private:
  float minLineWidth_;
  bool hideCmyk_;
};

class CArrowDlg : public CShapeDlg {
 public:
  static constexpr unsigned IDD = 139;
  static constexpr unsigned IDC_HEAD = 1090, IDC_SHAFT = 1082, IDC_NO_INNER_LINE = 1066, IDC_HEIGHT = 1057,
                            IDC_WIDTH = 1055, IDC_LINE_WIDTH = 1064, IDC_LINE_WIDTH_LABEL = 1481,
                            IDC_LINE_WIDTH_UNIT = 1043, IDC_LINE_WIDTH_SPIN = 1164, IDC_ROTATION = 1061,
                            IDC_FIX_POSITION = 1071, IDC_CMYK_PRINT = 1762, IDC_PICTURE = 1099, IDC_PREVIEW = 1075;
  // The pictures that explain W and H: a left and a right arrow.
  static constexpr unsigned IDB_LEFT_ARROW = 140, IDB_RIGHT_ARROW = 141;

  explicit CArrowDlg(plat::Window* parent = nullptr);

  int m_nHead = 0;   // percent, as the slider shows it
  int m_nShaft = 0;  // percent
  int m_nKind = 0;   // 0 left, 1 right
  // Opened by an arrow cut shape: the line settings have no meaning.
  int m_bCutMode = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnSliderChange(plat::Notification& note);
  const plat::CommandMap& GetCommandMap() const override;
  // The texts the sliders show: the shaft's thickness in percent of the height and the head's
  // length in percent of the width.
  std::u16string ShaftText() const;
  std::u16string HeadText() const;

 protected:
  std::vector<plat::Point> PreviewOutline(const plat::Rect& inside) const override;

 private:
  void SetSliderTexts();
};

class CBombDlg : public CShapeDlg {
 public:
  static constexpr unsigned IDD = 140;
  static constexpr unsigned IDC_DEPTH = 1062, IDC_POINTS = 1049, IDC_POINTS_SPIN = 1058, IDC_HEIGHT = 1070,
                            IDC_WIDTH = 1067, IDC_LINE_WIDTH = 1081, IDC_LINE_WIDTH_SPIN = 1163,
                            IDC_NO_INNER_LINE = 1065, IDC_ROTATION = 1073, IDC_FIX_POSITION = 1098,
                            IDC_CMYK_PRINT = 1761, IDC_PREVIEW = 1052;
  static constexpr unsigned IDS_POINTS_RANGE = 34017;

  explicit CBombDlg(plat::Window* parent = nullptr);

  int m_nPoints = 10;
  int m_nDepth = 30;  // percent, as the slider shows it

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnChangePoints();
  void OnSliderChange(plat::Notification& note);
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  std::vector<plat::Point> PreviewOutline(const plat::Rect& inside) const override;

 private:
  bool initialised_ = false;
};

class CPolyDlg : public CShapeDlg {
 public:
  static constexpr unsigned IDD = 141;
  static constexpr unsigned IDC_WIDTH = 1091, IDC_HEIGHT = 1100, IDC_ROTATION = 1107, IDC_LINE_WIDTH = 1111,
                            IDC_LINE_WIDTH_SPIN = 1161, IDC_NO_INNER_LINE = 1117, IDC_CMYK_PRINT = 1760,
                            IDC_FIX_POSITION = 1135, IDC_POINTS = 1123, IDC_POINTS_SPIN = 1128, IDC_PREVIEW = 1126;
  static constexpr unsigned IDS_POINTS_RANGE = 34018;

  explicit CPolyDlg(plat::Window* parent = nullptr);

  int m_nPoints = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnChangePointCount();
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  std::vector<plat::Point> PreviewOutline(const plat::Rect& inside) const override;

 private:
  bool initialised_ = false;
};

class CCloudDlg : public CShapeDlg {
 public:
  static constexpr unsigned IDD = 151;
  static constexpr unsigned IDC_NO_INNER_LINE = 1147, IDC_HEIGHT = 1141, IDC_WIDTH = 1138, IDC_ROTATION = 1144,
                            IDC_FIX_POSITION = 1151, IDC_CMYK_PRINT = 1763;

  explicit CCloudDlg(plat::Window* parent = nullptr);

  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;
};

// The number a count box holds as typed: its leading digits (0 when it has none).
int LeadingNumber(const std::u16string& text);
