// "Output to the CF card." in the print dialog and the colour print dialogs by control id, by
// model: which models offer it, what ticking and clearing it does to the rows and the copies, the
// content a card job refuses on Print, and the one copy of the small cutters.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/printing/color_adjust_prn_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/printing_test_support.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

namespace {

using Dlg = CTavikNewPrnDlg;
using plat::Rect;

// A database window whose current row has a value for every field.
class RowsView : public CDocumentView {
 public:
  std::optional<std::u16string> GetRecordFieldValue(int, std::u16string_view, int* found) const override {
    if (found != nullptr) *found = 1;
    return u"Ann";
  }
};

class CardBox : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTextObjectTraits();
    RegisterMergeTextTraits();
  }
  void TearDown() override {
    CTavikApp& app = theApp();
    app.m_modelFlags = 0;
    app.m_printMode = 0;
    app.m_usedColor.fill(0);
  }
  // A label of a frame, a text that cuts its square frame (cut data beside print data) and a
  // text linked to a data field.
  void Fill(CTavikDoc& doc, int outputMode) {
    doc.AddView(&rows_);
    doc.m_outputMode = outputMode;
    doc.AddObject(std::make_unique<CDrawRect>(Rect{50, 40, 300, 160}));
    auto text = std::make_unique<CDrawText>(Rect{400, 40, 900, 160});
    text->m_strFaceName = u"Liberation Sans";
    text->m_strText = u"Cut";
    text->m_nCharCount = 3;
    text->m_bSquareCut = 1;
    doc.AddObject(std::move(text));
    auto linked = std::make_unique<CDrawMergeText>(Rect{50, 300, 500, 400});
    linked->m_strFieldName = u"Name";
    doc.AddObject(std::move(linked));
  }
  // Runs the print dialog of the print mode (the adjustment mode's own dialog for mode 2) for
  // model `bit` with a database window of marked rows.
  std::intptr_t Run(int bit, int printMode, CTavikDoc& doc, const std::function<void(Dlg&)>& drive,
                    bool labelSetupPrint = false, Dlg** ran = nullptr) {
    CTavikApp& app = theApp();
    app.m_modelFlags = ModelFlags{1} << bit;
    app.m_printMode = printMode;
    app.m_usedColor.fill(0);
    app.m_usedColor[1] = 1;
    std::unique_ptr<Dlg> dlg = printMode == 2 ? std::make_unique<CTavikColorAdjustPrnDlg>(doc, app)
                                              : std::make_unique<Dlg>(doc, app);
    dlg->m_view.hasDatabaseWindow = true;
    dlg->m_view.markedRows = 3;
    dlg->m_view.labelSetupPrint = labelSetupPrint;
    dlg->m_view.chooseCardFile = [] { return true; };
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); });
    const std::intptr_t result = dlg->DoModal();
    if (ran != nullptr) kept_ = std::move(dlg), *ran = kept_.get();
    return result;
  }
  static bool Enabled(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

  printing_test::PrinterStoreFolder store_;
  RowsView rows_;
  std::unique_ptr<Dlg> kept_;
};

TEST_F(CardBox, OfferedForTheCardModelsWhenTheViewCanChooseACardFile) {
  for (int bit = 0; bit < kModelCount; ++bit) {
    SCOPED_TRACE(bit);
    const bool card = (bit >= 7 && bit <= 13) || (bit >= 17 && bit <= 19);
    CTavikDoc doc;
    Fill(doc, 1);
    Run(bit, 0, doc, [&](Dlg& d) {
      EXPECT_EQ(d.GetDlgItem(Dlg::IDC_CF_CARD)->IsShownFlag(), card);
      EXPECT_EQ(Enabled(d, Dlg::IDC_CF_CARD), card);
      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CF_CARD), 0);
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

// Ticking: no marked rows (Current Row chosen), one copy on the small cutters, and in colour
// print on models 17 to 19 one copy that cannot be changed. Clearing: the rows and copies as on
// opening. The adjustment mode shows its values formatted again.
TEST_F(CardBox, TickingAndClearingSetTheRowsAndTheCopies) {
  struct Case {
    const char* what;
    int bit, printMode, layoutMode;
    bool labelSetupPrint;
    const char16_t* copiesTicked;
    bool copiesEditTicked;
    bool rowsCleared, copiesEditCleared;
  };
  const Case cases[] = {
      {"small cutter", 9, 0, 0, false, u"1", true, true, true},
      {"small cutter, colour (one copy anyway)", 10, 1, 0, false, u"1", false, false, false},
      {"A7", 11, 0, 0, false, u"3", true, true, true},
      {"model 18", 18, 0, 0, false, u"3", true, true, true},
      {"model 18, colour", 18, 1, 0, false, u"1", false, false, true},
      {"model 19, adjustment mode", 19, 2, 0, false, u"1", false, false, true},
      {"model 17, colour, strips", 17, 1, 1, false, u"1", false, false, false},
      {"model 17, colour, label setup print", 17, 1, 0, true, u"1", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    Fill(doc, 1);
    doc.m_layoutMode = c.layoutMode;
    doc.m_sheetEnabled = c.labelSetupPrint ? 1 : 0;
    Run(c.bit, c.printMode, doc, [&](Dlg& d) {
      const bool rowsOpened = c.printMode == 0 && !c.labelSetupPrint;
      EXPECT_EQ(Enabled(d, Dlg::IDC_SELECTED_ROWS), rowsOpened);
      if (rowsOpened) d.ClickButton(Dlg::IDC_SELECTED_ROWS);
      if (Enabled(d, Dlg::IDC_COPIES)) d.TypeText(Dlg::IDC_COPIES, u"3");
      if (c.printMode == 2) d.TypeText(1814, u"0.05");

      d.ClickButton(Dlg::IDC_CF_CARD);
      EXPECT_FALSE(Enabled(d, Dlg::IDC_SELECTED_ROWS));
      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_SELECTED_ROWS), 0);
      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CURRENT_ROW), c.labelSetupPrint ? 0 : 1);
      EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_COPIES), c.copiesTicked);
      EXPECT_EQ(Enabled(d, Dlg::IDC_COPIES), c.copiesEditTicked);
      if (c.printMode == 2) {
        EXPECT_EQ(d.GetDlgItemText(1814), u"0.050");
      }

      d.ClickButton(Dlg::IDC_CF_CARD);
      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CF_CARD), 0);
      EXPECT_EQ(Enabled(d, Dlg::IDC_SELECTED_ROWS), c.rowsCleared);
      EXPECT_EQ(Enabled(d, Dlg::IDC_COPIES), c.copiesEditCleared);
      d.ClickButton(plat::IDCANCEL);
    }, c.labelSetupPrint);
  }
}

// Print with the box ticked: the cut with its frame pass (content 0) is refused on the small
// cutters and for a cut label, the focus on the content; the small cutters print one copy.
TEST_F(CardBox, PrintRefusesTheCutWithItsFrameAndTheSmallCuttersPrintOneCopy) {
  struct Case {
    const char* what;
    int bit, printMode, outputMode, content;
    bool ticked, refused;
    int copies;
  };
  const Case cases[] = {
      {"small cutter, print and cut", 9, 0, 4, 0, true, true, 0},
      {"small cutter, print only", 10, 0, 4, 1, true, false, 1},
      {"small cutter, not ticked", 9, 0, 4, 0, false, false, 3},
      {"A7, cut label", 11, 0, 2, 0, true, true, 0},
      {"A7, print and cut", 11, 0, 4, 0, true, false, 3},
      {"model 12, cut only", 12, 0, 2, 1, true, false, 3},
      {"small cutter, adjustment mode", 9, 2, 4, 0, true, true, 0},
      {"model 18, colour", 18, 1, 4, 0, true, false, 1},
  };
  const std::u16string refusal = plat::ProgramResources().String(43010);
  EXPECT_EQ(refusal, u"\"Cut + Cut-frame\" cannot be output to the CF card.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    Fill(doc, c.outputMode);
    tavik_test::MessageBoxes boxes;
    Dlg* dlg = nullptr;
    const std::intptr_t result = Run(c.bit, c.printMode, doc, [&](Dlg& d) {
      d.Item<plat::ComboBox>(Dlg::IDC_CONTENT)->Choose(c.content);
      if (c.ticked) d.ClickButton(Dlg::IDC_CF_CARD);
      if (Enabled(d, Dlg::IDC_COPIES)) d.TypeText(Dlg::IDC_COPIES, u"3");
      d.ClickButton(plat::IDOK);
      if (!c.refused) return;
      EXPECT_TRUE(d.IsRunning());
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, refusal);
      EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_CONTENT)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    }, false, &dlg);
    EXPECT_EQ(result, c.refused ? plat::IDCANCEL : plat::IDOK);
    if (c.refused) continue;
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dlg->m_bCfCard, c.ticked);
    EXPECT_EQ(dlg->m_nCopies, c.copies);
  }
}

// A cut label: the content change offers the marked rows again, but not while the box is ticked;
// the box is not ticked while the entries cannot be read.
TEST_F(CardBox, TheContentChangeKeepsTheRowsOffWhileTheBoxIsTicked) {
  CTavikDoc doc;
  Fill(doc, 2);
  Run(11, 0, doc, [&](Dlg& d) {
    auto* content = d.Item<plat::ComboBox>(Dlg::IDC_CONTENT);
    EXPECT_EQ(content->GetCurSel(), 0);
    EXPECT_FALSE(Enabled(d, Dlg::IDC_SELECTED_ROWS)) << "a cut with its bordering pass";
    d.ClickButton(Dlg::IDC_CF_CARD);
    content->Choose(1);
    EXPECT_FALSE(Enabled(d, Dlg::IDC_SELECTED_ROWS));
    d.ClickButton(Dlg::IDC_CF_CARD);
    EXPECT_TRUE(Enabled(d, Dlg::IDC_SELECTED_ROWS));
    content->Choose(0);
    EXPECT_FALSE(Enabled(d, Dlg::IDC_SELECTED_ROWS));
    content->Choose(2);
    EXPECT_TRUE(Enabled(d, Dlg::IDC_SELECTED_ROWS));
    // Copies that cannot be read: said, and the box waits for them.
    d.ClickButton(Dlg::IDC_SELECTED_ROWS);
    d.TypeText(Dlg::IDC_COPIES, u"");
    tavik_test::MessageBoxes boxes;
    d.ClickButton(Dlg::IDC_CF_CARD);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CF_CARD), 0);
    EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_SELECTED_ROWS), 1);
    d.ClickButton(plat::IDCANCEL);
  });
}

}  // namespace
