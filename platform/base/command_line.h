#pragma once
// The framework's command-line record: what a program start asks for (open, print, print to,
// register ...) and the document it names. A program derives from it to read its own switches.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class CommandLineInfo {
 public:
  enum ShellCommand {
    FileNew = 0,
    FileOpen = 1,
    FilePrint = 2,
    FilePrintTo = 3,
    FileDDE = 4,
    AppRegister = 6,
    AppUnregister = 7,
  };

  virtual ~CommandLineInfo() = default;

  // Called once for every argument after the program name, in order. A switch ("-x", or "/x"
  // for a word IsSwitchWord knows) arrives without its lead character and with isSwitch set.
  virtual void ParseParam(std::u16string_view param, bool isSwitch, bool isLast);

  // True for the switch words this command line reads (compared ignoring case). On Linux a word
  // after "/" is only a switch when it is one of them: "/home/user/a.lpb" is a document.
  virtual bool IsSwitchWord(std::u16string_view word) const;

  bool m_bShowSplash = true;
  bool m_bRunEmbedded = false;
  bool m_bRunAutomated = false;
  // Cleared by the embedding and automation switches: the user did not start the program.
  bool m_bUserControl = true;
  ShellCommand m_nShellCommand = FileNew;
  std::u16string m_strFileName;
  std::u16string m_strPrinterName;
  std::u16string m_strDriverName;
  std::u16string m_strPortName;
};

// Feeds each argument (UTF-8, as the system hands them over) to info.ParseParam.
void ParseCommandLine(CommandLineInfo& info, const std::vector<std::string>& args);

// True when an argument is "--help": no program here reads it as anything else, and each answers
// it by printing the switches it takes and ending.
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace plat
