#pragma once
// The design application started in-process on a private printer store with one K9 printer
// (its port throws the jobs away), the messages it shows recorded.

#include <unistd.h>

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

class K9Program : public testing::Test {
 protected:
  static constexpr ModelFlags kK9 = ModelFlags{1} << 23;

  explicit K9Program(const std::string& name) : store(name) {}
  void SetUp() override {
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--null"}), 0);
    Start();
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
