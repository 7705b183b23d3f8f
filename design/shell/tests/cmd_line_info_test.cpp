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

namespace {

// Each switch word against its comparison: the framework's own words "pt", "p" and "dde" and
// every word of the program's own are exact; the registration, embedding and automation words
// are read in any case. A word that matches nothing changes nothing.
TEST(CmdLineInfoTest, EachSwitchWordHasItsEffect) {
  using Cmd = plat::CommandLineInfo;
  struct Case {
    const char* word;
    Cmd::ShellCommand command;
    int pending;
    bool userControl;
    bool embedded;
    bool automated;
    int prep, prec, pcopy;
  };
  const Case cases[] = {
      {"pt", Cmd::FilePrintTo, -1, true, false, false, 0, 0, 0},
      {"PT", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"p", Cmd::FilePrint, -1, true, false, false, 0, 0, 0},
      {"P", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"Register", Cmd::AppRegister, -1, true, false, false, 0, 0, 0},
      {"unregserver", Cmd::AppUnregister, -1, true, false, false, 0, 0, 0},
      {"UNREGISTER", Cmd::AppUnregister, -1, true, false, false, 0, 0, 0},
      {"dde", Cmd::FileDDE, -1, false, false, false, 0, 0, 0},
      {"DDE", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"EMBEDDING", Cmd::FileNew, -1, false, true, false, 0, 0, 0},
      {"automation", Cmd::FileNew, -1, false, false, true, 0, 0, 0},
      {"prep", Cmd::FileNew, 0, true, false, false, 1, 0, 0},
      {"prec", Cmd::FileNew, 1, true, false, false, 0, 1, 0},
      {"pcopy", Cmd::FileNew, 2, true, false, false, 0, 0, 1},
      {"PCOPY", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"copydata", Cmd::FileNew, 3, true, false, false, 0, 0, 0},
      {"linkdata2", Cmd::FileNew, 5, true, false, false, 0, 0, 0},
      {"linkdata3", Cmd::FileNew, 6, true, false, false, 0, 0, 0},
      {"linkdata4", Cmd::FileNew, 7, true, false, false, 0, 0, 0},
      {"linkdata0", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"linkdata6", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"linkdata", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
      {"Lang", Cmd::FileNew, -1, true, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const CTavikCmdLineInfo info = Parse({std::string("-") + c.word});
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_nPendingKind, c.pending);
    EXPECT_EQ(info.m_bUserControl, c.userControl);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
    EXPECT_EQ(info.m_bPrep, c.prep);
    EXPECT_EQ(info.m_bPrec, c.prec);
    EXPECT_EQ(info.m_bPcopy, c.pcopy);
    // The splash is for a start the user sees: not embedded, automated or a direct print.
    EXPECT_EQ(info.m_bShowSplash, !(c.embedded || c.automated || c.prep || c.prec || c.pcopy));
  }
}

// Each value switch keeps its first value; the language and the model word take the last one.
// A later plain parameter is the document (or, once that is named, nothing), never a second value.
TEST(CmdLineInfoTest, ValuesKeepTheFirstAndNumbersTheLast) {
  CTavikCmdLineInfo info = Parse({"-copydata", "3", "-copydata", "4"});
  EXPECT_EQ(info.m_strCopyData, u"3");
  EXPECT_EQ(info.m_strFileName, u"4");

  info = Parse({"-linkdata3", "Name=Smith", "label.lpb", "Name=Jones"});
  EXPECT_EQ(info.m_strLinkData[2], u"Name=Smith");
  EXPECT_EQ(info.m_strFileName, u"label.lpb");
  EXPECT_EQ(info.m_strLinkData[0], u"");

  info = Parse({"-prep", "a.lpb", "b.lpb"});
  EXPECT_EQ(info.m_strPrepFile, u"a.lpb");
  EXPECT_EQ(info.m_strFileName, u"a.lpb");

  info = Parse({"-ptrnum", "16777216", "8388608", "-lang", "6", "3"});
  EXPECT_EQ(info.m_nPtrnum, 8388608u);
  EXPECT_EQ(info.m_nLang, 3);
  EXPECT_TRUE(info.m_strFileName.empty());
  EXPECT_EQ(info.m_nShellCommand, plat::CommandLineInfo::FileNew);

  // Print To: the values of "lang" and "ptrnum" are no printer names.
  info = Parse({"-pt", "label.lpb", "QLP-K9", "-lang", "2", "-ptrnum", "4"});
  EXPECT_EQ(info.m_nLang, 2);
  EXPECT_EQ(info.m_nPtrnum, 4u);
  EXPECT_EQ(info.m_strPrinterName, u"QLP-K9");
  EXPECT_TRUE(info.m_strDriverName.empty());
  EXPECT_EQ(info.m_strFileName, u"label.lpb");
}

}  // namespace
