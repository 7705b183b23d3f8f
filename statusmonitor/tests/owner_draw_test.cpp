// The owner-drawn controls pixel by pixel: the transparent colour leaves the target as it was, a
// disabled button is a flat field, the 3-D edges and the picture's place follow the button's
// state, and the value field draws its border inside its rectangle.

#include <gtest/gtest.h>

#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window.h"
#include "statusmonitor/owner_draw.h"

namespace smon {
namespace {

constexpr plat::COLORREF kBlue = 0xFF0000, kRed = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class OwnerDrawTest : public ::testing::Test {
 protected:
  plat::Application app_;  // the desktop's colours
};

TEST_F(OwnerDrawTest, TransparentColourLeavesTheTargetAsItWas) {
  plat::PaintSurface surface({6, 5}, kBlue);
  plat::Bitmap bitmap = plat::Bitmap::Create(3, 2, 32);
  const plat::COLORREF pixels[2][3] = {{kTransparentColour, kRed, kGreen}, {kWhite, kTransparentColour, 0x000000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, y, pixels[y][x]);
  DrawTransparentBitmap(surface.dc(), {2, 1}, bitmap);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      const plat::COLORREF source = inside ? pixels[y - 1][x - 2] : kTransparentColour;
      const plat::COLORREF expected = source == kTransparentColour ? kBlue : source;
      EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({x, y})), expected) << x << "," << y;
    }
  // The caller's bitmap is not changed by the drawing.
  EXPECT_EQ(plat::DrawnRgb(bitmap.GetPixel(0, 0)), kTransparentColour);
}

TEST_F(OwnerDrawTest, ButtonDrawsItsStateEdgesAndPicture) {
  plat::SetProgramResources(plat::Resources::Load(u"qlsmon/Eng"));
  CKelButtonEx button;
  // "Cancel Print": a 16 x 16 red cross on magenta; its top-left pixel pair is on the cross.
  button.SetStatus(u"Cancel Print", 0x0000FF, kWhite, true, 10219, 10218);
  struct Case {
    unsigned state;
    plat::COLORREF corner, inner, farCorner;
    int pictureAt;  // where the picture's top-left lands
  };
  for (const Case& c : {Case{0, kWhite, kWhite, 0x000000, 4}, Case{plat::ODS_SELECTED, 0x000000, kWhite, 0x000000, 5}}) {
    plat::PaintSurface surface({80, 24}, 0x123456);
    button.Draw(surface, c.state);
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({0, 0})), c.corner) << c.state;
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({1, 1})), c.inner) << c.state;
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({79, 23})), c.farCorner) << c.state;
    // The cross's pixel (1, 1) is red; its magenta (8, 1) shows the white face.
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({c.pictureAt + 1, c.pictureAt + 1})), 0x1E1EDCu) << c.state;
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({c.pictureAt + 8, c.pictureAt + 1})), kWhite) << c.state;
  }
  // Disabled: the disabled colour everywhere, no edge, picture or caption.
  plat::PaintSurface disabled({80, 24}, 0x123456);
  button.Draw(disabled, plat::ODS_DISABLED);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(plat::DrawnRgb(disabled.GetPixel({x, y})), plat::GetSysColorFace()) << x << "," << y;
}

TEST_F(OwnerDrawTest, ValueFieldBorderAndTextOnlyWhenChanged) {
  CKelStaticEx field;
  field.SetColours(0x000000, kWhite, 0x808080, 2);
  EXPECT_TRUE(field.SetTextIfChanged(u"Approx. 1.0 m"));
  EXPECT_FALSE(field.SetTextIfChanged(u"Approx. 1.0 m"));
  plat::PaintSurface surface({120, 20}, 0x123456);
  field.Draw(surface);
  for (plat::Point p : {plat::Point{0, 0}, plat::Point{1, 1}, plat::Point{119, 19}, plat::Point{118, 10}})
    EXPECT_EQ(plat::DrawnRgb(surface.GetPixel(p)), 0x808080u) << p.x << "," << p.y;
  EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({2, 2})), kWhite);
  EXPECT_EQ(plat::DrawnRgb(surface.GetPixel({117, 17})), kWhite);
  // The text is drawn in black somewhere inside the border.
  bool dark = false;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 118; ++x) dark = dark || plat::DrawnRgb(surface.GetPixel({x, y})) == 0;
  EXPECT_TRUE(dark);
}

}  // namespace
}  // namespace smon
