// "Picture Properties" driven by control id through the properties command: the sizes shown and
// kept in proportion as either is typed, the colour list of the model, the CMYK box hiding it
// and hidden on models without process colours, the values applied in one undo step, the
// refusals, and a side beyond 32000 units cut back even on Cancel.

#include <gtest/gtest.h>

#include <functional>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/ole/draw_ole_obj.h"
#include "design/ole/ole_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

using plat::Rect;

ModelFlags ModelWhere(bool cmyk) {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit) == cmyk && !IsCustomColorModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

struct Driver {
  explicit Driver(std::function<void(COleDlg&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<COleDlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

// The view as the properties command sees it: its undo steps counted.
struct View : CDocumentView {
  int begun = 0, ended = 0;
  void BeginUndoStep() override { ++begun; }
  void EndUndoStep(bool changed) override { ended += changed; }
};

class PictureProperties : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("ole_dlg_");
    RegisterOleObjTraits();
    theApp().m_modelFlags = ModelWhere(true);
  }
  static std::vector<int> Colors(COleDlg& d) {
    std::vector<int> out;
    auto* box = d.Item<plat::ComboBox>(COleDlg::IDC_COLOR);
    for (int i = 0; i < box->GetCount(); ++i) out.push_back(int(box->GetItemData(i)));
    return out;
  }
  View view;
};

TEST_F(PictureProperties, SizesFollowEachOtherAndOkAppliesInOneStep) {
  CDrawOleObj obj(Rect{1000, 1000, 1508, 1254});  // 2.00 x 1.00 inches: ratio 0.5
  obj.m_nColorIndex = 3;
  obj.m_bCmykPrint = 0;
  Driver driver([](COleDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Picture Properties");
    EXPECT_EQ(d.GetDlgItemText(COleDlg::IDC_WIDTH), u"2.00");
    EXPECT_EQ(d.GetDlgItemText(COleDlg::IDC_HEIGHT), u"1.00");
    EXPECT_TRUE(d.GetDlgItem(COleDlg::IDC_COLOR)->IsWindowVisible());
    auto* box = d.Item<plat::ComboBox>(COleDlg::IDC_COLOR);
    EXPECT_EQ(int(box->GetItemData(box->GetCurSel())), 3);
    tavik_test::SaveScreen(d, "ole_dlg");
    d.GotoDlgCtrl(COleDlg::IDC_WIDTH);
    d.SetDlgItemText(COleDlg::IDC_WIDTH, u"4.00");
    EXPECT_EQ(d.GetDlgItemText(COleDlg::IDC_HEIGHT), u"2.00");
    d.GotoDlgCtrl(COleDlg::IDC_HEIGHT);
    d.SetDlgItemText(COleDlg::IDC_HEIGHT, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(COleDlg::IDC_WIDTH), u"1.00");
    box->SetCurSel(0);
    d.ClickButton(COleDlg::IDC_FIX_POSITION);
    d.ClickButton(plat::IDOK);
  });
  ASSERT_TRUE(EditObjectProperties(&obj, &view));
  EXPECT_EQ(obj.m_rcBase, (Rect{1000, 1000, 1254, 1127}));
  EXPECT_EQ(obj.m_rcPosition, obj.m_rcBase);
  EXPECT_EQ(obj.m_nColorIndex, 1);
  EXPECT_EQ(obj.m_nFixPosition, 1);
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1);
}

// The colour list by model; with CMYK print ticked the list is hidden, and turning it off for a
// process colour gives colour 1. Models without process colours hide the box.
TEST_F(PictureProperties, ColourListAndCmykBox) {
  CDrawOleObj obj(Rect{0, 0, 254, 254});
  obj.m_nColorIndex = 15;
  obj.m_bCmykPrint = 1;
  Driver driver([](COleDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(COleDlg::IDC_COLOR)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(COleDlg::IDC_SINGLE_COLOR_LABEL)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(COleDlg::IDC_CMYK_PRINT)->IsWindowVisible());
    d.ClickButton(COleDlg::IDC_CMYK_PRINT);
    EXPECT_TRUE(d.GetDlgItem(COleDlg::IDC_COLOR)->IsWindowVisible());
    d.ClickButton(plat::IDOK);
  });
  obj.EditProperties(&view);
  EXPECT_EQ(obj.m_bCmykPrint, 0);
  EXPECT_EQ(obj.m_nColorIndex, 1);

  theApp().m_modelFlags = ModelWhere(false);
  Driver plain([](COleDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(COleDlg::IDC_CMYK_PRINT)->IsWindowVisible());
    d.ClickButton(plat::IDCANCEL);
  });
  obj.EditProperties(&view);

  COleDlg dlg;
  dlg.m_modelFlags = theApp().m_modelFlags = ModelWhere(true);
  std::vector<int> offered;
  Driver list([&](COleDlg& d) {
    offered = Colors(d);
    d.ClickButton(plat::IDCANCEL);
  });
  dlg.DoModal();
  for (int index : offered) EXPECT_TRUE(index <= 10 || index >= 38) << index;
  EXPECT_FALSE(offered.empty());
}

TEST_F(PictureProperties, RefusalsAndTheLimitAppliedOnCancel) {
  CDrawOleObj obj(Rect{30000, 0, 31000, 500});
  tavik_test::MessageBoxes boxes;
  {
    Driver driver([](COleDlg& d) {
      d.SetDlgItemText(COleDlg::IDC_HEIGHT, u"0.00");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      d.SetDlgItemText(COleDlg::IDC_HEIGHT, u"1.00");
      d.SetDlgItemText(COleDlg::IDC_WIDTH, u"10.00");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(COleDlg::IDC_WIDTH)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    obj.EditProperties(&view);
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(obj.m_rcBase, (Rect{30000, 0, 31000, 500})) << "cancelled: nothing applied";
  EXPECT_EQ(view.begun, 0);

  CDrawOleObj tall(Rect{0, 0, 100, 40000});
  Driver driver([](COleDlg& d) { d.ClickButton(plat::IDCANCEL); });
  tall.EditProperties(&view);
  // Cut back to 32000, shown as 125.98 inches and applied although cancelled: 31999.
  EXPECT_EQ(tall.m_rcBase.Height(), 31999);
  EXPECT_EQ(view.begun, 1);
}

}  // namespace
