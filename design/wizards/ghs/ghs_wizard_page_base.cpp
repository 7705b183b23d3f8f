// The GHS wizard's page base.
#include "design/wizards/ghs/ghs_wizard_page_base.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "platform/base/text.h"

namespace {

// Gives the wizard's pages their shared fonts, button looks and navigation. The font face and
// heights are read from the string table at each request, while the weights are fixed in the code.
// Clicks on Next and Previous come in through the command map and go on to the frame in
// `m_pWizard`, which picks the step; while no frame is set they do nothing. Derived pages build on
// the versions here: they chain their command map to this one, append to the looks and call
// `SetupFonts` before setting fonts of their own.
plat::LogFont FontOf(unsigned heightString, int weight) {
  plat::LogFont font = ButtonTextStyle::DefaultFont();
  font.lfHeight = plat::ParseInt(CTavikApp::LoadStringRes(heightString));
  font.lfWeight = weight;
  font.SetFaceName(CTavikApp::LoadStringRes(CGhsWizardPageBase::kStrFontFace));
  return font;
}

}  // namespace

CGhsWizardPageBase::CGhsWizardPageBase(unsigned templateId, plat::Window* parent) : CWizardPageBase(templateId, parent) {}

const plat::CommandMap& CGhsWizardPageBase::GetCommandMap() const {
  // Built once and shared by all pages, so it can hold no state of a single page. `OnNext` and
  // `OnBack` are virtual, so these entries also reach a derived page's override.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          plat::on::Control(IDC_NEXT, plat::BN_CLICKED, &CGhsWizardPageBase::OnNext),
          plat::on::Control(IDC_PREVIOUS, plat::BN_CLICKED, &CGhsWizardPageBase::OnBack),
      });
  return map;
}

void CGhsWizardPageBase::OnNext() {
  if (m_pWizard != nullptr) m_pWizard->ShowNextStep();
}

void CGhsWizardPageBase::OnBack() {
  if (m_pWizard != nullptr) m_pWizard->ShowPreviousStep();
}

plat::LogFont CGhsWizardPageBase::Font(PageFont font) {
  switch (font) {
    case PageFont::Body: return FontOf(kStrBodyHeight, 500);
    case PageFont::Title: return FontOf(kStrTitleHeight, 600);
    case PageFont::Caption: return FontOf(kStrCaptionHeight, 600);
    case PageFont::Explanation: return FontOf(kStrExplanationHeight, 600);
    // Input has no height string of its own: it uses the caption's height and weight.
    case PageFont::Input: return FontOf(kStrCaptionHeight, 600);
  }
  return FontOf(kStrBodyHeight, 500);
}

void CGhsWizardPageBase::ApplyFont(unsigned id, PageFont font) {
  if (plat::Control* c = GetDlgItem(id)) {
    const plat::LogFont f = Font(font);
    c->SetFont(f.lfFaceName, f.lfHeight, f.lfWeight);
  }
}

void CGhsWizardPageBase::SetupFonts() {
  const plat::LogFont body = Font(PageFont::Body);
  // The page-wide font has to come first; set after the title's, it would replace it.
  SetFont(body.lfFaceName, body.lfHeight, body.lfWeight);
  ApplyFont(IDC_TITLE, PageFont::Title);
}

plat::LogFont CGhsWizardPageBase::ButtonFont() const { return FontOf(kStrButtonHeight, 600); }

std::vector<PageButtonLooks> CGhsWizardPageBase::ButtonLooks() const {
  // Each row: hot, released, pressed, disabled.
  return {
      {IDC_RECOMMENDED, {0xFFFFFF, 0x000000, 665}, {0x46A45F, 0xDEDEDE, 666}, {0xFFFFFF, 0x000000, 665}, {0x969696, 0x646464, 666}},
      {IDC_PREVIOUS, {0xFFFFFF, 0x707070, 652}, {0x707070, 0x00C8C8, 650}, {0x707070, 0x00C800, 650}, {0xDEDEDE, 0x646464, 651}},
      {IDC_NEXT, {0xFFFFFF, 0x707070, 655}, {0x707070, 0x00C8C8, 653}, {0x707070, 0x00C800, 653}, {0xDEDEDE, 0x646464, 654}},
      {IDC_APPLY, {0xFFFFFF, 0x707070, 682}, {0x707070, 0x00C8C8, 684}, {0x707070, 0x00C800, 684}, {0xDEDEDE, 0x646464, 683}},
  };
}
