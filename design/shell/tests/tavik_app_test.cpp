/*
 * Checks the app's conversions, language test, colour table and ink order directly on a CTavikApp,
 * without loading any settings. The colour tests share a fixture whose fill values are all
 * distinct, so a colour read from a neighbouring slot shows up as a mismatch. The ink tests depend
 * on SetInkOrder being called first, since the order it picks decides which used ink counts as the
 * first, second and so on.
 */
#include "design/shell/tavik_app.h"

#include <gtest/gtest.h>

namespace {

// Inches count in whole hundredths before they are scaled. 0.125 is taken as 12 hundredths, and 12
// x 254 / 100 = 30.48 gives 30, where the exact 31.75 would give 32. A result too large for an int
// comes back as -1.
TEST(UnitConversionTest, InchValuesGiveTheSameIntegerEveryTime) {
  struct ToUnits { float inches; int tenthMm; };
  for (const auto& c : {ToUnits{1.0f, 254}, ToUnits{0.1f, 25}, ToUnits{0.125f, 30}, ToUnits{-0.5f, -127},
                        ToUnits{0.005f, 0}, ToUnits{2.675f, 678},
                        // 75 x 254 / 100 = 190.5: halves go away from zero
                        ToUnits{0.75f, 191}, ToUnits{-0.75f, -191},
                        // 2,540,000,000 does not fit 32 bits
                        ToUnits{1.0e7f, -1}})
    EXPECT_EQ(CTavikApp::InchToTenthMm(c.inches), c.tenthMm) << c.inches;
  EXPECT_EQ(CTavikApp::InchToHundredthMm(-0.25f), -635);
  EXPECT_EQ(CTavikApp::InchToHundredthMm(1.0e6f), -1);

  struct ToInches { int units; float inches; };
  // Tenths of a millimetre give inches to two decimals: 30 / 254 = 0.118 becomes 0.12. A round
  // trip can therefore lose precision, as 0.125 inch gives 30 and then 0.12.
  for (const auto& c : {ToInches{254, 1.00f}, ToInches{30, 0.12f}, ToInches{3000, 11.81f}})
    EXPECT_FLOAT_EQ(CTavikApp::TenthMmToInch(c.units), c.inches) << c.units;
  // Hundredths of a millimetre keep three decimals: 100 / 2540 = 0.0394 becomes 0.039.
  EXPECT_FLOAT_EQ(CTavikApp::HundredthMmToInch(100), 0.039f);
  EXPECT_FLOAT_EQ(CTavikApp::HundredthMmToInch(-13), -0.005f);
}

TEST(UiLanguageTest, OnlyJapaneseIsTheJapaneseUi) {
  CTavikApp app;
  for (const auto& [language, nonJapanese] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, true}, std::pair{12, true}}) {
    app.m_uiLanguage = language;
    EXPECT_EQ(app.IsNonJapaneseUi(), nonJapanese) << language;
  }
}

// The search is case-sensitive, returns the first of several equal strings, and gives -1 for a
// missing string or an empty list.
TEST(StringArrayTest, FindIsExact) {
  CStringArray2 list;
  EXPECT_EQ(list.Find(u"a"), -1);
  list.assign({u"Red", u"Blue", u"Blue"});
  EXPECT_EQ(list.Find(u"Blue"), 1);
  EXPECT_EQ(list.Find(u"blue"), -1);
}

class ColorTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sheet colour is read back at indices 0 and 37, the nine reds at 28 to 36 and the three
    // blues at 38 to 40.
    app.FillColorTable(RGB(250, 250, 250), {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0),
                                            RGB(6, 0, 0), RGB(7, 0, 0), RGB(8, 0, 0), RGB(9, 0, 0)},
                       {RGB(0, 0, 1), RGB(0, 0, 2), RGB(0, 0, 3)});
  }
  CTavikApp app;
};

// Index 11 and the indices outside the table, -1 and 41, read as black. PALETTERGB sets a flag in
// the high byte, so it does not compare equal to RGB of the same three parts.
TEST_F(ColorTableTest, IndicesMapToSlots) {
  struct Case { int index; COLORREF color; };
  const Case cases[] = {
      {0, RGB(250, 250, 250)}, {1, RGB(0, 0, 0)},     {11, RGB(0, 0, 0)},         {2, RGB(255, 0, 0)},
      {4, PALETTERGB(224, 224, 224)},                 {10, PALETTERGB(255, 128, 0)}, {12, RGB(255, 0, 64)},
      {26, RGB(255, 64, 0)},   {27, PALETTERGB(224, 224, 224)},                   {28, RGB(1, 0, 0)},
      {36, RGB(9, 0, 0)},      {37, RGB(250, 250, 250)}, {38, RGB(0, 0, 1)},       {40, RGB(0, 0, 3)},
      {41, RGB(0, 0, 0)},      {-1, RGB(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(app.GetColorRgb(c.index), c.color) << c.index;
  // The screen settings read again: the sheet colour in both its slots, the ten tape inks back to
  // their constants, every other slot as it was.
  app.m_colorTable[4] = RGB(1, 1, 1);
  app.m_colorTable[10] = RGB(2, 2, 2);
  // Slot 11 is read through index 12, as the later check shows: index 11 is plain black, and the
  // indices after it sit one slot lower.
  app.m_colorTable[11] = RGB(3, 3, 3);
  app.ResetScreenColors(RGB(10, 20, 30));
  EXPECT_EQ(app.GetColorRgb(0), RGB(10, 20, 30));
  EXPECT_EQ(app.GetColorRgb(37), RGB(10, 20, 30));
  EXPECT_EQ(app.GetColorRgb(4), PALETTERGB(224, 224, 224));
  EXPECT_EQ(app.GetColorRgb(10), PALETTERGB(255, 128, 0));
  EXPECT_EQ(app.GetColorRgb(12), RGB(3, 3, 3));
  EXPECT_EQ(app.GetColorRgb(38), RGB(0, 0, 1));
}

TEST_F(ColorTableTest, EveryFixedSlotHoldsItsColour) {
  const COLORREF fixed[] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 0, 255),   PALETTERGB(224, 224, 224),
                            RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                            RGB(128, 128, 128), PALETTERGB(255, 128, 0)};
  // The loops step over 11, 27 and 37, which the index test above covers.
  for (int index = 1; index <= 10; ++index) EXPECT_EQ(app.GetColorRgb(index), fixed[index - 1]) << index;
  const COLORREF hues[] = {RGB(255, 0, 64),  RGB(255, 0, 255), RGB(191, 0, 255), RGB(64, 0, 255),  RGB(0, 64, 255),
                           RGB(0, 128, 255), RGB(0, 191, 255), RGB(0, 255, 255), RGB(0, 255, 128), RGB(0, 255, 64),
                           RGB(0, 255, 0),   RGB(64, 255, 0),  RGB(191, 255, 0), RGB(255, 191, 0), RGB(255, 64, 0)};
  for (int index = 12; index <= 26; ++index) EXPECT_EQ(app.GetColorRgb(index), hues[index - 12]) << index;
  for (int index = 28; index <= 36; ++index) EXPECT_EQ(app.GetColorRgb(index), RGB(index - 27, 0, 0)) << index;
  for (int index = 38; index <= 40; ++index) EXPECT_EQ(app.GetColorRgb(index), RGB(0, 0, index - 37)) << index;
}

// Counting starts at 1 and follows the ink order, not the index: in 8, 10, 2, 3, 7, 4, 1, ... ink
// 2 comes before ink 1. Asking for number 0 gives the first entry while that ink is unused, and
// the tenth once it is used.
TEST_F(ColorTableTest, NthUsedInkFollowsTheModelsInkOrder) {
  app.SetInkOrder(ModelFlags{1} << 31);  // a custom-colour model: yellow, orange, red, ...
  app.m_usedColor[2] = 1;
  app.m_usedColor[1] = 1;
  EXPECT_EQ(app.GetNthUsedInkColor(1), 2);
  EXPECT_EQ(app.GetNthUsedInkColor(2), 1);
  EXPECT_EQ(app.GetNthUsedInkColor(3), 13);  // fewer used inks than asked: the tenth entry
  EXPECT_EQ(app.GetNthUsedInkColor(0), 8);   // first ink unused
  app.m_usedColor[8] = 1;
  EXPECT_EQ(app.GetNthUsedInkColor(0), 13);
  app.SetInkOrder(ModelFlags{1} << 23);
  EXPECT_EQ(app.m_inkOrder[0], 1);
}

TEST_F(ColorTableTest, InkOrderOfEachModel) {
  using Order = std::array<int, CTavikApp::kInkOrderLength>;
  const Order custom{8, 10, 2, 3, 7, 4, 1, 11, 12, 13};
  const Order plain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Each model flag is tried alone: bits 30 and up take the custom order, lower bits the plain
  // one. No flag at all also gives the plain order, even straight after a custom one.
  for (int bit = 0; bit < kModelCount; ++bit) {
    app.SetInkOrder(ModelFlags{1} << bit);
    EXPECT_EQ(app.m_inkOrder, bit >= 30 ? custom : plain) << bit;
  }
  app.SetInkOrder(0);
  EXPECT_EQ(app.m_inkOrder, plain);
}

}  // namespace
