// Every dialog template of every resource set, built as the program builds it: no static text
// needs more lines than its height shows (a wrapped line would be hidden, as "Queue Name:" was),
// and no static lies over a control in a way that takes a user's press meant for it.

#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/system/resources.h"
#include "platform/ui/controls.h"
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

// Each dialog of every English resource set, built from its template (every control shown),
// handed to `check`; the count of dialogs found.
int ForEveryDialog(const std::function<void(const fs::path&, unsigned, plat::Dialog&)>& check) {
  int found = 0;
  // The tests after this one read their own templates again.
  const plat::Resources previous = plat::ProgramResources();
  for (const fs::path& folder : ResourceFolders()) {
    std::string error;
    auto set = plat::ResourceSet::LoadFolder(folder, &error);
    EXPECT_NE(set, nullptr) << error;
    if (set == nullptr) continue;
    plat::SetProgramResources(plat::Resources(std::shared_ptr<const plat::ResourceSet>(std::move(set)), nullptr));
    for (unsigned id : DialogIds(folder)) {
      ++found;
      plat::Dialog dialog(id);
      if (!dialog.Create(nullptr)) {
        ADD_FAILURE() << folder << " DIALOG " << id << " cannot be built";
        continue;
      }
      check(folder, id, dialog);
      dialog.DestroyWindow();
    }
  }
  plat::SetProgramResources(previous);
  return found;
}

bool IsStatic(plat::ControlKind kind) {
  using K = plat::ControlKind;
  return kind == K::LeftText || kind == K::RightText || kind == K::CenterText || kind == K::Icon || kind == K::Picture ||
         kind == K::Frame;
}

// What a user means to press: every control but the group boxes, the progress bars and the
// statics that tell nobody of a click.
bool TakesPresses(const plat::Control& c) {
  using K = plat::ControlKind;
  if (c.kind() == K::GroupBox || c.kind() == K::Progress) return false;
  return !IsStatic(c.kind()) || c.styles().count("NOTIFY") != 0;
}

// The controls of a built dialog, pages' included.
std::vector<const plat::Control*> ControlsOf(const plat::Dialog& dialog) {
  std::vector<const plat::Control*> controls;
  for (const QWidget* w : dialog.widget()->findChildren<QWidget*>()) {
    const auto* c = dynamic_cast<const plat::Control*>(plat::Window::FromWidget(w));
    if (c != nullptr && c->widget() == w) controls.push_back(c);
  }
  return controls;
}

// A static over part of a control must let the user's press there through to it: the toolkit's
// own hit test, asked at every other pixel of each control a user presses, finds the control (or
// a part of it) and never a static lying on top. Controls that share a place show one at a time
// (a dialog's faces), so only statics count as covers.
TEST(TemplateLayout, NoStaticTakesThePressesOfAControlBeneathIt) {
  int checked = 0;
  const int found = ForEveryDialog([&](const fs::path& folder, unsigned id, plat::Dialog& dialog) {
    ++checked;
    QWidget* top = dialog.widget();
    top->show();
    std::set<std::pair<int, int>> told;
    // The controls as the template shows them (one it hides is the program's to show, where it
    // is seen by the dialog's own tests).
    for (const plat::Control* control : ControlsOf(dialog)) {
      if (!TakesPresses(*control) || !control->widget()->isVisible()) continue;
      const QWidget* w = control->widget();
      const QRect area(w->mapTo(top, QPoint(0, 0)), w->size());
      for (int y = area.top() + 1; y < area.bottom(); y += 2)
        for (int x = area.left() + 1; x < area.right(); x += 2) {
          const QWidget* hit = top->childAt(x, y);
          const auto* over = dynamic_cast<const plat::Control*>(plat::Window::FromWidget(hit));
          if (over == nullptr || over == control || !IsStatic(over->kind())) continue;
          if (told.insert({control->GetDlgCtrlID(), over->GetDlgCtrlID()}).second)
            ADD_FAILURE() << folder << " DIALOG " << id << ": control " << control->GetDlgCtrlID() << " lies beneath static "
                          << over->GetDlgCtrlID() << ", which takes the presses at " << x << "," << y << " of the dialog";
        }
    }
  });
  EXPECT_GT(found, 40) << "the templates were found";
  EXPECT_EQ(checked, found);
}

TEST(TemplateLayout, NoStaticTextHidesALineInAnyDialogTemplate) {
  int checked = 0;
  const int found = ForEveryDialog([&](const fs::path& folder, unsigned id, plat::Dialog& dialog) {
    ++checked;
    for (const std::string& problem : dialog.LayoutProblems())
      if (problem.starts_with("hidden lines")) ADD_FAILURE() << folder << " DIALOG " << id << ": " << problem;
  });
  EXPECT_GT(found, 40) << "the templates were found";
  EXPECT_EQ(checked, found);
}

}  // namespace
