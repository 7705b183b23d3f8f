/*
 * Checks the label's outer size: the limits on its sides, the aspect ratio fixed when a size is
 * set, fitting to another height and the rounded corner setting. SetSize must come before
 * FitToHeight, which works out the width from the stored ratio. The tests also require a refused
 * size to leave the earlier one in place. Sizes are in tenths of a millimetre, and the last test
 * covers their conversion to the inches shown on the size page.
 */
#include "design/wizards/ghs/ghs_layout_area.h"

#include <cmath>

#include "design/document/tavik_doc.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

class GhsLayoutAreaTest : public GhsTest {};

// The size is read both through GetSize and from the rectangle, so the two cannot drift apart.
// Starting at -1 shows an output that was never written.
void ExpectArea(const GhsLayoutArea& area, int width, int height, const char* what) {
  int w = -1, h = -1;
  area.GetSize(&w, &h);
  EXPECT_EQ(w, width) << what;
  EXPECT_EQ(h, height) << what;
  EXPECT_EQ(area.GetRect().Width(), width) << what;
  EXPECT_EQ(area.GetRect().Height(), height) << what;
}

TEST_F(GhsLayoutAreaTest, SetSizeTakesSidesFrom300To10000AndFixesTheAspectRatio) {
  struct Case {
    int width, height;
    int stored;
  };
  // Both limits are inclusive and hold for each side on its own: 300 and 10000 are stored, 299 and
  // 10001 are refused.
  const Case cases[] = {
      {300, 10000, 1}, {10000, 300, 1}, {600, 400, 1},
      {299, 500, 0},   {500, 299, 0},   {500, 10001, 0}, {10001, 500, 0}, {0, 0, 0}, {-300, 500, 0},
  };
  for (const Case& c : cases) {
    GhsLayoutArea area;
    // A valid square is stored first, so that a refusal can be seen to keep both the 800 by 800
    // size and the ratio of 1.
    ASSERT_EQ(area.SetSize(800, 800), 1);
    EXPECT_EQ(area.SetSize(c.width, c.height), c.stored) << c.width << " x " << c.height;
    if (c.stored) {
      ExpectArea(area, c.width, c.height, "stored");
      EXPECT_DOUBLE_EQ(area.GetAspectRatio(), double(c.height) / c.width);
    } else {
      ExpectArea(area, 800, 800, "refused: unchanged");
      EXPECT_DOUBLE_EQ(area.GetAspectRatio(), 1.0);
    }
  }
}

TEST_F(GhsLayoutAreaTest, FitToHeightKeepsTheRatioRoundsTheWidthAndRefusesBelowTheMinimum) {
  CTavikDoc doc;
  struct Case {
    int setWidth, setHeight;  // the template's size, which fixes the ratio
    int height;
    bool ok;
    int width;                // when stored
    std::uint32_t message;    // when refused, 0 for none
    const char16_t* text;
  };
  // The width is the height divided by the ratio: 600 by 400 has the ratio 2/3, so a height of 500
  // gives 750. The minimum is tested on the rounded width, which is why 299.5 passes and 299.4
  // does not.
  const Case cases[] = {
      {600, 400, 500, true, 750, 0, nullptr},
      {500, 1000, 599, true, 300, 0, nullptr},   // 299.5 rounds up to the minimum
      {1497, 5000, 1000, false, 0, GhsLayoutArea::kMsgWidth, u"Width:Minimum : 1.18 inch."},  // 299.4
      {1000, 1000, 299, false, 0, GhsLayoutArea::kMsgHeight, u"Height:Minimum : 1.18 inch."},
      {1000, 1000, 300, true, 300, 0, nullptr},
      // the document's page check: 250 mm across a 100 mm page even in two strips
      {1000, 3000, 2500, false, 0, 2912, nullptr},
  };
  for (const Case& c : cases) {
    // Messages are collected in one list for the whole test, so each case starts with it empty.
    messages.clear();
    GhsLayoutArea area;
    ASSERT_EQ(area.SetSize(c.setWidth, c.setHeight), 1);
    const double ratio = area.GetAspectRatio();
    EXPECT_EQ(area.FitToHeight(c.height, &doc), c.ok) << c.setWidth << "x" << c.setHeight << " to " << c.height;
    EXPECT_DOUBLE_EQ(area.GetAspectRatio(), ratio) << "the ratio never changes";
    if (c.ok) {
      ExpectArea(area, c.width, c.height, "fitted");
      EXPECT_TRUE(messages.empty());
    } else {
      ExpectArea(area, c.setWidth, c.setHeight, "refused: unchanged");
      // A refusal gives exactly one message.
      ASSERT_EQ(messages.size(), 1u) << c.height;
      EXPECT_EQ(messages[0].id, c.message);
      if (c.text) {
        EXPECT_EQ(messages[0].text, c.text);
      }
    }
  }
}

TEST_F(GhsLayoutAreaTest, AnUnsizedAreaOrNoDocumentCannotBeFitted) {
  CTavikDoc doc;
  GhsLayoutArea area;
  // Without a document the call fails silently.
  EXPECT_FALSE(area.FitToHeight(500, nullptr));
  EXPECT_TRUE(messages.empty());
  // A new area has the ratio 0, from which no width can be worked out, so this is refused with a
  // message.
  EXPECT_FALSE(area.FitToHeight(500, &doc));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, u"Error:Layout Aspect Ratio Error.");
  ExpectArea(area, 0, 0, "unsized");
}

// A zero or negative value on either side gives square corners, however large the other is.
TEST_F(GhsLayoutAreaTest, CornersAreRoundedOnlyWhenBothValuesAreAtLeastOne) {
  GhsLayoutArea area;
  EXPECT_EQ(area.IsRounded(), 1) << "a new area has rounded corners";
  struct Case {
    int first, second, rounded;
  };
  for (const Case& c : {Case{0, 100, 0}, Case{100, 0, 0}, Case{1, 1, 1}, Case{5, 30, 1}, Case{-1, 5, 0}}) {
    EXPECT_TRUE(area.SetRoundedFromCorners(c.first, c.second));
    EXPECT_EQ(area.IsRounded(), c.rounded) << c.first << ", " << c.second;
  }
}

}  // namespace

namespace {

TEST_F(GhsLayoutAreaTest, TheSizePageShowsInchesAndKeepsTheOtherSideInStep) {
  // One inch is 254 tenths of a millimetre: 1000 / 254 = 3.937, shown as 3.94.
  EXPECT_EQ(GhsInchText(1000), u"3.94");
  EXPECT_EQ(GhsInchText(500), u"1.97");
  EXPECT_EQ(GhsInchText(0), u"0.00");
  struct Case {
    const char16_t* typed;
    double ratio;  // height / width
    // True when the typed text is the height, so the width is worked out by dividing by the ratio.
    // False multiplies instead to get the height.
    bool height;
    const char16_t* other;
  };
  // The typed inches become whole tenths of a millimetre before the ratio is applied. For the
  // first row 2.00 gives 508, half of it is 254, and that is shown as 1.00.
  const Case cases[] = {
      {u"2.00", 2.0, true, u"1.00"},    // 100 x 50 mm: 2 inches high is 1 inch wide
      {u"1.00", 2.0, false, u"2.00"},
      {u"2", 2.0, true, u"1.00"},
      {u"3.94", 1.0, true, u"3.94"},
      {u"1.00", 3.0, true, u"0.33"},    // 254 / 3 = 84.67 -> 85 -> 0.33
      {u"0.01", 2.0, true, u"0.01"},    // 2.54 -> 3 tenths high -> 1.5 -> 2 wide
      {u"1.5x", 1.0, true, u"1.50"},    // read as the C library reads a number
      {u"abc", 1.0, true, u"0.00"},
      {u"", 2.0, true, u""},            // nothing typed: nothing shown
      {u"2.00", 0.0, true, u""},        // an area without a ratio
  };
  for (const Case& c : cases)
    EXPECT_EQ(GhsOtherSideText(c.typed, c.ratio, c.height), c.other) << plat::ToUtf8(c.typed) << " " << c.ratio;
}

}  // namespace
