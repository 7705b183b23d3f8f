// The colour commands: which inks a model and the document's output mode offer, the colour and
// CMYK flag the selected objects take as one undo step, and the screen colours.

#include <gtest/gtest.h>

#include "design/document/group_frame.h"
#include "design/shell/dialogs/extra_dlg.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "platform/ui/dialog.h"

namespace view_test {
namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

using ColorsTest = EditingTest;

TEST_F(ColorsTest, InksFollowTheModelAndOnlyAPrintingDocumentOffersThem) {
  struct Case {
    ModelFlags model;
    int outputMode;
    std::vector<unsigned> enabled, disabled;
  } cases[] = {
      // Gray goes on the wide models; Green stays.
      {Bit(25), 1, {32846, 32840, 32841, 32842, 32844, 32853, 32854}, {32855, 32845, 32843, 32879, 33023}},
      {Bit(16), 4, {32843, 32879, 32853}, {32845, 32855, 33024}},
      {Bit(24), 1, {32843, 32879}, {32845, 32855}},
      {Bit(32), 1, {32843, 32879, 33023, 33024, 33025}, {32845, 32855}},
      {Bit(23), 1, {32845, 32843, 32855, 32879, 32853}, {33023, 33024, 33025}},
      // A cut-only document takes no ink at all.
      {Bit(23), 2, {}, {32846, 32840, 32841, 32853, 32879}},
  };
  for (const Case& c : cases) {
    theApp().m_modelFlags = c.model;
    doc_->m_outputMode = c.outputMode;
    for (unsigned id : c.enabled) EXPECT_TRUE(Enabled(id)) << std::hex << c.model << std::dec << " " << id;
    for (unsigned id : c.disabled) EXPECT_FALSE(Enabled(id)) << std::hex << c.model << std::dec << " " << id;
  }
  // The marks follow the current colour even where the commands are off.
  view_->m_nCurColor = 3;
  EXPECT_EQ(Checked(32842), 1);
  EXPECT_EQ(Checked(32841), 0);
  view_->m_nCurColor = 40;
  EXPECT_EQ(Checked(33025), 1) << "the third custom colour applies index 40";
  EXPECT_EQ(Checked(33023), 0);
}

TEST_F(ColorsTest, ASwatchColoursTheSelectionAndSetsTheCmykFlagOfPlainObjectsAsOneStep) {
  theApp().m_modelFlags = Bit(23);
  auto* text = Add<CDrawText>({100, 100, 500, 300});
  CDrawRect* rect = AddRect({600, 100, 900, 300});
  // The group colours its members itself: one already in the colour keeps its flag.
  auto member = Make<CDrawText>({100, 500, 400, 700});
  CDrawText* inner = member.get();
  auto same = Make<CDrawText>({500, 500, 800, 700});
  same->m_nColorIndex = 12;
  CDrawText* alreadyThere = same.get();
  CGroupFrame* g = AddGroup(std::move(member), std::move(same));
  auto* fixedColour = Add<CTestBarCode>({100, 800, 300, 900});
  // A table keeps the flags its cells carry.
  auto* table = Add<CTestTable>({500, 800, 900, 900});
  table->cmyk = 0;
  SelectOnly({text, rect, g, table});
  doc_->RecalcAllObjects();
  const std::vector<std::uint8_t> before = Saved();

  ASSERT_TRUE(view_->RouteCommand(1771));
  EXPECT_EQ(view_->m_nCurColor, 12);
  EXPECT_EQ(text->m_nColorIndex, 12);
  EXPECT_EQ(rect->m_nColorIndex, 12);
  EXPECT_EQ(inner->m_nColorIndex, 12);
  EXPECT_EQ(text->m_bCmykPrint, 1);
  EXPECT_EQ(rect->m_bCmykPrint, 1);
  EXPECT_EQ(inner->m_bCmykPrint, 1);
  EXPECT_EQ(alreadyThere->m_bCmykPrint, 0) << "the view leaves a group's flags to the group";
  EXPECT_EQ(fixedColour->m_nColorIndex, 1) << "not selected";
  EXPECT_EQ(table->m_nColorIndex, 12);
  EXPECT_EQ(table->cmyk, 0);
  EXPECT_TRUE(doc_->IsModified());

  // Black turns the flag off again.
  ASSERT_TRUE(view_->RouteCommand(32840));
  EXPECT_EQ(text->m_bCmykPrint, 0);
  EXPECT_EQ(rect->m_nColorIndex, 1);

  // Each colour was one step; two undos give the bytes back.
  doc_->OnEditUndo();
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // The process colours are 11 to 26.
  view_->Select(rect, false, false);
  for (const auto& [index, cmyk] : {std::pair{10, 0}, {11, 1}, {26, 1}, {27, 0}}) {
    view_->ApplyColor(index);
    EXPECT_EQ(rect->m_bCmykPrint, cmyk) << index;
  }
}

TEST_F(ColorsTest, WithNothingSelectedOnlyTheCurrentColourChanges) {
  theApp().m_modelFlags = Bit(23);
  AddRect({600, 100, 900, 300});
  doc_->SetModifiedFlag(false);
  ASSERT_TRUE(view_->RouteCommand(32841));
  EXPECT_EQ(view_->m_nCurColor, 2);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  EXPECT_FALSE(doc_->IsModified());
  // An object that already has the colour changes nothing either.
  CDrawRect* red = AddRect({100, 100, 300, 300});
  red->m_nColorIndex = 2;
  doc_->SetModifiedFlag(false);
  SelectOnly({red});
  ASSERT_TRUE(view_->RouteCommand(32841));
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(ColorsTest, ScreenColoursComeBackFromTheDialogOnlyAfterOk) {
  for (int result : {plat::IDCANCEL, plat::IDOK}) {
    std::array<COLORREF, 5> offered{};
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& dialog = dynamic_cast<CExtraDlg&>(d);
      offered = dialog.m_screenColors;
      dialog.m_screenColors = {RGB(1, 2, 3), RGB(250, 240, 230), RGB(9, 9, 9), RGB(200, 0, 0), RGB(0, 0, 200)};
      d.EndDialog(result);
    });
    ASSERT_TRUE(view_->RouteCommand(32836));
    EXPECT_EQ(offered, (std::array<COLORREF, 5>{0xC57D00, 0xFFFFFF, 0xE0E0E0, 0xFFFFFF, 0x8000FF})) << result;
  }
  EXPECT_EQ(view_->m_crBack, RGB(1, 2, 3));
  EXPECT_EQ(view_->m_crSheet, RGB(250, 240, 230));
  EXPECT_EQ(view_->m_crGuide, RGB(0, 0, 200));
  // Colour index 0 and its copy draw in the sheet colour from now on.
  EXPECT_EQ(theApp().GetColorRgb(0), RGB(250, 240, 230));
  EXPECT_EQ(theApp().GetColorRgb(37), RGB(250, 240, 230));
  struct Stored {
    int id;
    COLORREF value;
  };
  for (const Stored& s : {Stored{kSetSheetColor, RGB(250, 240, 230)}, Stored{kSetGridColor, RGB(9, 9, 9)},
                          Stored{kSetLabelColor, RGB(200, 0, 0)}, Stored{kSetGuideColor, RGB(0, 0, 200)}}) {
    std::uint32_t value = 0;
    theApp().GetRegSetting(s.id, &value);
    EXPECT_EQ(value, s.value) << s.id;
  }
  // The view paints with them: the background outside the page.
  EXPECT_EQ(Pixel({2, 2}), RGB(1, 2, 3));
}

}  // namespace
}  // namespace view_test
