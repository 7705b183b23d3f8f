// "Linked Image Properties" driven by control id as opening a linked image shows it: the values
// shown (the field name among them), the ink list hidden while "CMYK Print" is ticked, the sides
// kept apart, the alignment and quarter turns applied in one undo step, a size beyond the
// coordinate range refused, and a side beyond 32000 units cut back even on Cancel.

#include <gtest/gtest.h>

#include <functional>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/mergepict/merge_image_dlg.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

using plat::Rect;

struct Driver {
  explicit Driver(std::function<void(CMergeImageDlg&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<CMergeImageDlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

struct View : CDocumentView {
  int begun = 0, ended = 0;
  void BeginUndoStep() override { ++begun; }
  void EndUndoStep(bool changed) override { ended += changed; }
};

class LinkedImageProperties : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("merge_image_dlg_");
    RegisterMergeImageTraits();
    for (int bit = 0; bit < kModelCount; ++bit)
      if (IsCmykModel(ModelFlags{1} << bit) && !IsCustomColorModel(ModelFlags{1} << bit)) {
        theApp().m_modelFlags = ModelFlags{1} << bit;
        break;
      }
    ASSERT_TRUE(IsCmykModel(theApp().m_modelFlags));
  }
  View view;
};

TEST_F(LinkedImageProperties, ValuesShownAndAppliedInOneStep) {
  CMergeImageObj obj(Rect{0, 0, 500, 500});
  obj.m_rcBase = obj.m_rcPosition = {1000, 1000, 1254, 1127};
  obj.m_ptCenter = MiddleOf(obj.m_rcBase);
  obj.m_strFieldName = u"Picture";
  obj.m_nColorIndex = 3;
  obj.m_bCmykPrint = 0;
  Driver driver([](CMergeImageDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Linked Image Properties");
    EXPECT_EQ(d.GetDlgItemText(CMergeImageDlg::IDC_FIELD_NAME), u"Picture");
    EXPECT_EQ(d.GetDlgItemText(CMergeImageDlg::IDC_WIDTH), u"1.00");
    EXPECT_EQ(d.GetDlgItemText(CMergeImageDlg::IDC_HEIGHT), u"0.50");
    auto* box = d.Item<plat::ComboBox>(CMergeImageDlg::IDC_COLOR);
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_EQ(int(box->GetItemData(box->GetCurSel())), 3);
    EXPECT_EQ(d.IsDlgButtonChecked(CMergeImageDlg::IDC_ALIGN_LEFT_TOP), 1);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "merge_image_dlg");
    // "CMYK Print" hides the ink list, and clearing it shows the list again.
    d.CheckDlgButton(CMergeImageDlg::IDC_CMYK_PRINT, 1);
    d.OnCmykPrintClicked();
    EXPECT_FALSE(box->IsWindowVisible());
    d.CheckDlgButton(CMergeImageDlg::IDC_CMYK_PRINT, 0);
    d.OnCmykPrintClicked();
    EXPECT_TRUE(box->IsWindowVisible());
    // A size out of range: the framework's message, then the range of the document.
    d.SetDlgItemText(CMergeImageDlg::IDC_WIDTH, u"200");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    d.SetDlgItemText(CMergeImageDlg::IDC_WIDTH, u"125.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "1000 + 31750 units passes the coordinate range";
    d.GotoDlgCtrl(CMergeImageDlg::IDC_WIDTH);
    d.SetDlgItemText(CMergeImageDlg::IDC_WIDTH, u"2.00");
    EXPECT_EQ(d.GetDlgItemText(CMergeImageDlg::IDC_HEIGHT), u"0.50") << "the sides do not follow each other";
    d.CheckRadioButton(1858, 1860, 1859);
    d.CheckRadioButton(1789, 1792, 1790);
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning());
  });
  int boxes = 0;
  plat::ScopedMessageBoxHook answer([&boxes](const plat::MessageBoxRequest&) {
    ++boxes;
    return plat::IDOK;
  });
  obj.OnOpen(&view);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1);
  EXPECT_EQ(obj.m_nAlign, 1);
  EXPECT_EQ(obj.m_nQuarterTurns, 1);
  EXPECT_EQ(obj.m_nColorIndex, 3);
  EXPECT_EQ(obj.m_rcBase.right - obj.m_rcBase.left, 508) << "2.00 inch";
  EXPECT_EQ(obj.m_rcBase.bottom - obj.m_rcBase.top, 127) << "0.50 inch";
}

TEST_F(LinkedImageProperties, ASideBeyond32000IsCutEvenOnCancel) {
  CMergeImageObj obj(Rect{0, 0, 500, 500});
  obj.m_rcBase = obj.m_rcPosition = {0, 0, 40000, 100};
  obj.m_ptCenter = MiddleOf(obj.m_rcBase);
  Driver driver([](CMergeImageDlg& d) {
    EXPECT_FALSE(d.Item<plat::ComboBox>(CMergeImageDlg::IDC_COLOR)->IsWindowVisible()) << "CMYK print hides it";
    d.ClickButton(plat::IDCANCEL);
  });
  obj.m_bCmykPrint = 1;
  obj.OnOpen(&view);
  const int width = obj.m_rcBase.right - obj.m_rcBase.left;
  EXPECT_LE(width, 32000);
  EXPECT_GT(width, 31900);
  EXPECT_EQ(view.ended, 1);
}

}  // namespace
