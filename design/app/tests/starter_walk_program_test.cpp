// The shipped library walked as a new user walks it, on a fresh settings store: every shipped
// label file (product templates, colour clipart, the wizards' templates and pictograms) opened with
// File > Open leaves the screen colours as a fresh installation shows them; and every product
// template opened from Templates, with every outline clipart, colour clipart and symbol inserted
// through their dialogs, keeps each inserted object on the label and the colours as they started.
// The colour clipart dialog shows a picture in the cell of every shipped clipart.

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/user_input.h"
#include "design/clipart/symbol_insert_dlg.h"
#include "design/clipart/vn_symbol_insert_dlg.h"
#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 5> kScreenColourSettings = {kSetBackColor, kSetSheetColor, kSetGridColor, kSetLabelColor,
                                                      kSetGuideColor};

// A press of the control's middle.
void Press(plat::Dialog& d, unsigned id) {
  QWidget* w = d.GetDlgItem(id)->widget();
  plat::test::PressAt(w);
}

// The combo box's entry `text`, chosen with the arrow keys.
void ChooseWithKeys(plat::Dialog& d, unsigned id, const QString& text) {
  auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(id)->widget());
  ASSERT_NE(box, nullptr);
  const int at = box->findText(text);
  ASSERT_GE(at, 0) << text.toStdString();
  box->setFocus();
  while (box->currentIndex() < at) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > at) QTest::keyClick(box, Qt::Key_Up);
}

// The list's entry `text`, clicked where it shows.
void ClickEntry(plat::Dialog& d, unsigned id, const QString& text) {
  auto* list = qobject_cast<QTreeWidget*>(d.GetDlgItem(id)->widget());
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  list->scrollToItem(found.front());
  plat::test::PressAt(list->viewport(), list->visualItemRect(found.front()).center());
}

QStringList Entries(plat::Dialog& d, unsigned id) {
  QStringList items;
  if (auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(id)->widget()))
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  if (auto* list = qobject_cast<QTreeWidget*>(d.GetDlgItem(id)->widget()))
    for (int i = 0; i < list->topLevelItemCount(); ++i) items << list->topLevelItem(i)->text(0);
  return items;
}

class StarterWalk : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikStarterWalkTest");
    ASSERT_TRUE(app);
    before = Colours();
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }

  // The screen colours the settings hold and the view shows.
  std::vector<std::uint32_t> Colours() {
    std::vector<std::uint32_t> colours;
    for (int id : kScreenColourSettings) {
      std::uint32_t value = 0xDEADBEEF;
      theApp().GetRegSetting(id, &value);
      colours.push_back(value);
    }
    const auto shown = view().GetScreenColors();
    colours.insert(colours.end(), shown.begin() + 1, shown.end());  // the back colour is the view's own
    return colours;
  }

  TestStore store{"starter_walk"};
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
  std::vector<std::uint32_t> before;
};

TEST_F(StarterWalk, EveryShippedLabelFileOpensWithTheColoursOfAFreshInstallation) {
  // A fresh installation shows a white sheet and label, light grey grid lines, a purple guide.
  EXPECT_EQ(before, (std::vector<std::uint32_t>{RGB(0, 128, 128), 0xFFFFFF, 0xE0E0E0, 0xFFFFFF, 0x8000FF, 0xFFFFFF,
                                                0xE0E0E0, 0xFFFFFF, 0x8000FF}));
  std::vector<fs::path> shipped;
  for (const auto& entry : fs::recursive_directory_iterator(plat::ProgramFolder())) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".lpb" || ext == ".lcb" || ext == ".lsb" || ext == ".lgb"))
      shipped.push_back(entry.path());
  }
  ASSERT_GT(shipped.size(), 700u) << "the starter library and the wizards' templates";
  fs::path asked;
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest&) {
    plat::FileDialogResult result;
    result.ok = true;
    result.files = {plat::FromFileSystemPath(asked)};
    return result;
  };
  plat::ScopedCommonDialogHooks dialogs(hooks);
  frame().ShowWindow(plat::SW_SHOW);
  for (const fs::path& file : shipped) {
    SCOPED_TRACE(file.string());
    asked = file;
    doc().SetModifiedFlag(false);
    QApplication::setActiveWindow(frame().widget());
    ClickKey(frame().widget(), Qt::Key_O, Qt::ControlModifier);
    plat::ProcessPendingEvents();
    // A wizard's template names a model this store has no printer for: the program says so and
    // opens it for the model it has.
    ASSERT_EQ(doc().GetPathName(), file) << "opened";
    ASSERT_EQ(Colours(), before);
  }
}

TEST_F(StarterWalk, InsertsLandOnEveryShippedTemplatesLabel) {
  const fs::path programs = plat::ProgramFolder();
  struct Template {
    int tape;
    QString group, name;
  };
  std::vector<Template> templates;
  for (const auto& group : fs::directory_iterator(programs / "Template" / "Product Labels"))
    for (const auto& file : fs::directory_iterator(group.path())) {
      const std::string name = file.path().filename().string();
      const int across = std::stoi(name.substr(name.find(" x ") + 3));
      templates.push_back({across <= 200 ? 250 : across <= 400 ? 500 : 1000, QString::fromStdString(group.path().filename().string()),
                           QString::fromStdString(name)});
    }
  ASSERT_EQ(templates.size(), 6u);
  // Each step starts on the ribbon.
  frame().ShowWindow(plat::SW_SHOW);
  for (const Template& t : templates) {
    SCOPED_TRACE(t.name.toStdString());
    doc().m_pageWidth = t.tape;
    doc().UpdatePageUnits();
    doc().SetModifiedFlag(false);
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        ChooseWithKeys(d, CHayawazaDlg::IDC_GROUPS, t.group);
        ClickEntry(d, CHayawazaDlg::IDC_TEMPLATES, t.name);
        Press(d, plat::IDOK);
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), ID_TEMPLATE_MENU, ID_FILE_HAYAWAZA));
    }
    ASSERT_GT(doc().m_sheetLabelWidth, 0) << "the template opened";
    const plat::Rect label{0, 0, doc().m_sheetLabelWidth, doc().m_sheetLabelLength};
    const std::size_t first = doc().GetObjects().size();

    // Every outline clipart of every shipped group.
    for (const QString group : {"Shapes", "Signs"}) {
      QStringList symbols;
      plat::ScopedModalDialogHook list([&](plat::Dialog& d) {
        ChooseWithKeys(d, CSymbolInsertDlg::IDC_GROUPS, group);
        symbols = Entries(d, CSymbolInsertDlg::IDC_FILES);
        d.EndDialog(plat::IDCANCEL);
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonInsertClipart, ID_OBJECT_PICT));
      ASSERT_FALSE(symbols.isEmpty()) << group.toStdString();
      for (const QString& symbol : symbols) {
        plat::ScopedModalDialogHook insert([&](plat::Dialog& d) {
          ChooseWithKeys(d, CSymbolInsertDlg::IDC_GROUPS, group);
          ClickEntry(d, CSymbolInsertDlg::IDC_FILES, symbol);
          Press(d, plat::IDOK);
        });
        ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonInsertClipart, ID_OBJECT_PICT));
      }
    }
    // Every colour clipart: the cell of each shows its picture; each is chosen in the file list.
    QStringList cliparts;
    {
      plat::ScopedModalDialogHook list([&](plat::Dialog& d) {
        cliparts = Entries(d, CVnSymbolInsertDlg::IDC_FILES);
        for (int cell = 0; cell < int(cliparts.size()); ++cell) {
          plat::Window* box = d.GetDlgItem(CVnSymbolInsertDlg::IDC_FIRST_CELL + unsigned(cell));
          const plat::Rect r = box->GetClientRect();
          bool drawn = false;
          for (int y = 0; y < r.Height() && !drawn; y += 2)
            for (int x = 0; x < r.Width() && !drawn; x += 2) drawn = box->GetPaintedPixel({x, y}) != RGB(255, 255, 255);
          EXPECT_TRUE(drawn) << cliparts[cell].toStdString() << " shows in its cell";
        }
        d.EndDialog(plat::IDCANCEL);
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonInsertClipart, ID_OBJECT_VNSYM_INS));
    }
    ASSERT_EQ(cliparts.size(), 3);
    for (const QString& clipart : cliparts) {
      plat::ScopedModalDialogHook insert([&](plat::Dialog& d) {
        ClickEntry(d, CVnSymbolInsertDlg::IDC_FILES, clipart);
        Press(d, plat::IDOK);
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonInsertClipart, ID_OBJECT_VNSYM_INS));
    }
    const auto& objects = doc().GetObjects();
    ASSERT_EQ(objects.size(), first + 7 + 3);
    for (std::size_t i = first; i < objects.size(); ++i) {
      const plat::Rect r = objects[i]->m_rcPosition.Normalized();
      EXPECT_TRUE(r.left >= label.left && r.top >= label.top && r.right <= label.right && r.bottom <= label.bottom)
          << "object " << i << " at " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " off the label "
          << label.right << " x " << label.bottom;
    }
    EXPECT_EQ(Colours(), before);
  }
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
}

}  // namespace
