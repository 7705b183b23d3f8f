// Tape mode in the running program: New File (Tape Mode) through its dialog builds one label per
// line and copy, laid out across the tape with the page as long as the labels need; the print it
// posts runs through the print dialog, the K9 driver and the TCP/IP port monitor to a listener on
// 127.0.0.1, and the job's page, read back, is as long as that computed length.

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/tape_mode_dlg.h"
#include "design/view/tavik_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;

class TapeModeProgram : public ListenedK9Program {
 protected:
  TapeModeProgram() : ListenedK9Program("tape_mode_program") {}
};

TEST_F(TapeModeProgram, LabelsOfTheLinesPrintAsLongAsTheirLayout) {
  doc().m_outputMode = 4;
  plat::CmdUI offered(ID_FILE_TAPE_MODE);
  frame().UpdateCommand(offered);
  EXPECT_TRUE(offered.enabled());

  std::vector<std::string> shown;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    if (auto* tape = dynamic_cast<CTapeModeDlg*>(&d)) {
      shown.push_back("tape mode");
      auto* fonts = d.Item<plat::ComboBox>(CTapeModeDlg::IDC_FONT);
      fonts->Choose(fonts->FindStringExact(-1, u"Liberation Sans"));
      d.TypeText(CTapeModeDlg::IDC_TEXT1, u"Tavik");
      d.TypeText(CTapeModeDlg::IDC_TEXT1 + 2, u"Studio 24");
      d.TypeText(CTapeModeDlg::IDC_COPIES, u"2");
      d.ClickButton(plat::IDOK);
      EXPECT_FALSE(d.IsRunning());
      EXPECT_EQ(tape->m_bPrintAfter, 1);
    } else if (dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr) {
      shown.push_back("print");
      d.ClickButton(plat::IDOK);
    } else {
      ADD_FAILURE() << "dialog " << d.templateId();
      d.EndDialog(plat::IDCANCEL);
    }
  });
  frame().SendMessage(plat::WM_COMMAND, ID_FILE_TAPE_MODE);
  EXPECT_EQ(shown, std::vector<std::string>{"tape mode"});
  // Two lines, two copies each: four labels of a cut frame and its text, placed on the tape.
  ASSERT_EQ(doc().GetObjects().size(), 4u);
  std::vector<std::u16string> texts;
  for (const auto& obj : doc().GetObjects()) {
    auto* group = dynamic_cast<CGroupFrame*>(obj.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Members().size(), 2u);
    EXPECT_TRUE(IsObjectKind(group->Members()[0].get(), ObjectKind::CutFrame));
    auto* text = dynamic_cast<CDrawText*>(group->Members()[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strFaceName, u"Liberation Sans");
    texts.push_back(text->m_strText);
    EXPECT_GE(obj->m_rcPosition.left, 0);
    EXPECT_GE(obj->m_rcPosition.top, 0);
    EXPECT_LE(obj->m_rcPosition.right, doc().m_pageWidth);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Tavik", u"Tavik", u"Studio 24", u"Studio 24"}));
  EXPECT_EQ(doc().m_orientation, 1);
  const plat::Point extent = CTavikDoc::GetObjectsExtent(doc().GetObjectPointers());
  EXPECT_EQ(doc().m_pageLength, extent.y + 20);
  EXPECT_EQ(theApp().m_defaultFont, u"Liberation Sans");

  // The posted print: its dialog, then the print pass and the cut pass.
  app->PumpMessages();
  EXPECT_EQ(shown, (std::vector<std::string>{"tape mode", "print"}));
  ASSERT_TRUE(listener.WaitForEnded(2, 30s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 2u);
  const ReceivedJob job = Decode(connections[0].data);
  EXPECT_EQ(doc().m_pageLength, extent.y + 20) << "the print fits the page to the same length";
  // The driver's paper is the page and its 10 mm sheet margin.
  EXPECT_EQ(std::stoi(job.pjl.at("PAPERLENGTH")), extent.y + 20 + 100);
  ASSERT_EQ(job.pages.size(), 1u);
  // The printed page, in the printer's dots, is that length to within a millimetre (the driver
  // keeps whole millimetres).
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  EXPECT_NEAR(double(job.pages[0].rows.size()), (extent.y + 20) * dpi / 254.0, dpi / 25.4);
}

}  // namespace
