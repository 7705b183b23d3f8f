// Print jobs end to end: a label of shapes and text drawn by the job on the printer device
// context of a store printer of each model build, through its real graphics driver and the real
// TCP/IP port monitor, to a listener on 127.0.0.1. A reader of the tests' own takes the job
// apart and the printed dots are compared with the document drawn at the printer's resolution.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "design/archtext/draw_arc_rect.h"
#include "design/archtext/draw_arc_text.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/barcode/draw_bar_code.h"
#include "design/cut/draw_cut_frame.h"
#include "design/datetime/draw_time_box.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/senbun_cut.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_import_context.h"
#include "design/database/csv_dlg.h"
#include "design/document/document_view.h"
#include "design/linetext/draw_line_text.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/picture/draw_image_obj.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/setting_table.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/table/draw_table.h"
#include "design/text/draw_text.h"
#include "design/text/text_options.h"
#include "design/printing/color_adjust_prn_dlg.h"
#include "design/printing/color_print.h"
#include "design/printing/print_command.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/dialogs/select_printer_dlg.h"
#include "driver/ui/tests/sheet_keys.h"
#include "design/printing/print_dialog.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/printer_models.h"
#include "design/printing/print_document.h"
#include "design/printing/print_job.h"
#include "design/printing/print_progress_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/printing/tests/printing_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/shell/tavik_cmd_line_info.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "design/printing/tests/job_devmode.h"
#include "design/printing/tests/job_dots.h"
#include "platform/base/text.h"
#include "platform/ddi/printer_dc.h"
#include "platform/gdi/dc.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/devmode.h"
#include "platform/spool/print_jobs.h"
#include "platform/spool/printer_store.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "tools/tavikprinters/printer_setup.h"
#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tests/window_press.h"

namespace {

using namespace std::chrono_literals;
using plat::Rect;
using qlport::testing::PrinterStandIn;

struct Build {
  int id;
  const char16_t* driverName;
  const char* graphicsLibrary;
  const char* uiLibrary;
};
const Build kBuilds[] = {{0, u"Kel QLP-K9", QLK9GDI_PATH, QLK9UI_PATH},
                         {1, u"Kel QLP-A9", QLA9GDI_PATH, QLA9UI_PATH},
                         {2, u"Kel QLP-W4", QLW4GDI_PATH, QLW4UI_PATH},
                         {3, u"Kel QLP-A7", QLA7GDI_PATH, QLA7UI_PATH}};

std::u16string PrinterName(const Build& b) { return std::u16string(u"Label ") + b.driverName; }

// Frames, a line, an ellipse and a group of two shapes, in 1/10 mm.
void DrawLabel(CTavikDoc& doc, int outputMode) {
  auto shape = [outputMode](Rect r, int kind) {
    auto s = std::make_unique<CDrawRect>(r);
    s->m_nShapeKind = kind;
    s->m_nOutputMode = outputMode;
    return s;
  };
  doc.AddObject(shape({50, 40, 300, 160}, CDrawRect::kRectangle));
  doc.AddObject(shape({400, 60, 420, 380}, CDrawRect::kRectangle));
  doc.AddObject(shape({80, 250, 330, 250}, CDrawRect::kLine));
  doc.AddObject(shape({100, 420, 380, 600}, CDrawRect::kEllipse));
  auto group = std::make_unique<CGroupFrame>();
  group->AddMember(shape({500, 100, 600, 200}, CDrawRect::kRectangle));
  group->AddMember(shape({520, 300, 700, 340}, CDrawRect::kRectangle));
  group->RecalcLayout();
  doc.AddObject(std::move(group));
}

// The text box of the label: 40 mm wide, 12 mm high, under the shapes.
constexpr Rect kTextBox{100, 700, 500, 820};

void AddText(CTavikDoc& doc) {
  RegisterTextObjectTraits();
  auto text = std::make_unique<CDrawText>(kTextBox);
  text->m_strFaceName = u"Liberation Sans";
  text->m_strText = u"Tavik 24";
  text->m_nCharCount = 8;
  text->m_rcText = kTextBox;
  text->m_nOutputMode = 1;
  text->m_nColorIndex = 1;
  doc.AddObject(std::move(text));
}


class PrintJobs : public ::testing::Test {
 public:
  // One store for the process: the monitor reads its ports once, when it loads, and stays
  // loaded; the store goes when the tests end.
  static void SetUpTestSuite() {
    static bool made = false;
    if (made) return;
    made = true;
    ::testing::AddGlobalTestEnvironment(new StoreRemoval);
    Folder() = std::filesystem::path(::testing::TempDir()) / ("print_jobs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder() / "settings");
    std::filesystem::create_directories(Folder() / "spool");
    ::setenv("TAVIK_SETTINGS_DIR", (Folder() / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (Folder() / "spool").c_str(), 1);
    plat::ResetSettingsCache();
    ASSERT_EQ(plat::AddPrintMonitor(std::u16string(tavikprinters::kMonitorName), plat::FromUtf8(QLK9PORT_PATH)), 0u);
    for (const Build& b : kBuilds) {
      plat::DriverRecord driver;
      driver.name = b.driverName;
      driver.driverPath = plat::FromUtf8(b.graphicsLibrary);
      driver.configFile = plat::FromUtf8(b.uiLibrary);
      ASSERT_EQ(plat::AddPrinterDriver(driver), 0u);
      auto& listener = Listeners()[b.id];
      listener = std::make_unique<PrinterStandIn>();
      tavikprinters::PortSpec port;
      port.kind = tavikprinters::PortSpec::Tcp;
      port.host = u"127.0.0.1";
      port.port = listener->port();
      const auto refused = tavikprinters::AddPrinterWithPort(PrinterName(b), b.driverName, port);
      ASSERT_FALSE(refused) << *refused;
    }
    // A printer whose address takes no connection.
    static const qlport::testing::RefusingPort refusing;
    tavikprinters::PortSpec port;
    port.kind = tavikprinters::PortSpec::Tcp;
    port.host = u"127.0.0.1";
    port.port = refusing.port();
    const auto refused = tavikprinters::AddPrinterWithPort(kUnreachablePrinter, kBuilds[0].driverName, port);
    ASSERT_FALSE(refused) << *refused;
  }
  // First by name, so never the model's pick (the last of its printers).
  static constexpr char16_t kUnreachablePrinter[] = u"Archive printer";
  struct StoreRemoval : ::testing::Environment {
    void TearDown() override {
      Listeners().clear();
      std::filesystem::remove_all(Folder());
      ::unsetenv("TAVIK_SETTINGS_DIR");
      ::unsetenv("TAVIK_SPOOL_DIR");
      plat::ResetSettingsCache();
    }
  };
  static std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
  }
  static std::map<int, std::unique_ptr<PrinterStandIn>>& Listeners() {
    static std::map<int, std::unique_ptr<PrinterStandIn>> listeners;
    return listeners;
  }
  // Opening a label file takes the file's model as the program's, as it does for a user; print
  // commands choose a print mode; the barcode tests load the pitch rows of the settings. What a
  // test changes goes back, so each starts from the same program state.
  void SetUp() override {
    g_bPrintAbort = false;
    const CTavikApp& app = theApp();
    saved_ = {app.m_modelFlags, app.m_printMode, app.m_cellPitch, app.m_barPitch, app.m_pdf417Pitch, app.m_maxiCodePitch};
  }
  void TearDown() override {
    CTavikApp& app = theApp();
    std::tie(app.m_modelFlags, app.m_printMode, app.m_cellPitch, app.m_barPitch, app.m_pdf417Pitch, app.m_maxiCodePitch) = saved_;
  }
  std::tuple<ModelFlags, decltype(CTavikApp::m_printMode), decltype(CTavikApp::m_cellPitch), decltype(CTavikApp::m_barPitch), decltype(CTavikApp::m_pdf417Pitch),
             decltype(CTavikApp::m_maxiCodePitch)>
      saved_;

  // Runs the job and returns the bytes of the connection it made.
  std::vector<std::uint8_t> Print(const Build& b, CTavikDoc& doc, PrintJobRequest request,
                                  PrintJobResult expected = PrintJobResult::Printed) {
    PrinterStandIn& listener = *Listeners()[b.id];
    const std::size_t before = listener.connections().size();
    request.printerName = PrinterName(b);
    EXPECT_EQ(RunPrintJob(doc, request), expected);
    EXPECT_TRUE(listener.WaitForEnded(before + 1, 20s));
    const auto connections = listener.connections();
    return connections.size() > before ? connections[before].data : std::vector<std::uint8_t>{};
  }

  std::size_t SpooledFiles() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Folder() / "spool")) n += e.is_regular_file();
    return n;
  }
};

// Single-colour print in every build: the dots of the label's shapes and text, exact but for
// a dot either way where the ellipse curves.
TEST_F(PrintJobs, EveryBuildPrintsTheLabelsDots) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(plat::ToUtf8(b.driverName));
    CTavikDoc doc;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    AddText(doc);
    PrintJobRequest request;
    request.devmode = JobDevmode(b.id, PrinterName(b), 1);
    request.documentName = u"Label";
    const PrintablePage page = Printable(PrinterName(b), request.devmode);
    FitPage(doc, page);
    const ReceivedJob job = Decode(Print(b, doc, request));
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& rows = job.pages[0].rows;
    std::size_t textPrinted = 0, textDrawn = 0;
    const Rect text{page.X(kTextBox.left), page.Y(kTextBox.top), page.X(kTextBox.right), page.Y(kTextBox.bottom)};
    std::vector<plat::Point> unlike;
    const DotComparison dots = CompareWithDrawing(job, doc, page, false, [&](int x, int y, bool got, bool want) {
      const bool inTextBox = x >= text.left && x < text.right && y >= text.top && y < text.bottom;
      textPrinted += got && inTextBox;
      textDrawn += want && inTextBox;
      if (got != want) unlike.push_back({x, y});
    });
    const int width = dots.width, height = dots.height;
    ASSERT_GE(height, page.vertres);
    // The ellipse's box, in dots, with a dot's margin.
    const Rect curved{page.X(100) - 1, page.Y(420) - 1, page.X(380) + 2, page.Y(600) + 2};
    for (const auto [x, y] : unlike) {
      const bool got = Dot(rows[std::size_t(y)], x);
      ASSERT_TRUE(x >= curved.left && x < curved.right && y >= curved.top && y < curved.bottom)
          << "dot " << x << "," << y << " printed " << got;
      // On the curve a dot may move by one.
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int yy = y + dy, xx = x + dx;
          if (yy < 0 || yy >= height || xx < 0 || xx >= width) continue;
          near |= got ? dots.reference[std::size_t(yy)][std::size_t(xx)] : Dot(rows[std::size_t(yy)], xx);
        }
      ASSERT_TRUE(near) << "dot " << x << "," << y;
    }
    EXPECT_GT(dots.drawn, 0u);
    // The text's glyphs print, dot for dot as the document draws them.
    EXPECT_GT(textDrawn, std::size_t(text.Width() * text.Height() / 20));
    EXPECT_EQ(textPrinted, textDrawn);
    EXPECT_NEAR(double(dots.printed), double(dots.drawn), double(dots.drawn) * 0.01);
    // The rectangle where the label page spread over the printable page puts it: a frame from
    // 5 mm to 30 mm across, hollow inside.
    const auto& row = rows[std::size_t(page.Y(100))];
    EXPECT_FALSE(Dot(row, page.X(50) - 1));
    EXPECT_TRUE(Dot(row, page.X(50)));
    EXPECT_FALSE(Dot(row, page.X(175)));
    EXPECT_TRUE(Dot(row, page.X(300)));
    EXPECT_FALSE(Dot(row, page.X(300) + 1));
  }
  EXPECT_EQ(SpooledFiles(), 0u);
}

// A line text read back from its label file prints through the driver dot for dot as the
// document draws it.
TEST_F(PrintJobs, ALineTextFromItsFilePrintsAsTheDocumentDrawsIt) {
  const Build& k9 = kBuilds[0];
  RegisterLineTextTraits();
  const Rect box{100, 300, 900, 420};
  CTavikDoc saved;
  saved.m_outputMode = 1;
  auto line = std::make_unique<CDrawLineText>(box);
  line->m_strFaceName = u"Liberation Sans";
  line->m_strText = u"Sale 50%";
  line->m_nCharCount = 8;
  line->m_rcLayout = box;
  line->m_nCharHeight = 120;
  line->m_nOutputMode = 1;
  saved.AddObject(std::move(line));
  const auto path = Folder() / "line_text.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.documentName = u"Line text";
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  const ReceivedJob job = Decode(Print(k9, doc, request));
  ASSERT_EQ(job.pages.size(), 1u);
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  const DotComparison dots = CompareWithDrawing(job, doc, page);
  ASSERT_GT(dots.height, page.Y(box.bottom));
  EXPECT_GT(dots.drawn, std::size_t(box.Width() * box.Height() * dpi / 254 * dpi / 254 / 20));
  EXPECT_EQ(dots.printed, dots.drawn);
  EXPECT_EQ(dots.differ, 0u);
  std::filesystem::remove(path);
}

// A view whose record grid holds a CSV file: linked objects read its cells through the document.
class RecordGridView : public CDocumentView {
 public:
  CCsvDlg grid;
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    return grid.GetFieldValue(row, field, found);
  }
};

// A label of linked texts read back from its file, linked to a CSV: each record printed through
// the driver gives, dot for dot, what the document draws for that record.
TEST_F(PrintJobs, LinkedTextsPrintEachRecordAsTheDocumentDrawsIt) {
  const Build& k9 = kBuilds[0];
  RegisterMergeTextTraits();
  const auto csv = Folder() / "people.csv";
  std::ofstream(csv) << "Name,City\nAnn Berg,Oslo\nBo,Rome\nCarla Diaz,\n";
  RecordGridView view;
  ASSERT_TRUE(view.grid.LoadDatabaseFile(csv));
  CTavikDoc saved;
  for (const auto& [field, box] : {std::pair{u"Name", Rect{100, 200, 700, 320}}, {u"City", Rect{100, 400, 500, 480}}}) {
    auto t = std::make_unique<CDrawMergeText>(box);
    t->m_strFaceName = u"Liberation Sans";
    t->m_strFieldName = field;
    t->m_strText = u"?";
    t->m_nCharCount = 1;
    t->m_nCharHeight = box.Height();
    t->m_bFixedSize = 1;
    t->m_nAlign = 1;
    t->m_nOutputMode = 1;
    saved.AddObject(std::move(t));
  }
  const auto path = Folder() / "linked_texts.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  doc.AddView(&view);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.documentName = u"Linked texts";
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  std::vector<std::vector<std::vector<bool>>> printedRows;
  for (int record = 1; record <= view.grid.GetRecordCount(); ++record) {
    SCOPED_TRACE(record);
    doc.m_recordRow = record;
    for (const auto& obj : doc.GetObjects()) obj->ApplyLinkData();
    const ReceivedJob job = Decode(Print(k9, doc, request));
    ASSERT_EQ(job.pages.size(), 1u);
    // The printed dots row by row, as the comparison goes through them.
    std::vector<std::vector<bool>> got(job.pages[0].rows.size());
    const DotComparison dots = CompareWithDrawing(
        job, doc, page, false, [&got](int, int y, bool printed, bool) { got[std::size_t(y)].push_back(printed); });
    EXPECT_GT(dots.drawn, 1000u);
    EXPECT_EQ(dots.differ, 0u);
    printedRows.push_back(std::move(got));
  }
  ASSERT_EQ(printedRows.size(), 3u);
  EXPECT_NE(printedRows[0], printedRows[1]) << "each record prints its own values";
  EXPECT_NE(printedRows[1], printedRows[2]);
  const auto* city = dynamic_cast<const CDrawMergeText*>(doc.GetObjects()[1].get());
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->m_strText, u" ") << "the last record's empty cell";
  doc.RemoveView(&view);
  std::filesystem::remove(path);
  std::filesystem::remove(csv);
}

// An arch text and a printed arch shape read back from their label file print through the driver
// dot for dot as the document draws them.
TEST_F(PrintJobs, AnArchTextFromItsFilePrintsAsTheDocumentDrawsIt) {
  const Build& k9 = kBuilds[0];
  RegisterArcTextTraits();
  RegisterArcRectTraits();
  const Rect box{100, 100, 900, 560};
  CTavikDoc saved;
  auto arc = std::make_unique<CDrawArcText>(box);
  arc->faceName = u"Liberation Sans";
  arc->text = u"Round 50%";
  arc->textLength = 9;
  arc->charHeight = arc->trackCharHeight = 120;
  arc->m_nOutputMode = 1;
  saved.AddObject(std::move(arc));
  auto arch = std::make_unique<CDrawArcRect>(Rect{100, 620, 900, 1100});
  arch->m_nLineWidth = 25;
  saved.AddObject(std::move(arch))->SetOutputMode(1);
  const auto path = Folder() / "arc_text.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.documentName = u"Arch text";
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  const ReceivedJob job = Decode(Print(k9, doc, request));
  ASSERT_EQ(job.pages.size(), 1u);
  std::size_t band = 0;
  const DotComparison dots = CompareWithDrawing(job, doc, page, false, [&](int, int y, bool printed, bool) {
    band += printed && y > page.Y(620);
  });
  ASSERT_GT(dots.height, page.Y(1100));
  EXPECT_GT(dots.drawn, 1000u);
  EXPECT_GT(band, 1000u) << "the arch shape prints";
  EXPECT_EQ(dots.printed, dots.drawn);
  EXPECT_EQ(dots.differ, 0u);
}

// An arch shape of a cut label cuts its band's two contours as closed figures, and the cut line
// made from an arch text cuts one closed figure for each of its characters' contours.
TEST_F(PrintJobs, ArchOutlinesCutAsClosedFigures) {
  const Build& k9 = kBuilds[0];
  RegisterArcRectTraits();
  RegisterArcTextTraits();
  RegisterPictTraits();
  RegisterCutFuchidoreTraits();
  CTavikDoc saved;
  saved.m_outputMode = 2;
  saved.AddObject(std::make_unique<CDrawArcRect>(Rect{200, 200, 1400, 1000}));
  CDrawArcText text(Rect{200, 1200, 1400, 2000});
  text.faceName = u"Liberation Sans";
  text.text = u"IO";
  text.textLength = 2;
  text.charHeight = text.trackCharHeight = 200;
  saved.AddObject(text.CreateCutShape());
  const auto path = Folder() / "arch_cut.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  // The arch shape cuts in the label's pass; the cut line in the cut pass.
  for (const int pass : {1, 2}) {
    SCOPED_TRACE(pass);
    request.printPass = pass;
    const ReceivedJob job = Decode(Print(k9, doc, request));
    const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    // The band: its outline and the frame's inside edge; the text: "I" one contour, "O" two.
    ASSERT_EQ(reading.figures.size(), pass == 1 ? 2u : 3u);
    for (const hpgltest::PlotFigure& f : reading.figures) EXPECT_TRUE(f.closed);
    // 1016 dots an inch: 1/10 mm is 4 dots; the plot's x runs down the label, its y across.
    const hpgltest::PlotFigure& outer = reading.figures[0];
    if (pass == 1) {
      // From 165 degrees over the top to 15: nearly the box's width, and its top edge.
      EXPECT_LT(outer.minY, 260 * 4);
      EXPECT_GT(outer.maxY, 1340 * 4);
      EXPECT_NEAR(outer.minX, 200 * 4, 8.0);
    } else {
      EXPECT_GT(outer.minX, 1150 * 4);
      EXPECT_LT(outer.maxX, 2000 * 4);
    }
  }
}

// A cut label's text box and line text cut each contour of their characters as one closed
// figure: the two loops of an "O", curves and all, in the print pass.
TEST_F(PrintJobs, TextGlyphsCutAsClosedFigures) {
  const Build& k9 = kBuilds[0];
  RegisterTextObjectTraits();
  RegisterLineTextTraits();
  const Rect textBox{200, 200, 1400, 800}, lineBox{200, 1200, 1400, 1800};
  CTavikDoc doc;
  doc.m_outputMode = 2;
  auto text = std::make_unique<CDrawText>(textBox);
  text->m_strFaceName = u"Liberation Sans";
  text->m_strText = u"O";
  text->m_nCharCount = 1;
  text->m_rcText = textBox;
  text->m_nCharHeight = 400;
  text->m_nOutputMode = 2;
  doc.AddObject(std::move(text));
  auto line = std::make_unique<CDrawLineText>(lineBox);
  line->m_strFaceName = u"Liberation Sans";
  line->m_strText = u"O";
  line->m_nCharCount = 1;
  line->m_rcLayout = lineBox;
  line->m_nCharHeight = 400;
  line->m_nOutputMode = 2;
  doc.AddObject(std::move(line));
  // With the pen lifted before every path, a loop stroked piece by piece would fall apart.
  for (const bool liftPen : {false, true}) {
    SCOPED_TRACE(liftPen);
    PrintJobRequest request;
    request.devmode = JobDevmode(k9.id, PrinterName(k9), 2, 0, liftPen);
    FitPage(doc, Printable(PrinterName(k9), request.devmode));
    const ReceivedJob job = Decode(Print(k9, doc, request));
    const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    // Two loops for each "O", the text box's first.
    ASSERT_EQ(reading.figures.size(), 4u);
    // 1016 dots an inch: 1/10 mm is 4 dots; the plot's x runs down the label.
    for (std::size_t i = 0; i < reading.figures.size(); ++i) {
      SCOPED_TRACE(i);
      const hpgltest::PlotFigure& f = reading.figures[i];
      const Rect& box = i < 2 ? textBox : lineBox;
      EXPECT_TRUE(f.closed);
      EXPECT_GE(f.minX, box.top * 4 - 8);
      EXPECT_LE(f.maxX, box.bottom * 4 + 8);
      // A whole loop of the letter, not a piece of one.
      EXPECT_GT(f.maxX - f.minX, 100 * 4);
      EXPECT_GT(f.maxY - f.minY, 50 * 4);
    }
  }
}

// A text box with border read back from its label file prints through the driver dot for dot as
// the document draws it: its border ring and its filled letters.
TEST_F(PrintJobs, ABorderedTextBoxFromItsFilePrintsAsTheDocumentDrawsIt) {
  const Build& k9 = kBuilds[0];
  RegisterFrameTextTraits();
  const Rect box{100, 300, 900, 520};
  CTavikDoc saved;
  saved.m_outputMode = 1;
  auto frame = std::make_unique<CDrawFrameText>(box);
  frame->m_strFaceName = u"Liberation Sans";
  frame->m_strText = u"EXIT \u2192";
  frame->m_nTextLength = 6;
  frame->m_nCharHeight = 120;
  frame->m_dBorderWidth = 12.0;
  frame->m_nFrameColor = 1;
  frame->m_nOutputMode = 1;
  saved.AddObject(std::move(frame));
  const auto path = Folder() / "frame_text.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.documentName = u"Bordered text";
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  const ReceivedJob job = Decode(Print(k9, doc, request));
  ASSERT_EQ(job.pages.size(), 1u);
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  const DotComparison dots = CompareWithDrawing(job, doc, page);
  ASSERT_GT(dots.height, page.Y(box.bottom));
  // The ring alone covers its perimeter times its width.
  EXPECT_GT(dots.drawn, std::size_t(2 * (box.Width() + box.Height()) * 12 * dpi / 254 * dpi / 254));
  EXPECT_EQ(dots.printed, dots.drawn);
  EXPECT_EQ(dots.differ, 0u);
}

// A cut-only text box with border read back from its file cuts its border's two rectangles and
// its letters as closed figures where the document places them.
TEST_F(PrintJobs, ABorderedTextBoxCutsItsFrameAndLettersClosed) {
  const Build& k9 = kBuilds[0];
  RegisterFrameTextTraits();
  const Rect box{200, 300, 800, 500};
  CTavikDoc saved;
  saved.m_outputMode = 2;
  auto frame = std::make_unique<CDrawFrameText>(box);
  frame->m_strFaceName = u"Liberation Sans";
  frame->m_strText = u"IH";
  frame->m_nTextLength = 2;
  frame->m_nCharHeight = 100;
  frame->m_dBorderWidth = 10.0;
  frame->m_nOutputMode = 2;
  saved.AddObject(std::move(frame));
  const auto path = Folder() / "frame_text_cut.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  const ReceivedJob job = Decode(Print(k9, doc, request));
  EXPECT_EQ(job.pjl.at("RESOLUTION"), "1016");
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  // The outer and inner rectangle of the border, then one contour for each letter.
  ASSERT_EQ(reading.figures.size(), 4u);
  for (const auto& f : reading.figures) EXPECT_TRUE(f.closed);
  // 1016 dots an inch: 1/10 mm is 4 dots.
  hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{800, 1200, 3199, 1999});
  hpgltest::ExpectClosedFigureOf(reading.figures[1], Rect{840, 1240, 3159, 1959});
}

// The sign-making shapes of a label, one under the other within the tape's width: an arrow, a
// star, a turned talk balloon and a turned polygon.
constexpr Rect kSignShapeBoxes[] = {{100, 100, 700, 400}, {100, 500, 600, 1000}, {100, 1100, 700, 1500},
                                    {100, 1600, 600, 2100}};
void Turn(CFrame& obj, int angle) {
  const Rect box = obj.m_rcBase;
  obj.m_nAngle = angle;
  obj.SetPosition(box.left, box.top, box.right, box.bottom);
}
void AddSignShapes(CTavikDoc& doc) {
  RegisterArrowTraits();
  RegisterBombTraits();
  RegisterCloudTraits();
  RegisterPolyTraits();
  auto arrow = std::make_unique<CDrawArrow>(kSignShapeBoxes[0]);
  arrow->m_nKind = CDrawArrow::kRight;
  arrow->m_dHeadPosition = 70.0;
  arrow->m_nLineWidth = 30;
  doc.AddObject(std::move(arrow));
  auto star = std::make_unique<CDrawBomb>(kSignShapeBoxes[1]);
  star->m_nLineWidth = 30;
  doc.AddObject(std::move(star));
  auto balloon = std::make_unique<CDrawCloud>(kSignShapeBoxes[2]);
  balloon->m_nKind = 2;
  Turn(*balloon, 15);
  doc.AddObject(std::move(balloon));
  auto polygon = std::make_unique<CDrawPoly>(kSignShapeBoxes[3]);
  polygon->m_nLineWidth = 30;
  Turn(*polygon, 15);
  doc.AddObject(std::move(polygon));
}

// Below the sign shapes of a printed label: a warning stripe in black and yellow and a colour
// symbol of two parts.
constexpr Rect kStripeBox{100, 2200, 700, 2500}, kColorSymbolBox{100, 2600, 500, 3000};
void AddStripeAndColorSymbol(CTavikDoc& doc) {
  RegisterToraTraits();
  RegisterColorSymbolTraits();
  auto stripe = std::make_unique<CDrawTora>(kStripeBox);
  stripe->m_nStripeWidth = 100;
  stripe->m_nColor1 = 1;
  doc.AddObject(std::move(stripe));
  // A square and a triangle in a design box of 100 x 100.
  auto symbol = std::make_unique<CColorSymbol>(kColorSymbolBox);
  symbol->m_outline.points = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {60, 100}, {100, 50}, {100, 100}};
  symbol->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
  symbol->m_outline.extentWidth = symbol->m_outline.extentHeight = 100;
  symbol->m_partCounts = {4, 3};
  symbol->m_partColors = {1, 1};
  symbol->m_partCmyk = {0, 0};
  doc.AddObject(std::move(symbol));
}

// The sign-making shapes, a warning stripe and a colour symbol read back from their label file
// print through the driver dot for dot as the document draws them.
TEST_F(PrintJobs, SignShapesFromTheirFilePrintAsTheDocumentDrawsThem) {
  const Build& k9 = kBuilds[0];
  CTavikDoc saved;
  saved.m_outputMode = 1;
  AddSignShapes(saved);
  AddStripeAndColorSymbol(saved);
  const auto path = Folder() / "sign_shapes.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  const Rect boxes[] = {kSignShapeBoxes[0], kSignShapeBoxes[1], kSignShapeBoxes[2], kSignShapeBoxes[3],
                        kStripeBox,         kColorSymbolBox};
  ASSERT_EQ(doc.GetObjects().size(), std::size(boxes));
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.documentName = u"Sign shapes";
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  const ReceivedJob job = Decode(Print(k9, doc, request));
  ASSERT_EQ(job.pages.size(), 1u);
  std::size_t inBox[std::size(boxes)] = {};
  const DotComparison dots = CompareWithDrawing(job, doc, page, true, [&](int, int y, bool printed, bool) {
    for (std::size_t i = 0; i < std::size(boxes); ++i)
      inBox[i] += printed && y >= page.Y(boxes[i].top - 50) && y < page.Y(boxes[i].bottom + 50);
  });
  ASSERT_GT(dots.height, page.Y(3050));
  ASSERT_GT(dots.width, page.X(750));
  for (std::size_t i = 0; i < std::size(boxes); ++i) EXPECT_GT(inBox[i], 10000u) << "shape " << i;
  EXPECT_EQ(dots.printed, dots.drawn);
  EXPECT_EQ(dots.differ, 0u);
}

// A cut label's arrow, star, talk balloon and polygon cut their outlines as closed figures where
// the document places them; a print-and-cut label's warning stripe cuts only its bordering frame,
// in the cut pass.
TEST_F(PrintJobs, SignShapesCutTheirOutlinesAndTheStripeItsFrame) {
  const Build& k9 = kBuilds[0];
  CTavikDoc saved;
  saved.m_outputMode = 2;
  AddSignShapes(saved);
  for (const auto& obj : saved.GetObjects()) obj->m_nLineStyle = 1;  // outer outlines only
  const auto path = Folder() / "sign_cut.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), std::size(kSignShapeBoxes));
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  {
    const ReceivedJob job = Decode(Print(k9, doc, request));
    const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
    ASSERT_EQ(reading.plots, 1) << reading.error;
    ASSERT_EQ(reading.figures.size(), std::size(kSignShapeBoxes));
    // 1016 dots an inch: 1/10 mm is 4 dots. The arrow reaches its rectangle's sides; the star,
    // the balloon and the turned polygon stay within a turned box's reach of theirs and span most
    // of them.
    hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{400, 400, 2799, 1599});
    for (std::size_t i = 1; i < std::size(kSignShapeBoxes); ++i) {
      SCOPED_TRACE(i);
      Rect box = kSignShapeBoxes[i];
      box.Inflate(60, 60);
      const hpgltest::PlotFigure& f = reading.figures[i];
      EXPECT_TRUE(f.closed);
      EXPECT_GE(f.minY, box.left * 4);
      EXPECT_LE(f.maxY, box.right * 4);
      EXPECT_GE(f.minX, box.top * 4);
      EXPECT_LE(f.maxX, box.bottom * 4);
      EXPECT_GT(f.maxY - f.minY, 300 * 4);
      EXPECT_GT(f.maxX - f.minX, 300 * 4);
    }
  }

  RegisterToraTraits();
  RegisterCutFrameTraits();
  CTavikDoc striped;
  striped.m_outputMode = 4;
  // Within the tape's 100 mm: a side beyond the printable width is never cut.
  auto stripe = std::make_unique<CDrawTora>(Rect{100, 1300, 900, 1600});
  stripe->m_bAutoBorder = 1;
  stripe->m_dSpacingWidth = stripe->m_dSpacingHeight = 20.0;
  striped.AddObject(std::move(stripe));
  FitPage(striped, Printable(PrinterName(k9), request.devmode));
  request.printPass = 2;
  const ReceivedJob job = Decode(Print(k9, striped, request));
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  // No stripes: one closed rectangle, 2 mm outside the stripe all round.
  ASSERT_EQ(reading.figures.size(), 1u);
  EXPECT_LE(reading.figures[0].points, 6) << "one rectangle";
  hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{80 * 4, 1280 * 4, 920 * 4, 1620 * 4});
}

// The model of each build, whose head resolution sizes the barcodes.
constexpr ModelBit kBuildModels[] = {ModelBit::QLPK9, ModelBit::QLPA9, ModelBit::QLPW4, ModelBit::QLPA7X};

// The widths of the dark and light runs of one printed row between its first and last dot.
std::vector<int> Runs(const std::vector<std::uint8_t>& row, int width) {
  std::vector<int> runs;
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x)
    if (Dot(row, x)) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) return runs;
  bool dark = true;
  int n = 0;
  for (int x = first; x <= last; ++x) {
    if (Dot(row, x) != dark) runs.push_back(n), n = 0, dark = !dark;
    ++n;
  }
  runs.push_back(n);
  return runs;
}

// A cut label's colour symbol cuts its whole path as the file holds it: each run a closed figure
// where the document places it (its design box of 100 x 100 spread over 40 mm).
TEST_F(PrintJobs, AColorSymbolCutsItsPathWhereTheDocumentPlacesIt) {
  RegisterColorSymbolTraits();
  const Build& k9 = kBuilds[0];
  CTavikDoc saved;
  saved.m_outputMode = 2;
  auto symbol = std::make_unique<CColorSymbol>(Rect{100, 100, 500, 500});
  symbol->m_outline.points = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {60, 100}, {100, 50}, {100, 100}};
  symbol->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
  symbol->m_outline.extentWidth = symbol->m_outline.extentHeight = 100;
  symbol->m_partCounts = {4, 3};
  symbol->m_partColors = {1, 2};
  symbol->m_partCmyk = {0, 0};
  symbol->m_nOutputMode = 2;
  saved.AddObject(std::move(symbol));
  const auto path = Folder() / "symbol_cut.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  const ReceivedJob job = Decode(Print(k9, doc, request));
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 2u);
  // 1016 dots an inch: 1/10 mm is 4 dots. The square (0, 0)-(40, 40) lies at (100, 100)-(260, 260),
  // the triangle's box (60, 50)-(100, 100) at (340, 300)-(500, 500).
  hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{400, 400, 1040, 1040});
  hpgltest::ExpectClosedFigureOf(reading.figures[1], Rect{1360, 1200, 2000, 2000});
}

// A table of 3 x 3 cells with 1 mm rules prints as the document draws it, and every rule is a
// band of the line width's dots (plus or minus one) wherever a scan line crosses it between the
// rules across it.
TEST_F(PrintJobs, ATablePrintsItsRulesAsBandsOfTheLineWidth) {
  RegisterTableTraits();
  const Build& k9 = kBuilds[0];
  const Rect box{100, 100, 700, 700};
  constexpr int kLineWidth = 10;
  CTavikDoc saved;
  saved.m_outputMode = 1;
  auto table = std::make_unique<CDrawTable>(box);
  table->m_nRows = table->m_nColumns = 3;
  table->m_nLineWidth = kLineWidth;
  table->m_nOutputMode = 1;
  table->CreateGrid(3, 3, 3, 3, kLineWidth, kLineWidth, box, box);
  table->UpdateCells();
  saved.AddObject(std::move(table));
  const auto path = Folder() / "table.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  FitPage(doc, page);
  const ReceivedJob job = Decode(Print(k9, doc, request));
  ASSERT_EQ(job.pages.size(), 1u);
  const DotComparison dots = CompareWithDrawing(job, doc, page);
  const int width = dots.width, height = dots.height;
  const auto& rows = job.pages[0].rows;
  ASSERT_GT(height, page.Y(box.bottom));
  EXPECT_GT(dots.printed, 0u);
  EXPECT_EQ(dots.differ, 0u);

  // Scan lines through the middle of the cells, 1 mm apart: across each row of cells and down
  // each column of cells, four rules of the band width each.
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  const double band = double(kLineWidth) * dpi / 254;
  auto expectBands = [&](const std::vector<int>& runs, const std::string& where) {
    ASSERT_EQ(runs.size(), 7u) << where << ": four rules and the three gaps between them";
    for (std::size_t i = 0; i < runs.size(); i += 2) EXPECT_NEAR(runs[i], band, 1.0) << where << " rule " << i / 2;
  };
  for (int cell = 0; cell < 3; ++cell) {
    for (int u = box.top + cell * 200 + 30; u <= box.top + cell * 200 + 170; u += 10) {
      expectBands(Runs(rows[std::size_t(page.Y(u))], width), "across at " + std::to_string(u));
      std::vector<std::uint8_t> column(std::size_t(height + 7) / 8, 0);
      const int x = page.X(u);
      for (int y = 0; y < height; ++y)
        if (Dot(rows[std::size_t(y)], x)) column[std::size_t(y / 8)] |= std::uint8_t(0x80 >> (y % 8));
      expectBands(Runs(column, height), "down at " + std::to_string(u));
    }
  }
}

// A barcode of every symbology, printed by each build from its label file to the listener,
// decodes from the printed dots to the data entered; MSI and Micro PDF417, which the readers do not
// take, are checked against their standards' structure; the bars of the device road are whole
// dots of the module size.
TEST_F(PrintJobs, BarcodesOfEverySymbologyScanBackFromThePrintedDots) {
  RegisterBarCodeTraits();
  struct Case {
    int type;
    const char16_t* data;
    std::string decoded;  // empty: no reader takes it
    bool zbar;
  } cases[] = {
      {kBarQr, u"Tavik <FNC1>QR 0123", "Tavik <FNC1>QR 0123", true},
      {kBarMicroQr, u"MICRO 90", "MICRO 90", false},
      {kBarEan13, u"4006381333931", "4006381333931", true},
      {kBarEan8, u"9638507", "96385074", true},
      {kBarUpcA, u"03600029145", "036000291452", false},
      {kBarUpcE, u"012345", "00123457", false},
      {kBarCodabar, u"A40156B", "A40156B", true},
      {kBarItf, u"1234567", "01234567", true},
      {kBarCode39, u"TAVIK-39", "TAVIK-39", true},
      {kBarCode128, u"Label<CodeA><HT><CodeB>128", "Label\t128", false},
      {kBarEan128, u"(01)09501101530003", "0109501101530003", false},  // in code set C
      {kBarMaxiCode, u"MAXICODE LABEL", "MAXICODE LABEL", false},
      {kBarPdf417, u"PDF417 of the label", "PDF417 of the label", false},
      {kBarDataMatrix, u"DataMatrix<RS>17", "DataMatrix\x1e" "17", false},
      {kBarMsi, u"1234", "", false},
      {kBarMicroPdf417, u"MICRO PDF417", "", false},
  };
  const ModelFlags model = theApp().m_modelFlags;
  for (const Build& b : kBuilds) {
    theApp().m_modelFlags = Flag(kBuildModels[b.id]);
    theApp().LoadPitchRows();
    const int dpi = CurrentBarCodeDpi();
    for (const Case& c : cases) {
      SCOPED_TRACE(plat::ToUtf8(b.driverName) + " symbology " + std::to_string(c.type));
      CTavikDoc saved;
      saved.m_outputMode = 1;  // a printed label whatever the model's default
      auto code = std::make_unique<CDrawBarCode>(Rect{60, 60, 160, 160});
      code->BarCodeType = c.type;
      code->m_nOutputMode = 1;
      code->CheckDigit = c.type == kBarMsi ? 1 : 0;
      code->StartCode = c.type == kBarEan128 ? 2 : 1;
      code->MaxiCodeMode = 2;  // mode 4
      code->Pdf417Columns = c.type == kBarMicroPdf417 ? 1 : 0;
      code->SetData(c.data);
      saved.AddObject(std::move(code));
      const auto path = Folder() / "barcode.lpb";
      saved.SaveToFile(path);
      CTavikDoc doc;
      doc.LoadFromFile(path);
      std::filesystem::remove(path);
      ASSERT_EQ(doc.GetObjects().size(), 1u);
      PrintJobRequest request;
      request.devmode = JobDevmode(b.id, PrinterName(b), 1);
      request.documentName = u"Barcode";
      const PrintablePage page = Printable(PrinterName(b), request.devmode);
      FitPage(doc, page);
      const ReceivedJob job = Decode(Print(b, doc, request));
      ASSERT_EQ(job.pages.size(), 1u);
      ASSERT_EQ(std::stoi(job.pjl.at("RESOLUTION")), dpi);
      const auto* printed = static_cast<const CDrawBarCode*>(doc.GetObjects().front().get());
      const int module = printed->ModuleDots(dpi);
      // The readers are given the page cut around the barcode.
      const Rect area = printed->m_rcPosition;
      const barcode_test::GrayImage img =
          barcode_test::Crop(PrintedImage(job), page.X(area.left) - 40, page.Y(area.top) - 40,
                             page.X(area.Width()) + 80, page.Y(area.Height()) + 80);
      if (!c.decoded.empty()) {
        const auto zxing = barcode_test::ReadWithZxing(img, c.type == kBarMaxiCode);
        EXPECT_NE(std::find(zxing.begin(), zxing.end(), c.decoded), zxing.end()) << (zxing.empty() ? "" : zxing[0]);
        if (c.zbar) {
          const auto zbar = barcode_test::ReadWithZbar(img);
          EXPECT_NE(std::find(zbar.begin(), zbar.end(), c.decoded), zbar.end());
        }
      }
      // A row through the middle of the bars.
      const int middle = page.Y(printed->m_rcBase.top + 40);
      const std::vector<int> runs = Runs(job.pages[0].rows.at(std::size_t(middle)), std::stoi(job.pjl.at("PRINTWIDTH")));
      ASSERT_FALSE(runs.empty());
      if (c.type == kBarMsi) {
        // Start, four bits a digit for 1 2 3 4 and the modulo-10 check digit 4, stop; wide
        // elements are 2.5 modules of whole dots.
        const int wide = int(std::lround(2.5 * module));
        std::string bits;
        for (std::size_t i = 2; i + 3 < runs.size(); i += 2) bits += runs[i] == wide ? '1' : '0';
        EXPECT_EQ(runs[0], wide);
        EXPECT_EQ(bits, "00010010001101000100");
      }
      if (c.type == kBarMicroPdf417) {
        int extent = 0;
        for (int r : runs) extent += r;
        EXPECT_EQ(extent, 38 * module) << "one column: 38 modules";
      }
      if (c.type == kBarCode128 || c.type == kBarQr || c.type == kBarPdf417 || c.type == kBarEan13) {
        for (int r : runs) EXPECT_EQ(r % module, 0) << "whole modules of " << module << " dots";
      }
    }
  }
  theApp().m_modelFlags = model;
}

// The refresh pass of a label made for a 300 dpi printer: on 203 and 400 dpi printers its QR code
// prints no wider than before and one step more would be wider.
TEST_F(PrintJobs, RefreshedQrCodesKeepTheirPrintedWidth) {
  RegisterBarCodeTraits();
  const ModelFlags model = theApp().m_modelFlags;
  auto printedWidth = [&](const Build& b, CTavikDoc& doc) {
    PrintJobRequest request;
    request.devmode = JobDevmode(b.id, PrinterName(b), 1);
    request.documentName = u"Refresh";
    const ReceivedJob job = Decode(Print(b, doc, request));
    const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
    const barcode_test::GrayImage img = barcode_test::Crop(PrintedImage(job), 0, 0, 400 * dpi / 254, 400 * dpi / 254);
    EXPECT_EQ(barcode_test::ReadWithZxing(img), std::vector<std::string>{"REFRESHED QR 300"});
    int first = img.width, last = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.pixels[std::size_t(y) * std::size_t(img.width) + std::size_t(x)] == 0)
          first = std::min(first, x), last = std::max(last, x);
    return double(last - first + 1) / dpi;  // inches
  };
  theApp().m_modelFlags = Flag(kBuildModels[2]);
  theApp().LoadPitchRows();
  ASSERT_EQ(CurrentBarCodeDpi(), 300);
  CTavikDoc made;
  made.m_outputMode = 1;
  auto code = std::make_unique<CDrawBarCode>(Rect{60, 60, 160, 160});
  code->BarCodeType = kBarQr;
  code->m_nOutputMode = 1;
  code->ModuleSizeIndex = 2;
  code->SetData(u"REFRESHED QR 300");
  made.AddObject(std::move(code));
  const double before = printedWidth(kBuilds[2], made);
  const auto path = Folder() / "refresh.lpb";
  made.SaveToFile(path);
  for (int id : {1, 0}) {  // 203 and 400 dpi
    const Build& b = kBuilds[id];
    SCOPED_TRACE(plat::ToUtf8(b.driverName));
    theApp().m_modelFlags = Flag(kBuildModels[id]);
    CTavikDoc doc;
    doc.LoadFromFile(path);
    doc.RemoveObjectsForOutputMode(1, false);
    auto* qr = static_cast<CDrawBarCode*>(doc.GetObjects().front().get());
    const int dpi = CurrentBarCodeDpi();
    EXPECT_EQ(qr->GeneratedDpi, dpi);
    const double after = printedWidth(b, doc);
    EXPECT_LE(after, before + 1e-9);
    const int row = dpi == 600 ? 3 : dpi == 400 ? 2 : dpi == 300 ? 1 : 0;
    const auto& pitch = theApp().m_cellPitch[std::size_t(row)];
    const int step = qr->ModuleSizeIndex;
    EXPECT_GT(after * pitch[std::size_t(step) + 1] / pitch[std::size_t(step)], before) << "as wide as the table allows";
  }
  std::filesystem::remove(path);
  theApp().m_modelFlags = model;
}

// A cut job: the label's cut shapes reach the printer as HP-GL/2 figures.
TEST_F(PrintJobs, CutJobSendsTheShapesAsFigures) {
  const Build& k9 = kBuilds[0];
  CTavikDoc doc;
  DrawLabel(doc, 2);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  const ReceivedJob job = Decode(Print(k9, doc, request));
  EXPECT_EQ(job.pjl.at("RESOLUTION"), "1016");
  EXPECT_EQ(job.pcl.find("\33*b"), std::string::npos);  // no raster
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  // Each frame-shaped outline cuts on both sides of its line (2 mm); a frame narrower than two
  // lines and the group's narrow member cut once: eight figures in drawing order.
  ASSERT_EQ(reading.figures.size(), 8u);
  // 1016 dots an inch: 1/10 mm is 4 dots.
  hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{200, 160, 1199, 639});
  hpgltest::ExpectClosedFigureOf(reading.figures[3], Rect{400, 1680, 1520, 2400});
}

// A bordering cut line read back from its label file cuts its loops where the document places
// them: a turned, mirrored triangle inside a square loop.
TEST_F(PrintJobs, ABorderingLineFromItsFileCutsWhereTheDocumentPlacesIt) {
  const Build& k9 = kBuilds[0];
  RegisterPictTraits();
  RegisterCutFuchidoreTraits();
  CTavikDoc saved;
  saved.m_outputMode = 2;
  auto line = std::make_unique<CDrawCutFuchidore>(Rect{200, 300, 600, 500});
  line->m_outline.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {10, 10}, {60, 50}, {10, 90}};
  line->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
  line->m_outline.extentWidth = line->m_outline.extentHeight = 100;
  line->m_outline.mirror = 1;
  saved.AddObject(std::move(line));
  const auto path = Folder() / "bordering.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  request.printPass = 2;  // the document draws cut lines in the cut pass only
  const ReceivedJob job = Decode(Print(k9, doc, request));
  EXPECT_EQ(job.pjl.at("RESOLUTION"), "1016");
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 2u);
  // 1016 dots an inch: 1/10 mm is 4 dots. The mirrored triangle spans x 360..560 of the page.
  hpgltest::ExpectClosedFigureOf(reading.figures[0], Rect{800, 1200, 2399, 1999});
  hpgltest::ExpectClosedFigureOf(reading.figures[1], Rect{1440, 1280, 2239, 1919});
}

// The cut shapes and the frame cut of a cut label read back from its file reach the plot as
// closed figures around the places the document gives them, in drawing order, each enclosing the
// area of its figure: a rounded rectangle's corners, an ellipse and a triangle are not boxes.
TEST_F(PrintJobs, CutShapesFromTheirFileCutWhereTheDocumentPlacesThem) {
  const Build& k9 = kBuilds[0];
  RegisterCutFrameTraits();
  RegisterLineAndFrameCutTraits();
  struct Shape {
    int kind;     // a cut shape's kind, or -1 for a frame cut
    Rect box;     // the shape's rectangle
    Rect cut;     // what its figure spans
    double area;  // what it encloses, as a share of the box
  } shapes[] = {{CDrawCutFrame::kRectangle, {100, 100, 400, 300}, {100, 100, 400, 300}, 1.0},
                // Corners of 100 x 100 (the default) take a quarter circle of radius 50 less the
                // corner's square each: (4 - pi) * 50 * 50 in all.
                {CDrawCutFrame::kRoundRect, {500, 100, 900, 300}, {500, 100, 900, 300},
                 1 - (4 - std::numbers::pi) * 50 * 50 / (400 * 200)},
                {CDrawCutFrame::kEllipse, {100, 400, 400, 700}, {100, 400, 400, 700}, std::numbers::pi / 4},
                // The rounded triangle spans the width and 60 to 939 thousandths of the height;
                // its table's outline, flattened, encloses 0.5035 of the rectangle.
                {CDrawCutFrame::kRoundTriangle, {500, 400, 900, 900}, {500, 430, 900, 869}, 0.5035},
                {-1, {100, 800, 400, 1000}, {100, 800, 400, 1000}, 1.0}};
  CTavikDoc saved;
  saved.m_outputMode = 2;
  for (const Shape& s : shapes) {
    if (s.kind < 0) {
      saved.AddObject(std::make_unique<CDrawWakuCut>(s.box));
      continue;
    }
    auto shape = std::make_unique<CDrawCutFrame>(s.box);
    shape->m_nKind = s.kind;
    saved.AddObject(std::move(shape));
  }
  // A line segment cut is an open figure inside its box.
  const Rect lineBox{500, 1000, 900, 1100};
  saved.AddObject(std::make_unique<CSenbunCut>(lineBox));
  const auto path = Folder() / "cut_shapes.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), std::size(shapes) + 1);
  PrintJobRequest request;
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 2);
  FitPage(doc, Printable(PrinterName(k9), request.devmode));
  request.printPass = 2;
  const ReceivedJob job = Decode(Print(k9, doc, request));
  const auto reading = hpgltest::ReadPlotFigures(job.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), std::size(shapes) + 1);
  const hpgltest::PlotFigure& line = reading.figures.back();
  EXPECT_FALSE(line.closed);
  EXPECT_GE(line.minX, lineBox.top * 4 - 4.0);
  EXPECT_LE(line.maxX, lineBox.bottom * 4 + 4.0);
  EXPECT_GE(line.minY, lineBox.left * 4 - 4.0);
  EXPECT_LE(line.maxY, lineBox.right * 4 + 4.0);
  EXPECT_GT(line.maxY - line.minY, 100 * 4.0) << "the line's length reaches the plot";
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(i);
    // 1016 dots an inch: 1/10 mm is 4 dots.
    const Rect& c = shapes[i].cut;
    const hpgltest::PlotFigure& f = reading.figures[i];
    EXPECT_TRUE(f.closed);
    EXPECT_NEAR(f.minX, c.top * 4, 4.0);
    EXPECT_NEAR(f.maxX, c.bottom * 4 - 1, 4.0);
    EXPECT_NEAR(f.minY, c.left * 4, 4.0);
    EXPECT_NEAR(f.maxY, c.right * 4 - 1, 4.0);
    const Rect& b = shapes[i].box;
    const double area = shapes[i].area * b.Width() * 4 * b.Height() * 4;
    EXPECT_NEAR(f.area, area, area * 0.006);
  }
}

// A picture read back from its label file prints through the driver dot for dot as the document
// draws it, in one ink and as a process-colour picture; its transparent pixels print nothing.
TEST_F(PrintJobs, APictureFromItsFilePrintsAsTheDocumentDrawsIt) {
  const Build& k9 = kBuilds[0];
  RegisterImageObjTraits();
  g_nPrintKind = 0;
  g_nPrintPass = 1;
  for (int cmyk : {0, 1}) {
    SCOPED_TRACE(cmyk);
    CTavikDoc saved;
    saved.m_outputMode = 1;
    auto picture = std::make_unique<CDrawImageObj>(Rect{0, 0, 100, 100});
    ASSERT_EQ(picture->LoadImageFile(TAVIK_SOURCE_DIR "/design/picture/tests/data/ring.png"), 1);
    picture->Offset(200, 150);
    picture->m_bCmykPrint = cmyk;
    saved.AddObject(std::move(picture));
    const auto path = Folder() / "picture.lpb";
    saved.SaveToFile(path);
    CTavikDoc doc;
    doc.LoadFromFile(path);
    std::filesystem::remove(path);
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    PrintJobRequest request;
    request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
    request.documentName = u"Picture";
    const PrintablePage page = Printable(PrinterName(k9), request.devmode);
    FitPage(doc, page);
    const ReceivedJob job = Decode(Print(k9, doc, request));
    ASSERT_EQ(job.pages.size(), 1u);
    const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
    const DotComparison dots = CompareWithDrawing(job, doc, page);
    // The ring covers a little over half of its 120 x 80 units.
    EXPECT_GT(dots.drawn, std::size_t(120 * 80 / 3 * dpi / 254 * dpi / 254));
    EXPECT_EQ(dots.differ, 0u) << dots.printed << " printed, " << dots.drawn << " drawn";
    // Nothing inside the ring's hole: the transparent pixels leave the label bare.
    EXPECT_FALSE(Dot(job.pages[0].rows[std::size_t(page.Y(150 + 40))], page.X(200 + 60)));
  }
}

// A split label's cut lines over its pages as the job draws them: in split-page mode 1 with
// output mode 2 each strip shows its overlap edges in black (two or three strips); in mode 2 with
// output mode 4 the cut pass shows the two halves' outer edges meeting at half the length.
TEST_F(PrintJobs, SplitLabelsShowWhereTheyAreCutApart) {
  const Build& k9 = kBuilds[0];
  PrintJobRequest request;
  request.printerName = PrinterName(k9);
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  const PrintablePage page = Printable(PrinterName(k9), request.devmode);
  CTavikDoc doc;
  FitPage(doc, page);
  const int w = doc.m_pageWidth, l = doc.m_pageLength;
  request.stripStepX = w - 100;
  // Whether the page holds ink within a dot of (x, y) in 1/10 mm of the page.
  auto inked = [&](const plat::Bitmap& picture, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx) {
      const plat::ColorRef c = picture.GetPixel(page.X(x) + dx, page.Y(y));
      if (c != plat::kClrInvalid && c != RGB(255, 255, 255)) return true;
    }
    return false;
  };
  struct Case {
    int layoutMode, outputMode, strips, pass;
    unsigned page;
    bool nearEdge, farEdge;  // ink at x = 1 and x = w - 1, a quarter down the page
    bool nearLow, farLow;    // the same three quarters down
  };
  const Case cases[] = {
      {1, 2, 2, 1, 1, false, true, false, true}, {1, 2, 2, 1, 2, true, false, true, false},
      {1, 2, 3, 1, 2, true, true, true, true},   {1, 2, 3, 1, 3, true, false, true, false},
      {1, 1, 2, 1, 1, false, false, false, false}, {2, 4, 2, 2, 1, false, true, true, false},
      {2, 4, 2, 1, 1, false, false, false, false}, {0, 2, 2, 1, 1, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.layoutMode << " output " << c.outputMode << " strips " << c.strips
                                      << " pass " << c.pass << " page " << c.page);
    doc.m_layoutMode = c.layoutMode, doc.m_outputMode = c.outputMode, doc.m_stripCount = c.strips;
    request.printPass = c.pass;
    request.lastPage = c.page;
    const plat::Bitmap picture = RenderJobPage(doc, request, c.page);
    ASSERT_GT(picture.Width(), 0);
    EXPECT_EQ(inked(picture, 1, l / 4), c.nearEdge);
    EXPECT_EQ(inked(picture, w - 1, l / 4), c.farEdge);
    EXPECT_EQ(inked(picture, 1, 3 * l / 4), c.nearLow);
    EXPECT_EQ(inked(picture, w - 1, 3 * l / 4), c.farLow);
  }
}

// A cancel after the first of two pages: the driver ends the document as aborted, the port
// closes the connection with no second page, the job is not reported printed and the spool is
// left empty.
TEST_F(PrintJobs, CancelAfterTheFirstPageAbortsTheDocument) {
  struct CancelAfterFirstPage : PrintJobProgress {
    std::vector<unsigned> pages;
    void OnPage(unsigned page) override { pages.push_back(page); }
    bool Continue() override {
      g_bPrintAbort = true;
      return false;
    }
  } progress;
  const Build& k9 = kBuilds[0];
  CTavikDoc doc;
  doc.m_outputMode = 1;
  DrawLabel(doc, 1);
  PrintJobRequest request;
  request.printerName = PrinterName(k9);
  request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
  request.lastPage = 2;
  PrinterStandIn& listener = *Listeners()[k9.id];
  const std::size_t before = listener.connections().size();
  EXPECT_EQ(RunPrintJob(doc, request, &progress), PrintJobResult::Cancelled);
  EXPECT_EQ(progress.pages, std::vector<unsigned>{1});
  EXPECT_TRUE(g_bPrintAbort);
  // The port took the job's start and ended the connection.
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
  const auto connections = listener.connections();
  const std::string sent(connections[before].data.begin(), connections[before].data.end());
  EXPECT_EQ(sent.find("\33%-12345X", sent.find("@PJL ENTER LANGUAGE=PCL")), std::string::npos)
      << "an aborted job was closed as a whole job";
  EXPECT_EQ(SpooledFiles(), 0u);
}

// The progress window of a two-page job: the document, the printer and its port, the page; the
// main window takes no input for the job's length; a Cancel click during the first page stops the
// job after it, the driver ending the document as aborted. With memory-card output the window says
// so and has no Cancel. A label setup print shows its sheet page's number.
TEST_F(PrintJobs, ProgressWindowShowsTheJobAndItsCancelStopsIt) {
  struct ClickingCancel : CMyPrintingDialog {
    using CMyPrintingDialog::CMyPrintingDialog;
    void OnPage(unsigned page) override {
      CMyPrintingDialog::OnPage(page);
      pages.push_back(GetDlgItemText(IDC_PAGE));
      mainEnabled.push_back(main->IsWindowEnabled());
      tavik_test::SaveScreen(*this, m_bCardOutput ? "print_progress_card" : "print_progress");
      cancelShown = GetDlgItem(plat::IDCANCEL)->IsWindowVisible();
      if (cancelShown) plat::test::PressAt(GetDlgItem(plat::IDCANCEL)->widget());
    }
    plat::Window* main = nullptr;
    std::vector<std::u16string> pages;
    std::vector<bool> mainEnabled;
    bool cancelShown = false;
  };
  plat::Application app(u"Tavik Design");
  plat::Window main;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 400, 300}, plat::WS_POPUP | plat::WS_VISIBLE));
  app.SetMainWindow(&main);
  struct NoMainWindowAfter {
    plat::Application& app;
    ~NoMainWindowAfter() { app.SetMainWindow(nullptr); }
  } noMainAfter{app};
  const Build& k9 = kBuilds[0];
  for (const auto& [card, labelPage] : {std::pair{false, -1}, std::pair{true, -1}, std::pair{true, 4}}) {
    SCOPED_TRACE(::testing::Message() << "card " << card << " label page " << labelPage);
    CTavikDoc doc;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    g_bPrintAbort = true;
    ClickingCancel dlg(nullptr);
    dlg.main = &main;
    if (labelPage >= 0) dlg.m_currentLabelPage = [labelPage] { return labelPage; };
    EXPECT_FALSE(g_bPrintAbort);  // each new window starts a job afresh
    dlg.m_bCardOutput = card;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), u"Your Tavik printer is now printing...");
    PrintJobRequest request;
    request.printerName = PrinterName(k9);
    request.devmode = JobDevmode(k9.id, PrinterName(k9), 1);
    request.documentName = u"Weekly offers";
    request.lastPage = 2;
    PrinterStandIn& listener = *Listeners()[k9.id];
    const std::size_t before = listener.connections().size();
    EXPECT_EQ(RunPrintJob(doc, request, &dlg), card ? PrintJobResult::Printed : PrintJobResult::Cancelled);
    EXPECT_EQ(dlg.GetDlgItemText(CMyPrintingDialog::IDC_DOCUMENT), u"Weekly offers");
    EXPECT_EQ(dlg.GetDlgItemText(CMyPrintingDialog::IDC_PRINTER), PrinterName(k9));
    const std::u16string port = u"KELTCP_127.0.0.1_" + plat::FromUtf8(std::to_string(listener.port()));
    EXPECT_EQ(dlg.GetDlgItemText(CMyPrintingDialog::IDC_OUTPUT),
              card ? u"Outputting to the CF card." : u"Current Output " + port);
    EXPECT_EQ(dlg.cancelShown, !card);
    std::vector<std::u16string> pages{u"Page 1"};
    if (card) pages.push_back(u"Page 2");
    if (labelPage >= 0) pages.assign(2, u"Page 5");
    EXPECT_EQ(dlg.pages, pages);
    EXPECT_EQ(dlg.mainEnabled, std::vector<bool>(pages.size(), false));
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(g_bPrintAbort, !card);
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
    dlg.DestroyWindow();
  }
  EXPECT_EQ(SpooledFiles(), 0u);
}

// A printer that takes no connection: the job never counts as printed, says that the connection
// was refused (the port's reason carried through the spooler), and the spool keeps nothing of it.
TEST_F(PrintJobs, AJobThatDoesNotReachThePortIsNotPrinted) {
  CTavikDoc doc;
  doc.m_outputMode = 1;
  DrawLabel(doc, 1);
  PrintJobRequest request;
  request.printerName = kUnreachablePrinter;
  request.devmode = JobDevmode(0, kUnreachablePrinter, 1);
  const PrintJobResult result = RunPrintJob(doc, request);
  EXPECT_EQ(result, PrintJobResult::Refused);
  EXPECT_TRUE(g_bPrintAbort);
  EXPECT_EQ(SpooledFiles(), 0u);
}

// No such printer: the job does not start and says so.
TEST_F(PrintJobs, AMissingPrinterDoesNotStart) {
  CTavikDoc doc;
  PrintJobRequest request;
  request.printerName = u"No such printer";
  EXPECT_EQ(RunPrintJob(doc, request), PrintJobResult::NotStarted);
}

TEST(SpoolDocumentName, KeepsAtMost31Characters) {
  EXPECT_EQ(SpoolDocumentName(u"Label"), u"Label");
  EXPECT_EQ(SpoolDocumentName(std::u16string(40, u'x')), std::u16string(31, u'x'));
}

}  // namespace

namespace {

// The command line's print of a label file: the model's printer found in the store, the file's
// page in the job's header, the exit status and the messages of each failure.
class CommandLinePrint : public PrintJobs {
 public:
  void SetUp() override {
    PrintJobs::SetUp();
    static const bool loaded = [] {
      plat::SetProgramResources(plat::Resources::Load(u"Eng"));  // driver names are resources
      return true;
    }();
    ASSERT_TRUE(loaded);
    CTavikApp& app = theApp();
    printing_test::InstallModels(app, kK9Bit | kA9Bit);
    app.m_messageBox = [this](std::uint32_t id) {
      messages.push_back(id);
      return 1;
    };
    app.m_messageText = [this](std::uint32_t id, std::u16string text, unsigned) {
      messages.push_back(id);
      texts.push_back(std::move(text));
      return 1;
    };
    app.m_foundModels = app.DiscoverPrinters();
  }
  void TearDown() override {
    theApp().m_messageBox = nullptr;
    theApp().m_messageText = nullptr;
    PrintJobs::TearDown();
  }

  // A label of the model, 60 mm long, saved as a file.
  std::filesystem::path LabelFile(ModelFlags model, const std::string& name) {
    CTavikDoc doc;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    doc.m_orientation = 1;
    doc.m_pageLength = 600;
    doc.m_pageLengthMm = 60;
    theApp().m_modelFlags = model;
    const auto path = Folder() / name;
    doc.SaveToFile(path);
    theApp().m_modelFlags = 0;
    return path;
  }

  // The K9 model and its printer bound for `doc`, as the print commands find them.
  static bool BindK9(const CTavikDoc& doc) {
    CTavikApp& app = theApp();
    app.m_modelFlags = kK9Bit;
    const PrintingDocument printing(doc);
    return app.SelectModelPrinter(kK9Bit) != 0 && app.BindModelPrinter(0, kK9Bit);
  }

  static constexpr ModelFlags kK9Bit = ModelFlags{1} << 23, kA9Bit = ModelFlags{1} << 22;
  static constexpr ModelFlags kNoPrinterBit = ModelFlags{1} << 4;  // no printer of it in the store
  std::vector<std::uint32_t> messages;
  std::vector<std::u16string> texts;
};

TEST_F(CommandLinePrint, ALabelFilePrintsWithoutAWindowAndSaysItReachedThePort) {
  const Build& k9 = kBuilds[0];
  const auto file = LabelFile(kK9Bit, "Shop sign.lcb");
  PrinterStandIn& listener = *Listeners()[k9.id];
  const std::size_t before = listener.connections().size();
  EXPECT_EQ(PrintFileFromCommandLine(file), 0);
  EXPECT_EQ(messages, std::vector<std::uint32_t>{});
  EXPECT_EQ(CTavikDoc::GetMainFrame(), nullptr);
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
  const ReceivedJob job = Decode(listener.connections()[before].data);
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pjl.at("MACHINE"), "QLK9U");
  // The file's page, printed once.
  EXPECT_EQ(job.pjl.at("COPYNUM"), "1");
  const int dpi = std::stoi(job.pjl.at("RESOLUTION"));
  EXPECT_EQ(job.pjl.at("PAPERLENGTH"), "700");  // the page's 60 mm and the driver's 10 mm sheet margin
  EXPECT_TRUE(Dot(job.pages[0].rows[std::size_t(std::lround(100 * dpi / 254.0))], int(std::lround(50 * dpi / 254.0))));
  EXPECT_EQ(SpooledFiles(), 0u);
}

// The shell's switches: "-p file" prints on the model's printer, "-pt file printer driver port"
// on the named one; with a direct-print switch, or without a print switch, it is not this print.
TEST_F(CommandLinePrint, PrintSwitchesPrintTheFileOnTheirPrinter) {
  const auto file = LabelFile(kK9Bit, "Door sign.lcb");
  struct Case {
    std::vector<std::u16string> args;
    std::optional<int> exit;
    int listener;  // the build whose printer gets the job; -1: none
  };
  const std::u16string path = plat::FromUtf8(file.string());
  const Case cases[] = {
      {{u"-p", path}, 0, 0},
      {{u"-pt", path, u"Label Kel QLP-A9", u"Kel QLP-A9", u"KELTCP"}, 0, 1},
      {{u"-pt", path, u"No such printer", u"Kel QLP-K9", u"KELTCP"}, 1, -1},
      {{u"-p", path, u"-prep", u"data.csv"}, std::nullopt, -1},
      {{path}, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.args[0]) + " " + std::to_string(c.args.size()));
    CTavikCmdLineInfo info;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      const bool isSwitch = c.args[i].starts_with(u"-");
      info.ParseParam(isSwitch ? std::u16string_view(c.args[i]).substr(1) : std::u16string_view(c.args[i]), isSwitch,
                      i + 1 == c.args.size());
    }
    std::map<int, std::size_t> before;
    for (auto& [id, l] : Listeners()) before[id] = l->connections().size();
    EXPECT_EQ(RunShellPrint(info), c.exit);
    for (auto& [id, l] : Listeners()) {
      if (id == c.listener) {
        ASSERT_TRUE(l->WaitForEnded(before[id] + 1, 20s));
        const ReceivedJob job = Decode(l->connections()[before[id]].data);
        EXPECT_EQ(job.pjl.at("MACHINE"), id == 0 ? "QLK9U" : "QLA9U");
        // The file's 60 mm page on either printer, not the printer's own page.
        EXPECT_EQ(job.pjl.at("PAPERLENGTH"), "700");
      } else {
        EXPECT_EQ(l->connections().size(), before[id]) << id;
      }
    }
  }
}

// The job kinds of the output modes: a print-only label is one job; print-and-cut and cut labels
// of content 0 get a second, cut pass, which a cut label asks about first (bordering vinyl).
TEST_F(CommandLinePrint, OutputModesRunTheirPasses) {
  struct Case {
    int outputMode, content;
    bool answer;
    std::size_t jobs;
    std::vector<std::uint32_t> asked;
    PrintCommandResult result;
  };
  const Case cases[] = {
      {1, 0, true, 1, {}, PrintCommandResult::Printed},
      {4, 0, true, 2, {}, PrintCommandResult::Printed},
      {4, 1, true, 1, {}, PrintCommandResult::Printed},
      {2, 0, true, 2, {34125}, PrintCommandResult::Printed},
      {2, 0, false, 1, {34125}, PrintCommandResult::Cancelled},
      {2, 2, true, 1, {}, PrintCommandResult::Printed},
  };
  PrinterStandIn& listener = *Listeners()[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outputMode) + "/" + std::to_string(c.content) + "/" + std::to_string(c.answer));
    CTavikDoc doc;
    DrawLabel(doc, c.outputMode == 2 ? 2 : 1);
    doc.m_outputMode = c.outputMode;
    doc.m_orientation = 1;
    ASSERT_TRUE(BindK9(doc));
    g_bPrintAbort = false;
    g_nCutPenWidth = 0;
    g_nPrintKind = std::int16_t(c.content);
    std::vector<std::uint32_t> asked;
    PrintCommandUi ui;
    ui.askOkCancel = [&](std::uint32_t id) {
      asked.push_back(id);
      return c.answer;
    };
    const std::size_t before = listener.connections().size();
    EXPECT_EQ(PrintSingleColour(doc, ui), c.result);
    EXPECT_EQ(asked, c.asked);
    ASSERT_TRUE(listener.WaitForEnded(before + c.jobs, 20s));
    EXPECT_EQ(listener.connections().size(), before + c.jobs);
    EXPECT_EQ(g_nPrintKind, -1);  // the print state is reset
    EXPECT_EQ(g_nPrintPass, 1);
    // Cut outlines were drawn two printer dots wide: 2 x 25.4 / 400 mm, 0.2 mm rounded up.
    EXPECT_EQ(g_nCutPenWidth, 2);
  }
}

// A cut label on the memory card: declining the bordering pass keeps the cutting data the first
// job wrote, as the question says, and the command ends there.
TEST_F(CommandLinePrint, ACardJobKeepsItsCuttingDataWhenTheBorderingIsDeclined) {
  PrinterStandIn& listener = *Listeners()[0];
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "OK" : "Cancel");
    CTavikDoc doc;
    DrawLabel(doc, 2);
    doc.m_outputMode = 2;
    doc.m_orientation = 1;
    ASSERT_TRUE(BindK9(doc));
    g_bPrintAbort = false;
    g_nPrintKind = 0;
    std::vector<std::uint32_t> asked;
    PrintCommandUi ui;
    // The dialog's card step: the card file chosen, the jobs go to the card.
    ui.printDialog = [] {
      theApp().m_bCardOutput = 1;
      return std::int32_t(1) << 16;
    };
    ui.askOkCancel = [&](std::uint32_t id) {
      asked.push_back(id);
      return answer;
    };
    const std::size_t before = listener.connections().size();
    EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Printed);
    EXPECT_EQ(asked, std::vector<std::uint32_t>{34267});
    EXPECT_EQ(g_bPrintAbort, !answer);
    ASSERT_TRUE(listener.WaitForEnded(before + (answer ? 2 : 1), 20s));
    EXPECT_EQ(listener.connections().size(), before + (answer ? 2 : 1));
    EXPECT_EQ(theApp().m_bCardOutput, 0);
  }
  g_bPrintAbort = false;
}

// A print-and-cut label read back from its file: the print pass prints the outline picture dot
// for dot as the document draws it and nothing of the bordering cut line; the cut pass sends the
// line's two loops as closed figures where the document places them, and nothing of the picture.
TEST_F(CommandLinePrint, OutlinePictureAndCutLinePrintAndCutInTheirOwnPasses) {
  RegisterPictTraits();
  RegisterCutFuchidoreTraits();
  CTavikDoc saved;
  auto pict = std::make_unique<CDrawPict>(Rect{100, 100, 300, 250});
  pict->m_outline.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 50}, {25, 75}};
  pict->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
  pict->m_outline.extentWidth = pict->m_outline.extentHeight = 100;
  saved.AddObject(std::move(pict));
  auto line = std::make_unique<CDrawCutFuchidore>(Rect{400, 100, 700, 400});
  line->m_outline.points = {{0, 0}, {300, 0}, {300, 300}, {0, 300}, {100, 100}, {200, 100}, {150, 200}};
  line->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
  line->m_outline.extentWidth = line->m_outline.extentHeight = 300;
  saved.AddObject(std::move(line));
  saved.m_outputMode = 4;
  saved.m_orientation = 1;
  for (auto& obj : saved.m_objects) obj->SetOutputMode(4);
  const auto path = Folder() / "outlines.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  ASSERT_TRUE(BindK9(doc));
  // The print pass spreads the label page over its printable page.
  PrintablePage page = Printable(PrinterName(kBuilds[0]), *theApp().AppDevMode);
  page.widthTenths = doc.m_pageWidth;
  page.lengthTenths = doc.m_pageLength;
  g_nPrintKind = 0;
  PrinterStandIn& listener = *Listeners()[0];
  const std::size_t before = listener.connections().size();
  PrintCommandUi ui;
  EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Printed);
  ASSERT_TRUE(listener.WaitForEnded(before + 2, 20s));
  ASSERT_EQ(listener.connections().size(), before + 2);

  const ReceivedJob print = Decode(listener.connections()[before].data);
  ASSERT_EQ(print.pages.size(), 1u);
  const int dpi = std::stoi(print.pjl.at("RESOLUTION"));
  std::size_t beyondPicture = 0;
  const int pictureRight = page.X(300) + 2;
  const DotComparison dots = CompareWithDrawing(print, doc, page, false, [&](int x, int, bool printed, bool) {
    beyondPicture += printed && x > pictureRight;
  });
  EXPECT_GT(dots.drawn, std::size_t(200 * 150 / 2 * dpi / 254 * dpi / 254));
  EXPECT_EQ(dots.differ, 0u);
  EXPECT_EQ(beyondPicture, 0u) << "the cut line prints no ink";
  EXPECT_EQ(hpgltest::ReadPlotFigures(print.pcl, HPGL_FIGURES_SCRIPT).figures.size(), 0u);

  const ReceivedJob cut = Decode(listener.connections()[before + 1].data);
  const auto reading = hpgltest::ReadPlotFigures(cut.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 2u) << "the line's two loops, nothing of the picture";
  // The cut pass of a print-and-cut job fits the plot to the printed page; the inner loop keeps
  // its place in the outer one (the cut-only job below checks the places themselves).
  const hpgltest::PlotFigure& outer = reading.figures[0];
  const hpgltest::PlotFigure& inner = reading.figures[1];
  EXPECT_TRUE(outer.closed);
  EXPECT_TRUE(inner.closed);
  EXPECT_NEAR((inner.minY - outer.minY) / (outer.maxY - outer.minY), 1.0 / 3, 0.01);
  EXPECT_NEAR((inner.maxX - inner.minX) / (outer.maxX - outer.minX), 1.0 / 3, 0.01);
}

// A DXF drawing imported onto a print-and-cut label, saved and reopened: the print pass prints
// its outline dot for dot as the document draws it, and the cut pass cuts it, the circle and the
// closed polyline as closed figures in proportion to each other.
TEST_F(CommandLinePrint, AnImportedDxfDrawingPrintsAndCutsItsOutline) {
  CTavikDoc saved;
  {
    CDxfImportContext context;
    ASSERT_TRUE(context.ReadBytes(
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n0\n70\n0\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n60\n20\n60\n40\n30\n"
        "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n120\n20\n30\n0\nVERTEX\n8\n0\n10\n200\n20\n30\n"
        "0\nVERTEX\n8\n0\n10\n200\n20\n90\n0\nVERTEX\n8\n0\n10\n120\n20\n90\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n"));
    context.m_settings.LayerList.push_back(u"0");
    context.m_pDocument = &saved;
    ASSERT_TRUE(context.ConvertDrawing());
  }
  ASSERT_EQ(saved.GetObjects().size(), 1u);
  saved.m_outputMode = 4;
  saved.m_orientation = 1;
  for (auto& obj : saved.m_objects) obj->SetOutputMode(4);
  const auto path = Folder() / "dxf.lpb";
  saved.SaveToFile(path);
  CTavikDoc doc;
  doc.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  ASSERT_NE(dynamic_cast<const CDrawDxfGroup*>(doc.GetObjects()[0].get()), nullptr);
  ASSERT_TRUE(BindK9(doc));
  PrintablePage page = Printable(PrinterName(kBuilds[0]), *theApp().AppDevMode);
  page.widthTenths = doc.m_pageWidth;
  page.lengthTenths = doc.m_pageLength;
  g_nPrintKind = 0;
  PrinterStandIn& listener = *Listeners()[0];
  const std::size_t before = listener.connections().size();
  PrintCommandUi ui;
  EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Printed);
  ASSERT_TRUE(listener.WaitForEnded(before + 2, 20s));
  ASSERT_EQ(listener.connections().size(), before + 2);

  const ReceivedJob print = Decode(listener.connections()[before].data);
  ASSERT_EQ(print.pages.size(), 1u);
  const DotComparison dots = CompareWithDrawing(print, doc, page);
  EXPECT_GT(dots.drawn, 500u);
  EXPECT_EQ(dots.differ, 0u) << dots.printed << " printed, " << dots.drawn << " drawn";

  const ReceivedJob cut = Decode(listener.connections()[before + 1].data);
  const auto reading = hpgltest::ReadPlotFigures(cut.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), 2u);
  const hpgltest::PlotFigure& circle = reading.figures[0];
  const hpgltest::PlotFigure& square = reading.figures[1];
  EXPECT_TRUE(circle.closed);
  EXPECT_TRUE(square.closed);
  // The circle is 60 units across, the rectangle 80 by 60.
  EXPECT_NEAR((square.maxX - square.minX + square.maxY - square.minY) / (circle.maxX - circle.minX + circle.maxY - circle.minY),
              140.0 / 120.0, 0.03);
}

// A three-strip label printed "middle only": one page, the second strip, whose left edge is 100
// units before the first strip's right edge (neighbouring strips overlap by 100).
TEST_F(CommandLinePrint, MiddleStripOnlyPrintsOnePageOfTheSecondStrip) {
  CTavikDoc doc;
  doc.m_outputMode = 1;
  auto frame = std::make_unique<CDrawRect>(Rect{950, 100, 1300, 300});
  doc.AddObject(std::move(frame));
  doc.m_orientation = 1;
  doc.m_layoutMode = 1;
  doc.m_stripCount = 3;
  doc.m_pageWidth = 1000;
  ASSERT_TRUE(BindK9(doc));
  CTavikApp& app = theApp();
  g_bPrintAbort = false;
  g_nPrintKind = 1;
  app.m_firstStrip = app.m_lastStrip = 2;
  std::vector<unsigned> pages;
  struct Pages : PrintJobProgress {
    std::vector<unsigned>* seen;
    void OnPage(unsigned page) override { seen->push_back(page); }
  } progress;
  progress.seen = &pages;
  PrintCommandUi ui;
  ui.progress = &progress;
  PrinterStandIn& listener = *Listeners()[0];
  const std::size_t before = listener.connections().size();
  EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Printed);
  EXPECT_EQ(pages, std::vector<unsigned>{2});
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
  const ReceivedJob job = Decode(listener.connections()[before].data);
  ASSERT_EQ(job.pages.size(), 1u);
  // One strip's width spread over the printable page's.
  PrintablePage page = Printable(PrinterName(kBuilds[0]), *app.AppDevMode);
  page.widthTenths = doc.m_pageWidth;
  page.lengthTenths = doc.m_pageLength;
  // The strip's offset is rounded to dots on its own: the edge lies within a dot.
  const auto& row = job.pages[0].rows.at(std::size_t(page.Y(200)));
  int first = 0;
  while (first < page.horzres && !Dot(row, first)) ++first;
  EXPECT_NEAR(first, page.X(50), 1);
  EXPECT_EQ(app.m_firstStrip, 0);  // the print state is reset
}

// Each failure: exit status 1 and the message that says why; nothing reaches a printer.
TEST_F(CommandLinePrint, FailuresSayWhyAndNeverReportSuccess) {
  struct Case {
    const char* what;
    std::function<std::filesystem::path(CommandLinePrint&)> file;
    std::uint32_t message;
  };
  const Case cases[] = {
      {"no such file", [](CommandLinePrint& t) { return t.Folder() / "missing.lcb"; }, 43480},
      {"not a label file",
       [](CommandLinePrint& t) {
         const auto p = t.Folder() / "notes.lcb";
         std::ofstream(p) << "shopping list";
         return p;
       },
       43481},
      {"a model with no printer", [](CommandLinePrint& t) { return t.LabelFile(kNoPrinterBit, "other.lcb"); }, 34054},
  };
  EXPECT_EQ(plat::ProgramResources().String(61702), u"Could not start print job.");
  EXPECT_EQ(plat::ProgramResources().String(34054), u"Cannot find printer drivers.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    ResetPrintState();
    const auto file = c.file(*this);
    std::size_t before = 0;
    for (auto& [id, l] : Listeners()) before += l->connections().size();
    EXPECT_EQ(PrintFileFromCommandLine(file), 1);
    EXPECT_EQ(messages, std::vector<std::uint32_t>{c.message});
    std::size_t after = 0;
    for (auto& [id, l] : Listeners()) after += l->connections().size();
    EXPECT_EQ(after, before);
    // The print state is the one between commands again, the failed print's content gone.
    EXPECT_EQ(g_nPrintKind, -1);
    EXPECT_EQ(theApp().m_lastStrip, 0);
  }
}

// ---- the print dialog ----

TEST(PrinterBlock, StateTextAndCopiesRange) {
  static const bool loaded = [] {
    plat::SetProgramResources(plat::Resources::Load(u"Eng"));
    return true;
  }();
  ASSERT_TRUE(loaded);
  struct State {
    std::uint32_t attributes, status;
    const char16_t* text;
  };
  const State states[] = {
      {plat::PRINTER_ATTRIBUTE_LOCAL, 0, u"Online"},
      {plat::PRINTER_ATTRIBUTE_DEFAULT, 0, u"Default Printer: Online"},
      {0x2, PRINTER_STATUS_OFFLINE, u"Default Printer: Offline"},  // a direct printer
      {0x200, PRINTER_STATUS_BUSY, u"Default Printer: busy"},      // complete first
      {0, PRINTER_STATUS_OUT_OF_MEMORY, u"Memory shortage"},
      {0, PRINTER_STATUS_NOT_AVAILABLE, u"Cannot be printed"},
      {0, PRINTER_STATUS_ERROR | PRINTER_STATUS_OFFLINE, u"Troubleshooting needed"},
      {0, 0x4, u"Troubleshooting needed"},
  };
  for (const State& c : states) EXPECT_EQ(PrinterStateText(c.attributes, c.status), c.text) << c.status;
  struct Copies {
    std::int32_t dcCopies;
    int maximum;
  };
  for (const Copies c : {Copies{-1, 32767}, Copies{100000, 32767}, Copies{999, 999}, Copies{32767, 32767}})
    EXPECT_EQ(CopiesSpinMaximum(c.dcCopies), c.maximum) << c.dcCopies;
}


// A parent that hears how the print dialog closed.
class PrintDialogParent : public plat::Window {
 public:
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    if (message == WM_PRINTDLG_RESULT) results.push_back(int(wParam));
    return plat::Window::WindowProc(message, wParam, lParam);
  }
  std::vector<int> results;
};

class PrintDialog : public CommandLinePrint {
 protected:
  // A two-column print-only label of one rectangle ending at `objectEnd` along the feed, bound to
  // the K9 with its settings locked.
  static bool MakeBoundTwoColumnLabel(CTavikDoc& doc, int objectEnd) {
    doc.m_orientation = 1;
    doc.m_outputMode = 1;
    doc.m_layoutMode = 2;
    doc.AddObject(std::make_unique<CDrawRect>(Rect{10, 10, 200, objectEnd}));
    if (!BindK9(doc)) return false;
    theApp().LockPrinterSettings();
    return true;
  }
 public:
  void SetUp() override {
    CommandLinePrint::SetUp();
    theApp().m_printMode = 0;
  }
  void TearDown() override {
    theApp().m_printMode = 0;
    theApp().m_modelFlags = 0;
    CommandLinePrint::TearDown();
  }
  // Opens the dialog on `doc` with the K9 printer bound and runs `drive` in it.
  std::intptr_t Run(CTavikDoc& doc, const std::function<void(CTavikNewPrnDlg&)>& drive, PrintDialogView view = {}) {
    EXPECT_TRUE(BindK9(doc));
    CTavikNewPrnDlg dlg(doc, theApp(), &parent);
    dlg.m_view = std::move(view);
    plat::ScopedMessageBoxHook boxes([this](const plat::MessageBoxRequest& r) {
      boxTexts.push_back(r.text);
      return plat::IDOK;
    });
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CTavikNewPrnDlg&>(d)); });
    return dlg.DoModal();
  }
  static bool Enabled(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
  PrintDialogParent parent;
  std::vector<std::u16string> boxTexts;
};

// What the dialog offers on opening, by the layout's output mode, cut data, strips and print mode.
TEST_F(PrintDialog, OpeningOffersWhatTheLayoutCanOutput) {
  enum Objects { Plain, Mixed, CutOnly };
  struct Case {
    const char* what;
    int outputMode;
    Objects objects;
    int layoutMode, stripCount, printMode;
    std::vector<std::u16string> items;
    int content;
    bool contentEnabled, rangeEnabled, copiesEnabled;
    const char16_t* description;
    const char16_t* caption;
    std::vector<std::u16string> ranges;
  };
  const std::vector<std::u16string> two = {u"Top/Bottom(Left/Right)", u"Only Top(Left)", u"Only Bottom(Right)"};
  const std::vector<std::u16string> three = {u"Top, middle, bottom (Left, middle, right)", u"Top (left) only",
                                             u"Middle only", u"Bottom (right) only"};
  const std::u16string label = u"Print + Cut Shape(Label)", print = u"Only Print", shape = u"Only Cut Shape";
  const Case cases[] = {
      {"print only", 1, Plain, 0, 2, 0, {label, print}, 1, false, false, true, u"", u"Single-color Print", two},
      {"cut, mixed", 2, Mixed, 0, 2, 0, {u"Cut+Cut Shape", u"Only Cut", shape}, 0, true, false, true,
       u"After the cut shape data has been printed, \n replace the tape and print the letter bordering data.",
       u"Single-color Print", two},
      {"cut, shapes only", 2, CutOnly, 0, 2, 0, {u"Cut+Cut Shape", u"Only Cut", shape}, 2, false, false, true,
       u"Produces letter bordering data only.\n All standard cut shapes and printing data will be ignored.",
       u"Single-color Print", two},
      {"cut, plain", 2, Plain, 0, 2, 0, {u"Cut+Cut Shape", u"Only Cut", shape}, 1, false, false, true,
       u"Produces cut shape data only.\n All printing data will be ignored.", u"Single-color Print", two},
      {"label, mixed", 4, Mixed, 0, 2, 0, {label, print, shape}, 0, true, false, true,
       u"Used for creating labels.\n First it prints the data, and then cuts the remaining shapes. ",
       u"Single-color Print", two},
      // Colour print offers no cut shapes; a layout of cut shapes only keeps the choice with no item shown.
      {"label, colour, shapes only", 4, CutOnly, 0, 2, 1, {label, print}, -1, false, false, true,
       u"Produces letter bordering data only.\n All standard cut shapes and printing data will be ignored.",
       u"Color print", two},
      {"three strips", 1, Plain, 1, 3, 0, {label, print}, 1, false, true, false, u"", u"Single-color Print", three},
      {"two strips", 1, Plain, 1, 2, 0, {label, print}, 1, false, true, false, u"", u"Single-color Print", two},
      // The K9 keeps the range and copies in colour print.
      {"two strips, colour", 1, Plain, 1, 2, 1, {label, print}, 1, false, true, false, u"", u"Color print", two},
      {"other output mode", 3, Plain, 0, 2, 0, {}, -1, true, false, true, u"", u"Single-color Print", two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    doc.m_outputMode = c.outputMode;
    doc.m_layoutMode = c.layoutMode;
    doc.m_stripCount = c.stripCount;
    if (c.objects == CutOnly) doc.AddObject(std::make_unique<CGroupFrame>());
    if (c.objects != CutOnly) doc.AddObject(std::make_unique<CDrawRect>(Rect{50, 40, 300, 160}));
    if (c.objects == Mixed) {
      AddText(doc);
      static_cast<CDrawText*>(doc.GetObjects().back().get())->m_bSquareCut = 1;
    }
    theApp().m_printMode = c.printMode;
    Run(doc, [&](CTavikNewPrnDlg& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      auto* content = d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_CONTENT);
      std::vector<std::u16string> items;
      for (int i = 0; i < content->GetCount(); ++i) items.push_back(content->GetLBText(i));
      EXPECT_EQ(items, c.items);
      EXPECT_EQ(content->GetCurSel(), c.content);
      EXPECT_EQ(Enabled(d, CTavikNewPrnDlg::IDC_CONTENT), c.contentEnabled);
      EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_DESCRIPTION), c.description);
      auto* range = d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_RANGE);
      std::vector<std::u16string> ranges;
      for (int i = 0; i < range->GetCount(); ++i) ranges.push_back(range->GetLBText(i));
      EXPECT_EQ(ranges, c.ranges);
      EXPECT_EQ(Enabled(d, CTavikNewPrnDlg::IDC_RANGE), c.rangeEnabled);
      EXPECT_EQ(d.m_nRange, c.layoutMode == 1 ? 0 : -1);
      EXPECT_EQ(Enabled(d, CTavikNewPrnDlg::IDC_COPIES), c.copiesEnabled);
      EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_COPIES), u"1");
      // No database rows here, and an ordinary page adjusts its length.
      EXPECT_EQ(d.m_nDbRows, -1);
      EXPECT_FALSE(Enabled(d, CTavikNewPrnDlg::IDC_CURRENT_ROW));
      EXPECT_FALSE(Enabled(d, CTavikNewPrnDlg::IDC_SELECTED_ROWS));
      EXPECT_EQ(d.IsDlgButtonChecked(CTavikNewPrnDlg::IDC_AUTO_LENGTH), 1);
      if (c.objects == Mixed && c.outputMode == 4) tavik_test::SaveScreen(d, "print_dialog");
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

// The printer block shows the K9's printer; the content change says what each choice does;
// a label sheet prints at its own length.
TEST_F(PrintDialog, PrinterBlockContentChangeAndLabelSheet) {
  CTavikDoc doc;
  doc.m_outputMode = 2;
  doc.AddObject(std::make_unique<CDrawRect>(Rect{50, 40, 300, 160}));
  AddText(doc);
  static_cast<CDrawText*>(doc.GetObjects().back().get())->m_bSquareCut = 1;
  doc.m_sheetEnabled = 1;
  Run(doc, [&](CTavikNewPrnDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PRINTER), PrinterName(kBuilds[0]));
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_DRIVER), u"Kel QLP-K9");
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PORT).empty(), false);
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_STATUS), u"Online");
    EXPECT_TRUE(Enabled(d, CTavikNewPrnDlg::IDC_SELECT_PRINTER));
    int lower = 0, upper = 0;
    d.Item<plat::SpinButton>(CTavikNewPrnDlg::IDC_COPIES_SPIN)->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_GT(upper, 1);
    EXPECT_EQ(d.IsDlgButtonChecked(CTavikNewPrnDlg::IDC_AUTO_LENGTH), 0);
    EXPECT_FALSE(Enabled(d, CTavikNewPrnDlg::IDC_AUTO_LENGTH));
    d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_CONTENT)->Choose(1);
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_DESCRIPTION),
              u"Produces cut shape data only.\n All printing data will be ignored.");
    d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_CONTENT)->Choose(2);
    EXPECT_EQ(d.m_nContent, 2);
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_DESCRIPTION),
              u"Produces letter bordering data only.\n All standard cut shapes and printing data will be ignored.");
    d.ClickButton(plat::IDCANCEL);
  });
}

// Copies outside the spin's range keep the dialog open with the range's maximum; Print and Close
// tell the parent; the orientation goes into the document either way.
TEST_F(PrintDialog, CopiesAreCheckedAndTheParentHearsTheClose) {
  CTavikDoc doc;
  doc.m_orientation = 1;
  bool redrawn = false;
  PrintDialogView view;
  view.redraw = [&] { redrawn = true; };
  int upper = 0;
  EXPECT_EQ(Run(doc,
                [&](CTavikNewPrnDlg& d) {
                  int lower = 0;
                  d.Item<plat::SpinButton>(CTavikNewPrnDlg::IDC_COPIES_SPIN)->GetRange(lower, upper);
                  for (const char16_t* copies : {u"0", u"99999"}) {
                    d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, copies);
                    d.ClickButton(plat::IDOK);
                    EXPECT_TRUE(d.IsRunning()) << plat::ToUtf8(copies);
                  }
                  d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"");
                  d.ClickButton(plat::IDOK);
                  EXPECT_TRUE(d.IsRunning());
                  EXPECT_TRUE(parent.results.empty());
                  d.m_nOrientation = 2;
                  d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"3");
                  d.ClickButton(plat::IDOK);
                },
                view),
            plat::IDOK);
  const std::u16string message = u"Select number of pages 1-" + plat::FromUtf8(std::to_string(upper));
  ASSERT_GE(boxTexts.size(), 2u);
  EXPECT_EQ(boxTexts[0], message);
  EXPECT_EQ(boxTexts[1], message);
  EXPECT_EQ(parent.results, std::vector<int>{1});
  EXPECT_EQ(doc.m_orientation, 2);
  EXPECT_TRUE(redrawn);

  redrawn = false;
  EXPECT_EQ(Run(doc, [&](CTavikNewPrnDlg& d) {
              d.m_nOrientation = 1;
              d.ClickButton(plat::IDCANCEL);
            }, view),
            plat::IDCANCEL);
  EXPECT_EQ(parent.results, (std::vector<int>{1, 2}));
  EXPECT_EQ(doc.m_orientation, 1);
  EXPECT_FALSE(redrawn);
}

// The copies field takes four digits as typed; Close, pressed with the field emptied, closes the
// dialog and still tells the parent.
TEST_F(PrintDialog, TheCopiesFieldTakesFourDigitsAndCloseNeedsNone) {
  CTavikDoc doc;
  std::u16string typed;
  EXPECT_EQ(Run(doc,
                [&](CTavikNewPrnDlg& d) {
                  QWidget* copies = d.GetDlgItem(CTavikNewPrnDlg::IDC_COPIES)->widget();
                  plat::test::PressAt(copies);
                  plat::test::TypeIntoFocus(copies, "12345");
                  typed = d.GetDlgItemText(CTavikNewPrnDlg::IDC_COPIES);
                  plat::test::TypeIntoFocus(copies, "");
                  plat::test::PressAt(plat::test::ButtonIn(d.widget()->window(), "Close"));
                }),
            plat::IDCANCEL);
  EXPECT_EQ(plat::ToUtf8(typed), "1234");
  EXPECT_EQ(boxTexts, std::vector<std::u16string>{});
  EXPECT_EQ(parent.results, std::vector<int>{2});
}

// The dialog's choices go through the driver's own dialog into the DEVMODE and from there into
// the job's header, as the graphics driver reads them.
TEST_F(PrintDialog, ChoicesReachTheJobHeaderThroughTheDriversDialog) {
  struct Case {
    const char* what;
    int layoutMode, stripCount, orientation;
    const char16_t* copies;
    int range;
    int pages;  // the job's pages: the strips printed
    std::uint16_t jobFlags;
  };
  const Case cases[] = {
      {"one page, three copies, portrait", 0, 2, 1, u"3", -1, 1, 0},
      {"one page, landscape", 0, 2, 2, u"2", -1, 1, 0},
      {"three strips, all of them", 1, 3, 1, u"1", 0, 3, kJobMultiStrip},
      {"two strips, all of them", 1, 2, 1, u"1", 0, 2, kJobMultiStrip},
      {"two strips, the first only", 1, 2, 1, u"1", 1, 1, kJobMultiStrip},
  };
  const Build& k9 = kBuilds[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    doc.m_orientation = c.orientation;
    doc.m_pageLength = 600, doc.m_pageLengthMm = 60;
    doc.m_pageWidth = 500, doc.m_pageWidthMm = 50;
    doc.m_layoutMode = c.layoutMode;
    doc.m_stripCount = c.stripCount;
    int nCopies = 0;
    EXPECT_EQ(Run(doc,
                  [&](CTavikNewPrnDlg& d) {
                    d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, c.copies);
                    d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_RANGE)->SetCurSel(c.range);
                    plat::test::PressWhenModalUp("OK");
                    d.ClickButton(CTavikNewPrnDlg::IDC_PROPERTIES);
                    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_COPIES), c.copies);
                    d.ClickButton(plat::IDOK);
                    nCopies = d.m_nCopies;
                  }),
              plat::IDOK);
    EXPECT_EQ(boxTexts, std::vector<std::u16string>{});
    EXPECT_EQ(nCopies, std::stoi(plat::ToUtf8(c.copies)));
    PrintJobRequest request;
    request.devmode = *theApp().m_hDevMode;
    const std::size_t part = plat::GetU16(request.devmode, plat::dmoff::Size);
    EXPECT_EQ(plat::GetU16(request.devmode, part + jobfield::JobFlags), c.jobFlags);
    EXPECT_EQ(plat::GetU16(request.devmode, part + jobfield::Passes), c.pages);
    EXPECT_EQ(plat::GetU16(request.devmode, part + jobfield::AnswerWord), 0);
    request.documentName = u"Dialog";
    request.lastPage = unsigned(c.pages);
    const ReceivedJob job = Decode(Print(k9, doc, request));
    EXPECT_EQ(job.pjl.at("COPYNUM"), plat::ToUtf8(c.copies));
    EXPECT_EQ(job.pjl.at("PAGENUM"), std::to_string(c.pages));
    EXPECT_EQ(job.pages.size(), std::size_t(c.pages));
    // The document takes the page the driver answered with; the header says the same page.
    EXPECT_EQ(job.pjl.at("PAPERLENGTH"), std::to_string(doc.m_pageLength + 100));
    EXPECT_EQ(job.pjl.at("PAPERWIDTH"), std::to_string(doc.m_pageWidth + 100));
    EXPECT_EQ(doc.m_orientation, c.orientation);
  }
}

// Properties with copies the printer cannot make: the message with its capability and no
// driver dialog; Cancel in the driver's dialog leaves the DEVMODE as the dialog wrote it.
TEST_F(PrintDialog, PropertiesRefusesCopiesAndCancelKeepsTheDevmode) {
  CTavikDoc doc;
  doc.m_orientation = 1;
  Run(doc, [&](CTavikNewPrnDlg& d) {
    d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"0");
    d.ClickButton(CTavikNewPrnDlg::IDC_PROPERTIES);
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_TRUE(boxTexts[0].starts_with(u"Select number of pages 1-"));
    EXPECT_EQ(d.m_nPrivLength, 0 + doc.m_pageLength);
    d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"4");
    plat::test::PressWhenModalUp("Cancel");
    d.ClickButton(CTavikNewPrnDlg::IDC_PROPERTIES);
    EXPECT_EQ(plat::GetI16(*theApp().m_hDevMode, plat::dmoff::Copies), 4);
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_COPIES), u"4");
    // A model printer that has gone: the message, and the DEVMODE as it was.
    std::u16string& slot = theApp().DRIVER_NAME_TABLE[SlotOf(23)];
    const std::u16string kept = slot;
    const std::vector<std::uint8_t> before = *theApp().m_hDevMode;
    slot = u"Printer that has gone";
    d.ClickButton(CTavikNewPrnDlg::IDC_PROPERTIES);
    slot = kept;
    EXPECT_EQ(*theApp().m_hDevMode, before);
    d.ClickButton(plat::IDCANCEL);
  });
  ASSERT_EQ(boxTexts.size(), 2u);
  EXPECT_EQ(boxTexts[1], u"Failed to show printer properties");
}

// The driver's sheet that Properties opens hears the keys held in the program, as the driver
// library reads them: Up on the Print Density trackbar raises it a step, and Shift with D and R held
// while the Version tab is clicked shows the service lines.
TEST_F(PrintDialog, TheDriversSheetHearsTheKeysHeldInTheProgram) {
  CTavikDoc doc;
  doc.m_orientation = 1;
  int step = 0;
  bool service = false;
  Run(doc, [&](CTavikNewPrnDlg& d) {
    plat::test::DriveWhenModalUp(
        [&](QWidget* sheet) {
          step = sheet_keys::DensityStep(sheet, Qt::Key_Up);
          service = sheet_keys::TabShowsServiceLines(sheet, "Version", {Qt::Key_D, Qt::Key_R});
          plat::test::PressAt(plat::test::ButtonIn(sheet, "Cancel"));
        },
        d.widget()->window());
    plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_PROPERTIES)->widget());
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(boxTexts, std::vector<std::u16string>{});
  EXPECT_EQ(step, 10) << "Up moves the trackbar by its step";
  EXPECT_TRUE(service) << "the service lines stayed hidden";
}

// Select Printer binds another printer of the model; choosing the bound one changes nothing.
TEST_F(PrintDialog, SelectPrinterBindsTheChosenPrinter) {
  CTavikDoc doc;
  CTavikApp& app = theApp();
  const std::u16string bound = PrinterName(kBuilds[0]);
  auto choose = [](const std::u16string& name) {
    return [name](plat::Dialog& s) {
      EXPECT_EQ(s.GetWindowText(), u"Select Printer");
      EXPECT_EQ(s.GetDlgItemText(CSelectPrinterDlg::IDC_TYPE), u"Kel QLP-K9");
      auto* list = s.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER);
      std::vector<std::u16string> names;
      for (int i = 0; i < list->GetCount(); ++i) names.push_back(list->GetLBText(i));
      EXPECT_EQ(names, (std::vector<std::u16string>{PrintJobs::kUnreachablePrinter, u"Label Kel QLP-K9"}));
      list->Choose(list->FindStringExact(-1, name));
      s.ClickButton(plat::IDOK);
    };
  };
  Run(doc, [&](CTavikNewPrnDlg& d) {
    {
      plat::ScopedModalDialogHook inner(choose(bound));
      d.ClickButton(CTavikNewPrnDlg::IDC_SELECT_PRINTER);
    }
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PRINTER), bound);
    // The page the settings held stays with the newly bound printer.
    auto& dm = *app.m_hDevMode;
    plat::PutI16(dm, plat::dmoff::PaperLength, 1234);
    plat::PutI16(dm, plat::dmoff::PaperWidth, 567);
    {
      plat::ScopedModalDialogHook inner(choose(PrintJobs::kUnreachablePrinter));
      d.ClickButton(CTavikNewPrnDlg::IDC_SELECT_PRINTER);
    }
    const auto& rebound = *app.m_hDevMode;
    EXPECT_EQ(plat::GetI16(rebound, plat::dmoff::PaperLength), 1234);
    EXPECT_EQ(plat::GetI16(rebound, plat::dmoff::PaperWidth), 567);
    const std::size_t part = plat::GetU16(rebound, plat::dmoff::Size);
    EXPECT_EQ(plat::GetU16(rebound, part + jobfield::RequestMarker), 2001);
    EXPECT_EQ(plat::GetU16(rebound, part + jobfield::AnswerWord), 0);
    EXPECT_TRUE(d.IsWindowEnabled());
    EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_PRINTER), PrintJobs::kUnreachablePrinter);
    d.ClickButton(plat::IDCANCEL);
  });
  // The choice outlives the closed dialog.
  const auto names = plat::DevNames::Parse(*app.m_hDevNames);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->device, PrintJobs::kUnreachablePrinter);
  // Back to the printer the other tests print on.
  Run(doc, [&](CTavikNewPrnDlg& d) {
    plat::ScopedModalDialogHook inner(choose(bound));
    d.ClickButton(CTavikNewPrnDlg::IDC_SELECT_PRINTER);
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(plat::DevNames::Parse(*app.m_hDevNames)->device, bound);
}

// The print command with its dialog: the user's copies reach the printer, the page is fitted
// to the objects; Close prints nothing and takes the page back from the printer settings.
TEST_F(PrintDialog, ThePrintCommandRunsTheDialogFirst) {
  const Build& k9 = kBuilds[0];
  CTavikDoc doc;
  doc.m_outputMode = 1;
  DrawLabel(doc, 1);
  doc.m_orientation = 1;  // the objects reach 60 mm along the feed
  ASSERT_TRUE(BindK9(doc));
  PrinterStandIn& listener = *Listeners()[k9.id];
  const std::size_t before = listener.connections().size();
  PrintCommandUi ui;
  ui.printDialog = [&] { return RunPrintDialog(doc); };
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      d.SetDlgItemText(CTavikNewPrnDlg::IDC_COPIES, u"2");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Printed);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
  const ReceivedJob job = Decode(listener.connections()[before].data);
  EXPECT_EQ(job.pjl.at("COPYNUM"), "2");
  EXPECT_EQ(doc.m_pageLength, 620);
  EXPECT_EQ(job.pjl.at("PAPERLENGTH"), "720");
  EXPECT_EQ(g_nPrintKind, -1);

  // A page beyond the fine unit's range comes back to it with the printer's page.
  doc.m_pageLength = 40000;
  doc.UpdatePageUnits();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDCANCEL); });
    EXPECT_EQ(PrintSingleColour(doc, ui), PrintCommandResult::Cancelled);
  }
  EXPECT_EQ(doc.m_pageLength, DefaultPageLength(*theApp().AppDevMode));
  EXPECT_EQ(doc.m_unitFactor, 1);
  EXPECT_EQ(listener.connections().size(), before + 1);
  EXPECT_EQ(SpooledFiles(), 0u);
}

// The dialog step's result and the job's strips, content and length by the user's choices.
TEST_F(PrintDialog, TheDialogStepSetsStripsContentAndLength) {
  struct Case {
    const char* what;
    int layoutMode, stripCount, range;
    bool autoLength;
    int firstStrip, lastStrip;
    std::int32_t flags;
  };
  const Case cases[] = {
      {"one page, fitted", 0, 2, -1, true, 1, 1, kPrintDialogFittedLength},
      {"one page, the printer's length", 0, 2, -1, false, 1, 1, 0},
      {"three strips, all", 1, 3, 0, true, 1, 3, kPrintDialogFittedLength},
      {"three strips, middle only", 1, 3, 2, true, 2, 2, kPrintDialogFittedLength},
      {"three strips, bottom only", 1, 3, 3, true, 3, 3, kPrintDialogFittedLength},
      {"two strips, all", 1, 2, 0, true, 1, 2, kPrintDialogFittedLength},
      {"two strips, top only", 1, 2, 1, true, 1, 1, kPrintDialogFittedLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    doc.m_orientation = 1;
    doc.m_layoutMode = c.layoutMode;
    doc.m_stripCount = c.stripCount;
    ASSERT_TRUE(BindK9(doc));
    theApp().LockPrinterSettings();
    const std::int32_t settingsLength = DefaultPageLength(*theApp().AppDevMode);
    doc.m_pageLength = 40000;
    doc.UpdatePageUnits();
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (c.range >= 0) d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_RANGE)->Choose(c.range);
      d.CheckDlgButton(CTavikNewPrnDlg::IDC_AUTO_LENGTH, c.autoLength);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(RunPrintDialog(doc), c.flags | (1 << 16));
    EXPECT_EQ(theApp().m_firstStrip, c.firstStrip);
    EXPECT_EQ(theApp().m_lastStrip, c.lastStrip);
    EXPECT_EQ(g_nPrintKind, 1);  // "Only Print"
    EXPECT_EQ(doc.m_pageLength, c.autoLength ? 620 : settingsLength);
    EXPECT_EQ(doc.m_pageLengthMm, doc.m_pageLength / 10);
    EXPECT_EQ(doc.m_unitFactor, 1);
    theApp().m_firstStrip = theApp().m_lastStrip = 0;
    g_nPrintKind = -1;
  }
}

TEST(FittedPageLength, ExtentPlusTwoMillimetresWithinTheModelsLimits) {
  struct Case {
    int objectEnd;  // along the feed, 1/10 mm
    int bit;
    std::int32_t length;
  };
  const Case cases[] = {{600, 23, 620},    {50, 23, 100},      {50, 24, 300},   {40000, 23, 20000},
                        {40000, 6, 10000}, {40000, 14, 10000}, {40000, 2, 30000}};
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.m_orientation = 1;
    doc.AddObject(std::make_unique<CDrawRect>(Rect{10, 10, 200, c.objectEnd}));
    EXPECT_EQ(FittedPageLength(doc, ModelFlags{1} << c.bit), c.length) << c.objectEnd << " bit " << c.bit;
  }
}

// What Properties writes before the driver's dialog: the job fields only into a private part of
// the model, by print mode, strips, content and rows; the public fields but for tape printers.
TEST(PrintDialogChoices, JobFieldsByPrintModeStripsContentAndRows) {
  struct Case {
    const char* what;
    int build;  // 0 K9, 3 A7
    const char16_t* modelName;
    PrintDialogChoices c;
    int kind, flags, passes, card;  // -1: left as it was
    bool publicPage;
  };
  static const std::array<int, 16> twoInks = [] {
    std::array<int, 16> used{};
    used[2] = used[8] = 1;
    return used;
  }();
  auto choices = [](int bit, int outputMode, int content) {
    PrintDialogChoices c;
    c.modelBit = bit, c.outputMode = outputMode, c.content = content;
    c.orientation = 1, c.copies = 7, c.privWidth = 480, c.privLength = 1234;
    return c;
  };
  auto colour = choices(23, 1, 1);
  colour.colourPrint = true, colour.multiColor = true, colour.cmyk = true, colour.usedColor = twoInks;
  auto threeStrips = choices(23, 1, 1);
  threeStrips.layoutMode = 1, threeStrips.stripCount = 3, threeStrips.range = 0;
  auto oneOfTwo = choices(23, 1, 1);
  oneOfTwo.layoutMode = 1, oneOfTwo.range = 2;
  auto rows = choices(23, 4, 2);
  rows.dbRows = 1;
  const Case cases[] = {
      {"print then cut", 0, u"Kel QLP-K9", choices(23, 4, 0), 1, 0x4, 1, -1, true},
      {"cut shapes only, marked rows", 0, u"Kel QLP-K9", rows, 2, 0x1008, 1, -1, true},
      {"cut document", 0, u"Kel QLP-K9", choices(23, 2, 1), 2, 0, 1, -1, true},
      {"print only", 0, u"Kel QLP-K9", choices(23, 1, 1), 1, 0, 1, -1, true},
      {"colour, two inks and CMYK", 0, u"Kel QLP-K9", colour, 1, 0x12, 3, -1, true},
      {"three strips, all", 0, u"Kel QLP-K9", threeStrips, 1, 0x1, 3, -1, true},
      {"two strips, one", 0, u"Kel QLP-K9", oneOfTwo, 1, 0x1, 1, -1, true},
      {"no content chosen", 0, u"Kel QLP-K9", choices(23, 4, -1), -1, 0, 1, -1, true},
      {"memory-card model", 3, u"Kel QLP-A7", choices(11, 1, 1), 1, 0, 1, 0, true},
      {"another model's part", 0, u"Kel QLP-A9", choices(23, 4, 0), -1, -1, -1, -1, true},
      {"tape printer", 0, u"Kel QLP-K9", choices(14, 1, 1), -1, 0, 1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> dm = JobDevmode(c.build, u"Printer", 1);
    const std::size_t part = plat::GetU16(dm, plat::dmoff::Size);
    plat::PutU16(dm, part + jobfield::OutputKind, 9);
    plat::PutU16(dm, part + jobfield::JobFlags, 0x4444);
    plat::PutU16(dm, part + jobfield::Passes, 9);
    plat::PutU16(dm, part + jobfield::RequestMarker, 0);
    plat::PutU16(dm, part + jobfield::CardOutput, 5);
    plat::PutU32(dm, plat::dmoff::Fields, 0);
    plat::PutI16(dm, plat::dmoff::PaperSize, 1);
    plat::PutI32(dm, part + jobfield::PageLength, 99);
    plat::PutI32(dm, part + jobfield::PageWidth, 99);
    WritePrintDialogChoices(dm, c.modelName, c.c);
    const bool owned = c.flags >= 0;
    auto field = [&](std::size_t offset) { return int(plat::GetU16(dm, part + offset)); };
    EXPECT_EQ(field(jobfield::OutputKind), c.kind < 0 ? 9 : c.kind);
    EXPECT_EQ(field(jobfield::JobFlags), owned ? c.flags : 0x4444);
    EXPECT_EQ(field(jobfield::Passes), c.passes < 0 ? 9 : c.passes);
    EXPECT_EQ(field(jobfield::CardOutput), c.card < 0 ? 5 : c.card);
    EXPECT_EQ(field(jobfield::RequestMarker), owned ? 2001 : 0);
    EXPECT_EQ(plat::GetI32(dm, part + jobfield::PageLength), owned ? 1234 : 99);
    EXPECT_EQ(plat::GetI32(dm, part + jobfield::PageWidth), owned ? 480 : 99);
    EXPECT_EQ(plat::GetU32(dm, plat::dmoff::Fields), c.publicPage ? 0x103u : 0u);
    EXPECT_EQ(plat::GetI16(dm, plat::dmoff::PaperSize), c.publicPage ? 258 : 1);
    EXPECT_EQ(plat::GetI16(dm, plat::dmoff::Copies), 7);
    EXPECT_EQ(plat::GetI16(dm, plat::dmoff::Orientation), 1);
  }
}

// Two columns: the length doubles; objects beyond the two-column limits ask or refuse, and a
// refusal leaves the page as it was.
TEST_F(PrintDialog, TwoColumnsDoubleTheLengthWithinTheirLimits) {
  struct Case {
    const char* what;
    int objectEnd;  // along the feed
    bool autoLength;
    int answer;  // to the overlap question
    std::vector<std::u16string> messages;
    bool cancelled;
    int length;  // the page afterwards; -1: unchanged
  };
  const std::u16string overlap = plat::ProgramResources().String(43277);
  const std::u16string tooLong = plat::ProgramResources().String(43320);
  const Case cases[] = {
      {"fitted", 600, true, plat::IDOK, {}, false, 2 * 600 + 40},
      {"the printer's length", 600, false, plat::IDOK, {}, false, -2},
      {"overlap accepted", 12000, true, plat::IDOK, {overlap}, false, 20000},
      {"overlap refused", 12000, true, plat::IDCANCEL, {overlap}, true, -1},
      {"beyond the limit", 25000, true, plat::IDOK, {tooLong}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    ASSERT_TRUE(MakeBoundTwoColumnLabel(doc, c.objectEnd));
    const std::int32_t settingsLength = DefaultPageLength(*theApp().AppDevMode);
    const std::int32_t before = doc.m_pageLength;
    std::vector<std::u16string> asked;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      asked.push_back(r.text);
      return c.answer;
    });
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      d.CheckDlgButton(CTavikNewPrnDlg::IDC_AUTO_LENGTH, c.autoLength);
      d.ClickButton(plat::IDOK);
    });
    const std::int32_t result = RunPrintDialog(doc);
    EXPECT_EQ(result < 0, c.cancelled);
    EXPECT_EQ(asked, c.messages);
    const int expected = c.length == -1 ? before : c.length == -2 ? 2 * settingsLength : c.length;
    EXPECT_EQ(doc.m_pageLength, expected);
    theApp().m_firstStrip = theApp().m_lastStrip = 0;
    g_nPrintKind = -1;
  }
}

// A tube printer loses its 4 mm margin once from the settings' page, whether the user prints or
// closes the dialog.
TEST_F(PrintDialog, ATubePrinterLosesItsMarginOnce) {
  for (const bool print : {true, false}) {
    SCOPED_TRACE(print ? "print" : "close");
    CTavikDoc doc;
    doc.m_orientation = 1;
    doc.m_outputMode = 1;
    DrawLabel(doc, 1);
    ASSERT_TRUE(BindK9(doc));
    theApp().LockPrinterSettings();
    const std::int32_t paperLength = *GetPublicI16(*theApp().AppDevMode, plat::dmoff::PaperLength);
    const std::int32_t allowance = paperLength - DefaultPageLength(*theApp().AppDevMode);
    theApp().m_modelFlags = ModelFlags{1} << 14;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      d.CheckDlgButton(CTavikNewPrnDlg::IDC_AUTO_LENGTH, false);
      plat::test::PressAt(d.GetDlgItem(print ? plat::IDOK : plat::IDCANCEL)->widget());
    });
    EXPECT_EQ(RunPrintDialog(doc) < 0, !print);
    EXPECT_EQ(doc.m_pageLength, paperLength - (print ? allowance : 0) - 40);
    theApp().m_firstStrip = theApp().m_lastStrip = 0;
    g_nPrintKind = -1;
  }
}

// "Output to the CF card." on the models whose card holds at most 1000 mm: the job's length in
// millimetres is checked before the card file is chosen and before the two-column checks; a job
// too long is refused with a plain box and the page taken back from the printer. Other card
// models choose the file whatever the length.
TEST_F(PrintDialog, ACardJobTooLongForTheCardIsRefusedBeforeTheFileIsChosen) {
  struct Case {
    const char* what;
    int bit;
    bool autoLength, twoColumns;
    int objectEnd, pageLength;  // along the feed; the page the printer is bound for
    bool refused;
  };
  const Case cases[] = {
      {"printer's page of 1000 mm", 13, false, false, 600, 10009, false},
      {"printer's page of 1001 mm", 13, false, false, 600, 10010, true},
      {"model 17, printer's page of 1001 mm", 17, false, false, 600, 10010, true},
      {"fitted to 998 mm + 2", 13, true, false, 9980, 2000, false},
      {"fitted to 999 mm + 2", 17, true, false, 9981, 2000, true},
      {"two columns of the printer's 500 mm", 13, false, true, 600, 5009, false},
      {"two columns of the printer's 501 mm", 13, false, true, 600, 5010, true},
      {"two columns fitted to 2 x (498 mm + 2)", 13, true, true, 4980, 2000, false},
      {"two columns fitted to 2 x (499 mm + 2)", 13, true, true, 4981, 2000, true},
      {"before the two columns' own limit", 13, true, true, 25000, 2000, true},
      {"another card model", 11, false, false, 600, 12000, false},
  };
  const std::u16string tooLong = plat::ProgramResources().String(34285);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    doc.m_orientation = 1;
    doc.m_outputMode = 1;
    doc.m_layoutMode = c.twoColumns ? 2 : 0;
    doc.m_pageLength = c.pageLength;
    doc.AddObject(std::make_unique<CDrawRect>(Rect{10, 10, 200, c.objectEnd}));
    ASSERT_TRUE(BindK9(doc));
    theApp().LockPrinterSettings();
    ASSERT_EQ(DefaultPageLength(*theApp().AppDevMode), c.pageLength);
    theApp().m_modelFlags = ModelFlags{1} << c.bit;
    std::vector<plat::MessageBoxRequest> asked;
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      asked.push_back(r);
      return plat::IDOK;
    });
    bool chosen = false;
    PrintDialogView view;
    view.chooseCardFile = [&] {
      EXPECT_TRUE(asked.empty()) << "the lengths are checked after the card file is chosen";
      chosen = true;
      return true;
    };
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (d.IsDlgButtonChecked(CTavikNewPrnDlg::IDC_AUTO_LENGTH) != int(c.autoLength))
        plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_AUTO_LENGTH)->widget());
      plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_CF_CARD)->widget());
      ASSERT_EQ(d.IsDlgButtonChecked(CTavikNewPrnDlg::IDC_CF_CARD), 1);
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    const std::int32_t result = RunPrintDialog(doc, view, nullptr);
    EXPECT_EQ(result < 0, c.refused);
    EXPECT_EQ(chosen, !c.refused);
    if (c.refused) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, tooLong);
      EXPECT_EQ(asked[0].flags, unsigned(plat::MB_OK)) << "a plain OK box";
      EXPECT_EQ(doc.m_pageLength, c.pageLength) << "the page taken back from the printer";
    } else {
      EXPECT_TRUE(asked.empty());
    }
    theApp().m_firstStrip = theApp().m_lastStrip = 0;
    theApp().m_selectedRows = 0;
    g_nPrintKind = -1;
  }
}

// A two-column print lays both columns along a page of double length; afterwards the user edits
// one column again. The screen colours come back from the settings after every print. The colour
// print (one page per ink) ends as the single-colour print does.
TEST_F(PrintDialog, TwoColumnsPrintOnADoublePageAndComeBackToOne) {
  struct Case {
    const char* what;
    int objectEnd;  // along the feed
    bool autoLength;
    int jobLength, pageAfter;  // -1: twice / once the printer's length
  };
  const Case cases[] = {
      {"the printer's length", 600, false, -1, -1},
      {"fitted", 600, true, 2 * 600 + 40, 620},
      {"fitted below the lower limit", 30, true, 100, 100},
      {"fitted, overlap accepted", 12000, true, 20000, 10000},
  };
  const Build& k9 = kBuilds[0];
  PrinterStandIn& listener = *Listeners()[k9.id];
  std::uint32_t keptSheet = RGB(255, 255, 255);
  theApp().GetRegSetting(kSetSheetColor, &keptSheet);
  ASSERT_TRUE(theApp().SetRegSetting(kSetSheetColor, RGB(1, 2, 3)));
  for (const int mode : {0, kColourPrintMode})
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << (mode == 0 ? "" : ", colour print"));
    CTavikDoc doc;
    ASSERT_TRUE(MakeBoundTwoColumnLabel(doc, c.objectEnd));
    const std::int32_t settingsLength = DefaultPageLength(*theApp().AppDevMode);
    theApp().m_colorTable[0] = theApp().m_colorTable[2] = RGB(9, 9, 9);
    const std::size_t before = listener.connections().size();
    PrintCommandUi ui;
    ui.printDialog = [&] { return RunPrintDialog(doc); };
    {
      plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        d.CheckDlgButton(CTavikNewPrnDlg::IDC_AUTO_LENGTH, c.autoLength);
        plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
      });
      EXPECT_EQ(mode == 0 ? PrintSingleColour(doc, ui) : PrintInColour(doc, mode, ui), PrintCommandResult::Printed);
    }
    EXPECT_EQ(theApp().m_colorTable[0], RGB(1, 2, 3));
    EXPECT_EQ(theApp().m_colorTable[2], COLORREF(0x0000FF));
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
    const ReceivedJob job = Decode(listener.connections()[before].data);
    EXPECT_EQ(std::stoi(job.pjl.at("PAPERLENGTH")) - 100, c.jobLength < 0 ? 2 * settingsLength : c.jobLength);
    EXPECT_EQ(doc.m_pageLength, c.pageAfter < 0 ? settingsLength : c.pageAfter);
    EXPECT_EQ(doc.m_pageLengthMm, doc.m_pageLength / 10);
  }
  EXPECT_TRUE(theApp().SetRegSetting(kSetSheetColor, keptSheet));
  EXPECT_EQ(SpooledFiles(), 0u);
}

// The orientation chosen in the driver's own dialog reaches the document, also when the print
// dialog is closed without printing.
TEST_F(PrintDialog, TheDriversOrientationOutlivesClose) {
  CTavikDoc doc;
  doc.m_orientation = 1;
  Run(doc, [&](CTavikNewPrnDlg& d) {
    plat::test::PressWhenModalUp("OK", [](QWidget* sheet) {
      for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == "Landscape") b->click();
    });
    d.ClickButton(CTavikNewPrnDlg::IDC_PROPERTIES);
    EXPECT_EQ(d.m_nOrientation, 2);
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(doc.m_orientation, 2);
  EXPECT_EQ(parent.results, std::vector<int>{2});
}

// The page the driver answers in Properties is the document's at once in the print dialog; the
// adjustment mode's dialog leaves the document's page alone (its caller sets it after Print), so
// closing it keeps the page the user had.
TEST_F(PrintDialog, OnlyThePrintDialogTakesTheDriversPageAtOnce) {
  for (const int printMode : {0, 2}) {
    SCOPED_TRACE(printMode);
    CTavikDoc doc;
    doc.m_orientation = 1;
    ASSERT_TRUE(BindK9(doc));
    const std::int32_t before = doc.m_pageLength;
    theApp().m_printMode = printMode;
    std::unique_ptr<CTavikNewPrnDlg> dlg = printMode == 2 ? std::make_unique<CTavikColorAdjustPrnDlg>(doc, theApp())
                                                          : std::make_unique<CTavikNewPrnDlg>(doc, theApp());
    plat::ScopedMessageBoxHook boxes([this](const plat::MessageBoxRequest& r) {
      boxTexts.push_back(r.text);
      return plat::IDOK;
    });
    std::int32_t answered = 0;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      // The driver answers with a longer page: its own length field a fifth longer.
      plat::test::PressWhenModalUp("OK", [](QWidget* sheet) {
        auto* length = qobject_cast<QLineEdit*>(plat::test::ControlIn(sheet, 1014));
        ASSERT_NE(length, nullptr);
        length->setText(QString::number(length->text().toDouble() * 1.2, 'f', 1));
      });
      plat::test::PressAt(d.GetDlgItem(CTavikNewPrnDlg::IDC_PROPERTIES)->widget());
      answered = static_cast<CTavikNewPrnDlg&>(d).m_nPrivLength;
      plat::test::PressAt(plat::test::ButtonIn(d.widget()->window(), printMode == 2 ? "Cancel" : "Close"));
    });
    EXPECT_EQ(dlg->DoModal(), plat::IDCANCEL);
    EXPECT_NE(answered, before);
    EXPECT_EQ(doc.m_pageLength, printMode == 2 ? before : answered);
  }
  EXPECT_EQ(boxTexts, std::vector<std::u16string>{});
}

// Small text of every kind (text box, line text, bordered text, arch text, date stamp, linked texts,
// table cells, a barcode's readable line) at 2, 3, 5 and 7 mm in every build, with the program's default text
// options (such text goes to the printer as device text): the printer gets, dot for dot, what the
// document draws at the printer's resolution, and about the ink the same label leaves when its
// text is sent as filled outlines instead.
TEST_F(PrintJobs, SmallTextOfEveryKindPrintsAsDeviceTextInEveryBuild) {
  RegisterTextObjectTraits();
  RegisterLineTextTraits();
  RegisterMergeTextTraits();
  RegisterFrameTextTraits();
  RegisterTableTraits();
  RegisterBarCodeTraits();
  RegisterTimeBoxTraits();
  RegisterArcTextTraits();
  const auto csv = Folder() / "lots.csv";
  std::ofstream(csv) << "Lot,Origin\nA-4711,Bergen\n";
  RecordGridView view;
  ASSERT_TRUE(view.grid.LoadDatabaseFile(csv));
  ASSERT_EQ(g_bTextOutput, 1);
  ASSERT_EQ(g_nTextLimitSize, 70);
  auto label = [&](CTavikDoc& doc, int size) {
    const auto text = [](const std::u16string& s) { return std::pair{s, std::int16_t(s.size())}; };
    int y = 60;
    auto next = [&](int height) {
      const Rect r{80, y, 80 + std::min(16 * size, 850), y + height};  // within the 100 mm of every build
      y += height + 40;
      return r;
    };
    {
      const Rect r = next(size);
      auto box = std::make_unique<CDrawText>(r);
      box->m_strFaceName = u"Liberation Sans";
      box->SetText(u"Lot 4711");
      box->m_nOutputMode = 1;
      box->m_nColorIndex = 1;
      doc.AddObject(std::move(box));
    }
    {
      const Rect r = next(size);
      auto line = std::make_unique<CDrawLineText>(r);
      line->m_strFaceName = u"Liberation Serif";
      std::tie(line->m_strText, line->m_nCharCount) = text(u"Best before 12/2027");
      line->m_rcLayout = r;
      line->m_nCharHeight = size;
      line->m_nOutputMode = 1;
      doc.AddObject(std::move(line));
    }
    {
      const Rect r = next(size + 60);
      auto framed = std::make_unique<CDrawFrameText>(r);
      framed->m_strFaceName = u"Liberation Sans";
      framed->m_strText = u"KEEP DRY";
      framed->m_nTextLength = 8;
      framed->m_nCharHeight = size;
      framed->m_dBorderWidth = 8.0;
      framed->m_nFrameColor = 1;
      framed->m_nOutputMode = 1;
      doc.AddObject(std::move(framed));
    }
    {
      const Rect r = next(3 * size + 40);
      auto arch = std::make_unique<CDrawArcText>(r);
      arch->faceName = u"Liberation Sans";
      arch->text = u"Fragile";
      arch->textLength = 7;
      arch->charHeight = arch->trackCharHeight = size;
      arch->m_nOutputMode = 1;
      doc.AddObject(std::move(arch));
    }
    {
      // A date stamp of a chosen day: the same text whenever it is drawn.
      const Rect r = next(size);
      auto stamp = std::make_unique<CDrawTimeBox>(r);
      stamp->m_strFaceName = u"Liberation Sans";
      stamp->m_nDateSource = kStampSourceSelected;
      stamp->m_nYear = 2027;
      stamp->m_nMonth = 12;
      stamp->m_nDay = 1;
      stamp->m_nHour = 9;
      stamp->m_nMinute = 30;
      stamp->m_nDateFormat = 41;
      stamp->SetText(u"-");  // as its dialog leaves it: the text each drawing refreshes
      stamp->m_rcText = r;
      stamp->m_nOutputMode = 1;
      stamp->m_nColorIndex = 1;
      doc.AddObject(std::move(stamp));
    }
    for (const char16_t* field : {u"Lot", u"Origin"}) {
      const Rect r = next(size);
      auto linked = std::make_unique<CDrawMergeText>(r);
      linked->m_strFaceName = u"Liberation Sans";
      linked->m_strFieldName = field;
      linked->m_strText = u"?";
      linked->m_nCharCount = 1;
      linked->m_nCharHeight = size;
      linked->m_bFixedSize = 1;
      linked->m_nOutputMode = 1;
      doc.AddObject(std::move(linked));
    }
    {
      const Rect r = next(2 * (size + 30));
      auto table = std::make_unique<CDrawTable>(r);
      table->m_nOutputMode = 1;
      table->CreateGrid(2, 2, 2, 2, 10, 10, table->m_rcBase, table->m_rcBase);
      table->UpdateCells();
      int n = 0;
      for (const auto& cell : table->m_lstCells) {
        cell->m_pText->m_strFaceName = u"Liberation Sans";
        cell->m_pText->SetText(n++ % 2 ? u"Cell 2" : u"Cell 1");
        cell->m_nCharHeight = size;
        cell->LayoutText();
      }
      doc.AddObject(std::move(table));
    }
    {
      // The readable line is device text whatever the options.
      auto bars = std::make_unique<CDrawBarCode>(next(150 + 2 * size));
      bars->BarCodeType = kBarCode128;
      bars->m_nOutputMode = 1;
      bars->SetData(u"LOT4711");
      doc.AddObject(std::move(bars));
    }
  };
  for (const Build& b : kBuilds) {
    for (const int size : {20, 30, 50, 70}) {
      SCOPED_TRACE(plat::ToUtf8(b.driverName) + " " + std::to_string(size));
      CTavikDoc doc;
      doc.m_outputMode = 1;
      label(doc, size);
      doc.AddView(&view);
      doc.m_recordRow = 1;
      for (const auto& obj : doc.GetObjects()) obj->ApplyLinkData();
      PrintJobRequest request;
      request.devmode = JobDevmode(b.id, PrinterName(b), 1);
      request.documentName = u"Small text";
      const PrintablePage page = Printable(PrinterName(b), request.devmode);
      FitPage(doc, page);
      const ReceivedJob job = Decode(Print(b, doc, request));
      // Every object leaves dots of its own.
      std::vector<Rect> boxes;
      for (const auto& obj : doc.GetObjects()) {
        const Rect r = obj->m_rcPosition.Normalized();
        boxes.push_back({page.X(r.left), page.Y(r.top), page.X(r.right), page.Y(r.bottom)});
      }
      // The printed dots inside each object's box, row by row within the page (none when the job
      // is not the one page the comparison wants).
      const auto inkOf = [&](const ReceivedJob& printed) {
        std::vector<std::size_t> inked(boxes.size(), 0);
        if (printed.pages.size() != 1u || !printed.pjl.contains("PRINTWIDTH")) return inked;
        const auto& rows = printed.pages[0].rows;
        const int width = std::stoi(printed.pjl.at("PRINTWIDTH"));
        for (std::size_t k = 0; k < boxes.size(); ++k)
          for (int y = std::max(boxes[k].top, 0); y < std::min(boxes[k].bottom, int(rows.size())); ++y)
            for (int x = std::max(boxes[k].left, 0); x < std::min(boxes[k].right, width); ++x)
              inked[k] += Dot(rows[std::size_t(y)], x);
        return inked;
      };
      const DotComparison dots = CompareWithDrawing(job, doc, page, false);
      const std::vector<std::size_t> inked = inkOf(job);
      for (std::size_t k = 0; k < boxes.size(); ++k)
        EXPECT_GT(inked[k], 20u) << doc.GetObjects()[k]->GetRuntimeClass()->name;
      const CDrawTimeBox* stamp = nullptr;
      for (const auto& obj : doc.GetObjects())
        if (auto* s = dynamic_cast<const CDrawTimeBox*>(obj.get())) stamp = s;
      ASSERT_NE(stamp, nullptr);
      EXPECT_NE(stamp->m_strText.find(u"2027"), std::u16string::npos) << plat::ToUtf8(stamp->m_strText);
      EXPECT_GT(dots.drawn, 1000u);
      EXPECT_EQ(dots.differ, 0u);
      // The same label with its text as outlines.
      g_bTextOutput = 0;
      const ReceivedJob outlined = Decode(Print(b, doc, request));
      const DotComparison outlines = CompareWithDrawing(outlined, doc, page, false);
      const std::vector<std::size_t> outlinedInk = inkOf(outlined);
      g_bTextOutput = 1;
      // Each text kind follows the option, but a barcode's readable line is device text either way.
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        const CFrame& obj = *doc.GetObjects()[k];
        if (dynamic_cast<const CDrawBarCode*>(&obj)) EXPECT_EQ(inked[k], outlinedInk[k]);
        else EXPECT_NE(inked[k], outlinedInk[k]) << obj.GetRuntimeClass()->name;
      }
      // Outlines are stroked with a one-dot pen as well as filled, so they leave a little more ink:
      // 4 to 7 % more at 400 and 600 dots per inch, up to 12 % at 203.
      EXPECT_EQ(outlines.differ, 0u);
      EXPECT_LT(dots.printed, outlines.printed) << "the options change how text prints";
      EXPECT_GT(double(dots.printed), 0.85 * double(outlines.printed));
      doc.RemoveView(&view);
    }
  }
  std::filesystem::remove(csv);
}

}  // namespace
