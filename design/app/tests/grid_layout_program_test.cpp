// The record grid's add-to-layout commands in the running program: a data file connected from the
// view, columns of the grid turned into linked images, symbols and barcodes of the current row,
// each command one undo step, and the pop-up of the tool-bar button greying what a cut-only label
// cannot hold.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/barcode/draw_bar_code.h"
#include "design/database/csv_dlg.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/x_display.h"

namespace {

namespace fs = std::filesystem;

class GridLayoutProgram : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikGridLayout");
    ASSERT_TRUE(app);
    const fs::path source(TAVIK_SOURCE_DIR);
    const std::string picture = (source / "design/mergepict/tests/data/halves.png").string();
    const std::string clipart = (source / "symbolfile/tests/data/square").string();
    data = store.folder() / "items.csv";
    std::ofstream(data) << "Code,Picture,Clip\nA-1," << picture << "," << clipart << "\nB-2,/no/such.png,/no/clip\n";
    plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(data)}, 1};
                                           },
                                           .folder = nullptr,
                                           .color = nullptr}};
    ASSERT_TRUE(frame().RouteCommand(ID_DB_CONNECT));
    app->PumpMessages();
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(grid()->GetRecordCount(), 2);
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CCsvDlg* grid() { return view().GetRecordGrid(); }
  // Columns `first` to `last` of rows 1 and 2 selected, row `current` the grid's current row.
  void SelectColumns(int first, int last, int current) {
    CMSHFlexGrid& g = grid()->m_grid;
    g.SetRow(current);
    g.SetCol(first);
    g.SetRowSel(current == 1 ? 2 : 1);
    g.SetColSel(last);
  }

  TestStore store{"grid_layout"};
  MessageRecorder messages;
  fs::path data;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(GridLayoutProgram, ColumnsBecomeLinkedObjectsInOneUndoStepEach) {
  // The picture and clip columns as images: the current row's picture sizes the first, the
  // second has none; both start at the page origin and become the selection.
  SelectColumns(3, 4, 1);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_IMAGE);
  ASSERT_EQ(doc().GetObjects().size(), 2u);
  auto* picture = dynamic_cast<CMergeImageObj*>(doc().GetObjects()[0].get());
  auto* none = dynamic_cast<CMergeImageObj*>(doc().GetObjects()[1].get());
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(picture->m_strFieldName, u"Picture");
  EXPECT_EQ(picture->m_rcBase, (plat::Rect{0, 0, 40, 10}));
  EXPECT_EQ(none->m_rcBase, (plat::Rect{0, 0, 500, 500})) << "a clipart path is no picture";
  EXPECT_EQ(view().m_selection, (std::vector<CFrame*>{picture, none}));
  EXPECT_TRUE(doc().HasLinkedObjects());
  doc().OnEditUndo();
  EXPECT_TRUE(doc().GetObjects().empty()) << "one undo step takes both";

  // The clip column as a symbol and the code column as a barcode, stacked from the top.
  SelectColumns(4, 4, 1);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_SYMBOL);
  ASSERT_EQ(doc().GetObjects().size(), 1u);
  auto* symbol = dynamic_cast<CMergeSymbolObj*>(doc().GetObjects()[0].get());
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->m_nChildKind, 1);
  EXPECT_EQ(symbol->m_strFieldName, u"Clip");
  SelectColumns(2, 2, 2);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_BARCODE);
  ASSERT_EQ(doc().GetObjects().size(), 2u);
  auto* code = dynamic_cast<CDrawBarCode*>(doc().GetObjects()[1].get());
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->BarCodeData, u"B-2") << "filled from the current row";
  EXPECT_EQ(code->LinkFieldName, u"Code");
  EXPECT_EQ(code->m_rcBase.left, 0);
  EXPECT_EQ(code->m_rcBase.top, 0);
  EXPECT_EQ(view().m_selection, std::vector<CFrame*>{code});
  doc().OnEditUndo();
  EXPECT_EQ(doc().GetObjects().size(), 1u);

  // A record change in the grid reaches the linked objects through the document.
  SelectColumns(3, 3, 1);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_IMAGE);
  auto* linked = dynamic_cast<CMergeImageObj*>(doc().GetObjects().back().get());
  ASSERT_NE(linked, nullptr);
  ASSERT_FALSE(linked->m_pictureBytes.empty());
  grid()->GetGridControl()->ClickCell(2, 2);
  app->PumpMessages();
  EXPECT_EQ(doc().m_recordRow, 2);
  EXPECT_TRUE(linked->m_pictureBytes.empty()) << "row 2 names no picture";
}

TEST_F(GridLayoutProgram, TheToolBarPopUpGreysBarcodesAndImagesOnACutOnlyLabel) {
  std::vector<int> states;
  plat::ScopedPopupMenuHook menu([&](const plat::Menu& shown) {
    states = {shown.GetMenuState(CCsvDlg::ID_ADD_BARCODE), shown.GetMenuState(CCsvDlg::ID_ADD_IMAGE),
              shown.GetMenuState(CCsvDlg::ID_ADD_SYMBOL)};
    return CCsvDlg::ID_ADD_SYMBOL;
  });
  SelectColumns(4, 4, 1);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TO_LAYOUT);
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(doc().GetObjects().size(), 1u) << "the chosen command ran";

  doc().m_outputMode = 2;
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TO_LAYOUT);
  EXPECT_EQ(states, (std::vector<int>{int(plat::MF_GRAYED), int(plat::MF_GRAYED), 0}));
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_IMAGE);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_BARCODE);
  EXPECT_EQ(doc().GetObjects().size(), 2u) << "neither runs on a cut-only label";
}

// The grid's keys that its pop-up menu shows: Ctrl+I inserts a row before the current one and
// Ctrl+R deletes the selected records, with the focus in the grid.
TEST_F(GridLayoutProgram, TheKeysThePopupShowsEditTheRecords) {
  grid()->ShowWindow(plat::SW_SHOW);
  QWidget* cells = grid()->GetGridControl()->widget();
  const auto press = [&](Qt::Key key) {
    QApplication::setActiveWindow(grid()->widget());
    cells->setFocus();
    ClickKey(cells, key, Qt::ControlModifier);
    app->PumpMessages();
  };
  // Column 2 is the first field (the row number and the print mark before it).
  CMSHFlexGrid& g = grid()->m_grid;
  g.SetRow(2);
  g.SetCol(2);
  press(Qt::Key_I);
  ASSERT_EQ(grid()->GetRecordCount(), 3);
  EXPECT_EQ(g.GetTextMatrix(2, 2), u"");
  EXPECT_EQ(g.GetTextMatrix(3, 2), u"B-2");
  // The inserted row as a whole record goes again.
  g.SetRow(2);
  g.SetCol(2);
  g.SetRowSel(2);
  g.SetColSel(g.GetCols() - 1);
  press(Qt::Key_R);
  ASSERT_EQ(grid()->GetRecordCount(), 2);
  EXPECT_EQ(g.GetTextMatrix(2, 2), u"B-2");
}

// The add-to-layout pop-up opens under its button: the button's place is where the grid window
// is on the screen, not at the screen's corner.
TEST_F(GridLayoutProgram, TheAddToLayoutButtonIsPlacedOnTheScreenWhereTheWindowIs) {
  grid()->ShowWindow(plat::SW_SHOW);
  grid()->MoveWindow({300, 200, 1000, 700});
  app->PumpMessages();
  const plat::Point origin = grid()->ClientToScreen({0, 0});
  const plat::Rect button = grid()->GetToolBar().GetButtonRect(CCsvDlg::ID_ADD_TO_LAYOUT);
  EXPECT_GE(button.left, origin.x);
  EXPECT_GE(button.top, origin.y);
  EXPECT_GT(button.Width(), 0);
  EXPECT_LT(button.bottom, origin.y + 200);
  // Not the first button: cut, copy, paste and the row commands come before it.
  EXPECT_GT(button.left, grid()->GetToolBar().GetButtonRect(CCsvDlg::ID_CUT).right);
}

// The id and title of each top-level window of the display, as xwininfo lists them.
std::vector<std::pair<std::string, std::string>> TopWindows(const plat::testing::XDisplay& display, const fs::path& out) {
  std::vector<std::pair<std::string, std::string>> windows;
  if (display.Run("xwininfo -root -children >" + plat::testing::Quoted(out)) != 0) return windows;
  std::istringstream lines(plat::testing::ReadText(out));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t id = line.find("0x"), open = line.find(" \""), close = line.find("\":");
    if (id == std::string::npos || open == std::string::npos || close == std::string::npos || close < open) continue;
    windows.emplace_back(line.substr(id, line.find(' ', id) - id), line.substr(open + 2, close - open - 2));
  }
  return windows;
}

// The label saved with its link, opened in the real program on a virtual display: the record
// grid window is transient for the main window (it stays in front of it and goes with it), not
// for a hidden window of the toolkit's own.
TEST_F(GridLayoutProgram, TheGridWindowOfTheRealProgramBelongsToItsMainWindow) {
  SelectColumns(2, 2, 1);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
  ASSERT_EQ(doc().GetObjects().size(), 1u);
  const fs::path label = store.folder() / "linked.lpb";
  ASSERT_TRUE(doc().OnSaveDocument(label));
  app->ExitInstance();
  app.reset();

  plat::testing::XDisplay display(store.folder());
  ASSERT_FALSE(display.name().empty()) << plat::testing::ReadText(store.folder() / "xvfb.err");
  display.Start(std::string("'") + TAVIKDESIGN_PATH + "' " + plat::testing::Quoted(label), "design");
  std::string main, window;
  for (int waited = 0; waited < 30000 && (main.empty() || window.empty()); waited += 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const auto& [id, title] : TopWindows(display, store.folder() / "windows")) {
      if (title.starts_with("CSV/TXT/XLSX Database")) window = id;
      else if (title.starts_with("linked.lpb")) main = id;
    }
  }
  ASSERT_FALSE(main.empty() || window.empty())
      << plat::testing::ReadText(store.folder() / "windows") << plat::testing::ReadText(store.folder() / "design.err");
  const fs::path prop = store.folder() / "transient";
  ASSERT_EQ(display.Run("xprop -id " + window + " WM_TRANSIENT_FOR >" + plat::testing::Quoted(prop)), 0);
  // "WM_TRANSIENT_FOR(WINDOW): window id # 0x..."
  const std::string transient = plat::testing::ReadText(prop);
  const std::size_t at = transient.find("0x");
  ASSERT_NE(at, std::string::npos) << transient;
  EXPECT_EQ(std::stoul(transient.substr(at), nullptr, 16), std::stoul(main, nullptr, 16)) << transient;
}

}  // namespace
