// Select Printer in the running application: with two printers of the model the print dialog of
// the layout view offers both, sorted, the bound one chosen; the one picked becomes the
// application's printer.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "design/app/tests/k9_program.h"
#include "design/document/draw_rect.h"
#include "design/printing/dialogs/select_printer_dlg.h"
#include "design/printing/print_dialog.h"
#include "platform/spool/dev_names.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Runs the program's print command with several printers of one model installed and drives the
// nested dialogs by simulated presses. The fixture installs the model and two printers before it
// starts the program. Each test puts a rectangle in the document and routes the print command. An
// outer hook then handles the print dialog, and an inner hook handles Select Printer, opened from
// it. The print dialog is cancelled at the end, so the device name read from the application
// afterwards comes from the choice in Select Printer, not from printing.
class SelectPrinter : public K9Program {
 protected:
  SelectPrinter() : K9Program("select_printer") {}
  void SetUp() override {
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--null"}), 0);
    // The lower-case first letter matters: a sort by character code would put "Label printer"
    // first, since 'L' is 0x4C and 'a' is 0x61.
    ASSERT_EQ(RunPrinterTool({"add", "another label printer", "--model=K9", "--null"}), 0);
    Start();
  }
};

TEST_F(SelectPrinter, ThePrintDialogOffersTheModelsPrintersAndBindsTheOneChosen) {
  auto rect = std::make_unique<CDrawRect>(plat::Rect{50, 40, 300, 160});
  rect->m_nOutputMode = 1;
  doc().AddObject(std::move(rect));
  doc().m_outputMode = 1;
  const std::u16string bound = plat::DevNames::Parse(*theApp().m_hDevNames)->device;
  // Taking whichever printer is not bound makes the choice a real change, whatever the program
  // bound at startup.
  const std::u16string other = bound == u"Label printer" ? u"another label printer" : u"Label printer";
  int selects = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
    EXPECT_TRUE(d.GetDlgItem(CTavikNewPrnDlg::IDC_SELECT_PRINTER)->IsWindowEnabled());
    {
      // The inner hook must be in place before the button is pressed, and its block ends it before
      // the outer hook goes on with the print dialog.
      plat::ScopedModalDialogHook inner([&](plat::Dialog& s) {
        ++selects;
        EXPECT_EQ(s.GetWindowText(), u"Select Printer");
        auto* list = s.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER);
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetLBText(0), u"another label printer") << "sorted, case ignored";
        EXPECT_EQ(list->GetLBText(1), u"Label printer");
        EXPECT_EQ(list->GetLBText(list->GetCurSel()), bound);
        plat::test::PressRowAt(plat::test::DropListAt(list->widget()), list->FindStringExact(-1, other));
        plat::test::PressAt(s.GetDlgItem(plat::IDOK)->widget());
      });
      plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_SELECT_PRINTER)->widget());
    }
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PRINTER), other);
    d.ClickButton(plat::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_PRINT));
  // A failed ASSERT in a hook only leaves that lambda, and a hook that never runs checks nothing;
  // the count proves that Select Printer opened exactly once.
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(plat::DevNames::Parse(*theApp().m_hDevNames)->device, other);
}

// A printer another program adds while the application runs is offered the next time Select
// Printer is pressed, and binds when chosen.
TEST_F(SelectPrinter, APrinterAddedWhileTheProgramRunsIsOffered) {
  auto rect = std::make_unique<CDrawRect>(plat::Rect{50, 40, 300, 160});
  rect->m_nOutputMode = 1;
  doc().AddObject(std::move(rect));
  doc().m_outputMode = 1;
  // SetUp has already started the program, so this printer is missing from anything read at
  // startup.
  ASSERT_EQ(RunPrinterTool({"add", "Shop printer", "--model=K9", "--null"}), 0);
  std::vector<std::u16string> offered;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
    {
      plat::ScopedModalDialogHook inner([&](plat::Dialog& s) {
        auto* list = s.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER);
        // The rows are appended to a list outside the hooks, so a second opening would also show
        // up in the comparison at the end.
        for (int i = 0; i < list->GetCount(); ++i) offered.push_back(list->GetLBText(i));
        plat::test::PressRowAt(plat::test::DropListAt(list->widget()), list->FindStringExact(-1, u"Shop printer"));
        plat::test::PressAt(s.GetDlgItem(plat::IDOK)->widget());
      });
      // Select Printer pressed where a user presses it.
      plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_SELECT_PRINTER)->widget());
    }
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PRINTER), u"Shop printer");
    d.ClickButton(plat::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_PRINT));
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"another label printer", u"Label printer", u"Shop printer"}));
  EXPECT_EQ(plat::DevNames::Parse(*theApp().m_hDevNames)->device, u"Shop printer");
}

}  // namespace
