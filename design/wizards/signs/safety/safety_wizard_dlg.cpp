// The safety-sign wizard's frame: steps, pages, templates and the panels beside the page.
#include "design/wizards/signs/safety/safety_wizard_dlg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "design/shell/command_log.h"
#include "design/document/dialogs/template_preview.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/safety/safety_template_dlgs.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/gdi/dib.h"
#include "platform/imaging/picture_file.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Frees the pages a step change retired (posted to the wizard itself).
constexpr unsigned kMsgFreeRetiredPages = plat::WM_APP + 1;

// The step buttons' looks: unchecked, checked, disabled, with each step's pictures.
constexpr unsigned kStepBitmaps[3][7] = {{414, 416, 418, 420, 422, 424, 426},
                                         {415, 417, 419, 421, 423, 425, 427},
                                         {428, 429, 430, 431, 432, 433, 434}};
// The category pictures by category code (symbol 0..4, marking 5..8, 9 none), the placeholders.
constexpr unsigned kCategoryBitmaps[10] = {445, 446, 452, 453, 454, 455, 456, 457, 458, 444};
constexpr unsigned kPlaceholderBitmaps[2] = {447, 448};
constexpr unsigned kBackgroundBitmaps[8] = {406, 407, 408, 409, 410, 411, 412, 467};

ButtonTextStyle FrameLook(COLORREF text, COLORREF fill, unsigned bitmap, unsigned format) {
  ButtonTextStyle style;
  style.font.lfHeight = 18;
  style.font.lfWeight = 600;
  style.font.SetFaceName(u"メイリオ");
  style.format = format;
  style.textColor = text;
  style.background = fill;
  style.bitmapId = bitmap;
  return style;
}

// The page kinds of steps 1..7 by path (symbol, marking), with their dialogs.
struct StepPage {
  int kind;
  unsigned dialog;
};
constexpr StepPage kSymbolSteps[7] = {{kSafetySymbolOpenPage, 2534},       {kSafetySymbolLayoutSizePage, 2536},
                                      {kSafetySymbolOutlinePage, 2541},    {kSafetySymbolMainTextPage, 2535},
                                      {kSafetySymbolSubTextPage, 2543},    {kSafetySymbolHeaderFooterPage, 2544},
                                      {kSafetySavePage, 2545}};
// Steps 3, 5 and 6 have no page on this path, so Next goes from 2 to 4 and from 4 to 7, and Back
// returns the same way.
constexpr StepPage kMarkingSteps[7] = {{kSafetyMarkingOpenPage, 2539}, {kSafetyMarkingLayoutSizePage, 2540},
                                       {kSafetyNoPage, 0},             {kSafetyMarkingMainTextPage, 2542},
                                       {kSafetyNoPage, 0},             {kSafetyNoPage, 0},
                                       {kSafetySavePage, 2545}};
constexpr StepPage kStartStep = {kSafetyStartPage, 2537};

}  // namespace

CSafetyWizardDlg::CSafetyWizardDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {
  // Makes the table entries for steps 0 to 7, which the later lookups rely on; step 0 is the start
  // page and has no button.
  for (int step = 0; step <= 7; ++step) m_steps[step].button = step == 0 ? nullptr : &m_stepButtons[std::size_t(step - 1)];
  ConfigureSteps(kStartPath, m_builder.m_state);
}

CSafetyWizardDlg::~CSafetyWizardDlg() { DestroyAllPages(); }

const plat::CommandMap& CSafetyWizardDlg::GetCommandMap() const {
  using D = CSafetyWizardDlg;
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), [] {
    std::vector<plat::CommandMap::Entry> entries = {plat::on::Control(kStepButtonIds[0], plat::BN_CLICKED, &D::OnStep1)};
    static constexpr void (D::*kSteps[6])() = {&D::OnStep2, &D::OnStep3, &D::OnStep4, &D::OnStep5, &D::OnStep6, &D::OnStep7};
    for (std::size_t i = 0; i < 6; ++i) entries.push_back(plat::on::Control(kStepButtonIds[i + 1], plat::BN_CLICKED, kSteps[i]));
    for (unsigned id = IDC_BACKGROUND_FIRST; id < IDC_BACKGROUND_FIRST + 8; ++id)
      entries.push_back(plat::on::Control(id, plat::BN_CLICKED, &D::OnBackgroundSelected));
    entries.push_back(plat::on::Message(kMsgFreeRetiredPages, &D::OnFreeRetiredPages));
    return entries;
  }());
  return map;
}

int CSafetyWizardDlg::SetResultDocument(CTavikDoc* doc) {
  if (doc == nullptr) return 0;
  m_builder.m_pResultDocument = doc;
  return 1;
}

bool CSafetyWizardDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetBackgroundColor(kLight);
  for (unsigned id : kDarkCaptions)
    if (plat::Control* c = GetDlgItem(id)) {
      c->SetBackgroundColor(kDark);
      c->SetTextColor(0xFFFFFF);
    }
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& s) { PaintPreview(s); });
  if (auto* panel = Item<plat::StaticControl>(IDC_DIMENSIONS))
    panel->SetPainter([this](plat::PaintSurface& s) { PaintDimensions(s); });
  LoadPreviewBackgrounds();
  SetupStepButtons();
  CheckRadioButton(IDC_BACKGROUND_FIRST, IDC_BACKGROUND_FIRST + 7, IDC_BACKGROUND_FIRST + unsigned(m_chosenBackground));
  ShowStartStep();
  return true;
}

// Without a valid sign the dialog stays open. FinishWizard calls this last, after the builder has
// done its part.
void CSafetyWizardDlg::OnOK() {
  if (State().IsValid()) EndDialog(plat::IDOK);
}

// Steps 0 and 1 close without a question. Yes closes only when SaveUserTemplate returns 1, so
// cancelling the save dialog, which gives 2, keeps the wizard open; No closes without saving.
bool CSafetyWizardDlg::CanClose() {
  if (m_currentStep == 0 || m_currentStep == 1) return true;
  const int answer = plat::MessageBoxById(kMsgCloseWizard, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
  if (answer == plat::IDCANCEL) return false;
  if (answer == plat::IDYES && SaveUserTemplate() != 1) return false;
  return true;
}

void CSafetyWizardDlg::OnCancel() {
  if (CanClose()) EndDialog(plat::IDCANCEL);
}

bool CSafetyWizardDlg::OnClose() {
  OnCancel();
  // False in both cases: OnCancel has already ended the dialog if it may close.
  return false;
}

// Takes Enter and Escape out of the dialog's standard handling, which would turn them into OK and
// Cancel.
bool CSafetyWizardDlg::PreTranslateKey(int virtualKey) {
  return virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE;
}

// --- steps ---

int CSafetyWizardDlg::ConfigureSteps(int path, const SafetySignState& state) {
  // Rebuilds the whole table from the path and the state, so it has to run again after either
  // changes. The start step is the same on both paths.
  m_steps[0].pageKind = kStartStep.kind;
  m_steps[0].dialogId = kStartStep.dialog;
  for (int step = 1; step <= 7; ++step) {
    SafetyStepEntry& entry = m_steps[step];
    StepPage page{kSafetyNoPage, 0};
    if (path == kSymbolPath) page = kSymbolSteps[step - 1];
    if (path == kMarkingPath) page = kMarkingSteps[step - 1];
    // The first main and sub-text lines exist only where the template's name gives them.
    if (path == kSymbolPath && step == 4 && !state.Item(kSafetyMainText1)->m_enabled) page = {kSafetyNoPage, 0};
    // A symbol template with main text and no sub text therefore goes from step 4 straight to step
    // 6.
    if (path == kSymbolPath && step == 5 && !state.Item(kSafetySubText1)->m_enabled) page = {kSafetyNoPage, 0};
    entry.pageKind = page.kind;
    entry.dialogId = page.dialog;
  }
  return 1;
}

// A kind without a maker gives null, which CreateStepPage answers with 0.
std::unique_ptr<CSafetySignPageBase> CSafetyWizardDlg::CreatePage(int kind) {
  const auto& makers = SafetyPageMakers();
  const auto it = makers.find(kind);
  return it == makers.end() ? nullptr : it->second();
}

// A page's own button (Next, Back, a path choice) changes the step while its handler runs: the
// page's window goes now, its object once the handler has returned to the message loop.
void CSafetyWizardDlg::DestroyAllPages() {
  for (auto& page : m_pages)
    if (page) {
      page->DestroyWindow();
      // The move leaves the slot null, so CurrentPage finds no page until CreateStepPage fills a
      // slot.
      m_retiredPages.push_back(std::move(page));
    }
  if (!m_retiredPages.empty()) PostMessage(kMsgFreeRetiredPages);
}

std::intptr_t CSafetyWizardDlg::OnFreeRetiredPages(std::uintptr_t, std::intptr_t) {
  // One message may free the pages of several step changes; the message of a later change then
  // finds an empty list.
  m_retiredPages.clear();
  return 0;
}

CSafetySignPageBase* CSafetyWizardDlg::CurrentPage() const {
  const auto it = m_steps.find(m_currentStep);
  if (it == m_steps.end() || !it->second.Offered()) return nullptr;
  // Page kinds count from 1 and slots from 0. The result is null too when the step's page could
  // not be made.
  return m_pages[std::size_t(it->second.pageKind - 1)].get();
}

int CSafetyWizardDlg::ShowStep(int path, int step) {
  const auto found = m_steps.find(step);
  if (found == m_steps.end()) return 0;
  DestroyAllPages();
  const int oldPath = m_path;
  m_path = path;
  m_currentStep = step;
  // A caller that stays on the same path must have called ConfigureSteps itself when the state
  // changed, as OpenTemplate does. The entry found above is the table's own, so it shows what is
  // written here.
  if (path != oldPath) ConfigureSteps(path, m_builder.m_state);
  const int shown = CreateStepPage(found->second);
  // The panels and step buttons follow the step even when its page cannot be made.
  RefreshPanels(path, step);
  return shown;
}

int CSafetyWizardDlg::CreateStepPage(const SafetyStepEntry& entry) {
  if (!entry.Offered()) return 0;
  std::unique_ptr<CSafetySignPageBase>& slot = m_pages[std::size_t(entry.pageKind - 1)];
  slot = CreatePage(entry.pageKind);
  if (!slot) return 0;
  // The frame has to be set before the window is made: the pages read the sign through m_pWizard
  // when they fill their controls.
  slot->SetWizard(this);
  slot->SetWizardState(m_builder.m_state);
  if (!slot->CreateChild(GetDlgItem(IDC_PAGE_AREA))) {
    // A page without a window is not kept, so CurrentPage does not return it.
    slot.reset();
    return 0;
  }
  // Just the page's own size is used from this rectangle; its place becomes the corner of the page
  // area.
  const plat::Rect at = slot->GetWindowRect();
  slot->MoveWindow({0, 0, at.Width(), at.Height()}, false);
  slot->ShowWindow(plat::SW_SHOW);
  return 1;
}

void CSafetyWizardDlg::ShowNextStep() {
  for (const auto& [key, entry] : m_steps)
    if (key > m_currentStep && entry.Offered()) {
      ShowStep(m_path, key);
      // Needed because ShowStep has moved m_currentStep: going on would open each later offered
      // step in turn and end at the last.
      return;
    }
}

void CSafetyWizardDlg::ShowPreviousStep() {
  // Walks the table backwards, so the nearest lower step with a page is taken; from marking step 7
  // that is step 4.
  for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
    if (it->first < m_currentStep && it->second.Offered()) {
      ShowStep(m_path, it->first);
      return;
    }
}

void CSafetyWizardDlg::OnStep1() {
  // The order of the tests matters: at steps 0 and 1 the question is not asked, and a result of 2
  // from it means the user stays.
  if (m_currentStep == 0 || m_currentStep == 1 || ConfirmLeaveTemplate() == 2) {
    RefreshCurrent();
    return;
  }
  ShowStep(m_path, 1);
}

int CSafetyWizardDlg::ConfirmLeaveTemplate() {
  // Cancel and a save that did not succeed both give 2, so the caller has one value to test. In
  // the other cases the state has been reset by the time the answer is returned, and the chosen
  // sign is gone.
  const int answer = plat::MessageBoxById(kMsgLeaveTemplate, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
  if (answer == plat::IDCANCEL) return 2;
  if (answer == plat::IDYES && SaveUserTemplate() != 1) return 2;
  m_builder.m_state.Reset();
  return answer;
}

// --- templates ---

void CSafetyWizardDlg::LoadUserTemplate() {
  CSafetySignTemplateOpenDlg dlg(this);
  dlg.m_rootFolder = plat::ToFileSystemPath(theApp().m_safetySignTemplateFolder);
  dlg.m_pWorkDocument = GetResultDocument();
  if (dlg.DoModal() != plat::IDOK) return;
  const std::u16string folder =
      plat::FromFileSystemPath(dlg.m_rootFolder) + u"\\" + dlg.m_selectedGroup;
  const std::u16string& fileName = dlg.m_selectedFileName;
  const int path = WizardPathOfName(fileName);
  // A name with no known category is refused here, before the state or the pages are touched, so
  // the current sign remains.
  if (path != kSymbolPath && path != kMarkingPath) {
    plat::MessageBoxById(kMsgNotSafetyTemplate, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  // Set before OpenTemplate, which configures the steps for m_path. ShowStep then sees no change
  // of path and leaves the table alone.
  m_path = path;
  DestroyAllPages();
  ConfigureSteps(path, m_builder.m_state);
  // OpenTemplate restores the state it finds on entry, so after a refusal the sign is this empty
  // one and not the earlier sign.
  m_builder.m_state.Reset();
  if (OpenTemplate(fileName, folder) != 1) {
    m_builder.m_state.Reset();
    ShowStep(path, 1);
    return;
  }
  ShowStep(path, 2);
}

int CSafetyWizardDlg::OpenTemplate(const std::u16string& fileName, const std::u16string& folder) {
  // A template that does not open is not chosen: the answers go back to what they were, so that
  // Next and the later steps stay closed and Place cannot put the refused sign into the label.
  const SafetySignState before = m_builder.m_state;
  if (m_builder.OpenTemplate(fileName, folder) != 1) {
    m_builder.m_state = before;
    ConfigureSteps(m_path, m_builder.m_state);
    RefreshCurrent();
    return 0;
  }
  RefreshCurrent();
  // Runs after the builder has opened the template, because steps 4 and 5 depend on the enabled
  // flags of the new sign.
  return ConfigureSteps(m_path, m_builder.m_state);
}

int CSafetyWizardDlg::SaveUserTemplate() {
  CSafetySignTemplateSaveDlg dlg(this);
  dlg.m_rootFolder = plat::ToFileSystemPath(theApp().m_safetySignTemplateFolder);
  dlg.m_tagPrefix = m_builder.GetUserTemplatePrefix();
  // A cancelled dialog gives 2 and otherwise the builder's result is passed on; callers take 1
  // alone as saved.
  if (dlg.DoModal() != plat::IDOK) return 2;
  return m_builder.SaveUserTemplate(dlg.m_rootFolder, dlg.m_resultGroup, dlg.m_resultName);
}

// --- the sign ---

int CSafetyWizardDlg::GetTemplateCutSize(int* width, int* height) const {
  if (GetResultDocument() == nullptr) return 0;
  // Goes by the sign's path and not by m_path. With neither path the sizes are not written
  // although 1 is returned, so callers set them to 0 first.
  const int path = State().IsValid() ? State().GetWizardPath() : kStartPath;
  if (path == kSymbolPath) return State().m_layout.GetSize(width, height) ? 1 : 0;
  if (path == kMarkingPath) return State().m_markingLayout.GetSize(width, height) ? 1 : 0;
  return 1;
}

int CSafetyWizardDlg::FinishWizard() {
  if (!State().IsValid()) return 0;
  theApp().m_commandLog.Write(kSafetySignCommand, State().m_templateName.GetFileName());
  CTavikDoc* doc = GetResultDocument();
  if (doc == nullptr || doc->GetObjects().empty()) return 0;
  // The builder has to report 1 before OnOK ends the dialog; each return of 0 leaves the wizard
  // open.
  if (m_builder.FinishWizard() != 1) return 0;
  OnOK();
  return 1;
}

// --- panels and preview ---

void CSafetyWizardDlg::LoadPreviewBackgrounds() {
  for (int i = 0; i < 8; ++i) {
    PreviewBackgroundEntry& entry = m_backgrounds[i];
    entry.radioControl = IDC_BACKGROUND_FIRST + unsigned(i);
    entry.radioBitmap = kBackgroundBitmaps[i];
  }
  for (auto& [index, entry] : m_backgrounds)
    if (auto* radio = Item<plat::Button>(entry.radioControl)) radio->SetBitmap(entry.radioBitmap);
  const std::filesystem::path folder = plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "BackImage";
  for (auto& [index, entry] : m_backgrounds) {
    // The files count from 01 and the table from 0: entry 0 takes backimage_01.bmp and entry 7
    // takes backimage_08.bmp.
    const std::filesystem::path file = folder / plat::ToUtf8(plat::Format(u"backimage_%02d.bmp", index + 1));
    // A missing or unreadable picture (a folder or pipe at its name too) leaves the plain
    // background colour.
    std::string read;
    if (plat::ReadRegularFile(file, read)) continue;
    const std::vector<std::uint8_t> bytes(read.begin(), read.end());
    if (auto picture = plat::DecodeBmpFile(bytes)) entry.filePicture = std::make_unique<plat::Bitmap>(picture->dib.ToBitmap());
  }
}

void CSafetyWizardDlg::SetupStepButtons() {
  for (std::size_t i = 0; i < 7; ++i) {
    CCustomCheckButton& b = m_stepButtons[i];
    // States 0, 1 and 2 follow the rows of kStepBitmaps. Colours are in COLORREF order, with blue
    // first in the hex number: 0x46A45F is red 5F, green A4, blue 46.
    b.SetStateLook(0, FrameLook(0x707070, 0xDEDEDE, kStepBitmaps[0][i], 0x18));
    b.SetStateLook(1, FrameLook(0xFFFFFF, 0x46A45F, kStepBitmaps[1][i], 0x18));
    b.SetStateLook(2, FrameLook(0xFFFFFF, 0x646464, kStepBitmaps[2][i], 0x18));
    if (auto* button = Item<plat::Button>(kStepButtonIds[i])) b.Attach(button);
  }
  m_hiddenButton.SetStateLook(CCustomButton::kNormal, FrameLook(0xFFFFFF, 0xC8C8, 451, 0x19));
  m_hiddenButton.SetStateLook(CCustomButton::kPressed, FrameLook(0xFFFFFF, 0xC800, 451, 0x19));
  m_hiddenButton.SetStateLook(CCustomButton::kHover, FrameLook(0xFFFFFF, 0x707070, 451, 0x19));
  m_hiddenButton.SetStateLook(CCustomButton::kDisabled, FrameLook(0xFFFFFF, 0x646464, 451, 0x19));
  if (auto* button = Item<plat::Button>(IDC_HIDDEN_BUTTON)) m_hiddenButton.Attach(button);
}

void CSafetyWizardDlg::RefreshPanels(int path, int step) {
  EnableStepButtons(path);
  CheckStepButtons(step);
  DrawHeaderPanel(path, step);
  DrawPreviewPanel(path, step);
  DrawDimensionsPanel(path, step);
  DrawPreview();
}

void CSafetyWizardDlg::EnableStepButtons(int path) {
  // The table lists later symbol steps before a template is open; without a valid sign their
  // buttons stay disabled all the same.
  const bool onlyFirst = path == kSymbolPath && !State().IsValid();
  for (int step = 1; step <= 7; ++step) {
    const bool enable = onlyFirst ? step == 1 : m_steps[step].Offered();
    if (plat::Control* c = GetDlgItem(kStepButtonIds[std::size_t(step - 1)])) c->EnableWindow(enable);
  }
}

void CSafetyWizardDlg::CheckStepButtons(int step) {
  // Checks the buttons up to the current step and not just its own: at step 4 buttons 1 to 4 are
  // checked, with or without a page.
  for (int key = 1; key <= 7; ++key) m_stepButtons[std::size_t(key - 1)].SetChecked(key <= step);
}

int CSafetyWizardDlg::HeaderPictureIndex(int path, int step) const {
  // Index 9 is the picture for no category. On the symbol path a sign with code 2 gives 9 at step
  // 1 and 2 from step 2 on; the clamp on the other paths keeps the index inside the ten pictures.
  const int n = State().IsValid() ? State().GetCategoryCode() : 9;
  if (path == kSymbolPath) return step > 1 && n >= 0 && n < 9 ? n : 9;
  if (path == kMarkingPath) return step < 2 ? 9 : std::clamp(n, 0, 9);
  return std::clamp(n, 0, 9);
}

void CSafetyWizardDlg::SizeToControl(unsigned picture, unsigned sizing) {
  plat::Control* target = GetDlgItem(picture);
  plat::Control* size = GetDlgItem(sizing);
  if (target == nullptr || size == nullptr) return;
  const plat::Rect at = target->GetWindowRect();
  const plat::Rect client = size->GetClientRect();
  target->MoveWindow({at.left, at.top, at.left + client.Width(), at.top + client.Height()}, true);
}

void CSafetyWizardDlg::DrawHeaderPanel(int path, int step) {
  m_headerBitmap = kCategoryBitmaps[HeaderPictureIndex(path, step)];
  if (auto* header = Item<plat::StaticControl>(IDC_HEADER)) header->SetBitmapResource(m_headerBitmap);
  SizeToControl(IDC_HEADER, IDC_HEADER_SIZE);
  if (plat::Control* hidden = GetDlgItem(IDC_HIDDEN_BUTTON)) hidden->ShowWindow(plat::SW_HIDE);
}

void CSafetyWizardDlg::DrawPreviewPanel(int path, int step) {
  m_placeholderBitmap = kPlaceholderBitmaps[path == kMarkingPath ? 1 : 0];
  if (auto* placeholder = Item<plat::StaticControl>(IDC_PLACEHOLDER)) placeholder->SetBitmapResource(m_placeholderBitmap);
  SizeToControl(IDC_PLACEHOLDER, IDC_PREVIEW);
  // On the marking path step 1 shows the placeholder even with a valid sign. The pane and the
  // placeholder get opposite settings, so they are not visible together.
  const bool preview = State().IsValid() && (path != kMarkingPath || step > 1);
  if (plat::Control* pane = GetDlgItem(IDC_PREVIEW)) pane->ShowWindow(preview ? plat::SW_SHOW : plat::SW_HIDE);
  if (plat::Control* placeholder = GetDlgItem(IDC_PLACEHOLDER))
    placeholder->ShowWindow(preview ? plat::SW_HIDE : plat::SW_SHOW);
}

void CSafetyWizardDlg::DrawDimensionsPanel(int /*path*/, int /*step*/) {
  SizeToControl(IDC_DIMENSIONS, IDC_DIMENSIONS_SIZE);
  if (plat::Control* panel = GetDlgItem(IDC_DIMENSIONS)) panel->Invalidate();
}

void CSafetyWizardDlg::DrawPreview() {
  if (!State().IsValid()) return;
  if (plat::Control* pane = GetDlgItem(IDC_PREVIEW)) pane->Invalidate();
}

void CSafetyWizardDlg::OnBackgroundSelected() {
  for (int i = 0; i < 8; ++i)
    if (IsDlgButtonChecked(IDC_BACKGROUND_FIRST + unsigned(i))) m_chosenBackground = i;
  DrawPreview();
}

void CSafetyWizardDlg::DrawBackgroundPicture(plat::Dc& dc, const plat::Rect& rect) {
  PreviewBackgroundEntry& entry = m_backgrounds[m_chosenBackground];
  if (!entry.filePicture) return;
  // StretchBlt takes the bitmap by move, so it gets a copy; the entry's own picture is kept for
  // the next paint.
  plat::Bitmap picture = *entry.filePicture;
  dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), std::move(picture), 0, 0, entry.filePicture->Width(),
                entry.filePicture->Height(), plat::SRCCOPY);
}

void CSafetyWizardDlg::DrawPreviewBackground(plat::Dc& dc, int width, int height, COLORREF colour) {
  plat::SavedDc saved(dc);
  dc.FillSolidRect(plat::Rect{0, 0, width, height}, colour);
  dc.SelectObject(plat::Brush::Null());
  // Width 0 gives a line one pixel wide whatever the mapping mode; another width would be scaled
  // with the sign.
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  dc.MoveTo(0, 0);
  dc.LineTo(width, 0);
  dc.LineTo(width, height);
  dc.LineTo(0, height);
  dc.LineTo(0, 0);
}

void CSafetyWizardDlg::PaintPreview(plat::PaintSurface& surface) {
  if (!State().IsValid()) return;
  CTavikApp& app = theApp();
  const COLORREF back = template_preview::ViewScreenColour(0, kSetBackColor);
  const COLORREF sheet = template_preview::ViewScreenColour(1, kSetSheetColor);
  const plat::Rect pane = surface.GetClientRect();
  plat::Dc& dc = surface.dc();
  surface.FillSolidRect(pane, back);
  DrawBackgroundPicture(dc, pane);
  // Zero stays in both when no size is written, and the test below then ends the paint before
  // PreviewViewport would divide by it.
  int width = 0, height = 0;
  GetTemplateCutSize(&width, &height);
  if (width < 1 || height < 1) return;
  const plat::Rect inner = PreviewInnerRect(pane);
  const plat::Size viewport = PreviewViewport(inner, width, height);
  plat::SavedDc saved(dc);
  // The mode comes first, since GDI ignores extents set in its fixed modes. After this the sign's
  // size in its own units fills the viewport, and the objects draw in their own coordinates.
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt({width, height});
  dc.SetViewportExt(viewport);
  dc.SetViewportOrg(inner.left, inner.top);
  DrawPreviewBackground(dc, width, height, sheet);
  CTavikDoc* doc = GetResultDocument();
  if (doc == nullptr) return;
  // The objects draw colour index 0 as the sheet.
  const COLORREF savedSheet = app.m_colorTable[0];
  // This table belongs to the whole application. The entry is put back after the catch, so a
  // std::exception from a drawing object does not leave the sheet colour in it.
  app.m_colorTable[0] = sheet;
  try {
    for (const auto& obj : doc->GetObjects()) {
      obj->SetOutputMode(doc->m_outputMode);
      obj->Draw(dc);
    }
  } catch (const std::exception&) {
    // An object that cannot be drawn ends this pass only.
  }
  app.m_colorTable[0] = savedSheet;
}

plat::Rect CSafetyWizardDlg::PreviewInnerRect(const plat::Rect& pane) {
  // A twentieth is left free on each side: a pane of 400 by 300 gives 360 by 270 inside.
  const int mx = pane.Width() / 20, my = pane.Height() / 20;
  return {pane.left + mx, pane.top + my, pane.right - mx, pane.bottom - my};
}

plat::Size CSafetyWizardDlg::PreviewViewport(const plat::Rect& inner, int width, int height) {
  // The longer side decides, and a square goes by the height. In 360 by 270 a sign of 200 by 100
  // gives 360 by 180, and one of 100 by 200 gives 135 by 270.
  if (width > height) return {inner.Width(), RoundDouble(double(height) / width * inner.Width())};
  return {RoundDouble(double(width) / height * inner.Height()), inner.Height()};
}

void CSafetyWizardDlg::PaintDimensions(plat::PaintSurface& surface) {
  const plat::Rect panel = surface.GetClientRect();
  plat::Dc& dc = surface.dc();
  surface.FillSolidRect(panel, kDark);
  if (m_path == kStartPath) return;
  int labelWidth = 0, labelHeight = 0, templateWidth = 0, templateHeight = 0;
  GetTemplateCutSize(&labelWidth, &labelHeight);
  State().GetTemplateSize(&templateWidth, &templateHeight);
  const std::u16string format = CTavikApp::LoadStringRes(kFormatSize);
  plat::SavedDc saved(dc);
  plat::LogFont font;
  // Nine points at 96 dots per inch: 9 * 96 / 72 = 12. The minus sign asks for the character
  // height and not the cell height.
  font.lfHeight = -plat::MulDiv(9, 96, 72);
  font.lfWeight = 400;
  font.SetFaceName(u"メイリオ");
  dc.SelectObject(plat::Font::Create(font));
  dc.SetTextColor(kLight);
  dc.SetBkMode(plat::TRANSPARENT);
  const int half = panel.Height() / 2;
  // Sizes are held in tenths of the unit shown, so 1050 becomes 105.0 before formatting. The
  // height goes first, although the size getters take the width first.
  const auto size = [&](int h, int w) { return plat::Format(format, h / 10.0, w / 10.0); };
  if (m_path == kSymbolPath) {
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, 0xFFFFFF));
    dc.MoveTo(10, half);
    dc.LineTo(panel.Width() - 10, half);
    dc.TextOut(10, 20, CTavikApp::LoadStringRes(kCaptionTemplateSize));
    dc.TextOut(180, 20, size(templateHeight, templateWidth));
    dc.TextOut(10, half + 20, CTavikApp::LoadStringRes(kCaptionLabelSize));
    dc.TextOut(180, half + 20, size(labelHeight, labelWidth));
  } else {
    dc.TextOut(10, 45, CTavikApp::LoadStringRes(kCaptionLabelSize));
    dc.TextOut(180, 45, size(labelHeight, labelWidth));
  }
}
