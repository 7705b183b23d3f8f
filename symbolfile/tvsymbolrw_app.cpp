// Start of the symbol file library: language, resources and the last-group setting.

#include "symbolfile/tvsymbolrw_app.h"

#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/system/settings_store.h"
#include "platform/ui/message_box.h"
#include "symbolfile/symbol_file.h"

namespace tvsymbolrw {
namespace {

constexpr char16_t kLanguageKey[] = u"Software\\Kel\\TavikStudio\\OperationLanguage";
constexpr char16_t kCaption[] = u"TavikScan";

std::u16string ResourceSetName(int language) { return u"tvsymbolrw/" + std::u16string(plat::LanguageCode(language)); }

}  // namespace

CTvSymbolRWApp& CTvSymbolRWApp::Instance() {
  static CTvSymbolRWApp app;
  return app;
}

void CTvSymbolRWApp::SetModelInfo(const std::uint8_t* record) { std::memcpy(m_modelInfo, record, kModelInfoSize); }

std::uint32_t CTvSymbolRWApp::LanguageMask() const { return plat::GetU32(m_modelInfo, kLanguageMaskOffset); }
std::uint32_t CTvSymbolRWApp::DefaultLanguage() const { return plat::GetU32(m_modelInfo, kDefaultLanguageOffset); }

int CTvSymbolRWApp::GetRegSetting(int setting) {
  if (setting != kSettingLanguage) return 0;
  plat::RegKey key;
  if (plat::RegKey::Create(plat::Hive::CurrentUser, kLanguageKey, key) != plat::RegStatus::Success) return -1;
  std::uint32_t value = 0;
  if (key.QueryDword(u"Language", value) == plat::RegStatus::Success) {
    if (LanguageMask() & (1u << ((value - 1u) & 31u))) return int(value);
    SymbolMessage(IDS_LANGUAGE_INVALID);
  }
  const std::uint32_t fallback = DefaultLanguage();
  key.SetDword(u"Language", fallback);
  return int(fallback);
}

void CTvSymbolRWApp::InitInstance() {
  if (m_started) return;
  m_started = true;
  // Messages of the start come from the library's own table.
  m_resources = plat::Resources::Load(u"tvsymbolrw/Eng", u"tvsymbolrw/Eng");
  m_language = GetRegSetting(kSettingLanguage);
  const std::u16string_view code = plat::LanguageCode(m_language);
  plat::Resources chosen = code.empty() ? plat::Resources() : plat::Resources::Load(ResourceSetName(m_language), u"tvsymbolrw/Eng");
  if (!chosen.languageLoaded()) {
    SymbolMessage(IDS_LANGUAGE_FAILED);
  } else {
    m_resources = std::move(chosen);
  }
  SetNameCodePage(m_language == 1 ? plat::kCodePageJapanese : plat::kCodePageWestern);
}

void CTvSymbolRWApp::ResetForTest() {
  m_started = false;
  m_language = 0;
}

std::u16string CTvSymbolRWApp::GetRegString(int setting) {
  if (setting != kSettingSymbolDir) return {};
  plat::RegKey key;
  if (plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\" + String(IDS_SETTINGS_KEY) + u"\\Path", key) !=
      plat::RegStatus::Success)
    return {};
  std::u16string text;
  if (key.QueryString(u"SymbolDir", text) != plat::RegStatus::Success || text.size() >= kNameUnits) {
    text.clear();
    key.SetString(u"SymbolDir", text);
  }
  return text;
}

void CTvSymbolRWApp::SetRegString(int setting, std::u16string_view text) {
  if (setting != kSettingSymbolDir) return;
  plat::RegKey key;
  if (plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\" + String(IDS_SETTINGS_KEY) + u"\\Path", key) !=
      plat::RegStatus::Success)
    return;
  key.SetString(u"SymbolDir", text.substr(0, kNameUnits - 1));
}

int SymbolMessage(unsigned stringId, unsigned flags) {
  return plat::MessageBox(nullptr, CTvSymbolRWApp::Instance().String(stringId), kCaption, flags);
}

}  // namespace tvsymbolrw
