// The link-data file: written from a command line, read while that print runs.

#include "design/document/link_data.h"

#include <array>

#include "design/shell/tavik_cmd_line_info.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"

namespace {

CTavikCmdLineInfo*& CurrentPrint() {
  static CTavikCmdLineInfo* current = nullptr;
  return current;
}

// The lookups read the file only while a command-line print with "prep" runs.
bool ReadsFile() {
  const CTavikCmdLineInfo* info = CurrentPrint();
  return info != nullptr && info->m_bPrep != 0;
}

// The value read with the profile functions' 256-character buffer.
std::u16string ReadLinkData(std::u16string_view field) {
  std::array<char16_t, 256> buffer{};
  const std::u16string key(field);
  const std::u16string fallback(kLinkDataNotFound);
  const std::uint32_t n = plat::GetPrivateProfileString(u"LinkData", key.c_str(), fallback.c_str(), buffer.data(),
                                                        std::uint32_t(buffer.size()), LinkDataFilePath());
  return std::u16string(buffer.data(), n);
}

}  // namespace

std::filesystem::path LinkDataFilePath() {
  const std::filesystem::path folder = plat::UserDataFolder();
  return folder.empty() ? folder : folder / kLinkDataFileName;
}

LinkDataWrite WriteLinkDataFile(CTavikCmdLineInfo& info, const std::filesystem::path& file, std::u16string* badText) {
  if (badText) badText->clear();
  // The file holds the user's data: private, as the profile writes that follow keep it.
  if (plat::ReplaceFileAtomically(file, "\xFF\xFE", plat::SaveAccess::Private)) return LinkDataWrite::Failed;
  for (const char16_t* section : {u"InfFile", u"LinkField", u"LinkData"})
    if (!plat::WritePrivateProfileString(section, nullptr, nullptr, file)) return LinkDataWrite::Failed;
  // A name or value that would not read back as written (a line break, a name starting with
  // '[' or ';') stops the print instead of printing some other value.
  const auto write = [&](const char16_t* section, const std::u16string& key, const std::u16string& value) {
    if (plat::WritePrivateProfileString(section, key.c_str(), value.c_str(), file)) return true;
    if (badText) *badText = value.empty() ? key : key + u"=" + value;
    return false;
  };
  bool written = false;
  if (!info.m_strPrepFile.empty()) {
    if (!write(u"InfFile", u"Path", info.m_strPrepFile)) return LinkDataWrite::Failed;
    written = true;
  }
  for (std::size_t n = 0; n < info.m_strLinkData.size(); ++n) {
    const std::u16string& text = info.m_strLinkData[n];
    if (text.empty()) continue;
    const std::size_t equals = text.find(u'=');
    const std::u16string field = text.substr(0, equals);
    const std::u16string key = u"Key0" + std::u16string(1, char16_t(u'1' + n));
    if (!write(u"LinkField", key, field)) return LinkDataWrite::Failed;
    if (equals != std::u16string::npos) {
      if (field.empty() || !write(u"LinkData", field, text.substr(equals + 1))) {
        if (badText && badText->empty()) *badText = text;
        return LinkDataWrite::Failed;
      }
    }
    written = true;
  }
  if (!written) {
    info.m_bPrep = 0;
    return LinkDataWrite::Nothing;
  }
  return plat::WritePrivateProfileString(nullptr, nullptr, nullptr, file) ? LinkDataWrite::Written
                                                                           : LinkDataWrite::Failed;
}

CommandLinePrint::CommandLinePrint(CTavikCmdLineInfo& info) : previous_(CurrentPrint()) { CurrentPrint() = &info; }
CommandLinePrint::~CommandLinePrint() { CurrentPrint() = previous_; }
CTavikCmdLineInfo* CommandLinePrint::Current() { return CurrentPrint(); }

std::optional<std::u16string> CommandLineLinkData(std::u16string_view field) {
  if (!ReadsFile()) return std::nullopt;
  return ReadLinkData(field);
}
