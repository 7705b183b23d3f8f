#pragma once
// The safety-sign wizard's last step (7 on both paths, dialog 2545): the finished label as it
// will be printed, scrolled along its length, saved as a user template or placed in the layout.

#include "design/document/dialogs/template_preview.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"
#include "platform/ui/paint_surface.h"

class CSafetySignSavePage : public CSafetySignPageBase {
 public:
  static constexpr unsigned IDD = 2545;
  static constexpr unsigned IDC_SAVE = 2507;
  static constexpr unsigned IDC_PLACE = 2508;
  static constexpr unsigned IDC_PANE = 2562;
  static constexpr unsigned IDC_VSCROLL = 2563;
  static constexpr unsigned IDC_HSCROLL = 2564;
  static constexpr unsigned kMsgPlaceQuestion = 2948;
  static constexpr unsigned kTipText = 4600;
  static constexpr COLORREF kPaneColour = 0xEFEFEF;

  explicit CSafetySignSavePage(plat::Window* parent = nullptr) : CSafetySignPageBase(IDD, parent) {}

  bool SetWizardState(SafetySignState) override { return true; }
  bool OnInitDialog() override;
  void InitPage() override;
  std::vector<PageButtonLooks> ButtonLooks() const override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnSaveTemplate();
  void OnPlaceInLayout();
  void OnScroll(plat::Notification& note);

  // The result document's page as printed: length and tape width in 0.1 mm, strips, orientation.
  template_preview::Page PageGeometry() const;
  // The sheet under the sign: the colour of the stripe's base colour.
  COLORREF SheetColour() const;
  void DrawSavePreview(plat::PaintSurface& surface);

  int m_saved = 0;
};
