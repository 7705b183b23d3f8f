// The dialog helpers: fixed-point text both ways, unit conversions, digit counts, the trackbar in
// place of a placeholder and keyed pictures.

#include <gtest/gtest.h>

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/tests/sheet_test_support.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

// The value is an integer scaled by the number of decimals. Small values are padded so that a
// digit stands before the point and all decimals appear: 4 with 2 decimals gives 0.04, not .4 or
// 0.4.
TEST(DialogToolkitTest, FormatsFixedPoint) {
  struct Case {
    std::uint32_t value;
    int decimals;
    const char16_t* text;
  } cases[] = {{394, 2, u"3.94"}, {4, 2, u"0.04"}, {40, 2, u"0.40"}, {0, 2, u"0.00"}, {7874, 2, u"78.74"},
               {250, 3, u"0.250"}, {600, 3, u"0.600"}, {100, 2, u"1.00"}, {1575, 2, u"15.75"}, {12345, 3, u"12.345"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFixedPoint(c.value, c.decimals), c.text) << c.value;
}

// The text is changed in place: the point goes, and the decimals are padded or cut to the wanted
// number. So 3.9 becomes 390, and 3.945 becomes 394 by cutting, not rounding. The value is then
// what the leading number of the new text says: 7x.1 turns into 7x10 but yields 7, and an empty
// text stays empty and yields 0.
TEST(DialogToolkitTest, ParsesFixedPointAndRewritesTheText) {
  struct Case {
    const char16_t* text;
    int decimals;
    long value;
    const char16_t* rewritten;
  } cases[] = {
      {u"3.94", 2, 394, u"394"}, {u"3.9", 2, 390, u"390"}, {u"3", 2, 300, u"300"},    {u"3.945", 2, 394, u"394"},
      {u"12", 2, 1200, u"1200"}, {u"", 2, 0, u""},         {u"0.4", 2, 40, u"040"},   {u".5", 2, 50, u"50"},
      {u"0.6", 3, 600, u"0600"}, {u" -1.5", 2, -150, u" -150"}, {u"7x.1", 2, 7, u"7x10"}, {u"78.74", 2, 7874, u"7874"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, because the parser rewrites its argument.
    std::u16string text = c.text;
    EXPECT_EQ(ParseFixedPoint(text, c.decimals), c.value) << plat::ToUtf8(c.text);
    EXPECT_EQ(text, c.rewritten) << plat::ToUtf8(c.text);
  }
}

// Results are rounded to the nearest unit, as in 1000 * 10 / 25.4 = 393.7, which gives 394. The
// pair 100 and 40 is the exception: plain rounding would give 39 one way and 102 the other, so the
// 10 mm length would not survive a round trip.
TEST(DialogToolkitTest, ConvertsUnitsWithTheExactSmallestLength) {
  // Tenths of a millimetre to hundredths of an inch, and back.
  const std::pair<std::uint32_t, std::uint32_t> toInch[] = {{1000, 394}, {100, 40},   {4000, 1575}, {0, 0},
                                                            {20000, 7874}, {127, 50}, {126, 50},    {101, 40}};
  for (auto [tenthMm, inch] : toInch) EXPECT_EQ(TenthMmToHundredthInch(tenthMm), inch) << tenthMm;
  const std::pair<std::uint32_t, std::uint32_t> toTenthMm[] = {{394, 1001}, {40, 100},  {1575, 4001}, {7874, 20000},
                                                               {393, 998},  {44, 112},  {41, 104},    {0, 0}};
  for (auto [inch, tenthMm] : toTenthMm) EXPECT_EQ(HundredthInchToTenthMm(inch), tenthMm) << inch;
}

TEST(DialogToolkitTest, CountsDigitsAndScales) {
  // Zero counts as one digit and a minus sign is not counted.
  for (auto [v, n] : std::initializer_list<std::pair<long, int>>{{0, 1}, {9, 1}, {10, 2}, {394, 3}, {7874, 4},
                                                                  {-7874, 4}, {300, 3}, {788, 3}})
    EXPECT_EQ(CountDecimalDigits(v), n) << v;
  // The second argument picks the direction: 0 multiplies by ten, 1 divides and drops the
  // remainder, and 2 leaves the number as it is.
  EXPECT_EQ(ScaleByTen(57, 1), 5u);
  EXPECT_EQ(ScaleByTen(57, 0), 570u);
  EXPECT_EQ(ScaleByTen(57, 2), 57u);
  char16_t text[] = u"abcdef";
  // Source first, destination second, and the ranges overlap. A plain forward copy would read the
  // third character after overwriting it and give ababaf.
  MoveWideChars(text, text + 2, 3);
  EXPECT_EQ(std::u16string(text), u"ababcf");
}

// Dialogs and bitmaps are looked up in the program's resources, so those of a driver must be
// installed before a test creates a dialog.
class DialogToolkitPageTest : public ::testing::Test {
 protected:
  void SetUp() override { sheet_test::UseDriverResources(ModelId::K9); }
};

TEST_F(DialogToolkitPageTest, TrackbarTakesThePlaceholdersPlace) {
  plat::Dialog dialog(IDD_OUTPUT_SETTINGS);
  ASSERT_TRUE(dialog.Create()) << dialog.templateError();
  // Read before the call, since the placeholder is gone from the dialog afterwards.
  const plat::Rect placeholder = dialog.GetDlgItem(IDC_DENSITY_PLACEHOLDER)->GetWindowRect();
  // The upper limit, 90, comes before the lower one, 10, and the start position, 70, comes last.
  plat::Slider* trackbar = ReplaceWithTrackbar(dialog, IDC_DENSITY, IDC_DENSITY_PLACEHOLDER, 90, 10, 10, 70);
  ASSERT_NE(trackbar, nullptr);
  EXPECT_EQ(dialog.GetDlgItem(IDC_DENSITY_PLACEHOLDER), nullptr);
  EXPECT_EQ(dialog.GetDlgItem(IDC_DENSITY), trackbar);
  EXPECT_EQ(trackbar->GetWindowRect(), placeholder);
  EXPECT_EQ(trackbar->GetRangeMin(), 10);
  EXPECT_EQ(trackbar->GetRangeMax(), 90);
  EXPECT_EQ(trackbar->GetPos(), 70);
  // Without a placeholder to take the position from, no trackbar is made.
  EXPECT_EQ(ReplaceWithTrackbar(dialog, 2000, 4242, 1, 0, 1, 0), nullptr);
  dialog.DestroyWindow();
}

TEST_F(DialogToolkitPageTest, KeyColourBecomesTheButtonFace) {
  const plat::COLORREF face = plat::RgbColor(1, 2, 3);
  // The last argument is the colour that takes the place of the key colour. A picture number the
  // resources lack gives an empty result, as 9999 shows below.
  auto picture = LoadKeyedPicture(plat::ProgramResources(), 116, kPictureKeyColour, face);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 96);
  EXPECT_EQ(picture->AbsHeight(), 64);
  // The corner is key-coloured in the bitmap, the tape's middle is not.
  EXPECT_EQ(picture->PixelAt(0, 0), face);
  EXPECT_EQ(picture->PixelAt(10, 32), plat::RgbColor(236, 236, 228));
  EXPECT_FALSE(LoadKeyedPicture(plat::ProgramResources(), 9999, kPictureKeyColour, face).has_value());

  // Drawn into an owner-drawn control: the key colour shows the dialog's face.
  plat::Dialog dialog(IDD_OUTPUT_SETTINGS);
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(DrawTransparentBitmap(dialog, IDC_LOGO, 110, kPictureKeyColour));
  plat::Control* logo = dialog.GetDlgItem(IDC_LOGO);
  EXPECT_EQ(logo->GetPaintedPixel({0, 0}), plat::GetSysColorFace());
  EXPECT_EQ(logo->GetPaintedPixel({5, 5}), plat::RgbColor(200, 20, 30));  // a stroke of the logo
  // A control the dialog does not have makes the drawing report failure.
  EXPECT_FALSE(DrawTransparentBitmap(dialog, 4242, 110, kPictureKeyColour));
  dialog.DestroyWindow();
}

TEST(DialogToolkitSpinTest, UpDownStepsTheOffsetDigitThroughZeroToEight) {
  // This test brings its own small dialog with just the edit, numbered 1161 like IDC_OFFSET_DIGIT,
  // so that AttachUpDown has to create the spin button itself.
  auto set = std::make_shared<plat::ResourceSet>();
  ASSERT_TRUE(set->Parse("DIALOG 105\nCAPTION \"Cutter-offset\"\nSIZE 120, 40\nFONT 8, \"Arial\"\n"
                         "EDITTEXT 1161, 10, 10, 20, 13, NUMBER\nEND\n",
                         {}));
  plat::SetProgramResources(plat::Resources(set, nullptr));
  plat::Dialog dialog(105);
  ASSERT_TRUE(dialog.Create()) << dialog.templateError();
  plat::SpinButton* spin = AttachUpDown(dialog, 7);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(dialog.GetDlgItem(IDC_OFFSET_SPIN), spin);
  EXPECT_EQ(spin->GetBuddy(), dialog.GetDlgItem(IDC_OFFSET_DIGIT));
  EXPECT_EQ(dialog.GetDlgItemText(IDC_OFFSET_DIGIT), u"7");
  // At the edit's right edge.
  EXPECT_EQ(spin->GetWindowRect().left, dialog.GetDlgItem(IDC_OFFSET_DIGIT)->GetWindowRect().right);
  spin->ClickUp();
  EXPECT_EQ(dialog.GetDlgItemText(IDC_OFFSET_DIGIT), u"8");
  // A second step up stays at 8, and ten steps down from there stop at 0: the range neither wraps
  // nor runs on.
  spin->ClickUp();
  EXPECT_EQ(spin->GetPos(), 8);
  for (int i = 0; i < 10; ++i) spin->ClickDown();
  EXPECT_EQ(dialog.GetDlgItemText(IDC_OFFSET_DIGIT), u"0");
  // One character only.
  dialog.TypeText(IDC_OFFSET_DIGIT, u"34");
  EXPECT_EQ(dialog.GetDlgItemText(IDC_OFFSET_DIGIT), u"3");
  dialog.DestroyWindow();

  // A dialog without the digit's edit has no buddy to attach to, so the result is null.
  auto empty = std::make_shared<plat::ResourceSet>();
  ASSERT_TRUE(empty->Parse("DIALOG 106\nSIZE 50, 20\nEND\n", {}));
  plat::SetProgramResources(plat::Resources(empty, nullptr));
  plat::Dialog other(106);
  ASSERT_TRUE(other.Create());
  EXPECT_EQ(AttachUpDown(other, 1), nullptr);
  other.DestroyWindow();
  // The program's resources are shared by the whole process, so the driver's set is put back for
  // tests that run later.
  sheet_test::UseDriverResources(ModelId::K9);
}

}  // namespace
