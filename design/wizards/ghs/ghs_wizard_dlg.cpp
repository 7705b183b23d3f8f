// The GHS label wizard's frame.
#include "design/wizards/ghs/ghs_wizard_dlg.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "design/document/dialogs/template_preview.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/common/user_template_open_dlg.h"
#include "design/wizards/common/user_template_save_dlg.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/ghs_wizard_evocation_page.h"
#include "design/wizards/ghs/ghs_wizard_open_page.h"
#include "design/wizards/ghs/ghs_wizard_save_page.h"
#include "design/wizards/ghs/ghs_wizard_size_page.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "design/wizards/ghs/ghs_wizard_symbol_page.h"
#include "design/wizards/ghs/ghs_wizard_text_pages.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kGhsWizardCommand = 33087;
constexpr unsigned kStrStepHeight = 44812;
constexpr unsigned kStrHiddenButtonHeight = 44811;

template <class Page>
std::unique_ptr<CGhsWizardPageBase> MakePage() {
  return std::make_unique<Page>();
}

// The pages by page kind (1 start ... 11 preview/save/insert, as the step table names them).
const std::map<int, std::unique_ptr<CGhsWizardPageBase> (*)()>& PageMakers() {
  static const std::map<int, std::unique_ptr<CGhsWizardPageBase> (*)()> makers = {
      {1, MakePage<CGhsWizardStartPage>},
      {2, MakePage<CGhsWizardOpenPage>},
      {3, MakePage<CGhsWizardSizePage>},
      {4, MakePage<CGhsWizardNamePage>},
      {5, MakePage<CGhsWizardSymbolPage>},
      {6, MakePage<CGhsWizardEvocationPage>},
      {7, MakePage<CGhsWizardHarmfulnessPage>},
      {8, MakePage<CGhsWizardCautionPage>},
      {9, MakePage<CGhsWizardSupplierPage>},
      {10, MakePage<CGhsWizardRemarksPage>},
      {11, MakePage<CGhsWizardSavePage>},
  };
  return makers;
}

// A look of the frame's buttons: the page font's face, bold, at the height string `heightString`
// gives.
ButtonTextStyle FrameButtonLook(COLORREF text, COLORREF fill, unsigned bitmap, unsigned heightString = kStrStepHeight,
                                unsigned format = 26) {
  ButtonTextStyle style;
  style.font = CGhsWizardPageBase::Font(CGhsWizardPageBase::PageFont::Body);
  style.font.lfHeight = plat::ParseInt(CTavikApp::LoadStringRes(heightString));
  style.font.lfWeight = 600;
  style.format = format;
  style.textColor = text;
  style.background = fill;
  style.bitmapId = bitmap;
  return style;
}

// The picture stretched over the whole control, as the header and the placeholder are shown.
void PaintStretched(plat::PaintSurface& surface, const plat::Bitmap& picture) {
  if (picture.IsNull()) return;
  const plat::Rect client = surface.GetClientRect();
  plat::Dc memory = plat::Dc::CreateCompatibleDc(&surface.dc());
  memory.SelectObject(picture);
  surface.dc().StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, picture.Width(), picture.Height(),
                          plat::SRCCOPY);
}

int RoundDouble(double v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

}  // namespace

CGhsWizardDlg::CGhsWizardDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {
  m_steps.ConfigureSteps(true, m_builder.m_state);
}

CGhsWizardDlg::~CGhsWizardDlg() {
  DestroyAllPages();
  m_retiredPage.reset();
}

bool CGhsWizardDlg::SetResultDocument(CTavikDoc* doc) {
  if (doc == nullptr) return false;
  m_builder.m_pResultDocument = doc;
  return true;
}

const plat::CommandMap& CGhsWizardDlg::GetCommandMap() const {
  using D = CGhsWizardDlg;
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::ControlRange(IDC_FIRST_STEP_BUTTON, IDC_FIRST_STEP_BUTTON + 9, plat::BN_CLICKED, &D::OnStepButtonClicked),
      });
  return map;
}

bool CGhsWizardDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetBackgroundColor(kLight);
  m_headerPicture = plat::LoadBitmapResource(IDB_HEADER);
  if (IsGhsEnglishInterface()) m_placeholderPicture = plat::LoadBitmapResource(IDB_PLACEHOLDER);
  SetupStepButtons();
  SetupHiddenButton();
  if (auto* header = Item<plat::StaticControl>(IDC_HEADER))
    header->SetPainter([this](plat::PaintSurface& s) { PaintStretched(s, m_headerPicture); });
  if (auto* placeholder = Item<plat::StaticControl>(IDC_PLACEHOLDER))
    placeholder->SetPainter([this](plat::PaintSurface& s) {
      s.FillSolidRect(s.GetClientRect(), kLight);
      PaintStretched(s, m_placeholderPicture);
    });
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& s) { PaintPreview(s); });
  if (auto* panel = Item<plat::StaticControl>(IDC_DIMENSIONS))
    panel->SetPainter([this](plat::PaintSurface& s) { PaintDimensions(s); });
  if (plat::Control* b = GetDlgItem(IDC_FIRST_STEP_BUTTON + 8)) b->SetWindowText(GetGhsText(u"Main_Button_Identifier"));
  ShowStep(true, 0);
  return true;
}

void CGhsWizardDlg::SetupStepButtons() {
  for (int n = 1; n <= 10; ++n) {
    CCustomCheckButton& b = m_stepButtons[std::size_t(n - 1)];
    b.SetStateLook(0, FrameButtonLook(0x707070, 0xDEDEDE, unsigned(598 + 3 * n)));
    b.SetStateLook(1, FrameButtonLook(0xFFFFFF, 0x46A45F, unsigned(599 + 3 * n)));
    b.SetStateLook(2, FrameButtonLook(0xFFFFFF, 0x646464, unsigned(597 + 3 * n)));
    if (auto* button = Item<plat::Button>(IDC_FIRST_STEP_BUTTON + unsigned(n - 1))) b.Attach(button);
  }
}

void CGhsWizardDlg::SetupHiddenButton() {
  const auto look = [](COLORREF fill) {
    return FrameButtonLook(0xFFFFFF, fill, IDB_HIDDEN_BUTTON, kStrHiddenButtonHeight, 25);
  };
  m_hiddenButton.SetStateLook(CCustomButton::kNormal, look(0x00C8C8));
  m_hiddenButton.SetStateLook(CCustomButton::kPressed, look(0x00C800));
  m_hiddenButton.SetStateLook(CCustomButton::kHover, look(0x707070));
  m_hiddenButton.SetStateLook(CCustomButton::kDisabled, look(0x646464));
  if (auto* button = Item<plat::Button>(IDC_HIDDEN_BUTTON)) m_hiddenButton.Attach(button);
}

std::unique_ptr<CGhsWizardPageBase> CGhsWizardDlg::CreatePage(int kind) const {
  const auto maker = PageMakers().find(kind);
  return maker != PageMakers().end() ? maker->second() : nullptr;
}

void CGhsWizardDlg::DestroyAllPages() {
  if (!m_page) return;
  m_page->DestroyWindow();
  // A page's own button may have asked for the step change: the page object outlives its handler
  // until the next change.
  m_retiredPage = std::move(m_page);
}

int CGhsWizardDlg::ShowStep(bool startMode, int step) {
  if (step < 0 || step >= GhsWizardSteps::kStepCount) return 0;
  DestroyAllPages();
  const bool wasStartMode = m_builder.m_bStartMode;
  m_builder.m_bStartMode = startMode;
  m_currentStep = step;
  if (wasStartMode != startMode) m_steps.ConfigureSteps(startMode, m_builder.m_state);
  const GhsStepEntry& entry = m_steps.Entry(step);
  if (!entry.m_bOffered) return 0;
  m_page = CreatePage(entry.m_nPageKind);
  if (!m_page) return 0;
  m_page->SetWizard(this);
  if (!m_page->CreateChild(GetDlgItem(IDC_PAGE_AREA))) {
    m_page.reset();
    return 0;
  }
  m_page->ShowWindow(plat::SW_SHOW);
  RefreshPanels(startMode, step);
  return 1;
}

bool CGhsWizardDlg::HasPage(int step) const {
  const GhsStepEntry& entry = m_steps.Entry(step);
  return entry.m_bOffered && PageMakers().contains(entry.m_nPageKind);
}

void CGhsWizardDlg::ShowNextStep() {
  int next = m_steps.NextStep(m_currentStep);
  while (next >= 0 && !HasPage(next)) next = m_steps.NextStep(next);
  if (next >= 0) ShowStep(m_builder.m_bStartMode, next);
}

void CGhsWizardDlg::ShowPreviousStep() {
  int previous = m_steps.PreviousStep(m_currentStep);
  while (previous >= 0 && !HasPage(previous)) previous = m_steps.PreviousStep(previous);
  if (previous >= 0) ShowStep(m_builder.m_bStartMode, previous);
}

void CGhsWizardDlg::StartNewLabel() { ShowStep(false, 1); }

void CGhsWizardDlg::RefreshCurrent() { RefreshPanels(m_builder.m_bStartMode, m_currentStep); }

void CGhsWizardDlg::RefreshPanels(bool startMode, int step) {
  for (int n = 1; n <= 10; ++n) {
    if (plat::Control* c = GetDlgItem(IDC_FIRST_STEP_BUTTON + unsigned(n - 1)))
      c->EnableWindow(HasPage(n) && m_steps.IsButtonEnabled(n, startMode, m_builder.m_state));
    m_stepButtons[std::size_t(n - 1)].SetChecked(GhsWizardSteps::IsButtonChecked(n, step));
  }
  // The placeholder stands where the preview goes until a template is chosen.
  const bool valid = m_builder.m_state.IsValid();
  if (plat::Control* c = GetDlgItem(IDC_PLACEHOLDER)) c->ShowWindow(valid ? plat::SW_HIDE : plat::SW_SHOW);
  if (plat::Control* c = GetDlgItem(IDC_PREVIEW)) c->ShowWindow(valid ? plat::SW_SHOW : plat::SW_HIDE);
  if (plat::Control* c = GetDlgItem(IDC_DIMENSIONS)) c->Invalidate();
  UpdatePreview();
}

void CGhsWizardDlg::OnStepButtonClicked(unsigned id) { OnStepButton(int(id - IDC_FIRST_STEP_BUTTON) + 1); }

void CGhsWizardDlg::OnStepButton(int step) {
  if (step == 1 && (m_currentStep <= 1 || ConfirmLeaveTemplate() == 2)) {
    RefreshCurrent();
    return;
  }
  ShowStep(m_builder.m_bStartMode, step);
}

int CGhsWizardDlg::ConfirmLeaveTemplate() {
  const int answer = plat::MessageBoxById(kMsgLeaveTemplate, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
  if (answer == plat::IDCANCEL) return 2;
  if (answer == plat::IDYES && SaveUserTemplate() != 1) return 2;
  m_builder.m_state.Reset();
  return answer;
}

plat::Size CGhsWizardDlg::LabelSize() const {
  int w = 0, h = 0;
  m_builder.GetLayoutSize(&w, &h);
  return {w, h};
}

int CGhsWizardDlg::UpdatePreview() {
  if (!m_builder.m_state.IsValid()) return 0;
  if (plat::Control* c = GetDlgItem(IDC_PREVIEW)) c->Invalidate();
  return 1;
}

void CGhsWizardDlg::PaintPreview(plat::PaintSurface& surface) {
  const plat::Rect client = surface.GetClientRect();
  surface.FillSolidRect(client, template_preview::ViewScreenColour(0, kSetBackColor));
  const CTavikDoc* doc = m_builder.m_pResultDocument;
  const plat::Size size = LabelSize();
  if (!m_builder.m_state.IsValid() || doc == nullptr || size.cx <= 0 || size.cy <= 0) return;
  const plat::Rect inner{client.left + client.Width() / 20, client.top + client.Height() / 20,
                         client.right - client.Width() / 20, client.bottom - client.Height() / 20};
  const int W = inner.Width(), H = inner.Height(), w = size.cx, h = size.cy;
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  dc.SetWindowOrg(0, 0);
  // The label keeps its aspect ratio in the pane.
  if (double(H) / h > double(W) / w) dc.SetViewportExt(W, std::max(1, RoundDouble(double(W) * h / w)));
  else dc.SetViewportExt(std::max(1, RoundDouble(double(H) * w / h)), H);
  dc.SetViewportOrg(inner.left, inner.top);
  const COLORREF sheet = template_preview::ViewScreenColour(1, kSetSheetColor);
  dc.SelectObject(plat::Brush::Solid(sheet));
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  dc.Rectangle(0, 0, w, h);
  CTavikApp& app = theApp();
  const COLORREF savedBack = app.m_colorTable[0];
  app.m_colorTable[0] = sheet;
  try {
    for (const auto& obj : doc->GetObjects()) {
      obj->SetOutputMode(doc->m_outputMode);
      obj->Draw(dc);
    }
  } catch (const std::exception&) {
    // An object that cannot be drawn ends the preview there; the wizard goes on.
  }
  app.m_colorTable[0] = savedBack;
}

void CGhsWizardDlg::PaintDimensions(plat::PaintSurface& surface) {
  const plat::Rect client = surface.GetClientRect();
  surface.FillSolidRect(client, kDark);
  if (m_builder.m_bStartMode) return;
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, 0xFFFFFF));
  dc.MoveTo(10, client.Height() / 2);
  dc.LineTo(client.Width() - 10, client.Height() / 2);
  plat::LogFont font = CGhsWizardPageBase::Font(CGhsWizardPageBase::PageFont::Body);
  font.lfHeight = -12;  // 9 points on the screen
  font.lfWeight = 400;
  dc.SelectObject(plat::Font::Create(font));
  dc.SetTextColor(kLight);
  dc.SetBkMode(plat::TRANSPARENT);
  int tw = 0, th = 0;
  m_builder.m_state.GetLabelSize(&tw, &th);
  const plat::Size now = LabelSize();
  const std::u16string format = CTavikApp::LoadStringRes(kStrDimensions);
  const auto sizeText = [&](int w, int h) {
    return plat::Format(format, double(CTavikApp::TenthMmToInch(h)), double(CTavikApp::TenthMmToInch(w)));
  };
  // A size that does not fit after its caption moves left so that it ends inside the panel.
  const auto sizeAt = [&](int y, const std::u16string& text) {
    dc.TextOut(std::max(10, std::min(180, client.Width() - 10 - dc.GetTextExtent(text).cx)), y, text);
  };
  dc.TextOut(10, 20, CTavikApp::LoadStringRes(kStrDefaultDimensions));
  sizeAt(20, sizeText(tw, th));
  dc.TextOut(10, client.Height() / 2 + 20, CTavikApp::LoadStringRes(kStrLabelDimensions));
  sizeAt(client.Height() / 2 + 20, sizeText(now.cx, now.cy));
}

void CGhsWizardDlg::OnOK() {
  UpdateData(true);
  if (m_builder.m_state.IsValid()) EndDialog(plat::IDOK);
}

void CGhsWizardDlg::OnCancel() {
  if (m_currentStep >= 2) {
    const int answer = plat::MessageBoxById(kMsgCloseQuestion, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
    if (answer == plat::IDCANCEL) return;
    if (answer == plat::IDYES && SaveUserTemplate() != 1) return;
  }
  EndDialog(plat::IDCANCEL);
}

bool CGhsWizardDlg::PreTranslateKey(int virtualKey) {
  return virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE;
}

void CGhsWizardDlg::LoadUserTemplate() {
  CGhsWizardTemplateOpenDlg dialog;
  dialog.m_rootFolder = plat::ToFileSystemPath(theApp().m_ghsTemplateFolder);
  dialog.m_pWorkDocument = m_builder.m_pResultDocument;
  if (dialog.DoModal() != plat::IDOK) return;
  if (dialog.m_selectedFileName.empty()) {
    plat::MessageBoxById(kMsgNotTemplate, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    return;
  }
  DestroyAllPages();
  m_builder.m_bStartMode = false;
  m_steps.ConfigureSteps(false, m_builder.m_state);
  const std::u16string folder =
      plat::FromFileSystemPath(dialog.m_rootFolder / plat::ToFileSystemPath(dialog.m_selectedGroup));
  m_builder.m_state.Reset();
  if (OpenTemplate(dialog.m_selectedFileName, folder) == 1) {
    ShowStep(false, 2);
    return;
  }
  m_builder.m_state.Reset();
  m_steps.ConfigureSteps(false, m_builder.m_state);
  ShowStep(false, 1);
}

int CGhsWizardDlg::OpenTemplate(const std::u16string& fileName, const std::u16string& folder) {
  // A template that does not open is not chosen: the answers go back to what they were, so that
  // no step opens on it and Insert cannot leave it in the label.
  const GhsLabelState before = m_builder.m_state;
  const int opened = m_builder.OpenTemplate(fileName, folder);
  if (opened != 1) m_builder.m_state = before;
  RefreshCurrent();
  m_steps.ConfigureSteps(m_builder.m_bStartMode, m_builder.m_state);
  if (opened != 1) return 0;
  RefreshCurrent();
  return 1;
}

int CGhsWizardDlg::SaveUserTemplate() {
  CGhsWizardTemplateSaveDlg dialog;
  dialog.m_rootFolder = plat::ToFileSystemPath(theApp().m_ghsTemplateFolder);
  dialog.m_tagPrefix = m_builder.GetUserTemplatePrefix();
  if (dialog.DoModal() != plat::IDOK) return 2;
  return m_builder.SaveUserTemplate(dialog.m_rootFolder, dialog.m_resultGroup, dialog.m_resultName);
}

int CGhsWizardDlg::DeleteHiddenObjects() {
  if (!m_builder.m_state.IsValid()) return 0;
  theApp().m_commandLog.Write(kGhsWizardCommand, m_builder.m_state.GetTemplateFileName());
  CTavikDoc* doc = m_builder.m_pResultDocument;
  if (doc == nullptr || doc->GetObjects().empty()) return 0;
  if (!m_builder.RemoveHiddenPictograms()) CTavikDoc::ShowMessage(0, plat::MB_OK, u"Faild to Delete Hide Objects.");
  OnOK();
  return 1;
}
