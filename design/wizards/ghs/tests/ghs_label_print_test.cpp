// A GHS label built from a shipped template and inserted prints through the K9 graphics driver
// and the TCP/IP port monitor to a listener on 127.0.0.1 exactly as the document draws it: the
// texts typed, the pictograms chosen, the one switched off gone.

#include <chrono>
#include <cstdlib>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/picture/color_symbol.h"
#include "design/printing/print_job.h"
#include "design/shell/tavik_app.h"
#include "design/printing/tests/job_devmode.h"
#include "design/printing/tests/job_dots.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "tools/tavikprinters/printer_setup.h"

namespace {

using namespace std::chrono_literals;
using qlport::testing::PrinterStandIn;

constexpr char16_t kPrinter[] = u"Label Kel QLP-K9";

// The listener is a member, so it exists before SetUp runs and its port number can be given to the
// new printer. The tests then read what the print job sent from the same object.
class GhsLabelPrint : public ghs_test::GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    std::filesystem::create_directories(dir / "spool");
    ::setenv("TAVIK_SPOOL_DIR", (dir / "spool").c_str(), 1);
    // The monitor and the driver are added before the printer, which is created with the driver's
    // name and a TCP port. An ASSERT ends SetUp at the first step that fails.
    ASSERT_EQ(plat::AddPrintMonitor(std::u16string(tavikprinters::kMonitorName), plat::FromUtf8(QLK9PORT_PATH)), 0u);
    plat::DriverRecord driver;
    driver.name = u"Kel QLP-K9";
    driver.driverPath = plat::FromUtf8(QLK9GDI_PATH);
    driver.configFile = plat::FromUtf8(QLK9UI_PATH);
    ASSERT_EQ(plat::AddPrinterDriver(driver), 0u);
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Tcp;
    port.host = u"127.0.0.1";
    port.port = listener.port();
    const auto refused = tavikprinters::AddPrinterWithPort(kPrinter, driver.name, port);
    // An empty result means the printer was added. Otherwise it holds the refusal, which is
    // written into the failure message.
    ASSERT_FALSE(refused) << *refused;
    RegisterColorSymbolTraits();
    RegisterCutFrameTraits();
    RegisterFrameTextTraits();
    // The application object outlives the test, so its flags are kept here and put back in
    // TearDown.
    savedModel_ = theApp().m_modelFlags;
    // This replaces the whole set of flags and leaves bit 23 as the only one set.
    theApp().m_modelFlags = ModelFlags{1} << 23;
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    ::unsetenv("TAVIK_SPOOL_DIR");
    GhsTest::TearDown();
  }

  PrinterStandIn listener;

 private:
  ModelFlags savedModel_ = 0;
};

TEST_F(GhsLabelPrint, TheInsertedLabelPrintsAsTheDocumentDrawsIt) {
  CTavikDoc doc;
  doc.m_outputMode = 4;
  GhsLabelBuilder builder(&doc);
  builder.m_state.Reset();
  builder.m_bStartMode = false;
  const std::u16string folder =
      plat::FromFileSystemPath(plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo" / "Templates");
  // The [P]2 in the name stands for two pictograms, which are slots 0 and 1 below.
  ASSERT_EQ(builder.OpenTemplate(u"Portrait[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END].lgb", folder), 1);
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Acetone", 1, 1}), 1);
  ASSERT_EQ(builder.SetTextItem({1, kGhsHazardStatements, u"H225 Highly flammable liquid and vapour.", 0, 0}), 1);
  // The edits are made on a copy and reach the label through SetPictogramSlots.
  // RemoveHiddenPictograms comes after that, because it acts on the switched-off state just handed
  // over.
  GhsPictogramSlots slots = builder.m_state.m_pictograms;
  slots[0].m_type = 8;  // exclamation mark
  slots[1].m_enabled = 0;
  ASSERT_EQ(builder.SetPictogramSlots(slots), 1);
  ASSERT_EQ(builder.RemoveHiddenPictograms(), 1);
  int pictograms = 0;
  // Each colour symbol in the document adds one. Two from the template less the one switched off
  // leaves 1.
  for (const auto& o : doc.GetObjects()) pictograms += dynamic_cast<const CColorSymbol*>(o.get()) != nullptr;
  EXPECT_EQ(pictograms, 1);

  PrintJobRequest request;
  request.printerName = kPrinter;
  request.devmode = JobDevmode(0, kPrinter, 1);
  request.documentName = u"GHS label";
  const PrintablePage page = Printable(kPrinter, request.devmode);
  // The document is fitted to the printer's page before the job runs, and the comparison below
  // uses the same page.
  FitPage(doc, page);
  ASSERT_EQ(RunPrintJob(doc, request), PrintJobResult::Printed);
  // The bytes are decoded only after the connection has ended, so that the job is complete.
  ASSERT_TRUE(listener.WaitForEnded(1, 20s));
  const ReceivedJob job = Decode(listener.connections().at(0).data);
  ASSERT_EQ(job.pages.size(), 1u);
  // The printer has one ribbon: the red frames print as the black symbols do.
  const DotComparison dots = CompareWithDrawing(job, doc, page, true);
  // Two blank pages would also agree with each other, so a minimum number of dots is required
  // first.
  EXPECT_GT(dots.printed, 10000u);
  EXPECT_EQ(dots.printed, dots.drawn);
  // Equal totals alone would accept dots in the wrong places, so the dots that differ are counted
  // too.
  EXPECT_EQ(dots.differ, 0u);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
