// The About box: its texts, the web address filled at start and opened on a click.

#include <gtest/gtest.h>

#include "design/shell/dialogs/about_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"

namespace {

// Runs the dialog modally and makes its checks inside the hook, while the window is open; the
// address and the link callback are set beforehand because the dialog takes them up at start.
TEST(AboutDlgTest, ShowsProductVersionAndTheWebAddressWhichOpensOnAClick) {
  CAboutDlg dlg;
  dlg.m_strWebAddress = u"https://www.example.com/tavik/";
  int opened = 0;
  dlg.m_onWebLink = [&] { ++opened; };
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"About TavikStudio");
    const auto* t = d.dialogTemplate();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size, (plat::Size{227, 65}));
    std::vector<std::u16string> texts;
    // Texts are gathered from the template and looked up anywhere in it, so the order of the
    // controls does not matter.
    for (const auto& c : t->controls) texts.push_back(c.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"TavikStudio for Linux"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Version 2.90.00"), texts.end());
    EXPECT_EQ(d.GetDlgItemText(CAboutDlg::IDC_WEB_LINK), u"https://www.example.com/tavik/");
    // The numbers are dialog units, 36 by 14 in size; MapDialogRect turns them into pixels for the
    // dialog's own font.
    EXPECT_EQ(d.GetDlgItem(plat::IDOK)->GetWindowRect(), d.MapDialogRect({184, 7, 220, 21}));
    tavik_test::SaveScreen(d, "about_dlg");
    d.ClickButton(CAboutDlg::IDC_WEB_LINK);
    EXPECT_EQ(opened, 1);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
}

}  // namespace
