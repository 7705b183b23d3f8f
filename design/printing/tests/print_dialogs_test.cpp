// The print question before a mono print of several inks: its answers and when it is asked.

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

TEST(PrintConfirmDlg, EachButtonGivesItsAnswer) {
  struct Case {
    unsigned button;
    std::intptr_t result;
    int colorPrint;
  };
  for (const Case c : {Case{plat::IDOK, plat::IDOK, 0}, Case{CPrintConfirmDlg::IDC_COLOR_PRINT, plat::IDOK, 1},
                       Case{plat::IDCANCEL, plat::IDCANCEL, 0}}) {
    SCOPED_TRACE(c.button);
    CPrintConfirmDlg dlg;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), u"TavikStudio");
      ASSERT_NE(d.dialogTemplate(), nullptr);
      EXPECT_EQ(d.dialogTemplate()->size, (plat::Size{179, 81}));
      EXPECT_EQ(d.GetDlgItemText(CPrintConfirmDlg::IDC_COLOR_PRINT), u"Color Print");
      // The picture shows the exclamation icon filled in on opening.
      if (c.button == plat::IDOK) tavik_test::SaveScreen(d, "print_confirm");
      auto* icon = d.Item<plat::StaticControl>(CPrintConfirmDlg::IDC_ICON);
      ASSERT_NE(icon, nullptr);
      EXPECT_FALSE(icon->SetSystemIcon(1));
      EXPECT_TRUE(icon->SetSystemIcon(plat::IDI_EXCLAMATION));
      d.ClickButton(c.button);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_bColorPrint, c.colorPrint);
  }
}

TEST(PrintConfirmDlg, AskedOnlyForAPrintedSingleStripLayoutOfSeveralInks) {
  struct Case {
    int outputMode, layoutMode;
    bool multiColor, cmyk, asks;
  };
  const Case cases[] = {
      {1, 0, true, false, true},   {4, 0, false, true, true},  {1, 2, true, false, true},
      {1, 0, false, false, false},  // one ink, no CMYK
      {1, 1, true, true, false},    // multi-strip
      {2, 0, true, true, false},    // cut only
  };
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.m_outputMode = c.outputMode;
    doc.m_layoutMode = c.layoutMode;
    EXPECT_EQ(AsksBeforeMonoPrint(doc, c.multiColor, c.cmyk), c.asks)
        << c.outputMode << " " << c.layoutMode << " " << c.multiColor << " " << c.cmyk;
  }
}

}  // namespace
