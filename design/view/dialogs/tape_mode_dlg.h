#pragma once
// "New Draft (tape mode)": up to five lines of text, the tape's width and length, margins, font,
// character width, spacing, letter direction, a rounded cut shape and copies. Every setting is
// checked (each line must fit the tape) before Print, Print Preview or Edit Layout; the caller
// reads the fields after OK.

#include <array>
#include <string>

#include "design/text/draw_text.h"
#include "platform/ui/dialog.h"

class CTavikView;

class CTapeModeDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 231;
  static constexpr unsigned IDC_TEXT1 = 1306, IDC_TAPE_WIDTH = 1311, IDC_LENGTH = 1312, IDC_AUTO_LENGTH = 1313,
                            IDC_MARGIN_LR = 1314, IDC_MARGIN_TB = 1315, IDC_FONT = 1316, IDC_WIDTH_PERCENT = 1317,
                            IDC_PITCH = 1318, IDC_PORTRAIT = 1320, IDC_LANDSCAPE = 1321, IDC_DIRECTION_LABEL = 2268,
                            IDC_ROUND_CORNER = 1322, IDC_RADIUS = 1323, IDC_RADIUS_SPIN = 1324, IDC_COPIES = 1325,
                            IDC_COPIES_SPIN = 1326, IDC_PREVIEW = 3, IDC_EDIT_LAYOUT = 4;
  static constexpr int kLines = 5;

  explicit CTapeModeDlg(plat::Window* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnAutoLength();
  void OnRoundCorner();
  void OnSpinRadius(plat::Notification& note);
  void OnPreview();
  void OnEditLayout();

  // 1 when every setting is valid; else the focus is on the first one that is not, and 0.
  int CheckSettings();
  // What the text boxes of the label take from the dialog.
  CDrawText::TapeSettings TapeSettings() const;

  CTavikView* m_pView = nullptr;
  std::u16string m_strFontName;
  int m_nPrintLength;  // 0.1 mm: tape length less both margins
  int m_nPrintWidth;   // 0.1 mm: tape width less both margins
  int m_bPrintAfter = 1;
  std::array<std::u16string, kLines> m_strText;
  bool m_bAutoLength = true;
  float m_fLength = 1.18f;
  float m_fMarginLR = 0.08f;
  float m_fMarginTB = 0.04f;
  int m_nWidthPercent = 100;
  std::u16string m_strPitch = u"0.000";
  int m_nDirection = 1;
  int m_nCopies = 1;
  bool m_bRoundCorner = false;
  float m_fCornerRadius = 0.04f;

 private:
  bool Refuse(unsigned focusId, unsigned messageId = 0);
};
