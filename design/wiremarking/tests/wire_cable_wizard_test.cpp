// The wire and cable marking menu by control id: its caption, the pictures of the seven usable
// types with their captions, the two hidden types and the hidden start-up box, nothing cut or
// overlapping in its picture, and the pointing hand over a usable picture only.

#include <gtest/gtest.h>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "platform/ui/controls.h"

namespace {

TEST(WireCableWizard, ShowsTheSevenTypesAndHidesTheRest) {
  CWireCableWizard menu;
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    auto& m = static_cast<CWireCableWizard&>(d);
    EXPECT_EQ(m.GetWindowText(), u"Wire & Cable Marking Wizard Menu");
    struct Type {
      unsigned picture, bitmap, caption;
      const char16_t* text;
    } const types[] = {
        {1922, 279, 1932, u"Non-Laminate Wrap Around Label"}, {1923, 282, 1933, u"Self-Laminate Wrap Around Label"},
        {1924, 270, 1934, u"Flag Label (I-Type)"},            {1925, 272, 1935, u"Flag Label (P-Type)"},
        {1926, 271, 1936, u"Flag Label (T-Type)"},            {1927, 278, 1937, u"Rotatable label(Non-laminated)"},
        {1928, 281, 1939, u"Rotatable label(Self-laminated)"}, {1929, 274, 1940, u"MARKING STRIP"},
        {1930, 283, 1941, u"Patch Panel"},
    };
    for (std::size_t i = 0; i < std::size(types); ++i) {
      const Type& t = types[i];
      SCOPED_TRACE(t.picture);
      auto* picture = m.Item<plat::StaticControl>(t.picture);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->bitmapResource(), t.bitmap);
      EXPECT_EQ(m.GetDlgItemText(t.caption), t.text);
      const bool usable = i < 7;
      for (unsigned id : {t.picture, t.caption}) {
        EXPECT_EQ(m.GetDlgItem(id)->IsWindowVisible(), usable);
        EXPECT_EQ(m.GetDlgItem(id)->IsWindowEnabled(), usable);
      }
      // The caption stands below its picture, centred on it.
      const plat::Rect p = picture->GetWindowRect(), c = m.GetDlgItem(t.caption)->GetWindowRect();
      EXPECT_GT(c.top, p.bottom);
      EXPECT_LE(std::abs((c.left + c.right) - (p.left + p.right)), 2);
      const plat::Point middle{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
      EXPECT_EQ(m.HitPicture(middle), usable ? int(i) + 1 : 0);
      const auto cursor = m.OnSetCursor(middle);
      EXPECT_EQ(cursor.has_value(), usable);
      if (cursor) {
        EXPECT_EQ(cursor->resourceId, CWireCableWizard::kHandCursor);
      }
    }
    EXPECT_FALSE(m.GetDlgItem(CWireCableWizard::IDC_DISPLAY_AT_STARTUP)->IsWindowVisible());
    EXPECT_FALSE(m.OnSetCursor({1, 1}).has_value());
    EXPECT_EQ(tavik_test::LayoutFaults(m), std::vector<std::string>{});
    tavik_test::SaveScreen(m, "wire_cable_wizard_menu");
    m.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(menu.DoModal(), plat::IDCANCEL);
}

}  // namespace
