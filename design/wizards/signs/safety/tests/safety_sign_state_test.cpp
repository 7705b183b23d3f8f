/*
 * Checks the state behind a safety sign: its text items, marking text, stripe, outline, layout and
 * template name. The tests of the whole state give it a template file name, after which the name's
 * tags decide the category, the enabled text lines and the sub-template to look for. The tests of
 * text items, outline and stripe work on those types alone and go through tables of inputs and
 * expected fields. Templates are real files in a folder of the fixture, and error boxes are read
 * back from the fixture's message list. Out-parameters and untouched fields are given marker
 * values first, so that a wrong write shows.
 */
#include "design/wizards/signs/safety/safety_sign_state.h"

#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

// The stem ends before the type part, so each test can add its own variant. Its "[T]2_" declares
// two text lines, a count the state accepts.
constexpr char16_t kSymbolStem[] = u"[SMBL_WARN]注意_[S]fire_[A]縦_[P]下(右)_[T]2_";
// A whole name, with one main line and no sub line. That is the variant a marking asks for, so
// this file can be found as its own sub-template.
constexpr char16_t kMarking[] = u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";

class SafetySignStateTest : public GhsTest {
 protected:
  // The same folder that WriteFile fills under "Templates", in the string form the state takes.
  std::u16string Folder() const { return plat::FromFileSystemPath(dir / "Templates"); }
};

TEST_F(SafetySignStateTest, ANewStateHasTheDefaultsAndTheProgramsTemplateFolder) {
  SafetySignState state;
  std::u16string program = CTavikApp::GetModuleFolder();
  // The last character goes because the expected path brings its own backslash and the comparison
  // is exact.
  program.pop_back();
  EXPECT_EQ(state.m_templateName.GetSubTemplateFolder(), program + u"\\RirezIvad\\Templates");
  EXPECT_FALSE(state.IsValid());
  for (int element = 1; element <= 6; ++element) {
    const SafetyTextItem& item = *state.Item(element);
    EXPECT_EQ(item.m_elementNumber, element);
    EXPECT_EQ(item.m_marginSetting, 1);
    EXPECT_EQ(item.m_colorIndex, 1);
    EXPECT_EQ(item.m_enabled, 0);
  }
  // Elements count from 1 while m_items counts from 0. Numbers outside 1 to 6 give null, and that
  // includes 7: the marking text has this number but is not one of the items.
  EXPECT_EQ(state.Item(0), nullptr);
  EXPECT_EQ(state.Item(7), nullptr);
  EXPECT_EQ(state.m_markingText.m_item.m_elementNumber, 7);
  EXPECT_EQ(state.m_stripe, (SafetyStripe{0, 4, 4, 4}));
  int w = 0, h = 0;
  state.m_markingLayout.GetSize(&w, &h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 1500);
  EXPECT_EQ(state.m_markingLayout.GetStripeValue(), 450);
  EXPECT_EQ(state.m_outline, (SafetyOutline{0, 1, 0, 0}));
  EXPECT_EQ(state.m_layout.IsRounded(), 1);
  // Here w still holds the 1000 from the layout's GetSize, which is how an unwanted write would
  // show.
  EXPECT_FALSE(state.GetTemplateSize(&w, &h));
  EXPECT_EQ(w, 1000) << "a state without a template leaves the outputs alone";

  // A reset puts every part back but keeps the items' element numbers.
  state.m_items[2].m_text = u"x";
  // One field in each of several parts is changed, so a reset that forgets a part fails. Index 2
  // is element 3, hence the comparison with ForElement(3).
  state.m_items[2].m_enabled = 1;
  state.m_stripe.m_colorA = 2;
  state.m_markingText.m_cellCount = 3;
  ASSERT_TRUE(state.ResetWithFolder(u"elsewhere"));
  EXPECT_EQ(state.m_items[2], SafetyTextItem::ForElement(3));
  EXPECT_EQ(state.m_stripe.m_colorA, 4);
  EXPECT_EQ(state.m_markingText, SafetyMarkingText{});
  EXPECT_EQ(state.m_templateName.GetSubTemplateFolder(), u"elsewhere");
}

TEST_F(SafetySignStateTest, TheTextLineCountOfTheNameSwitchesTheFirstLines) {
  struct Case {
    const char16_t* count;
    bool ok;
    int main1, sub1;
  };
  // The count sets index 0, the first main line, and index 2, the first sub line. "1" turns the 5s
  // there into 1 and 0, "2" into 1 and 1, and the refused "3" leaves both at 5.
  for (const Case& c : {Case{u"0", true, 0, 0}, Case{u"1", true, 1, 0}, Case{u"2", true, 1, 1}, Case{u"3", false, 5, 5}}) {
    SafetySignState state;
    for (SafetyTextItem& item : state.m_items) item.m_enabled = 5;  // marks what is left alone
    const std::u16string name = std::u16string(u"[SMBL_PROH]禁止_[S]a_[A]縦_[P]中_[T]") + c.count + u"_[TYPE]M_[MT]1[ST]0_[END].lsb";
    EXPECT_EQ(state.SelectLayoutGroup(name, u"folder"), c.ok) << plat::ToUtf8(c.count);
    EXPECT_EQ(state.m_items[0].m_enabled, c.main1);
    EXPECT_EQ(state.m_items[2].m_enabled, c.sub1);
    EXPECT_EQ(state.m_items[1].m_enabled, 5) << "line 2 stays as it was";
    EXPECT_EQ(state.m_items[3].m_enabled, 5);
    EXPECT_EQ(state.m_templateName.GetFileName(), name) << "the name stays set even for a count it refuses";
  }
  SafetySignState state;
  EXPECT_FALSE(state.SelectLayoutGroup(u"no type.lsb", u"folder"));
  // The list is not cleared in this test, so the single message belongs to the name without a type
  // part. The refused count of 3 above is turned down silently.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SafetySignStateTest, TheSubTemplateVariantFollowsTheEnabledLinesOnTheSymbolPathOnly) {
  const std::u16string stem = kSymbolStem;
  struct Variant {
    int main, sub;
  };
  // The first number is the count of main lines, the second of sub lines. The pair of no main line
  // and one sub line is left out on purpose, for the case that has to fail.
  for (const Variant& v : {Variant{0, 0}, Variant{1, 0}, Variant{2, 0}, Variant{1, 1}, Variant{2, 1}, Variant{1, 2},
                           Variant{2, 2}})
    WriteFile(std::filesystem::path("Templates") /
              plat::ToUtf8(stem + plat::Format(u"[TYPE]S_[MT]%d[ST]%d_[END].lsb", v.main, v.sub)));
  // A second file for two main and two sub lines, so that the order of the names has to decide
  // between "M" and "S".
  WriteFile(std::filesystem::path("Templates") / plat::ToUtf8(stem + u"[TYPE]M_[MT]2[ST]2_[END].lsb"));
  WriteFile(std::filesystem::path("Templates") / plat::ToUtf8(std::u16string(kMarking)));

  struct Case {
    int main1, main2, sub1, sub2;
    const char16_t* typePart;
    bool missing = false;
  };
  const Case cases[] = {
      {0, 0, 0, 0, u"[TYPE]S_[MT]0[ST]0_[END]"}, {1, 0, 0, 0, u"[TYPE]S_[MT]1[ST]0_[END]"},
      {0, 1, 0, 0, u"[TYPE]S_[MT]1[ST]0_[END]"}, {1, 1, 0, 0, u"[TYPE]S_[MT]2[ST]0_[END]"},
      // no variant of no main line and one sub line, and the template itself is not in the folder: the type part stays
      {0, 0, 1, 0, u"[TYPE]M_[MT]1[ST]1_[END]", true},
      // "M" comes before "S" in name order
      {1, 1, 1, 1, u"[TYPE]M_[MT]2[ST]2_[END]"},
  };
  for (const Case& c : cases) {
    // The fixture collects messages over the whole test, so each case starts with an empty list to
    // count its own.
    messages.clear();
    SafetySignState state;
    state.ResetWithFolder(Folder());
    // SelectLayoutGroup sets the first main and sub line from the name's count, so the case's
    // flags must be written after it. The type part it starts with has no file here, so a found
    // variant must replace it.
    ASSERT_TRUE(state.SelectLayoutGroup(stem + u"[TYPE]M_[MT]1[ST]1_[END].lsb", Folder()));
    state.m_items[0].m_enabled = c.main1;
    state.m_items[1].m_enabled = c.main2;
    state.m_items[2].m_enabled = c.sub1;
    state.m_items[3].m_enabled = c.sub2;
    // Asking for the path also chooses the variant. With only the second main line on, the count
    // is one main and no sub line, so the type part becomes "[TYPE]S_[MT]1[ST]0_[END]".
    const std::u16string path = state.GetSubTemplatePath();
    EXPECT_EQ(state.m_templateName.GetTypePart(), c.typePart) << c.main1 << c.main2 << c.sub1 << c.sub2;
    if (c.missing) {
      EXPECT_EQ(messages.size(), 3u) << "two for the variant, one for the missing sub-template";
      EXPECT_EQ(path, Folder() + u"\\");
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(path, Folder() + u"\\" + stem + c.typePart + u".lsb");
    }
  }

  // A marking asks for one main line and no sub line whatever its items say.
  SafetySignState marking;
  marking.ResetWithFolder(Folder());
  ASSERT_TRUE(marking.SelectLayoutGroup(kMarking, Folder()));
  // Counted as on the symbol path, these items would ask for two main and two sub lines, and no
  // such file has the marking's stem.
  for (SafetyTextItem& item : marking.m_items) item.m_enabled = 1;
  EXPECT_EQ(marking.GetWizardPath(), 1);
  EXPECT_EQ(marking.GetCategoryCode(), 5);
  EXPECT_EQ(marking.GetSubTemplatePath(), Folder() + u"\\" + kMarking);
}

TEST_F(SafetySignStateTest, ColourChoicesSetTheTextOrItsBackingAndSwitchOffAHeaderOfNoColour) {
  struct Case {
    int element, flag, enabled, choice;
    int colour, back, enabledAfter;
  };
  // With the flag at 1 the choice goes to the backing and the text becomes 1 for choice 8 and 0
  // for choice 3; at 0 the choice goes to the text and the backing becomes 0. Elements 5 and 6 are
  // switched off when their text ends at colour 0. Element 7 takes the choice as its text colour
  // even with the flag set.
  const Case cases[] = {
      {1, 1, 1, 8, 1, 8, 1},  {1, 1, 1, 3, 0, 3, 1},  {1, 0, 1, 3, 3, 0, 1},  {1, 0, 1, 0, 0, 0, 1},
      {5, 0, 1, 0, 0, 0, 0},  {6, 0, 1, 2, 2, 0, 1},  {6, 0, 0, 2, 0, 0, 0},  {5, 1, 1, 3, 0, 3, 0},
      {5, 1, 1, 8, 1, 8, 1},  {7, 1, 1, 3, 3, 5, 1},
  };
  for (const Case& c : cases) {
    SafetyTextItem item = SafetyTextItem::ForElement(c.element);
    // The 5 is no choice in the table, so it survives only where the backing is left alone, as in
    // the row of element 7.
    item.m_backColorIndex = 5;
    item.m_enabled = c.enabled;
    item.m_backColorFlag = c.flag;
    EXPECT_TRUE(item.SetColorChoice(c.choice));
    EXPECT_EQ(item.m_colorIndex, c.colour) << c.element << " flag " << c.flag << " choice " << c.choice;
    EXPECT_EQ(item.m_backColorIndex, c.back) << c.element << " flag " << c.flag << " choice " << c.choice;
    EXPECT_EQ(item.m_enabled, c.enabledAfter) << c.element << " flag " << c.flag << " choice " << c.choice;
    // Items that end switched off have lost their choice: element 6, off from the start, is given
    // 2 and ends with both colours at 0. Element 7 is left out because its choice went to the text
    // although its flag is 1.
    if (c.element != 7 && c.enabledAfter) {
      EXPECT_EQ(item.GetColorChoice(), c.choice) << "the choice reads back";
    }
  }
}

TEST_F(SafetySignStateTest, OutlineWidthsAndStripeColoursFollowTheirTables) {
  SafetyOutline outline;
  // Accepted widths run from 2 to 50. 65538 is 65536 + 2, so it would pass as 2 if it were cut to
  // 16 bits before the range check.
  for (int width : {1, 51, 0, 65538}) EXPECT_FALSE(outline.SetLineWidth(width)) << width;
  EXPECT_EQ(outline.m_lineWidth, 0);
  for (int width : {2, 50}) {
    EXPECT_TRUE(outline.SetLineWidth(width));
    int got = 0;
    outline.GetLineWidth(&got);
    EXPECT_EQ(got, width);
  }
  // Colour 0 hides the outline, and a later colour shows it again.
  outline.SetColorIndex(0);
  EXPECT_EQ(outline.m_shown, 0);
  EXPECT_EQ(outline.GetShownColorIndex(), 0);
  outline.SetColorIndex(3);
  EXPECT_EQ(outline.GetShownColorIndex(), 3);
  EXPECT_EQ(outline.SetRoundedFromCorners(1, 0), 0);
  EXPECT_EQ(outline.SetRoundedFromCorners(1, 1), 1);

  CTavikApp& app = theApp();
  app.m_colorTable[0] = 0x123456;
  app.m_colorTable[1] = 0x000000;
  app.m_colorTable[2] = 0x0000FF;
  app.m_colorTable[3] = 0xFFFFFF;  // white in the table as entry 3 comes before the white code
  app.m_colorTable[4] = 0x00FF00;  // code 4 is white whatever entry 4 holds
  app.m_colorTable[6] = 0x00FFFF;
  app.m_colorTable[8] = 0xFF0000;
  struct Case {
    COLORREF color;
    int code;
    COLORREF back;
  };
  // A colour gets the code of its table entry. 0x00FF00 stands in entry 4 alone, which is not
  // matched, so the code is 0 and reading it back gives entry 0, 0x123456.
  for (const Case& c : {Case{0x000000, 1, 0x000000}, Case{0x0000FF, 2, 0x0000FF}, Case{0xFFFFFF, 3, 0xFFFFFF},
                        Case{0x00FFFF, 6, 0x00FFFF}, Case{0xFF0000, 8, 0xFF0000}, Case{0x00FF00, 0, 0x123456}}) {
    SafetyStripe stripe;
    EXPECT_EQ(stripe.SetBaseColorFromColor(c.color), c.code) << std::hex << c.color;
    COLORREF back = 1;
    stripe.GetBaseColor(&back);
    EXPECT_EQ(back, c.back) << std::hex << c.color;
  }
  // With entry 3 now grey no entry matches white, so the white code is used. It reads back as
  // white although entry 4 holds 0x00FF00.
  app.m_colorTable[3] = 0x808080;
  SafetyStripe stripe;
  EXPECT_EQ(stripe.SetBaseColorFromColor(0xFFFFFF), SafetyStripe::kWhite);
  COLORREF white = 0;
  stripe.GetBaseColor(&white);
  EXPECT_EQ(white, 0xFFFFFFu);
  stripe.m_colorA = 4;
  stripe.m_colorB = 8;
  int a = -1, b = -1;
  stripe.GetStripeColors(&a, &b);
  EXPECT_EQ(a, 0) << "the base colour's code is no stripe colour";
  EXPECT_EQ(b, 8);
}

TEST_F(SafetySignStateTest, TheTemplateSizeIsTheCutRectangleOfAChosenTemplate) {
  SafetySignState state;
  ASSERT_TRUE(state.SelectLayoutGroup(kMarking, u"folder"));
  int w = -1, h = -1;
  // Left and right are both 10, so the width is 0 and the outputs keep their -1. The second
  // rectangle gives 610 - 10 = 600 by 520 - 20 = 500.
  state.SetTemplateCutRect({10, 20, 10, 520});
  EXPECT_FALSE(state.GetTemplateSize(&w, &h)) << "an empty width";
  EXPECT_EQ(w, -1);
  state.SetTemplateCutRect({10, 20, 610, 520});
  ASSERT_TRUE(state.GetTemplateSize(&w, &h));
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 500);
}

}  // namespace
