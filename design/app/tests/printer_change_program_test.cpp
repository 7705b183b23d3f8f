// A printer set up again by tavikprinters in another process while the program runs: the next
// print goes through the port as the store has it now, to a listener on 127.0.0.1, without a
// restart of the program.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/document/draw_rect.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;

class PrinterChangeProgram : public ListenedK9Program {
 protected:
  PrinterChangeProgram() : ListenedK9Program("printer_change_program") {}
  // Prints the label through the print dialog, as a user does.
  void Print() {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_TRUE(dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr || dynamic_cast<CPrintConfirmDlg*>(&d) != nullptr)
          << d.templateId();
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
};

TEST_F(PrinterChangeProgram, APortAddedWhileTheProgramRunsTakesTheNextJob) {
  doc().m_outputMode = 1;
  auto box = std::make_unique<CDrawRect>(plat::Rect{20, 20, 220, 120});
  box->m_nColorIndex = 1;
  doc().AddObject(std::move(box));
  Print();
  ASSERT_TRUE(listener.WaitForEnded(1, 20s)) << "the first job reached the printer set up at the start";

  // Another process moves the printer to a port this program has never seen.
  qlport::testing::PrinterStandIn moved;
  ASSERT_EQ(RunPrinterTool({"remove", "Label printer"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(moved.port())}), 0);
  Print();
  ASSERT_TRUE(moved.WaitForEnded(1, 20s)) << "the job went to the port the store has now";
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(listener.connections().size(), 1u);
  const auto jobs = moved.connections();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].data, listener.connections()[0].data) << "the same label, the same job";
}

}  // namespace
