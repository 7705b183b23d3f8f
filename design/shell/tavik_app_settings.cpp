// The application's settings: one id space over values in subkeys of the user's settings key.
// Every reader supplies the value's default when it is missing and writes it back, so the store
// fills itself on first use.

#include <algorithm>

#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

// The store's text buffer: 259 characters and the terminator.
constexpr std::size_t kTextBufferUnits = 260;

}  // namespace

std::u16string CTavikApp::LoadStringRes(std::uint32_t id) { return plat::ProgramResources().String(id); }

std::u16string CTavikApp::LoadStringNaming(std::uint32_t id, std::u16string_view name) {
  std::u16string text = LoadStringRes(id);
  if (const std::size_t at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, name);
  return text;
}

std::u16string CTavikApp::SettingsRoot() { return u"Software\\" + LoadStringRes(34086); }

bool CTavikApp::OpenSettingKey(const SettingDef* def, plat::RegKey& key) const {
  std::u16string path = SettingsRoot();
  if (def) path += def->subkey;
  return plat::RegKey::Create(plat::Hive::CurrentUser, path, key) == plat::RegStatus::Success;
}

std::u16string CTavikApp::GetModuleFolder() {
  std::u16string folder = plat::FromFileSystemPath(plat::ProgramFolder());
  if (folder.empty() || folder.back() != u'/') folder.push_back(u'/');
  return folder;
}

bool CTavikApp::GetRegSetting(int id, std::uint32_t* value) {
  const SettingDef* def = FindSetting(id);
  plat::RegKey key;
  if (!OpenSettingKey(def, key)) return false;
  if (!def || def->kind != SettingKind::Number) {
    *value = 0;
    return true;
  }
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  if (key.QueryValue(def->name, nullptr, bytes, &size) == plat::RegStatus::Success) {
    const std::uint32_t stored = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
    if (id != kSetLanguage || m_modelInfo.IsLanguageAllowed(int(stored))) {
      *value = stored;
      return true;
    }
    // A language the installed model definition does not offer: say so and use its default.
    if (m_messageBox) m_messageBox(43319);
  }
  std::uint32_t fallback = def->number;
  switch (def->defaultKind) {
    case SettingDefault::ModelMD9: fallback = m_modelInfo.GetMD9(); break;
    case SettingDefault::ModelLanguage: fallback = m_modelInfo.GetMD12(); break;
    case SettingDefault::WraparoundByLanguage:
      fallback = (m_uiLanguage >= 1 && m_uiLanguage <= 12 && m_uiLanguage != 1 && m_uiLanguage != 3 && m_uiLanguage != 4)
                     ? 1 : 0;
      break;
    default: break;
  }
  key.SetDword(def->name, fallback);  // a failed write of a default is not reported
  *value = fallback;
  return true;
}

void CTavikApp::LoadAnsiCodePage() {
  constexpr std::u16string_view kName = u"AnsiCodePage";
  const int fallback = m_uiLanguage == 1 ? plat::kCodePageJapanese : plat::kCodePageWestern;
  m_ansiCodePage = fallback;
  plat::RegKey key;
  if (!OpenSettingKey(nullptr, key)) return;
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  if (key.QueryValue(kName, nullptr, bytes, &size) == plat::RegStatus::Success && size == sizeof bytes) {
    const int stored = int(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24);
    try {
      plat::DecodeCodePage("", stored);
      m_ansiCodePage = stored;
      return;
    } catch (const std::invalid_argument&) {
      // Not a code page this system converts: the default replaces it.
    }
  }
  key.SetDword(kName, std::uint32_t(fallback));
}

bool CTavikApp::SetRegSetting(int id, std::uint32_t value) {
  const SettingDef* def = FindSetting(id);
  if (!def || def->kind != SettingKind::Number) return false;
  if (def->write == SettingWrite::Never) return true;  // the back colour is never stored
  if (def->write == SettingWrite::No) return false;
  plat::RegKey key;
  if (!OpenSettingKey(def, key)) return false;
  return key.SetDword(def->name, value) == plat::RegStatus::Success;
}

bool CTavikApp::SetRegSettings(const std::vector<std::pair<int, std::uint32_t>>& values) {
  // The values of one key go in one write; the rules of SetRegSetting hold for each.
  std::vector<std::pair<const SettingDef*, std::vector<std::pair<std::u16string, std::uint32_t>>>> byKey;
  bool ok = true;
  for (const auto& [id, value] : values) {
    const SettingDef* def = FindSetting(id);
    if (!def || def->kind != SettingKind::Number || def->write == SettingWrite::No) {
      ok = false;
      continue;
    }
    if (def->write == SettingWrite::Never) continue;
    auto group = std::find_if(byKey.begin(), byKey.end(), [&](const auto& g) { return g.first->subkey == def->subkey; });
    if (group == byKey.end()) group = byKey.insert(byKey.end(), {def, {}});
    group->second.emplace_back(std::u16string(def->name), value);
  }
  for (const auto& [def, named] : byKey) {
    plat::RegKey key;
    ok = OpenSettingKey(def, key) && key.SetDwords(named) == plat::RegStatus::Success && ok;
  }
  return ok;
}

bool CTavikApp::GetRegString(int id, std::u16string* text) {
  text->clear();
  const SettingDef* def = FindSetting(id);
  if (!def || id > kSetGhsWizardTemplate || def->kind != SettingKind::Text) return false;
  plat::RegKey key;
  if (!OpenSettingKey(def, key)) return false;
  if (def->defaultKind == SettingDefault::NothingWritten) return true;

  std::u16string stored;
  const bool present = key.QueryString(def->name, stored) == plat::RegStatus::Success && stored.size() < kTextBufferUnits;

  if (def->defaultKind == SettingDefault::AppPath) {
    // A moved installation repairs the three folder settings that are built on it.
    std::u16string current = GetModuleFolder();
    current.pop_back();
    if (!present || stored != current) {
      key.SetString(def->name, current);
      for (int dependent : {kSetTemplatePath, kSetSymbolPath, kSetColorSymbolPath})
        key.SetString(FindSetting(dependent)->name, current + std::u16string(FindSetting(dependent)->text));
    }
    *text = current;
    return true;
  }
  if (present) {
    *text = stored;
    return true;
  }

  std::u16string fallback;
  std::u16string appPath;
  key.QueryString(FindSetting(kSetAppPath)->name, appPath);
  // User templates are the user's own files: they start under the user's data folder wherever
  // the program lies, so a program folder that is replaced, shared or read-only loses none.
  const bool userTemplates = id == kSetUserTemplate || id == kSetGhsWizardTemplate || id == kSetSafetySignTemplate;
  const auto onBase = [&](std::u16string tail) {
    if (!userTemplates) return appPath + tail;
    std::replace(tail.begin(), tail.end(), u'\\', u'/');
    return plat::FromFileSystemPath(plat::UserDataFolder()) + tail;
  };
  switch (def->defaultKind) {
    case SettingDefault::AppPathPlus: fallback = onBase(std::u16string(def->text)); break;
    case SettingDefault::AppPathPlusString: fallback = onBase(LoadStringRes(def->number)); break;
    case SettingDefault::StringResource: fallback = LoadStringRes(def->number); break;
    case SettingDefault::ModelMD2: fallback = m_modelInfo.GetMD2Text(); break;
    default: fallback = def->text; break;
  }
  key.SetString(def->name, fallback);
  *text = fallback;
  return true;
}

bool CTavikApp::SetRegString(int id, std::u16string text) {
  const SettingDef* def = FindSetting(id);
  if (!def || id > kSetGhsWizardTemplate || def->kind != SettingKind::Text || def->name.empty()) return false;
  // The store keeps at most 259 characters of a text setting.
  if (text.size() >= kTextBufferUnits) text.resize(kTextBufferUnits - 1);
  plat::RegKey key;
  if (!OpenSettingKey(def, key)) return false;
  return key.SetString(def->name, text) == plat::RegStatus::Success;
}
