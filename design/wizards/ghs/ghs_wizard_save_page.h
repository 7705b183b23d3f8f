#pragma once
// The GHS wizard's last step (dialog 561): the label as it will print, scrollable along its
// length, and the two ways out: keep it as a user template, or insert it into the open label.

#include <vector>

#include "design/wizards/ghs/ghs_wizard_page_base.h"
#include "platform/ui/paint_surface.h"

class CGhsWizardSavePage : public CGhsWizardPageBase {
 public:
  static constexpr unsigned IDD = 561;
  static constexpr unsigned IDC_PREVIEW = 6501;
  static constexpr unsigned IDC_VSCROLL = 6502;
  static constexpr unsigned IDC_HSCROLL = 6503;
  static constexpr unsigned IDC_SAVE = 2507;
  static constexpr unsigned IDC_INSERT = 2508;
  static constexpr unsigned kStrExplanation = 44200;
  static constexpr unsigned kStrHelp = 44400;
  static constexpr unsigned kMsgSaveFirst = 44803;
  static constexpr COLORREF kPreviewBack = 0xEFEFEF;

  CGhsWizardSavePage();

  void InitPage() override;
  void SetupFonts() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnSaveTemplate();
  // Inserts at once once saved here; otherwise asks 44803 first (Yes saves and stays).
  void OnInsert();
  void OnScroll(plat::Notification& note);

  // 1 once the label was saved as a user template from this page.
  int m_saved = 0;

 private:
  void PaintPreview(plat::PaintSurface& surface);
};
