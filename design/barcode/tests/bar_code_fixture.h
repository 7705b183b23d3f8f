#pragma once
// What the barcode tests share: a clean application for each test (a model with a 203 dpi head
// unless a test binds another), the record helpers of the text tests, and barcodes ready to draw.

#include <memory>
#include <string>

#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "design/text/tests/text_fixture.h"

namespace bar_code_test {

using text_test::Read;
using text_test::ReadData;
using text_test::Write;

// The first model whose head has `dpi`.
inline ModelFlags ModelOfDpi(int dpi) {
  for (int bit = 0; bit < kModelCount; ++bit) {
    const ModelFlags f = ModelFlags{1} << bit;
    if ((Is300DpiModel(f) ? 300 : Is400DpiModel(f) ? 400 : Is600DpiModel(f) ? 600 : 203) == dpi) return f;
  }
  return 0;
}

class BarCodeTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = PrepareTestApplication("barcode_");
    RegisterBarCodeTraits();
    theApp().m_modelFlags = ModelOfDpi(203);
    theApp().LoadPitchRows();
    theApp().FillColorTable(RGB(255, 255, 255), {}, {});
  }
  void TearDown() override { SetBarCodeLinkSource(nullptr); }
  std::filesystem::path folder;  // the test's own, removed when it passes
  // A barcode of `type` holding `data` at (100, 100), its size taken from its code.
  static std::unique_ptr<CDrawBarCode> Make(int type, const std::u16string& data) {
    auto b = std::make_unique<CDrawBarCode>(plat::Rect{100, 100, 200, 200});
    b->BarCodeType = type;
    b->m_nOutputMode = 1;
    b->SetData(data);
    return b;
  }
};

}  // namespace bar_code_test
