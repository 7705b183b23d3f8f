#pragma once
// A clean application for each document test: settings in a folder of its own, no model found
// but that of bit 4, no main frame, no command log.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/document/tests/test_frames.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/memory_file.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace doc_test {

class DocTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("doc_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("TAVIK_SETTINGS_DIR", (dir_ / "settings").c_str(), 1);
    plat::ResetSettingsCache();
    // The settings key is named by the string table.
    static const bool loaded = [] {
      std::string error;
      auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng", &error);
      if (!english) return false;
      plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
      return true;
    }();
    ASSERT_TRUE(loaded);
    CTavikApp& app = theApp();
    app.m_modelFlags = 0;
    app.m_foundModels = ModelFlags{1} << 4;
    app.m_ansiCodePage = 1252;
    app.m_logFolder.clear();
    app.m_modelInfo = CModelInfo();
    CTavikDoc::SetMainFrame(nullptr);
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
