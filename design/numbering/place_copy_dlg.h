#pragma once
// "Auto Copy Settings" and "CSV/TXT/XLSX Database Auto Copy": the number of copies (or copies per
// record and which records), the spacings in inches and where the layout starts; and the
// spacing arrows the numbering settings share.

#include "platform/ui/dialog.h"

namespace plat {
struct Notification;
}

// Spacings are 0.02 .. 24.8 inch; one arrow click adds or takes a hundredth.
inline constexpr float kMinCopySpacing = 0.02f;
inline constexpr float kMaxCopySpacing = 24.8f;
// Steps the spacing in `editId` by the arrow's delta, writes it back as "%.2f" and returns the
// value that text reads as.
float StepCopySpacing(plat::Dialog& dialog, unsigned editId, const plat::Notification& note);

class CPlaceCopyDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 212;
  static constexpr unsigned IDC_COPIES = 1425, IDC_COPIES_SPIN = 1426, IDC_HORZ = 1421, IDC_HORZ_SPIN = 1424,
                            IDC_VERT = 1419, IDC_VERT_SPIN = 1423, IDC_FROM_CORNER = 1874, IDC_FROM_POSITION = 1875;
  explicit CPlaceCopyDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSpinHorz(plat::Notification& note);
  void OnSpinVert(plat::Notification& note);

  int m_nCopies = 0;
  float m_fHorzSpacing = 0.0f;
  float m_fVertSpacing = 0.0f;
  // 0 from the upper-left corner, 1 from the object's place, -1 not offered.
  int m_nStartPosition = 0;
};

class CPlaceCsvRecordDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 211;
  static constexpr unsigned IDC_ALL_ROWS = 1411, IDC_MARKED_ROWS = 1413, IDC_HORZ = 1417, IDC_HORZ_SPIN = 1418,
                            IDC_VERT = 1415, IDC_VERT_SPIN = 1416, IDC_COPIES = 1420, IDC_COPIES_SPIN = 1422,
                            IDC_FROM_CORNER = 1874, IDC_FROM_POSITION = 1875;
  explicit CPlaceCsvRecordDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSpinHorz(plat::Notification& note);
  void OnSpinVert(plat::Notification& note);

  float m_fHorzSpacing = 0.0f;
  float m_fVertSpacing = 0.0f;
  // 0 every record, 1 the marked ones, -1 none to choose.
  int m_nRowOption = -1;
  int m_nCopies = 0;
  int m_nStartPosition = 0;
  // What the view finds before the dialog opens: a linked object with the grid window open, and
  // the rows marked in the grid.
  bool m_bRecordsLinked = false;
  int m_nMarkedRows = 0;
};
