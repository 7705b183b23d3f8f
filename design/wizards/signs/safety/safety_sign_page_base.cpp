// The safety-sign wizard's page base.
#include "design/wizards/signs/safety/safety_sign_page_base.h"

#include <filesystem>
#include <system_error>

#include "design/shell/tavik_app.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"

namespace {
constexpr char16_t kPageFontFace[] = u"メイリオ";
}  // namespace

CSafetySignPageBase::CSafetySignPageBase(unsigned templateId, plat::Window* parent) : CWizardPageBase(templateId, parent) {}

const plat::CommandMap& CSafetySignPageBase::GetCommandMap() const {
  using B = CSafetySignPageBase;
  // Built once and shared by all pages. The entries point to virtual methods, so a page that
  // overrides OnNext, OnBack or OnRecommendedSettings needs no map entry of its own.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(),
                                    {
                                        plat::on::Control(IDC_NEXT, plat::BN_CLICKED, &B::OnNext),
                                        plat::on::Control(IDC_BACK, plat::BN_CLICKED, &B::OnBack),
                                        plat::on::Control(IDC_RECOMMENDED, plat::BN_CLICKED, &B::OnRecommendedSettings),
                                    });
  return map;
}

void CSafetySignPageBase::OnNext() {
  // The step change can destroy this page, so an override must not touch its members after this
  // call.
  if (m_pWizard != nullptr) m_pWizard->ShowNextStep();
}

void CSafetySignPageBase::OnBack() {
  if (m_pWizard != nullptr) m_pWizard->ShowPreviousStep();
}

void CSafetySignPageBase::SetupFonts() {
  // The body font reaches every child, the title included, so the title's own font has to be set
  // afterwards.
  SetFont(kPageFontFace, kBodyFontHeight, kBodyFontWeight);
  if (plat::Control* title = GetDlgItem(IDC_TITLE)) title->SetFont(kPageFontFace, kTitleFontHeight, kTitleFontWeight);
}

void CSafetySignPageBase::SetPageToolTips(std::initializer_list<std::pair<unsigned, unsigned>> pairs) {
  // A control listed twice keeps the later string.
  for (const auto& [control, string] : pairs) m_toolTips[control] = CTavikApp::LoadStringRes(string);
  ApplyToolTips();
}

void CSafetySignPageBase::ApplyCaptionFont(unsigned controlId) {
  if (plat::Control* c = GetDlgItem(controlId)) c->SetFont(kPageFontFace, kCaptionFontHeight, kCaptionFontWeight);
}

bool EnterSafetySignFolder() {
  const std::filesystem::path folder =
      plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "Templates";
  std::error_code ec;
  // Changes the directory for the whole process, so relative paths everywhere resolve differently
  // afterwards. The error code form reports a missing folder through the result instead of
  // throwing.
  std::filesystem::current_path(folder, ec);
  return !ec;
}
