// The real program: tavikdesign started over a printer store that tavikprinters set up, taking
// symbol records over its socket (records built by an independent Python script), and ending on
// TERM with its socket and its shared-window-table slot gone.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/ui/local_server.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

namespace fs = std::filesystem;

pid_t Spawn(const std::vector<std::string>& args, const fs::path& errors) {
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
  return pid;
}

bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

bool TableLists(WindowHandle window) {
  CFileMapping table;
  if (!table.Create()) return false;
  for (int slot = 0; slot < CFileMapping::kSlots; ++slot)
    if (table.GetWindow(slot) == window) return true;
  return false;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Program, TakesSymbolsOverItsSocketAndEndsCleanlyOnTerm) {
  TestStore store("program");
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=A9", "--null"}), 0);

  const fs::path payloads = store.folder() / "payloads";
  const std::string script = std::string("python3 '") + TAVIK_APP_TEST_DIR + "/make_symbol_payloads.py' '" + payloads.string() + "'";
  ASSERT_EQ(std::system(script.c_str()), 0);

  const pid_t pid = Spawn({"-nosuchswitch"}, store.folder() / "errors.txt");
  ASSERT_GT(pid, 0);
  const fs::path socket = CMainFrame::SymbolSocketPath(int(pid));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(socket); }, 20000)) << "the program did not start";
  EXPECT_TRUE(TableLists(WindowHandle(pid)));

  int cases = 0;
  for (const auto& entry : fs::directory_iterator(payloads)) {
    const std::string name = entry.path().filename().string();
    // A record without points is taken and then told in a message box, which the view's tests
    // answer; here nobody would.
    if (name.starts_with("no_points")) continue;
    const bool accepted = name.find(".1.bin") != std::string::npos;
    const auto answer = plat::SendLocalMessage(socket, ReadFile(entry.path()));
    ASSERT_TRUE(answer.has_value()) << name;
    ASSERT_EQ(answer->size(), 4u) << name;
    EXPECT_EQ((*answer)[0], accepted ? 1 : 0) << name;
    ++cases;
  }
  EXPECT_EQ(cases, 10);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal instead of its own shutdown";
  EXPECT_FALSE(fs::exists(socket));
  EXPECT_FALSE(TableLists(WindowHandle(pid)));
}

TEST(Program, PrintSwitchPrintsTheLabelToTheModelsPrinter) {
  TestStore store("program_print");
  const fs::path jobs = store.folder() / "jobs";
  fs::create_directories(jobs);
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--file=" + jobs.string()}), 0);
  theApp().m_modelFlags = ModelFlags{1} << 23;
  CTavikDoc doc;
  doc.SaveToFile(store.folder() / "label.lpb");
  const pid_t pid = Spawn({"-p", (store.folder() / "label.lpb").string()}, store.folder() / "errors.txt");
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(jobs)) files += entry.file_size() > 0 ? 1 : 0;
  EXPECT_EQ(files, 1) << "one job written by the printer's port";
}

// Five prints started at once, as a user printing several labels quickly: each job keeps a file
// of its own in the port's folder (their names share the second), readable by the user only.
TEST(Program, JobsPrintedAtOnceToAFilePortEachKeepTheirFile) {
  TestStore store("program_print_files");
  const fs::path jobs = store.folder() / "jobs";
  fs::create_directories(jobs);
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--file=" + jobs.string()}), 0);
  theApp().m_modelFlags = ModelFlags{1} << 23;
  CTavikDoc doc;
  doc.SaveToFile(store.folder() / "label.lpb");
  constexpr int kJobs = 5;
  std::vector<pid_t> runs;
  for (int k = 0; k < kJobs; ++k)
    runs.push_back(Spawn({"-p", (store.folder() / "label.lpb").string()},
                         store.folder() / ("errors" + std::to_string(k) + ".txt")));
  for (const pid_t pid : runs) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(jobs)) {
    files += entry.file_size() > 0 ? 1 : 0;
    EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << entry.path();
  }
  EXPECT_EQ(files, kJobs) << "one file for each job";
}

// The exit status of a run that must end by itself within `seconds`; -1 (the run killed) when it
// did not.
int ExitWithin(pid_t pid, int seconds) {
  int status = 0;
  for (int waited = 0; waited < seconds * 50; ++waited) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// The print switches run where nobody can answer a window: each failure says why on standard
// error and ends the program at once with a non-zero status; no window or box waits.
TEST(Program, PrintSwitchesSayWhyTheyFailedOnStandardErrorAndEndAtOnce) {
  TestStore store("program_print_failures");
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  const qlport::testing::RefusingPort refusing;
  ASSERT_EQ(RunPrinterTool({"add", "Label printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(refusing.port())}), 0);
  // A printer that resets the connection after the job's first bytes (named so that the model's printer
  // stays the other: the last of its printers by name).
  qlport::testing::PrinterStandIn resetting(qlport::testing::PrinterStandIn::Mode::kReset, 64);
  ASSERT_EQ(RunPrinterTool({"add", "A resetting printer", "--model=K9", "--tcp=127.0.0.1:" + std::to_string(resetting.port())}), 0);
  theApp().m_modelFlags = ModelFlags{1} << 23;
  const fs::path label = store.folder() / "label.lpb", garbage = store.folder() / "garbage.lpb";
  CTavikDoc().SaveToFile(label);
  std::ofstream(garbage) << "not a label";
  const std::string missing = (store.folder() / "missing.lpb").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"-p", missing}, "The label file " + missing + " does not exist."},
      {{"-p", garbage.string()}, "The label file " + garbage.string() + " cannot be read."},
      {{"-pt", label.string(), "No Such Printer", "driver", "port"}, "The printer No Such Printer does not exist."},
      {{"-p", label.string()}, "The job did not reach the printer Label printer: connection refused"},
      {{"-pt", label.string(), "A resetting printer", "driver", "port"},
       "The job did not reach the printer A resetting printer whole: the printer reset the connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const fs::path errors = store.folder() / "errors.txt";
    const pid_t pid = Spawn(c.args, errors);
    ASSERT_GT(pid, 0);
    // The bound only ends a run that waits for an answer nobody gives; a loaded machine's start
    // and refusal take well under it.
    EXPECT_EQ(ExitWithin(pid, 60), 1);
    const auto bytes = ReadFile(errors);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(c.says), std::string::npos) << std::string(bytes.begin(), bytes.end());
  }
}

TEST(Program, MainWindowRendersLegiblyForAColourAndASingleColourModel) {
  // The render tool fails on cut texts and controls lying on each other.
  for (const char* model : {"K9", "A9"}) {
    TestStore store(std::string("render_") + model);
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", std::string("--model=") + model, "--null"}), 0);
    const fs::path picture = fs::path(TAVIK_SCREEN_DIR) / (std::string("tavikdesign_") + model + ".png");
    fs::create_directories(picture.parent_path());
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + TAVIKDESIGN_RENDER_PATH + "' '" + picture.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << model;
    const auto png = ReadFile(picture);
    ASSERT_GT(png.size(), 24u) << model;
    // The PNG header's size: at least the window asked for.
    const std::uint32_t width = std::uint32_t(png[16]) << 24 | png[17] << 16 | png[18] << 8 | png[19];
    EXPECT_GE(width, 1280u) << model;
  }
}

}  // namespace

namespace {

// The rows of the first raster page of a job as the port sent it (job record, PJL, PCL).
std::vector<std::vector<std::uint8_t>> RasterRows(const std::vector<std::uint8_t>& bytes) {
  const std::string stream(bytes.begin(), bytes.end());
  const std::string uel = "\33%-12345X";
  const std::size_t pcl = stream.find("@PJL ENTER LANGUAGE=PCL\n");
  const std::size_t end = stream.rfind(uel);
  if (pcl == std::string::npos || end == std::string::npos || end < pcl) return {};
  const auto pages = pcltest::ReadRasterPages(stream.substr(pcl, end - pcl));
  return pages.empty() ? std::vector<std::vector<std::uint8_t>>{} : pages.front().rows;
}

// Labels saved by the document code and printed by the program's print switch put their dots on
// the printer's head grid: the label page fills the printable page, so an edge lies where the
// model's dot pitch along and across the tape puts it (K9: 16 dots a millimetre along the tape).
TEST(Program, PrintedLabelsLieOnThePrintersHeadGrid) {
  struct Case {
    const char* model;
    int bit;
    int orientation;           // 1: the length runs down the page, 2: across it
    double alongMm, acrossMm;  // the head's dot pitch
  };
  const Case cases[] = {
      {"K9", 23, 1, 0.0625, 0.063522},
      {"K9", 23, 2, 0.0625, 0.063522},
      {"W4", 24, 1, 0.0843756, 0.0845},
      {"W4", 24, 2, 0.0843756, 0.0845},
  };
  // A frame 10 mm to 52 mm along the tape and 5 mm to 30 mm across it, in 1/10 mm.
  constexpr int kAlongFrom = 100, kAlongTo = 520, kAcrossFrom = 50, kAcrossTo = 300;
  constexpr int kTapeWidth = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " orientation " + std::to_string(c.orientation));
    TestStore store(std::string("head_grid_") + c.model + std::to_string(c.orientation));
    qlport::testing::PrinterStandIn listener;
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Label printer", std::string("--model=") + c.model,
                              "--tcp=127.0.0.1:" + std::to_string(listener.port())}),
              0);
    theApp().m_modelFlags = ModelFlags{1} << c.bit;
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.m_orientation = c.orientation;
    doc.m_pageLength = 600;
    doc.m_pageLengthMm = 60;
    doc.m_pageWidth = kTapeWidth;
    doc.m_pageWidthMm = kTapeWidth / 10;
    const plat::Rect frame = c.orientation == 1 ? plat::Rect{kAcrossFrom, kAlongFrom, kAcrossTo, kAlongTo}
                                                : plat::Rect{kAlongFrom, kAcrossFrom, kAlongTo, kAcrossTo};
    auto rect = std::make_unique<CDrawRect>(frame);
    rect->m_nShapeKind = CDrawRect::kRectangle;
    rect->m_nOutputMode = 1;
    doc.AddObject(std::move(rect));
    const fs::path file = store.folder() / "label.lpb";
    doc.SaveToFile(file);
    theApp().m_modelFlags = 0;

    const pid_t pid = Spawn({"-pt", file.string(), "Label printer", std::string("Kel QLP-") + c.model, "KELTCP"},
                            store.folder() / "errors.txt");
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(listener.WaitForEnded(1, std::chrono::seconds(20)));
    const auto rows = RasterRows(listener.connections()[0].data);
    ASSERT_FALSE(rows.empty());
    // The frame's inked box: rows run along the tape, columns across it.
    int top = -1, bottom = -1, left = 1 << 30, right = -1;
    for (int y = 0; y < int(rows.size()); ++y) {
      const auto& row = rows[std::size_t(y)];
      for (int x = 0; x < int(row.size()) * 8; ++x) {
        if (!(row[std::size_t(x / 8)] & (0x80 >> (x % 8)))) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    const auto along = [&](int tenths) { return tenths / 10.0 / c.alongMm; };
    // A label whose length runs across the page is turned onto the tape: its top edge lies at the
    // tape's far side, the last dot across being the first.
    const auto across = [&](int tenths) {
      const double dots = tenths / 10.0 / c.acrossMm;
      return c.orientation == 1 ? dots : kTapeWidth / 10.0 / c.acrossMm - 1 - dots;
    };
    EXPECT_NEAR(top, along(kAlongFrom), 1.0);
    EXPECT_NEAR(bottom, along(kAlongTo), 1.0);
    EXPECT_NEAR(std::min(left, right), std::min(across(kAcrossFrom), across(kAcrossTo)), 1.0);
    EXPECT_NEAR(std::max(left, right), std::max(across(kAcrossFrom), across(kAcrossTo)), 1.0);
  }
}

// A display of its own (Xvfb) for a program whose windows the test looks for by their titles.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& folder) : number_(folder / "display") {
    server_ = ::fork();
    if (server_ == 0) {
      const int fd = ::open(number_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 3);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24", nullptr);
      ::_exit(127);
    }
    WaitFor([&] { return Text().find('\n') != std::string::npos; }, 20000);
    const std::string text = Text();
    if (text.find('\n') != std::string::npos) name_ = ":" + text.substr(0, text.find('\n'));
  }
  ~VirtualDisplay() {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
  const std::string& name() const { return name_; }
  // The titles of its windows, as xwininfo lists them.
  std::string Windows() const {
    std::string out;
    FILE* p = ::popen(("DISPLAY=" + name_ + " xwininfo -root -tree 2>/dev/null").c_str(), "r");
    char line[1024];
    while (p && std::fgets(line, sizeof line, p)) out += line;
    if (p) ::pclose(p);
    return out;
  }

 private:
  std::string Text() const {
    std::ifstream in(number_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path number_;
  pid_t server_ = -1;
  std::string name_;
};

// Without a model definition the program stops at its start-up box ("Unable to load the
// necessary configuration file"); a log-out's SIGTERM and a terminal's SIGINT end it there, as
// they end it anywhere else.
TEST(Program, TermAndInterruptEndItWhileAStartUpBoxIsOpen) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TestStore store("program_box_signal");
    VirtualDisplay display(store.folder());
    ASSERT_FALSE(display.name().empty()) << "no virtual display";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("DISPLAY", display.name().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::execl(TAVIKDESIGN_PATH, TAVIKDESIGN_PATH, nullptr);
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    const bool shown = WaitFor([&] { return display.Windows().find("\"TavikStudio\"") != std::string::npos; }, 30000);
    if (!shown) ::kill(pid, SIGKILL);
    ASSERT_TRUE(shown) << "the box did not show";
    ASSERT_EQ(::kill(pid, signal), 0);
    // Many times what an ending takes; only a program that does not end waits it out.
    EXPECT_EQ(ExitWithin(pid, 60), 128 + signal);
  }
}

// The programs whose command line means nothing to a user answer --help with the switches they
// take and end, opening no window and running no service.
TEST(Program, HelpSaysTheSwitchesAndEnds) {
  TestStore store("program_help");
  const std::pair<const char*, const char*> programs[] = {
      {TAVIKDESIGN_PATH, "Usage: tavikdesign"},
      {TAVIKINSTALL_PATH, "Usage: tavikinstall"},
      {QLIPSET_PATH, "Usage: qlipset"},
      {QLK9OPTSVC_PATH, "Usage: qlk9optsvc [-install | -remove]"},
  };
  for (const auto& [program, usage] : programs) {
    SCOPED_TRACE(program);
    const fs::path out = store.folder() / "help.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::execl(program, program, "--help", nullptr);
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitWithin(pid, 30), 0);
    const auto text = ReadFile(out);
    EXPECT_EQ(std::string(text.begin(), text.end()).rfind(usage, 0), 0u) << std::string(text.begin(), text.end());
  }
}

}  // namespace
