// The starter library the build ships beside the program, met as a new user meets it (the folder
// settings at their defaults): Cliparts lists its outline groups and places a shipped symbol,
// Multi Color Cliparts places a shipped colour clipart, and Template opens a shipped product
// label on the tape in use.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/user_input.h"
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
#include "platform/ui/tests/window_press.h"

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

// A press where `part` of a control shows point `at`, on the control's top-level window as the
// window system reports it, so that the window's own hit test finds the control.
void PressAt(QWidget* part, QPoint at) {
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(part->isVisible() && part->isEnabled()) << "no user could press it";
  plat::test::HoverAt(part, at);
  plat::test::PressAt(part, at);
}

// The ribbon's drop-down button `id` pressed on its tab, then its menu's item `item` clicked where
// it stands in the menu; the command it sends is carried out within.
void ChooseRibbonMenuItem(CMainFrame& frame, unsigned id, const QString& item) {
  QToolButton* button = RibbonButton(frame, id);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  QMenu* menu = button->menu();
  bool chosen = false;
  const QMetaObject::Connection watch = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
    QTimer::singleShot(0, menu, [&] {
      for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')) == item) {
          chosen = true;
          const QPoint at = menu->actionGeometry(action).center();
          plat::test::MoveTo(menu, at);
          plat::test::PressAt(menu, at);
          return;
        }
      menu->close();
    });
  });
  // The tab first: the same road as ClickRibbon up to the button's face.
  QTabWidget* tabs = nullptr;
  for (QWidget* p = button->parentWidget(); p != nullptr && tabs == nullptr; p = p->parentWidget())
    tabs = qobject_cast<QTabWidget*>(p);
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(button))
      plat::test::PressAt(tabs->tabBar(), tabs->tabBar()->tabRect(i).center());
  frame.OnIdleUpdateCmdUI();
  plat::test::PressAt(button);
  QObject::disconnect(watch);
  EXPECT_TRUE(chosen) << "the menu holds " << item.toStdString();
}

// File > Templates > Templates, a shipped template of each group picked with the mouse: the
// preview shows the whole page within its pane (its outline on all four sides, no bar to scroll)
// and the label in the label colour with its band and mark on the page past it, as the layout shows
// the template once it is opened.
TEST_F(StarterLibrary, TheTemplatesPreviewShowsEachShippedLabelWholeAsTheLayoutShowsIt) {
  struct Pick {
    std::u16string group, file;
  };
  for (const Pick& pick : {Pick{u"Boxes", u"Carton 150 x 90 mm.lpb"}, Pick{u"Boxes", u"Crate 200 x 90 mm.lpb"},
                           Pick{u"Shelves", u"Price 60 x 40 mm.lpb"}, Pick{u"Small parts", u"Bin 40 x 20 mm.lpb"}}) {
    SCOPED_TRACE(plat::ToUtf8(pick.file));
    QImage preview;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& dialog = dynamic_cast<CHayawazaDlg&>(d);
      auto* box = dialog.Item<plat::ComboBox>(CHayawazaDlg::IDC_GROUPS);
      ChooseItem(*box, IndexOf(Items(*box), pick.group));
      auto* list = dialog.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES);
      const int row = IndexOf(Items(*list), pick.file);
      ASSERT_GE(row, 0);
      auto* view = static_cast<QTreeWidget*>(list->widget());
      PressAt(view->viewport(), view->visualItemRect(view->topLevelItem(row)).center());
      ASSERT_EQ(dialog.m_selectedFile, pick.file);
      preview = dialog.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_FALSE(dialog.GetDlgItem(CHayawazaDlg::IDC_HSCROLL)->IsWindowVisible()) << "nothing left to scroll to";
      EXPECT_FALSE(dialog.GetDlgItem(CHayawazaDlg::IDC_VSCROLL)->IsWindowVisible());
      ASSERT_TRUE(dialog.GetDlgItem(plat::IDOK)->IsWindowEnabled());
      PressAt(dialog.GetDlgItem(plat::IDOK)->widget(), dialog.GetDlgItem(plat::IDOK)->widget()->rect().center());
    });
    ChooseRibbonMenuItem(frame(), ID_TEMPLATE_MENU, QStringLiteral("Templates"));
    app->PumpMessages(5);
    ASSERT_FALSE(preview.isNull()) << "the dialog opened";
    // The page in the pane: from its first dot off the pane's ground down its left edge.
    const QRgb back = preview.pixel(1, 1);
    const int left = preview.width() / 20 + 2;
    int top = 0, bottom = preview.height() - 1;
    while (top < preview.height() && preview.pixel(left, top) == back) ++top;
    while (bottom > top && preview.pixel(left, bottom) == back) --bottom;
    ASSERT_LT(top + 4, bottom) << "the page shows";
    const int middle = (top + bottom) / 2;
    int end = left;
    for (int x = left; x < preview.width(); ++x)
      if (preview.pixel(x, middle) != back) end = x;
    EXPECT_EQ(preview.pixel(end, middle), 0xFF000000u) << "the tape's outline at its end";
    EXPECT_LE(end, preview.width() - preview.width() / 20) << "the end within the pane's margin";
    // The label stands in the labels' colour, as on the layout, not covered by its outline shape;
    // across the tape past it the page stands as the layout paints it. A point across the tape
    // in the preview: the page's rows from its top to its bottom outline.
    const CTavikDoc& opened = doc();
    CTavikView& layout = *frame().GetLayoutView();
    const int across = layout.GetPageExtent().cy;
    const int insideLabel = opened.m_sheetLabelLength / 2;
    const auto previewRow = [&](int y) { return top + (bottom - top) * y / across; };
    const auto rgb = [](std::uint32_t c) { return qRgb(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)); };
    const std::uint32_t label = layout.m_crLabel;
    EXPECT_EQ(preview.pixel(left + 2, previewRow(insideLabel)), rgb(label));
    int black = 0, all = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= end; ++x, ++all) black += preview.pixel(x, y) == 0xFF000000u;
    EXPECT_LT(black, all / 5) << "lines on the label, no black body";
    const plat::Point onLayout = layout.DocToClient(plat::Point{20, insideLabel});
    EXPECT_EQ(layout.ScreenPicture().GetPixel(onLayout.x, onLayout.y), label) << "the layout";
    // Past the label's edge: a few dots on in the layout (zoomed to the label, the tape's far edge
    // may lie beyond the window), half way to the tape's edge in the preview.
    const plat::Point labelEdge = layout.DocToClient(plat::Point{20, opened.m_sheetLabelLength});
    const std::uint32_t page = layout.ScreenPicture().GetPixel(labelEdge.x, labelEdge.y + 3);
    EXPECT_NE(page, label) << "the layout's page past the label";
    EXPECT_EQ(preview.pixel(left + 2, (previewRow(opened.m_sheetLabelLength) + bottom) / 2), rgb(page))
        << "the page past the label";
    for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
    messages.texts.clear();
    doc().SetModifiedFlag(false);
  }
}

}  // namespace
