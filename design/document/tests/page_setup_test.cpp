// The page setup of the document over a private printer store: the model a setup settles on
// when the current one has no printer, and what the product label setup dialog's values become
// in the page (length limits per model, strips, direction, label sheet, cut frame, inverse).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tests/objects_fixture.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/printing/tests/printing_test_support.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_types.h"

namespace obj_test {
namespace {

using printing_test::Bit;

class SetupFrame : public FakeFrame {
 public:
  int CalcFitZoom(double lengthMm, double widthMm) const override { return int(lengthMm + widthMm); }
  void ShowColorBar() override { ++colorBarShown; }
  void PostAppExit() override { ++exits; }
  int colorBarShown = 0, exits = 0;
};

class ZoomView : public TestView {
 public:
  void ShowPageAtZoom(int zoom) override { zooms.push_back(zoom); }
  std::vector<int> zooms;
};

// A printer whose driver carries `driver`'s name: any driver serves, the model is told by the name.
void AddPrinterOfDriver(const std::u16string& name, const std::u16string& driver) {
  plat::DriverRecord record;
  record.name = driver;
  record.configFile = plat::FromUtf8(QLK9UI_PATH);
  plat::AddPrinterDriver(record);
  printing_test::AddPrinter(name, driver);
}

class PageSetupTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    store_ = std::make_unique<printing_test::PrinterStoreFolder>();
    printing_test::InstallModels(theApp(), (ModelFlags{1} << 36) - 1);
    theApp().m_messageText = [this](std::uint32_t id, std::u16string, unsigned) {
      messages.push_back(id);
      return plat::IDOK;
    };
    CTavikDoc::SetMainFrame(&frame);
    view.doc = &doc;
    doc.AddView(&view);
    // As after a first document: every setup looks for the printers again.
    theApp().PrintersDiscovered = 1;
    RegisterPageSetupDialog();  // as the application does when it starts
  }
  void TearDown() override {
    doc.RemoveView(&view);
    CTavikDoc::SetMainFrame(nullptr);
    theApp().m_messageText = nullptr;
    theApp().m_hDevMode.reset();
    SetPageSetupDialog(nullptr);
    store_.reset();
    ObjectsTest::TearDown();
  }
  // Runs the setup with `drive` working the dialog (Cancel when it does nothing).
  bool Setup(bool keepPage, const std::function<void(CNewSheetDlg&)>& drive) {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(dynamic_cast<CNewSheetDlg&>(d)); });
    return doc.ApplyPageSetup(keepPage);
  }

  std::unique_ptr<printing_test::PrinterStoreFolder> store_;
  SetupFrame frame;
  ZoomView view;
  CTavikDoc doc;
  std::vector<std::uint32_t> messages;
};

TEST_F(PageSetupTest, AModelWithoutPrinterGivesWayToTheFirstInstalledOne) {
  struct Case {
    const char16_t* driver;
    int bit;
    int outputBefore, widthBefore;
    int output, width, length;
    bool colorBar;
  } cases[] = {
      {u"Kel QLP-W4", 24, 1, 1000, 4, 2000, 20000, true},
      {u"Kel QLP-W4", 24, 2, 1000, 2, 2000, 20000, false},
      {u"Kel VN-1AJ", 19, 2, 2000, 4, 1000, 20000, true},
      {u"Kel QLP-A9", 22, 4, 2000, 4, 1000, 20000, false},
      // The driver names of further models (empty: the model's own name).
      {u"", 25, 1, 1000, 4, 2740, 20000, true},
      {u"", 32, 2, 1000, 2, 2000, 20000, false},
  };
  for (const Case& c : cases) {
    const std::u16string driver = *c.driver ? std::u16string(c.driver) : theApp().GetDriverName(c.bit);
    AddPrinterOfDriver(u"only one", driver);
    theApp().m_modelFlags = Bit(9);  // no printer of this model
    doc.m_outputMode = c.outputBefore;
    doc.m_pageWidth = c.widthBefore;
    doc.m_pageLength = 25000;
    doc.m_layoutMode = 1;
    doc.SetModifiedFlag(false);
    frame.colorBarShown = 0;
    ModelFlags offered = 0;
    EXPECT_TRUE(Setup(true, [&](CNewSheetDlg& d) {
      offered = d.m_nModelFlags;
      d.EndDialog(plat::IDCANCEL);
    }));
    EXPECT_EQ(theApp().m_modelFlags, Bit(c.bit)) << c.bit;
    EXPECT_EQ(offered, Bit(c.bit)) << "the dialog shows the new model";
    EXPECT_EQ(doc.m_outputMode, c.output) << c.bit;
    EXPECT_EQ(doc.m_pageWidth, c.width) << c.bit;
    EXPECT_EQ(doc.m_pageLength, c.length) << c.bit;
    EXPECT_EQ(doc.m_layoutMode, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(frame.colorBarShown > 0, c.colorBar) << c.bit;
    printing_test::DeletePrinter(u"only one");
  }
  // No printer at all: the application is asked to end.
  theApp().m_modelFlags = Bit(9);
  EXPECT_FALSE(Setup(true, [](CNewSheetDlg& d) { d.EndDialog(plat::IDCANCEL); }));
  EXPECT_EQ(messages.back(), CTavikDoc::kMsgNoDriver);
  EXPECT_EQ(frame.exits, 1);
}

TEST_F(PageSetupTest, TheDialogsValuesBecomeThePage) {
  // 2500 mm through the dialog's inches.
  static const int kAsked = CTavikApp::InchToTenthMm(CTavikApp::TenthMmToInch(25000));
  printing_test::AddPrinter(u"K9 one", u"Kel QLP-K9");
  printing_test::AddPrinter(u"K9X one", u"Kel QLP-K9X");
  printing_test::AddPrinter(u"W4 one", u"Kel QLP-W4");
  struct Case {
    int bit;                      // the model chosen in the dialog
    int multiStrip, stripKind;    // the dialog's strip choices
    int layoutMode, stripCount;
    int length, width;
  } cases[] = {
      {23, 0, 0, 0, 2, 20000, 1500},  // 2500 mm on a 2000 mm model
      {34, 1, 0, 1, 2, kAsked, 1500},  // a model of 3000 mm keeps it, and has no width of its own
      {23, 1, 1, 1, 3, 20000, 1500},
      {23, 1, 2, 2, 2, 20000, 1500},  // the offset layout
      {24, 0, 0, 0, 2, 20000, 2000},  // another model: its tape's width
  };
  for (const Case& c : cases) {
    theApp().m_modelFlags = Bit(23);
    doc.m_pageWidth = 1500;  // kept while the model stays
    doc.m_sheetLabelWidth = doc.m_sheetLabelLength = 0;
    EXPECT_TRUE(Setup(true, [&](CNewSheetDlg& d) {
      d.m_nModelFlags = Bit(c.bit);
      d.m_bMultiStrip = c.multiStrip;
      d.m_nStripKind = c.stripKind;
      d.m_fLength = CTavikApp::TenthMmToInch(25000);
      // The dialog's own OK works out the length from the labels; its result is set here.
      d.EndDialog(plat::IDOK);
    }));
    EXPECT_EQ(theApp().m_modelFlags, Bit(c.bit));
    EXPECT_EQ(doc.m_pageLength, c.length) << c.bit;
    EXPECT_EQ(doc.m_pageWidth, c.width) << c.bit;
    EXPECT_EQ(doc.m_layoutMode, c.layoutMode) << c.stripKind;
    EXPECT_EQ(doc.m_stripCount, c.stripCount) << c.stripKind;
    // The label offered to a page without one: 50 x 100 mm, 3 mm corners, its cut frame.
    EXPECT_EQ(doc.m_sheetEnabled, 1);
    EXPECT_EQ(doc.m_sheetLabelWidth, 500);
    EXPECT_EQ(doc.m_sheetLabelLength, 1001);
    EXPECT_EQ(doc.m_sheetCorner, 61);
    EXPECT_EQ(doc.m_labelCutFrameRemoved, 1);
    // The zoom that fits the label: length then width in whole millimetres.
    EXPECT_EQ(doc.m_zoom, 100 + 50);
    EXPECT_EQ(view.zooms.back(), doc.m_zoom);
  }
}

// The length the dialog asks for, held within each model's limits: at least 10 mm, at most 2000 or
// 3000 mm by model (the models whose printer is found again by its driver's name alone).
TEST_F(PageSetupTest, EachModelHoldsTheAskedLengthWithinItsLimits) {
  const std::set<int> upTo2000 = {11, 12, 13, 16, 17, 18, 19, 22, 23, 24, 25, 29};
  for (int bit : {9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 31, 32, 34, 35}) {
    AddPrinterOfDriver(u"model printer", theApp().GetDriverName(bit));
    for (const auto& [askedMm, expected] : {std::pair{3500, upTo2000.count(bit) ? 20000 : 30000},
                                            std::pair{5, 100}}) {
      theApp().m_modelFlags = Bit(bit);
      EXPECT_TRUE(Setup(true, [&](CNewSheetDlg& d) {
        d.m_fLength = CTavikApp::TenthMmToInch(askedMm * 10);
        d.EndDialog(plat::IDOK);
      })) << bit;
      EXPECT_EQ(doc.m_pageLength, expected) << "model " << bit << ", " << askedMm << " mm";
    }
    printing_test::DeletePrinter(u"model printer");
  }
}

// A new label's setup starts on the model's own page and shows the colour bar for the models that
// print in colour only; a model without a page of its own keeps the page and its output mode.
TEST_F(PageSetupTest, ANewLabelShowsTheColourBarForColourModels) {
  struct Case {
    int bit;
    bool colour;
    int width, output;
  } cases[] = {{23, true, 1000, 4}, {9, false, 2000, 2}, {10, false, 2750, 2}, {25, true, 2740, 4}, {20, true, 1234, 1}};
  for (const Case& c : cases) {
    AddPrinterOfDriver(u"model printer", theApp().GetDriverName(c.bit));
    theApp().m_modelFlags = Bit(c.bit);
    doc.m_pageWidth = 1234;
    doc.m_outputMode = 1;
    frame.colorBarShown = 0;
    EXPECT_TRUE(Setup(false, [](CNewSheetDlg& d) { d.EndDialog(plat::IDCANCEL); })) << c.bit;
    EXPECT_EQ(frame.colorBarShown > 0, c.colour) << c.bit;
    EXPECT_EQ(doc.m_pageWidth, c.width) << c.bit;
    EXPECT_EQ(doc.m_outputMode, c.output) << c.bit;
    printing_test::DeletePrinter(u"model printer");
  }
}

// The strip choices the dialog is given, and the colour bar shown when a cut-only label starts
// printing.
TEST_F(PageSetupTest, StripChoicesAndTheColourBarOfALabelThatStartsPrinting) {
  printing_test::AddPrinter(u"K9 one", u"Kel QLP-K9");
  struct Case {
    int layoutMode, stripCount, stripKind;
  } strips[] = {{0, 3, 0}, {1, 3, 1}, {1, 2, 0}, {2, 2, 2}};
  for (const Case& c : strips) {
    theApp().m_modelFlags = Bit(23);
    doc.m_layoutMode = c.layoutMode;
    doc.m_stripCount = c.stripCount;
    int offered = -1;
    Setup(true, [&](CNewSheetDlg& d) {
      offered = d.m_nStripKind;
      d.EndDialog(plat::IDCANCEL);
    });
    EXPECT_EQ(offered, c.stripKind) << c.layoutMode << "/" << c.stripCount;
  }
  for (const auto& [before, after, shown] : {std::tuple{2, 4, true}, std::tuple{2, 1, true}, std::tuple{1, 4, false},
                                             std::tuple{4, 2, false}}) {
    theApp().m_modelFlags = Bit(23);
    doc.m_outputMode = before;
    frame.colorBarShown = 0;
    EXPECT_TRUE(Setup(true, [&, after = after](CNewSheetDlg& d) {
      d.m_nOutputMode = after;
      d.EndDialog(plat::IDOK);
    }));
    EXPECT_EQ(doc.m_outputMode, after);
    EXPECT_EQ(frame.colorBarShown > 0, shown) << before << " to " << after;
  }
}

TEST_F(PageSetupTest, CancelKeepsThePageAndTheModelsPrinterMustBeFoundOnOk) {
  printing_test::AddPrinter(u"K9 one", u"Kel QLP-K9");
  theApp().m_modelFlags = Bit(23);
  doc.m_pageLength = 4321;
  doc.m_orientation = 1;
  doc.m_sheetLabelWidth = 300;
  doc.m_sheetLabelLength = 200;
  doc.m_sheetCorner = 40;
  EXPECT_TRUE(Setup(true, [](CNewSheetDlg& d) {
    EXPECT_EQ(d.m_nDirection, 0) << "orientation 1: the label's width across";
    EXPECT_DOUBLE_EQ(d.m_dLabelWidth, 1.18);
    EXPECT_DOUBLE_EQ(d.m_dRadius, 0.08);
    d.EndDialog(plat::IDCANCEL);
  }));
  EXPECT_EQ(doc.m_pageLength, 4321);
  EXPECT_EQ(doc.m_sheetEnabled, 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(view.zooms.size(), 1u) << "the view shows the page after a cancel too";

  // A model chosen whose printer is not there: message, exit, nothing taken.
  EXPECT_FALSE(Setup(true, [](CNewSheetDlg& d) {
    d.m_nModelFlags = Bit(24);
    d.EndDialog(plat::IDOK);
  }));
  EXPECT_EQ(messages.back(), CTavikDoc::kMsgSetupPrinterMissing);
  EXPECT_EQ(frame.exits, 1);
  EXPECT_EQ(doc.m_pageLength, 4321);
  EXPECT_EQ(view.zooms.size(), 1u);
}

}  // namespace
}  // namespace obj_test
