#include "design/shell/tavik_cmd_line_info.h"

#include <gtest/gtest.h>

namespace {

CTavikCmdLineInfo Parse(const std::vector<std::string>& args) {
  CTavikCmdLineInfo info;
  plat::ParseCommandLine(info, args);
  return info;
}

TEST(CmdLineInfoTest, NoParametersKeepsStartValues) {
  const CTavikCmdLineInfo info = Parse({});
  EXPECT_EQ(info.m_nPendingKind, -1);
  EXPECT_EQ(info.m_nShellCommand, plat::CommandLineInfo::FileNew);
  EXPECT_TRUE(info.m_bShowSplash);
  EXPECT_TRUE(info.m_strFileName.empty());
  EXPECT_EQ(info.m_nPtrnum, 0u);
}

TEST(CmdLineInfoTest, LanguageAndModelWordNeverBecomeTheDocument) {
  CTavikCmdLineInfo info = Parse({"/ptrnum", "8388608"});
  EXPECT_EQ(info.m_nPendingKind, 10);
  EXPECT_EQ(info.m_nPtrnum, 8388608u);
  EXPECT_TRUE(info.m_strFileName.empty());

  info = Parse({"-lang", "2", "label.lpb"});
  EXPECT_EQ(info.m_nLang, 0);  // the name sets the language again, to its leading integer
  EXPECT_TRUE(info.m_strFileName.empty());
}

TEST(CmdLineInfoTest, SwitchWordsCompareAsTheyShould) {
  CTavikCmdLineInfo info = Parse({"/PTRNUM", "label.lpb"});  // case matters: ignored
  EXPECT_EQ(info.m_nPendingKind, -1);
  EXPECT_EQ(info.m_strFileName, u"label.lpb");
  EXPECT_EQ(info.m_nShellCommand, plat::CommandLineInfo::FileOpen);

  EXPECT_EQ(Parse({"/REGSERVER"}).m_nShellCommand, plat::CommandLineInfo::AppRegister);
  EXPECT_EQ(Parse({"/unregister"}).m_nShellCommand, plat::CommandLineInfo::AppUnregister);
  info = Parse({"/embedding"});
  EXPECT_TRUE(info.m_bRunEmbedded);
  EXPECT_FALSE(info.m_bShowSplash);
  EXPECT_FALSE(info.m_bUserControl);
}

TEST(CmdLineInfoTest, DirectPrintWithLinkData) {
  const CTavikCmdLineInfo info = Parse({"/prep", "label.lpb", "/linkdata1", "Name=Smith"});
  EXPECT_EQ(info.m_bPrep, 1);
  EXPECT_EQ(info.m_strFileName, u"label.lpb");
  EXPECT_EQ(info.m_strPrepFile, u"label.lpb");
  EXPECT_EQ(info.m_strLinkData[0], u"Name=Smith");
  EXPECT_EQ(info.m_nShellCommand, plat::CommandLineInfo::FileOpen);
  EXPECT_FALSE(info.m_bShowSplash);
}

TEST(CmdLineInfoTest, CopiesValueIsNotTakenForTheFileName) {
  for (const auto& args : {std::vector<std::string>{"label.lpb", "/pcopy", "/copydata", "3"},
                           std::vector<std::string>{"/pcopy", "/copydata", "3", "label.lpb"}}) {
    const CTavikCmdLineInfo info = Parse(args);
    EXPECT_EQ(info.m_strFileName, u"label.lpb");
    EXPECT_EQ(info.m_bPcopy, 1);
    EXPECT_EQ(info.m_strCopyData, u"3");
  }
}

TEST(CmdLineInfoTest, PrintToTakesPrinterDriverAndPort) {
  const CTavikCmdLineInfo info = Parse({"/pt", "label.lpb", "QLP-K9", "qlk9", "IP_10.0.0.5"});
  EXPECT_EQ(info.m_nShellCommand, plat::CommandLineInfo::FilePrintTo);
  EXPECT_EQ(info.m_strFileName, u"label.lpb");
  EXPECT_EQ(info.m_strPrinterName, u"QLP-K9");
  EXPECT_EQ(info.m_strDriverName, u"qlk9");
  EXPECT_EQ(info.m_strPortName, u"IP_10.0.0.5");
}

}  // namespace
