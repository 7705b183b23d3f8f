// Every dialog template of every resource set, built as the program builds it: no static text
// needs more lines than its height shows (a wrapped line would be hidden, as "Queue Name:" was).

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_runtime.h"

namespace {

namespace fs = std::filesystem;

// The English resource folders: the programs' own and each library's.
std::vector<fs::path> ResourceFolders() {
  std::vector<fs::path> folders;
  const fs::path root(TAVIK_RESOURCE_ROOT);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_directory() && entry.path().filename() == "Eng") folders.push_back(entry.path());
  return folders;
}

// The ids of the DIALOG blocks of the folder's resource files.
std::vector<unsigned> DialogIds(const fs::path& folder) {
  std::vector<unsigned> ids;
  const std::regex dialog(R"(^DIALOG (\d+)\s*$)");
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".res") continue;
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_match(line, m, dialog)) ids.push_back(unsigned(std::stoul(m[1])));
  }
  return ids;
}

TEST(TemplateLayout, NoStaticTextHidesALineInAnyDialogTemplate) {
  int found = 0, checked = 0;
  // The tests after this one read their own templates again.
  const plat::Resources previous = plat::ProgramResources();
  for (const fs::path& folder : ResourceFolders()) {
    std::string error;
    auto set = plat::ResourceSet::LoadFolder(folder, &error);
    ASSERT_NE(set, nullptr) << error;
    plat::SetProgramResources(plat::Resources(std::shared_ptr<const plat::ResourceSet>(std::move(set)), nullptr));
    for (unsigned id : DialogIds(folder)) {
      ++found;
      plat::Dialog dialog(id);
      if (!dialog.Create(nullptr)) {
        ADD_FAILURE() << folder << " DIALOG " << id << " cannot be built";
        continue;
      }
      ++checked;
      for (const std::string& problem : dialog.LayoutProblems())
        if (problem.starts_with("hidden lines")) ADD_FAILURE() << folder << " DIALOG " << id << ": " << problem;
      dialog.DestroyWindow();
    }
  }
  plat::SetProgramResources(previous);
  EXPECT_GT(found, 40) << "the templates were found";
  EXPECT_EQ(checked, found);
}

}  // namespace
