#pragma once
// The serial numbering dialogs: "Serial Numbering" (the numbering records in two lists, the
// object in a preview), "Serialization Settings" (the numbered range inside a text and its step)
// and "Serial Numbering Settings" (the run: values, copies of each, spacings, start position).

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "design/numbering/numbering.h"
#include "platform/ui/dialog.h"

namespace plat {
class PaintSurface;
}

class CFrame;

// Posted by the settings dialog to the numbering dialog, and by that to its owner: wParam 1 OK,
// 2 Cancel. The settings dialog sends it with wParam 3 to have its run previewed.
inline constexpr unsigned WM_NUMBERING_SETTINGS_DONE = 0x8067;
inline constexpr std::uintptr_t kNumberingSettingsPreview = 3;

using NumberingList = std::vector<std::unique_ptr<CNumbering>>;

// The text of the record's slot in its target (as the lists show it).
std::u16string NumberingTargetText(const CNumbering& record);

class CNumbering1Dlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 203;
  static constexpr unsigned IDC_TEXT = 1259, IDC_RANGE = 1263, IDC_STEP = 1261, IDC_STEP_SPIN = 1265;
  explicit CNumbering1Dlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnIdleUpdateCmdUI() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnTextFocus();

  // Raw positions <-> positions in the shown text, where each CR reads "<CR>" and each LF "<LF>".
  static std::u16string ShownText(const std::u16string& raw);
  static int ToShown(const std::u16string& raw, int pos);
  static int ToRaw(const std::u16string& raw, int shownPos, bool up);

  std::u16string m_strText;  // the raw target text
  int m_nStart = 0;          // raw positions outside the dialog, shown positions while it is open
  int m_nEnd = 0;
  std::u16string m_strRange;
  int m_nStep = 1;
};

class CNumbering2Dlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 204;
  static constexpr unsigned IDC_COUNT = 1269, IDC_COUNT_SPIN = 1270, IDC_COPIES = 1271, IDC_COPIES_SPIN = 1272,
                            IDC_VERT = 1264, IDC_VERT_SPIN = 1266, IDC_HORZ = 1267, IDC_HORZ_SPIN = 1268,
                            IDC_FROM_CORNER = 1874, IDC_FROM_POSITION = 1875, IDC_PREVIEW = 1273;
  explicit CNumbering2Dlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSpinHorz(plat::Notification& note);
  void OnSpinVert(plat::Notification& note);
  // Checks the run as OK does and, when it holds, asks the numbering dialog to preview it.
  void OnPreview();

  int m_nCount = 0;
  float m_fVertSpacing = 0.0f;
  float m_fHorzSpacing = 0.0f;
  int m_nCopies = 0;
  int m_nStartPosition = 0;
  // The numbering dialog that waits for the notification. The window itself has no parent
  // widget: the waiting dialog is disabled meanwhile, and a disabled window's children are too.
  plat::Window* m_pNotify = nullptr;
  // The Preview button shows only when the numbering dialog can preview.
  bool m_bOfferPreview = false;
};

class CNumberingDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 200;
  static constexpr unsigned IDC_SELECTABLE = 1255, IDC_SERIALIZED = 1256, IDC_RIGHT = 1257, IDC_LEFT = 1258,
                            IDC_DETAILS = 1260, IDC_PREVIEW = 1262;
  explicit CNumberingDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}
  ~CNumberingDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnIdleUpdateCmdUI() override;
  void OnTimer(unsigned id) override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnMoveRight();
  void OnMoveLeft();
  void OnDetails();
  void OnSelectableDblClk();
  void OnSerializedDblClk();
  std::intptr_t OnSettingsDone(std::uintptr_t result, std::intptr_t);
  // Shows a run before it is arranged: its values, horizontal and vertical spacing (inches) and
  // copies of each value, laid out from the dialog's objects and records. Set by the command that
  // opens the dialog; without it the settings offer no preview.
  using Preview = std::function<void(int values, float gapX, float gapY, int repeat,
                                     const std::vector<CFrame*>& objects, const NumberingList& records)>;
  Preview m_preview;
  CNumbering2Dlg* GetSettingsDialog() const { return m_pSettings.get(); }
  // The preview mapping of the first object onto the preview area (pixels): window origin and
  // extent, viewport origin and extent.
  struct PreviewMapping {
    plat::Point windowOrg;
    plat::Size windowExt;
    plat::Point viewportOrg;
    plat::Size viewportExt;
  };
  static PreviewMapping MapPreview(const plat::Rect& object, const plat::Size& area);

  std::vector<CFrame*> m_pObjects;
  NumberingList* m_pRecords = nullptr;
  int m_nCount = 2;
  float m_fVertSpacing = 0.08f;
  float m_fHorzSpacing = 0.08f;
  int m_nCopies = 1;
  int m_nStartPosition = 0;
  bool m_bChoiceOnly = false;

 private:
  CNumbering* RecordOf(unsigned listId, int item) const;
  // The first object drawn into the preview area, and the selected record's text marked in it on
  // every other tick of the blink timer.
  void PaintPreview(plat::PaintSurface& surface) const;
  void RepaintPreview();
  void Move(unsigned from, unsigned to, int serialize);
  std::unique_ptr<CNumbering2Dlg> m_pSettings;
  bool m_bBlinkOn = false;
};
