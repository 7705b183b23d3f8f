#pragma once
// "Arch Properties": the arch shape's size, rotation, band width ("Arch Height"), line width,
// whether it keeps a circle and whether it is a solid band, the start and end angles with their
// dial. It only collects and checks the values; the arch applies them after OK. Lengths are
// inches, angles degrees clockwise on the screen from three o'clock.

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CFrame;

class CArcRectDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 215;
  static constexpr unsigned IDC_HORIZONTAL = 1439, IDC_VERTICAL = 1441, IDC_ROTATION = 1442, IDC_ARCH_HEIGHT = 1443;
  static constexpr unsigned IDC_NO_INTERNAL_LINE = 1444, IDC_LINE_WIDTH = 1445, IDC_LINE_WIDTH_SPIN = 1446,
                            IDC_CREATE_CIRCLE = 1447, IDC_DIAL = 1448, IDC_END = 1449, IDC_END_SPIN = 1450,
                            IDC_START = 1451, IDC_START_SPIN = 1452, IDC_FIX_POSITION = 1454, IDC_CMYK_PRINT = 1764;
  static constexpr unsigned IDS_FILL_IN = 34065, IDS_CANNOT_DISPLAY = 34084, IDS_EQUAL_ANGLES = 34253;

  explicit CArcRectDlg(plat::Window* parent = nullptr);

  // --- the values ---
  int m_bCreateCircle = 0;
  int m_bNoInternalLine = 0;
  float m_fVertical = 0;
  float m_fHorizontal = 0;
  int m_nRotation = 0;
  float m_fLineWidth = 0;
  float m_fArchHeight = 0;
  float m_fStartAngle = 0;
  float m_fEndAngle = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 0;
  // The arch being edited: its base rectangle, centre and coordinate range are read.
  const CFrame* m_pArch = nullptr;

  // --- the context ---
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;
  bool m_bJapaneseUi = false;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  // Handlers, by control.
  void OnNoInternalLine();
  void OnCreateCircle();
  void OnLineWidthSpin(plat::Notification& note);
  void OnStartSpin(plat::Notification& note);
  void OnEndSpin(plat::Notification& note);
  void OnAngleChange(unsigned id);

 private:
  float EditNumber(unsigned id) const;
  // One up-down step of 0.01 on an edit, kept within its range; the member takes what it shows.
  void Step(unsigned editId, float& value, int delta, float low, float high);
};
