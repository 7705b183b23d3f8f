// The keys of every program's windows as the resources bind them: each menu resource as a
// window's menu bar together with each key table of the same program, and no key may be bound
// twice in one window (two bindings of one key make the toolkit run neither). A key a menu item
// shows is one a table of its program binds.

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// One key as the keyboard gives it: Windows has one Enter key, so both of the toolkit's count
// as one.
int KeyCode(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return 0;
  const QKeyCombination key = sequence[0];
  const Qt::Key base = key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key();
  return QKeyCombination(key.keyboardModifiers(), base).toCombined();
}

int KeyCode(std::u16string_view text) {
  return KeyCode(QKeySequence::fromString(QString::fromStdU16String(std::u16string(text)), QKeySequence::PortableText));
}

// Every program's language sets that hold menus or key tables.
std::vector<fs::path> ProgramSets() {
  std::vector<fs::path> sets{fs::path(TAVIK_RESOURCE_ROOT) / "Eng"};
  for (const auto& entry : fs::directory_iterator(TAVIK_RESOURCE_ROOT)) {
    if (entry.is_directory() && fs::is_directory(entry.path() / "Eng")) sets.push_back(entry.path() / "Eng");
  }
  return sets;
}

struct ShownKey {
  unsigned command;
  std::u16string text;
};

void CollectShownKeys(const Menu& menu, std::vector<ShownKey>& keys) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (const Menu* sub = menu.GetSubMenu(i)) {
      CollectShownKeys(*sub, keys);
      continue;
    }
    const std::u16string text = menu.GetMenuString(i);
    const std::size_t tab = text.find(u'\t');
    if (tab != std::u16string::npos && menu.GetMenuItemID(i) > 0) keys.push_back({unsigned(menu.GetMenuItemID(i)), text.substr(tab + 1)});
  }
}

TEST(KeyBindings, NoWindowOfAnyProgramBindsAKeyTwice) {
  Application app(u"Key bindings");
  const Resources previous = ProgramResources();
  int walkedMenus = 0, walkedTables = 0;
  for (const fs::path& folder : ProgramSets()) {
    std::string error;
    std::shared_ptr<const ResourceSet> set = ResourceSet::LoadFolder(folder, &error);
    ASSERT_NE(set, nullptr) << folder << ": " << error;
    const std::vector<std::uint32_t> menus = set->BlockIds("MENU"), tables = set->BlockIds("ACCELERATORS");
    if (menus.empty() && tables.empty()) continue;
    SetProgramResources(Resources(set, set));
    walkedMenus += int(menus.size());
    walkedTables += int(tables.size());
    // 0: a window without a menu bar, or without a table.
    std::vector<std::uint32_t> menuChoices{0}, tableChoices{0};
    menuChoices.insert(menuChoices.end(), menus.begin(), menus.end());
    tableChoices.insert(tableChoices.end(), tables.begin(), tables.end());
    for (const std::uint32_t menuId : menuChoices) {
      for (const std::uint32_t tableId : tableChoices) {
        SCOPED_TRACE(folder.string() + " MENU " + std::to_string(menuId) + " ACCELERATORS " + std::to_string(tableId));
        FrameWindow window;
        ASSERT_TRUE(window.CreateFrame(u"keys", {0, 0, 400, 300}, menuId));
        if (menuId != 0) {
          ASSERT_NE(window.GetMenu(), nullptr);
        }
        if (tableId != 0) {
          ASSERT_TRUE(InstallAccelerators(window, tableId));
        }
        std::map<int, std::vector<std::string>> bound;
        for (const QAction* action : window.widget()->findChildren<QAction*>()) {
          for (const QKeySequence& key : action->shortcuts())
            bound[KeyCode(key)].push_back("menu item \"" + action->text().toStdString() + "\"");
        }
        for (const QShortcut* shortcut : window.widget()->findChildren<QShortcut*>())
          bound[KeyCode(shortcut->key())].push_back("table key");
        for (const auto& [key, by] : bound) {
          std::string who;
          for (const std::string& b : by) who += " " + b + ";";
          EXPECT_EQ(by.size(), 1u) << QKeySequence(key).toString().toStdString() << " bound by" << who;
        }
      }
    }
    // The keys the menus show run through a table of the program (a table's Alt+Enter opens the
    // properties of whatever is selected, a table's as well).
    std::map<int, int> tableKeys;
    for (const std::uint32_t tableId : tables) {
      const auto table = LoadAcceleratorTable(tableId);
      ASSERT_TRUE(table.has_value()) << folder << " ACCELERATORS " << tableId;
      for (const auto& [text, command] : *table) ++tableKeys[KeyCode(text)];
    }
    for (const std::uint32_t menuId : menus) {
      std::vector<ShownKey> shown;
      CollectShownKeys(*Menu::Load(menuId), shown);
      for (const ShownKey& k : shown) {
        EXPECT_NE(KeyCode(k.text), 0) << folder << " MENU " << menuId << ": " << ToUtf8(k.text);
        EXPECT_GT(tableKeys[KeyCode(k.text)], 0)
            << folder << " MENU " << menuId << " shows " << ToUtf8(k.text) << " for " << k.command << " but no table binds it";
      }
    }
  }
  EXPECT_GE(walkedMenus, 5);
  EXPECT_GE(walkedTables, 3);
  SetProgramResources(previous);
}

}  // namespace
}  // namespace plat
