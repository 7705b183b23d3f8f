#pragma once
// A clean application for a document test: settings in a folder of its own, the English texts
// (the settings key is named by the string table), no model found but that of bit 4, no main
// frame, and the command log in the test's own folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

// Removes a passed test's folders when the test ends (a fixture's and the test's own, when both
// prepare one); a failed test's folders stay to be looked at.
class TestFolderSweeper : public testing::EmptyTestEventListener {
 public:
  static std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
  }

 private:
  void OnTestEnd(const testing::TestInfo& info) override {
    if (!info.result()->Failed()) {
      std::error_code ignored;
      for (const std::filesystem::path& dir : Folders()) std::filesystem::remove_all(dir, ignored);
    }
    Folders().clear();
  }
};

// Returns the test's own folder (`prefix` + suite + test name + process), made empty.
inline std::filesystem::path PrepareTestApplication(const std::string& prefix) {
  static const bool sweeping = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestFolderSweeper);
    return true;
  }();
  (void)sweeping;
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::path(testing::TempDir()) /
                   (prefix + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                    std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TestFolderSweeper::Folders().push_back(dir);
  setenv("TAVIK_SETTINGS_DIR", (dir / "settings").c_str(), 1);
  plat::ResetSettingsCache();
  static const bool loaded = [] {
    auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng");
    if (!english) return false;
    plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
    return true;
  }();
  EXPECT_TRUE(loaded) << "resources/Eng did not load";
  CTavikApp& app = theApp();
  app.m_modelFlags = 0;
  app.m_foundModels = ModelFlags{1} << 4;
  app.m_ansiCodePage = 1252;
  app.m_logFolder = dir / "CMDLOG";
  app.m_modelInfo = CModelInfo();
  CTavikDoc::SetMainFrame(nullptr);
  return dir;
}
