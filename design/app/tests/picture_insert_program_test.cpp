// The picture insert commands in the running program: Insert Graphic and Insert Illustration
// place a picture file of every offered format (written by Pillow) at the page origin, one pixel a
// document unit, in one undo step, and remember the file's folder (the metafile, which Pillow
// cannot write, is written from its record layout); the label prints through the
// print dialog, the K9 driver and the port monitor to a listener on 127.0.0.1 with the cells the
// writer drew. A file no reader can decode is refused with message 34147 and adds nothing;
// Insert Document stays greyed and the inserts are not offered while the label only cuts.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/document/tavik_doc.h"
#include "design/dxf/dxf_import_command.h"
#include "design/picture/draw_image_obj.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/tests/watchdog.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kCell = 12;  // pixels a cell of the pictures the script writes

// The pictures Pillow wrote into `folder` and the cell pattern they show (rows of '0' and '1').
struct Pictures {
  std::vector<std::string> files;
  std::vector<std::string> pattern;
};
Pictures WritePictures(const fs::path& folder) {
  const std::string command =
      "/usr/bin/python3 " TAVIK_APP_TEST_DIR "/make_insert_pictures.py '" + folder.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  Pictures out;
  char line[256];
  while (pipe && fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    (text.find('.') != std::string::npos ? out.files : out.pattern).push_back(text);
  }
  return out;
}

// The dots of a received K9 job's single page.
struct PrintedPage {
  int width = 0, dpi = 0;
  std::vector<std::vector<std::uint8_t>> rows;
  bool Dot(int x, int y) const {
    if (y < 0 || y >= int(rows.size()) || x < 0) return false;
    const auto& row = rows[std::size_t(y)];
    return std::size_t(x / 8) < row.size() && (row[std::size_t(x / 8)] & (0x80 >> (x % 8))) != 0;
  }
};
std::optional<PrintedPage> ReadJob(const std::vector<std::uint8_t>& data) {
  const std::string stream(data.begin(), data.end());
  const std::size_t pcl = stream.find("@PJL ENTER LANGUAGE=PCL\n");
  if (pcl == std::string::npos) return std::nullopt;
  PrintedPage page;
  page.width = std::stoi(stream.substr(stream.find("PRINTWIDTH=") + 11));
  page.dpi = std::stoi(stream.substr(stream.find("RESOLUTION=") + 11));
  const auto pages = pcltest::ReadRasterPages(stream.substr(pcl, stream.rfind("\33%-12345X") - pcl));
  if (pages.size() != 1) return std::nullopt;
  page.rows = pages[0].rows;
  return page;
}

// How many cell centres of the pattern the printed page shows wrongly, the pattern's bounding box
// being the printed dots' one, read in each way the label may lie on the printer's page (turned a
// quarter either way or half, as its extent says); the fewest, -1 when nothing printed. `extent`
// receives the printed dots' width and height.
int WrongCells(const PrintedPage& page, const std::vector<std::string>& pattern, std::string* lie,
               plat::Size* extent) {
  int x0 = page.width, y0 = int(page.rows.size()), x1 = -1, y1 = -1;
  for (int y = 0; y < int(page.rows.size()); ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.Dot(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < x0) return -1;
  const int cols = int(pattern[0].size()), rows = int(pattern.size());
  const double w = x1 - x0 + 1, h = y1 - y0 + 1;
  *extent = {x1 - x0 + 1, y1 - y0 + 1};
  const bool across = (w > h) == (cols > rows);
  int best = cols * rows + 1;
  for (int turn = across ? 0 : 1; turn < 4; turn += 2) {
    int wrong = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // The cell centre as a fraction of the picture, then on the page as the turn lays it.
        double u = (c + 0.5) / cols, v = (r + 0.5) / rows;
        if (turn == 1) std::swap(u, v), u = 1 - u;
        if (turn == 2) u = 1 - u, v = 1 - v;
        if (turn == 3) std::swap(u, v), v = 1 - v;
        const bool black = pattern[std::size_t(r)][std::size_t(c)] == '1';
        wrong += page.Dot(x0 + int(u * w), y0 + int(v * h)) != black;
      }
    if (wrong < best) best = wrong, *lie = "turned " + std::to_string(90 * turn);
  }
  return best;
}

class PictureInsertProgram : public ListenedK9Program {
 protected:
  PictureInsertProgram() : ListenedK9Program("picture_insert_program") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ListenedK9Program::SetUp());
    frame().ShowWindow(plat::SW_SHOW);
  }
  std::vector<CDrawImageObj*> Pictures() {
    std::vector<CDrawImageObj*> out;
    for (const auto& o : doc().GetObjects())
      if (auto* p = dynamic_cast<CDrawImageObj*>(o.get())) out.push_back(p);
    return out;
  }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    frame().UpdateCommand(ui);
    return ui.enabled();
  }
  // Runs `command` with the file dialog answering `file`; the request it was shown with.
  plat::FileDialogRequest Insert(unsigned command, const fs::path& file) {
    plat::FileDialogRequest shown;
    plat::ScopedCommonDialogHooks dialogs{{.file = [&](const plat::FileDialogRequest& r) {
                                             shown = r;
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                           },
                                           .folder = nullptr,
                                           .color = nullptr}};
    EXPECT_TRUE(frame().RouteCommand(command));
    return shown;
  }
  // Prints the label in one ink through the print dialog; the page the listener received.
  std::optional<PrintedPage> Print() {
    const std::size_t before = listener.connections().size();
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_TRUE(dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr || dynamic_cast<CPrintConfirmDlg*>(&d) != nullptr)
          << d.templateId();
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
    if (!listener.WaitForEnded(before + 1, 20s)) return std::nullopt;
    return ReadJob(listener.connections()[before].data);
  }
};

TEST_F(PictureInsertProgram, EveryOfferedFormatInsertsAtTheOriginAndPrintsItsCells) {
  const fs::path folder = store.folder() / "pictures";
  fs::create_directories(folder);
  const ::Pictures pictures = WritePictures(folder);
  ASSERT_EQ(pictures.files.size(), 8u) << "the pictures were written";
  const int width = kCell * int(pictures.pattern[0].size()), height = kCell * int(pictures.pattern.size());
  ASSERT_TRUE(Enabled(ID_INSERT_IMAGE));

  for (const std::string& name : pictures.files) {
    SCOPED_TRACE(name);
    const plat::FileDialogRequest shown = Insert(ID_INSERT_IMAGE, folder / name);
    EXPECT_EQ(shown.title, u"Select Image File");
    ASSERT_TRUE(messages.texts.empty()) << plat::ToUtf8(messages.texts.front());
    ASSERT_EQ(Pictures().size(), 1u);
    CDrawImageObj& picture = *Pictures()[0];
    EXPECT_EQ(picture.m_rcPosition, (plat::Rect{0, 0, width, height})) << "a pixel is a document unit";
    EXPECT_EQ(frame().GetLayoutView()->GetSelection(), std::vector<CFrame*>{&picture});
    // The next insert starts in the folder this one found its file in.
    EXPECT_EQ(theApp().m_oleFolder, plat::FromFileSystemPath(folder) + u"/");
    std::u16string stored;
    theApp().GetRegString(kSetOlePath, &stored);
    EXPECT_EQ(stored, theApp().m_oleFolder);

    const std::optional<PrintedPage> page = Print();
    ASSERT_TRUE(page) << "the listener received one page";
    std::string lie;
    plat::Size extent;
    EXPECT_EQ(WrongCells(*page, pictures.pattern, &lie, &extent), 0) << lie;
    // A document unit is 0.1 mm at the printer's resolution (the label page stretched onto the
    // printable page, within 2 %), whichever way the picture lies.
    const int longSide = std::max(extent.cx, extent.cy), shortSide = std::min(extent.cx, extent.cy);
    EXPECT_NEAR(longSide, width * page->dpi / 254.0, width * page->dpi / 254.0 / 50 + 1);
    EXPECT_NEAR(shortSide, height * page->dpi / 254.0, height * page->dpi / 254.0 / 50 + 1);

    // One undo step takes it away again.
    ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(Pictures().empty());
  }
}

// Insert Illustration starts in the Illust folder shipped beside the program, whatever the last
// insert found, and a shipped picture goes in; Insert Graphic starts where the last insert found
// its file, and forgets an insertion folder that is gone.
TEST_F(PictureInsertProgram, IllustrationsStartInTheProgramsFolderAndGraphicsInTheLastInsertionFolder) {
  const fs::path folder = store.folder() / "pictures";
  fs::create_directories(folder);
  const ::Pictures pictures = WritePictures(folder);
  ASSERT_FALSE(pictures.files.empty());
  theApp().m_oleFolder = plat::FromFileSystemPath(folder);
  const fs::path before = fs::current_path();
  const fs::path illust = plat::ToFileSystemPath(CTavikApp::GetModuleFolder() + u"Illust");
  const plat::FileDialogRequest shown = Insert(ID_INSERT_CLIP_ART, illust / "balloon.bmp");
  EXPECT_EQ(shown.title, u"Preset Illustration files");
  EXPECT_EQ(shown.initialFolder, plat::FromFileSystemPath(illust));
  EXPECT_NE(shown.filter.find(u"*.jpeg;*.jpg;*.bmp;*.wmf;*.png;*.gif;*.tif"), std::u16string::npos);
  ASSERT_EQ(Pictures().size(), 1u);
  const std::vector<char> shipped = ReadBytes(illust / "balloon.bmp");
  EXPECT_EQ(Pictures()[0]->m_pictureBytes, std::vector<std::uint8_t>(shipped.begin(), shipped.end()));
  EXPECT_EQ(theApp().m_oleFolder, plat::FromFileSystemPath(illust) + u"/");
  EXPECT_EQ(fs::current_path(), before) << "the current folder is put back";

  theApp().m_oleFolder = plat::FromFileSystemPath(folder);
  const plat::FileDialogRequest last = Insert(ID_INSERT_IMAGE, folder / "grid.png");
  EXPECT_EQ(last.initialFolder, plat::FromFileSystemPath(folder));
  EXPECT_EQ(Pictures().size(), 2u);

  // An insertion folder that is gone is forgotten; the dialog still opens.
  theApp().m_oleFolder = plat::FromFileSystemPath(store.folder() / "gone");
  const plat::FileDialogRequest again = Insert(ID_INSERT_IMAGE, folder / "grid.gif");
  EXPECT_TRUE(again.initialFolder.empty());
  EXPECT_EQ(Pictures().size(), 3u);
  EXPECT_EQ(theApp().m_oleFolder, plat::FromFileSystemPath(folder) + u"/");
  EXPECT_EQ(fs::current_path(), before) << "the current folder is put back";
}

TEST_F(PictureInsertProgram, AFileNoReaderDecodesIsRefusedAndAddsNothing) {
  const fs::path bad = store.folder() / "broken.png";
  std::ofstream(bad, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture after all";
  for (unsigned command : {ID_INSERT_IMAGE, ID_INSERT_CLIP_ART}) {
    messages.texts.clear();
    Insert(command, bad);
    EXPECT_EQ(messages.texts,
              std::vector<std::u16string>{
                  u"Failed to create object. Confirm that the object is saved in the system registry."});
    EXPECT_TRUE(doc().GetObjects().empty());
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "no undo step was written";
  }
  // A file that is not there at all.
  messages.texts.clear();
  Insert(ID_INSERT_IMAGE, store.folder() / "missing.png");
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{
                                u"Failed to create object. Confirm that the object is saved in the system registry."});
  EXPECT_TRUE(doc().GetObjects().empty());
}

TEST_F(PictureInsertProgram, ANameThatIsNoPictureFileIsRefusedAtOnceNamingItAndTheLabelStays) {
  CTavikDoc* const label = &doc();
  for (const plat::testing::HostileFile& file : plat::testing::MakeHostileFiles(store.folder(), ".png")) {
    SCOPED_TRACE(file.what);
    messages.texts.clear();
    {
      const plat::testing::HangGuard guard(file.what, file.release);
      Insert(ID_INSERT_IMAGE, file.path);
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string shown = plat::ToUtf8(messages.texts[0]);
    EXPECT_EQ(shown.rfind("The picture file cannot be read.\n" + file.path.string() + "\n", 0), 0u) << shown;
    EXPECT_TRUE(doc().GetObjects().empty());
    EXPECT_EQ(&doc(), label) << "the label stays open";
  }
}

TEST_F(PictureInsertProgram, OfferedWhileTheLabelPrintsAndInsertDocumentStaysGreyed) {
  struct Rule {
    unsigned id;
    bool print, cutOnly;
  };
  const Rule rules[] = {{ID_INSERT_CLIP_ART, true, false},   {ID_INSERT_IMAGE, true, false},
                        {ID_INSERT_DOCUMENT, false, false},  {ID_IMPORT_MENU, true, false},
                        {ID_INSERT_NEW_OBJECT_MENU, true, false}, {ID_DXF_INPORT, true, false}};
  for (const Rule& r : rules) {
    doc().m_outputMode = 1;
    EXPECT_EQ(Enabled(r.id), r.print) << r.id;
    doc().m_outputMode = 2;
    EXPECT_EQ(Enabled(r.id), r.cutOnly) << r.id;
  }
  // Automatic placement needs exactly one selected object.
  doc().m_outputMode = 1;
  EXPECT_FALSE(Enabled(ID_EDIT_AUTO_PLACE));
  const fs::path folder = store.folder() / "pictures";
  fs::create_directories(folder);
  WritePictures(folder);
  Insert(ID_INSERT_IMAGE, folder / "grid.png");
  EXPECT_TRUE(Enabled(ID_EDIT_AUTO_PLACE));
  // Escape has no embedded object to close: the label stays as it is.
  frame().GetLayoutView()->OnKeyDown(plat::VK_ESCAPE, 1, 0);
  EXPECT_EQ(Pictures().size(), 1u);
}

}  // namespace
