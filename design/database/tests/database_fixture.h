#pragma once
// The record grid's tests: a clean application, a document with a layout view stand-in that
// notes the grid's messages, answered message boxes, files written into the test's own folder.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/database/csv_dlg.h"
#include "design/document/tests/app_environment.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

// The owner view as the grid sees it: a window that takes its messages and shows the document.
class GridOwnerView : public plat::Window, public CDocumentView {
 public:
  CTavikDoc* doc = nullptr;
  std::vector<unsigned> messages;
  CTavikDoc* GetDocument() const override { return doc; }
  bool IsLayoutView() const override { return true; }
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    messages.push_back(message);
    return plat::Window::WindowProc(message, wParam, lParam);
  }
};

class DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = PrepareTestApplication("database_");
    view_.doc = &doc_;
    grid_.m_pView = &view_;
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Read(const std::filesystem::path& path) {
    std::string bytes;
    plat::ReadWholeFile(path, bytes);
    return bytes;
  }
  // The grid's field rows as UTF-8: row 0 the names, then the records, columns 2 on.
  std::vector<std::vector<std::string>> Cells() const {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < grid_.m_grid.GetRows(); ++r) {
      out.emplace_back();
      for (int c = 2; c < grid_.m_grid.GetCols(); ++c) out.back().push_back(plat::ToUtf8(grid_.m_grid.GetTextMatrix(r, c)));
    }
    return out;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : boxes_) out.push_back(plat::ToUtf8(m.text));
    return out;
  }

  std::filesystem::path dir_;
  CTavikDoc doc_;
  GridOwnerView view_;
  CCsvDlg grid_;
  std::vector<plat::MessageBoxRequest> boxes_;
  plat::ScopedMessageBoxHook hook_{[this](const plat::MessageBoxRequest& r) {
    boxes_.push_back(r);
    return plat::IDOK;
  }};
};

// The grid window made over its data file "parts.csv" (three records of two fields).
class GridWindowTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    app_ = std::make_unique<plat::Application>(u"Tavik");
    grid_.m_strFilePath = Write("parts.csv", "code,name\nA-1,bolt\nB-2,nut\nC-3,washer\n");
  }
  void TearDown() override {
    if (grid_.widget() != nullptr) grid_.DestroyWindow();
    theApp().m_bShellPrint = false;
  }
  std::unique_ptr<plat::Application> app_;
};
