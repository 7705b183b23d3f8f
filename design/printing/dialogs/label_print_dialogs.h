#pragma once
// The label setup print's dialogs: how many labels and how they lie on the pages (one face for
// each of serial numbering, automatic copies and database records), and which of the three the
// quick print of a label sheet runs.

#include "platform/ui/dialog.h"

class CLabelPrintSettingDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 115;
  // Faces.
  static constexpr int kFaceNumbering = 0, kFaceCopies = 1, kFaceDatabase = 2;
  static constexpr unsigned IDC_LAYOUT_ONE_PAGE = 2188, IDC_LAYOUT_SAVING = 2190, IDC_LAYOUT_PAGES = 2192;
  static constexpr unsigned IDC_PICTURE_FIRST = 2281, IDC_PICTURE_LAST = 2285;
  // Face 0: the sequence and its copies.
  static constexpr unsigned IDC_SEQUENCE_LABEL = 2196, IDC_SEQUENCE = 2200, IDC_SEQUENCE_SPIN = 2202,
                            IDC_SEQUENCE_UNIT = 2198, IDC_SEQUENCE_COPIES_LABEL = 2204, IDC_SEQUENCE_COPIES = 2207,
                            IDC_SEQUENCE_COPIES_SPIN = 2213, IDC_SEQUENCE_COPIES_UNIT = 2216;
  // Face 1: labels or pages.
  static constexpr unsigned IDC_BY_LABELS = 2171, IDC_BY_PAGES = 2173, IDC_LABELS = 2175, IDC_LABELS_SPIN = 2177,
                            IDC_LABELS_UNIT = 2179, IDC_PAGES = 2182, IDC_PAGES_SPIN = 2184, IDC_PAGES_UNIT = 2186;
  // Face 2: which records and their copies.
  static constexpr unsigned IDC_SCOPE_GROUP = 2210, IDC_ALL_FIELDS = 2194, IDC_MARKED_FIELDS = 2219,
                            IDC_DB_COPIES_LABEL = 2222, IDC_DB_COPIES = 2225, IDC_DB_COPIES_SPIN = 2227,
                            IDC_DB_COPIES_UNIT = 2229;

  explicit CLabelPrintSettingDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSpecifyLabels();
  void OnSpecifyPages();

  int m_nMode = 0;
  int m_nLabelCount = 1;
  int m_nPageCount = 1;
  int m_nCountBy = 0;
  plat::SpinButton* m_spinLabels = nullptr;
  plat::SpinButton* m_spinPages = nullptr;
  int m_nSequenceLength = 2;
  int m_nSequenceCopies = 1;
  plat::SpinButton* m_spinSequence = nullptr;
  plat::SpinButton* m_spinSequenceCopies = nullptr;
  int m_nFieldScope = 0;
  int m_nDbCopies = 1;
  plat::SpinButton* m_spinDbCopies = nullptr;
  int m_bMarkedRows = 0;
  int m_nLayout = 0;

 private:
  // The count in `editId` checked against its range: an empty edit or a value outside it takes
  // the focus (the spin puts the nearest bound into the edit); true when it passes.
  bool CheckCount(unsigned editId, plat::SpinButton* spin, int low, int high);
  void EnableCountBy(bool byLabels);
};

class CLabelPrnSelectDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 468;
  static constexpr unsigned IDC_SERIALIZATION = 2567, IDC_AUTO_COPY = 2568, IDC_DATABASE_AUTO_COPY = 2569;
  // Bits of m_nAvailable.
  static constexpr int kSerialization = 1, kAutoCopy = 2, kDatabaseAutoCopy = 4;

  explicit CLabelPrnSelectDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;

  int m_nAvailable = 0;
  int m_nChoice = 0;
};
