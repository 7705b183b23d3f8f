#pragma once
// The design application started in-process on a private printer store with one K9 printer
// (its port throws the jobs away, or sends them to a listener on 127.0.0.1), the messages it
// shows recorded.

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

class K9Program : public testing::Test {
 protected:
  static constexpr ModelFlags kK9 = ModelFlags{1} << 23;

  explicit K9Program(const std::string& name) : store(name) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AddPrinter("--null"));
    Start();
  }
  // tavikprinters installs the model definition and adds the K9 printer on `port` (its port switch).
  void AddPrinter(const std::string& port) {
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", port}), 0);
  }
  void TearDown() override { Stop(); }
  void Start() {
    StartupServices services;
    services.tableName = u"TavikK9Program" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(theApp().m_modelFlags, kK9);
  }
  void Stop() {
    if (app) app->ExitInstance();
    app.reset();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }

  TestStore store;
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

// The same with the printer's TCP/IP port sending each job to `listener` (a printer that takes
// every byte, or one of the stand-in's faulty printers), spooled in the store's folder.
class ListenedK9Program : public K9Program {
 protected:
  using Mode = qlport::testing::PrinterStandIn::Mode;
  explicit ListenedK9Program(const std::string& name, Mode mode = Mode::kReceive, std::size_t resetAfter = 0)
      : K9Program(name), listener(mode, resetAfter) {}
  void SetUp() override {
    ::setenv("TAVIK_SPOOL_DIR", (store.folder() / "spool").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(AddPrinter("--tcp=127.0.0.1:" + std::to_string(listener.port())));
    Start();
  }
  void TearDown() override {
    K9Program::TearDown();
    ::unsetenv("TAVIK_SPOOL_DIR");
  }

  qlport::testing::PrinterStandIn listener;
};
