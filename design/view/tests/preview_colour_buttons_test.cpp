// The colour print buttons of the print preview follow the view's colour print commands: a label
// of two inks offers Color Print, and the adjustment mode only where the model's driver takes the
// adjustments. For the wide printer (model bit 16) that depends on the layout version its
// printer's driver reports, read when the printers are discovered.

#include <tuple>

#include <gtest/gtest.h>

#include "design/printing/tests/printing_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/view/print_preview_view.h"
#include "design/view/tests/view_fixture.h"
#include "platform/base/text.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dialog.h"

namespace {

using Preview = CTavikPreviewView;

class PreviewColourButtons : public view_test::ViewTest {};

TEST_F(PreviewColourButtons, TheAdjustmentPrintFollowsTheDriversLayoutVersion) {
  struct Case {
    const char16_t* printer;  // the stand-in driver reports layout version 300 for "Old ..." printers
    bool adjustment;
  };
  for (const Case c : {Case{u"Wide printer", true}, Case{u"Old wide printer", false}}) {
    SCOPED_TRACE(plat::ToUtf8(c.printer));
    printing_test::PrinterStoreFolder store;
    printing_test::AddPrinter(c.printer, u"Kel QLP-W1");
    CTavikApp& app = theApp();
    printing_test::InstallModels(app, printing_test::Bit(16));
    ASSERT_EQ(app.DiscoverPrinters(), printing_test::Bit(16));
    app.m_modelFlags = printing_test::Bit(16);
    doc_->m_outputMode = 1;
    while (!doc_->GetObjects().empty()) doc_->Remove(doc_->GetObjects().front().get());
    AddRect({100, 100, 600, 400})->m_nColorIndex = 1;
    AddRect({700, 100, 1200, 400})->m_nColorIndex = 2;

    plat::CmdUI adjust(ID_FILE_COLORFUL_ADJUST_PRINT);
    view_->OnUpdateFileColorfulAdjustPrint(adjust);
    EXPECT_EQ(adjust.enabled(), c.adjustment) << "the view's command";
    // Both bars: the document's preview and a temporary layout's.
    for (const auto& [bar, colour, adjusted] :
         {std::tuple{Preview::IDD_PREVIEW_BAR, Preview::IDC_PREVIEW_COLORFUL_PRINT, Preview::IDC_PREVIEW_COLORFUL_ADJUST_PRINT},
          std::tuple{Preview::IDD_PREVIEW_RECORD, Preview::IDC_PREVIEW_RECORD_COLORFUL_PRINT,
                     Preview::IDC_PREVIEW_RECORD_COLORFUL_ADJUST_PRINT}}) {
      SCOPED_TRACE(bar);
      Preview preview(bar, view_.get());
      bool shown = false;
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        shown = true;
        EXPECT_TRUE(d.GetDlgItem(colour)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItem(adjusted)->IsWindowEnabled(), c.adjustment);
      });
      preview.DoModal();
      EXPECT_TRUE(shown);
    }
  }
  theApp().m_modelFlags = 0;
  theApp().DriverLayoutVersion = 0;
}

}  // namespace
