/*
 * SetUp points the settings at a fresh folder, loads the English strings and saves the application
 * state that tests change; TearDown writes that state back. In between, messages the application
 * raises land in `messages`, where a test can check their ids.
 */
#include "design/wizards/ghs/tests/ghs_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace ghs_test {

void GhsTest::SetUp() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  // Test runs of other checkouts share the temporary folder.
  dir = std::filesystem::path(testing::TempDir()) /
        ("ghs_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
  // A killed run may have left this folder behind under a process id now reused.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "settings");
  setenv("TAVIK_SETTINGS_DIR", (dir / "settings").c_str(), 1);
  // Comes after setenv, so that settings cached from an earlier test's folder are not used.
  plat::ResetSettingsCache();
  std::string error;
  auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng", &error);
  ASSERT_TRUE(english) << error;
  plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
  CTavikApp& app = theApp();
  savedColors_ = app.m_colorTable;
  savedUiLanguage_ = app.m_uiLanguage;
  savedModel_ = app.m_modelInfo;
  app.m_messageText = [this](std::uint32_t id, std::u16string text, unsigned) {
    messages.push_back({id, std::move(text)});
    return 1;
  };
}

void GhsTest::TearDown() {
  CTavikApp& app = theApp();
  // The handler captures this fixture, so it must go before the fixture is destroyed.
  app.m_messageText = nullptr;
  app.m_colorTable = savedColors_;
  app.m_uiLanguage = savedUiLanguage_;
  app.m_modelInfo = savedModel_;
  std::error_code ec;
  // With an error code, a failed removal does not throw out of TearDown.
  std::filesystem::remove_all(dir, ec);
}

void GhsTest::SetLanguages(std::uint32_t model, int ui) {
  // Static, so that the callback reaches the value without a capture.
  static std::uint32_t wanted;
  wanted = model;
  ASSERT_TRUE(theApp().m_modelInfo.LoadFrom([](void* record) {
    std::memcpy(static_cast<std::uint8_t*>(record) + 424, &wanted, 4);  // MD12
    return 0;
  }));
  theApp().m_uiLanguage = ui;
}

void GhsTest::WriteFile(const std::filesystem::path& relative, std::string_view bytes) const {
  const std::filesystem::path path = dir / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace ghs_test
