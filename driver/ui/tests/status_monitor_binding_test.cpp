// The status monitor binding against a stand-in library with chosen answers, and without any:
// result bits, the version box, the one message when the monitor cannot be reached, and the
// printer name as the library receives it.

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "driver/ui/sheet_pages.h"
#include "driver/ui/status_monitor_binding.h"
#include "driver/ui/tests/sheet_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/window.h"

namespace {

namespace fs = std::filesystem;

class StatusMonitorBindingTest : public ::testing::TestWithParam<ModelId> {
 protected:
  void SetUp() override {
    sheet_test::UseDriverResources(GetParam());
    ::setenv("TEST_SMON_LOG", (folder_.path / "calls.log").c_str(), 1);
    ::unsetenv("TEST_SMON_ANSWERS");
  }
  void TearDown() override {
    ::unsetenv("TEST_SMON_LOG");
    ::unsetenv("TEST_SMON_ANSWERS");
  }
  const ModelTable& Model() const { return GetModelTable(GetParam()); }
  std::string LibraryFile() const {
    switch (GetParam()) {
      case ModelId::K9: return "libqlk9smon.so";
      case ModelId::A9: return "libqla9smon.so";
      case ModelId::W4: return "libqlw4smon.so";
      case ModelId::A7: return "libqla7smon.so";
    }
    return "";
  }
  // The stand-in installed under the build's library name (or `file` under it).
  void Install(const fs::path& file = TEST_STATUS_MONITOR) {
    fs::copy_file(file, folder_.path / LibraryFile(), fs::copy_options::overwrite_existing);
  }
  StatusMonitorTarget Target(std::u16string name = u"Label Printer") const { return {&Model(), folder_.path, name}; }
  std::vector<std::string> Calls() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_.path / "calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The Version page over a printer sheet whose printer keeps its driver files in the folder.
  std::u16string VersionBox(bool showMonitor, std::vector<plat::MessageBoxRequest>* boxes) {
    printer_.driverDirectory = plat::FromUtf8(folder_.path.string());
    DevicePropertyHeader header;
    header.hPrinter = &printer_;
    auto context = CreateSheetContext(Model(), nullptr, &header);
    EXPECT_NE(context, nullptr);
    auto* page = context->pages.at(0).page.get();
    plat::PropertySheet sheet(u"Printer");
    sheet.AddPage(page);
    sheet_test::MessageBoxRecorder recorder;
    std::u16string text;
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet&) {
      // The picture button shows its picture, the pressed one while it is held, and acts when let go.
      QWidget* button = page->GetDlgItem(showMonitor ? IDC_SHOW_STATUS_MONITOR : IDC_ACQUIRE_VERSION)->widget();
      const int normal = showMonitor ? 128 : 126;
      const std::u16string before = page->GetDlgItemText(IDC_VERSION_TEXT);
      EXPECT_TRUE(sheet_test::ShowsPicture(button, normal));
      plat::test::HoldAt(button);
      EXPECT_TRUE(sheet_test::ShowsPicture(button, normal - 1));
      EXPECT_EQ(page->GetDlgItemText(IDC_VERSION_TEXT), before) << "nothing happens before the button is let go";
      plat::test::ReleaseAt(button);
      EXPECT_TRUE(sheet_test::ShowsPicture(button, normal));
      text = page->GetDlgItemText(IDC_VERSION_TEXT);
    });
    sheet.DoModal();
    if (boxes) *boxes = recorder.boxes;
    return text;
  }

  sheet_test::TempFolder folder_;
  sheet_test::DriverPrinter printer_{u"Label Printer"};
};

std::u16string VersionLines(const std::u16string& printer, const std::u16string& monitor, ModelId model) {
  const bool k9Family = model == ModelId::K9 || model == ModelId::A9;
  return std::u16string(u"Various version information \n") + (k9Family ? u"Printer\t\t: Version " : u"Main body\t: Version ") +
         printer + u"\nStatus monitor\t: Version " + monitor;
}

TEST_P(StatusMonitorBindingTest, ResultBitsOfEachCall) {
  std::uint8_t status[kPrinterStatusSize];
  std::int32_t version = 0;
  // No library: bit 1 from every call.
  EXPECT_EQ(CallSmaWakeupSmon(Target()), kSmaLoadFailed);
  EXPECT_EQ(CallSmaGetPrinterStatus(Target(), status), kSmaLoadFailed);
  EXPECT_EQ(CallSmaGetSmonVersion(Target(), version), kSmaLoadFailed);
  EXPECT_EQ(CallSmaSmonShow(Target()), kSmaLoadFailed);
  // A library without the exports: bit 2.
  Install(fs::path(TEST_STATUS_MONITOR).parent_path() / "libplat_spool.so");
  EXPECT_EQ(CallSmaWakeupSmon(Target()), kSmaExportMissing);
  // The stand-in: 0 on success, the call's own bit when the export answers 0.
  Install();
  EXPECT_EQ(CallSmaWakeupSmon(Target()), 0);
  EXPECT_EQ(CallSmaGetSmonVersion(Target(), version), 0);
  EXPECT_EQ(version, 0x011E00);
  ::setenv("TEST_SMON_ANSWERS", "wake=0 status=0 version=0 show=0", 1);
  EXPECT_EQ(CallSmaWakeupSmon(Target()), kSmaWakeupFailed);
  EXPECT_EQ(CallSmaGetPrinterStatus(Target(), status), kSmaStatusFailed);
  EXPECT_EQ(CallSmaGetSmonVersion(Target(), version), kSmaVersionFailed);
  EXPECT_EQ(CallSmaSmonShow(Target()), kSmaShowFailed);
}

TEST_P(StatusMonitorBindingTest, PrinterNameIsCutInTheJapaneseCodePage) {
  Install();
  auto hex = [](const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
      char two[3];
      std::snprintf(two, sizeof two, "%02x", b);
      out += two;
    }
    return out;
  };
  std::string katakana;
  for (int i = 0; i < 15; ++i) katakana += "\x83\x41";
  struct Case {
    std::u16string name;
    std::string bytes;
  } cases[] = {
      {u"Label Printer", "Label Printer"},
      // 40 characters: the first 31 bytes.
      {std::u16string(40, u'P'), std::string(31, 'P')},
      // Katakana "a" is 0x83 0x41 in code page 932; a character is never cut in half.
      {std::u16string(20, u'\u30A2'), katakana},
  };
  for (const Case& c : cases) {
    fs::remove(folder_.path / "calls.log");
    EXPECT_EQ(CallSmaWakeupSmon(Target(c.name)), 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], "wake " + hex(c.bytes)) << plat::ToUtf8(c.name);
  }
}

TEST_P(StatusMonitorBindingTest, VersionBoxWithTheMonitorPresent) {
  Install();
  std::vector<plat::MessageBoxRequest> boxes;
  EXPECT_EQ(VersionBox(false, &boxes), VersionLines(u"1.05", u"1.30.00", GetParam()));
  EXPECT_TRUE(boxes.empty());
  // Wake first, then the monitor's version, then the printer's status.
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, 5), "wake ");
  EXPECT_EQ(calls[1].substr(0, 8), "version ");
  EXPECT_EQ(calls[2].substr(0, 7), "status ");

  // Unknown firmware and a failing version call show "-" and no message.
  fs::remove(folder_.path / "calls.log");
  ::setenv("TEST_SMON_ANSWERS", "firmware=0xFFFF version=0", 1);
  EXPECT_EQ(VersionBox(false, &boxes), VersionLines(u"-", u"-", GetParam()));
  EXPECT_TRUE(boxes.empty());

  // A monitor that does not wake is asked nothing more.
  fs::remove(folder_.path / "calls.log");
  ::setenv("TEST_SMON_ANSWERS", "wake=0", 1);
  EXPECT_EQ(VersionBox(false, &boxes), VersionLines(u"-", u"-", GetParam()));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_P(StatusMonitorBindingTest, MonitorAbsentGivesTheMessageOnce) {
  std::vector<plat::MessageBoxRequest> boxes;
  EXPECT_EQ(VersionBox(false, &boxes), VersionLines(u"-", u"-", GetParam()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Cannot access the status monitor. \nRestart the computer, \nuninstall the printer driver, "
                           u"and reinstall it.");
  EXPECT_EQ(boxes[0].caption, u"Label Printer");
  EXPECT_EQ(boxes[0].flags & plat::MB_ICONERROR, plat::MB_ICONERROR);

  // Showing the monitor's window: the message when it is absent.
  EXPECT_EQ(VersionBox(true, &boxes), VersionLines(u"-", u"-", GetParam()));
  EXPECT_EQ(boxes.size(), 1u);
}

// A Show opens the window or says why not: no message once the window reports itself shown, one
// when the monitor does not answer, one when the window does not open within the wait.
TEST_P(StatusMonitorBindingTest, ShowSaysWhyTheWindowDidNotOpen) {
  Install();
  struct Case {
    const char* answers;
    const char16_t* message;  // none: shown
  } cases[] = {
      {"", nullptr},
      {"show=0", u"The status window did not open: \nthe status monitor of this printer does not answer."},
      {"wake=0", u"The status window did not open: \nthe status monitor of this printer does not answer."},
      {"window=1", u"The status window did not open: \nits program could not be started in this session."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ::setenv("TEST_SMON_ANSWERS", c.answers, 1);
    fs::remove(folder_.path / "calls.log");
    std::vector<plat::MessageBoxRequest> boxes;
    VersionBox(true, &boxes);
    if (!c.message) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Calls().back().substr(0, 7), "window ");
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, u"Label Printer");
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, StatusMonitorBindingTest,
                         ::testing::Values(ModelId::K9, ModelId::A9, ModelId::W4, ModelId::A7),
                         [](const auto& info) { return std::string("K9A9W4A7").substr(2 * int(info.param), 2); });

}  // namespace
