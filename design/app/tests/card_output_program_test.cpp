// Memory-card output in the running program: a label printed with "Output to the CF card." on the
// card model's printer; "Save in CF Card" finds the card in the (injected) mount table, and the
// real graphics driver writes the job into the chosen file on the card instead of the printer's
// port, the file appearing only when the job is whole. Colour print writes its job of ink pages
// there the same way.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/user_input.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/memorycard/card_folders.h"
#include "design/memorycard/drive_dlg.h"
#include "design/printing/print_command.h"
#include "design/printing/print_dialog.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/spool/print_jobs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The spooler document names of the jobs this process sent to `printer`, oldest first.
std::vector<std::u16string> SpooledDocumentNames(const std::u16string& printer) {
  std::vector<std::u16string> names;
  for (std::uint32_t id = 1, missing = 0; missing < plat::kJobsKept; ++id) {
    const auto job = plat::GetJob(id);
    missing = job ? 0 : missing + 1;
    if (job && job->printerName == printer) names.push_back(job->documentName);
  }
  return names;
}

// The raster pages of a job's PCL part (the A7 sends no job record before its header).
std::vector<pcltest::RasterPage> JobPages(const std::string& stream) {
  const std::string uel = "\33%-12345X";
  const std::size_t pcl = stream.find("@PJL ENTER LANGUAGE=PCL\n");
  if (pcl == std::string::npos) {
    ADD_FAILURE() << "not a job";
    return {};
  }
  return pcltest::ReadRasterPages(stream.substr(pcl, stream.rfind(uel) - pcl));
}

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using plat::test::PressAt;

const std::u16string kLabels = u"\u30E9\u30D9\u30EB", kName = u"\u30C7\u30FC\u30BF";

// The A7 printer on a listener and a card with the model's root folder and a folder for the
// labels, in the program started on them.
class CardOutputProgram : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TAVIK_SPOOL_DIR", (store.folder() / "spool").c_str(), 1);
    ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
    ASSERT_EQ(RunPrinterTool({"add", "Card printer", "--model=A7", "--tcp=127.0.0.1:" + std::to_string(listener.port())}),
              0);
    // The card: a FAT volume of the mount table.
    const fs::path cardRoot = store.folder() / "card";
    folder = cardRoot / "QLPA1_3" / plat::ToFileSystemPath(kLabels);
    fs::create_directories(folder);
    std::ofstream(store.folder() / "mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " << cardRoot.string() << " vfat rw 0 0\n";
    mounts = std::make_unique<card::ScopedCardMountTable>(store.folder() / "mounts");
    StartupServices services;
    services.tableName = u"TavikCardOutput" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(theApp().m_modelFlags, ModelFlags{1} << 11);
  }
  void TearDown() override {
    if (app) app->ExitInstance();
    app.reset();
    ::unsetenv("TAVIK_SPOOL_DIR");
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CFrame* AddRect(plat::Rect r, int color) {
    auto rect = std::make_unique<CDrawRect>(r);
    rect->m_nShapeKind = CDrawRect::kRectangle;
    rect->m_nOutputMode = 1;
    rect->m_nLineWidth = 20;
    rect->m_nColorIndex = color;
    return doc().AddObject(std::move(rect));
  }
  // Runs `command` ticking "Output to the CF card." in its print dialog and saving into the
  // labels' folder; whether the dialog offered the box.
  bool PrintToCard(unsigned command) {
    bool offered = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (auto* print = dynamic_cast<CTavikNewPrnDlg*>(&d)) {
        auto* box = print->Item<plat::Button>(CTavikNewPrnDlg::IDC_CF_CARD);
        ASSERT_NE(box, nullptr);
        offered = box->IsShownFlag() && box->IsWindowEnabled();
        d.ClickButton(CTavikNewPrnDlg::IDC_CF_CARD);
        return d.ClickButton(plat::IDOK);
      }
      auto* drive = dynamic_cast<CDriveDlg*>(&d);
      ASSERT_NE(drive, nullptr);
      drive->SelectPath(plat::FromFileSystemPath(folder), true);
      drive->SetDlgItemText(CDriveDlg::IDC_FILE_NAME, kName);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, command);
    return offered;
  }
  // The card file's job, after checking that it is alone on the card and that the printer's port
  // got no job bytes.
  std::string CardJob() {
    const fs::path file = folder / plat::ToFileSystemPath(kName + u".bxr");
    EXPECT_TRUE(fs::exists(file)) << "messages: " << messages.ids.size();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no partial job file";
    std::this_thread::sleep_for(200ms);
    for (const auto& c : listener.connections()) EXPECT_TRUE(c.data.empty());
    const auto bytes = ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
  }

  TestStore store{"card_output"};
  qlport::testing::PrinterStandIn listener;
  fs::path folder;
  std::unique_ptr<card::ScopedCardMountTable> mounts;
  std::unique_ptr<CTavikDesignApp> app;
  MessageRecorder messages;
};

TEST_F(CardOutputProgram, TheJobIsWrittenIntoTheChosenCardFile) {
  doc().m_outputMode = 1;
  AddRect({50, 50, 300, 200}, 1);
  EXPECT_TRUE(PrintToCard(ID_FILE_PRINT));
  const std::string job = CardJob();
  EXPECT_TRUE(job.starts_with("\33%-12345X@PJL")) << job.substr(0, 40);
  EXPECT_NE(job.find("@PJL ENTER LANGUAGE=PCL"), std::string::npos);
  EXPECT_TRUE(messages.ids.empty());
  std::u16string stored;
  theApp().GetRegString(36, &stored);
  EXPECT_EQ(stored, plat::FromFileSystemPath(folder) + u"/");
  // The next print goes to the printer again, and the card keeps its one file. The card's job
  // was named after its file, the printer's after the label.
  const std::size_t before = listener.connections().size();
  ASSERT_EQ(PrintSingleColour(doc()), PrintCommandResult::Printed);
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
  EXPECT_EQ(SpooledDocumentNames(u"Card printer"), (std::vector<std::u16string>{kName + u".bxr", doc().GetTitle()}));
  EXPECT_EQ(JobPages(Text(listener.connections()[before].data)).size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// "Save in CF Card" proposes the label's name without its extension, saved or changed since.
// Its Cancel prints nothing and leaves the card as it was.
TEST_F(CardOutputProgram, TheCardFileIsProposedUnderTheLabelsNameWithoutItsExtension) {
  doc().m_outputMode = 1;
  AddRect({50, 50, 300, 200}, 1);
  struct Case {
    const char* file;
    bool changed;
  };
  for (const Case& c : {Case{"Shop sign.lcb", false}, Case{"Shop sign.lcb", true}, Case{"Shop sign.lpb", true},
                        Case{"Shop sign.lpb", false}}) {
    SCOPED_TRACE(std::string(c.file) + (c.changed ? " changed" : ""));
    doc().SetModifiedFlag(false);
    doc().SetPathName(store.folder() / c.file, false);
    doc().SetModifiedFlag(c.changed);
    std::u16string proposed;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (auto* print = dynamic_cast<CTavikNewPrnDlg*>(&d)) {
        PressAt(print->GetDlgItem(CTavikNewPrnDlg::IDC_CF_CARD)->widget());
        PressAt(print->GetDlgItem(plat::IDOK)->widget());
        return;
      }
      ASSERT_NE(dynamic_cast<CDriveDlg*>(&d), nullptr);
      proposed = d.GetDlgItemText(CDriveDlg::IDC_FILE_NAME);
      PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
    });
    const std::size_t before = listener.connections().size();
    EXPECT_FALSE(ClickRibbon(frame(), ID_FILE_PRINT));
    EXPECT_EQ(proposed, u"Shop sign");
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_EQ(listener.connections().size(), before);
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

// A two-column length refused after the card file was chosen: nothing is printed, the card keeps
// what it held and no word of an unfinished card file follows the refusal.
TEST_F(CardOutputProgram, ALengthRefusedAfterTheCardFileIsChosenLeavesTheCardAsItWas) {
  doc().m_outputMode = 1;
  doc().m_layoutMode = 2;
  AddRect({50, 50, 25000, 200}, 1);
  const std::size_t before = listener.connections().size();
  for (const unsigned command : {ID_FILE_PRINT, ID_FILE_COLORFUL_PRINT}) {
    SCOPED_TRACE(command);
    if (command == ID_FILE_COLORFUL_PRINT) AddRect({50, 300, 300, 400}, 2);
    messages.texts.clear();
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (auto* print = dynamic_cast<CTavikNewPrnDlg*>(&d)) {
        if (!print->IsDlgButtonChecked(CTavikNewPrnDlg::IDC_AUTO_LENGTH))
          PressAt(print->GetDlgItem(CTavikNewPrnDlg::IDC_AUTO_LENGTH)->widget());
        PressAt(print->GetDlgItem(CTavikNewPrnDlg::IDC_CF_CARD)->widget());
        PressAt(print->GetDlgItem(plat::IDOK)->widget());
        return;
      }
      auto* drive = dynamic_cast<CDriveDlg*>(&d);
      ASSERT_NE(drive, nullptr);
      drive->SelectPath(plat::FromFileSystemPath(folder), true);
      drive->SetDlgItemText(CDriveDlg::IDC_FILE_NAME, kName);
      PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    EXPECT_FALSE(ClickRibbon(frame(), command));
    EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(43320)});
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(theApp().m_bCardOutput, 0);
  }
  EXPECT_EQ(listener.connections().size(), before);
}

// Colour print of a label of two inks: the card file holds the colour job, a page per ink, each
// page dot for dot what the printer gets from a one-colour print of that ink's rectangle alone.
TEST_F(CardOutputProgram, ColourPrintWritesItsInkPagesIntoTheCardFile) {
  CTavikDoc& d = doc();
  d.m_outputMode = 1;
  AddRect({50, 50, 300, 200}, 1);
  AddRect({400, 80, 700, 260}, 2);
  EXPECT_TRUE(PrintToCard(ID_FILE_COLORFUL_PRINT));
  const std::string job = CardJob();
  EXPECT_TRUE(messages.ids.empty());
  const std::vector<pcltest::RasterPage> pages = JobPages(job);
  ASSERT_EQ(pages.size(), 2u) << "a page per ink";
  EXPECT_EQ(theApp().m_bCardOutput, 0);
  // The ink-colour job keeps the label's name, even into the card.
  EXPECT_EQ(SpooledDocumentNames(u"Card printer"), std::vector<std::u16string>{d.GetTitle()});

  // Each ink's rectangle alone, printed in one colour to the printer.
  std::vector<std::unique_ptr<CFrame>> taken;
  while (!d.GetObjects().empty()) taken.push_back(d.Remove(d.GetObjects().front().get()));
  for (std::size_t ink = 0; ink < 2; ++ink) {
    SCOPED_TRACE(ink);
    CFrame* alone = d.AddObject(std::move(taken[ink]));
    const std::size_t before = listener.connections().size();
    ASSERT_EQ(PrintSingleColour(d), PrintCommandResult::Printed);
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 20s));
    const std::vector<pcltest::RasterPage> mono = JobPages(Text(listener.connections()[before].data));
    ASSERT_EQ(mono.size(), 1u);
    EXPECT_EQ(pages[ink].rows, mono[0].rows);
    taken[ink] = d.Remove(alone);
  }
}

}  // namespace
