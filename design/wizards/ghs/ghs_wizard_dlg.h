#pragma once
// The GHS label wizard's frame (dialog 550, "Tavik GHS Label Creator"): the step buttons, one
// step page at a time in the page area, the label built in the result document with a live
// preview beside it, and the two ways out: Insert (IDOK, the label stays) and every other one
// (IDCANCEL, the caller puts a fresh label in its place).
//
// Pages plug in through the page table in ghs_wizard_dlg.cpp: one line per page kind
// ({kind, MakePage<CPageClass>}); a page kind without a line is a step the frame cannot show.

#include <array>
#include <memory>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "design/wizards/ghs/ghs_wizard_page_base.h"
#include "design/wizards/ghs/ghs_wizard_steps.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

class CGhsWizardDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 550;
  static constexpr unsigned IDC_FIRST_STEP_BUTTON = 6000;  // 6000..6009: steps 1..10
  static constexpr unsigned IDC_PAGE_AREA = 6300;
  static constexpr unsigned IDC_PLACEHOLDER = 6301;
  static constexpr unsigned IDC_PREVIEW = 6302;
  static constexpr unsigned IDC_DIMENSIONS = 2515;
  static constexpr unsigned IDC_HEADER = 2516;
  static constexpr unsigned IDC_HIDDEN_BUTTON = 2507;
  static constexpr unsigned IDB_HEADER = 691;
  static constexpr unsigned IDB_PLACEHOLDER = 697;
  static constexpr unsigned IDB_HIDDEN_BUTTON = 689;
  static constexpr COLORREF kLight = 0xEFEFEF;
  static constexpr COLORREF kDark = 0x707070;
  static constexpr unsigned kMsgNotTemplate = 44000;
  static constexpr unsigned kMsgLeaveTemplate = 44802;
  static constexpr unsigned kMsgCloseQuestion = 44804;
  static constexpr unsigned kStrDefaultDimensions = 44805;
  static constexpr unsigned kStrLabelDimensions = 44806;
  static constexpr unsigned kStrDimensions = 44807;

  explicit CGhsWizardDlg(plat::Window* parent = nullptr);
  ~CGhsWizardDlg() override;

  // The document the label is built in; false for none.
  bool SetResultDocument(CTavikDoc* doc);

  bool OnInitDialog() override;
  // Ends the wizard with IDOK only with a template chosen (Insert comes here).
  void OnOK() override;
  // The close box: at steps 0 and 1 the wizard closes; later it asks 44804 first (Yes saves and
  // closes only once saved, Cancel stays).
  void OnCancel() override;
  // Enter and Escape never close the wizard.
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  // Shows the step's page (only one page lives at a time); leaving or entering start mode
  // rebuilds the step table. 0 when the step has no page that can be made.
  int ShowStep(bool startMode, int step);
  void ShowNextStep();
  void ShowPreviousStep();
  // The start page's Create New: start mode left, the template search shown.
  void StartNewLabel();
  // The step buttons and panels again, the preview redrawn.
  void RefreshCurrent();
  // Redraws the preview; 0 while no template is chosen.
  int UpdatePreview();
  // The step buttons' handlers: step 1 asks 44802 first when the label is under way.
  void OnStepButton(int step);
  // 44802 before the label in progress is left: 2 when the user stays, else the answer (6 Yes,
  // 7 No) with the state reset.
  int ConfirmLeaveTemplate();

  // The template open dialog over the user template store; a chosen one opened at step 2.
  void LoadUserTemplate();
  // The template (and its sub-template) into the result document and the state; the steps
  // rebuilt from what it holds. 1 when opened.
  int OpenTemplate(const std::u16string& fileName, const std::u16string& folder);
  // The save dialog, then the label as a user template: 1 saved, 2 cancelled, -1 not saved.
  int SaveUserTemplate();
  // Insert: the hidden pictograms removed, the wizard ended with IDOK. 0 with nothing to insert.
  int DeleteHiddenObjects();

  int CurrentStep() const { return m_currentStep; }
  bool StartMode() const { return m_builder.m_bStartMode; }
  const GhsWizardSteps& Steps() const { return m_steps; }
  CGhsWizardPageBase* CurrentPage() const { return m_page.get(); }
  // The step is offered and its page kind has a page: Next, Previous and the buttons skip others.
  bool HasPage(int step) const;
  // The current label size in 0.1 mm (the layout area's), 0 x 0 before a template is chosen.
  plat::Size LabelSize() const;

  // The label in progress: the state, the start mode and the result document.
  GhsLabelBuilder m_builder{nullptr};

 private:
  void OnStepButtonClicked(unsigned id);
  void SetupStepButtons();
  void DestroyAllPages();
  void RefreshPanels(bool startMode, int step);
  void PaintPreview(plat::PaintSurface& surface);
  void PaintDimensions(plat::PaintSurface& surface);
  void SetupHiddenButton();
  std::unique_ptr<CGhsWizardPageBase> CreatePage(int kind) const;

  GhsWizardSteps m_steps;
  int m_currentStep = 1;
  std::array<CCustomCheckButton, 10> m_stepButtons;
  CCustomButton m_hiddenButton;
  plat::Bitmap m_headerPicture;
  // Holds English texts: loaded only for an English model with an English interface; without it
  // the placeholder shows nothing.
  plat::Bitmap m_placeholderPicture;
  std::unique_ptr<CGhsWizardPageBase> m_page, m_retiredPage;
};
