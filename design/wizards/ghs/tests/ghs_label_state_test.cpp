/*
 * Checks the values a GHS label is built from: its defaults, texts, size, pictogram types and
 * sheet colours, and the helpers that convert text box settings and split text into lines. Most
 * tests run a table of cases through one function, starting the outputs at values no correct
 * result would have, so that an output left alone can be told from one written. The two colour
 * tests share the application's colour table and fill it before they read it. The other tests work
 * on fresh local states or plain values.
 */
#include "design/wizards/ghs/ghs_label_state.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

class GhsLabelStateTest : public GhsTest {
 protected:
  // Distinct colours in every table entry, so that a look-up of the wrong entry shows.
  static void FillDistinctColors() {
    // Entry 0 becomes 0x101010, entry 1 0x202020 and so on. White is not a multiple of 0x101010,
    // so no entry equals it unless a test sets one to white.
    for (std::size_t i = 0; i < CTavikApp::kColorSlots; ++i) theApp().m_colorTable[i] = COLORREF(0x101010 * (i + 1));
  }
};

TEST_F(GhsLabelStateTest, ANewStateHoldsTheDefaultsAndNamesTheProgramsTemplateFolder) {
  const GhsLabelState state;
  // The order matches the kinds below: the item at index i must have kind i + 1.
  const GhsTextItem* items[] = {&state.m_substanceName,           &state.m_signalWord,          &state.m_hazardStatements,
                                &state.m_precautionaryStatements, &state.m_supplierInformation, &state.m_productIdentifier};
  const int kinds[] = {1, 2, 3, 4, 5, 6};
  for (std::size_t i = 0; i < std::size(items); ++i) {
    EXPECT_EQ(items[i]->m_present, 0);
    EXPECT_EQ(items[i]->m_kind, kinds[i]);
    EXPECT_TRUE(items[i]->m_text.empty());
    // The signal word starts with both layout values at 0, the other five items with both at 1.
    const int value = kinds[i] == kGhsSignalWord ? 0 : 1;
    EXPECT_EQ(items[i]->m_value1, value) << "kind " << kinds[i];
    EXPECT_EQ(items[i]->m_value2, value) << "kind " << kinds[i];
  }
  for (std::size_t i = 0; i < state.m_pictograms.size(); ++i) {
    // Slots are numbered from 1 although the array starts at 0, so slot 0 holds number 1. The
    // other fields start at 0.
    EXPECT_EQ(state.m_pictograms[i], (GhsPictogramSlot{0, int(i + 1), 0, 0}));
  }
  EXPECT_EQ(state.m_sheetColorIndex, 4);
  EXPECT_EQ(state.GetLayoutArea().IsRounded(), 1);
  EXPECT_EQ(state.GetLayoutArea().GetAspectRatio(), 0.0);
  EXPECT_EQ(state.m_labelRect, plat::Rect{});
  std::u16string program = CTavikApp::GetModuleFolder();
  // The module folder ends with a separator. It is dropped because the text appended below brings
  // its own.
  program.pop_back();
  EXPECT_EQ(state.m_templateName.GetSubTemplateFolder(), program + u"\\RazEzuruzo\\Templates");
  EXPECT_FALSE(state.IsValid());
}

TEST_F(GhsLabelStateTest, EachTextSetterStoresWhatItIsGivenIntoItsOwnItemAndResetClearsThem) {
  using Setter = bool (GhsLabelState::*)(std::int32_t, std::int32_t, std::u16string, std::int32_t, std::int32_t);
  // Each case pairs a setter with the item it must write, through member pointers, so one loop can
  // check all six against each other.
  struct Case {
    Setter set;
    GhsTextItem GhsLabelState::*item;
  };
  const Case cases[] = {
      {&GhsLabelState::SetSubstanceName, &GhsLabelState::m_substanceName},
      {&GhsLabelState::SetSignalWord, &GhsLabelState::m_signalWord},
      {&GhsLabelState::SetHazardStatements, &GhsLabelState::m_hazardStatements},
      {&GhsLabelState::SetPrecautionaryStatements, &GhsLabelState::m_precautionaryStatements},
      {&GhsLabelState::SetSupplierInformation, &GhsLabelState::m_supplierInformation},
      {&GhsLabelState::SetProductIdentifier, &GhsLabelState::m_productIdentifier},
  };
  for (const Case& c : cases) {
    GhsLabelState state;
    // An untouched copy is the reference both for the items a setter must leave alone and for the
    // state after the reset.
    const GhsLabelState before = state;
    // Kind 9 is none of the default kinds 1 to 6, so a setter that put in its own kind would show.
    ASSERT_TRUE((state.*c.set)(1, 9, u"Acetone\r\nUN 1090", 3, 2));
    EXPECT_EQ(state.*c.item, (GhsTextItem{1, 9, u"Acetone\r\nUN 1090", 3, 2})) << "the kind is stored as given";
    for (const Case& other : cases) {
      if (other.item != c.item) {
        EXPECT_EQ(state.*other.item, before.*other.item) << "only its own item";
      }
    }
    // The colour, the rectangle and a pictogram are changed as well, so that the reset has more
    // than the text to clear.
    state.SetSheetColorIndex(2);
    state.SetLabelRect({0, 0, 500, 400});
    state.m_pictograms[3].m_available = 1;
    state.ResetWithFolder(u"elsewhere");
    EXPECT_EQ(state.*c.item, before.*c.item);
    EXPECT_EQ(state.m_pictograms, before.m_pictograms);
    EXPECT_EQ(state.m_sheetColorIndex, 4);
    EXPECT_EQ(state.m_labelRect, plat::Rect{});
    // The folder passed to the reset replaces the default sub-template folder.
    EXPECT_EQ(state.m_templateName.GetSubTemplateFolder(), u"elsewhere");
  }
}

TEST_F(GhsLabelStateTest, TheLabelSizeNeedsAValidTemplateAndSidesOfAtLeastOne) {
  struct Case {
    bool validTemplate;
    plat::Rect rect;
    bool ok;
  };
  // The first rectangle does not start at the origin: 510 - 10 gives 500 and 420 - 20 gives 400,
  // so returning the right and bottom edges would fail. The fourth has its sides swapped, which
  // makes the width -500 and below the minimum of one.
  const Case cases[] = {
      {true, {10, 20, 510, 420}, true},
      {true, {0, 0, 0, 400}, false},
      {true, {0, 0, 500, 0}, false},
      {true, {500, 0, 0, 400}, false},
      {false, {0, 0, 500, 400}, false},
  };
  for (const Case& c : cases) {
    GhsLabelState state;
    if (c.validTemplate) {
      // The shortest kind of name that parses, with an end tag and the extension, is enough to
      // make the template valid.
      ASSERT_EQ(state.m_templateName.SetFromFileName(u"A[END].lgb", u"folder"), 1);
    }
    state.SetLabelRect(c.rect);
    int width = -7, height = -7;
    EXPECT_EQ(state.GetLabelSize(&width, &height), c.ok);
    EXPECT_EQ(width, c.ok ? 500 : -7) << "outputs untouched on failure";
    EXPECT_EQ(height, c.ok ? 400 : -7);
  }
}

// The type is the code minus one, so code 9 gives type 8. A refused code leaves the slot's type as
// it was.
TEST_F(GhsLabelStateTest, SymbolCodesOneToNineAreTheNineTypesAndAnyOtherCodeIsRefused) {
  struct Case {
    std::int32_t code;
    bool taken;
    std::int32_t type;  // afterwards, starting from type 5
  };
  const Case cases[] = {{1, true, 0}, {2, true, 1}, {5, true, 4}, {9, true, 8},
                        {0, false, 5}, {10, false, 5}, {-1, false, 5}, {100, false, 5}};
  for (const Case& c : cases) {
    // Code 6 would also give type 5 and could not be told from a refusal, which is why the table
    // leaves it out.
    GhsPictogramSlot slot{1, 3, 1, 5};
    EXPECT_EQ(slot.SetTypeFromSymbolCode(c.code), c.taken) << c.code;
    EXPECT_EQ(slot.m_type, c.type) << c.code;
    if (c.taken) {
      EXPECT_EQ(slot.GetSymbolCode(), c.code) << "the code comes back";
    }
  }
  // These are the values just outside the types 0 to 8. They give code 0, which
  // SetTypeFromSymbolCode refuses, and an empty name.
  for (const std::int32_t type : {-1, 9}) {
    EXPECT_EQ((GhsPictogramSlot{1, 1, 1, type}.GetSymbolCode()), 0);
    EXPECT_EQ((GhsPictogramSlot{1, 1, 1, type}.GetTypeName()), u"");
  }
}

TEST_F(GhsLabelStateTest, TypeNamesAreTheClipartTitlesInTheProgramsPictogramFolder) {
  // The position in this list is the type number. The same words form the file names, so a changed
  // title also changes which clipart file is looked for.
  const char16_t* names[] = {u"Flammable",        u"Oxidizers",      u"Explosives",       u"Skin Corrosion, Eye Damage",
                             u"High Pressure Gas", u"Acute Toxicity", u"Health Hazards",   u"Aquatic Toxicity",
                             u"Exclamation mark"};
  std::u16string appPath;
  ASSERT_TRUE(theApp().GetRegString(0, &appPath));
  for (int type = 0; type < 9; ++type) {
    const GhsPictogramSlot slot{1, 1, 1, type};
    EXPECT_EQ(slot.GetTypeName(), names[type]) << type;
    EXPECT_EQ(slot.GetClipartPath(), appPath + u"\\RazEzuruzo\\ColorSymbol\\Pictogram\\" + names[type] + u".lcb");
  }
}

TEST_F(GhsLabelStateTest, SheetColourIndexesStandForTheirEntriesWhiteOrEntryZero) {
  FillDistinctColors();
  theApp().m_colorTable[4] = 0x123456;  // index 4 is white whatever the table holds
  const CTavikApp& app = theApp();
  struct Case {
    std::int32_t index;
    COLORREF color;
  };
  // Indexes 1, 2, 3, 6 and 8 read their own table entry and 4 is white. Other values, negative
  // ones included, fall back to entry 0 and still return true.
  const Case cases[] = {{1, app.GetColorRgb(1)}, {2, app.GetColorRgb(2)}, {3, app.GetColorRgb(3)},
                        {4, 0xFFFFFF},           {6, app.GetColorRgb(6)}, {8, app.GetColorRgb(8)},
                        {0, app.GetColorRgb(0)}, {5, app.GetColorRgb(0)}, {7, app.GetColorRgb(0)},
                        {9, app.GetColorRgb(0)}, {-1, app.GetColorRgb(0)}};
  for (const Case& c : cases) {
    COLORREF color = 0xDEAD;
    EXPECT_TRUE(GhsColorFromCode(c.index, &color));
    EXPECT_EQ(color, c.color) << c.index;
  }
  // If entry 0 were white, the result for index 4 could not be told from the fallback.
  EXPECT_NE(app.GetColorRgb(0), 0xFFFFFFu);
}

TEST_F(GhsLabelStateTest, AColourGivesTheFirstSheetIndexThatHoldsIt) {
  FillDistinctColors();
  CTavikApp& app = theApp();
  app.m_colorTable[2] = app.m_colorTable[1];  // entry 1 wins over entry 2
  app.m_colorTable[8] = 0xFFFFFF;             // white (4) is tested before entry 8
  struct Case {
    COLORREF color;
    std::int32_t index;
  };
  // Entry 5 is in the table but is no sheet index, so its colour gives 0 just as entry 0's does.
  // Index 5 is therefore not recovered from its colour.
  const Case cases[] = {{app.GetColorRgb(1), 1}, {app.GetColorRgb(3), 3}, {0xFFFFFF, 4},
                        {app.GetColorRgb(6), 6}, {app.GetColorRgb(5), 0}, {app.GetColorRgb(0), 0}};
  for (const Case& c : cases) {
    std::int32_t index = -5;
    // The index comes back both as the return value and through the pointer, and the two must
    // agree.
    EXPECT_EQ(GhsCodeFromColor(&index, c.color), c.index) << std::hex << c.color;
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(GhsLabelStateTest, TextBoxSettingsReadBackAsLayoutValuesAndSignalWordColours) {
  // A first argument of 1 gives 3 whatever the second is. With another first argument the second
  // comes back unchanged.
  EXPECT_EQ(GhsLayoutValueFromTextBox(1, 0), 3);
  EXPECT_EQ(GhsLayoutValueFromTextBox(0, 2), 2);
  EXPECT_EQ(GhsLayoutValueFromTextBox(2, 1), 1) << "only the flag 1 means automatic";
  struct Case {
    std::int32_t mode, inverse, color;
  };
  // With 7 and 9 as the two colours, mode 0 takes the first and the others take the second. Only
  // mode 2 also sets the inverse flag.
  for (const Case& c : {Case{0, 0, 7}, Case{2, 1, 9}, Case{1, 0, 9}, Case{3, 0, 9}}) {
    std::int32_t inverse = -1, color = -1;
    EXPECT_TRUE(GhsReadTextBoxColor(c.mode, 7, 9, &inverse, &color));
    EXPECT_EQ(inverse, c.inverse) << "mode " << c.mode;
    EXPECT_EQ(color, c.color) << "mode " << c.mode;
  }
}

TEST_F(GhsLabelStateTest, SplitLinesCutsAtEveryCrLfKeepingEmptyPieces) {
  using Lines = std::vector<std::u16string>;
  struct Case {
    const char16_t* text;
    Lines lines;
  };
  // A text with n separators gives n + 1 pieces, so one at the end adds an empty last piece. In
  // the final case the first CR stays with the a, because only the pair CR LF is cut out.
  const Case cases[] = {
      {u"one", {u"one"}},
      {u"one\r\ntwo", {u"one", u"two"}},
      {u"one\r\n", {u"one", u""}},
      {u"\r\n", {u"", u""}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {u"a\nb\rc", {u"a\nb\rc"}},  // a lone LF or CR is no separator
      {u"a\r\r\nb", {u"a\r", u"b"}},
  };
  for (const Case& c : cases) {
    // The list starts with an old line to show that a successful split replaces its contents and
    // does not append.
    Lines lines{u"old"};
    EXPECT_TRUE(GhsSplitLines(c.text, &lines));
    EXPECT_EQ(lines, c.lines) << plat::ToUtf8(c.text);
  }
  Lines kept{u"old", u"lines"};
  // An empty text is refused, and the lines the caller already had stay.
  EXPECT_FALSE(GhsSplitLines(u"", &kept));
  EXPECT_EQ(kept, (Lines{u"old", u"lines"}));
}

}  // namespace
