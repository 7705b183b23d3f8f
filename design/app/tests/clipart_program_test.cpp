// The clipart commands in the running program: Register Clipart writes the selection's outline
// into a group of the user's clipart folder and leaves the label as it was; Cliparts and Multi
// Color Cliparts place what their dialogs chose in the middle of the window, each as one undo step.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/clipart/pict_entry_dlg.h"
#include "design/clipart/symbol_insert_dlg.h"
#include "design/clipart/vn_symbol_insert_dlg.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

// A symbol file as its layout says: 256-byte header (magic, version, width and height at 80 and
// 84), the point count, then x, y and a code byte a point.
void WriteSymbol(const fs::path& file, const std::vector<std::array<int, 3>>& points, int width, int height) {
  std::vector<std::uint8_t> bytes(260 + 9 * points.size());
  const std::string magic = "Tavik PictSign", version = "Ver.0.00";
  std::copy(magic.begin(), magic.end(), bytes.begin());
  std::copy(version.begin(), version.end(), bytes.begin() + 64);
  plat::PutI32(bytes, 80, width);
  plat::PutI32(bytes, 84, height);
  plat::PutI32(bytes, 256, int(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    plat::PutI32(bytes, 260 + 9 * i, points[i][0]);
    plat::PutI32(bytes, 264 + 9 * i, points[i][1]);
    bytes[268 + 9 * i] = std::uint8_t(points[i][2]);
  }
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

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
  template <class T>
  std::vector<T*> Objects() {
    std::vector<T*> out;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get())) out.push_back(t);
    return out;
  }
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

  // A name that the symbol library's own check refuses ("~") is the design application's to save.
  messages.texts.clear();
  drive = [](plat::Dialog& d) {
    d.SetDlgItemText(CPictEntryDlg::IDC_FILE_NAME, u"Logo~2");
    d.ClickButton(plat::IDOK);
  };
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT_ENTRY));
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  EXPECT_TRUE(fs::exists(clipart / "Mine" / "Logo~2.pcf"));
}

// F8 opens Cliparts and Shift+F8 Register Clipart from the keyboard, wherever the focus is in the
// main window.
TEST_F(ClipartProgram, TheClipartKeysOpenTheirDialogs) {
  auto rect = std::make_unique<CDrawRect>(plat::Rect{300, 200, 700, 400});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  view().Select(doc().AddObject(std::move(rect)), false, true);
  frame().ShowWindow(plat::SW_SHOW);
  drive = [](plat::Dialog& d) { plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget()); };
  for (const auto& [modifiers, dialog] : {std::pair{Qt::KeyboardModifiers(Qt::NoModifier), CSymbolInsertDlg::IDD},
                                          std::pair{Qt::KeyboardModifiers(Qt::ShiftModifier), CPictEntryDlg::IDD}}) {
    SCOPED_TRACE(dialog);
    modals.clear();
    QApplication::setActiveWindow(frame().widget());
    ClickKey(frame().widget(), Qt::Key_F8, modifiers);
    app->PumpMessages(5);
    EXPECT_EQ(modals, std::vector<unsigned>{dialog});
  }
  EXPECT_EQ(doc().GetObjects().size(), 1u);
  EXPECT_TRUE(messages.texts.empty());
}

// The symbol lands centred on the part of the label the window shows, its last figure closed, in
// the label's current ink; undo takes it away. A file without points adds nothing.
TEST_F(ClipartProgram, ClipartsPlacesTheChosenSymbol) {
  WriteSymbol(clipart / "Mine" / "tri.pcf", {{0, 50, 6}, {50, 0, 2}, {100, 50, 2}}, 100, 50);
  WriteSymbol(clipart / "Mine" / "void.pcf", {}, 100, 50);
  drive = [](plat::Dialog& d) {
    auto* files = d.Item<plat::ListView>(CSymbolInsertDlg::IDC_FILES);
    ASSERT_EQ(files->GetItemCount(), 2);
    files->SelectItem(0);
    d.ClickButton(plat::IDOK);
  };
  doc().SetModifiedFlag(false);
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT));
  EXPECT_EQ(modals, std::vector<unsigned>{CSymbolInsertDlg::IDD});
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  ASSERT_EQ(Objects<CDrawPict>().size(), 1u);
  const CDrawPict& placed = *Objects<CDrawPict>()[0];
  const plat::Point anchor = view().GetInsertAnchor();
  EXPECT_EQ(placed.m_rcPosition, (plat::Rect{anchor.x - 50, anchor.y - 25, anchor.x + 50, anchor.y + 25}));
  EXPECT_EQ(placed.m_outline.types, (std::vector<std::uint8_t>{6, 2, 3}));
  EXPECT_EQ(placed.m_outline.extentWidth, 100);
  EXPECT_TRUE(view().IsSelected(Objects<CDrawPict>()[0]));
  EXPECT_TRUE(doc().IsModified());
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(Objects<CDrawPict>().empty());

  drive = [](plat::Dialog& d) {
    d.Item<plat::ListView>(CSymbolInsertDlg::IDC_FILES)->SelectItem(1);
    d.ClickButton(plat::IDOK);
  };
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_PICT));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], u"There is no clipart data.");
  EXPECT_TRUE(Objects<CDrawPict>().empty());
  EXPECT_FALSE(doc().OnUpdateEditUndo()) << "no undo step is left behind";
}

TEST_F(ClipartProgram, MultiColorClipartsPlacesTheChosenClipart) {
  const fs::path colour = store.folder() / "ColorSymbol";
  fs::create_directories(colour / "Pictos");
  {
    CTavikDoc label;
    label.m_pageWidthMm = 100;
    label.m_pageWidth = 1000;
    label.m_outputMode = 1;
    auto pict = std::make_unique<CDrawPict>(plat::Rect{0, 0, 400, 200});
    pict->m_outline.points = {{0, 200}, {200, 0}, {400, 200}};
    pict->m_outline.types = {6, 2, 3};
    pict->m_outline.extentWidth = 400;
    pict->m_outline.extentHeight = 200;
    pict->m_nColorIndex = 2;
    label.AddObject(std::move(pict));
    label.SaveToFile(colour / "Pictos" / "mark.lcb");
  }
  theApp().SetRegString(kSetColorSymbolPath, plat::FromFileSystemPath(colour));
  ASSERT_TRUE(Enabled(ID_OBJECT_VNSYM_INS));
  drive = [](plat::Dialog& d) { d.ClickButton(plat::IDOK); };
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_VNSYM_INS));
  EXPECT_EQ(modals, std::vector<unsigned>{CVnSymbolInsertDlg::IDD});
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  ASSERT_EQ(Objects<CColorSymbol>().size(), 1u);
  const plat::Point anchor = view().GetInsertAnchor();
  EXPECT_EQ(Objects<CColorSymbol>()[0]->m_rcPosition, (plat::Rect{anchor.x - 200, anchor.y - 100, anchor.x + 200, anchor.y + 100}));
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(Objects<CColorSymbol>().empty());

  // On a page of several strips the user is asked first; No leaves the label alone.
  doc().m_layoutMode = 1;
  messages.answer = plat::IDNO;
  modals.clear();
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_VNSYM_INS));
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(34077)});
  EXPECT_TRUE(modals.empty());
  EXPECT_TRUE(Objects<CColorSymbol>().empty());

  // A label that only cuts offers no colour clipart.
  doc().m_outputMode = 2;
  EXPECT_FALSE(Enabled(ID_OBJECT_VNSYM_INS));
}

}  // namespace
