#pragma once
// The design application's command line: the framework's switches plus its own, which ask for a
// direct print with link data or copies and hand the interface language and the model word to a
// newly started instance.

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/command_line.h"

class CTavikCmdLineInfo : public plat::CommandLineInfo {
 public:
  // The own switch whose value the next plain parameter is.
  enum PendingKind {
    kNone = -1,
    kPrep = 0,
    kPrec = 1,
    kPcopy = 2,
    kCopyData = 3,
    kLinkData1 = 4,  // .. kLinkData1 + 4 for "linkdata5"
    kLang = 9,
    kPtrnum = 10,
  };

  void ParseParam(std::u16string_view param, bool isSwitch, bool isLast) override;
  bool IsSwitchWord(std::u16string_view word) const override;
  void ParseParamFlag(std::u16string_view word);
  void ParseParamNotFlag(std::u16string_view param);
  void ParseLast(bool isLast);

  int m_nPendingKind = kNone;
  int m_bPrep = 0;
  int m_bPrec = 0;
  int m_bPcopy = 0;
  int m_nLang = 0;
  std::uint64_t m_nPtrnum = 0;
  std::u16string m_strCopyData;
  std::u16string m_strPrepFile;
  std::array<std::u16string, 5> m_strLinkData;
};

// 0 when the two words are equal ignoring case, as switch words are compared.
int CompareSwitchWord(std::u16string_view a, std::u16string_view b);
