// The manual and web commands hand their target to the desktop's opener as one argument (no
// shell), and say what cannot be opened: a manual that is not installed, a model without a web
// page, no opener to start.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"

namespace {

// FillDefinition reaches LoadFrom as a plain function and can carry no state of its own, so each
// test passes its address through this global. It must be set before LoadFrom, because a later
// change does not reach the application until the definition is loaded again.
std::u16string g_webAddress;
// Stands in for the loader of the model definition and fills in the web address field at offset
// 164. The result 256 is accepted as success, as the tests' checks on LoadFrom require.
int FillDefinition(void* record) {
  plat::PutWideText({static_cast<std::uint8_t*>(record), CModelInfo::kRecordSize}, 164, 128, g_webAddress);
  return 256;
}

// Runs the commands of a real application object, with the two ends replaced: the opener is a
// script that records its arguments, and the message hook collects ids and texts instead of
// showing them.
class HelpCommands : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) / ("tavik_help_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng", &error);
    ASSERT_TRUE(english) << error;
    // The manual's name is this run's own: the program folder is shared with other tests.
    manual_ = "tavik_help_manual_" + std::to_string(::getpid()) + ".pdf";
    // String 43059 names the manual's file. It comes from a one-line set passed ahead of the
    // English one, and the expected paths end in manual_, so this set has to answer for that id.
    auto names = std::make_shared<plat::ResourceSet>();
    ASSERT_TRUE(names->Parse("STRING 43059 \"" + manual_ + "\"\n", dir_, &error)) << error;
    plat::SetProgramResources(plat::Resources(std::move(names), std::move(english)));
    // The opener writes each argument it got on a line of its own.
    opener_ = dir_ / "opener";
    // The script writes to opened.tmp and then renames it, so Opened, which polls for the final
    // name, cannot read a half-written list. The quoted "$@" keeps an argument with blanks in one
    // piece.
    std::ofstream(opener_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "opened").string()
                           << ".tmp' && mv '" << (dir_ / "opened").string() << ".tmp' '" << (dir_ / "opened").string()
                           << "'\n";
    ::chmod(opener_.c_str(), 0755);
    ::setenv("TAVIK_OPEN_COMMAND", opener_.c_str(), 1);
    app_.m_logFolder = dir_ / "CMDLOG";
    app_.m_messageText = [this](std::uint32_t id, std::u16string text, unsigned) {
      messages_.push_back(id);
      texts_.push_back(plat::ToUtf8(text));
      return 1;
    };
  }
  void TearDown() override {
    ::unsetenv("TAVIK_OPEN_COMMAND");
    // The manual is placed in the program folder, outside dir_, so it needs its own removal.
    // Removing a file that was not created is no error.
    std::filesystem::remove(ManualPath());
    std::filesystem::remove_all(dir_);
  }
  // The arguments the opener got; empty when it did not run within a few seconds.
  std::vector<std::string> Opened() {
    const auto file = dir_ / "opened";
    // Waits at most 500 times 10 ms, about five seconds, since the opener runs as a process of its
    // own.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removed after reading, so that the next call waits for a new run instead of finding the old
    // list.
    std::filesystem::remove(file);
    return lines;
  }

  // Joined without a separator, because the module folder already ends in one.
  std::string ManualPath() const { return plat::ToUtf8(CTavikApp::GetModuleFolder()) + manual_; }

  std::filesystem::path dir_, opener_;
  std::string manual_;
  CTavikApp app_;
  std::vector<std::uint32_t> messages_;
  std::vector<std::string> texts_;
};

TEST_F(HelpCommands, TheManualOpensWhenInstalledAndIsNamedWhenNot) {
  app_.OnHelpManual();
  EXPECT_EQ(messages_, (std::vector<std::uint32_t>{43485}));
  EXPECT_EQ(texts_, (std::vector<std::string>{"The manual " + ManualPath() + " is not installed."}));

  // The temporary stream is closed at the end of the statement, so the manual is complete on disk
  // before the command looks for it.
  std::ofstream(ManualPath()) << "%PDF-1.4\n";
  app_.OnHelpManual();
  EXPECT_EQ(Opened(), (std::vector<std::string>{ManualPath()}));
  ::setenv("TAVIK_OPEN_COMMAND", (dir_ / "missing-opener").c_str(), 1);
  app_.OnHelpManual();
  // The list accumulates over the test: 43485 from the missing manual, nothing from the successful
  // opening, then 43487 from the missing opener.
  EXPECT_EQ(messages_, (std::vector<std::uint32_t>{43485, 43487}));
  EXPECT_NE(texts_.back().find("No program could be started to open " + ManualPath()), std::string::npos) << texts_.back();
}

TEST_F(HelpCommands, TheWebAddressIsOneArgumentEvenWithShellCharacters) {
  // A shell would split this at the blank, end the command at the semicolon and replace $(id). A
  // single unchanged line in the opener's list shows that none of this happened.
  g_webAddress = u"https://example.test/a b;touch x&y=$(id)";
  ASSERT_TRUE(app_.m_modelInfo.LoadFrom(FillDefinition));
  app_.OnKelWeb();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.test/a b;touch x&y=$(id)"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(HelpCommands, NoAddressOrNoOpenerIsSaid) {
  g_webAddress.clear();
  ASSERT_TRUE(app_.m_modelInfo.LoadFrom(FillDefinition));
  app_.OnKelWeb();
  // Both failures of this command use id 34079, so the text has to tell the missing address from
  // the missing opener.
  EXPECT_EQ(messages_, (std::vector<std::uint32_t>{34079}));
  EXPECT_EQ(texts_.back(), "Failed to display Kel Web\nThis printer model's definition names no web page.");

  g_webAddress = u"https://example.test/";
  ASSERT_TRUE(app_.m_modelInfo.LoadFrom(FillDefinition));
  ::setenv("TAVIK_OPEN_COMMAND", (dir_ / "missing-opener").c_str(), 1);
  app_.OnKelWeb();
  EXPECT_EQ(messages_, (std::vector<std::uint32_t>{34079, 34079}));
  EXPECT_NE(texts_.back().find("No program could be started to open https://example.test/"), std::string::npos)
      << texts_.back();
}

}  // namespace
