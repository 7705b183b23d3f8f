// "Picture Properties" of a picture driven by control id as opening the picture shows it: the
// sides shown and kept in proportion while either is typed, the colour list of each model, the
// CMYK box that disables the list, the quarter turns, the values applied in one undo step, the
// refusals, and a side beyond 32000 units cut back even on Cancel.

#include <gtest/gtest.h>

#include <functional>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/picture/dialogs/image_dlg.h"
#include "design/picture/draw_image_obj.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

using plat::Rect;

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

ModelFlags ModelWhere(std::function<bool(ModelFlags)> fits) {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (fits(Bit(bit))) return Bit(bit);
  return 0;
}

struct Driver {
  explicit Driver(std::function<void(CImageDlg&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<CImageDlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

// The view as opening a picture sees it: its undo steps counted.
struct View : CDocumentView {
  int begun = 0, ended = 0;
  void BeginUndoStep() override { ++begun; }
  void EndUndoStep(bool changed) override { ended += changed; }
};

class ImageProperties : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("image_dlg_");
    RegisterImageObjTraits();
    theApp().m_modelFlags = ModelWhere([](ModelFlags m) { return IsCmykModel(m) && !IsCustomColorModel(m); });
    ASSERT_NE(theApp().m_modelFlags, 0u);
  }
  static std::vector<int> Colors(CImageDlg& d) {
    std::vector<int> out;
    auto* box = d.Item<plat::ComboBox>(CImageDlg::IDC_COLOR);
    for (int i = 0; i < box->GetCount(); ++i) out.push_back(int(box->GetItemData(i)));
    return out;
  }
  View view;
};

TEST_F(ImageProperties, SidesFollowEachOtherAndOkAppliesInOneStep) {
  CDrawImageObj obj(Rect{1000, 1000, 1100, 1050});
  obj.m_nColorIndex = 3;
  obj.m_bCmykPrint = 0;
  Driver driver([](CImageDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Picture Properties");
    EXPECT_EQ(d.GetDlgItemText(CImageDlg::IDC_WIDTH), u"0.39");
    EXPECT_EQ(d.GetDlgItemText(CImageDlg::IDC_HEIGHT), u"0.20");
    auto* box = d.Item<plat::ComboBox>(CImageDlg::IDC_COLOR);
    EXPECT_TRUE(box->IsWindowEnabled());
    EXPECT_EQ(int(box->GetItemData(box->GetCurSel())), 3);
    EXPECT_EQ(d.IsDlgButtonChecked(CImageDlg::IDC_ROTATION_0), 1);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "image_dlg");
    // 1.00 inch is 254 units, 25.4 mm; half of it is 127 units, 0.50 inch.
    d.GotoDlgCtrl(CImageDlg::IDC_WIDTH);
    d.SetDlgItemText(CImageDlg::IDC_WIDTH, u"1.00");
    EXPECT_EQ(d.GetDlgItemText(CImageDlg::IDC_HEIGHT), u"0.50");
    // 126 inches is 32004 units, beyond 3200 mm: the width stays.
    d.GotoDlgCtrl(CImageDlg::IDC_HEIGHT);
    d.SetDlgItemText(CImageDlg::IDC_HEIGHT, u"126");
    EXPECT_EQ(d.GetDlgItemText(CImageDlg::IDC_WIDTH), u"1.00");
    d.SetDlgItemText(CImageDlg::IDC_HEIGHT, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(CImageDlg::IDC_WIDTH), u"1.00");
    box->SetCurSel(1);
    d.ClickButton(CImageDlg::IDC_FIX_POSITION);
    d.ClickButton(plat::IDOK);
  });
  obj.OnOpen(&view);
  EXPECT_EQ(obj.m_rcBase, (Rect{1000, 1000, 1254, 1127}));
  EXPECT_EQ(obj.m_rcPosition, obj.m_rcBase);
  EXPECT_EQ(obj.m_nColorIndex, 2);
  EXPECT_EQ(obj.m_nFixPosition, 1);
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1);
}

TEST_F(ImageProperties, ColourListOfEachModel) {
  struct Case {
    const char* model;
    ModelFlags flags;
    std::vector<int> offered;
  } cases[] = {
      {"bit 25", Bit(25), {1, 2, 3, 4, 5, 7, 8}},
      {"bit 16", Bit(16), {1, 2, 3, 4, 6, 7, 8, 10}},
      {"bit 24", Bit(24), {1, 2, 3, 4, 6, 7, 8, 10}},
      {"custom colours", ModelWhere([](ModelFlags m) { return IsCustomColorModel(m) && (m & (Bit(16) | Bit(24) | Bit(25))) == 0; }),
       {1, 2, 3, 4, 7, 8, 10, 38, 39, 40}},
      {"others", ModelWhere([](ModelFlags m) { return !IsCustomColorModel(m) && (m & (Bit(16) | Bit(24) | Bit(25))) == 0; }),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ASSERT_FALSE(c.flags != Bit(25) && c.flags != Bit(16) && c.flags != Bit(24) && c.flags == 0);
    theApp().m_modelFlags = c.flags;
    CImageDlg dlg;
    dlg.m_modelFlags = c.flags;
    dlg.m_nColorIndex = 7;
    Driver driver([&](CImageDlg& d) {
      EXPECT_EQ(Colors(d), c.offered);
      auto* box = d.Item<plat::ComboBox>(CImageDlg::IDC_COLOR);
      EXPECT_EQ(int(box->GetItemData(box->GetCurSel())), 7);
      d.ClickButton(plat::IDCANCEL);
    });
    dlg.DoModal();
  }
}

// Ticked, the list and its label are disabled; clearing the box on a process colour gives
// colour 1. Models without process colours disable the box.
TEST_F(ImageProperties, CmykBoxDisablesTheColourList) {
  CDrawImageObj obj(Rect{0, 0, 254, 254});
  obj.m_nColorIndex = 20;
  obj.m_bCmykPrint = 1;
  Driver driver([](CImageDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CImageDlg::IDC_COLOR)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CImageDlg::IDC_SINGLE_COLOR_LABEL)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(CImageDlg::IDC_CMYK_PRINT)->IsWindowEnabled());
    d.ClickButton(CImageDlg::IDC_CMYK_PRINT);
    EXPECT_TRUE(d.GetDlgItem(CImageDlg::IDC_COLOR)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(CImageDlg::IDC_SINGLE_COLOR_LABEL)->IsWindowEnabled());
    d.ClickButton(plat::IDOK);
  });
  obj.OnOpen(&view);
  EXPECT_EQ(obj.m_bCmykPrint, 0);
  EXPECT_EQ(obj.m_nColorIndex, 1);

  theApp().m_modelFlags = ModelWhere([](ModelFlags m) { return !IsCmykModel(m); });
  Driver plain([](CImageDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(CImageDlg::IDC_CMYK_PRINT)->IsWindowEnabled());
    d.ClickButton(plat::IDCANCEL);
  });
  obj.OnOpen(&view);
}

TEST_F(ImageProperties, QuarterTurns) {
  struct Case {
    unsigned radio;
    int turns;
    Rect position;
  } cases[] = {{CImageDlg::IDC_ROTATION_0 + 2, 2, {0, 0, 200, 100}}, {CImageDlg::IDC_ROTATION_0 + 1, 1, {50, -50, 150, 150}}};
  for (const Case& c : cases) {
    CDrawImageObj obj(Rect{0, 0, 200, 100});
    Driver driver([&](CImageDlg& d) {
      d.ClickButton(c.radio);
      d.ClickButton(plat::IDOK);
    });
    obj.OnOpen(&view);
    EXPECT_EQ(obj.m_nQuarterTurns, c.turns);
    EXPECT_EQ(obj.m_nAngle, 90 * c.turns);
    // The corners turn about the centre in whole units: a side may gain the unit rounding gives.
    EXPECT_NEAR(obj.m_rcPosition.Width(), c.position.Width(), 1) << c.turns;
    EXPECT_NEAR(obj.m_rcPosition.Height(), c.position.Height(), 1) << c.turns;
  }
}

TEST_F(ImageProperties, RefusalsCancelAndTheLimitAppliedOnCancel) {
  CDrawImageObj obj(Rect{30000, 0, 31000, 500});
  tavik_test::MessageBoxes boxes;
  {
    Driver driver([](CImageDlg& d) {
      d.SetDlgItemText(CImageDlg::IDC_HEIGHT, u"126");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      d.SetDlgItemText(CImageDlg::IDC_HEIGHT, u"1.00");
      d.SetDlgItemText(CImageDlg::IDC_WIDTH, u"10.00");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CImageDlg::IDC_WIDTH)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    obj.OnOpen(&view);
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[0].text.find(u"125.98"), std::u16string::npos);
  EXPECT_EQ(boxes.shown[1].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(obj.m_rcBase, (Rect{30000, 0, 31000, 500})) << "cancelled: nothing applied";
  EXPECT_EQ(view.begun, 0);

  CDrawImageObj tall(Rect{0, 0, 100, 40000});
  Driver driver([](CImageDlg& d) { d.ClickButton(plat::IDCANCEL); });
  tall.OnOpen(&view);
  // Cut back to 32000, shown as 125.98 inches and applied although cancelled: 31999.
  EXPECT_EQ(tall.m_rcBase.Height(), 31999);
  EXPECT_EQ(view.begun, 1);
}

}  // namespace
