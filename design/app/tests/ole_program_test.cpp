// OLE objects in the running program: a label holding an embedded bitmap item opens through the Open command, its properties dialog edits it in one undo step, opening it
// says it cannot be activated, Insert Document stays greyed, it prints through the print dialog,
// the K9 driver and the port monitor to a listener on 127.0.0.1 (the bitmap's black and white
// cells where they belong), and saving keeps the item's bytes.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/document/tavik_doc.h"
#include "design/ole/draw_ole_obj.h"
#include "design/ole/ole_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
using plat::Rect;

constexpr unsigned ID_INSERT_DOCUMENT = 33032;

std::vector<std::uint8_t> ItemBytes() {
  std::ifstream in(TAVIK_SOURCE_DIR "/design/ole/tests/data/item_bitmap.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class OleProgram : public ListenedK9Program {
 protected:
  OleProgram() : ListenedK9Program("ole_program") {}
};

TEST_F(OleProgram, ALabelWithOleObjectsOpensEditsPrintsAndKeepsItsItems) {
  frame().ShowWindow(plat::SW_SHOW);

  // The bitmap item in 400 x 200 units.
  const std::vector<std::uint8_t> item = ItemBytes();
  ASSERT_FALSE(item.empty());
  const std::filesystem::path file = store.folder() / "ole.lpb";
  {
    CTavikDoc label;
    label.m_outputMode = 1;
    auto obj = std::make_unique<CDrawOleObj>(Rect{100, 100, 500, 300});
    obj->m_pClientItem = std::make_unique<CTavikCntrItem>(item, obj.get());
    obj->m_nOutputMode = 1;
    label.AddObject(std::move(obj));
    label.SaveToFile(file);
  }
  plat::ScopedCommonDialogHooks dialogs{{.file = [&](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetObjects().size(), 1u);

  plat::CmdUI insert(ID_INSERT_DOCUMENT);
  frame().UpdateCommand(insert);
  EXPECT_FALSE(insert.enabled()) << "no embedded object can be made here";

  // The properties command: "Picture Properties", one undo step.
  CFrame* first = doc().GetObjects()[0].get();
  view().Select(first, false, true);
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<COleDlg*>(&d), nullptr);
      d.GotoDlgCtrl(COleDlg::IDC_WIDTH);
      d.SetDlgItemText(COleDlg::IDC_WIDTH, u"3.15");
      d.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PROPERTY));
  }
  // 3.15 inches is 800 units; the height follows as 1.57 inches, 399 units.
  EXPECT_EQ(doc().GetObjects()[0]->m_rcBase, (Rect{100, 100, 900, 499}));
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  ASSERT_EQ(doc().GetObjects().size(), 1u);
  EXPECT_EQ(doc().GetObjects()[0]->m_rcBase, (Rect{100, 100, 500, 300}));
  EXPECT_EQ(static_cast<CDrawOleObj*>(doc().GetObjects()[0].get())->m_pClientItem->Bytes(), item);

  // A double-click says the item cannot be activated.
  messages.texts.clear();
  const plat::Point at = view().DocToClient(plat::Point{300, 200});
  plat::test::DoubleClickAt(view().widget(), QPoint(at.x, at.y));
  app->PumpMessages(5);
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"Inactive objects cannot be changed to active objects."});

  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(1, 20s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 1u);
  const ReceivedJob job = Decode(connections[0].data);
  ASSERT_EQ(job.pages.size(), 1u);
  const int width = std::stoi(job.pjl.at("PRINTWIDTH"));
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  const auto& rows = job.pages[0].rows;
  auto dot = [&](int x, int y) { return Dot(rows[std::size_t(y)], x); };
  int x0 = width, y0 = int(rows.size()), x1 = -1, y1 = -1;
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < width; ++x)
      if (dot(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  ASSERT_GE(x1, x0) << "nothing printed";
  // 400 x 200 units, the label perhaps turned on the printer's page.
  const int longSide = std::max(x1 - x0, y1 - y0) + 1, shortSide = std::min(x1 - x0, y1 - y0) + 1;
  EXPECT_NEAR(longSide, 400 * dpi / 254, 400 * dpi / 254 / 50);
  EXPECT_NEAR(shortSide, 200 * dpi / 254, 200 * dpi / 254 / 50);
  // The bitmap's corner cells: the black one all dots, the white one diagonally across none.
  const bool across = x1 - x0 > y1 - y0;
  const int cellW = across ? (x1 - x0 + 1) / 4 : (x1 - x0 + 1) / 2, cellH = across ? (y1 - y0 + 1) / 2 : (y1 - y0 + 1) / 4;
  auto fill = [&](int cx, int cy) {
    int set = 0, all = 0;
    for (int y = cy + 2; y < cy + cellH - 2; ++y)
      for (int x = cx + 2; x < cx + cellW - 2; ++x) set += dot(x, y), ++all;
    return double(set) / all;
  };
  const std::pair<int, int> corners[] = {{x0, y0}, {x1 + 1 - cellW, y0}, {x1 + 1 - cellW, y1 + 1 - cellH}, {x0, y1 + 1 - cellH}};
  int black = -1;
  for (int i = 0; i < 4; ++i)
    if (fill(corners[i].first, corners[i].second) > 0.97) black = i;
  ASSERT_NE(black, -1) << "no black corner";
  EXPECT_LT(fill(corners[(black + 2) % 4].first, corners[(black + 2) % 4].second), 0.03) << "the white cell across";

  // Saved again: the item's bytes as they came.
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE));
  const std::vector<char> text = ReadBytes(file);
  const std::vector<std::uint8_t> saved(text.begin(), text.end());
  EXPECT_NE(std::search(saved.begin(), saved.end(), item.begin(), item.end()), saved.end());
}

}  // namespace
