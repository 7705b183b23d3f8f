#pragma once
// What both document test programs share: a clean application with the stand-ins registered for
// each test, a view and a main frame that record what the document asks of them, and the
// record helpers that store and load a document in memory.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/stand_ins.h"
#include "platform/archive/memory_file.h"

namespace doc_test {

class DocumentTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::vector<std::uint8_t> ReadData(const std::string& name) {
    std::ifstream in(TAVIK_SOURCE_DIR "/design/document/tests/data/" + name, std::ios::binary);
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

  std::filesystem::path dir_;
};

// A view that keeps a selection, as the layout view does, with a raster client area in document
// units, counting what it was asked.
class TestView : public CDocumentView {
 public:
  bool IsLayoutView() const override { return true; }
  CTavikDoc* GetDocument() const override { return doc; }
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
  void InvalObj(CFrame*) override { ++invalidations; }
  void InvalidateDocRect(const plat::Rect& r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++invalidations; }
  bool GetTrackingFlag() const override { return tracking; }
  std::unique_ptr<plat::Dc> CreateClientDc() override {
    if (!client) return nullptr;
    return std::make_unique<plat::Dc>(plat::Dc::CreateOnBitmap(client->GetCurrentBitmap()));
  }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }

  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
  bool gridOpen = false;
  std::array<std::uint32_t, 5> colors{0x10, 0x20, 0x30, 0x40, 0x50};
  int updates = 0;
  std::vector<plat::Rect> invalidated;
  int invalidations = 0;
  int undoSteps = 0;
  bool tracking = false;
  std::unique_ptr<plat::Dc> client;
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
