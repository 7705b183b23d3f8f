// The starter library the build ships beside the program, met as a new user meets it (the folder
// settings at their defaults): Cliparts lists its outline groups and places a shipped symbol,
// Multi Color Cliparts places a shipped colour clipart, and Template opens a shipped product
// label on the tape in use.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/clipart/symbol_insert_dlg.h"
#include "design/clipart/vn_symbol_insert_dlg.h"
#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

// The items of a combo box, in its order.
std::vector<std::u16string> Items(plat::ComboBox& box) {
  std::vector<std::u16string> items;
  for (int i = 0; i < box.GetCount(); ++i) items.push_back(box.GetLBText(i));
  return items;
}
std::vector<std::u16string> Items(plat::ListView& list) {
  std::vector<std::u16string> items;
  for (int i = 0; i < list.GetItemCount(); ++i) items.push_back(list.GetItemText(i, 0));
  return items;
}
int IndexOf(const std::vector<std::u16string>& items, std::u16string_view item) {
  const auto at = std::find(items.begin(), items.end(), item);
  return at == items.end() ? -1 : int(at - items.begin());
}

class StarterLibrary : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikStarterLibraryTest");
    ASSERT_TRUE(app);
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  template <class T>
  std::vector<T*> Objects() {
    std::vector<T*> out;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get())) out.push_back(t);
    return out;
  }

  TestStore store{"starter_library"};
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(StarterLibrary, ClipartsListTheShippedGroupsAndPlaceAShippedSymbol) {
  std::vector<std::u16string> groups, shapes;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto* box = d.Item<plat::ComboBox>(CSymbolInsertDlg::IDC_GROUPS);
    groups = Items(*box);
    box->Choose(IndexOf(groups, u"Shapes"));
    auto* files = d.Item<plat::ListView>(CSymbolInsertDlg::IDC_FILES);
    shapes = Items(*files);
    files->SelectItem(IndexOf(shapes, u"Star"));
    d.ClickButton(plat::IDOK);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT));
  EXPECT_NE(IndexOf(groups, u"Shapes"), -1);
  EXPECT_NE(IndexOf(groups, u"Signs"), -1);
  EXPECT_EQ(shapes, (std::vector<std::u16string>{u"Heart", u"Hexagon", u"Ring", u"Star"}));
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  ASSERT_EQ(Objects<CDrawPict>().size(), 1u);
  // A five-pointed star: ten corners and the closing point, one figure.
  const OutlineFields& star = Objects<CDrawPict>()[0]->m_outline;
  ASSERT_EQ(star.types.size(), 11u);
  EXPECT_EQ(star.types.front(), 6);
  EXPECT_EQ(star.types.back(), 3);
  EXPECT_EQ(star.extentWidth, 150);
}

TEST_F(StarterLibrary, MultiColorClipartsPlaceAShippedClipart) {
  std::vector<std::u16string> groups;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto* box = d.Item<plat::ComboBox>(CVnSymbolInsertDlg::IDC_GROUPS);
    groups = Items(*box);
    d.ClickButton(plat::IDOK);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_VNSYM_INS));
  EXPECT_NE(IndexOf(groups, u"Basic"), -1);
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  ASSERT_EQ(Objects<CColorSymbol>().size(), 1u);
}

TEST_F(StarterLibrary, TemplateOpensAShippedProductLabelOnTheTapeInUse) {
  doc().m_pageWidth = 500;  // a 50 mm tape
  doc().UpdatePageUnits();
  std::vector<std::u16string> groups, files;
  bool enabled = false;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& dialog = dynamic_cast<CHayawazaDlg&>(d);
    auto* box = dialog.Item<plat::ComboBox>(CHayawazaDlg::IDC_GROUPS);
    groups = Items(*box);
    box->Choose(IndexOf(groups, u"Shelves"));
    auto* list = dialog.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES);
    files = Items(*list);
    list->SelectItem(IndexOf(files, u"Shelf 100 x 40 mm.lpb"));
    (void)dialog.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetPaintedPixel({0, 0});
    enabled = dialog.GetDlgItem(plat::IDOK)->IsWindowEnabled();
    dialog.ClickButton(enabled ? plat::IDOK : plat::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_TEMPLATE_MENU));
  EXPECT_EQ(groups, (std::vector<std::u16string>{u"Boxes", u"Shelves", u"Small parts"}));
  EXPECT_EQ(files, (std::vector<std::u16string>{u"Price 60 x 40 mm.lpb", u"Shelf 100 x 40 mm.lpb"}));
  ASSERT_TRUE(enabled) << "the preview takes the shipped label";
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  EXPECT_EQ(doc().m_pageWidth, 500);
  EXPECT_EQ(doc().m_sheetLabelWidth, 1000);
  EXPECT_EQ(doc().m_sheetLabelLength, 400);
  // The outline went to the label sheet; the band and the mark remain.
  EXPECT_EQ(doc().GetObjects().size(), 2u);
  EXPECT_TRUE(doc().GetPathName().empty());
}

}  // namespace
