// The real program: tavikdesign started over a printer store that tavikprinters set up, taking
// symbol records over its socket (records built by an independent Python script), and ending on
// TERM with its socket and its shared-window-table slot gone.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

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

#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/shell/file_mapping.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/local_server.h"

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
    const bool accepted = name.find(".1.bin") != std::string::npos;
    const auto answer = plat::SendLocalMessage(socket, ReadFile(entry.path()));
    ASSERT_TRUE(answer.has_value()) << name;
    ASSERT_EQ(answer->size(), 4u) << name;
    EXPECT_EQ((*answer)[0], accepted ? 1 : 0) << name;
    ++cases;
  }
  EXPECT_EQ(cases, 11);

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
