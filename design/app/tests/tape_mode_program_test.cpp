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
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;

class TapeModeProgram : public ListenedK9Program {
 protected:
  TapeModeProgram() : ListenedK9Program("tape_mode_program") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ListenedK9Program::SetUp());
    theApp().m_defaultFont = u"DejaVu Serif";  // a face the dialog offers, not the one chosen
  }
  int ColorBarChecked() {
    plat::CmdUI bar(ID_VIEW_COLOR_BAR);
    frame().UpdateCommand(bar);
    return bar.checked();
  }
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

// The command does nothing on a model without tape mode, nor when the user keeps the label at
// the save question; a cancelled tape-mode dialog leaves the new empty label, made to print and
// cut with its colour bar shown, whatever the old label's output was.
TEST_F(TapeModeProgram, TheCommandEndsWhereTheModelOrTheUserSays) {
  struct Case {
    const char* what;
    ModelFlags model;  // 0: the printer's own
    int outputMode;
    bool modified;
    bool dialogShown;
  };
  const Case cases[] = {
      {"a model without tape mode", ModelFlags{1} << 3, 4, false, false},
      {"the changed label kept at the save question", 0, 4, true, false},
      {"the dialog cancelled on a print-only label", 0, 1, false, true},
  };
  const ModelFlags own = theApp().m_modelFlags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = doc().GetObjects().size();
    auto kept = std::make_unique<CDrawText>(plat::Rect{0, 0, 200, 60});
    kept->SetText(u"Kept");
    doc().AddObject(std::move(kept));
    doc().SetModifiedFlag(c.modified);
    doc().m_outputMode = c.outputMode;
    if (ColorBarChecked() == 1) frame().SendMessage(plat::WM_COMMAND, ID_VIEW_COLOR_BAR);
    ASSERT_EQ(ColorBarChecked(), 0);
    if (c.model != 0) {
      theApp().m_modelFlags = c.model;
      plat::CmdUI offered(ID_FILE_TAPE_MODE);
      frame().UpdateCommand(offered);
      EXPECT_FALSE(offered.enabled());
    }
    messages.answer = plat::IDNO;  // keep the label
    messages.texts.clear();
    bool shown = false;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        shown = dynamic_cast<CTapeModeDlg*>(&d) != nullptr;
        EXPECT_TRUE(shown) << "dialog " << d.templateId();
        d.EndDialog(plat::IDCANCEL);
      });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_TAPE_MODE);
      app->PumpMessages();
    }
    theApp().m_modelFlags = own;
    EXPECT_EQ(shown, c.dialogShown);
    EXPECT_EQ(messages.texts.size(), c.modified ? 1u : 0u) << "only the save question";
    if (c.dialogShown) {
      EXPECT_TRUE(doc().GetObjects().empty()) << "a new label";
      EXPECT_FALSE(doc().IsModified());
      EXPECT_EQ(doc().m_outputMode, 4);
      EXPECT_EQ(ColorBarChecked(), 1) << "the colour bar shows";
    } else {
      EXPECT_EQ(doc().GetObjects().size(), before + 1) << "the label as it was";
      EXPECT_EQ(doc().IsModified(), c.modified);
      EXPECT_EQ(doc().m_outputMode, c.outputMode);
    }
    doc().SetModifiedFlag(false);
  }
}

// Labels as long as the tape may be (10000 units; five lines of nine copies) turn the page, stop
// at the editing area's end and the page at 20000 units, and the user is told so; a user who
// leaves the dialog for the layout gets no print.
TEST_F(TapeModeProgram, LabelsBeyondTheTapesLimitAreCutBackAndSaidSo) {
  doc().m_outputMode = 4;
  messages.answer = plat::IDOK;  // and go to the layout
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CTapeModeDlg*>(&d), nullptr) << "dialog " << d.templateId();
    auto* fonts = d.Item<plat::ComboBox>(CTapeModeDlg::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Sans"));
    for (unsigned line = 0; line < 5; ++line) d.TypeText(CTapeModeDlg::IDC_TEXT1 + line, u"Long");
    plat::test::PressAt(d.GetDlgItem(CTapeModeDlg::IDC_AUTO_LENGTH)->widget());
    d.SetDlgItemText(CTapeModeDlg::IDC_LENGTH, u"39.37");
    d.SetDlgItemText(CTapeModeDlg::IDC_COPIES, u"9");
    plat::test::PressAt(d.GetDlgItem(CTapeModeDlg::IDC_EDIT_LAYOUT)->widget());
    EXPECT_FALSE(d.IsRunning());
  });
  frame().SendMessage(plat::WM_COMMAND, ID_FILE_TAPE_MODE);
  app->PumpMessages();
  EXPECT_EQ(doc().m_orientation, 2);
  // Seven labels down the tape in each column, at 0, 10010 and 20020; a fourth would pass 32000.
  ASSERT_EQ(doc().GetObjects().size(), 21u);
  EXPECT_EQ(doc().m_pageLength, 20000);
  EXPECT_EQ(view().m_sizeTotal, (plat::Size{20000, doc().m_pageWidth}));
  const std::u16string limit = u"The length exceeds 78.74 inch. Adjust it to within 78.74 inch.";
  ASSERT_EQ(messages.texts.size(), 2u) << "the question before the layout, then the limit";
  EXPECT_EQ(messages.texts[1], limit);
}

}  // namespace
