/*
 * Each argument is converted to UTF-16, classed as switch or plain word, and passed to the virtual
 * ParseParam, whose base version keeps the first plain word as the document.
 */
#include "platform/base/command_line.h"

#include "platform/base/text.h"

namespace plat {

void CommandLineInfo::ParseParam(std::u16string_view param, bool isSwitch, bool isLast) {
  if (!isSwitch && m_strFileName.empty()) m_strFileName = param;
  // The last argument settles the command even when it is a switch, so "a.lpb -x" still opens
  // a.lpb.
  if (isLast && m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}

bool CommandLineInfo::IsSwitchWord(std::u16string_view word) const {
  for (std::u16string_view known : {u"pt", u"p", u"Register", u"Regserver", u"Unregister", u"Unregserver", u"dde",
                                    u"Embedding", u"Automation"})
    if (EqualsNoCase(word, known)) return true;
  return false;
}

void ParseCommandLine(CommandLineInfo& info, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::u16string param = FromUtf8(args[i]);
    const char16_t lead = param.empty() ? u'\0' : param.front();
    // An empty argument has a NUL lead, so substr(1) runs only on text that starts with a slash.
    const bool isSwitch = lead == u'-' || (lead == u'/' && info.IsSwitchWord(std::u16string_view(param).substr(1)));
    if (isSwitch) param.erase(0, 1);
    info.ParseParam(param, isSwitch, i + 1 == args.size());
  }
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help") return true;
  return false;
}

}  // namespace plat
