// The dialogs' font-name box against fontconfig's own lists, and the colour list's items and
// their drawing.

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/dialogs/font_combo.h"
#include "design/app/tests/app_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/gdi/font.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/paint_surface.h"

namespace {

// Shifting ModelFlags{1} keeps the arithmetic in the flags' own type, so a high bit such as 30 is
// not shifted through a plain int; Bit(23) gives 0x800000.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// Builds the control without a parent or a dialog resource. The caller owns the box, and the tests
// declare it before the combo wrapper so that it is destroyed after it.
std::unique_ptr<plat::ComboBox> MakeBox(bool ownerDrawn) {
  plat::ControlTemplate t;
  t.kind = plat::ControlKind::ComboBox;
  t.id = 1200;
  t.rect = {0, 0, 100, 80};
  if (ownerDrawn) t.styles = {"OWNERDRAW"};
  auto box = std::make_unique<plat::ComboBox>(t, nullptr);
  box->Build(nullptr, {0, 0, 150, 120});
  return box;
}

std::vector<std::u16string> Items(const plat::ComboBox& box) {
  std::vector<std::u16string> items;
  for (int i = 0; i < box.GetCount(); ++i) items.push_back(box.GetLBText(i));
  return items;
}

TEST(FontCombo, ListsTheFamiliesFontconfigHasForTheCharacterSet) {
  plat::Application app;
  TestStore store("font_combo");
  struct Case {
    const char* what;
    std::uint32_t allowed;   // the model's character-set mask
    std::uint8_t charSet;
    std::string fcPattern;   // empty: nothing may be listed
  } cases[] = {
      {"Latin", 0x7FFFF, 0, ":outline=true:lang=en"},
      {"Japanese", 0x7FFFF, 128, ":outline=true:lang=ja"},
      {"Japanese, not allowed by the model", 1, 128, ""},
      // Every set, as the DXF import lists them: the model's sets decide per family.
      {"every set, the model allowing Japanese alone", 1u << 11, plat::DEFAULT_CHARSET, ":outline=true:lang=ja"},
      {"nothing allowed", 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The definition is installed before Load so that this case's mask is the one in force when
    // the box is filled.
    store.InstallModelDefinition(Bit(23), c.allowed);
    ASSERT_TRUE(theApp().m_modelInfo.Load());
    auto box = MakeBox(false);
    CEnumFontCombo fonts(*box);
    fonts.FillFonts(c.charSet, 1);
    const std::vector<std::u16string> items = Items(*box);
    // An empty pattern expects an empty box; the continue also keeps items.front() below from
    // being reached with no items.
    if (c.fcPattern.empty()) {
      EXPECT_TRUE(items.empty()) << c.what;
      continue;
    }
    const std::set<std::u16string> expected = FcFamilies(c.fcPattern);
    // Without this the loop below would pass on an empty list. It needs at least one installed
    // font for the language.
    ASSERT_FALSE(items.empty()) << c.what;
    for (const auto& name : items) {
      EXPECT_EQ(expected.count(name), 1u) << c.what << ": " << plat::ToUtf8(name);
      // GDI marks the vertical-writing variant of a face with a leading '@'.
      EXPECT_NE(name.front(), u'@') << c.what;
    }
    // Filling again without clearing lists each family once.
    fonts.FillFonts(c.charSet, 0);
    // Comparing the vectors checks the order as well as the absence of duplicates.
    EXPECT_EQ(Items(*box), items) << c.what;
    // A name already listed still returns 1, and the count stays as it was.
    EXPECT_EQ(fonts.AddFontName(items.front()), 1);
    EXPECT_EQ(box->GetCount(), int(items.size()));
  }
}

TEST(ColorCombo, ItemsPerModelAndTheirDrawing) {
  plat::Application app;
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  CTavikApp& tavik = theApp();
  tavik.FillColorTable(RGB(250, 250, 240), {}, {RGB(255, 255, 0), RGB(200, 200, 200), RGB(0, 0, 90)});
  // Entry 4 is overwritten after the table is filled. The drawing of item 1 below, whose data is
  // 4, must come out white in spite of this value.
  tavik.m_colorTable[4] = RGB(10, 20, 30);
  auto box = MakeBox(true);
  CColorComboBox colors(*box);
  // Reads the colour index each item carries as its data, which is what the drawing goes by.
  auto listed = [&box] {
    std::vector<int> v;
    for (int i = 0; i < box->GetCount(); ++i) v.push_back(int(box->GetItemData(i)));
    return v;
  };

  tavik.m_modelFlags = Bit(30);
  const int customFirst[] = {5, 6, 9, 38};
  colors.SetColors(customFirst, 38);
  // Of 5, 6, 9 and 38 this model keeps 38 alone, so the chosen colour ends up at position 0.
  EXPECT_EQ(listed(), std::vector<int>{38});
  EXPECT_EQ(box->GetCurSel(), 0);
  EXPECT_EQ(colors.m_names[38], u"Custom 1");

  tavik.m_modelFlags = Bit(25);
  const int none[] = {6, 9, 10};
  colors.SetColors(none, 6);
  EXPECT_TRUE(listed().empty());
  // With no item left there is nothing to select, even though 6 was asked for.
  EXPECT_EQ(box->GetCurSel(), -1);

  tavik.m_modelFlags = Bit(23);
  const int several[] = {0, 4, 7, 38};
  colors.SetColors(several, 7);
  EXPECT_EQ(listed(), (std::vector<int>{0, 4, 7}));
  // The selection is a position, not a colour index: 7 is third in 0, 4, 7. These three items are
  // the ones drawn below.
  EXPECT_EQ(box->GetCurSel(), 2);
  EXPECT_EQ(colors.m_names[0], u"Tape");

  // White is white whatever the table holds; the selection frame is the inverse colour and goes
  // when the item is drawn unselected.
  plat::PaintSurface surface({120, 36}, RGB(1, 2, 3));
  colors.DrawItem(1, true, surface);
  EXPECT_EQ(surface.GetPixel({60, 18}), RGB(255, 255, 255));
  // The frame around white is 255 - 255 = 0 in each channel. The surface starts as RGB(1, 2, 3),
  // so an undrawn pixel would match neither expectation.
  EXPECT_EQ(surface.GetPixel({0, 0}), RGB(0, 0, 0));
  colors.DrawItem(1, false, surface);
  EXPECT_EQ(surface.GetPixel({0, 0}), RGB(255, 255, 255));
  colors.DrawItem(2, false, surface);
  // The mask drops the top byte, leaving the three colour channels that a pixel is compared by.
  EXPECT_EQ(surface.GetPixel({2, 2}), tavik.GetColorRgb(7) & 0xFFFFFF);
  // An item whose data is no colour index is left as it is.
  colors.AddColor(41);
  // A fresh surface, since the earlier one already carries drawn items.
  plat::PaintSurface blank({120, 36}, RGB(1, 2, 3));
  colors.DrawItem(box->GetCount() - 1, true, blank);
  EXPECT_EQ(blank.GetPixel({60, 18}), RGB(1, 2, 3));
}

}  // namespace
