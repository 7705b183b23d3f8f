// The wizards' picture buttons: which look each state takes (hover, pressed, disabled), the
// edges and the text placement of a look, and the toggle on a real dialog's buttons.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/dialogs/custom_button.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Checks the picture buttons at three levels: the state chosen from flags and fields, the pixels
// DrawItem puts on an off-screen surface, and the behaviour once attached to a dialog's buttons. A
// look is set per state with SetStateLook, UpdateState picks the state, and drawing uses that
// state's look. The fills are plain, distinct colours, so a single pixel tells which look was
// drawn. The first two levels need no window; the last attaches the buttons and moves a real
// pointer over them.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0);

// A nonzero hover in the normal look is what lets a button enter its hover state. The other fields
// keep their defaults, which draw no raised edge but do draw the pressed one.
ButtonTextStyle Look(COLORREF background, int hover = 0) {
  ButtonTextStyle look;
  look.background = background;
  look.hover = hover;
  return look;
}

TEST(CustomButton, StatesFollowTheFlagsTheHoverLookAndDisabling) {
  // Disabling outranks both pressing and hovering. Hovering needs the pointer over the button and
  // the hover setting together; either one alone leaves the state normal.
  struct Case {
    const char* name;
    bool hoverLook, pointerOver;
    unsigned flags;
    int state;
  } cases[] = {
      {"normal", false, false, 0, CCustomButton::kNormal},
      {"pressed", false, false, plat::ODS_SELECTED, CCustomButton::kPressed},
      {"over, no hover look", false, true, 0, CCustomButton::kNormal},
      {"over with a hover look", true, true, 0, CCustomButton::kHover},
      {"hover look, pointer away", true, false, 0, CCustomButton::kNormal},
      {"disabled while pressed", false, false, plat::ODS_SELECTED | plat::ODS_DISABLED, CCustomButton::kDisabled},
      {"disabled while hovered", true, true, plat::ODS_DISABLED, CCustomButton::kDisabled},
  };
  for (const Case& c : cases) {
    CCustomButton button;
    button.SetStateLook(CCustomButton::kNormal, Look(kWhite, c.hoverLook));
    button.SetStateLook(CCustomButton::kPressed, Look(kBlack));
    // Set by hand because no window is attached here to follow the pointer.
    button.m_bHover = c.pointerOver;
    button.UpdateState(c.flags);
    EXPECT_EQ(button.m_nState, c.state) << c.name;
  }
  // The check button: disabled, checked or not.
  CCustomCheckButton check;
  // Being pressed does not count as checked: that state comes from m_bChecked, and disabling hides
  // it although m_bChecked stays true.
  check.UpdateState(plat::ODS_SELECTED);
  EXPECT_EQ(check.m_nCheckState, CCustomCheckButton::kUnchecked);
  check.m_bChecked = true;
  check.UpdateState(0);
  EXPECT_EQ(check.m_nCheckState, CCustomCheckButton::kChecked);
  check.UpdateState(plat::ODS_DISABLED);
  EXPECT_EQ(check.m_nCheckState, CCustomCheckButton::kCheckDisabled);
}

// The rows of `surface` that hold text-coloured pixels.
std::pair<int, int> InkRows(const plat::PaintSurface& surface, COLORREF ink) {
  // Only exact matches count, so the blended edge pixels of smoothed text are passed over. Both
  // stay -1 when nothing matches, and callers must test for that.
  int first = -1, last = -1;
  const plat::Size size = surface.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (surface.GetPixel({x, y}) == ink) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST(CustomButton, LooksDrawTheirBackgroundEdgesAndPlacedText) {
  const plat::Rect item{0, 0, 120, 60};
  const auto draw = [&](CCustomButton& button, unsigned flags) {
    // A new white surface for each call, so no pixel of an earlier drawing can satisfy a check.
    auto surface = std::make_unique<plat::PaintSurface>(item.GetSize(), kWhite);
    DrawItemStruct record{&surface->dc(), item, flags};
    button.DrawItem(&record);
    return surface;
  };
  CCustomButton button;
  button.m_text = u"Go";
  ButtonTextStyle normal = Look(kGreen);
  normal.textColor = kBlack;
  // Height and face are fixed because the row checks below depend on the size of the glyphs.
  normal.font.lfHeight = 16;
  normal.font.SetFaceName(u"DejaVu Sans");
  normal.format = plat::DT_CENTER | plat::DT_BOTTOM | plat::DT_SINGLELINE;
  button.SetStateLook(CCustomButton::kNormal, normal);
  auto plain = draw(button, 0);
  EXPECT_EQ(plain->GetPixel({1, 1}), kGreen) << "no raised edge by default";
  // DT_BOTTOM: the text ends at the rectangle inset by 5.
  const auto [top, bottom] = InkRows(*plain, kBlack);
  ASSERT_GE(top, 0) << "the caption is drawn";
  // The inset rectangle ends at 60 - 5 = 55, so the last inked row must lie in 49..54. The slack
  // of 6 is there because "Go" has no descender and stops above the bottom of its text line.
  EXPECT_GE(bottom, item.bottom - 5 - 6);
  EXPECT_LT(bottom, item.bottom - 5);

  normal.format = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
  normal.noRaisedEdge = 0;
  button.SetStateLook(CCustomButton::kNormal, normal);
  auto centred = draw(button, 0);
  const auto [ctop, cbottom] = InkRows(*centred, kBlack);
  // The middle is row 30; the tolerance of 4 allows for the letters not sitting exactly in the
  // middle of their line.
  EXPECT_NEAR((ctop + cbottom) / 2.0, item.Height() / 2.0, 4.0) << "DT_VCENTER centres the text";
  EXPECT_NE(centred->GetPixel({0, 0}), kGreen) << "the raised edge";

  // Pressed with the focus: the sunken edge of the pressed look.
  ButtonTextStyle pressed = Look(kRed);
  button.SetStateLook(CCustomButton::kPressed, pressed);
  // The pixel at 10,10 samples the fill and the one at 0,0 the edge. The edge depends on the
  // look's pressedEdge too: with that at 0 the fill reaches the corner even with the focus.
  auto down = draw(button, plat::ODS_SELECTED | plat::ODS_FOCUS);
  EXPECT_EQ(down->GetPixel({10, 10}), kRed);
  EXPECT_NE(down->GetPixel({0, 0}), kRed) << "the sunken edge";
  pressed.pressedEdge = 0;
  button.SetStateLook(CCustomButton::kPressed, pressed);
  EXPECT_EQ(draw(button, plat::ODS_SELECTED | plat::ODS_FOCUS)->GetPixel({0, 0}), kRed);
  EXPECT_EQ(draw(button, plat::ODS_SELECTED)->GetPixel({10, 10}), kRed) << "no focus: pressed look, no edge";
}

// The wizards' pictures are drawn with transparent parts: stretched over the face they let the
// look's fill show there (they read as black before), in every state's own fill.
TEST(CustomButton, APicturesTransparentPartsShowTheFaceFill) {
  const plat::Rect item{0, 0, 120, 60};
  constexpr unsigned kTransparentPicture = 418;  // a step picture, clear around its drawing
  // Two fills, because a fixed colour behind the clear parts could match one of them by chance but
  // not both.
  for (COLORREF fill : {kGreen, kRed}) {
    CCustomButton button;
    ButtonTextStyle look = Look(fill);
    look.bitmapId = kTransparentPicture;
    button.SetStateLook(CCustomButton::kNormal, look);
    plat::PaintSurface surface(item.GetSize(), kWhite);
    DrawItemStruct record{&surface.dc(), item, 0};
    button.DrawItem(&record);
    EXPECT_EQ(surface.GetPixel({1, item.bottom - 2}), fill) << "a clear corner of the picture";
    // Without this count the corner check would also pass if no picture were drawn; 100 of the
    // 7200 pixels is a low bar.
    int drawn = 0;
    for (int y = 0; y < item.bottom; ++y)
      for (int x = 0; x < item.right; ++x) drawn += surface.GetPixel({x, y}) != fill;
    EXPECT_GT(drawn, 100) << "the picture itself is drawn";
  }
}

// A dialog whose two buttons become picture buttons; it keeps the clicks it hears.
class PictureButtonsDlg : public plat::Dialog {
 public:
  PictureButtonsDlg() : plat::Dialog(113) {}
  // Clicks are consumed here and not passed to the base class, so the Cancel button can be pressed
  // twice as an ordinary toggle.
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override {
    if (code == plat::BN_CLICKED) {
      clicks.push_back(id);
      return true;
    }
    return plat::Dialog::OnChildNotify(id, code, note);
  }
  std::vector<unsigned> clicks;
};

TEST(CustomButton, AttachedButtonsHoverAndToggleOnARealDialog) {
  PictureButtonsDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  auto* pushWindow = dlg.Item<plat::Button>(plat::IDOK);
  auto* checkWindow = dlg.Item<plat::Button>(plat::IDCANCEL);
  // Both picture buttons are declared after the dialog and so are destroyed before it, while the
  // buttons they are attached to still exist.
  CCustomButton push;
  push.SetStateLook(CCustomButton::kNormal, Look(kGreen, 1));
  push.SetStateLook(CCustomButton::kHover, Look(kRed));
  push.Attach(pushWindow);
  CCustomCheckButton check;
  check.SetStateLook(CCustomCheckButton::kUnchecked, Look(kWhite));
  check.SetStateLook(CCustomCheckButton::kChecked, Look(kBlack));
  check.Attach(checkWindow);

  const plat::Point inside{3, 3};
  EXPECT_EQ(pushWindow->GetPaintedPixel(inside), kGreen);
  plat::test::HoverAt(pushWindow->widget());
  EXPECT_TRUE(push.m_bHover);
  EXPECT_EQ(pushWindow->GetPaintedPixel(inside), kRed) << "the hover look while the pointer is over it";
  tavik_test::SaveScreen(dlg, "custom_buttons");
  plat::test::HoverAt(checkWindow->widget());  // the pointer leaves for the other button
  EXPECT_FALSE(push.m_bHover);
  EXPECT_FALSE(check.m_bHover) << "a check button does not follow the pointer";
  EXPECT_EQ(pushWindow->GetPaintedPixel(inside), kGreen);

  EXPECT_EQ(checkWindow->GetPaintedPixel(inside), kWhite);
  plat::test::PressAt(checkWindow->widget());
  EXPECT_TRUE(check.GetChecked());
  EXPECT_EQ(checkWindow->GetPaintedPixel(inside), kBlack);
  plat::test::PressAt(checkWindow->widget());
  EXPECT_FALSE(check.GetChecked()) << "two clicks: unchecked again";
  // Toggling does not swallow the click. OK is missing from the list because the pointer only
  // hovered over it.
  EXPECT_EQ(dlg.clicks, (std::vector<unsigned>{plat::IDCANCEL, plat::IDCANCEL})) << "the dialog still hears them";
}

}  // namespace
