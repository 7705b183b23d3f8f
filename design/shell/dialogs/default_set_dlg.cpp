// The basic configuration dialog: fonts the model can print, the allowed languages and the
// start-up wizard choices, and the checks of OK.

#include "design/shell/dialogs/default_set_dlg.h"

#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/font_database.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kFirstLanguageString = 43264;  // "Japanese"; the ids follow in language order
constexpr unsigned kLanguageCount = 12;

// The first item whose text begins with `prefix`; -1 when none does.
int FindPrefix(const plat::ComboBox& list, const std::u16string& prefix) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetLBText(i).starts_with(prefix)) return i;
  return -1;
}

}  // namespace

CDefaultSetDlg::CDefaultSetDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CDefaultSetDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_BROWSE, plat::BN_CLICKED, &CDefaultSetDlg::OnBrowse),
  });
  return map;
}

void CDefaultSetDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_TEMPLATE_FOLDER, m_templateFolder);
  if (auto* wizard = Item<plat::ComboBox>(IDC_WIZARD)) {
    if (dx.saving()) m_wizardChoice = wizard->GetCurSel();
    else wizard->SetCurSel(m_wizardChoice);
  }
}

int CDefaultSetDlg::AddFontName(const std::u16string& face) {
  auto* list = Item<plat::ComboBox>(IDC_FONT);
  if (list == nullptr) return 0;
  if (list->FindStringExact(-1, face) < 0) list->AddString(face);
  return 1;
}

int CDefaultSetDlg::AddLanguageName(unsigned stringId) {
  auto* list = Item<plat::ComboBox>(IDC_LANGUAGE);
  const std::u16string name = CTavikApp::LoadStringRes(stringId);
  if (list == nullptr || name.empty()) return 0;
  if (list->FindStringExact(-1, name) < 0) list->AddString(name);
  return 1;
}

int CDefaultSetDlg::FillLanguages() {
  CTavikApp& app = theApp();
  std::uint32_t current = 0;
  app.GetRegSetting(kSetLanguage, &current);
  m_languageIds.clear();
  int currentItem = 0;
  for (unsigned id = 1; id <= kLanguageCount; ++id) {
    if (!app.m_modelInfo.IsLanguageAllowed(static_cast<int>(id))) continue;
    if (!AddLanguageName(kFirstLanguageString + id - 1)) continue;
    if (id == current) currentItem = static_cast<int>(m_languageIds.size());
    m_languageIds.push_back(id);
  }
  return currentItem;
}

bool CDefaultSetDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  CTavikApp& app = theApp();
  if (auto* fonts = Item<plat::ComboBox>(IDC_FONT)) {
    fonts->ResetContent();
    if (m_fontName.empty()) fonts->AddString(u"");
    for (const std::u16string& face : plat::FontDatabase::Instance().OfferedFaceNames(
             [&app](std::uint8_t charSet) { return app.m_modelInfo.IsCharsetAllowed(charSet); }))
      AddFontName(face);
    fonts->SetCurSel(0);
    // A stored face this machine lacks ("Consolas", the shipped default) is found under the
    // installed family that stands in for it, as every text drawn in it is.
    int found = -1;
    for (std::u16string_view name : plat::FontDatabase::ListedNames(m_fontName))
      if ((found = FindPrefix(*fonts, std::u16string(name))) >= 0) break;
    if (found >= 0) {
      fonts->SetCurSel(found);
    } else {
      plat::MessageBoxById(34005, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
      fonts->SetCurSel(-1);
    }
  }
  if (auto* languages = Item<plat::ComboBox>(IDC_LANGUAGE)) {
    languages->ResetContent();
    m_initialLanguageItem = FillLanguages();
    languages->SetCurSel(m_initialLanguageItem);
    // Nothing names a language here unless the caller does; an empty name keeps the current one.
    if (!m_languageName.empty())
      if (const int named = FindPrefix(*languages, m_languageName); named >= 0) languages->SetCurSel(named);
  }
  if (auto* wizard = Item<plat::ComboBox>(IDC_WIZARD)) {
    wizard->ResetContent();
    wizard->AddString(CTavikApp::LoadStringRes(62634));
    const bool safetySign = app.m_modelInfo.GetMD19() != 0;
    if (safetySign) wizard->AddString(CTavikApp::LoadStringRes(62635));
    wizard->AddString(CTavikApp::LoadStringRes(62636));
    std::uint32_t startup = 0;
    app.GetRegSetting(kSetWizardStartup, &startup);
    m_wizardChoice = startup == 1 ? (safetySign ? 1 : 0) : startup == 2 ? (safetySign ? 2 : 1) : 0;
    wizard->SetCurSel(m_wizardChoice);
  }
  return true;
}

void CDefaultSetDlg::OnBrowse() {
  UpdateData(true);
  const auto chosen = plat::BrowseForFolder(CTavikApp::LoadStringRes(43151), m_templateFolder, this);
  if (chosen && !chosen->empty()) {
    m_templateFolder = *chosen;
    UpdateData(false);
  }
}

void CDefaultSetDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_templateFolder.empty()) {
    GotoDlgCtrl(IDC_TEMPLATE_FOLDER);
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
    return;
  }
  auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  if (fonts == nullptr || fonts->GetCurSel() < 0) {
    GotoDlgCtrl(IDC_FONT);
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
    return;
  }
  m_fontName = fonts->GetLBText(fonts->GetCurSel());
  if (auto* languages = Item<plat::ComboBox>(IDC_LANGUAGE)) {
    const int item = languages->GetCurSel();
    if (item >= 0 && item != m_initialLanguageItem && item < static_cast<int>(m_languageIds.size())) {
      plat::MessageBoxById(43334, plat::MB_OK | plat::MB_ICONINFORMATION, this);
      theApp().SetRegSetting(kSetLanguage, m_languageIds[static_cast<std::size_t>(item)]);
    }
  }
  UpdateData(true);
  EndDialog(plat::IDOK);
}
