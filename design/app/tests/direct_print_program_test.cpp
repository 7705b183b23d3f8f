// Direct print from the command line in the real program: a label whose barcode is linked to a
// CSV file, printed with "prec" (one label per record), "prep" (values given on the command line,
// kept in the user's link-data file) or "pcopy", through the model's printer, its graphics driver
// and the TCP/IP port monitor to a listener on 127.0.0.1; the printed dots decode back. A
// print-and-cut label sends its print job and then its cut plot, whose HP-GL/2 figures the
// test-side plot reader draws; a printer named with "-pt" prints the label's own page.

#include <optional>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/tests/app_test_support.h"
#include "design/barcode/draw_bar_code.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/document_view.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/base/path.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program's exit status and what it said on standard error; -1 when it did not end in time.
struct ProgramRun {
  int status = -1;
  std::string said;
};

ProgramRun RunProgram(const std::vector<std::string>& args, const fs::path& errors) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(TAVIKDESIGN_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execv(TAVIKDESIGN_PATH, argv.data());
    ::_exit(127);
  }
  ProgramRun run;
  int status = 0;
  for (int waited = 0; waited < 60 * 50; ++waited) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (run.status == -1) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  const auto bytes = ReadBytes(errors);
  run.said.assign(bytes.begin(), bytes.end());
  return run;
}

// The runs of [from, to) along one axis whose lines hold a dot, apart by at least `gap` blank
// lines: the copies of a layout lie 2 mm apart, which no symbol holds inside.
std::vector<std::pair<int, int>> InkedRuns(int count, const std::function<bool(int)>& inked, int gap) {
  std::vector<std::pair<int, int>> runs;
  int blank = gap;
  for (int i = 0; i < count; ++i) {
    if (!inked(i)) {
      ++blank;
      continue;
    }
    if (blank >= gap || runs.empty()) runs.push_back({i, i + 1});
    else runs.back().second = i + 1;
    blank = 0;
  }
  return runs;
}

// The symbols of the printed job: the pages decoded from the PCL raster, each copy cut out and
// read by zxing.
std::vector<std::string> ReadPrintedSymbols(const std::vector<std::uint8_t>& data) {
  const std::string stream(data.begin(), data.end());
  const std::size_t pcl = stream.find("@PJL ENTER LANGUAGE=PCL\n");
  if (pcl == std::string::npos) return {};
  const int width = std::stoi(stream.substr(stream.find("PRINTWIDTH=") + 11));
  const auto pages = pcltest::ReadRasterPages(stream.substr(pcl, stream.rfind("\33%-12345X") - pcl));
  std::vector<std::string> read;
  constexpr int kGap = 24;
  for (const auto& p : pages) {
    barcode_test::GrayImage page{width, int(p.rows.size()), {}};
    page.pixels.assign(std::size_t(page.width) * std::size_t(page.height), 255);
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < width; ++x)
        if (std::size_t(x / 8) < p.rows[std::size_t(y)].size() && (p.rows[std::size_t(y)][std::size_t(x / 8)] & (0x80 >> (x % 8))))
          page.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;
    const auto dark = [&](int x, int y) { return page.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] == 0; };
    const auto rows = InkedRuns(page.height, [&](int y) {
      for (int x = 0; x < width; ++x) if (dark(x, y)) return true;
      return false;
    }, kGap);
    for (const auto& [y0, y1] : rows) {
      const auto columns = InkedRuns(width, [&](int x) {
        for (int y = y0; y < y1; ++y) if (dark(x, y)) return true;
        return false;
      }, kGap);
      for (const auto& [x0, x1] : columns)
        for (const std::string& t : barcode_test::ReadWithZxing(barcode_test::Crop(page, x0 - 60, y0 - 60, x1 - x0 + 120, y1 - y0 + 120)))
          read.push_back(t);
    }
  }
  std::sort(read.begin(), read.end());
  return read;
}

// The record grid of parts.csv, open on its first record: it holds the field the QR code reads.
class GridOpenView : public CDocumentView {
 public:
  bool IsLayoutView() const override { return true; }
  bool IsRecordGridOpen() const override { return true; }
  std::optional<std::u16string> GetRecordFieldValue(int, std::u16string_view field, int* found) const override {
    if (field != u"Code") return std::u16string();
    *found = 1;
    return u"ROW-1";
  }
};

class DirectPrintProgram : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (store_.folder() / "data").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (store_.folder() / "spool").c_str(), 1);
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(listener_.port())}), 0);
    theApp().m_modelFlags = ModelFlags{1} << 23;
    csv_ = store_.folder() / "parts.csv";
    std::ofstream(csv_) << "Code,Name\r\nROW-1,a\r\nROW-2,b\r\nROW-3,c\r\n";
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("TAVIK_SPOOL_DIR");
  }
  // A QR code at the label's corner showing `shown`, linked to the field Code.
  static std::unique_ptr<CDrawBarCode> LinkedQr(const std::u16string& shown) {
    RegisterBarCodeTraits();
    auto qr = std::make_unique<CDrawBarCode>(plat::Rect{60, 60, 260, 260});
    qr->BarCodeType = kBarQr;
    qr->m_nOutputMode = 1;
    qr->SetData(shown);
    qr->FieldLinked = 1;
    qr->LinkFieldName = u"Code";
    return qr;
  }
  // `label` saved as `name`, linked to the CSV file when `linked` (a label keeps its data file
  // while its record grid is open).
  fs::path Save(CTavikDoc& label, const std::string& name, bool linked) {
    GridOpenView view;
    if (linked) {
      label.AddView(&view);
      label.m_linkFile = plat::FromFileSystemPath(csv_);
      label.m_recordRow = 1;
    }
    const fs::path file = store_.folder() / name;
    label.SaveToFile(file);
    if (linked) label.RemoveView(&view);
    return file;
  }
  // A print-only label with the linked QR code, linked to the CSV file when `linked`.
  fs::path SaveLabel(bool linked) {
    CTavikDoc label;
    label.m_outputMode = 1;
    label.AddObject(LinkedQr(u"DESIGNED"));
    return Save(label, linked ? "linked.lpb" : "plain.lpb", linked);
  }
  // A print-and-cut label linked to the CSV file: the QR code inside a cut frame, and a
  // bordering cut line whose square loop stands beside them; without `symbol` only the cut
  // shapes.
  fs::path SaveCutLabel(bool symbol = true) {
    RegisterCutFrameTraits();
    RegisterCutFuchidoreTraits();
    CTavikDoc label;
    label.m_outputMode = 4;
    label.m_orientation = 1;
    if (symbol) label.AddObject(LinkedQr(u"DESIGNED"));
    label.AddObject(std::make_unique<CDrawCutFrame>(kCutFrame));
    auto line = std::make_unique<CDrawCutFuchidore>(kCutLoop);
    line->m_outline.points = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    line->m_outline.types = {6, 2, 2, 3};
    line->m_outline.extentWidth = line->m_outline.extentHeight = 200;
    label.AddObject(std::move(line));
    for (const auto& o : label.GetObjects()) o->SetOutputMode(4);
    return Save(label, symbol ? "cut.lpb" : "cut_shapes.lpb", symbol);
  }
  // A print-only label 2000 mm long, linked to the CSV file: the QR code, and a frame near its
  // far end.
  fs::path SaveLongLabel() {
    CTavikDoc label;
    label.m_outputMode = 1;
    label.m_orientation = 1;
    label.m_pageLength = 20000;
    label.m_pageLengthMm = 2000;
    label.AddObject(LinkedQr(u"LONG"));
    auto rect = std::make_unique<CDrawRect>(plat::Rect{100, 19500, 500, 19800});
    rect->m_nShapeKind = CDrawRect::kRectangle;
    rect->m_nOutputMode = 1;
    label.AddObject(std::move(rect));
    return Save(label, "long.lpb", true);
  }
  // A print-only label of two columns, linked to the CSV file: the QR code, and a frame whose
  // bottom edge lies `farEdge` along the feed.
  fs::path SaveTwoColumnLabel(int farEdge) {
    CTavikDoc label;
    label.m_outputMode = 1;
    label.m_orientation = 1;
    label.m_layoutMode = 2;
    label.AddObject(LinkedQr(u"TWO"));
    auto rect = std::make_unique<CDrawRect>(plat::Rect{100, farEdge - 300, 500, farEdge});
    rect->m_nShapeKind = CDrawRect::kRectangle;
    rect->m_nOutputMode = 1;
    label.AddObject(std::move(rect));
    return Save(label, "two_columns_" + std::to_string(farEdge) + ".lpb", true);
  }
  // The figures of `copies` copies of the cut label, in drawing order (each copy its cut frame,
  // then its loop): each the size the label gives it and, inside a copy, where the label puts the
  // loop from the frame; with `inPlace` the one copy where the label has it. 1016 plotter units
  // an inch: 4 a document unit; the plot's X runs along the label, its Y across.
  static void ExpectCutCopies(const std::vector<hpgltest::PlotFigure>& figures, std::size_t copies, bool inPlace) {
    ASSERT_EQ(figures.size(), 2 * copies);
    for (std::size_t k = 0; k < copies; ++k) {
      SCOPED_TRACE("copy " + std::to_string(k));
      const hpgltest::PlotFigure &frame = figures[2 * k], &loop = figures[2 * k + 1];
      EXPECT_TRUE(frame.closed);
      EXPECT_TRUE(loop.closed);
      EXPECT_NEAR(frame.maxX - frame.minX, kCutFrame.Height() * 4, 8.0);
      EXPECT_NEAR(frame.maxY - frame.minY, kCutFrame.Width() * 4, 8.0);
      EXPECT_NEAR(loop.maxX - loop.minX, kCutLoop.Height() * 4, 8.0);
      EXPECT_NEAR(loop.maxY - loop.minY, kCutLoop.Width() * 4, 8.0);
      EXPECT_NEAR(loop.minX - frame.minX, (kCutLoop.top - kCutFrame.top) * 4, 8.0);
      EXPECT_NEAR(loop.minY - frame.minY, (kCutLoop.left - kCutFrame.left) * 4, 8.0);
      if (inPlace) {
        EXPECT_NEAR(frame.minX, kCutFrame.top * 4, 8.0);
        EXPECT_NEAR(frame.minY, kCutFrame.left * 4, 8.0);
      }
      for (std::size_t j = 0; j < k; ++j)
        EXPECT_TRUE(std::abs(figures[2 * j].minX - frame.minX) > 40 || std::abs(figures[2 * j].minY - frame.minY) > 40)
            << "copy " << k << " lies apart from copy " << j;
    }
  }
  // The rows of a page that hold a dot.
  static std::vector<std::size_t> InkedRows(const pcltest::RasterPage& page) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < page.rows.size(); ++r)
      if (std::any_of(page.rows[r].begin(), page.rows[r].end(), [](std::uint8_t b) { return b != 0; })) rows.push_back(r);
    return rows;
  }
  ProgramRun Print(std::vector<std::string> args) { return RunProgram(args, store_.folder() / "errors.txt"); }
  static constexpr plat::Rect kCutFrame{30, 30, 290, 290}, kCutLoop{400, 60, 600, 260};
  std::vector<std::string> PrintedSymbols() {
    EXPECT_TRUE(listener_.WaitForEnded(1, 20s));
    const auto connections = listener_.connections();
    if (connections.size() != 1u) {
      ADD_FAILURE() << connections.size() << " print jobs";
      return {};
    }
    return ReadPrintedSymbols(connections[0].data);
  }

  TestStore store_{"direct_print"};
  qlport::testing::PrinterStandIn listener_;
  fs::path csv_;
};

TEST_F(DirectPrintProgram, PrecPrintsOneLabelPerRecordInOneJob) {
  const ProgramRun run = Print({"-p", SaveLabel(true).string(), "-prec"});
  ASSERT_EQ(run.status, 0) << run.said;
  EXPECT_EQ(PrintedSymbols(), (std::vector<std::string>{"ROW-1", "ROW-2", "ROW-3"}));
}

TEST_F(DirectPrintProgram, PcopyPrintsTheCopiesAskedFor) {
  const ProgramRun run = Print({"-p", SaveLabel(true).string(), "-pcopy", "-copydata", "2"});
  ASSERT_EQ(run.status, 0) << run.said;
  // The copies keep the value of the grid's current record.
  EXPECT_EQ(PrintedSymbols(), (std::vector<std::string>{"ROW-1", "ROW-1"}));
}

// The values given on the command line print, and the user's link-data file holds exactly what
// an independent writer of the format makes of the same command line.
TEST_F(DirectPrintProgram, PrepPrintsTheCommandLinesValuesKeptInTheUsersLinkDataFile) {
  const std::string data = (store_.folder() / "parts.csv").string();
  const ProgramRun run = Print({"-p", SaveLabel(true).string(), "-prep", data, "-linkdata1", "Code=FROM=CMD", "-linkdata2", "Other"});
  ASSERT_EQ(run.status, 0) << run.said;
  EXPECT_EQ(PrintedSymbols(), (std::vector<std::string>{"FROM=CMD"}));

  const fs::path expected = store_.folder() / "expected.mif";
  const std::string script = std::string("python3 '") + TAVIK_APP_TEST_DIR + "/link_data_fixture.py' '" + expected.string() +
                             "' '" + data + "' 'Code=FROM=CMD' 'Other'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const auto written = ReadBytes(store_.folder() / "data" / "tavik" / "TavikSTIF.MIF");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written, ReadBytes(expected));
}

// A label of two columns printed directly gets a page twice its design's length and 4 mm more.
TEST_F(DirectPrintProgram, TwoColumnsPrintOnAPageOfTwiceTheDesign) {
  const ProgramRun run = Print({"-p", SaveTwoColumnLabel(3000).string(), "-prep"});
  ASSERT_EQ(run.status, 0) << run.said;
  ASSERT_TRUE(listener_.WaitForEnded(1, 20s));
  ASSERT_EQ(listener_.connections().size(), 1u);
  const ReceivedJob job = Decode(listener_.connections()[0].data);
  EXPECT_EQ(job.pjl.at("PAPERLENGTH"), "6140");  // 2 x 3000 + 40, and the driver's sheet margin
}

// What cannot print says why on standard error and ends with status 1, without a job.
TEST_F(DirectPrintProgram, RefusalsSayWhyAndPrintNothing) {
  const std::string linked = SaveLabel(true).string(), plain = SaveLabel(false).string();
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"-p", linked, "-pcopy", "-copydata", "abc"}, "The number of copies abc is not a whole number of at least 1."},
      {{"-p", linked, "-prec", "-copydata", "0"}, "The number of copies 0 is not a whole number of at least 1."},
      {{"-p", linked, "-prep", "x", "-linkdata1", "[Code=1"}, "The link value [Code=1 cannot be stored"},
      {{"-p", plain, "-pcopy"}, "The label plain.lpb is not linked to a data file"},
      // The questions a user at the window would answer, answered with Cancel: 1000 copies run
      // past the model's 2000 mm; two columns (printed directly when "prep" brings nothing to
      // write) whose design passes 998 mm overlap, and past 1599 mm they do not fit at all.
      {{"-p", linked, "-pcopy", "-copydata", "1000"}, "Exceeds maximum printing length."},
      {{"-p", SaveTwoColumnLabel(10000).string(), "-prep"}, "There are some object(s) which exceeds the maximum print length"},
      {{"-p", SaveTwoColumnLabel(16000).string(), "-prep"}, "The print length exceeds the limit."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ProgramRun run = Print(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.said.find(c.says), std::string::npos) << run.said;
  }
  EXPECT_TRUE(listener_.connections().empty());
}

// The model's printer and a second printer of the model, each sending its jobs to a listener of
// its own: the label goes to the bound one with "-p" and to the other with "-pt".
class TwoPrinterDirectPrint : public DirectPrintProgram {
 protected:
  void SetUp() override {
    DirectPrintProgram::SetUp();
    ASSERT_EQ(RunPrinterTool({"add", "Shop printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(shop_.port())}), 0);
  }
  struct Printer {
    std::string name;
    qlport::testing::PrinterStandIn* listener;
  };
  // The model's printer and the other one, after the first job of a "-p" told which the model
  // binds (the printers' names do not say).
  std::pair<Printer, Printer> BoundAndOther() {
    if (!bound_) {
      const Printer label{"Label printer", &listener_}, shop{"Shop printer", &shop_};
      for (int waited = 0; waited < 1000 && listener_.connections().empty() && shop_.connections().empty(); ++waited)
        std::this_thread::sleep_for(20ms);
      bound_ = listener_.connections().empty() ? std::pair{shop, label} : std::pair{label, shop};
    }
    return *bound_;
  }
  // The `n`-th job a listener got, after waiting for it.
  static std::vector<std::uint8_t> JobOf(qlport::testing::PrinterStandIn& l, std::size_t n) {
    EXPECT_TRUE(l.WaitForEnded(n + 1, 20s));
    const auto connections = l.connections();
    return connections.size() > n ? connections[n].data : std::vector<std::uint8_t>{};
  }
  // The switches after "-p file" or "-pt file printer driver port".
  static std::vector<std::string> Args(const std::string& file, const std::string& printTo,
                                       const std::vector<std::string>& switches) {
    std::vector<std::string> args = printTo.empty() ? std::vector<std::string>{"-p", file}
                                                    : std::vector<std::string>{"-pt", file, printTo, "Kel QLP-K9", "KELTCP"};
    args.insert(args.end(), switches.begin(), switches.end());
    return args;
  }

  qlport::testing::PrinterStandIn shop_;
  std::optional<std::pair<Printer, Printer>> bound_;
};

// A print-and-cut label from the command line sends the print job and then the cut plot, with
// every direct-print switch and none, to the model's printer and to another one: the print job's
// raster holds the label's symbols and no plot; the cut plot holds each cut object of the label
// as it was laid out (the cut frame round the symbol and the bordering line's loop beside it, once
// a copy), and no raster.
TEST_F(TwoPrinterDirectPrint, PrintAndCutLabelsSendThePrintJobAndTheCutPlot) {
  const fs::path file = SaveCutLabel();
  const std::string data = csv_.string();
  const struct Case {
    std::vector<std::string> switches;
    std::vector<std::string> symbols;  // what the print job's symbols read, in order
  } cases[] = {
      {{}, {"DESIGNED"}},
      {{"-prep", data, "-linkdata1", "Code=FROM-CMD"}, {"FROM-CMD"}},
      {{"-prec"}, {"ROW-1", "ROW-2", "ROW-3"}},
      {{"-pcopy", "-copydata", "2"}, {"ROW-1", "ROW-1"}},
  };
  std::map<std::string, std::size_t> jobs;  // jobs each printer got so far
  for (const bool printTo : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((printTo ? std::string("-pt") : std::string("-p")) + " " + (c.switches.empty() ? "" : c.switches[0]));
      const std::string other = jobs.empty() ? "" : BoundAndOther().second.name;
      const ProgramRun run = Print(Args(file.string(), printTo ? other : "", c.switches));
      ASSERT_EQ(run.status, 0) << run.said;
      const auto [bound, notBound] = BoundAndOther();
      const Printer& target = printTo ? notBound : bound;
      std::size_t& done = jobs[target.name];
      const std::vector<std::uint8_t> printed = JobOf(*target.listener, done), cut = JobOf(*target.listener, done + 1);
      done += 2;
      ASSERT_EQ(target.listener->connections().size(), done) << "the print job and the cut plot, nothing more";
      EXPECT_EQ(ReadPrintedSymbols(printed), c.symbols);
      const ReceivedJob printJob = Decode(printed), cutJob = Decode(cut);
      EXPECT_EQ(printJob.pages.size(), 1u);
      EXPECT_EQ(hpgltest::ReadPlotFigures(printJob.pcl, HPGL_FIGURES_SCRIPT).plots, 0) << "no cut in the print job";
      for (const auto& page : cutJob.pages) EXPECT_TRUE(page.rows.empty()) << "no raster in the cut plot";
      const hpgltest::PlotReading reading = hpgltest::ReadPlotFigures(cutJob.pcl, HPGL_FIGURES_SCRIPT);
      ASSERT_EQ(reading.plots, 1) << reading.error;
      ExpectCutCopies(reading.figures, c.symbols.size(), c.switches.empty() || c.switches[0] == "-prep");
    }
  }
  EXPECT_TRUE(jobs.size() == 2u) << "both printers printed";

  // A print-and-cut label of cut shapes alone is the cut plot alone.
  const auto [bound, other] = BoundAndOther();
  ASSERT_EQ(Print({"-p", SaveCutLabel(false).string()}).status, 0);
  const ReceivedJob cutOnly = Decode(JobOf(*bound.listener, jobs[bound.name]));
  for (const auto& page : cutOnly.pages) EXPECT_TRUE(page.rows.empty());
  const hpgltest::PlotReading reading = hpgltest::ReadPlotFigures(cutOnly.pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ExpectCutCopies(reading.figures, 1, true);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(bound.listener->connections().size(), jobs[bound.name] + 1) << "one job";
}

// "-pt" to a printer that is not the model's prints the label's page there: a 2000 mm label gets
// the page length and the raster rows it gets on the model's printer, its far frame on the same
// rows, with no switch and with "prep".
TEST_F(TwoPrinterDirectPrint, PrintToAnotherPrinterKeepsTheLabelsPage) {
  const fs::path file = SaveLongLabel();
  const std::string data = csv_.string();
  for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"-prep", data, "-linkdata1", "Code=X"}}) {
    SCOPED_TRACE(switches.empty() ? "no switch" : switches[0]);
    const std::size_t before = listener_.connections().size() + shop_.connections().size();
    ProgramRun run = Print(Args(file.string(), "", switches));
    ASSERT_EQ(run.status, 0) << run.said;
    const auto [bound, other] = BoundAndOther();
    const ReceivedJob onBound = Decode(JobOf(*bound.listener, before / 2));
    run = Print(Args(file.string(), other.name, switches));
    ASSERT_EQ(run.status, 0) << run.said;
    const ReceivedJob onOther = Decode(JobOf(*other.listener, before / 2));
    ASSERT_EQ(onBound.pages.size(), 1u);
    ASSERT_EQ(onOther.pages.size(), 1u);
    EXPECT_EQ(onBound.pjl.at("PAPERLENGTH"), "20100");  // the label's 2000 mm and the driver's sheet margin
    EXPECT_EQ(onOther.pjl.at("PAPERLENGTH"), onBound.pjl.at("PAPERLENGTH"));
    EXPECT_EQ(onOther.pages[0].rows.size(), onBound.pages[0].rows.size());
    EXPECT_EQ(InkedRows(onOther.pages[0]), InkedRows(onBound.pages[0]));
    EXPECT_FALSE(InkedRows(onBound.pages[0]).empty());
  }
}

}  // namespace
