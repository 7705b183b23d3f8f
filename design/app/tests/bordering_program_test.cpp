// Bordering in the running program: a rectangle and a text on a print-and-cut label bordered by
// the Bordering command through its dialog (one undo step), then printed through the print
// dialog, the K9 driver and the TCP/IP port monitor to a listener on 127.0.0.1: the cut pass's
// HP-GL/2 plot, read by the test-side plot reader, cuts each of the bordering line's loops as a
// closed figure, at the size and place the document gives it.

#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
using plat::Rect;

class BorderingProgram : public ListenedK9Program {
 protected:
  BorderingProgram() : ListenedK9Program("bordering_program") {}
};

TEST_F(BorderingProgram, BorderedArtworkCutsClosedWhereTheLabelPlacesIt) {
  doc().m_outputMode = 4;
  auto rect = std::make_unique<CDrawRect>(Rect{300, 200, 900, 500});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nLineWidth = 10;
  rect->m_nOutputMode = 1;
  doc().AddObject(std::move(rect));
  auto text = std::make_unique<CDrawText>(Rect{1200, 200, 1800, 500});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"Tavik");
  text->m_rcText = text->m_rcBase;
  text->m_nOutputMode = 1;
  text->RecalcLayout();
  doc().AddObject(std::move(text));
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_SELECT_ALL));

  // "Bordering": 0.08 inch (20 units) at Fine.
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown.push_back(d.templateId());
      auto& dlg = dynamic_cast<CFuchidoreUIDlg&>(d);
      dlg.TypeText(CFuchidoreUIDlg::IDC_WIDTH, u"0.08");
      dlg.ClickButton(CFuchidoreUIDlg::IDC_FINE);
      dlg.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_FUCHIDORE));
  }
  EXPECT_EQ(shown, std::vector<unsigned>{CFuchidoreUIDlg::IDD});
  for (const std::u16string& m : messages.texts) ADD_FAILURE() << plat::ToUtf8(m);
  auto lines = [&] {
    std::vector<CDrawCutFuchidore*> found;
    for (const auto& o : doc().GetObjects())
      if (auto* l = dynamic_cast<CDrawCutFuchidore*>(o.get())) found.push_back(l);
    return found;
  };
  ASSERT_EQ(lines().size(), 1u);
  ASSERT_EQ(doc().GetObjects().size(), 3u);
  // One undo step takes the line away and gives it back.
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(lines().empty());
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_REDO));
  ASSERT_EQ(lines().size(), 1u);
  const CDrawCutFuchidore& line = *lines()[0];
  // The line's loops as the document places them, in document units.
  const std::vector<plat::Point> outline = line.ShownOutline();
  std::vector<Rect> loops;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const plat::Point p = outline[i];
    if ((line.m_outline.types[i] & ~1) == 6) loops.push_back({p.x, p.y, p.x, p.y});
    Rect& r = loops.back();
    r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  }
  ASSERT_GE(loops.size(), 2u) << "the rectangle and the text each get an outer loop";

  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  // The print pass, then the cut pass.
  ASSERT_TRUE(listener.WaitForEnded(2, 30s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 2u);
  const auto reading = hpgltest::ReadPlotFigures(Decode(connections[1].data).pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), loops.size());
  // 1016 plotter units an inch: 4 a document unit (0.1 mm). The label runs along the plot's X;
  // its Y runs back across the tape from the far edge. Each loop lands within a quarter of a
  // millimetre of where the document has it.
  const double edge = reading.figures[0].maxY / 4 + loops[0].top;
  EXPECT_NEAR(edge, doc().m_pageWidth, 2.5);
  for (std::size_t i = 0; i < loops.size(); ++i) {
    SCOPED_TRACE(i);
    const hpgltest::PlotFigure& f = reading.figures[i];
    EXPECT_TRUE(f.closed);
    EXPECT_NEAR(f.minX / 4, loops[i].left, 2.5);
    EXPECT_NEAR(f.maxX / 4, loops[i].right, 2.5);
    EXPECT_NEAR(edge - f.maxY / 4, loops[i].top, 2.5);
    EXPECT_NEAR(edge - f.minY / 4, loops[i].bottom, 2.5);
  }
}

// F10 opens the dialog over the main window, as every dialog of the program opens, also after it
// sized itself to hide its details.
TEST_F(BorderingProgram, TheDialogOpensOverTheMainWindow) {
  doc().m_outputMode = 4;
  auto rect = std::make_unique<CDrawRect>(Rect{300, 200, 900, 500});
  rect->m_nOutputMode = 1;
  doc().AddObject(std::move(rect));
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_SELECT_ALL));
  frame().MoveWindow({150, 100, 750, 580});  // within the test screen
  frame().ShowWindow(plat::SW_SHOW);
  plat::Rect shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown = d.GetWindowRect();
      QWidget* cancel = d.GetDlgItem(plat::IDCANCEL)->widget();
      QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    });
    QApplication::setActiveWindow(frame().widget());
    ClickKey(frame().widget(), Qt::Key_F10);
    app->PumpMessages(5);
  }
  ASSERT_GT(shown.Width(), 0) << "F10 opened the dialog";
  const plat::Rect main = frame().GetWindowRect();
  EXPECT_NEAR((shown.left + shown.right) / 2, (main.left + main.right) / 2, 40);
  EXPECT_NEAR((shown.top + shown.bottom) / 2, (main.top + main.bottom) / 2, 80);
  EXPECT_EQ(doc().GetObjects().size(), 1u) << "Cancel borders nothing";
}

}  // namespace
