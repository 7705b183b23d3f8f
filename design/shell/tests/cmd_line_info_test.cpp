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

namespace {

// Desktop launchers and file managers hand over documents by absolute path; a word after "/" is
// only a switch when the command line knows it, while "-" always marks one.
TEST(CmdLineInfoTest, SlashWordsAreSwitchesOnlyWhenKnown) {
  struct Case {
    std::vector<std::string> args;
    std::u16string fileName;
    plat::CommandLineInfo::ShellCommand command;
    int prep;
  };
  const Case cases[] = {
      {{"/home/user/labels/a.lpb"}, u"/home/user/labels/a.lpb", plat::CommandLineInfo::FileOpen, 0},
      {{"/p"}, u"", plat::CommandLineInfo::FilePrint, 0},
      {{"/p", "/srv/a.lpb"}, u"/srv/a.lpb", plat::CommandLineInfo::FilePrint, 0},
      {{"-p", "/srv/a.lpb"}, u"/srv/a.lpb", plat::CommandLineInfo::FilePrint, 0},
      {{"/prep", "/tmp/x.lpb"}, u"/tmp/x.lpb", plat::CommandLineInfo::FileOpen, 1},
      {{"/Prep", "/tmp/x.lpb"}, u"/tmp/x.lpb", plat::CommandLineInfo::FileOpen, 0},  // a switch, case matters
      {{"/linkdata5", "/tmp/link.csv", "/tmp/x.lpb"}, u"/tmp/x.lpb", plat::CommandLineInfo::FileOpen, 0},
      {{"/tmp/p"}, u"/tmp/p", plat::CommandLineInfo::FileOpen, 0},
      {{"/lpb"}, u"/lpb", plat::CommandLineInfo::FileOpen, 0},
      {{"-/home/a.lpb"}, u"", plat::CommandLineInfo::FileNew, 0},  // a switch nobody knows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CTavikCmdLineInfo info = Parse(c.args);
    EXPECT_EQ(info.m_strFileName, c.fileName);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_bPrep, c.prep);
  }
  EXPECT_EQ(Parse({"/linkdata5", "/tmp/link.csv"}).m_strLinkData[4], u"/tmp/link.csv");
}

// The language switch hands its value to the new instance's language field.
TEST(CmdLineInfoTest, LanguageSwitchReachesItsField) {
  for (const auto& [args, lang] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"-lang", "2"}, 2}, {{"/lang", "12"}, 12}, {{"/lang", "7x"}, 7}, {{"-lang"}, 0}}) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const CTavikCmdLineInfo info = Parse(args);
    EXPECT_EQ(info.m_nLang, lang);
    EXPECT_EQ(info.m_nPendingKind, CTavikCmdLineInfo::kLang);
    EXPECT_TRUE(info.m_strFileName.empty());
  }
}

}  // namespace
