// "Symbol Properties" of a linked symbol driven by control id as opening it shows it: its field
// and print-"Invalid" choice, the values handed to its outline clipart (whose geometry the symbol
// then takes), a symbol without clipart resized and turned itself, a rotation brought into
// 0..359, and Cancel leaving no undo step.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/mergepict/merge_pict_dlg.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

using plat::Rect;

// While a Driver lives, its hook hands the dialog that opens to `drive`, which plays the user. The
// cast is unchecked, so only a CMergePictDlg may open in that time.
struct Driver {
  explicit Driver(std::function<void(CMergePictDlg&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<CMergePictDlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

// Counts the undo calls OnOpen makes. `ended` grows only when a step closes with a change, so a
// step ended unchanged would leave it at 0.
struct View : CDocumentView {
  int begun = 0, ended = 0, discarded = 0;
  void BeginUndoStep() override { ++begun; }
  void EndUndoStep(bool changed) override { ended += changed; }
  void DiscardUndoStep() override { ++discarded; }
};

class LinkedSymbolProperties : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("merge_pict_dlg_");
    RegisterPictTraits();
    RegisterColorSymbolTraits();
    RegisterMergeSymbolTraits();
  }
  // Each test gets a new fixture, so the counts start at 0.
  View view;
};

TEST_F(LinkedSymbolProperties, TheOutlineClipartTakesTheValuesAndTheSymbolItsGeometry) {
  CMergeSymbolObj obj(Rect{0, 0, 500, 500});
  const std::u16string square = plat::FromUtf8(TAVIK_SOURCE_DIR "/symbolfile/tests/data/square");
  ASSERT_TRUE(obj.SetLinkedFile(square, u"Clip", &view, false));
  ASSERT_NE(obj.m_pPict, nullptr);
  // Starts at 0 so that the 1 found after OK can only come from the check box.
  obj.m_bPrintInvalid = 0;
  Driver driver([](CMergePictDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Symbol Properties");
    EXPECT_EQ(d.GetDlgItemText(CMergePictDlg::IDC_FIELD_NAME), u"Clip");
    EXPECT_EQ(d.IsDlgButtonChecked(CMergePictDlg::IDC_PRINT_INVALID), 0);
    EXPECT_EQ(d.GetDlgItemText(CPictDlg::IDC_ROTATION), u"0");
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "merge_pict_dlg");
    d.SetDlgItemText(CPictDlg::IDC_WIDTH, u"1.00");
    d.SetDlgItemText(CPictDlg::IDC_HEIGHT, u"0.50");
    // A negative entry is brought into range by a full turn: -90 + 360 = 270, which the field
    // shows once OK has been clicked.
    d.SetDlgItemText(CPictDlg::IDC_ROTATION, u"-90");
    d.CheckDlgButton(CMergePictDlg::IDC_PRINT_INVALID, 1);
    d.ClickButton(plat::IDOK);
    EXPECT_EQ(d.GetDlgItemText(CPictDlg::IDC_ROTATION), u"270");
    EXPECT_FALSE(d.IsRunning());
  });
  // The driver clicks through the dialog inside this call, so the checks below see the finished
  // edit.
  obj.OnOpen(&view);
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1);
  EXPECT_EQ(obj.m_bPrintInvalid, 1);
  EXPECT_EQ(obj.m_rcBase, obj.m_pPict->m_rcBase);
  EXPECT_EQ(obj.m_nAngle, obj.m_pPict->m_nAngle);
  // 1.00 typed is 254 document units, and 0.50 is 127.
  EXPECT_EQ(obj.m_rcBase.right - obj.m_rcBase.left, 254);
  EXPECT_EQ(obj.m_rcBase.bottom - obj.m_rcBase.top, 127);
  // The stored angle runs against the typed one: 270 in the field is kept as 90, that is 360 -
  // 270.
  EXPECT_EQ(obj.m_nAngle, 90);
}

TEST_F(LinkedSymbolProperties, WithoutClipartTheFrameItselfChangesAndCancelKeepsNoStep) {
  CMergeSymbolObj obj(Rect{100, 100, 600, 600});
  Driver cancel([](CMergePictDlg& d) { d.ClickButton(plat::IDCANCEL); });
  obj.OnOpen(&view);
  EXPECT_EQ(view.discarded, 1);
  EXPECT_EQ(view.ended, 0);
  EXPECT_EQ(obj.m_rcBase, (Rect{100, 100, 600, 600}));

  // `cancel` is still in scope, so this second opening relies on the newer hook being the one that
  // runs.
  Driver resize([](CMergePictDlg& d) {
    d.SetDlgItemText(CPictDlg::IDC_WIDTH, u"1.00");
    d.ClickButton(plat::IDOK);
  });
  obj.OnOpen(&view);
  // The total over both openings, since the cancelled one added nothing.
  EXPECT_EQ(view.ended, 1);
  EXPECT_EQ(obj.m_rcBase.right - obj.m_rcBase.left, 254);
  // Only the width was typed, so the height stays at 600 - 100 = 500.
  EXPECT_EQ(obj.m_rcBase.bottom - obj.m_rcBase.top, 500);
}

// The CMYK box shows only where CMYK printing is offered: a CMYK model and a label that prints.
TEST_F(LinkedSymbolProperties, TheCmykBoxShowsOnlyOnCmykModelsThatPrint) {
  struct Case {
    ModelFlags model;
    int outputMode;
    bool shown;
  } cases[] = {{0, 1, false}, {ModelFlags{1} << 16, 1, true}, {ModelFlags{1} << 16, 2, false}, {ModelFlags{1} << 16, 4, true}};
  for (const Case& c : cases) {
    theApp().m_modelFlags = c.model;
    CMergeSymbolObj obj(Rect{100, 100, 600, 600});
    obj.m_nOutputMode = c.outputMode;
    // Starts as the opposite of what is expected, so a dialog that never opens fails the check.
    bool shown = !c.shown;
    Driver look([&shown](CMergePictDlg& d) {
      shown = d.GetDlgItem(CPictDlg::IDC_CMYK_PRINT)->IsWindowVisible();
      d.ClickButton(plat::IDCANCEL);
    });
    obj.OnOpen(&view);
    EXPECT_EQ(shown, c.shown) << c.model << " " << c.outputMode;
  }
  // The application object outlives the test, so the flags are cleared for the tests that follow.
  theApp().m_modelFlags = 0;
}

}  // namespace
