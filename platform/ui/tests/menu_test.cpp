// Menus from MENU resources: their tree, state by command id, and pop-ups answered by a hook.

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/ui_test_support.h"

namespace plat {
namespace {

TEST(MenuTest, LoadsTheTreeOfPopupsItemsAndSeparators) {
  auto menu = Menu::Load(600);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 1);
  EXPECT_EQ(menu->GetMenuString(0), u"&Edit");
  Menu* edit = menu->GetSubMenu(0);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->GetMenuItemCount(), 4);
  EXPECT_EQ(edit->GetMenuItemID(0), 57634);
  EXPECT_EQ(edit->GetMenuString(0), u"&Copy\tCtrl+C");
  EXPECT_EQ(edit->GetMenuItemID(2), 0);   // separator
  EXPECT_EQ(edit->GetMenuItemID(3), -1);  // pop-up
  EXPECT_EQ(menu->GetMenuState(32900) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(menu->GetMenuState(4242), -1);
}

TEST(MenuTest, ReportsMistakesWithTheirLine) {
  const struct {
    const char* block;
    const char* cause;
  } cases[] = {
      {"POPUP \"A\" {\nMENUITEM \"x\", 1\n", "not closed"},
      {"}\n", "without its POPUP"},
      {"MENUITEM \"x\"\n", "command id"},
      {"MENUITEM \"x\", 70000\n", "command id"},
      {"POPUP \"A\"\n", "ends its line with {"},
      {"MENUITEM \"x\", 5, SHINY\n", "unknown option"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Menu::Parse(c.block, &error), nullptr) << c.block;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.block << " -> " << error;
  }
}

TEST(MenuTest, EnableAndCheckByCommandIdReachIntoPopups) {
  auto menu = Menu::Load(600);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->EnableMenuItem(57637, MF_GRAYED), int(MF_ENABLED));
  EXPECT_EQ(menu->GetMenuState(57637) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(menu->CheckMenuItem(32900, MF_UNCHECKED), int(MF_CHECKED));
  EXPECT_EQ(menu->GetMenuState(32900) & MF_CHECKED, 0u);
  EXPECT_EQ(menu->EnableMenuItem(9999, MF_GRAYED), -1);
}

class MenuOwner : public Window {
 public:
  std::vector<unsigned> ran;
  void OnCopy() { ran.push_back(57634); }
  void OnGrid() { ran.push_back(32900); }
  void OnUpdateGrid(CmdUI& ui) { ui.SetCheck(0); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Window::GetCommandMap(), {
        on::Command(57634, &MenuOwner::OnCopy),
        on::Command(32900, &MenuOwner::OnGrid),
        on::Update(32900, &MenuOwner::OnUpdateGrid),
    });
    return map;
  }
};

TEST(MenuTest, PopupsAskTheOwnersRouteAndRunOrReturnTheChoice) {
  Application app(u"Test Application");
  MenuOwner owner;
  ASSERT_TRUE(owner.Create(nullptr, {0, 0, 100, 100}, WS_VISIBLE));
  auto menu = Menu::Load(600);
  Menu* edit = menu->GetSubMenu(0);
  std::vector<int> states;
  unsigned pick = 57637;  // Paste: nothing handles it, so it is greyed and cannot be chosen
  ScopedPopupMenuHook hook([&](const Menu& shown) {
    states = {shown.GetMenuState(57634), shown.GetMenuState(57637), shown.GetMenuState(32900), shown.GetMenuState(32901)};
    return pick;
  });
  EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, {10, 10}, &owner), 0u);
  EXPECT_EQ(states, (std::vector<int>{0, int(MF_GRAYED), 0, int(MF_GRAYED)}));
  pick = 32900;
  EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, {10, 10}, &owner), 32900u);
  EXPECT_TRUE(owner.ran.empty());  // returned, not run
  pick = 57634;
  EXPECT_EQ(edit->TrackPopupMenu(0, {10, 10}, &owner), 1u);
  app.PumpMessages();
  EXPECT_EQ(owner.ran, std::vector<unsigned>{57634});
}

}  // namespace
}  // namespace plat
