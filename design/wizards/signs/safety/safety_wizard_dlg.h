#pragma once
// The safety-sign wizard's frame (dialog 2533): the step buttons of the symbol, marking and
// start paths, one step page at a time in the page area, the header, preview and dimensions
// panels, the preview of the sign over one of eight backgrounds, and the services its pages call
// to move between steps, open and save templates and change the sign. The sign is built in the
// result document by the frame's SafetySignBuilder; the pages see a copy of its state.
//
// Pages plug in by kind through SafetyPageMakers() (safety_wizard_pages.cpp): one line per page
// class, {kind, MakeSafetyPage<CPageClass>}. A kind without a maker is a step whose page cannot
// be made: ShowStep answers 0 and the frame shows no page.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "design/shell/dialogs/custom_button.h"
#include "design/wizards/signs/safety/safety_sign_builder.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/dialog.h"

class CTavikDoc;

// The page kinds, as the step table names them.
enum SafetyPageKind : int {
  kSafetyNoPage = 0,
  kSafetyStartPage = 1,
  kSafetySavePage = 2,
  kSafetySymbolOpenPage = 3,
  kSafetySymbolLayoutSizePage = 4,
  kSafetySymbolOutlinePage = 5,
  kSafetySymbolMainTextPage = 6,
  kSafetySymbolSubTextPage = 7,
  kSafetySymbolHeaderFooterPage = 8,
  kSafetyMarkingOpenPage = 9,
  kSafetyMarkingLayoutSizePage = 10,
  kSafetyMarkingMainTextPage = 11,
};

using SafetyPageMaker = std::unique_ptr<CSafetySignPageBase> (*)();
template <class Page>
std::unique_ptr<CSafetySignPageBase> MakeSafetySignPage() {
  return std::make_unique<Page>();
}
// The page classes by kind.
const std::map<int, SafetyPageMaker>& SafetyPageMakers();

struct SafetyStepEntry {
  CCustomCheckButton* button = nullptr;  // null for step 0
  int pageKind = kSafetyNoPage;          // kSafetyNoPage: the step is not offered
  unsigned dialogId = 0;
  bool Offered() const { return pageKind != kSafetyNoPage; }
};

// One preview background: its radio button with its picture and the picture drawn behind the
// preview (null when its file is missing or not a picture).
struct PreviewBackgroundEntry {
  unsigned radioControl = 0;
  unsigned radioBitmap = 0;
  std::unique_ptr<plat::Bitmap> filePicture;
};

class CSafetyWizardDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 2533;
  static constexpr unsigned IDC_PAGE_AREA = 2386;
  static constexpr unsigned IDC_BACKGROUND_FIRST = 2451;  // 2451..2458, one radio group
  static constexpr unsigned IDC_PREVIEW = 2548;
  static constexpr unsigned IDC_PLACEHOLDER = 2538;
  static constexpr unsigned IDC_HEADER_SIZE = 2565;
  static constexpr unsigned IDC_HEADER = 2516;
  static constexpr unsigned IDC_DIMENSIONS_SIZE = 2566;
  static constexpr unsigned IDC_DIMENSIONS = 2515;
  static constexpr unsigned IDC_HIDDEN_BUTTON = 2507;
  static constexpr std::array<unsigned, 7> kStepButtonIds = {2362, 2383, 2389, 2384, 2385, 2387, 2388};
  static constexpr std::array<unsigned, 6> kDarkCaptions = {2351, 2426, 2427, 2428, 2429, 2430};
  static constexpr COLORREF kLight = 0xEFEFEF;
  static constexpr COLORREF kDark = 0x707070;
  static constexpr int kSymbolPath = SafetySignBuilder::kSymbolPath;
  static constexpr int kMarkingPath = SafetySignBuilder::kMarkingPath;
  static constexpr int kStartPath = SafetySignBuilder::kStartPath;
  static constexpr unsigned kMsgNotSafetyTemplate = 2901;
  static constexpr unsigned kMsgLeaveTemplate = 2904;
  static constexpr unsigned kMsgCloseWizard = 2949;
  static constexpr unsigned kCaptionTemplateSize = 2950;
  static constexpr unsigned kCaptionLabelSize = 2952;
  static constexpr unsigned kFormatSize = 2955;
  static constexpr unsigned kSafetySignCommand = 33052;

  explicit CSafetyWizardDlg(plat::Window* parent = nullptr);
  ~CSafetyWizardDlg() override;

  // 0 for no document; else the document the sign is built in, and 1.
  int SetResultDocument(CTavikDoc* doc);
  CTavikDoc* GetResultDocument() const { return m_builder.m_pResultDocument; }

  bool OnInitDialog() override;
  // Ends with IDOK only once a template was chosen.
  void OnOK() override;
  // The close box and Cancel: at step 0 or 1 at once, later after asking (2949).
  void OnCancel() override;
  bool OnClose() override;
  bool PreTranslateKey(int virtualKey) override;
  const plat::CommandMap& GetCommandMap() const override;

  // --- steps ---
  // Destroys the pages, takes the path and step, and shows the step's page; 0 when it cannot be made.
  int ShowStep(int path, int step);
  void ShowNextStep();
  void ShowPreviousStep();
  void ShowSymbolFirstStep() { ShowStep(kSymbolPath, 1); }
  void ShowMarkingFirstStep() { ShowStep(kMarkingPath, 1); }
  void ShowStartStep() { ShowStep(kStartPath, 0); }
  void RefreshCurrent() { RefreshPanels(m_path, m_currentStep); }
  // Asks before the sign is given up for another template: 2 when the user stays, else IDYES or
  // IDNO with the state reset.
  int ConfirmLeaveTemplate();
  int ConfigureSteps(int path, const SafetySignState& state);
  static std::unique_ptr<CSafetySignPageBase> CreatePage(int kind);
  void OnStep1();
  void OnStep(int step) { ShowStep(m_path, step); }
  void OnStep2() { OnStep(2); }
  void OnStep3() { OnStep(3); }
  void OnStep4() { OnStep(4); }
  void OnStep5() { OnStep(5); }
  void OnStep6() { OnStep(6); }
  void OnStep7() { OnStep(7); }
  const std::map<int, SafetyStepEntry>& Steps() const { return m_steps; }
  int GetPath() const { return m_path; }
  int GetCurrentStep() const { return m_currentStep; }
  // The page of the current step; null while none is shown.
  CSafetySignPageBase* CurrentPage() const;

  // --- templates ---
  // Lets the user pick a saved template and opens it: step 2 of its path, or step 1 on failure.
  void LoadUserTemplate();
  // 1 when the template was loaded, read back and applied.
  int OpenTemplate(const std::u16string& fileName, const std::u16string& folder);
  // 1 saved, 2 cancelled, -1 failed (after saying why).
  int SaveUserTemplate();

  // --- the sign ---
  // The builder's setters and read-back operations; a page redraws the preview after each change.
  SafetySignBuilder& Builder() { return m_builder; }
  const SafetySignState& State() const { return m_builder.m_state; }
  // The template's cut size (width, height in 0.1 mm); 0 without a document.
  int GetTemplateCutSize(int* width, int* height) const;
  // Leaves the finished sign in the document and ends with IDOK; 0 when there is none.
  int FinishWizard();

  // --- panels and preview ---
  void RefreshPanels(int path, int step);
  void DrawPreview();
  void EnableStepButtons(int path);
  void CheckStepButtons(int step);
  void DrawHeaderPanel(int path, int step);
  void DrawPreviewPanel(int path, int step);
  void DrawDimensionsPanel(int path, int step);
  void OnBackgroundSelected();
  // The picture index of the header for the path and step (0..9, 9: no category).
  int HeaderPictureIndex(int path, int step) const;
  int ChosenBackground() const { return m_chosenBackground; }
  const std::map<int, PreviewBackgroundEntry>& Backgrounds() const { return m_backgrounds; }
  const CCustomCheckButton& StepButton(int step) const { return m_stepButtons[std::size_t(step - 1)]; }
  // The bitmaps the panels show now: header, placeholder.
  unsigned HeaderBitmap() const { return m_headerBitmap; }
  unsigned PlaceholderBitmap() const { return m_placeholderBitmap; }

  // Paints the preview of the result document into `surface` (the preview pane's client area).
  void PaintPreview(plat::PaintSurface& surface);
  void PaintDimensions(plat::PaintSurface& surface);
  void DrawBackgroundPicture(plat::Dc& dc, const plat::Rect& rect);
  static void DrawPreviewBackground(plat::Dc& dc, int width, int height, COLORREF colour);
  // The preview's rectangle inside the pane (a twentieth in from each edge), and the label's
  // extent in it with its aspect kept.
  static plat::Rect PreviewInnerRect(const plat::Rect& pane);
  static plat::Size PreviewViewport(const plat::Rect& inner, int width, int height);

 private:
  void LoadPreviewBackgrounds();
  void SetupStepButtons();
  void DestroyAllPages();
  std::intptr_t OnFreeRetiredPages(std::uintptr_t, std::intptr_t);
  int CreateStepPage(const SafetyStepEntry& entry);
  void SizeToControl(unsigned picture, unsigned sizing);
  bool CanClose();

  SafetySignBuilder m_builder{nullptr};
  int m_path = kStartPath;
  int m_currentStep = 1;
  std::map<int, SafetyStepEntry> m_steps;
  std::array<CCustomCheckButton, 7> m_stepButtons;
  std::array<std::unique_ptr<CSafetySignPageBase>, 11> m_pages;  // by page kind - 1
  // Pages whose windows are gone, kept until the handler that changed the step has returned.
  std::vector<std::unique_ptr<CSafetySignPageBase>> m_retiredPages;
  CCustomButton m_hiddenButton;
  std::map<int, PreviewBackgroundEntry> m_backgrounds;
  int m_chosenBackground = 0;
  unsigned m_headerBitmap = 0, m_placeholderBitmap = 0;
};
