#pragma once
// The design application started in-process on a private printer store with one K9 printer
// (its port throws the jobs away, or sends them to a listener on 127.0.0.1), the messages it
// shows recorded.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

class K9Program : public testing::Test {
 protected:
  static constexpr ModelFlags kK9 = ModelFlags{1} << 23;

  // The printer is a K9 unless `model` names another model of the definition, with its bit.
  explicit K9Program(const std::string& name, std::string model = "K9", int bit = 23)
      : store(name), model_(std::move(model)), modelFlags_(ModelFlags{1} << bit) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AddPrinter("--null"));
    Start();
  }
  // tavikprinters installs the model definition and adds the printer on `port` (its port switch).
  void AddPrinter(const std::string& port) {
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=" + model_, port}), 0);
  }
  void TearDown() override { Stop(); }
  void Start() {
    StartupServices services;
    services.tableName = u"TavikK9Program" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(theApp().m_modelFlags, modelFlags_);
  }
  void Stop() {
    if (app) app->ExitInstance();
    app.reset();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }

  TestStore store;
  std::string model_;
  ModelFlags modelFlags_;
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

// The same with the printer's TCP/IP port sending each job to `listener` (a printer that takes
// every byte, or one of the stand-in's faulty printers), spooled in the store's folder.
class ListenedK9Program : public K9Program {
 protected:
  using Mode = qlport::testing::PrinterStandIn::Mode;
  explicit ListenedK9Program(const std::string& name, Mode mode = Mode::kReceive, std::size_t resetAfter = 0,
                             std::string model = "K9", int bit = 23)
      : K9Program(name, std::move(model), bit), listener(mode, resetAfter) {}
  void SetUp() override {
    ::setenv("TAVIK_SPOOL_DIR", (store.folder() / "spool").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(AddPrinter("--tcp=127.0.0.1:" + std::to_string(listener.port())));
    Start();
  }
  void TearDown() override {
    K9Program::TearDown();
    ::unsetenv("TAVIK_SPOOL_DIR");
  }

  // The job's one page holds exactly the dots the document draws.
  // With the label's length across the page (orientation 2) the driver sends the page turned a
  // quarter: the device's dot (x, y) arrives at (vertical resolution - 1 - y, x).
  // A two-column label printed along a page of twice its length and came back to its own length
  // after the print: it is drawn on the job's page again, bound as the print bound it.
  void ExpectDrawnDots(const ReceivedJob& job) {
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& rows = job.pages[0].rows;
    struct JobLength {
      CTavikDoc& doc;
      const std::int32_t length = doc.m_pageLength;
      const bool twoColumns = doc.m_layoutMode == 2;
      void Bind(std::int32_t pageLength) {
        doc.m_pageLength = pageLength;
        doc.UpdatePageUnits();
        EXPECT_TRUE(theApp().BindModelPrinter(theApp().m_modelFlags, theApp().m_modelFlags));
      }
      explicit JobLength(CTavikDoc& d) : doc(d) {
        if (twoColumns) Bind(2 * length);
      }
      ~JobLength() {
        if (twoColumns) Bind(length);
      }
    } jobLength(doc());
    PrintablePage page = Printable(u"Label printer", std::vector<std::uint8_t>(theApp().AppDevMode->begin(),
                                                                               theApp().AppDevMode->end()));
    const bool turned = doc().m_orientation == 1;
    page.widthTenths = turned ? doc().m_pageWidth : doc().m_pageLength;
    page.lengthTenths = turned ? doc().m_pageLength : doc().m_pageWidth;
    // The label's content as the print dialog left it for the job: print and cut shape.
    g_nPrintKind = 0;
    g_nPrintPass = 1;
    const auto reference = ReferenceDots(doc(), page.horzres, page.vertres, page, true);
    g_nPrintKind = -1;
    std::size_t drawn = 0, matched = 0, differ = 0, printed = 0;
    for (const auto& row : rows)
      for (std::size_t x = 0; x < row.size() * 8; ++x) printed += Dot(row, int(x));
    for (int y = 0; y < page.vertres; ++y) {
      for (int x = 0; x < page.horzres; ++x) {
        const int px = turned ? x : page.vertres - 1 - y, py = turned ? y : x;
        const bool want = reference[std::size_t(y)][std::size_t(x)];
        const bool got = py < int(rows.size()) && Dot(rows[std::size_t(py)], px);
        drawn += want;
        matched += want && got;
        differ += want != got;
      }
    }
    EXPECT_GT(drawn, 1000u);
    EXPECT_EQ(differ, 0u) << drawn << " dots drawn";
    EXPECT_EQ(printed, matched) << "dots printed outside the label";
  }

  qlport::testing::PrinterStandIn listener;
};
