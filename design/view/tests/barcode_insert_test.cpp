// The barcode insert command and the double-click on a barcode, through the real view: the
// properties sheet opens, Cancel leaves the label as it was, OK leaves a barcode that one Undo
// takes away again.

#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/draw_tool.h"
#include "design/shell/tavik_app.h"
#include "design/view/object_commands.h"
#include "design/view/tests/view_fixture.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {
namespace {

class BarcodeInsertTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    theApp().LoadPitchRows();  // as start-up does
  }
  void TearDown() override {
    EXPECT_TRUE(messages.empty()) << plat::ToUtf8(messages.front());
    ViewTest::TearDown();
  }
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes{[this](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  }};
};

// Types `data` into the sheet's data page and presses `button`.
plat::PropertySheetHook Enter(const std::u16string& data, int button, std::u16string* caption = nullptr) {
  return [=](plat::PropertySheet& s) {
    auto& sheet = static_cast<CBarCodePropSheet&>(s);
    if (caption != nullptr) *caption = sheet.GetWindowText();
    sheet.SetActivePage(0);
    if (!data.empty()) sheet.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(data);
    sheet.PressButton(button);
  };
}

TEST_F(BarcodeInsertTest, InsertOpensTheSheetAndCancelLeavesTheLabelAsItWas) {
  AddRect({0, 0, 50, 50});
  const auto before = Saved();
  const bool modified = doc_->IsModified();
  std::u16string caption;
  // A tool chosen before gives way: the barcode is made at once.
  CDrawTool::s_nCurrentShape = 2;
  {
    plat::ScopedPropertySheetHook hook(Enter(u"ABC", plat::PSBTN_CANCEL, &caption));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BARCODE));
  }
  EXPECT_EQ(caption, u"Barcode properties");
  EXPECT_EQ(doc_->GetObjects().size(), 1u);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(doc_->IsModified(), modified);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

TEST_F(BarcodeInsertTest, InsertedWithOkOneUndoTakesItAwayAndADoubleClickOpensIt) {
  const auto before = Saved();
  theApp().m_lastBarCodeType = kBarCode39;
  {
    plat::ScopedPropertySheetHook hook(Enter(u"TAVIK", plat::PSBTN_OK));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BARCODE));
  }
  ASSERT_EQ(doc_->GetObjects().size(), 1u);
  auto* barcode = dynamic_cast<CDrawBarCode*>(doc_->GetObjects().front().get());
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->BarCodeType, kBarCode39);
  EXPECT_EQ(barcode->BarCodeData, u"TAVIK");
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{barcode});
  EXPECT_GT(barcode->m_rcBase.Width(), 100);  // the code's own size at the corner
  EXPECT_EQ(barcode->m_rcBase.TopLeft(), (plat::Point{0, 0}));

  // A double-click opens the sheet on the barcode; OK with new data is one more undo level.
  const plat::Point middle = At({barcode->m_rcBase.Width() / 2, barcode->m_rcBase.Height() / 2});
  {
    plat::ScopedPropertySheetHook hook(Enter(u"LABEL", plat::PSBTN_OK));
    plat::test::DoubleClickAt(view_->widget(), QPoint(middle.x, middle.y));
  }
  barcode = dynamic_cast<CDrawBarCode*>(doc_->GetObjects().front().get());
  EXPECT_EQ(barcode->BarCodeData, u"LABEL");
  doc_->OnEditUndo();
  barcode = dynamic_cast<CDrawBarCode*>(doc_->GetObjects().front().get());
  EXPECT_EQ(barcode->BarCodeData, u"TAVIK");
  doc_->OnEditUndo();
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_EQ(Saved(), before);
}

}  // namespace
}  // namespace view_test
