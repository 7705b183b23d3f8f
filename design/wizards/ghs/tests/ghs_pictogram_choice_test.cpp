// The pictogram page's rules: which pictogram a chosen file is, and how a position's row shows.
#include "design/wizards/ghs/ghs_pictogram_choice.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

class GhsPictogramChoiceTest : public ghs_test::GhsTest {};

TEST_F(GhsPictogramChoiceTest, OnlyAPictogramFileOfThePictogramFolderNamesAType) {
  std::u16string appPath;
  ASSERT_TRUE(theApp().GetRegString(0, &appPath));
  const std::u16string folder =
      plat::FromFileSystemPath(plat::ToFileSystemPath(appPath + u"\\RazEzuruzo\\ColorSymbol\\Pictogram"));
  struct Case {
    std::u16string path;
    std::int32_t type;  // -1: refused
  };
  const Case cases[] = {
      {folder + u"/Flammable.lcb", 0},
      {folder + u"/Aquatic Toxicity.lcb", 7},
      {folder + u"/Skin Corrosion, Eye Damage.lcb", 3},
      {folder + u"/Exclamation mark.lcb", 8},
      {appPath + u"\\RazEzuruzo\\ColorSymbol\\Pictogram\\Explosives.lcb", 2},  // the stored form
      {folder + u"/../Pictogram/Oxidizers.lcb", 1},
      // Everything else is refused instead of becoming "Flammable".
      {folder + u"/Flammable.lpb", -1},
      {folder + u"/flammable.lcb", -1},
      {folder + u"/Flammable", -1},
      {folder + u"/Rainbow.lcb", -1},
      {folder + u"/.lcb", -1},
      {folder + u"/Other/Flammable.lcb", -1},
      {appPath + u"/RazEzuruzo/ColorSymbol/Arrows/Flammable.lcb", -1},
      {u"/elsewhere" + folder + u"/Flammable.lcb", -1},  // the folder's text inside another path
      {u"", -1},
  };
  for (const Case& c : cases) {
    std::int32_t type = 42;
    EXPECT_EQ(PictogramTypeFromPath(c.path, &type), c.type >= 0) << plat::ToUtf8(c.path);
    EXPECT_EQ(type, c.type >= 0 ? c.type : 42) << plat::ToUtf8(c.path);
  }
}

TEST_F(GhsPictogramChoiceTest, ARowIsOpenForAPositionOfTheTemplateItsChangeButtonWhileShown) {
  struct Case {
    GhsPictogramSlot slot;
    bool enabled, change;
    const char16_t* name;
  };
  const Case cases[] = {
      {{1, 1, 1, 7}, true, true, u"Aquatic Toxicity"},
      {{1, 2, 0, 0}, true, false, u"Flammable"},
      {{1, 3, 2, 1}, true, false, u"Oxidizers"},  // only 1 counts as shown
      {{0, 5, 1, 4}, false, false, nullptr},       // not in the template: the name is left as it was
      {{2, 6, 1, 4}, false, false, nullptr},
  };
  for (const Case& c : cases) {
    const GhsPictogramRowState row = PictogramRowState(c.slot);
    EXPECT_EQ(row.enabled, c.enabled) << c.slot.m_number;
    EXPECT_EQ(row.changeEnabled, c.change) << c.slot.m_number;
    EXPECT_EQ(row.showsName, c.name != nullptr) << c.slot.m_number;
    if (c.name) {
      EXPECT_EQ(row.name, c.name);
    }
  }
}

}  // namespace
