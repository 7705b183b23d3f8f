#include "platform/ui/tests/ui_test_support.h"

#include <gtest/gtest.h>

#include "platform/system/resources.h"

namespace plat::test {

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto set = ResourceSet::LoadFolder(std::filesystem::path(TAVIK_TEST_DATA) / "Eng");
    ASSERT_NE(set, nullptr);
    SetProgramResources(Resources(std::shared_ptr<const ResourceSet>(std::move(set)), nullptr));
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

std::filesystem::path ScreenFolder() {
  std::filesystem::path folder(TAVIK_SCREEN_DIR);
  std::filesystem::create_directories(folder);
  return folder;
}

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : hook_([this, answer](const MessageBoxRequest& r) {
        boxes.push_back(r);
        return answer;
      }) {}

}  // namespace plat::test
