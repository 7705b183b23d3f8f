// Colour print in the running program: a label of black, red and blue rectangles printed through
// the print dialog, the K9 driver and the TCP/IP port monitor to a listener on 127.0.0.1. Each
// copy is a job of three pages in the model's ink order, and each page, read back by the
// test-side raster reader, holds exactly the dots the same label prints with that ink's rectangle
// alone. The adjustment mode's dialog loads the document's gap adjustments clamped, refuses a
// value out of range, stores what was typed and the job record carries it to the printer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/color_adjust_prn_dlg.h"
#include "design/printing/print_command.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/print_progress_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
using plat::Rect;

struct Job {
  std::vector<std::uint8_t> record;  // the 128-byte job record before the header
  std::string header;
  std::vector<pcltest::RasterPage> pages;
};

Job Decode(const std::vector<std::uint8_t>& bytes) {
  Job job;
  const std::string stream(bytes.begin(), bytes.end());
  const std::string uel = "\33%-12345X";
  const std::size_t pcl = stream.find("@PJL ENTER LANGUAGE=PCL\n");
  if (stream.size() < 128 || pcl == std::string::npos) {
    ADD_FAILURE() << "no job";
    return job;
  }
  job.record.assign(bytes.begin(), bytes.begin() + 128);
  job.header = stream.substr(128, pcl - 128);
  job.pages = pcltest::ReadRasterPages(stream.substr(pcl, stream.rfind(uel) - pcl));
  return job;
}

std::int16_t RecordWord(const Job& job, std::size_t offset) {
  return std::int16_t(job.record[offset] | (job.record[offset + 1] << 8));
}

bool Inked(const pcltest::RasterPage& page) {
  for (const auto& row : page.rows)
    for (std::uint8_t b : row)
      if (b != 0) return true;
  return false;
}

class ColourPrintProgram : public ListenedK9Program {
 protected:
  ColourPrintProgram() : ListenedK9Program("colour_print_program") {}

  // The jobs the listener has taken since `before`, once `count` of them have ended.
  std::vector<Job> JobsAfter(std::size_t before, std::size_t count) {
    EXPECT_TRUE(listener.WaitForEnded(before + count, 30s));
    std::vector<Job> jobs;
    const auto connections = listener.connections();
    for (std::size_t i = before; i < connections.size(); ++i) jobs.push_back(Decode(connections[i].data));
    return jobs;
  }
  bool Said(unsigned stringId) const {
    const std::u16string text = plat::ProgramResources().String(stringId);
    for (const std::u16string& t : messages.texts)
      if (t == text) return true;
    return false;
  }
};

CFrame* AddRectangle(CTavikDoc& doc, Rect r, int color) {
  auto rect = std::make_unique<CDrawRect>(r);
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nLineWidth = 20;
  rect->m_nOutputMode = 1;
  rect->m_nColorIndex = color;
  return doc.AddObject(std::move(rect));
}

TEST_F(ColourPrintProgram, EachCopyPrintsOnePagePerInkWithOnlyThatInksDots) {
  CTavikDoc& d = doc();
  d.m_outputMode = 1;
  // Side by side: a page with another ink's dots would show them where that rectangle is. (Where
  // inks overlap, a later object knocks the earlier ink out of its page.)
  const Rect rects[] = {{100, 100, 600, 400}, {700, 150, 1200, 450}, {1300, 100, 1800, 400}};
  AddRectangle(d, rects[0], 1);
  AddRectangle(d, rects[1], 2);
  AddRectangle(d, rects[2], 3);
  plat::CmdUI adjust(ID_FILE_COLORFUL_ADJUST_PRINT), colour(ID_FILE_COLORFUL_PRINT);
  frame().UpdateCommand(colour);
  frame().UpdateCommand(adjust);
  EXPECT_TRUE(colour.enabled());
  EXPECT_TRUE(adjust.enabled()) << "the K9 driver takes the adjustments";

  int dialogs = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      ++dialogs;
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&dlg), nullptr);
      EXPECT_EQ(dynamic_cast<CTavikColorAdjustPrnDlg*>(&dlg), nullptr);
      EXPECT_EQ(dlg.GetWindowText(), u"Color print");
      dlg.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"2");
      dlg.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_PRINT);
  }
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages.texts.empty());
  const std::vector<Job> copies = JobsAfter(0, 2);
  ASSERT_EQ(copies.size(), 2u) << "each copy is a job of its own";
  for (const Job& job : copies) {
    EXPECT_NE(job.header.find("@PJL SET COPYNUM=1\n"), std::string::npos) << "the printer makes one of each job";
    ASSERT_EQ(job.pages.size(), 3u);
  }
  EXPECT_EQ(copies[0].pages.size(), copies[1].pages.size());
  for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(copies[0].pages[p].rows, copies[1].pages[p].rows);
  EXPECT_EQ(theApp().m_printMode, 0);
  EXPECT_EQ(g_nPrintPass, 1);

  // Each ink's rectangle alone, printed in one colour on the same page: the colour job's page of
  // that ink, black, then red, then blue, is the same dot for dot.
  std::vector<std::unique_ptr<CFrame>> taken;
  while (!d.GetObjects().empty()) taken.push_back(d.Remove(d.GetObjects().front().get()));
  for (std::size_t ink = 0; ink < 3; ++ink) {
    SCOPED_TRACE(ink);
    CFrame* alone = d.AddObject(std::move(taken[ink]));
    const std::size_t before = listener.connections().size();
    ASSERT_EQ(PrintSingleColour(d), PrintCommandResult::Printed);
    const std::vector<Job> mono = JobsAfter(before, 1);
    ASSERT_EQ(mono.size(), 1u);
    ASSERT_EQ(mono[0].pages.size(), 1u);
    EXPECT_TRUE(Inked(mono[0].pages[0]));
    EXPECT_EQ(copies[0].pages[ink].rows, mono[0].pages[0].rows);
    taken[ink] = d.Remove(alone);
  }
  for (auto& obj : taken) d.AddObject(std::move(obj));

  // The adjustment mode: a stored Red value beyond the range opens clamped; Blue typed out of
  // range is refused with the focus on it; what was typed is stored and goes to the printer.
  d.m_colorAdjust[1] = 300;
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      auto* adjustDlg = dynamic_cast<CTavikColorAdjustPrnDlg*>(&dlg);
      ASSERT_NE(adjustDlg, nullptr);
      EXPECT_EQ(dlg.GetWindowText(), u"Color Print (Adjustment Mode)");
      EXPECT_EQ(dlg.GetDlgItemText(1816), u"0.078");
      EXPECT_EQ(dlg.GetDlgItemText(1814), u"0.000");
      for (unsigned id : {1814u, 1816u, 1818u, 1827u, 1828u, 1829u}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
      for (unsigned id : {1812u, 1822u, 1823u, 1831u, 1838u, 2241u}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
      dlg.Item<plat::SpinButton>(1817)->ClickUp();
      EXPECT_EQ(dlg.GetDlgItemText(1816), u"0.078") << "the arrow stops at the limit";
      dlg.TypeText(1816, u"-0.050");
      dlg.TypeText(1818, u"0.1");
      dlg.ClickButton(plat::IDOK);
      EXPECT_TRUE(dlg.IsRunning());
      EXPECT_TRUE(Said(43128));
      dlg.TypeText(1818, u"0.020");
      dlg.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_ADJUST_PRINT);
  }
  EXPECT_EQ(d.m_colorAdjust[1], -127);
  EXPECT_EQ(d.m_colorAdjust[2], 51);
  EXPECT_TRUE(Said(43127));
  EXPECT_TRUE(d.IsModified());
  const std::vector<Job> adjusted = JobsAfter(before, 1);
  ASSERT_EQ(adjusted.size(), 1u);
  ASSERT_EQ(adjusted[0].pages.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(adjusted[0].pages[p].rows, copies[0].pages[p].rows);
  // The job record: head adjustment on, one word per ink slot from Black.
  EXPECT_EQ(RecordWord(adjusted[0], 92), 1);
  EXPECT_EQ(RecordWord(adjusted[0], 94), 0);
  EXPECT_EQ(RecordWord(adjusted[0], 96), -127);
  EXPECT_EQ(RecordWord(adjusted[0], 98), 51);
  EXPECT_EQ(RecordWord(copies[0], 92), 0) << "the plain colour print sends no adjustments";

  // Printed again without a change: the save reminder only for a document modified already, and
  // a saved one stays saved.
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    d.SetModifiedFlag(modified);
    messages.texts.clear();
    const std::size_t earlier = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(1816), u"-0.050");
        dlg.ClickButton(plat::IDOK);
      });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_ADJUST_PRINT);
    }
    EXPECT_EQ(d.m_colorAdjust[1], -127);
    EXPECT_EQ(d.m_colorAdjust[2], 51);
    EXPECT_EQ(Said(43127), modified);
    EXPECT_EQ(d.IsModified(), modified);
    EXPECT_EQ(JobsAfter(earlier, 1).size(), 1u);
  }
}

// A printer that resets every job's connection: the first copy's job fails, which sets the print
// abort flag, and the command ends there rather than sending the other copies after it.
class ColourPrintToABrokenPrinter : public K9Program {
 protected:
  ColourPrintToABrokenPrinter() : K9Program("colour_print_broken") {}
  void SetUp() override {
    ::setenv("TAVIK_SPOOL_DIR", (store.folder() / "spool").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(AddPrinter("--tcp=127.0.0.1:" + std::to_string(listener.port())));
    Start();
  }
  void TearDown() override {
    K9Program::TearDown();
    ::unsetenv("TAVIK_SPOOL_DIR");
  }
  qlport::testing::PrinterStandIn listener{qlport::testing::PrinterStandIn::Mode::kReset, 0};
};

TEST_F(ColourPrintToABrokenPrinter, AFailedCopyEndsTheCommand) {
  CTavikDoc& d = doc();
  d.m_outputMode = 1;
  AddRectangle(d, {100, 100, 600, 400}, 1);
  AddRectangle(d, {700, 150, 1200, 450}, 2);
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      dlg.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"3");
      dlg.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_PRINT);
  }
  // The command waits for each job's end at the port: every job it sent has connected by now.
  EXPECT_TRUE(listener.WaitForEnded(1, 30s));
  EXPECT_EQ(listener.connections().size(), 1u) << "the copies after the failed one are not sent";
  EXPECT_TRUE(g_bPrintAbort);
}

// The command's progress window shows from the dialog's OK to the command's end; its Cancel,
// pressed at its point while the first copy prints, ends the copies.
TEST_F(ColourPrintProgram, TheProgressWindowShowsFromTheDialogsOkAndItsCancelEndsTheCopies) {
  CTavikDoc& d = doc();
  d.m_outputMode = 1;
  AddRectangle(d, {100, 100, 600, 400}, 1);
  AddRectangle(d, {700, 150, 1200, 450}, 2);
  frame().ShowWindow(plat::SW_SHOW);
  bool pressed = false, ended = false;
  // Waits for the progress window to show, then presses its Cancel.
  std::function<void()> pressCancel = [&] {
    if (ended || pressed) return;
    CMyPrintingDialog* progress = view().m_pPrintingDlg;
    if (progress != nullptr && progress->widget() != nullptr && progress->widget()->isVisible()) {
      pressed = true;
      plat::test::PressAt(progress->GetDlgItem(plat::IDCANCEL)->widget());
      return;
    }
    QTimer::singleShot(0, pressCancel);
  };
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      EXPECT_EQ(view().m_pPrintingDlg, nullptr) << "no progress before the dialog's OK";
      dlg.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"3");
      QTimer::singleShot(0, pressCancel);
      plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
    });
    EXPECT_FALSE(ClickRibbon(frame(), ID_FILE_COLORFUL_PRINT));
  }
  ended = true;
  EXPECT_TRUE(pressed) << "the progress window showed while the jobs ran";
  EXPECT_TRUE(g_bPrintAbort);
  // The command waits for each job's end at the port: every job it sent has connected by now.
  EXPECT_LE(listener.connections().size() - before, 1u) << "no copy after the cancelled one";
  EXPECT_EQ(view().m_pPrintingDlg, nullptr);
}

// Ctrl+P asks "This multi-colored layout will be printed in mono-color" only for a layout of more
// than one ink: wire labels count their label and text colours' inks, a white label none. The
// first window that comes up is cancelled, so nothing prints.
TEST_F(ColourPrintProgram, TheMonoColourQuestionComesOnlyForSeveralInks) {
  const struct {
    const char* what;
    int labelColor, textColor;
    bool flag;
    int rectangle;  // the colour of a rectangle beside the label, 0 for none
    bool asked;
  } cases[] = {
      {"black on white wrap-around and a black rectangle", 0, 1, false, 1, false},
      {"black on white P flag alone", 0, 1, true, 0, false},
      {"red on white P flag alone", 0, 2, true, 0, false},
      {"black on white wrap-around and a red rectangle", 0, 1, false, 2, true},
      {"red on blue P flag", 3, 2, true, 0, true},
  };
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (!doc().GetObjects().empty()) doc().Remove(doc().GetObjects().front().get());
    if (c.flag) {
      auto f = std::make_unique<CFlagTypeP>(Rect{0, 0, 100, 100}, 3);
      f->labelColor = c.labelColor;
      f->textColor = c.textColor;
      f->text1Box->SetText(u"F-1");
      doc().AddObject(std::move(f))->EndTrack(&view(), 0);
    } else {
      auto w = std::make_unique<CWrapAround>(Rect{0, 0, 100, 100}, 0);
      w->labelColor = c.labelColor;
      w->textColor = c.textColor;
      w->textBox->SetText(u"W-1");
      doc().AddObject(std::move(w))->EndTrack(&view(), 0);
    }
    if (c.rectangle != 0) AddRectangle(doc(), {1500, 100, 1900, 400}, c.rectangle);
    std::vector<unsigned> shown;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        shown.push_back(d.templateId());
        plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
      });
      QApplication::setActiveWindow(frame().widget());
      view().widget()->setFocus();
      ClickKey(view().widget(), Qt::Key_P, Qt::ControlModifier);
      app->PumpMessages(5);
    }
    EXPECT_EQ(shown, std::vector<unsigned>{c.asked ? unsigned(CPrintConfirmDlg::IDD) : unsigned(CTavikNewPrnDlg::IDD)});
  }
  EXPECT_TRUE(listener.connections().empty());
}

}  // namespace
