// Faces that label files and new texts name but this machine lacks ("Arial", "Courier New",
// "ＭＳ ゴシック") in the running program: the text tools' dialogs find them through their
// installed substitutes and accept OK, and such texts print their glyphs through the model's
// real driver to a listener, dot for dot as the same label naming the substitutes does.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/datetime/time_box_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/linetext/line_text_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/draw_text.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/base/text.h"
#include "platform/gdi/font_database.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint32_t kCannotFindFont = 34005;

class FontSubstitution : public ListenedK9Program {
 protected:
  FontSubstitution() : ListenedK9Program("font_substitution") {}
  void SetUp() override {
    for (const char16_t* face : {u"Arial", u"Courier New"})
      ASSERT_TRUE(plat::FontDatabase::Instance().Enumerate(0, face).empty()) << "this machine has the Windows faces";
    ASSERT_NO_FATAL_FAILURE(ListenedK9Program::SetUp());
    frame().ShowWindow(plat::SW_SHOW);
    view().MoveWindow({0, 0, 1200, 900});
  }

  void Drag(plat::Point from, plat::Point to) {
    const plat::Point a = view().DocToClient(from), b = view().DocToClient(to);
    plat::test::DragAt(view().widget(), QPoint(a.x, a.y), QPoint(b.x, b.y));
  }

  // The label printed through the print dialog: its inked rows as the printer receives them.
  std::vector<std::vector<std::uint8_t>> Print() {
    const std::size_t before = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
    }
    EXPECT_TRUE(listener.WaitForEnded(before + 1, 20s));
    const auto connections = listener.connections();
    if (connections.size() != before + 1) return {};
    const ReceivedJob job = Decode(connections.back().data);
    return job.pages.size() == 1 ? job.pages[0].rows : std::vector<std::vector<std::uint8_t>>{};
  }
  static std::size_t Inked(const std::vector<std::vector<std::uint8_t>>& rows) {
    std::size_t dots = 0;
    for (const auto& row : rows)
      for (std::uint8_t b : row) dots += std::size_t(__builtin_popcount(b));
    return dots;
  }
};

// Each text tool's dialog opens on the default face, shown as its substitute, and accepts OK;
// the new object keeps the default face's own name and prints.
TEST_F(FontSubstitution, NewTextsTakeTheDefaultFaceThroughItsSubstitute) {
  ASSERT_EQ(g_strCurrentFontName, u"Arial");
  struct Case {
    unsigned command;
    const char* name;
  };
  int placed = 0;
  for (const Case c : {Case{ID_OBJECT_TEXTBOX, "text box"}, Case{ID_OBJECT_LINETEXT, "line text"},
                       Case{ID_OBJECT_TIMEBOX, "stamp"}}) {
    SCOPED_TRACE(c.name);
    std::u16string shown;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      const bool stamp = dynamic_cast<CTimeBoxDlg*>(&d) != nullptr;
      auto* fonts = d.Item<plat::ComboBox>(stamp ? CTimeBoxDlg::IDC_FONT : CTextBoxDlg::IDC_FONT);
      ASSERT_NE(fonts, nullptr);
      shown = fonts->GetCurSel() >= 0 ? fonts->GetLBText(fonts->GetCurSel()) : u"";
      if (!stamp) d.SetDlgItemText(CTextBoxDlg::IDC_TEXT, u"Hg");
      d.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(view().RouteCommand(c.command));
    Drag({100, 100 + 300 * placed}, {900, 350 + 300 * placed});
    EXPECT_EQ(shown, u"Liberation Sans");
    ASSERT_EQ(doc().GetObjects().size(), std::size_t(++placed)) << "OK was refused";
    EXPECT_EQ(g_strCurrentFontName, u"Arial") << "the label keeps the face it names";
  }
  EXPECT_TRUE(messages.ids.empty()) << messages.ids.front();
  EXPECT_GT(Inked(Print()), 0u);
}

// A label file naming the Windows faces prints exactly as the same label naming the installed
// families that stand in for them; each text alone prints dots.
TEST_F(FontSubstitution, StoredWindowsFacesPrintAsTheirSubstitutes) {
  const std::vector<std::pair<std::u16string, std::u16string>> faces = {
      {u"Arial", u"Liberation Sans"},
      {u"Courier New", u"Liberation Mono"},
      {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"IPAGothic"}};
  auto label = [&](bool windowsNames, int only) {
    CTavikDoc written;
    for (int i = 0; i < int(faces.size()); ++i) {
      if (only >= 0 && i != only) continue;
      auto t = std::make_unique<CDrawText>(plat::Rect{100, 100 + 300 * i, 1100, 350 + 300 * i});
      t->m_strFaceName = windowsNames ? faces[std::size_t(i)].first : faces[std::size_t(i)].second;
      t->SetText(i == 2 ? u"\u65E5\u672C\u8A9E" : u"Hg Wm");
      written.AddObject(std::move(t));
    }
    const fs::path path = store.folder() / (std::string(windowsNames ? "windows" : "installed") + std::to_string(only) + ".lpb");
    written.SaveToFile(path);
    EXPECT_TRUE(doc().OnOpenDocument(path));
    return Print();
  };
  const auto windows = label(true, -1);
  EXPECT_GT(Inked(windows), 0u);
  EXPECT_EQ(windows, label(false, -1));
  for (int i = 0; i < int(faces.size()); ++i) EXPECT_GT(Inked(label(true, i)), 0u) << plat::ToUtf8(faces[std::size_t(i)].first);
}

}  // namespace
