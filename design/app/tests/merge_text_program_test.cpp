// The record grid's pointer gestures in the running program: a field's title dragged onto the
// label offers the linked objects of the selected fields, and the linked texts chosen from the drop
// menu join the label in one undo step, showing the first record and then the record chosen in the
// grid; presses and a double click on the mark column mark and unmark the records.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/database/csv_dlg.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/grid_control.h"
#include "platform/ui/menu.h"

namespace {

namespace fs = std::filesystem;

class MergeTextProgram : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikMergeTextTest");
    ASSERT_TRUE(app);
    const fs::path csv = store.folder() / "people.csv";
    std::ofstream(csv) << "Name,City,Zip\nAnn,Oslo,0150\nBo,,0200\n";
    plat::ScopedCommonDialogHooks dialogs{{.file = [csv](const plat::FileDialogRequest&) {
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(csv)}, 1};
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
  plat::GridControl& control() { return *grid()->GetGridControl(); }
  std::vector<CDrawMergeText*> LinkedTexts() {
    std::vector<CDrawMergeText*> texts;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<CDrawMergeText*>(o.get())) texts.push_back(t);
    return texts;
  }

  TestStore store{"merge_text_program"};
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(MergeTextProgram, DraggedFieldsBecomeLinkedTextsInOneUndoStep) {
  // The Name and City columns selected, then the press on a field's title starts the drag; it is
  // dropped on the layout view at a client point.
  grid()->m_grid.GridSelect(1, 2, 2, 3);
  const plat::Point at = view().DocToClient(plat::Point{500, 400});
  std::vector<std::string> menus;
  std::size_t dropped = 0;
  plat::ScopedPopupMenuHook menu([&](const plat::Menu& m) {
    std::string items;
    for (const auto& item : m.items()) items += std::to_string(item.id) + ((item.flags & plat::MF_GRAYED) != 0 ? "-off " : " ");
    menus.push_back(items);
    dropped = view().m_droppedObjects.size();
    return ID_DROP_LINKED_TEXT;
  });
  int drags = 0;
  plat::ScopedDragHook drag([&](unsigned format, std::span<const std::uint8_t> bytes) {
    ++drags;
    QMimeData data;
    data.setData(QString::fromStdString(plat::ClipboardFormatMimeType(format)),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QDragEnterEvent enter(QPoint(at.x, at.y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view().widget(), &enter);
    QDropEvent drop(QPointF(at.x, at.y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view().widget(), &drop);
    EXPECT_TRUE(drop.isAccepted()) << "the layout view takes drops";
    return plat::DROPEFFECT_MOVE;
  });
  const std::size_t before = doc().GetObjects().size();
  control().PressCell(0, 2, 1, 0);
  control().ReleaseCell(0, 2, 1, 0);
  app->PumpMessages();
  EXPECT_EQ(drags, 1);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(dropped, 8u) << "two linked texts, barcodes, images and symbols";
  const std::vector<CDrawMergeText*> texts = LinkedTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(doc().GetObjects().size(), before + 2);
  EXPECT_EQ(texts[0]->m_strFieldName, u"Name");
  EXPECT_EQ(texts[1]->m_strFieldName, u"City");
  EXPECT_EQ(texts[0]->m_strText, u"Ann");
  EXPECT_EQ(texts[1]->m_strText, u"Oslo");
  EXPECT_EQ(texts[0]->m_rcBase.Height(), 60);
  EXPECT_EQ(texts[1]->m_rcBase.top - texts[0]->m_rcBase.top, 60) << "one under the other";
  EXPECT_EQ(view().GetSelection().size(), 2u);
  EXPECT_TRUE(doc().HasLinkedObjects());

  // Another record chosen in the grid: the texts show its values (an empty cell one space).
  control().ClickCell(2, 2);
  app->PumpMessages();
  EXPECT_EQ(doc().m_recordRow, 2);
  EXPECT_EQ(texts[0]->m_strText, u"Bo");
  EXPECT_EQ(texts[1]->m_strText, u" ");

  // One undo takes both away.
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(LinkedTexts().empty());
  EXPECT_EQ(doc().GetObjects().size(), before);
}

// Each item of the drop menu pastes the dropped candidate of its kind alone, selected, in one undo
// step; the other candidates go.
TEST_F(MergeTextProgram, EachDropMenuItemPastesItsKindAlone) {
  struct Case {
    unsigned command;
    ObjectKind kind;
  } cases[] = {{ID_DROP_LINKED_TEXT, ObjectKind::MergeText},
               {ID_DROP_LINKED_BARCODE, ObjectKind::BarCode},
               {ID_DROP_LINKED_SYMBOL, ObjectKind::MergeSymbol},
               {ID_DROP_LINKED_IMAGE, ObjectKind::MergeImage}};
  const plat::Point at = view().DocToClient(plat::Point{500, 400});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    grid()->m_grid.GridSelect(1, 2, 1, 2);  // the Name column
    std::size_t dropped = 0;
    plat::ScopedPopupMenuHook menu([&](const plat::Menu&) {
      dropped = view().m_droppedObjects.size();
      return c.command;
    });
    plat::ScopedDragHook drag([&](unsigned format, std::span<const std::uint8_t> bytes) {
      QMimeData data;
      data.setData(QString::fromStdString(plat::ClipboardFormatMimeType(format)),
                   QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
      QDragEnterEvent enter(QPoint(at.x, at.y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view().widget(), &enter);
      QDropEvent drop(QPointF(at.x, at.y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view().widget(), &drop);
      return plat::DROPEFFECT_MOVE;
    });
    control().PressCell(0, 2, 1, 0);
    control().ReleaseCell(0, 2, 1, 0);
    app->PumpMessages();
    EXPECT_EQ(dropped, 4u) << "a linked text, barcode, image and symbol";
    ASSERT_EQ(doc().GetObjects().size(), 1u);
    const CFrame* pasted = doc().GetObjects().front().get();
    EXPECT_TRUE(IsObjectKind(pasted, c.kind));
    EXPECT_EQ(view().GetSelection(), std::vector<CFrame*>{const_cast<CFrame*>(pasted)});
    EXPECT_TRUE(view().m_droppedObjects.empty());
    ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(doc().GetObjects().empty());
  }
}

TEST_F(MergeTextProgram, TheMarkColumnMarksAndUnmarksTheRecords) {
  control().PressCell(0, 1, 1, 0);
  EXPECT_EQ(grid()->CountMarkedRows(), 2) << "a press on the title marks every record";
  control().PressCell(0, 1, 1, 1);
  EXPECT_EQ(grid()->CountMarkedRows(), 0) << "with Shift alone it unmarks them";
  control().PressCell(0, 1, 1, 3);
  EXPECT_EQ(grid()->CountMarkedRows(), 2) << "Shift with Ctrl marks";
  control().DoubleClickCell(0, 1);
  EXPECT_EQ(grid()->CountMarkedRows(), 0) << "a double click clears every mark";
  // A record's mark toggles when the button comes up.
  control().ClickCell(2, 1);
  control().PressCell(2, 1, 1, 0);
  EXPECT_EQ(grid()->CountMarkedRows(), 0);
  control().ReleaseCell(2, 1, 1, 0);
  EXPECT_EQ(grid()->CountMarkedRows(), 1);
  EXPECT_EQ(grid()->GetMarkedRow(1), 2);
  control().PressCell(2, 1, 1, 0);
  control().ReleaseCell(2, 1, 1, 0);
  EXPECT_EQ(grid()->CountMarkedRows(), 0);
  // A right press or a press on a record's field changes no mark.
  control().PressCell(1, 1, 2, 0);
  control().ReleaseCell(1, 1, 2, 0);
  control().PressCell(1, 3, 1, 0);
  control().ReleaseCell(1, 3, 1, 0);
  EXPECT_EQ(grid()->CountMarkedRows(), 0);
}

// A right press on a record's field opens the grid's context menu, without a barcode or image on a
// cut-only label.
TEST_F(MergeTextProgram, TheContextMenuOffersWhatTheSelectionAllows) {
  std::vector<std::string> menus;
  plat::ScopedPopupMenuHook menu([&](const plat::Menu& m) {
    std::map<unsigned, bool> grayed;
    std::function<void(const plat::Menu&)> walk = [&](const plat::Menu& level) {
      for (const auto& item : level.items()) {
        if (item.popup) walk(*item.popup);
        else grayed[item.id] = (item.flags & plat::MF_GRAYED) != 0;
      }
    };
    walk(m);
    std::string off;
    for (unsigned id : {32883u, 32886u, 32912u, 32992u}) off += grayed.count(id) == 0 ? "none " : grayed[id] ? "off " : "on ";
    menus.push_back(off);
    return 0u;
  });
  const std::uint8_t bytes[] = {1};
  plat::SetClipboardData(plat::RegisterClipboardFormat(u"Not text"), bytes);
  grid()->m_grid.GridSelect(1, 2, 1, 4);
  control().PressCell(1, 3, 2, 0);
  plat::SetClipboardText(u"x");
  control().PressCell(2, 3, 2, 0);
  EXPECT_EQ(grid()->m_grid.GetRow(), 2) << "a press outside the selection moves to the cell";
  doc().m_outputMode = 2;
  control().PressCell(1, 1, 2, 0);
  control().PressCell(2, 3, 2, 0);
  ASSERT_EQ(menus.size(), 3u) << "no menu for a press on the mark column";
  EXPECT_EQ(menus[0].substr(menus[0].size() - 6), "on on ");
  EXPECT_EQ(menus[2].substr(menus[2].size() - 8), "off off ") << "a cut-only label takes no barcode or image";
}

}  // namespace
