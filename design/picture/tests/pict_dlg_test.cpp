// "Symbol Properties" driven by control id: the outline picture's values shown, the rotation
// brought into 0..359 and given back as the angle, the CMYK box that never rests mixed and is
// disabled in cut-only labels and on models without process colours, the coordinate-range
// refusal, and a side beyond 32000 units cut back even on Cancel.

#include <gtest/gtest.h>

#include <functional>

#include "design/document/tests/app_environment.h"
#include "design/picture/draw_pict.h"
#include "design/picture/pict_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"

namespace {

// A model with process colours and one without.
ModelFlags CmykModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}
[[maybe_unused]] ModelFlags OtherModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (!IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

using plat::Rect;

struct Driver {
  explicit Driver(std::function<void(CPictDlg&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<CPictDlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

class SymbolProperties : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("pict_dlg_");
    RegisterPictTraits();
    theApp().m_modelFlags = CmykModel();
    ASSERT_TRUE(IsCmykModel(theApp().m_modelFlags));
  }
  static std::unique_ptr<CDrawPict> Make() {
    auto p = std::make_unique<CDrawPict>(Rect{1000, 1000, 1500, 1254});
    p->m_outline.points = {{0, 0}, {10, 0}, {10, 10}};
    p->m_outline.types = {6, 2, 3};
    p->m_outline.extentWidth = p->m_outline.extentHeight = 10;
    p->m_nOutputMode = 1;  // as a print label's document gives it
    return p;
  }
};

TEST_F(SymbolProperties, ShowsTheValuesAndGivesBackTheRotationAsTheAngle) {
  struct Case {
    const char16_t* typed;
    int rotation, angle;
  } cases[] = {{u"-90", 270, 90}, {u"725", 5, 355}, {u"0", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation);
    auto p = Make();
    // Turned a quarter, the position (1000, 1000)-(1500, 1254) stands on a base of 254 x 500.
    p->m_nAngle = p->m_nTrackAngle = 90;
    p->SetPosition(1000, 1000, 1500, 1254);
    Driver driver([&](CPictDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Symbol Properties");
      EXPECT_EQ(d.GetDlgItemText(CPictDlg::IDC_WIDTH), u"1.00");
      EXPECT_EQ(d.GetDlgItemText(CPictDlg::IDC_HEIGHT), u"1.97");
      EXPECT_EQ(d.GetDlgItemText(CPictDlg::IDC_ROTATION), u"270");
      if (c.rotation == 270) tavik_test::SaveScreen(d, "pict_dlg");
      d.SetDlgItemText(CPictDlg::IDC_ROTATION, c.typed);
      d.ClickButton(plat::IDOK);
    });
    p->OnOpen(nullptr);
    EXPECT_EQ(p->m_nAngle, c.angle);
    EXPECT_EQ(p->m_rcBase.Width(), 254);
    EXPECT_EQ(p->m_rcBase.Height(), 500);
  }
}

// From cleared, three clicks give ticked, cleared, ticked; clearing it on a process colour
// takes the colour away when applied.
TEST_F(SymbolProperties, CmykPrintTogglesAndClearingDropsTheProcessColour) {
  auto p = Make();
  p->m_nColorIndex = 15;
  p->m_bCmykPrint = 0;
  Driver driver([](CPictDlg& d) {
    EXPECT_TRUE(d.GetDlgItem(CPictDlg::IDC_CMYK_PRINT)->IsWindowEnabled());
    for (int expected : {1, 0, 1, 0}) {
      d.ClickButton(CPictDlg::IDC_CMYK_PRINT);
      EXPECT_EQ(d.IsDlgButtonChecked(CPictDlg::IDC_CMYK_PRINT), expected);
    }
    d.ClickButton(CPictDlg::IDC_FIX_POSITION);
    d.ClickButton(plat::IDOK);
  });
  p->OnOpen(nullptr);
  EXPECT_EQ(p->m_nColorIndex, 1);
  EXPECT_EQ(p->m_nFixPosition, 1);
}

TEST_F(SymbolProperties, CmykIsDisabledInCutLabelsAndOnOtherModels) {
  struct Case {
    ModelFlags model;
    int outputMode;
    bool enabled;
  } cases[] = {{CmykModel(), 1, true}, {CmykModel(), 2, false}, {OtherModel(), 1, false}};
  for (const Case& c : cases) {
    CPictDlg dlg;
    dlg.m_modelFlags = c.model;
    dlg.m_nOutputMode = c.outputMode;
    Driver driver([&](CPictDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CPictDlg::IDC_CMYK_PRINT)->IsWindowEnabled(), c.enabled) << c.outputMode;
      d.ClickButton(plat::IDCANCEL);
    });
    dlg.DoModal();
  }
}

TEST_F(SymbolProperties, RefusalsAndTheLimitAppliedOnCancel) {
  auto p = Make();
  p->SetPosition(30000, 0, 31000, 500);
  tavik_test::MessageBoxes boxes;
  {
    Driver driver([](CPictDlg& d) {
      d.SetDlgItemText(CPictDlg::IDC_HEIGHT, u"abc");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      d.SetDlgItemText(CPictDlg::IDC_HEIGHT, u"1.00");
      d.SetDlgItemText(CPictDlg::IDC_WIDTH, u"10.00");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CPictDlg::IDC_WIDTH)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    p->OnOpen(nullptr);
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(p->m_rcBase, (Rect{30000, 0, 31000, 500})) << "cancelled: nothing applied";

  auto tall = Make();
  tall->SetPosition(0, 0, 100, 40000);
  Driver driver([](CPictDlg& d) { d.ClickButton(plat::IDCANCEL); });
  tall->OnOpen(nullptr);
  // Cut back to 32000, shown as 125.98 inches and applied although cancelled: 31999.
  EXPECT_EQ(tall->m_rcBase.Height(), 31999);
}

}  // namespace
