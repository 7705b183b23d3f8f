/*
 * Checks the functions that sort printer models by a 64-bit word holding one bit per model, where
 * bits 0 to 35 stand for models. Single-bit words are run through the tests and compared with the
 * model table and with written-out lists of bits. Some tests also need a driver version or an
 * option of the model definition, and these are tried on both sides of the value that changes the
 * answer. The last test goes through the application object, which takes those options from the
 * definition it has loaded.
 */
#include "design/shell/model_flags.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"

namespace {

// The shifted 1 has the width of ModelFlags, because the tests use bits up to 63 and shifting a
// 32-bit 1 that far would be undefined.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// The functions in the list share one signature and can be looped over. The cutter and wizard
// tests take a second argument and are called with true, which shows that the option alone does
// not make an empty word pass.
TEST(ModelFlagsTest, NoModelPassesNoTest) {
  for (auto test : {Is300DpiModel, Is400DpiModel, Is600DpiModel, IsCmykModel, IsFullSpotColorModel,
                    IsCustomColorModel, IsWide200Model, IsWide300Model, IsWideFormatModel,
                    IsMaxLength2000Model, IsProductLabelModel, CanSelectPrinterModel})
    EXPECT_FALSE(test(0));
  EXPECT_FALSE(IsCutterModel(0, true));
  EXPECT_FALSE(IsWizardModel(0, true));
}

TEST(ModelFlagsTest, HeadResolutionTestsAgreeWithTheModelTable) {
  for (int bit = 0; bit < kModelCount; ++bit) {
    // A model that passes none of the three resolution tests counts as 203 dpi. Bit 16 passes the
    // first and gives 300; bit 0 passes none and gives 203.
    const int dpi = Is300DpiModel(Bit(bit)) ? 300 : Is400DpiModel(Bit(bit)) ? 400 : Is600DpiModel(Bit(bit)) ? 600 : 203;
    EXPECT_EQ(dpi, ModelHeadDpi(bit)) << "bit " << bit;
    // The 300 dpi models and the wide-format models are the same set, bits 16, 24, 25 and 32, so a
    // change to one list has to be made in the other as well.
    EXPECT_EQ(Is300DpiModel(Bit(bit)), IsWideFormatModel(Bit(bit))) << "bit " << bit;
  }
  EXPECT_EQ(ModelCode(23), u"QLPK9");
  // 36 is the first number past the table, and it gives an empty code rather than a failure.
  EXPECT_EQ(ModelCode(36), u"");
  EXPECT_FALSE(Is600DpiModel(Bit(40)));  // bits past 35 carry no model
}

// The named bits stand where the model table puts their codes.
TEST(ModelFlagsTest, NamedBitsMatchTheModelCodes) {
  using enum ModelBit;
  struct Case {
    ModelBit bit;
    std::u16string_view code;
  } cases[] = {{QT1AR, u"QT1AR"}, {VN1A, u"VN1A"}, {QLPA13, u"QLPA13"}, {QLPC1, u"QLPC1"}, {VN6B, u"VN6B"},
               {QLPW1, u"QLPW1"}, {VN1AJ, u"VN1AJ"}, {QLPW4, u"QLPW4"}, {QLPY4, u"QLPY4"}, {VN1AJ2, u"VN1AJ2"},
               {QLPA7X, u"QLPA7X"}, {QLPM9X, u"QLPM9X"}};
  for (const Case& c : cases) {
    // The value of an enumerator is the bit's number, not its mask; Flag does the shift. QLPW1 is
    // 16, so its flag is 0x10000.
    EXPECT_EQ(ModelCode(int(c.bit)), c.code);
    EXPECT_EQ(Flag(c.bit), Bit(int(c.bit)));
  }
  // Flags joins the single flags with OR: bits 16 and 24 give 0x1010000.
  EXPECT_EQ(Flags(QLPW1, QLPW4), Bit(16) | Bit(24));
  // With 36 models this is 2^36 - 1, which sets bits 0 to 35 and nothing above.
  EXPECT_EQ(kAllModelFlags, Bit(kModelCount) - 1);
}

// A quick check with one model inside and one outside each list. Where possible the outside bit
// lies next to the list's edge, as 29 does for the custom colour models that begin at 30.
TEST(ModelFlagsTest, MembershipOfEachTest) {
  struct Case { bool (*test)(ModelFlags); int inside; int outside; };
  const Case cases[] = {
      {IsCmykModel, 23, 22},          {IsFullSpotColorModel, 29, 24}, {IsCustomColorModel, 30, 29},
      {IsWide200Model, 32, 25},       {IsWide300Model, 25, 24},       {IsMaxLength2000Model, 0, 6},
      {IsMaxLength2000Model, 35, 14}, {IsProductLabelModel, 11, 10},  {CanSelectPrinterModel, 8, 11},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.test(Bit(c.inside))) << c.inside;
    EXPECT_FALSE(c.test(Bit(c.outside))) << c.outside;
  }
}

// Both ends are included, so Span(30, 35) gives six bits.
std::vector<int> Span(int first, int last) {
  std::vector<int> bits;
  for (int b = first; b <= last; ++b) bits.push_back(b);
  return bits;
}

// Appends the parts in the order given, without sorting or removing duplicates. The parts must
// therefore be written in ascending order, or the comparison with the accepted bits fails.
std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> bits;
  for (const auto& p : parts) bits.insert(bits.end(), p.begin(), p.end());
  return bits;
}

// Every bit of the word, one at a time, against the model list of each test: exactly the listed
// models pass, and no bit past the 36 models does.
TEST(ModelFlagsTest, EachTestAcceptsExactlyItsModels) {
  // The test is a plain function pointer. Lambdas without captures convert to it, which lets
  // functions with further arguments share the table with those that take the word alone.
  struct Case {
    const char* name;
    bool (*test)(ModelFlags);
    std::vector<int> bits;
  };
  // Compare the paired rows to see what the extra argument changes: MD16 adds bit 11 to the cutter
  // and to the wire marking models, and driver version 304 adds bit 16 to the new driver models.
  const Case cases[] = {
      {"300 dpi", Is300DpiModel, {16, 24, 25, 32}},
      {"400 dpi", Is400DpiModel, {6, 8, 12, 18, 20, 23, 27, 31, 34}},
      {"600 dpi", Is600DpiModel, {13, 17, 21, 28, 29, 35}},
      {"CMYK", IsCmykModel, {16, 20, 21, 23, 24, 27, 28, 29, 32, 34, 35}},
      {"full spot colour", IsFullSpotColorModel, {20, 21, 23, 27, 28, 29}},
      {"custom colour", IsCustomColorModel, Span(30, 35)},
      {"wide 200", IsWide200Model, {16, 24, 32}},
      {"wide 300", IsWide300Model, {25}},
      {"wide format", IsWideFormatModel, {16, 24, 25, 32}},
      {"2000 mm", IsMaxLength2000Model, Join({{0, 3, 5, 7, 8}, Span(11, 13), Span(16, 35)})},
      {"product label", IsProductLabelModel, Join({{11, 12}, Span(16, 35)})},
      {"printer selection", CanSelectPrinterModel,
       Join({{8, 9, 10}, Span(12, 18), {20, 21, 23, 24, 25, 27, 28, 29, 31, 32, 34, 35}})},
      {"cutter without MD16", [](ModelFlags f) { return IsCutterModel(f, false); },
       Join({{0, 1, 2}, Span(4, 10), {12, 13, 16, 17, 18}, Span(20, 25), Span(27, 35)})},
      {"cutter with MD16", [](ModelFlags f) { return IsCutterModel(f, true); },
       Join({{0, 1, 2}, Span(4, 13), {16, 17, 18}, Span(20, 25), Span(27, 35)})},
      {"wire marking without MD16", [](ModelFlags f) { return IsWireMarkingModel(f, false); },
       Join({{12, 13, 16, 17, 18}, Span(20, 25), Span(27, 35)})},
      {"wire marking with MD16", [](ModelFlags f) { return IsWireMarkingModel(f, true); },
       Join({Span(11, 13), {16, 17, 18}, Span(20, 25), Span(27, 35)})},
      {"new driver before 304", [](ModelFlags f) { return IsNewDriverModel(std::uint32_t(f), std::uint32_t(f >> 32), 303); },
       Join({Span(20, 29), Span(32, 35)})},
      {"new driver from 304", [](ModelFlags f) { return IsNewDriverModel(std::uint32_t(f), std::uint32_t(f >> 32), 304); },
       Join({{16}, Span(20, 29), Span(32, 35)})},
  };
  for (const Case& c : cases) {
    // Both sides are built as text so that a failure prints the two whole lists. For the wide 300
    // test each becomes "25 ".
    std::string accepted, expected;
    for (int bit = 0; bit < 64; ++bit) {
      if (c.test(Bit(bit))) accepted += std::to_string(bit) + " ";
    }
    for (int bit : c.bits) expected += std::to_string(bit) + " ";
    EXPECT_EQ(accepted, expected) << c.name;
  }
  // The driver version is compared as a signed number.
  EXPECT_FALSE(IsNewDriverModel(1u << 16, 0, -1));
}

TEST(ModelFlagsTest, CutterAndWizardsDependOnTheModelDefinition) {
  EXPECT_FALSE(IsCutterModel(Bit(11), false));
  EXPECT_TRUE(IsCutterModel(Bit(11), true));
  EXPECT_TRUE(IsCutterModel(Bit(30), false));
  // Bit 3 is in neither cutter list, so the option does not help it; of the models, bit 11 alone
  // depends on the option.
  EXPECT_FALSE(IsCutterModel(Bit(3), true));
  EXPECT_FALSE(IsWireMarkingModel(Bit(0), true));
  EXPECT_TRUE(IsWireMarkingModel(Bit(12), false));
  // Bits 9 and 10 are refused even when the definition offers the wizard.
  EXPECT_FALSE(IsWizardModel(Bit(9), true));
  EXPECT_FALSE(IsWizardModel(Bit(10), true));
  EXPECT_FALSE(IsWizardModel(Bit(23), false));
  EXPECT_TRUE(IsWizardModel(Bit(23), true));
  EXPECT_TRUE(IsWizardModel(Bit(40), true));  // any bit of the high word counts
}

TEST(ModelFlagsTest, NewDriverModelAndTubeTapeWidths) {
  EXPECT_FALSE(IsNewDriverModel(1u << 16, 0, 303));
  EXPECT_TRUE(IsNewDriverModel(1u << 16, 0, 304));
  // The function takes the word in two halves, so bit 33 is bit 1 of the high one. It passes with
  // version 0, because the version matters for bit 16 alone.
  EXPECT_TRUE(IsNewDriverModel(0, 1u << (33 - 32), 0));
  EXPECT_FALSE(IsNewDriverModel(1u << 30, 0, 999));
  // The same paper code stands for different tape widths on the two models: 261 is 18 for bit 14
  // and 23 for bit 15.
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14), 261), 18);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(15), 261), 23);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(15), 999), 27);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14), 257), 4);
  // Bit 14 alone gives 4 for this code, but with a second model bit set the answer is 0, so
  // callers must pass the word of a single model.
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14) | Bit(1), 257), 0);
}

// The application's tests read the model definition it holds: the cutter option MD16 for bit 11,
// MD21 for the GHS wizard, MD19 for the safety-sign wizard.
TEST(ModelFlagsTest, ApplicationTestsReadTheirFieldOfTheModelDefinition) {
  struct Case {
    std::size_t offset;  // of the field that is set, 0 for none
    bool cutter, ghs, safetySign;
  };
  const Case cases[] = {{0, false, false, false},
                        {452, true, false, false},
                        {972, false, true, false},
                        {712, false, false, true}};
  for (const Case& c : cases) {
    // Static, because the loader below must stay free of captures to convert to a function
    // pointer, and a static variable can be used without being captured.
    static std::size_t s_offset;
    s_offset = c.offset;
    // A new application for each row, so that no option from the row before remains.
    CTavikApp app;
    ASSERT_TRUE(app.m_modelInfo.LoadFrom([](void* record) {
      // Setting the first byte to 1 makes the field non-zero. Offset 0 can mean "no field" because
      // the record begins with the installed models, which are not an option tested here.
      if (s_offset != 0) std::memset(static_cast<unsigned char*>(record) + s_offset, 1, 1);
      return 0;
    }));
    // Bit 11 is the model whose answer follows MD16, so it shows whether the option was read; bit
    // 30 below passes either way.
    EXPECT_EQ(app.IsCutterModel(Bit(11)), c.cutter) << c.offset;
    EXPECT_EQ(app.IsWireMarkingModel(Bit(11)), c.cutter) << c.offset;
    EXPECT_TRUE(app.IsCutterModel(Bit(30))) << c.offset;
    EXPECT_EQ(app.IsGhsWizardModel(Bit(23)), c.ghs) << c.offset;
    EXPECT_EQ(app.IsSafetySignWizardModel(Bit(23)), c.safetySign) << c.offset;
    EXPECT_FALSE(app.IsGhsWizardModel(Bit(9)) || app.IsGhsWizardModel(Bit(10)) || app.IsGhsWizardModel(0));
    EXPECT_FALSE(app.IsSafetySignWizardModel(Bit(9)) || app.IsSafetySignWizardModel(Bit(10)) ||
                 app.IsSafetySignWizardModel(0));
  }
}

}  // namespace
