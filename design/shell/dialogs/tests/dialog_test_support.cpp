/*
 * Prepares the resources that the dialog tests share and implements their helpers. Before the
 * first test runs, a global environment loads the English resource folder and makes it the
 * program's resources, so dialogs and strings come from the source tree. The helpers then record
 * message boxes, filter layout problems and save pictures.
 */
#include "design/shell/dialogs/tests/dialog_test_support.h"

#include <gtest/gtest.h>

#include "platform/system/resources.h"

namespace tavik_test {

namespace {

class ResourceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    auto set = plat::ResourceSet::LoadFolder(std::filesystem::path(TAVIK_RESOURCE_SOURCE) / "Eng", &error);
    ASSERT_NE(set, nullptr) << error;
    plat::SetProgramResources(plat::Resources(std::shared_ptr<const plat::ResourceSet>(std::move(set)), nullptr));
  }
};

// A static initialiser registers the environment before RUN_ALL_TESTS starts; gtest takes
// ownership, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ResourceEnvironment);

}  // namespace

// The hook writes to shown through this. As shown is declared before hook_, it exists before the
// hook is installed and is destroyed after the hook is gone.
MessageBoxes::MessageBoxes(int answer)
    : hook_([this, answer](const plat::MessageBoxRequest& r) {
        shown.push_back(r);
        return answer;
      }) {}

std::vector<std::string> LayoutFaults(const plat::Window& window) {
  std::vector<std::string> faults;
  for (std::string& p : window.LayoutProblems())
    if (!(p.starts_with("overlap") && p.find("QGroupBox") != std::string::npos)) faults.push_back(std::move(p));
  return faults;
}

std::filesystem::path SaveScreen(const plat::Window& window, const std::string& name) {
  const std::filesystem::path folder(TAVIK_SCREEN_DIR);
  std::filesystem::create_directories(folder);
  const auto file = folder / (name + ".png");
  EXPECT_TRUE(window.SaveImage(file)) << file;
  return file;
}

}  // namespace tavik_test
