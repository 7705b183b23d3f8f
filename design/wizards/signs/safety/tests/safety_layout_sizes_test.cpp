#include "design/wizards/signs/safety/safety_layout_sizes.h"

#include "design/document/tavik_doc.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"

namespace {

using ghs_test::GhsTest;

class SafetyLayoutSizesTest : public GhsTest {};

void ExpectSize(const WizardLayoutArea& area, int width, int height, const char* what) {
  int w = -1, h = -1;
  area.GetSize(&w, &h);
  EXPECT_EQ(w, width) << what;
  EXPECT_EQ(h, height) << what;
  EXPECT_EQ(area.GetRect().Width(), width) << what;
  EXPECT_EQ(area.GetRect().Height(), height) << what;
}

TEST_F(SafetyLayoutSizesTest, ASymbolSignTakesSidesFrom500To10000) {
  struct Case {
    int width, height, stored;
  };
  for (const Case& c : {Case{500, 10000, 1}, Case{10000, 500, 1}, Case{499, 600, 0}, Case{600, 499, 0},
                        Case{600, 10001, 0}, Case{10001, 600, 0}}) {
    SafetyLayoutArea area;
    ASSERT_EQ(area.SetSize(800, 800), 1);
    EXPECT_EQ(area.SetSize(c.width, c.height), c.stored) << c.width << " x " << c.height;
    if (c.stored)
      ExpectSize(area, c.width, c.height, "stored");
    else
      ExpectSize(area, 800, 800, "refused: unchanged");
  }
  EXPECT_TRUE(messages.empty()) << "SetSize refuses silently";
}

TEST_F(SafetyLayoutSizesTest, FitToHeightKeepsTheRatioAndSaysTheMinimumInMillimetres) {
  CTavikDoc doc;
  struct Case {
    int setWidth, setHeight, height;
    bool ok;
    int width;
    std::uint32_t message;
    const char16_t* text;
  };
  const Case cases[] = {
      {1000, 1500, 900, true, 600, 0, nullptr},
      {1000, 2000, 999, true, 500, 0, nullptr},  // 499.5 rounds up to the minimum
      {5000, 10000, 998, false, 0, SafetyLayoutArea::kMsgWidth, u"Width:Enter 50.0 mm or more."},  // 499
      {1000, 1000, 499, false, 0, SafetyLayoutArea::kMsgHeight, u"Height:Enter 50.0 mm or more."},
      {1000, 3000, 3000, false, 0, 2912, nullptr},  // the document's page check
  };
  for (const Case& c : cases) {
    messages.clear();
    SafetyLayoutArea area;
    ASSERT_EQ(area.SetSize(c.setWidth, c.setHeight), 1);
    EXPECT_EQ(area.FitToHeight(c.height, &doc), c.ok) << c.setWidth << "x" << c.setHeight << " to " << c.height;
    if (c.ok) {
      ExpectSize(area, c.width, c.height, "fitted");
      EXPECT_TRUE(messages.empty());
    } else {
      ExpectSize(area, c.setWidth, c.setHeight, "refused: unchanged");
      ASSERT_EQ(messages.size(), 1u) << c.height;
      EXPECT_EQ(messages[0].id, c.message);
      if (c.text) {
        EXPECT_EQ(messages[0].text, c.text);
      }
    }
  }
  messages.clear();
  SafetyLayoutArea unsized;
  EXPECT_FALSE(unsized.FitToHeight(900, &doc));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, u"Error:Layout Aspect Ratio Error.");
}

TEST_F(SafetyLayoutSizesTest, AMarkingTakesWidthFrom300AndHeightFrom100AndAStripeFrom10To5000) {
  CTavikDoc doc;
  struct Case {
    int width, height;
    bool ok;
    std::uint32_t message;
    const char16_t* text;
  };
  const Case cases[] = {
      {300, 100, true, 0, nullptr},
      {299, 100, false, SafetyMarkingLayout::kMsgWidth, u"Marking width:Enter 30.0 mm or more."},
      // the height is looked at first and alone
      {299, 99, false, SafetyMarkingLayout::kMsgHeight, u"Marking height:Enter 10.0 mm or more."},
      {1000, 3000, false, 2912, nullptr},
  };
  for (const Case& c : cases) {
    messages.clear();
    SafetyMarkingLayout layout;
    EXPECT_EQ(layout.SetSize(c.width, c.height, &doc), c.ok) << c.width << " x " << c.height;
    int w = 0, h = 0;
    layout.GetSize(&w, &h);
    EXPECT_EQ(w, c.ok ? c.width : 1000);
    EXPECT_EQ(h, c.ok ? c.height : 1500);
    EXPECT_EQ(layout.GetPageRect(), (plat::Rect{0, 0, w, h}));
    EXPECT_EQ(layout.GetStripeValue(), 450) << "the size leaves the stripe alone";
    if (c.ok) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].id, c.message);
      if (c.text) {
        EXPECT_EQ(messages[0].text, c.text);
      }
    }
  }
  SafetyMarkingLayout layout;
  for (int value : {9, 5001, 0, -10}) {
    EXPECT_FALSE(layout.SetStripeValue(value)) << value;
    EXPECT_EQ(layout.GetStripeValue(), 450);
  }
  for (int value : {10, 5000}) {
    EXPECT_TRUE(layout.SetStripeValue(value)) << value;
    EXPECT_EQ(layout.GetStripeValue(), value);
  }
}

}  // namespace
