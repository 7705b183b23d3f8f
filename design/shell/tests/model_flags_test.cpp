#include "design/shell/model_flags.h"

#include <gtest/gtest.h>

namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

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
    const int dpi = Is300DpiModel(Bit(bit)) ? 300 : Is400DpiModel(Bit(bit)) ? 400 : Is600DpiModel(Bit(bit)) ? 600 : 203;
    EXPECT_EQ(dpi, ModelHeadDpi(bit)) << "bit " << bit;
    EXPECT_EQ(Is300DpiModel(Bit(bit)), IsWideFormatModel(Bit(bit))) << "bit " << bit;
  }
  EXPECT_EQ(ModelCode(23), u"QLPK9");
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
    EXPECT_EQ(ModelCode(int(c.bit)), c.code);
    EXPECT_EQ(Flag(c.bit), Bit(int(c.bit)));
  }
  EXPECT_EQ(Flags(QLPW1, QLPW4), Bit(16) | Bit(24));
  EXPECT_EQ(kAllModelFlags, Bit(kModelCount) - 1);
}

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

TEST(ModelFlagsTest, CutterAndWizardsDependOnTheModelDefinition) {
  EXPECT_FALSE(IsCutterModel(Bit(11), false));
  EXPECT_TRUE(IsCutterModel(Bit(11), true));
  EXPECT_TRUE(IsCutterModel(Bit(30), false));
  EXPECT_FALSE(IsCutterModel(Bit(3), true));
  EXPECT_FALSE(IsWireMarkingModel(Bit(0), true));
  EXPECT_TRUE(IsWireMarkingModel(Bit(12), false));
  EXPECT_FALSE(IsWizardModel(Bit(9), true));
  EXPECT_FALSE(IsWizardModel(Bit(10), true));
  EXPECT_FALSE(IsWizardModel(Bit(23), false));
  EXPECT_TRUE(IsWizardModel(Bit(23), true));
  EXPECT_TRUE(IsWizardModel(Bit(40), true));  // any bit of the high word counts
}

TEST(ModelFlagsTest, NewDriverModelAndTubeTapeWidths) {
  EXPECT_FALSE(IsNewDriverModel(1u << 16, 0, 303));
  EXPECT_TRUE(IsNewDriverModel(1u << 16, 0, 304));
  EXPECT_TRUE(IsNewDriverModel(0, 1u << (33 - 32), 0));
  EXPECT_FALSE(IsNewDriverModel(1u << 30, 0, 999));
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14), 261), 18);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(15), 261), 23);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(15), 999), 27);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14), 257), 4);
  EXPECT_EQ(PaperCodeToTapeWidth(Bit(14) | Bit(1), 257), 0);
}

}  // namespace
