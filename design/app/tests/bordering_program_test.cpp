// Bordering in the running program: a rectangle and a text on a print-and-cut label bordered by
// the Bordering command through its dialog (one undo step), then printed through the print
// dialog, the K9 driver and the TCP/IP port monitor to a listener on 127.0.0.1: the cut pass's
// HP-GL/2 plot, read by the test-side plot reader, cuts each of the bordering line's loops as a
// closed figure, at the size and place the document gives it.

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "platform/base/text.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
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
  frame().ShowWindow(plat::SW_SHOW);
  QApplication::setActiveWindow(frame().widget());
  ClickKey(view().widget(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(view().GetSelection().size(), 2u) << "Ctrl+A selects both";

  // "Bordering" from the ribbon's Cut Shapes: 0.08 inch (20 units), and Fine behind Details.
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown.push_back(d.templateId());
      auto& dlg = dynamic_cast<CFuchidoreUIDlg&>(d);
      dlg.TypeText(CFuchidoreUIDlg::IDC_WIDTH, u"0.08");
      ClickControl(dlg.GetDlgItem(CFuchidoreUIDlg::IDC_DETAILS));
      ClickBox(*dlg.GetDlgItem(CFuchidoreUIDlg::IDC_FINE));
      ClickControl(dlg.GetDlgItem(plat::IDOK));
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonCutShapes, ID_OBJECT_FUCHIDORE));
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
  frame().MoveWindow({150, 100, 750, 580});  // within the test screen
  frame().ShowWindow(plat::SW_SHOW);
  QApplication::setActiveWindow(frame().widget());
  ClickKey(view().widget(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(view().GetSelection().size(), 1u);
  plat::Rect shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown = d.GetWindowRect();
      QWidget* cancel = d.GetDlgItem(plat::IDCANCEL)->widget();
      plat::test::PressAt(cancel);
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

// A new label set up with "Add Cut Frame" (the setup's default), a bordered rectangle on it, then
// Print + Cut: the cut plot cuts the label's outline beside the bordering loops, the label holds
// the label's cut frame as an object (Ctrl+A selects it) and the saved file carries it. The raster
// job counts the cut plot that follows it among its pages, as the job header does for label jobs.
TEST_F(BorderingProgram, TheProductLabelsCutFrameIsPrintedCutAndSaved) {
  frame().ShowWindow(plat::SW_SHOW);
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_EQ(d.templateId(), CNewSheetDlg::IDD);
      EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_CUT_FRAME), 1);
      QWidget* ok = d.GetDlgItem(plat::IDOK)->widget();
      plat::test::PressAt(ok);
    });
    EXPECT_FALSE(ClickRibbon(frame(), ID_FILE_NEW)) << "New File is a button";
  }
  ASSERT_EQ(doc().m_sheetEnabled, 1);
  ASSERT_EQ(doc().m_outputMode, 4);
  const Rect label{0, 0, doc().m_sheetLabelWidth, doc().m_sheetLabelLength};
  const auto cutFrames = [&] {
    std::vector<const CDrawCutFrame*> found;
    for (const auto& o : doc().GetObjects())
      if (auto* f = dynamic_cast<const CDrawCutFrame*>(o.get())) found.push_back(f);
    return found;
  };
  ASSERT_EQ(cutFrames().size(), 1u);
  EXPECT_EQ(cutFrames()[0]->m_rcPosition, label);
  EXPECT_EQ(cutFrames()[0]->m_nKind, 1);
  EXPECT_EQ(cutFrames()[0]->m_nCornerWidth, doc().m_sheetCorner);

  auto rect = std::make_unique<CDrawRect>(Rect{100, 100, 300, 250});
  rect->m_nLineWidth = 10;
  rect->m_nOutputMode = 1;
  CFrame* box = doc().AddObject(std::move(rect));
  view().Select(box, false, true);
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      auto& dlg = dynamic_cast<CFuchidoreUIDlg&>(d);
      dlg.TypeText(CFuchidoreUIDlg::IDC_WIDTH, u"0.08");
      QWidget* ok = d.GetDlgItem(plat::IDOK)->widget();
      plat::test::PressAt(ok);
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), kRibbonCutShapes, ID_OBJECT_FUCHIDORE));
  }
  ASSERT_EQ(doc().GetObjects().size(), 3u) << "the cut frame, the rectangle and its bordering line";
  QApplication::setActiveWindow(frame().widget());
  ClickKey(view().widget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view().GetSelection().size(), 3u);

  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      QWidget* ok = d.GetDlgItem(plat::IDOK)->widget();
      plat::test::PressAt(ok);
    });
    ClickKey(frame().widget(), Qt::Key_P, Qt::ControlModifier);
  }
  ASSERT_TRUE(listener.WaitForEnded(2, 30s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 2u);
  const ReceivedJob raster = Decode(connections[0].data);
  EXPECT_EQ(raster.pages.size(), 1u);
  EXPECT_EQ(raster.pjl.at("PAGENUM"), "2");
  const auto reading = hpgltest::ReadPlotFigures(Decode(connections[1].data).pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  // The outline of the label: the widest figure, as long and as wide as the label (4 plotter
  // units a document unit), closed.
  const auto widest = std::max_element(reading.figures.begin(), reading.figures.end(), [](const auto& a, const auto& b) {
    return a.maxX - a.minX < b.maxX - b.minX;
  });
  ASSERT_NE(widest, reading.figures.end());
  EXPECT_TRUE(widest->closed);
  const double along = (widest->maxX - widest->minX) / 4, across = (widest->maxY - widest->minY) / 4;
  EXPECT_NEAR(std::max(along, across), std::max(label.Width(), label.Height()), 2.5);
  EXPECT_NEAR(std::min(along, across), std::min(label.Width(), label.Height()), 2.5);
  EXPECT_GE(reading.figures.size(), 2u) << "and the bordering loop";

  // Saved: the file holds the label's cut frame.
  const fs::path saved = store.folder() / "label.lpb";
  plat::CommonDialogHooks hooks;
  hooks.file = [&](const plat::FileDialogRequest&) {
    plat::FileDialogResult result;
    result.ok = true;
    result.files = {plat::FromFileSystemPath(saved)};
    return result;
  };
  {
    plat::ScopedCommonDialogHooks dialogs(hooks);
    app->PumpMessages(5);
    QApplication::setActiveWindow(frame().widget());
    ClickKey(frame().widget(), Qt::Key_S, Qt::ControlModifier);
  }
  CTavikDoc read;
  read.LoadFromFile(saved);
  int framesRead = 0;
  for (const auto& o : read.GetObjects())
    if (auto* f = dynamic_cast<const CDrawCutFrame*>(o.get()); f != nullptr && f->m_rcPosition == label && f->m_nKind == 1)
      ++framesRead;
  EXPECT_EQ(framesRead, 1);
  for (const std::u16string& m : messages.texts) ADD_FAILURE() << plat::ToUtf8(m);
}

}  // namespace
