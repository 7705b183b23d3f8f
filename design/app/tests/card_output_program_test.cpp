// Memory-card output in the running program: a label printed with "Output to the CF card." on the
// card model's printer; "Save in CF Card" finds the card in the (injected) mount table, and the
// real graphics driver writes the job into the chosen file on the card instead of the printer's
// port, the file appearing only when the job is whole.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/memorycard/card_folders.h"
#include "design/memorycard/drive_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CardOutputProgram, TheJobIsWrittenIntoTheChosenCardFile) {
  TestStore store("card_output");
  ::setenv("TAVIK_SPOOL_DIR", (store.folder() / "spool").c_str(), 1);
  qlport::testing::PrinterStandIn listener;
  ASSERT_EQ(RunPrinterTool({"install-model"}), 0);
  ASSERT_EQ(RunPrinterTool({"add", "Card printer", "--model=A7", "--tcp=127.0.0.1:" + std::to_string(listener.port())}), 0);
  // The card: a FAT volume of the mount table, its root folder and a folder for the labels.
  const fs::path cardRoot = store.folder() / "card";
  const std::u16string labels = u"\u30E9\u30D9\u30EB", name = u"\u30C7\u30FC\u30BF";
  const fs::path folder = cardRoot / "QLPA1_3" / plat::ToFileSystemPath(labels);
  fs::create_directories(folder);
  std::ofstream(store.folder() / "mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " << cardRoot.string() << " vfat rw 0 0\n";
  const card::ScopedCardMountTable mounts(store.folder() / "mounts");

  StartupServices services;
  services.tableName = u"TavikCardOutput" + plat::FromUtf8(std::to_string(::getpid()));
  services.showSplash = false;
  services.listenForSymbols = false;
  CTavikDesignApp app({}, services);
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(theApp().m_modelFlags, ModelFlags{1} << 11);
  CMainFrame& frame = *app.GetMainFrame();
  CTavikDoc& doc = *frame.GetDocument();
  doc.m_outputMode = 1;
  auto rect = std::make_unique<CDrawRect>(plat::Rect{50, 50, 300, 200});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nOutputMode = 1;
  doc.AddObject(std::move(rect));
  MessageRecorder messages;

  bool offered = false;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (auto* print = dynamic_cast<CTavikNewPrnDlg*>(&d)) {
        auto* box = print->Item<plat::Button>(CTavikNewPrnDlg::IDC_CF_CARD);
        ASSERT_NE(box, nullptr);
        offered = box->IsShownFlag() && box->IsWindowEnabled();
        box->SetCheck(1);
        return d.ClickButton(plat::IDOK);
      }
      auto* drive = dynamic_cast<CDriveDlg*>(&d);
      ASSERT_NE(drive, nullptr);
      drive->SelectPath(plat::FromFileSystemPath(folder), true);
      drive->SetDlgItemText(CDriveDlg::IDC_FILE_NAME, name);
      d.ClickButton(plat::IDOK);
    });
    frame.SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_TRUE(offered);
  const fs::path file = folder / plat::ToFileSystemPath(name + u".bxr");
  ASSERT_TRUE(fs::exists(file)) << "messages: " << messages.ids.size();
  const auto bytes = ReadBytes(file);
  const std::string job(bytes.begin(), bytes.end());
  EXPECT_TRUE(job.starts_with("\33%-12345X@PJL")) << job.substr(0, 40);
  EXPECT_NE(job.find("@PJL ENTER LANGUAGE=PCL"), std::string::npos);
  // Nothing else on the card: no partial job file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // The printer's port got no job bytes.
  std::this_thread::sleep_for(200ms);
  for (const auto& c : listener.connections()) EXPECT_TRUE(c.data.empty());
  EXPECT_TRUE(messages.ids.empty());
  std::u16string stored;
  theApp().GetRegString(36, &stored);
  EXPECT_EQ(stored, plat::FromFileSystemPath(folder) + u"/");
  app.ExitInstance();
  ::unsetenv("TAVIK_SPOOL_DIR");
}

}  // namespace
