// The main window's keys in the running program: each key of its table runs its command as the
// ribbon does, with the focus on the ribbon as well as in the layout view; a greyed-out command
// does not run; a text field keeps its own editing keys.

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/document/draw_rect.h"
#include "design/document/draw_tool.h"
#include "design/numbering/numbering_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/text/draw_text.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace {

class Accelerators : public K9Program {
 protected:
  Accelerators() : K9Program("accelerators") {}
  void SetUp() override {
    K9Program::SetUp();
    frame().ShowWindow(plat::SW_SHOW);
    QApplication::setActiveWindow(frame().widget());
  }
  // A key pressed on `target` (the focused widget), then the loop run as after a user's input.
  void Press(QWidget* target, const std::string& key) {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
    // The main window is the active one again (a dialog was active before).
    QApplication::setActiveWindow(frame().widget());
    target->setFocus();
    ClickKey(target, sequence[0].key(), sequence[0].keyboardModifiers());
    app->PumpMessages(5);
    frame().OnIdleUpdateCmdUI();
  }
  QWidget* RibbonButton(unsigned id) { return frame().m_wndRibbonBar.widget()->findChild<QToolButton*>(QString::number(id)); }
  CFrame* AddRect() {
    return doc().AddObject(std::make_unique<CDrawRect>(plat::Rect{100, 100, 400, 300}));
  }
};

TEST_F(Accelerators, EveryKeyOfTheTableIsAKnownKey) {
  const auto table = plat::LoadAcceleratorTable(128);
  ASSERT_TRUE(table.has_value());
  for (const auto& [text, command] : *table) {
    const QKeySequence key = QKeySequence::fromString(QString::fromStdU16String(text), QKeySequence::PortableText);
    EXPECT_EQ(key.count(), 1) << plat::ToUtf8(text);
    EXPECT_NE(key[0].key(), Qt::Key_unknown) << plat::ToUtf8(text);
  }
}

TEST_F(Accelerators, KeysRunTheirCommandsWithTheFocusOnTheRibbonOrInTheView) {
  QWidget* ribbon = RibbonButton(ID_EDIT_SELECT_ALL) ? RibbonButton(ID_EDIT_SELECT_ALL) : frame().m_wndRibbonBar.widget();
  for (QWidget* focus : {ribbon, view().widget()}) {
    SCOPED_TRACE(focus == ribbon ? "ribbon" : "view");
    doc().OnNewDocument();
    view().ResetToPage(100);
    AddRect();
    AddRect();
    Press(focus, "Ctrl+A");
    EXPECT_EQ(view().GetSelection().size(), 2u);
    Press(focus, "Del");
    EXPECT_TRUE(doc().GetObjects().empty());
    Press(focus, "Ctrl+Z");
    EXPECT_EQ(doc().GetObjects().size(), 2u);
    Press(focus, "Ctrl+Y");
    EXPECT_TRUE(doc().GetObjects().empty());

    Press(focus, "F2");
    EXPECT_GT(doc().m_zoom, 100) << "zoomed in";
    Press(focus, "F4");
    EXPECT_EQ(doc().m_zoom, 100);
    Press(focus, "F3");
    EXPECT_EQ(CDrawTool::s_nCurrentShape, kZoomShape);
    Press(focus, "F3");
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);

    // The keys that open a window: Open and Save As ask for a file, Print shows its dialog,
    // New sets up the page.
    std::vector<std::string> asked;
    plat::ScopedCommonDialogHooks files({.file = [&](const plat::FileDialogRequest& r) {
                                           asked.push_back(r.save ? "save" : "open");
                                           return plat::FileDialogResult{};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr});
    std::vector<std::string> dialogs;
    plat::ScopedModalDialogHook modal([&](plat::Dialog& d) {
      dialogs.push_back(dynamic_cast<CTavikNewPrnDlg*>(&d) ? "print" : "other");
      d.EndDialog(plat::IDCANCEL);
    });
    Press(focus, "Ctrl+O");
    Press(focus, "Ctrl+S");
    EXPECT_EQ(asked, (std::vector<std::string>{"open", "save"}));
    AddRect();
    Press(focus, "Ctrl+P");
    EXPECT_EQ(dialogs, std::vector<std::string>{"print"});
    // New asks first whether the changed label is to be kept.
    const std::size_t questions = messages.texts.size() + messages.ids.size();
    Press(focus, "Ctrl+N");
    EXPECT_GT(messages.texts.size() + messages.ids.size() + dialogs.size(), questions + 1) << "New asked";
  }
}

// Ctrl+L numbers the selected object: with a text holding a number it opens Serial Numbering;
// with nothing numberable selected the command is greyed and the key does nothing.
TEST_F(Accelerators, CtrlLOpensSerialNumberingForTheSelectedText) {
  std::vector<std::string> dialogs;
  plat::ScopedModalDialogHook modal([&](plat::Dialog& d) {
    dialogs.push_back(dynamic_cast<CNumberingDlg*>(&d) ? "numbering" : "other");
    d.EndDialog(plat::IDCANCEL);
  });
  Press(view().widget(), "Ctrl+L");
  EXPECT_TRUE(dialogs.empty()) << "nothing selected";
  auto text = std::make_unique<CDrawText>(plat::Rect{100, 100, 600, 300});
  text->SetText(u"No.009");
  CFrame* added = doc().AddObject(std::move(text));
  view().Select(added, false, true);
  Press(view().widget(), "Ctrl+L");
  EXPECT_EQ(dialogs, std::vector<std::string>{"numbering"});
  EXPECT_EQ(doc().GetObjects().size(), 1u) << "a cancelled numbering places nothing";
}

TEST_F(Accelerators, AGreyedCommandDoesNotRunAndATextFieldKeepsItsKeys) {
  // Nothing to undo: Undo is greyed and the key changes nothing.
  doc().ClearUndoHistory();
  AddRect();
  Press(view().widget(), "Ctrl+Z");
  EXPECT_EQ(doc().GetObjects().size(), 1u);
  // In the ribbon's font-name field Ctrl+A selects its text, not the label's objects.
  auto* box = frame().m_wndRibbonBar.widget()->findChild<QComboBox*>(QString::number(ID_EDIT_FONT));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->lineEdit(), nullptr);
  box->lineEdit()->setText("Liberation Sans");
  Press(box->lineEdit(), "Ctrl+A");
  EXPECT_TRUE(view().GetSelection().empty());
  EXPECT_EQ(box->lineEdit()->selectedText(), "Liberation Sans");
}


// F5 is Refresh Screen: the colour bar follows the label's output, so a label that only cuts loses
// the bar; a new label that prints gets it back, with the select tool.
TEST_F(Accelerators, F5RefreshesTheScreenAndANewPrintedLabelBringsTheColourBarBack) {
  CColorBar& bar = frame().m_wndColorBar;
  frame().ShowColorBar();
  ASSERT_TRUE(bar.IsShownFlag());
  doc().m_outputMode = 2;
  Press(view().widget(), "F5");
  EXPECT_FALSE(bar.IsShownFlag());
  // Any redraw of the view does the same.
  frame().ShowColorBar();
  ASSERT_TRUE(bar.IsShownFlag());
  view().InvalidateAll();
  app->PumpMessages(5);
  EXPECT_FALSE(bar.IsShownFlag());

  // A new label keeps the page's output mode; this one prints and cuts.
  doc().m_outputMode = 4;
  CDrawTool::s_nCurrentShape = kLineShape;
  doc().OnNewDocument();
  EXPECT_TRUE(bar.IsShownFlag());
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

}  // namespace
