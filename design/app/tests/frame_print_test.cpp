// The print command of the running frame: the layout view's label printed through the print
// dialog, the model's store printer, its real graphics driver and the TCP/IP port monitor, to a
// listener on 127.0.0.1; the question first when the layout has several inks.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;

class FramePrint : public ListenedK9Program {
 protected:
  FramePrint() : ListenedK9Program("frame_print") {}
};

TEST_F(FramePrint, ThePrintCommandSendsTheViewsLabelThroughTheDialogToThePrinter) {
  ASSERT_NE(frame().GetLayoutView(), nullptr);
  CTavikDoc& label = *view().GetDocument();
  auto rect = std::make_unique<CDrawRect>(plat::Rect{50, 40, 300, 160});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nOutputMode = 1;
  label.AddObject(std::move(rect));
  label.m_outputMode = 1;

  int dialogs = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      ++dialogs;
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"3");
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(listener.WaitForEnded(1, 20s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 1u);
  // The job record, then the job header, then the page.
  ReceivedJob job = Decode(connections[0].data);
  EXPECT_EQ(job.pjl["COPYNUM"], "3") << "the dialog's copies";
  ASSERT_EQ(job.pages.size(), 1u);
  std::size_t inked = 0;
  for (const auto& row : job.pages[0].rows) inked += row.empty() ? 0 : 1;
  EXPECT_GT(inked, 0u) << "the rectangle's outline is printed";

  // The quick print of a layout of one ink is the single-colour print: its dialog, then a job.
  {
    std::vector<bool> shown;  // true: the print dialog, false: the question
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown.push_back(dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_EASY_PRINT);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_TRUE(listener.WaitForEnded(2, 20s));
    EXPECT_EQ(listener.connections().size(), 2u);
  }

  // A red rectangle beside the black one: the print asks first; "print in one colour" and "Color
  // Print" both go on to the print dialog; the quick print goes to the colour print without asking.
  auto red = std::make_unique<CDrawRect>(plat::Rect{400, 40, 600, 160});
  red->m_nShapeKind = CDrawRect::kRectangle;
  red->m_nOutputMode = 1;
  red->m_nColorIndex = 2;
  label.AddObject(std::move(red));
  struct Case {
    unsigned command, button;
    std::vector<bool> shown;
    bool prints;
  };
  const Case cases[] = {
      {ID_FILE_PRINT, plat::IDCANCEL, {false}, false},
      {ID_FILE_PRINT, CPrintConfirmDlg::IDC_COLOR_PRINT, {false, true}, true},
      {ID_FILE_PRINT, plat::IDOK, {false, true}, true},
      {ID_FILE_EASY_PRINT, plat::IDOK, {true}, true},
  };
  std::size_t jobs = listener.connections().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.button));
    std::vector<bool> shown;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        const bool printDialog = dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr;
        shown.push_back(printDialog);
        d.ClickButton(printDialog ? plat::IDOK : c.button);
      });
      frame().SendMessage(plat::WM_COMMAND, c.command);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(theApp().m_multiColor, 1) << "the inks were worked out from the layout";
    EXPECT_EQ(theApp().m_usedColor[2], 1);
    jobs += c.prints ? 1 : 0;
    if (c.prints) {
      EXPECT_TRUE(listener.WaitForEnded(jobs, 20s));
    }
    EXPECT_EQ(listener.connections().size(), jobs);
  }
}

}  // namespace
