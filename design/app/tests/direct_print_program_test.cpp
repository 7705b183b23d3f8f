// Direct print from the command line in the real program: a label whose barcode is linked to a
// CSV file, printed with "prec" (one label per record), "prep" (values given on the command line,
// kept in the user's link-data file) or "pcopy", through the model's printer, its graphics driver
// and the TCP/IP port monitor to a listener on 127.0.0.1; the printed dots decode back.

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
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/tests/app_test_support.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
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
  // A label with one QR code linked to the field Code, linked to the CSV file when `linked`.
  fs::path SaveLabel(bool linked) {
    RegisterBarCodeTraits();
    CTavikDoc label;
    GridOpenView view;
    if (linked) label.AddView(&view);
    label.m_outputMode = 1;
    auto qr = std::make_unique<CDrawBarCode>(plat::Rect{60, 60, 260, 260});
    qr->BarCodeType = kBarQr;
    qr->m_nOutputMode = 1;
    qr->SetData(u"DESIGNED");
    qr->FieldLinked = 1;
    qr->LinkFieldName = u"Code";
    label.AddObject(std::move(qr));
    if (linked) label.m_linkFile = plat::FromFileSystemPath(csv_), label.m_recordRow = 1;
    const fs::path file = store_.folder() / (linked ? "linked.lpb" : "plain.lpb");
    label.SaveToFile(file);
    if (linked) label.RemoveView(&view);
    return file;
  }
  ProgramRun Print(std::vector<std::string> args) { return RunProgram(args, store_.folder() / "errors.txt"); }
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ProgramRun run = Print(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.said.find(c.says), std::string::npos) << run.said;
  }
  EXPECT_TRUE(listener_.connections().empty());
}

}  // namespace
