// The clipart commands in the running program: Register Clipart writes the selection's outline
// into a group of the user's clipart folder and leaves the label as it was.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/clipart/pict_entry_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;

class ClipartProgram : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikClipartTest");
    ASSERT_TRUE(app);
    fs::create_directories(clipart / "Mine");
    theApp().SetRegString(kSetSymbolPath, plat::FromFileSystemPath(clipart));
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    frame().UpdateCommand(ui);
    return ui.enabled();
  }

  TestStore store{"clipart_program"};
  fs::path clipart = store.folder() / "Symbol";
  MessageRecorder messages;
  std::vector<unsigned> modals;
  std::function<void(plat::Dialog&)> drive;
  plat::ScopedModalDialogHook modal{[this](plat::Dialog& d) {
    modals.push_back(d.templateId());
    if (drive) drive(d);
  }};
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(ClipartProgram, RegisterClipartSavesTheSelectionsOutline) {
  EXPECT_FALSE(Enabled(ID_OBJECT_PICT_ENTRY)) << "nothing selected";
  auto rect = std::make_unique<CDrawRect>(plat::Rect{300, 200, 700, 400});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  rect->m_nLineStyle = 1;
  CFrame* added = doc().AddObject(std::move(rect));
  view().Select(added, false, true);
  doc().SetModifiedFlag(false);
  ASSERT_TRUE(Enabled(ID_OBJECT_PICT_ENTRY));

  drive = [](plat::Dialog& d) {
    d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, u"box");
    d.ClickButton(plat::IDOK);
  };
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT_ENTRY));
  EXPECT_EQ(modals, std::vector<unsigned>{CPictEntryDlg::IDD});
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);

  // The file as its layout says: header with magic and extents, count, 9 bytes a point.
  std::ifstream in(clipart / "Mine" / "box.pcf", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 260u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), "Tavik PictSign");
  EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 72), "Ver.0.00");
  EXPECT_EQ(plat::GetI32(bytes, 80), 400);
  EXPECT_EQ(plat::GetI32(bytes, 84), 200);
  const int count = plat::GetI32(bytes, 256);
  ASSERT_GE(count, 4);
  ASSERT_EQ(bytes.size(), 260u + 9u * std::size_t(count));
  int maxX = 0, maxY = 0, minX = 1 << 30, minY = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const int x = plat::GetI32(bytes, 260 + 9 * std::size_t(i)), y = plat::GetI32(bytes, 264 + 9 * std::size_t(i));
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 400);
  EXPECT_EQ(maxY, 200);
  EXPECT_EQ(bytes[268], 6) << "the first point moves";
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().GetObjects().size(), 1u);

  // Registered again under the same name after Yes: the first file is kept as box.Old.
  messages.answer = plat::IDYES;
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT_ENTRY));
  EXPECT_TRUE(fs::exists(clipart / "Mine" / "box.Old"));
  EXPECT_EQ(messages.texts.size(), 1u) << "the overwrite question";
}

}  // namespace
