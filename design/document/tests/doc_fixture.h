#pragma once
// A clean application for each document test (see app_environment.h) with the test frames' logs
// emptied.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/test_frames.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/memory_file.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace doc_test {

class DocTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = PrepareTestApplication("doc_");
    DrawLog().clear();
    Clones() = 0;
  }
  void TearDown() override { CTavikDoc::SetMainFrame(nullptr); }

  static std::vector<std::uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::string(TAVIK_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<std::uint8_t> Save(CTavikDoc& doc) {
    plat::MemoryFile file;
    doc.Store(file);
    return file.Detach();
  }
  static void LoadBytes(CTavikDoc& doc, std::vector<std::uint8_t> bytes) {
    plat::MemoryFile file(std::move(bytes));
    doc.Load(file);
  }
  static std::uint32_t Setting(int id) {
    std::uint32_t v = 0;
    theApp().GetRegSetting(id, &v);
    return v;
  }

  std::filesystem::path dir_;
};

// A view that keeps a selection, as the layout view does.
class FakeView : public CDocumentView {
 public:
  bool IsLayoutView() const override { return true; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  bool IsSelected(const CFrame* obj) const override {
    return std::find(selection.begin(), selection.end(), obj) != selection.end();
  }
  void Select(CFrame* obj, bool add, bool) override {
    if (!add) selection.clear();
    if (obj != nullptr && !IsSelected(obj)) selection.push_back(obj);
  }
  void Deselect(CFrame* obj) override { std::erase(selection, obj); }
  bool IsRecordGridOpen() const override { return gridOpen; }
  std::array<std::uint32_t, 5> GetScreenColors() const override { return colors; }
  void OnUpdate(CDocumentView*, int, CFrame*) override { ++updates; }

  std::vector<CFrame*> selection;
  bool gridOpen = false;
  std::array<std::uint32_t, 5> colors{0x10, 0x20, 0x30, 0x40, 0x50};
  int updates = 0;
};

class FakeFrame : public CDocumentFrame {
 public:
  const plat::Palette* GetPalette() const override { return palette.IsNull() ? nullptr : &palette; }
  CDocumentView* GetActiveView() const override { return active; }
  void OnUpdateFrameTitle(const std::u16string& t) override { title = t; }
  int CalcFitZoom(double, double) const override { return 77; }
  plat::Palette palette;
  CDocumentView* active = nullptr;
  std::u16string title;
};

}  // namespace doc_test
