// Print preview, the data position previews and label setup print in the running program,
// printed through the print dialog, the model's store printer, its real graphics driver and the
// TCP/IP port monitor to a listener on 127.0.0.1: each page the printer gets is dot for dot the
// page the preview showed, the sheet pages hold their labels where the sheet's grid puts them,
// each database row's copy shows that row where it lies, and the design is back byte for byte
// (with its undo history) when the preview prints or closes.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/printing/print_progress_dlg.h"
#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/database/csv_dlg.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/document/draw_rect.h"
#include "design/linetext/draw_line_text.h"
#include "design/picture/draw_image_obj.h"
#include "design/shapes/draw_arrow.h"
#include "design/table/draw_table.h"
#include "design/text/text_options.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/numbering/numbering_dlg.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/printing/dialogs/label_print_dialogs.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/print_preview_view.h"
#include "design/view/tavik_view.h"
#include "design/wiremarking/wrap_around.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/command_target.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
using Preview = CTavikPreviewView;
constexpr unsigned kSerialNumbering = 32907;  // Serial Numbering of the selected object

// The window's picture in the build's screens folder.
void SaveScreen(const plat::Window& window, const std::string& name) {
  const std::filesystem::path folder(TAVIK_SCREEN_DIR);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(window.SaveImage(folder / (name + ".png")));
}

// The printed page against the preview's: the same dot wherever the preview has a pixel, nothing
// printed beyond it. The printer's rows run along the tape: a page whose length runs across the
// preview (orientation 2) reaches it turned, the preview's columns its rows, bottom up. Returns
// the dots printed.
std::size_t ExpectSameDots(const pcltest::RasterPage& printed, const plat::Bitmap& shown, int orientation) {
  const bool turned = orientation == 2;
  const int rows = turned ? shown.Width() : shown.Height(), across = turned ? shown.Height() : shown.Width();
  EXPECT_GE(int(printed.rows.size()), rows);
  std::size_t dots = 0, differ = 0;
  for (std::size_t r = 0; r < printed.rows.size(); ++r) {
    const auto& row = printed.rows[r];
    for (int d = 0; d < int(row.size()) * 8; ++d) {
      const bool got = Dot(row, d);
      bool want = false;
      if (int(r) < rows && d < across) {
        const int x = turned ? int(r) : d, y = turned ? across - 1 - d : int(r);
        want = (shown.GetPixel(x, y) & 0xFFFFFF) == 0;
      }
      dots += got;
      differ += got != want;
    }
  }
  EXPECT_EQ(differ, 0u);
  return dots;
}

class LabelPrintProgram : public ListenedK9Program {
 protected:
  LabelPrintProgram() : ListenedK9Program("label_print_program") {}
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    frame().UpdateCommand(ui);
    return ui.enabled();
  }
  // `data` connected through the ribbon's Connect, its file dialog answered with it; the record
  // grid, null when none opened.
  CCsvDlg* ConnectDataFile(const std::filesystem::path& data) {
    plat::ScopedCommonDialogHooks dialogs{{.file = [&](const plat::FileDialogRequest&) {
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(data)}, 1};
                                           },
                                           .folder = nullptr,
                                           .color = nullptr}};
    EXPECT_TRUE(ChooseFromRibbon(frame(), ID_DB_MENU, ID_DB_CONNECT));
    app->PumpMessages();
    return view().GetRecordGrid();
  }
  CFrame* AddRect(plat::Rect r) {
    auto rect = std::make_unique<CDrawRect>(r);
    rect->m_nShapeKind = CDrawRect::kRectangle;
    rect->m_nOutputMode = 1;
    return doc().AddObject(std::move(rect));
  }
  // A print-only portrait label sheet of 2 columns and 3 rows of 30 x 20 mm labels, 2 mm apart.
  CTavikDoc& TwoByThreeSheet() {
    CTavikDoc& d = doc();
    d.m_orientation = 1;
    d.m_sheetEnabled = 1;
    d.m_sheetLabelWidth = 300;
    d.m_sheetLabelLength = 200;
    d.m_sheetGapWidth = 20;
    d.m_sheetGapLength = 20;
    d.m_sheetCountLength = 2;  // columns
    d.m_sheetCountWidth = 3;   // rows
    d.m_outputMode = 1;
    return d;
  }
  // The document as its file holds it.
  std::vector<char> Saved(const std::string& name) {
    const auto path = store.folder() / (name + ".lpb");
    doc().SaveToFile(path);
    return ReadBytes(path);
  }
  std::vector<std::uint8_t> Job(std::size_t index) {
    EXPECT_TRUE(listener.WaitForEnded(index + 1, 20s));
    const auto connections = listener.connections();
    return connections.size() > index ? connections[index].data : std::vector<std::uint8_t>{};
  }
};

// Print Preview shows the label as the printer gets it; its Print prints through the print
// dialog, and the document is what it was.
TEST_F(LabelPrintProgram, PrintPreviewShowsWhatThePrinterGets) {
  AddRect({50, 40, 300, 160});
  AddRect({400, 60, 420, 380});
  doc().m_outputMode = 1;
  doc().m_orientation = 2;  // the page's length across the screen: the printer gets it turned
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW));
  // A first print lets the print dialog fit the page to the label, as a print does.
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  Job(0);
  const auto before = Saved("before");
  std::vector<unsigned> shown;
  plat::Bitmap previewed;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      shown.push_back(d.templateId());
      if (auto* preview = dynamic_cast<Preview*>(&d)) {
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed = preview->Pages()[0].Clone();
        EXPECT_EQ(d.GetDlgItemText(Preview::IDC_PREVIEW_PAGE_NUMBER), u"Page 1");
        EXPECT_FALSE(d.GetDlgItem(Preview::ID_PREVIEW_NEXT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(Preview::IDC_PREVIEW_COLORFUL_PRINT)->IsWindowEnabled()) << "one ink";
        EXPECT_EQ(d.LayoutProblems(), std::vector<std::string>{});
        SaveScreen(d, "print_preview");
        d.ClickButton(Preview::ID_PREVIEW_PRINT);
      } else {
        d.ClickButton(plat::IDOK);  // the print dialog
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{Preview::IDD_PREVIEW_BAR, CTavikNewPrnDlg::IDD}));
  ASSERT_TRUE(previewed);
  const auto pages = Decode(Job(1)).pages;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(ExpectSameDots(pages[0], previewed, doc().m_orientation), 100u);
  EXPECT_EQ(Saved("after"), before);
}

// A product label as users make them (a title, small text of every kind, a linked text showing
// the data file's row, a CODE128 symbol with its readable line, a QR code, a table, a picture
// with transparency and one without, an arrow and a frame) with the program's own text options: File > Print and Print Preview's Print
// both give the printer, dot for dot, the page the preview shows, small text and symbols and all,
// and the printed symbols scan as their data.
TEST_F(LabelPrintProgram, AProductLabelPrintsWhatThePreviewShows) {
  ASSERT_EQ(g_bTextOutput, 1) << "small text goes as device text on a fresh installation";
  ASSERT_EQ(g_nTextLimitSize, 70);
  const auto data = store.folder() / "products.csv";
  std::ofstream(data) << "Product,Lot\nWild flower honey,L-2207\nHeather honey,L-3110\n";
  CCsvDlg* grid = ConnectDataFile(data);
  ASSERT_NE(grid, nullptr);
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_outputMode = 1;
  // The linked text of the product's name, added from the record grid as a user adds it.
  grid->m_grid.SetRow(1);
  grid->m_grid.SetCol(2);
  grid->m_grid.SetRowSel(1);
  grid->m_grid.SetColSel(2);
  grid->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
  ASSERT_EQ(d.GetObjects().size(), 1u);
  auto* linked = dynamic_cast<CDrawMergeText*>(d.GetObjects()[0].get());
  ASSERT_NE(linked, nullptr);
  linked->m_strFaceName = u"Liberation Sans";
  linked->m_nCharHeight = 30;
  linked->m_bFixedSize = 1;
  linked->RecalcLayout();
  linked->Offset(60 - linked->m_rcPosition.Normalized().left, 120 - linked->m_rcPosition.Normalized().top);
  ASSERT_EQ(linked->m_strText, u"Wild flower honey");
  auto text = [&](plat::Rect r, const std::u16string& s, const char16_t* face) {
    auto t = std::make_unique<CDrawText>(r);
    t->m_strFaceName = face;
    t->SetText(s);
    // As the text dialog leaves a new box: natural width and spacing, the frame following the text.
    t->m_nWidthRatio = 100;
    t->m_dPitch = 0;
    t->AdjustFrameToText();
    t->m_nOutputMode = 1;
    t->m_nColorIndex = 1;
    d.AddObject(std::move(t));
  };
  text({60, 50, 480, 100}, u"ORGANIC HONEY", u"Liberation Sans");                    // 5 mm title
  text({60, 180, 400, 200}, u"Net 250 g - store cool and dry", u"Liberation Serif");  // 2 mm
  auto line = std::make_unique<CDrawLineText>(plat::Rect{60, 220, 360, 250});
  line->m_strFaceName = u"Liberation Sans";
  line->m_strText = u"Best before 12/2027";
  line->m_nCharCount = std::int16_t(line->m_strText.size());
  line->m_rcLayout = line->m_rcBase;
  line->m_nCharHeight = 30;
  line->m_nOutputMode = 1;
  d.AddObject(std::move(line));
  auto framed = std::make_unique<CDrawFrameText>(plat::Rect{60, 270, 400, 350});
  framed->m_strFaceName = u"Liberation Sans";
  framed->m_strText = u"KEEP DRY";
  framed->m_nTextLength = 8;
  framed->m_nCharHeight = 35;
  framed->m_dBorderWidth = 8.0;
  framed->m_nFrameColor = 1;
  framed->m_nOutputMode = 1;
  d.AddObject(std::move(framed));
  auto bars = std::make_unique<CDrawBarCode>(plat::Rect{60, 380, 460, 560});
  bars->BarCodeType = kBarCode128;
  bars->m_nOutputMode = 1;
  bars->ModuleSizeIndex = 0;  // the narrowest bars: the symbol and its margins end before the QR code
  bars->SetData(u"4006381333931");
  const CFrame* code128 = d.AddObject(std::move(bars));
  auto qr = std::make_unique<CDrawBarCode>(plat::Rect{520, 380, 700, 560});
  qr->BarCodeType = kBarQr;
  qr->m_nOutputMode = 1;
  qr->SetData(u"https://example.org/honey/L-2207");
  const CFrame* qrCode = d.AddObject(std::move(qr));
  auto table = std::make_unique<CDrawTable>(plat::Rect{60, 600, 560, 760});
  table->m_nOutputMode = 1;
  table->CreateGrid(2, 2, 2, 2, 10, 10, table->m_rcBase, table->m_rcBase);
  table->UpdateCells();
  const char16_t* cells[] = {u"Energy", u"1390 kJ", u"Sugars", u"82 g"};
  for (std::size_t k = 0; k < table->m_lstCells.size() && k < 4; ++k) {
    auto& cell = table->m_lstCells[k];
    cell->m_pText->m_strFaceName = u"Liberation Sans";
    cell->m_pText->SetText(cells[k]);
    cell->m_nCharHeight = 25;
    cell->LayoutText();
  }
  d.AddObject(std::move(table));
  auto picture = std::make_unique<CDrawImageObj>(plat::Rect{0, 0, 150, 100});
  ASSERT_EQ(picture->LoadImageFile(TAVIK_SOURCE_DIR "/design/picture/tests/data/ring.png"), 1);
  picture->m_nOutputMode = 1;
  picture->Offset(800, 40);
  d.AddObject(std::move(picture));
  // A picture without transparency prints from the pixels its object keeps for the screen.
  auto checks = std::make_unique<CDrawImageObj>(plat::Rect{0, 0, 150, 100});
  ASSERT_EQ(checks->LoadImageFile(TAVIK_SOURCE_DIR "/design/picture/tests/data/checks.png"), 1);
  ASSERT_TRUE(checks->DecodedPicture() != nullptr && checks->DecodedPicture()->opaquePixels.IsFrozen());
  checks->m_nOutputMode = 1;
  checks->Offset(800, 200);
  d.AddObject(std::move(checks));
  auto arrow = std::make_unique<CDrawArrow>(plat::Rect{600, 620, 760, 700});
  arrow->m_nKind = CDrawArrow::kRight;
  arrow->m_nOutputMode = 1;
  d.AddObject(std::move(arrow));
  auto border = std::make_unique<CDrawRect>(plat::Rect{30, 20, 970, 790});
  border->m_nShapeKind = CDrawRect::kRectangle;
  border->m_nOutputMode = 1;
  border->m_nLineWidth = 10;
  d.AddObject(std::move(border));

  // The ribbon's Print, and the print dialog's OK clicked: the dialog fits the page to the label as
  // a print does.
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) { ClickControl(dlg.GetDlgItem(plat::IDOK)); });
    EXPECT_FALSE(ClickRibbon(frame(), ID_FILE_PRINT)) << "Print is a button, not a menu";
  }
  const ReceivedJob printedJob = Decode(Job(0));
  const auto& printed = printedJob.pages;
  plat::Bitmap previewed;
  // The ribbon's Print Preview, then the preview's Print and the print dialog's OK clicked.
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed = preview->Pages()[0].Clone();
        SaveScreen(dlg, "product_label_preview");
        ClickControl(dlg.GetDlgItem(Preview::ID_PREVIEW_PRINT));
      } else {
        ClickControl(dlg.GetDlgItem(plat::IDOK));
      }
    });
    EXPECT_FALSE(ClickRibbon(frame(), ID_FILE_PRINT_PREVIEW)) << "Print Preview is a button, not a menu";
  }
  ASSERT_TRUE(previewed);
  const auto fromPreview = Decode(Job(1)).pages;
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(fromPreview.size(), 1u);
  const std::size_t dots = ExpectSameDots(fromPreview[0], previewed, 1);
  EXPECT_EQ(ExpectSameDots(printed[0], previewed, 1), dots);
  // Every small text left its dots where the preview has them: the 2 mm line among them.
  const PrintablePage page{previewed.Width(), previewed.Height(), d.m_pageWidth, d.m_pageLength};
  std::size_t small = 0;
  for (int y = page.Y(180); y < page.Y(200); ++y)
    for (int x = page.X(60); x < page.X(400); ++x) small += Dot(fromPreview[0].rows[std::size_t(y)], x);
  EXPECT_GT(small, 300u);
  // The checks printed, half of their square black.
  std::size_t checked = 0, area = 0;
  for (int y = page.Y(200); y < page.Y(232); ++y)
    for (int x = page.X(800); x < page.X(848); ++x, ++area) checked += Dot(fromPreview[0].rows[std::size_t(y)], x);
  EXPECT_NEAR(double(checked) / double(area), 0.5, 0.05);
  // The printed symbols read back as their data.
  const barcode_test::GrayImage image = PrintedImage(printedJob);
  const auto read = [&](const CFrame* symbol) {
    const plat::Rect r = symbol->m_rcPosition.Normalized();
    return barcode_test::ReadWithZxing(
        barcode_test::Crop(image, page.X(r.left) - 20, page.Y(r.top) - 20, page.X(r.right) - page.X(r.left) + 40,
                           page.Y(r.bottom) - page.Y(r.top) + 40));
  };
  EXPECT_LT(code128->m_rcPosition.Normalized().right, qrCode->m_rcPosition.Normalized().left);
  EXPECT_EQ(read(code128), std::vector<std::string>{"4006381333931"});
  EXPECT_EQ(read(qrCode), std::vector<std::string>{"https://example.org/honey/L-2207"});
  EXPECT_TRUE(messages.ids.empty()) << messages.ids.front();
}

// Auto Copy of a label sheet: 7 labels on a sheet of 2 x 3 in full sheet pages. The preview
// pages through both sheet pages; Print prints both, each as the preview showed it, with its
// labels on the sheet's grid; the design and its undo history come back.
TEST_F(LabelPrintProgram, AutoCopyPrintsEverySheetPageAsPreviewed) {
  CTavikDoc& d = TwoByThreeSheet();
  // The design: one frame inside the first label, put there by a command so it can be undone.
  view().BeginUndoStep();
  AddRect({40, 40, 260, 160});
  view().EndUndoStep(true);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_LABEL_MENU));
  EXPECT_TRUE(Enabled(ID_FILE_LABEL_PRINT_COPY_LABEL));
  EXPECT_FALSE(Enabled(ID_FILE_LABEL_PRINT_NUMBERING)) << "nothing to number";
  EXPECT_FALSE(Enabled(ID_FILE_LABEL_PRINT_RECORD)) << "no database";
  const auto before = Saved("before");
  const bool couldUndo = d.OnUpdateEditUndo();

  std::vector<unsigned> shown;
  std::vector<plat::Bitmap> previewed;
  std::vector<std::size_t> labelsOnPage;
  int pageWidth = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        EXPECT_EQ(dlg.IsDlgButtonChecked(CLabelPrintSettingDlg::IDC_LAYOUT_PAGES), 1);
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_LABELS, u"7");
        dlg.ClickButton(plat::IDOK);
      } else if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        pageWidth = d.m_pageWidth;
        EXPECT_EQ(d.m_pageLength, 3 * 200 + 2 * 20 + 20);
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed.push_back(preview->Pages()[0].Clone());
        labelsOnPage.push_back(d.GetObjects().size());
        EXPECT_FALSE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_PREV)->IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(Preview::ID_PREVIEW_NUMPAGE)->IsWindowEnabled());
        SaveScreen(dlg, "label_setup_preview");
        dlg.ClickButton(ID_FILE_LABEL_PREVIEW_NEXT);
        EXPECT_EQ(dlg.GetDlgItemText(Preview::IDC_PREVIEW_PAGE_NUMBER), u"Page 2");
        EXPECT_FALSE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT)->IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_PREV)->IsWindowEnabled());
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed.push_back(preview->Pages()[0].Clone());
        labelsOnPage.push_back(d.GetObjects().size());
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_PRINT);
      } else {
        dlg.ClickButton(plat::IDOK);  // the print dialog
      }
    });
    // The progress window's page text as the jobs' pumps let it show: each sheet page's number.
    std::vector<std::u16string> pageTexts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (CMyPrintingDialog* progress = view().m_pPrintingDlg) {
        const std::u16string text = progress->GetDlgItemText(CMyPrintingDialog::IDC_PAGE);
        if (!text.empty() && (pageTexts.empty() || pageTexts.back() != text)) pageTexts.push_back(text);
      }
    });
    watch.start(0);
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_LABEL_PRINT_COPY_LABEL);
    watch.stop();
    EXPECT_EQ(pageTexts, (std::vector<std::u16string>{u"Page 1", u"Page 2"}));
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CLabelPrintSettingDlg::IDD, Preview::IDD_PREVIEW_LABEL, CTavikNewPrnDlg::IDD}));
  EXPECT_EQ(labelsOnPage, (std::vector<std::size_t>{6, 1}));
  ASSERT_EQ(previewed.size(), 2u);
  ASSERT_GT(pageWidth, 0);
  for (std::size_t page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const auto pages = Decode(Job(page)).pages;
    ASSERT_EQ(pages.size(), 1u);
    ExpectSameDots(pages[0], previewed[page], 1);
    // The left edge of each label's frame where the grid puts it: 32 mm apart across, 22 mm down.
    const plat::Bitmap& p = previewed[page];
    const auto at = [&](int x, int y) {
      const int px = int(std::lround(double(x) * p.Width() / pageWidth));
      const int py = int(std::lround(double(y) * p.Height() / 660));
      return Dot(pages[0].rows[std::size_t(py)], px);
    };
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) {
        const bool placed = page == 0 || (r == 0 && c == 0);
        EXPECT_EQ(at(40 + c * 320, 100 + r * 220), placed) << "label at column " << c << " row " << r;
      }
  }
  EXPECT_EQ(listener.connections().size(), 2u);
  EXPECT_EQ(Saved("after"), before);
  EXPECT_EQ(d.OnUpdateEditUndo(), couldUndo) << "the undo history is kept";
  EXPECT_EQ(d.m_sheetCountWidth, 3);
}

// Auto Copy of a label of two inks, printed from the preview by ink: every sheet page is a job
// of its own with a page per ink; each job's ink pages together are the sheet page the preview
// showed dot for dot, the black frame's dots on the first and the red frame's on the second.
TEST_F(LabelPrintProgram, ColourPrintPrintsEverySheetPageByInk) {
  CTavikDoc& d = TwoByThreeSheet();
  view().BeginUndoStep();
  AddRect({40, 40, 140, 160});
  AddRect({160, 40, 260, 160})->m_nColorIndex = 2;  // red
  view().EndUndoStep(true);
  const auto before = Saved("before");

  std::vector<plat::Bitmap> previewed;
  int pageWidth = 0;
  bool copiesFixed = false;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_LABELS, u"7");
        dlg.ClickButton(plat::IDOK);
      } else if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        pageWidth = d.m_pageWidth;
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed.push_back(preview->Pages()[0].Clone());
        dlg.ClickButton(ID_FILE_LABEL_PREVIEW_NEXT);
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed.push_back(preview->Pages()[0].Clone());
        ASSERT_TRUE(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_COLORFUL_PRINT)->IsWindowEnabled());
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_COLORFUL_PRINT);
      } else {
        EXPECT_EQ(dlg.GetWindowText(), u"Color print");
        // A label setup print makes its copies itself.
        copiesFixed = !dlg.GetDlgItem(CTavikNewPrnDlg::IDC_COPIES)->IsWindowEnabled();
        dlg.ClickButton(plat::IDOK);
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_LABEL_PRINT_COPY_LABEL);
  }
  EXPECT_TRUE(copiesFixed);
  ASSERT_EQ(previewed.size(), 2u);
  ASSERT_GT(pageWidth, 0);
  for (std::size_t page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const auto inks = Decode(Job(page)).pages;
    ASSERT_EQ(inks.size(), 2u) << "black, then red";
    // The ink pages side by side make up the sheet page, and share no dot.
    pcltest::RasterPage both = inks[0];
    both.rows.resize(std::max(inks[0].rows.size(), inks[1].rows.size()));
    for (std::size_t r = 0; r < inks[1].rows.size(); ++r) {
      auto& row = both.rows[r];
      row.resize(std::max(row.size(), inks[1].rows[r].size()));
      for (std::size_t b = 0; b < inks[1].rows[r].size(); ++b) {
        const std::uint8_t black = r < inks[0].rows.size() && b < inks[0].rows[r].size() ? inks[0].rows[r][b] : 0;
        EXPECT_EQ(black & inks[1].rows[r][b], 0) << "row " << r;
        row[b] |= inks[1].rows[r][b];
      }
    }
    EXPECT_GT(ExpectSameDots(both, previewed[page], 1), 100u);
    // Each label where the sheet's grid puts it: its black frame's left edge on the first ink
    // page, its red frame's on the second.
    const plat::Bitmap& p = previewed[page];
    const auto at = [&](const pcltest::RasterPage& ink, int x, int y) {
      const int px = int(std::lround(double(x) * p.Width() / pageWidth));
      const int py = int(std::lround(double(y) * p.Height() / 660));
      return Dot(ink.rows[std::size_t(py)], px);
    };
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) {
        const bool placed = page == 0 || (r == 0 && c == 0);
        const int x = c * 320, y = 100 + r * 220;
        EXPECT_EQ(at(inks[0], 40 + x, y), placed) << "black at column " << c << " row " << r;
        EXPECT_FALSE(at(inks[1], 40 + x, y));
        EXPECT_EQ(at(inks[1], 160 + x, y), placed) << "red at column " << c << " row " << r;
        EXPECT_FALSE(at(inks[0], 160 + x, y));
      }
  }
  EXPECT_EQ(listener.connections().size(), 2u);
  EXPECT_EQ(Saved("after"), before);
  EXPECT_EQ(theApp().m_printMode, 0);
}

// A label longer than the model prints: the message with the model's maximum in inches; Close
// gives the design back. With the sheet flag off every label setup print is greyed.
TEST_F(LabelPrintProgram, TooLongLabelsAreToldAndCloseRestores) {
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_sheetEnabled = 1;
  d.m_sheetLabelWidth = 300;
  d.m_sheetLabelLength = 25000;
  d.m_sheetCountLength = 2;
  d.m_sheetCountWidth = 1;
  AddRect({40, 40, 260, 160});
  const auto before = Saved("before");
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        dlg.ClickButton(CLabelPrintSettingDlg::IDC_LAYOUT_ONE_PAGE);
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_LABELS, u"2");
        dlg.ClickButton(plat::IDOK);
      } else {
        EXPECT_EQ(d.GetObjects().size(), 2u);
        EXPECT_EQ(d.m_pageLength, 20000) << "capped at the model's 2000 mm";
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_CLOSE);
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_LABEL_PRINT_COPY_LABEL);
  }
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_EQ(messages.texts.back(), u"The length exceeds 78.74 inch. Adjust it to within 78.74 inch.");
  EXPECT_EQ(Saved("after"), before);
  EXPECT_TRUE(listener.connections().empty());

  d.m_sheetEnabled = 0;
  for (unsigned id : {ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_NUMBERING, ID_FILE_LABEL_PRINT_COPY_LABEL,
                      ID_FILE_LABEL_PRINT_RECORD})
    EXPECT_FALSE(Enabled(id)) << id;
}

// Database Auto Copy of a label sheet: a linked text becomes one label per record of the scope,
// each keeping its record's value as plain text, in the sheet's order; the record row and the
// grid's current row are back afterwards, and so is the design.
TEST_F(LabelPrintProgram, DatabaseAutoCopyMakesALabelPerRecord) {
  const auto data = store.folder() / "lots.csv";
  std::ofstream(data) << "Lot\nL-1\nL-2\nL-3\nL-4\nL-5\nL-6\n";
  CCsvDlg* grid = ConnectDataFile(data);
  ASSERT_NE(grid, nullptr);
  CTavikDoc& d = TwoByThreeSheet();
  EXPECT_FALSE(Enabled(ID_FILE_LABEL_PRINT_RECORD)) << "nothing linked yet";
  grid->m_grid.GridSelect(1, 2, 1, 2);
  grid->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
  ASSERT_EQ(d.GetObjects().size(), 1u);
  auto* linked = dynamic_cast<CDrawMergeText*>(d.GetObjects()[0].get());
  ASSERT_NE(linked, nullptr);
  linked->Offset(20 - linked->m_rcPosition.Normalized().left, 20 - linked->m_rcPosition.Normalized().top);
  EXPECT_TRUE(Enabled(ID_FILE_LABEL_PRINT_RECORD));
  // The user stands on record 3 and marks records 2 and 5 alone.
  grid->GetGridControl()->ClickCell(3, 2);
  app->PumpMessages();
  ASSERT_EQ(d.m_recordRow, 3);
  grid->MarkRow(false, 0);
  grid->MarkRow(true, 2);
  grid->MarkRow(true, 5);
  ASSERT_EQ(grid->CountMarkedRows(), 2);
  const auto before = Saved("before");

  struct Case {
    bool markedOnly;
    int copies;
    std::vector<std::vector<std::u16string>> pages;  // each page's labels in the sheet's order
  } cases[] = {
      {true, 1, {{u"L-2", u"L-5"}}},
      {false, 2, {{u"L-1", u"L-1", u"L-2", u"L-2", u"L-3", u"L-3"},
                  {u"L-4", u"L-4", u"L-5", u"L-5", u"L-6", u"L-6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markedOnly);
    std::vector<std::vector<std::u16string>> pages;
    std::vector<std::vector<plat::Point>> corners;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
        if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
          EXPECT_EQ(dlg.GetWindowText(), u"Database Settings");
          EXPECT_TRUE(dlg.GetDlgItem(CLabelPrintSettingDlg::IDC_MARKED_FIELDS)->IsWindowEnabled());
          plat::test::PressAt(dlg.GetDlgItem(c.markedOnly ? CLabelPrintSettingDlg::IDC_MARKED_FIELDS : CLabelPrintSettingDlg::IDC_ALL_FIELDS)->widget());
          dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_DB_COPIES, std::u16string(1, char16_t(u'0' + c.copies)));
          plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
        } else if (dynamic_cast<Preview*>(&dlg) != nullptr) {
          for (std::size_t page = 0; page < c.pages.size(); ++page) {
            if (page > 0) ClickControl(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT));
            pages.emplace_back();
            corners.emplace_back();
            for (const auto& o : d.GetObjects()) {
              const auto* t = dynamic_cast<const CDrawMergeText*>(o.get());
              ASSERT_NE(t, nullptr);
              EXPECT_FALSE(HasLinkedField(t)) << "a label keeps its record's value";
              pages.back().push_back(t->m_strText);
              corners.back().push_back(o->m_rcPosition.Normalized().TopLeft());
            }
          }
          ClickControl(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_CLOSE));
        }
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_RECORD));
    }
    EXPECT_EQ(pages, c.pages);
    ASSERT_FALSE(corners.empty());
    ASSERT_GE(corners[0].size(), 2u);
    EXPECT_EQ(corners[0][0], (plat::Point{20, 20}));
    EXPECT_EQ(corners[0][1], (plat::Point{340, 20})) << "the next label across the sheet";
    EXPECT_EQ(d.m_recordRow, 3);
    EXPECT_EQ(grid->m_grid.GetRow(), 3);
    EXPECT_EQ(Saved("after"), before);
    EXPECT_EQ(linked->m_strText, u"L-3");
  }
  EXPECT_TRUE(listener.connections().empty());
}

// A one-page layout longer than the model prints is split into sheet pages of as many label rows
// as fit; the preview pages through them, and closing it gives the sheet its rows back. A label
// that would lie beyond the editing area is told and left off its page.
TEST_F(LabelPrintProgram, ATooLongOnePageLayoutIsSplitAndLabelsBeyondTheAreaAreTold) {
  CTavikDoc& d = TwoByThreeSheet();
  AddRect({40, 40, 260, 160});
  const auto before = Saved("before");
  struct Seen {
    int rows, pageLength;
    std::size_t labels;
  };
  std::vector<Seen> seen;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        plat::test::PressAt(dlg.GetDlgItem(CLabelPrintSettingDlg::IDC_LAYOUT_ONE_PAGE)->widget());
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_LABELS, u"200");
        plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
      } else if (dynamic_cast<Preview*>(&dlg) != nullptr) {
        seen.push_back({d.m_sheetCountWidth, d.m_pageLength, d.GetObjects().size()});
        EXPECT_TRUE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT)->IsWindowEnabled());
        ClickControl(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT));
        seen.push_back({d.m_sheetCountWidth, d.m_pageLength, d.GetObjects().size()});
        EXPECT_FALSE(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT)->IsWindowEnabled());
        ClickControl(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_CLOSE));
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_COPY_LABEL));
  }
  // 100 rows of 20 mm labels 2 mm apart would be 2198 mm: pages of 91 rows (2000 mm at most), then 9.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rows, 91);
  EXPECT_EQ(seen[0].pageLength, 20000);
  EXPECT_EQ(seen[0].labels, 182u);
  EXPECT_EQ(seen[1].rows, 91);
  EXPECT_EQ(seen[1].pageLength, 9 * 200 + 8 * 20 + 20);
  EXPECT_EQ(seen[1].labels, 18u);
  EXPECT_TRUE(messages.texts.empty()) << "split, the layout fits";
  EXPECT_EQ(d.m_sheetCountWidth, 3);
  EXPECT_EQ(Saved("after"), before);

  // Labels 319 mm wide: the second across would end past the editing area.
  d.m_sheetLabelWidth = 31900;
  d.m_sheetCountWidth = 1;
  std::size_t labels = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_LABELS, u"2");
        plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
      } else {
        labels = d.GetObjects().size();
        ClickControl(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_CLOSE));
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_COPY_LABEL));
  }
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"The serial number auto copy size is larger than the tape editing area."});
  EXPECT_EQ(labels, 1u);
  EXPECT_EQ(d.GetObjects().size(), 1u);
}

// Data position preview of automatic copies: only for one selected object; the preview shows
// the copies, and closing it leaves the document as it was.
TEST_F(LabelPrintProgram, DataPositionPreviewShowsTheCopiesAndLeavesTheDocument) {
  CFrame* first = AddRect({40, 40, 260, 160});
  CFrame* second = AddRect({300, 40, 400, 160});
  view().Select(first, false, false);
  view().Select(second, true, false);
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_COPY_LABEL)) << "two selected";
  view().Select(first, false, false);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW_COPY_LABEL));
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW_MENU));
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_NUMBERING)) << "a frame has nothing to number";
  doc().m_layoutMode = 2;
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_COPY_LABEL)) << "two columns";
  doc().m_layoutMode = 0;
  const auto before = Saved("before");
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (dlg.templateId() == CPlaceCopyDlg::IDD) {
        dlg.SetDlgItemText(CPlaceCopyDlg::IDC_COPIES, u"3");
        dlg.ClickButton(plat::IDOK);
      } else {
        // The second object stays; the selected one is three copies side by side.
        EXPECT_EQ(doc().GetObjects().size(), 4u);
        ASSERT_FALSE(static_cast<Preview&>(dlg).Pages().empty());
        dlg.ClickButton(Preview::ID_PREVIEW_CLOSE);
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT_PREVIEW_COPY_LABEL);
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CPlaceCopyDlg::IDD, Preview::IDD_PREVIEW_RECORD}));
  EXPECT_EQ(Saved("after"), before);
  EXPECT_TRUE(listener.connections().empty());
}

// Data position preview of serial numbers: offered for one text alone on a page that is not two
// columns; the numbering dialog opens with a run of 2, the preview shows the numbered copies
// beside the rest of the label, and closing it leaves the document as it was.
TEST_F(LabelPrintProgram, DataPositionPreviewOfSerialNumbersShowsTheNumberedCopies) {
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_outputMode = 1;
  auto text = std::make_unique<CDrawText>(plat::Rect{200, 150, 420, 210});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"No.7");
  CFrame* numbered = d.AddObject(std::move(text));
  CFrame* frameBelow = AddRect({40, 600, 300, 700});
  view().Select(numbered, false, false);
  view().Select(frameBelow, true, false);
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_NUMBERING)) << "two selected";
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_COPY_LABEL)) << "two selected";
  view().Select(numbered, false, false);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW_NUMBERING));
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW_COPY_LABEL));
  d.m_layoutMode = 2;
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_PREVIEW_NUMBERING)) << "two columns";
  d.m_layoutMode = 0;
  const auto before = Saved("before");
  std::vector<unsigned> shown;
  std::u16string count;
  std::vector<std::u16string> previewed;
  std::size_t objects = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (auto* numbering = dynamic_cast<CNumberingDlg*>(&dlg)) {
        CNumbering2Dlg* settings = NumberFirstSelectable(*numbering);
        ASSERT_NE(settings, nullptr);
        count = settings->GetDlgItemText(CNumbering2Dlg::IDC_COUNT);
        // The settings' OK ends the numbering dialog once it runs.
        plat::test::PressAt(settings->GetDlgItem(plat::IDOK)->widget());
      } else {
        ASSERT_NE(dynamic_cast<Preview*>(&dlg), nullptr);
        objects = d.GetObjects().size();
        for (const auto& o : d.GetObjects())
          if (const auto* t = dynamic_cast<const CDrawText*>(o.get())) previewed.push_back(t->m_strText);
        plat::test::PressAt(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_CLOSE)->widget());
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_PREVIEW_MENU, ID_FILE_PRINT_PREVIEW_NUMBERING));
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CNumberingDlg::IDD, Preview::IDD_PREVIEW_RECORD}));
  EXPECT_EQ(count, u"2");
  EXPECT_EQ(previewed, (std::vector<std::u16string>{u"No.7", u"No.8"}));
  EXPECT_EQ(objects, 3u) << "the frame stays beside the copies";
  EXPECT_EQ(Saved("after"), before);
  EXPECT_TRUE(listener.connections().empty());
}

// Print in a data position preview: with one ink it opens the print dialog at once; with two it
// asks first, Cancel there keeps the preview, and the question's Color Print goes on as the colour
// print. The design is back however the print ends.
TEST_F(LabelPrintProgram, ThePreviewsPrintAsksBeforeSeveralInksPrintInOne) {
  doc().m_orientation = 1;
  doc().m_outputMode = 1;
  CFrame* black = AddRect({40, 40, 140, 160});
  CFrame* red = AddRect({160, 40, 260, 160});
  red->m_nColorIndex = 2;
  struct Case {
    int redInk;
    std::vector<unsigned> shown;  // after the copy settings and the preview
    std::vector<std::u16string> printTitles;
  };
  const Case cases[] = {
      {black->m_nColorIndex, {CTavikNewPrnDlg::IDD}, {u"Single-color Print"}},
      {2, {CPrintConfirmDlg::IDD, CPrintConfirmDlg::IDD, CTavikNewPrnDlg::IDD}, {u"Color print"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redInk);
    red->m_nColorIndex = c.redInk;
    view().Select(red, false, false);
    const auto before = Saved("before");
    std::vector<unsigned> shown;
    std::vector<std::u16string> printTitles;
    int asked = 0;
    bool keptOpen = false;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
        if (dlg.templateId() == CPlaceCopyDlg::IDD) {
          plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
          return;
        }
        shown.push_back(dlg.templateId());
        if (dynamic_cast<Preview*>(&dlg) != nullptr) {
          plat::ScopedModalDialogHook question([&](plat::Dialog& confirm) {
            shown.push_back(confirm.templateId());
            ASSERT_EQ(confirm.templateId(), CPrintConfirmDlg::IDD);
            ++asked;
            const unsigned answer = asked == 1 ? unsigned(plat::IDCANCEL) : CPrintConfirmDlg::IDC_COLOR_PRINT;
            plat::test::PressAt(confirm.GetDlgItem(answer)->widget());
          });
          QWidget* print = dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_PRINT)->widget();
          plat::test::PressAt(print);
          if (asked == 1) {
            // Cancel in the question: the preview and its copies are still there.
            keptOpen = dlg.IsWindowVisible() && doc().GetObjects().size() == 3;
            plat::test::PressAt(print);
          }
        } else {
          ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&dlg), nullptr);
          printTitles.push_back(dlg.GetWindowText());
          plat::test::PressAt(dlg.GetDlgItem(plat::IDCANCEL)->widget());
        }
      });
      ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_PREVIEW_MENU, ID_FILE_PRINT_PREVIEW_COPY_LABEL));
    }
    std::vector<unsigned> expected{Preview::IDD_PREVIEW_RECORD};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(printTitles, c.printTitles);
    EXPECT_EQ(keptOpen, c.shown.size() > 1);
    EXPECT_EQ(Saved("after"), before);
  }
  EXPECT_TRUE(listener.connections().empty());
}

// Print in the preview of a page of two columns: the preview has given the page its own length
// back before the print starts, so the print lays its two columns out on that page.
TEST_F(LabelPrintProgram, APrintFromTheTwoColumnPreviewStartsFromTheColumnsPage) {
  CTavikDoc& d = doc();
  d.m_layoutMode = 2;
  AddRect({20, 20, 200, 100});
  const int length = d.m_pageLength;
  int previewed = 0, printedFrom = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dynamic_cast<Preview*>(&dlg) != nullptr) {
        previewed = d.m_pageLength;
        plat::test::PressAt(dlg.GetDlgItem(Preview::ID_PREVIEW_PRINT)->widget());
      } else {
        ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&dlg), nullptr);
        printedFrom = d.m_pageLength;
        plat::test::PressAt(dlg.GetDlgItem(plat::IDCANCEL)->widget());
      }
    });
    ASSERT_FALSE(ClickRibbon(frame(), ID_FILE_PRINT_PREVIEW));
  }
  EXPECT_EQ(previewed, 2 * length);
  EXPECT_EQ(printedFrom, length);
  EXPECT_TRUE(listener.connections().empty());
}

// Serialization of a label sheet: the numbering dialog chooses what counts up, the settings give
// 3 numbers of 2 labels each; Cancel there goes back to the numbering. The page shows the numbers
// 0, 0, 1, 1, 2, 2 in the sheet's order; Close gives the design back.
TEST_F(LabelPrintProgram, SerializationNumbersTheLabelsInSheetOrder) {
  frame().ShowWindow(plat::SW_SHOW);
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_sheetEnabled = 1;
  d.m_sheetLabelWidth = 300;
  d.m_sheetLabelLength = 200;
  d.m_sheetCountLength = 2;
  d.m_sheetCountWidth = 3;
  auto text = std::make_unique<CDrawText>(plat::Rect{20, 20, 220, 80});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"No.7");
  d.AddObject(std::move(text));
  EXPECT_TRUE(Enabled(ID_FILE_LABEL_PRINT_NUMBERING));
  const auto before = Saved("before");
  std::vector<unsigned> shown;
  std::vector<std::pair<plat::Point, std::u16string>> labels;
  int settings = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (dlg.templateId() == CNumberingDlg::IDD) {
        if (dlg.Item<plat::ListBox>(CNumberingDlg::IDC_SELECTABLE)->GetCount() > 0) {
          auto* numbering = dynamic_cast<CNumberingDlg*>(&dlg);
          ASSERT_NE(numbering, nullptr);
          NumberFirstSelectable(*numbering);
        } else {
          ClickControl(dlg.GetDlgItem(plat::IDOK));
        }
      } else if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        EXPECT_EQ(dlg.GetWindowText(), u"Sequential Numbering");
        if (settings++ == 0) {
          dlg.ClickButton(plat::IDCANCEL);
          return;
        }
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE, u"3");
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE_COPIES, u"2");
        dlg.ClickButton(plat::IDOK);
      } else {
        for (const auto& o : d.GetObjects()) {
          const auto* t = dynamic_cast<const CDrawText*>(o.get());
          labels.push_back({o->m_rcPosition.Normalized().TopLeft(), t != nullptr ? t->m_strText : u""});
        }
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_CLOSE);
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_NUMBERING));
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CNumberingDlg::IDD, CLabelPrintSettingDlg::IDD, CNumberingDlg::IDD,
                                          CLabelPrintSettingDlg::IDD, Preview::IDD_PREVIEW_LABEL}));
  // Rows across first: 32 mm across, 22 mm down.
  const std::vector<std::pair<plat::Point, std::u16string>> expected = {
      {{20, 20}, u"No.7"}, {{340, 20}, u"No.7"}, {{20, 240}, u"No.8"},
      {{340, 240}, u"No.8"}, {{20, 460}, u"No.9"}, {{340, 460}, u"No.9"}};
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(Saved("after"), before);
}

// A text without a character that counts up can be chosen for Serialization (it is a text box),
// but the command finds nothing to number: it says what can be numbered and leaves the label.
TEST_F(LabelPrintProgram, SerializationWithNothingToNumberSaysSo) {
  TwoByThreeSheet();
  auto text = std::make_unique<CDrawText>(plat::Rect{20, 20, 220, 80});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"+-+");
  doc().AddObject(std::move(text));
  ASSERT_TRUE(Enabled(ID_FILE_LABEL_PRINT_NUMBERING));
  const auto before = Saved("before");
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      dlg.EndDialog(plat::IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_NUMBERING));
  }
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            u"No objects for serial numbering can be found. \n\n[Objects for Serial Numbering] \nObjects that are not linked "
            u"to a CSV/TXT/XLSX database \n Text boxes \n Barcodes(EAN 13, EAN-8, UPC-A, UPC-E, CODABAR, ITF, CODE39) \n "
            u"Wire & Cable marking objects\n\n[Characters for Serial Numbering] \n0 to 9, A to Z, a to z.");
  EXPECT_EQ(Saved("after"), before);
}

// A wrap-around marker numbered on a label sheet: each number's labels show its text, and a
// number whose text would print below 1 mm gives no labels (998 and 999 on a 1.6 mm tape print
// twice each; 1000 and 1001 are left out, so the sheet holds four labels, not eight).
TEST_F(LabelPrintProgram, SerializationOfAWireMarkerLeavesOutNumbersTooSmallToPrint) {
  frame().ShowWindow(plat::SW_SHOW);
  CTavikDoc& d = TwoByThreeSheet();
  d.m_outputMode = 4;
  auto w = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  w->tapeWidth = 16;
  w->repeatCode = 1;
  w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
  w->textBox->SetText(u"998");
  CWrapAround* label = w.get();
  d.AddObject(std::move(w));
  label->EndTrack(&view(), 0);
  ASSERT_TRUE(Enabled(ID_FILE_LABEL_PRINT_NUMBERING));
  std::vector<std::u16string> labels;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CNumberingDlg::IDD) {
        auto* numbering = dynamic_cast<CNumberingDlg*>(&dlg);
        ASSERT_NE(numbering, nullptr);
        NumberFirstSelectable(*numbering);
      } else if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE, u"4");
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE_COPIES, u"2");
        dlg.ClickButton(plat::IDOK);
      } else {
        for (const auto& o : d.GetObjects())
          if (auto* marker = dynamic_cast<const CWrapAround*>(o.get())) labels.push_back(marker->textBox->m_strText);
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_CLOSE);
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_NUMBERING));
  }
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"998", u"998", u"999", u"999"}));
}

// Serial numbering of a print-and-cut wire marker on a label sheet over two sheet pages: each page
// sends its print job, the page the preview showed, and then its cut plot, with a closed cut line
// for every label on it; pressed through the preview's Print and the print dialog's OK.
TEST_F(LabelPrintProgram, SerializationOfAPrintAndCutLabelPrintsAndCutsEverySheetPage) {
  frame().ShowWindow(plat::SW_SHOW);
  CTavikDoc& d = TwoByThreeSheet();
  d.m_outputMode = 4;
  auto w = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  w->repeatCode = 1;
  w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
  w->textBox->SetText(u"101");
  CWrapAround* label = w.get();
  d.AddObject(std::move(w));
  label->EndTrack(&view(), 0);
  std::vector<plat::Bitmap> previewed;
  std::vector<std::size_t> labelsOnPage;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (dlg.templateId() == CNumberingDlg::IDD) {
        auto* numbering = dynamic_cast<CNumberingDlg*>(&dlg);
        ASSERT_NE(numbering, nullptr);
        NumberFirstSelectable(*numbering);
      } else if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE, u"8");
        dlg.SetDlgItemText(CLabelPrintSettingDlg::IDC_SEQUENCE_COPIES, u"1");
        dlg.ClickButton(plat::IDOK);
      } else if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        for (int page = 0; page < 2; ++page) {
          ASSERT_EQ(preview->Pages().size(), 1u);
          previewed.push_back(preview->Pages()[0].Clone());
          labelsOnPage.push_back(d.GetObjects().size());
          if (page == 0) ClickControl(dlg.GetDlgItem(ID_FILE_LABEL_PREVIEW_NEXT));
        }
        plat::test::PressAt(dlg.GetDlgItem(Preview::IDC_PREVIEW_RECORD_PRINT)->widget());
      } else {
        ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&dlg), nullptr);
        plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget());
      }
    });
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_FILE_PRINT_LABEL_MENU, ID_FILE_LABEL_PRINT_NUMBERING));
  }
  ASSERT_EQ(labelsOnPage, (std::vector<std::size_t>{6, 2}));
  EXPECT_TRUE(listener.WaitForEnded(4, 20s));
  ASSERT_EQ(listener.connections().size(), 4u) << "a print job and a cut plot a page";
  std::vector<std::size_t> cuts;
  for (std::size_t page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const ReceivedJob printed = Decode(Job(2 * page)), cut = Decode(Job(2 * page + 1));
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_GT(ExpectSameDots(printed.pages[0], previewed[page], 1), 100u);
    EXPECT_EQ(hpgltest::ReadPlotFigures(printed.pcl, HPGL_FIGURES_SCRIPT).plots, 0) << "no cut in the print job";
    for (const auto& p : cut.pages) EXPECT_TRUE(p.rows.empty()) << "no raster in the cut plot";
    const hpgltest::PlotReading reading = hpgltest::ReadPlotFigures(cut.pcl, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    std::size_t closed = 0;
    for (const auto& f : reading.figures) closed += f.closed;
    EXPECT_EQ(closed, reading.figures.size());
    cuts.push_back(reading.figures.size());
  }
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_GT(cuts[1], 0u);
  EXPECT_EQ(cuts[0], 3 * cuts[1]) << "six labels' cut lines, then two labels'";
}

// The quick print of a label sheet asks which label setup print to run and runs it; the preview
// of a page of two columns shows twice its length and gives it back, one of three strips uses the
// bar of strips with a page for each.
TEST_F(LabelPrintProgram, QuickPrintOffersTheKindsAndPreviewsFollowTheSplitPage) {
  CTavikDoc& d = doc();
  d.m_sheetEnabled = 1;
  d.m_sheetLabelWidth = 300;
  d.m_sheetLabelLength = 200;
  AddRect({20, 20, 200, 100});
  std::vector<unsigned> shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (dlg.templateId() == CLabelPrnSelectDlg::IDD) {
        EXPECT_FALSE(dlg.GetDlgItem(CLabelPrnSelectDlg::IDC_SERIALIZATION)->IsWindowEnabled());
        EXPECT_EQ(dlg.IsDlgButtonChecked(CLabelPrnSelectDlg::IDC_AUTO_COPY), 1);
        dlg.ClickButton(plat::IDOK);
      } else if (dlg.templateId() == CLabelPrintSettingDlg::IDD) {
        EXPECT_EQ(dlg.GetWindowText(), u"Repeat / Copies");
        dlg.ClickButton(plat::IDCANCEL);
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_EASY_PRINT);
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CLabelPrnSelectDlg::IDD, CLabelPrintSettingDlg::IDD}));
  EXPECT_EQ(d.GetObjects().size(), 1u);

  d.m_sheetEnabled = 0;
  struct Case {
    int layoutMode, strips;
    unsigned bar;
    int lengthFactor;
    std::size_t pages;
  };
  for (const Case c : {Case{2, 2, Preview::IDD_PREVIEW_BAR, 2, 1}, Case{1, 3, Preview::IDD_PREVIEW_STRIPS, 1, 3}}) {
    SCOPED_TRACE(c.layoutMode);
    d.m_layoutMode = c.layoutMode;
    d.m_stripCount = c.strips;
    const int length = d.m_pageLength;
    unsigned bar = 0;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
        bar = dlg.templateId();
        EXPECT_EQ(d.m_pageLength, length * c.lengthFactor);
        EXPECT_EQ(static_cast<Preview&>(dlg).Pages().size(), c.pages);
        // The two-page button offers the other way: one page where all strips show.
        // A single page has no other way to show.
        const plat::Window* pages = dlg.GetDlgItem(Preview::ID_PREVIEW_NUMPAGE);
        EXPECT_EQ(pages->IsWindowEnabled(), c.pages > 1);
        if (c.pages > 1) {
          EXPECT_EQ(pages->GetWindowText(), u"&One Page");
          plat::test::PressAt(pages->widget());
          EXPECT_EQ(pages->GetWindowText(), u"&Two Page");
          EXPECT_TRUE(dlg.GetDlgItem(Preview::ID_PREVIEW_NEXT)->IsWindowEnabled()) << "one strip of three shows";
        }
        plat::test::PressAt(dlg.GetDlgItem(Preview::ID_PREVIEW_CLOSE)->widget());
      });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    }
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(d.m_pageLength, length);
  }
  EXPECT_TRUE(listener.connections().empty());
}

// Database data position preview: a linked text alone becomes one copy per row of its data file,
// laid across the tape from its corner next to the rest of the label. Print in the preview prints
// the page dot for dot as shown, and inside each copy exactly the dots of the linked text showing
// that copy's row at that place; the label file and its undo history are what they were.
TEST_F(LabelPrintProgram, DatabasePositionPreviewShowsEachRowWhereItPrints) {
  const std::vector<std::u16string> rows = {u"Apple 17", u"Birch 204", u"Cedar 3", u"Dune 58"};
  const auto data = store.folder() / "rows.csv";
  {
    std::ofstream out(data);
    out << "Name\n";
    for (const auto& r : rows) out << plat::ToUtf8(r) << "\n";
  }
  CCsvDlg* grid = ConnectDataFile(data);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRecordCount(), int(rows.size()));
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_outputMode = 1;
  grid->m_grid.SetRow(1);
  grid->m_grid.SetCol(2);
  grid->m_grid.SetRowSel(1);
  grid->m_grid.SetColSel(2);
  grid->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
  ASSERT_EQ(d.GetObjects().size(), 1u);
  auto* linked = dynamic_cast<CDrawMergeText*>(d.GetObjects()[0].get());
  ASSERT_NE(linked, nullptr);
  // Upright and small: device text, on the preview as on the printer.
  linked->m_strFaceName = u"Liberation Sans";
  linked->UpdateRegion();
  linked->Offset(150, 120);
  CFrame* rect = AddRect({40, 900, 300, 1000});

  view().Select(rect, false, false);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW_MENU));
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_RECORD)) << "a frame is linked to nothing";
  view().Select(linked, true, false);
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_RECORD)) << "two selected";
  view().Select(linked, false, false);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT_RECORD));
  d.m_layoutMode = 2;
  EXPECT_FALSE(Enabled(ID_FILE_PRINT_RECORD)) << "two columns";
  d.m_layoutMode = 0;

  const auto before = Saved("before");
  const bool couldUndo = d.OnUpdateEditUndo();
  std::vector<unsigned> shown;
  plat::Bitmap previewed;
  std::vector<std::pair<plat::Rect, std::u16string>> copies;
  PrintablePage page;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      shown.push_back(dlg.templateId());
      if (dlg.templateId() == CPlaceCsvRecordDlg::IDD) {
        EXPECT_EQ(dlg.IsDlgButtonChecked(CPlaceCsvRecordDlg::IDC_ALL_ROWS), 1);
        EXPECT_EQ(dlg.GetDlgItemText(CPlaceCsvRecordDlg::IDC_HORZ), u"0.08");
        EXPECT_EQ(dlg.GetDlgItemText(CPlaceCsvRecordDlg::IDC_VERT), u"0.08");
        EXPECT_EQ(dlg.GetDlgItemText(CPlaceCsvRecordDlg::IDC_COPIES), u"1");
        EXPECT_FALSE(dlg.GetDlgItem(CPlaceCsvRecordDlg::IDC_FROM_POSITION)->IsWindowEnabled()) << "from the corner";
        dlg.ClickButton(plat::IDOK);
      } else if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed = preview->Pages()[0].Clone();
        page = {previewed.Width(), previewed.Height(), d.m_pageWidth, d.m_pageLength};
        for (const auto& o : d.GetObjects())
          if (const auto* t = dynamic_cast<const CDrawMergeText*>(o.get()))
            copies.push_back({t->m_rcPosition.Normalized(), t->m_strText});
        dlg.ClickButton(Preview::IDC_PREVIEW_RECORD_PRINT);
      } else {
        dlg.ClickButton(plat::IDOK);  // the print dialog
      }
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT_RECORD);
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{CPlaceCsvRecordDlg::IDD, Preview::IDD_PREVIEW_RECORD, CTavikNewPrnDlg::IDD}));
  ASSERT_EQ(copies.size(), rows.size());
  EXPECT_EQ(copies[0].first.TopLeft(), (plat::Point{0, 0})) << "from the tape's corner";
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(copies[k].second, rows[k]) << k;
  // 0.08 inch (20 units) between neighbours across, or the next row of the tape.
  const plat::Rect a = copies[0].first, b = copies[1].first;
  EXPECT_TRUE((b.left == a.right + 20 && b.top == a.top) || (b.left == 0 && b.top > a.bottom)) << b.left << "," << b.top;
  ASSERT_TRUE(previewed);
  const auto pages = Decode(Job(0)).pages;
  ASSERT_EQ(pages.size(), 1u);
  ExpectSameDots(pages[0], previewed, 1);
  EXPECT_EQ(Saved("after"), before);
  EXPECT_EQ(d.OnUpdateEditUndo(), couldUndo) << "the undo history is kept";
  EXPECT_EQ(linked->m_strFieldName, u"Name") << "the design's own linked text is back";

  // Each copy against the linked text itself showing that row, put where the copy lies.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    d.m_recordRow = int(k) + 1;
    linked->ApplyLinkData();
    linked->RecalcLayout();
    linked->RecalcLayout();
    ASSERT_EQ(linked->m_strText, rows[k]);
    const plat::Rect at = linked->m_rcPosition.Normalized(), copy = copies[k].first;
    linked->Offset(copy.left - at.left, copy.top - at.top);
    g_nPrintKind = 0;
    g_nPrintPass = 1;
    const auto reference = ReferenceDots(d, page.horzres, page.vertres, page, true);
    g_nPrintKind = -1;
    std::size_t drawn = 0, differ = 0;
    for (int y = page.Y(copy.top); y < std::min(page.Y(copy.bottom), page.vertres); ++y)
      for (int x = page.X(copy.left); x < std::min(page.X(copy.right), page.horzres); ++x) {
        const bool want = reference[std::size_t(y)][std::size_t(x)];
        drawn += want;
        differ += want != Dot(pages[0].rows[std::size_t(y)], x);
      }
    EXPECT_GT(drawn, 50u);
    EXPECT_EQ(differ, 0u);
  }
}

// The numbering dialog's Preview: the settings' run is checked, the selected text previewed as
// its numbered copies on a tape fitted to them, and the design comes back with its selection.
// Cancel then leaves the document as it was; after another preview, OK from the current position
// numbers the text where it stands.
TEST_F(LabelPrintProgram, NumberingDialogPreviewShowsTheNumberedCopies) {
  CTavikDoc& d = doc();
  d.m_orientation = 1;
  d.m_outputMode = 1;
  auto text = std::make_unique<CDrawText>(plat::Rect{200, 150, 420, 210});
  text->m_strFaceName = u"Liberation Sans";
  text->SetText(u"No.7");
  CFrame* numbered = d.AddObject(std::move(text));
  AddRect({40, 600, 300, 700});
  view().Select(numbered, false, false);
  const auto before = Saved("before");
  const bool couldUndo = d.OnUpdateEditUndo();

  // Runs Serial Numbering with a run of 3 from the settings, previews it and ends the settings
  // with `end`; the objects the preview showed.
  const auto run = [&](unsigned end, std::vector<std::pair<plat::Rect, std::u16string>>* previewed,
                       plat::Bitmap* picture, PrintablePage* page) {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      auto& n = static_cast<CNumberingDlg&>(dlg);
      CNumbering2Dlg* settings = NumberFirstSelectable(n);
      ASSERT_NE(settings, nullptr);
      ASSERT_TRUE(settings->GetDlgItem(CNumbering2Dlg::IDC_PREVIEW)->IsWindowVisible());
      // Group boxes hold their controls: only other overlaps are faults.
      std::vector<std::string> problems = settings->LayoutProblems();
      std::erase_if(problems, [](const std::string& p) { return p.find("QGroupBox") != std::string::npos; });
      EXPECT_EQ(problems, std::vector<std::string>{});
      SaveScreen(*settings, "numbering_settings");
      // Out of range: the run's own message, no preview.
      settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"301");
      {
        plat::ScopedModalDialogHook none([](plat::Dialog& unexpected) {
          ADD_FAILURE() << "dialog " << unexpected.templateId();
        });
        plat::test::PressAt(settings->GetDlgItem(CNumbering2Dlg::IDC_PREVIEW)->widget());
      }
      settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"3");
      {
        plat::ScopedModalDialogHook preview([&](plat::Dialog& p) {
          ASSERT_NE(dynamic_cast<Preview*>(&p), nullptr);
          EXPECT_EQ(p.templateId(), Preview::IDD_PREVIEW_RECORD);
          ASSERT_EQ(static_cast<Preview&>(p).Pages().size(), 1u);
          *picture = static_cast<Preview&>(p).Pages()[0].Clone();
          *page = {picture->Width(), picture->Height(), d.m_pageWidth, d.m_pageLength};
          for (const auto& o : d.GetObjects())
            if (const auto* t = dynamic_cast<const CDrawText*>(o.get()))
              previewed->push_back({o->m_rcPosition.Normalized(), t->m_strText});
          plat::test::PressAt(p.GetDlgItem(Preview::IDC_PREVIEW_RECORD_CLOSE)->widget());
        });
        plat::test::PressAt(settings->GetDlgItem(CNumbering2Dlg::IDC_PREVIEW)->widget());
      }
      EXPECT_EQ(view().GetSelection(), std::vector<CFrame*>{numbered}) << "the selection is back";
      EXPECT_TRUE(n.IsRunning()) << "the dialogs wait for the run";
      if (end == plat::IDOK) settings->CheckRadioButton(CNumbering2Dlg::IDC_FROM_CORNER,
                                                        CNumbering2Dlg::IDC_FROM_POSITION,
                                                        CNumbering2Dlg::IDC_FROM_POSITION);
      settings->ClickButton(end);
      app->PumpMessages();
      if (n.IsRunning()) n.ClickButton(plat::IDCANCEL);
    });
    frame().SendMessage(plat::WM_COMMAND, kSerialNumbering);
  };

  std::vector<std::pair<plat::Rect, std::u16string>> previewed;
  plat::Bitmap picture;
  PrintablePage page;
  run(plat::IDCANCEL, &previewed, &picture, &page);
  ASSERT_EQ(previewed.size(), 3u) << "the text's copies, the frame apart";
  EXPECT_EQ(previewed[0].first.TopLeft(), (plat::Point{0, 0})) << "from the tape's corner";
  EXPECT_EQ(page.lengthTenths, 700 + 20) << "the tape as long as the frame below the copies, 2 mm more";
  const std::vector<std::u16string> numbers = {u"No.7", u"No.8", u"No.9"};
  // Each number shows on the preview's page where its copy lies, each with dots of its own.
  std::vector<std::vector<bool>> shownDots;
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(previewed[k].second, numbers[k]);
    const plat::Rect r = previewed[k].first;
    std::vector<bool> dots;
    for (int y = page.Y(r.top); y < page.Y(r.top) + page.Y(r.Height()); ++y)
      for (int x = page.X(r.left); x < page.X(r.left) + page.X(r.Width()); ++x)
        dots.push_back(x < picture.Width() && y < picture.Height() && (picture.GetPixel(x, y) & 0xFFFFFF) == 0);
    EXPECT_GT(std::count(dots.begin(), dots.end(), true), 50);
    shownDots.push_back(std::move(dots));
  }
  EXPECT_NE(shownDots[0], shownDots[1]);
  EXPECT_NE(shownDots[1], shownDots[2]);
  EXPECT_EQ(Saved("after cancel"), before);
  EXPECT_EQ(d.OnUpdateEditUndo(), couldUndo);
  EXPECT_TRUE(listener.connections().empty());

  // A label sheet keeps its page under the preview.
  d.m_sheetEnabled = 1;
  d.m_sheetLabelWidth = 600;
  d.m_sheetLabelLength = 900;
  const int sheetPage = d.m_pageLength;
  previewed.clear();
  run(plat::IDCANCEL, &previewed, &picture, &page);
  EXPECT_EQ(previewed.size(), 3u);
  EXPECT_EQ(page.lengthTenths, sheetPage);
  d.m_sheetEnabled = 0;

  previewed.clear();
  run(plat::IDOK, &previewed, &picture, &page);
  std::vector<std::pair<plat::Point, std::u16string>> arranged;
  for (const auto& o : d.GetObjects())
    if (const auto* t = dynamic_cast<const CDrawText*>(o.get()))
      arranged.push_back({o->m_rcPosition.Normalized().TopLeft(), t->m_strText});
  ASSERT_EQ(arranged.size(), 3u) << "the text is replaced by its numbers";
  EXPECT_EQ(arranged[0], (std::pair<plat::Point, std::u16string>{{200, 150}, u"No.7"})) << "where it stood";
  EXPECT_EQ(arranged[2].second, u"No.9");
}

// A Code 128 with its readable line and a QR code beside it, as a user makes them: both inserted
// through the Barcode command (each lands at the page's corner, the second over the first), the
// QR code then dragged beside the Code 128 with the mouse and moved back a module over it with
// Ctrl+Left; the Code 128 stays touching two printable edges, the QR code one. The printed page is
// the preview's, dot for dot, on the K9 and the W4 in both orientations (turned, the printer gets
// the page a quarter round), and each symbol reads back from it.
struct EdgeSymbolsCase {
  const char* model;
  int bit;
  int orientation;
};

class EdgeSymbolsProgram : public ListenedK9Program, public testing::WithParamInterface<EdgeSymbolsCase> {
 protected:
  EdgeSymbolsProgram() : ListenedK9Program("edge_symbols", Mode::kReceive, 0, GetParam().model, GetParam().bit) {}
  CDrawBarCode* Insert(int listRow, const std::u16string& data) {
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto& sheet = static_cast<CBarCodePropSheet&>(s);
      ASSERT_TRUE(sheet.SetActivePage(1));
      sheet.m_TypePage.Item<plat::ListBox>(CBarCodeTypePage::IDC_LIST)->Choose(listRow);
      ASSERT_TRUE(sheet.SetActivePage(0));
      sheet.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(data);
      sheet.PressButton(plat::PSBTN_OK);
    });
    const std::size_t before = doc().GetObjects().size();
    EXPECT_FALSE(ClickRibbon(frame(), ID_OBJECT_BARCODE)) << "Barcode is a button, not a menu";
    EXPECT_EQ(doc().GetObjects().size(), before + 1);
    return doc().GetObjects().size() == before + 1 ? dynamic_cast<CDrawBarCode*>(doc().GetObjects().back().get())
                                                   : nullptr;
  }
  // A drag with the mouse in the view from `from` to `to` (document units).
  void Drag(plat::Point from, plat::Point to) {
    const plat::Point a = view().DocToClient(from), b = view().DocToClient(to);
    plat::test::DragAt(view().widget(), QPoint(a.x, a.y), QPoint(b.x, b.y));
    app->PumpMessages(5);
  }
};

TEST_P(EdgeSymbolsProgram, OverlappingSymbolsAtThePagesEdgePrintWhatThePreviewShows) {
  frame().ShowWindow(plat::SW_SHOW);
  CTavikDoc& d = doc();
  d.m_outputMode = 1;
  d.m_orientation = GetParam().orientation;
  view().InvalidateAll();
  CDrawBarCode* bars = Insert(8, u"4006381333931");
  CDrawBarCode* qr = Insert(0, u"https://example.org/honey/L-2207");
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(qr, nullptr);
  ASSERT_EQ(bars->BarCodeType, kBarCode128);
  ASSERT_EQ(qr->BarCodeType, kBarQr);
  EXPECT_NE(bars->DisplayCharacters, 0) << "the readable line shows";
  const plat::Rect b = bars->m_rcPosition.Normalized(), inserted = qr->m_rcPosition.Normalized();
  ASSERT_EQ(b.TopLeft(), (plat::Point{0, 0}));
  ASSERT_EQ(inserted.TopLeft(), (plat::Point{0, 0}));
  // The QR code (on top) by its middle to the Code 128's right edge, then a module back.
  const int module = inserted.Width() / 29;
  const plat::Point middle{(inserted.left + inserted.right) / 2, (inserted.top + inserted.bottom) / 2};
  Drag(middle, {middle.x + b.right, middle.y});
  const int dragged = qr->m_rcPosition.Normalized().left;
  ASSERT_GE(dragged, b.right - module) << "the drag moved the QR code";
  view().widget()->setFocus();
  for (int k = 0; k < dragged - (b.right - module); ++k) ClickKey(view().widget(), Qt::Key_Left, Qt::ControlModifier);
  app->PumpMessages(5);
  const plat::Rect q = qr->m_rcPosition.Normalized();
  ASSERT_EQ(q, (plat::Rect{b.right - module, 0, b.right - module + inserted.Width(), inserted.Height()}));

  // File > Print (Ctrl+P, OK), then Print Preview's page.
  {
    plat::ScopedModalDialogHook hook(
        [&](plat::Dialog& dlg) { plat::test::PressAt(dlg.GetDlgItem(plat::IDOK)->widget()); });
    QApplication::setActiveWindow(frame().widget());
    view().widget()->setFocus();
    ClickKey(view().widget(), Qt::Key_P, Qt::ControlModifier);
    app->PumpMessages(5);
  }
  ASSERT_TRUE(listener.WaitForEnded(1, 20s));
  const ReceivedJob printed = Decode(listener.connections()[0].data);
  plat::Bitmap previewed;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
      if (auto* preview = dynamic_cast<Preview*>(&dlg)) {
        ASSERT_EQ(preview->Pages().size(), 1u);
        previewed = preview->Pages()[0].Clone();
      }
      plat::test::PressAt(dlg.GetDlgItem(Preview::ID_PREVIEW_CLOSE)->widget());
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  }
  ASSERT_TRUE(previewed);
  ASSERT_EQ(printed.pages.size(), 1u);
  EXPECT_GT(ExpectSameDots(printed.pages[0], previewed, d.m_orientation), 1000u);

  // Each symbol read from the printed page up to where the other begins (the reader takes one a
  // picture), with white beyond the page's edges. A turned page has the preview's columns as its
  // rows, bottom up.
  const bool turned = d.m_orientation == 2;
  const PrintablePage page{previewed.Width(), previewed.Height(), turned ? d.m_pageLength : d.m_pageWidth,
                           turned ? d.m_pageWidth : d.m_pageLength};
  const barcode_test::GrayImage image = PrintedImage(printed);
  const auto read = [&](int left, int right) {
    const int x0 = page.X(left), x1 = page.X(right), y0 = -40, y1 = page.Y(std::max(b.bottom, q.bottom)) + 40;
    const int across = previewed.Height();
    return turned ? barcode_test::ReadWithZxing(barcode_test::Crop(image, across - y1, x0, y1 - y0, x1 - x0))
                  : barcode_test::ReadWithZxing(barcode_test::Crop(image, x0, y0, x1 - x0, y1 - y0));
  };
  EXPECT_EQ(read(-40, q.left), std::vector<std::string>{"4006381333931"});
  EXPECT_EQ(read(b.right, q.right + 40), std::vector<std::string>{"https://example.org/honey/L-2207"});
  EXPECT_TRUE(messages.ids.empty()) << messages.ids.front();
}

INSTANTIATE_TEST_SUITE_P(K9AndW4, EdgeSymbolsProgram,
                         testing::Values(EdgeSymbolsCase{"K9", 23, 1}, EdgeSymbolsCase{"K9", 23, 2},
                                         EdgeSymbolsCase{"W4", 24, 1}, EdgeSymbolsCase{"W4", 24, 2}),
                         [](const auto& info) {
                           return std::string(info.param.model) + (info.param.orientation == 2 ? "Turned" : "");
                         });

}  // namespace
