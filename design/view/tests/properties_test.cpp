// The properties and settings commands: one object's dialog, the batch dialog of several texts
// of one class, their enable rule, Match Group Settings, the design grid and F6/F7.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include "design/document/dialogs/grid_dlg.h"
#include "design/document/dialogs/rect_dlg.h"
#include "design/document/group_frame.h"
#include "design/shell/dialogs/batch_setting_dlg.h"
#include "design/shell/dialogs/extra_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "platform/ui/dialog.h"
#include "platform/base/local_time.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {
namespace {

// The one is turned into ModelFlags before the shift, so the shift is done in that type and not in
// int.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// Adds to the editing fixture a builder for texts with known lines and a reader for the program's
// stored settings.
class PropertiesTest : public EditingTest {
 protected:
  // Builds a text whose line list, line count and text rectangle are set by hand. The order
  // matters: the lines are cleared and filled after SetText, so the tests see a plain split at the
  // newlines whatever SetText left there. "Three\nlines\nhere" gives three lines, and an empty
  // string gives one empty line.
  CDrawText* Text(const plat::Rect& r, const std::u16string& s) {
    auto* t = Add<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->SetText(s);
    t->m_aLines.clear();
    // The loop ends only after a push, so there is at least one line. On the last piece nl is
    // npos, and substr cuts the oversized count at the end of the string. After a trailing
    // newline, from equals the length, which substr accepts and answers with an empty line.
    for (std::size_t from = 0;;) {
      const std::size_t nl = s.find(u'\n', from);
      t->m_aLines.push_back(s.substr(from, nl - from));
      if (nl == std::u16string::npos) break;
      from = nl + 1;
    }
    t->m_nLineCount = int(t->m_aLines.size());
    t->m_rcText = r;
    return t;
  }
  // Yields 0 also when the call leaves v untouched.
  static std::uint32_t Setting(int id) {
    std::uint32_t v = 0;
    theApp().GetRegSetting(id, &v);
    return v;
  }
};

TEST_F(PropertiesTest, OneObjectOpensItsOwnDialog) {
  CDrawRect* rect = AddRect({100, 100, 500, 300});
  SelectOnly({rect});
  int rectDialogs = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    // The cast result counts as 0 or 1, so a dialog of another class leaves the count alone and
    // the check below fails.
    rectDialogs += dynamic_cast<CRectDlg*>(&d) != nullptr;
    d.EndDialog(plat::IDCANCEL);
  });
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_PROPERTY));
  EXPECT_EQ(rectDialogs, 1);
  // Width and height, not the position: 500 - 100 = 400 and 300 - 100 = 200 tenths of a
  // millimetre, at 254 to the inch, give 1.57 and 0.79.
  EXPECT_EQ(frame_.sizeText, u"X=1.57 Y=0.79") << "the object's size in the status bar";
}

TEST_F(PropertiesTest, SeveralTextsShareOneDialogAndTheOthersLeaveTheSelection) {
  CDrawText* a = Text({100, 100, 700, 300}, u"First");
  CDrawText* b = Text({100, 400, 700, 600}, u"Second");
  b->m_nAngle = 90;
  // Both texts get the same angle, so the dialog has one shared rotation to show while their
  // contents differ.
  a->m_nAngle = 90;
  CDrawRect* rect = AddRect({800, 100, 900, 300});
  SelectOnly({a, rect, b});
  ASSERT_TRUE(Enabled(ID_OBJECT_PROPERTY));
  // Never shown itself; it only keeps the fields copied from the real dialog, for the checks after
  // the command has returned.
  CTextBoxDlg seen;
  int texts = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    if (auto* t = dynamic_cast<CTextBoxDlg*>(&d)) {
      ++texts;
      seen.m_strText = t->m_strText;
      seen.m_strFaceName = t->m_strFaceName;
      seen.m_strRotation = t->m_strRotation;
      seen.m_nBoxes = t->m_nBoxes;
    }
    d.EndDialog(plat::IDCANCEL);
  });
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_PROPERTY));
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(seen.m_nBoxes, 2);
  EXPECT_EQ(seen.m_strFaceName, u"Liberation Sans") << "shared";
  EXPECT_EQ(seen.m_strText, u"") << "the texts differ";
  EXPECT_EQ(seen.m_strRotation, u"270") << "turned by 90, shown as 270";
  // The rectangle stood between the two texts when selected. It is dropped, and the texts keep
  // their order.
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{a, b}));
}

TEST_F(PropertiesTest, LinkedTextsWinAndBorderedBoxesComeLast) {
  CDrawText* t1 = Text({100, 100, 700, 300}, u"One");
  CDrawText* t2 = Text({100, 400, 700, 600}, u"Two");
  auto* m1 = Add<CTestMergeText>({800, 100, 900, 300});
  auto* m2 = Add<CTestMergeText>({800, 400, 900, 600});
  auto* f1 = Add<CTestFrameText>({1000, 100, 1100, 300});
  auto* f2 = Add<CTestFrameText>({1000, 400, 1100, 600});
  // Two plain texts and two linked ones: the linked pair is taken although a plain text was
  // selected first and the plain texts are as many.
  SelectOnly({t1, m1, t2, m2, f1});
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_PROPERTY));
  ASSERT_EQ(BatchCalls().size(), 1u);
  EXPECT_EQ(BatchCalls()[0].cls, &CTestMergeText::runtimeClass);
  EXPECT_EQ(BatchCalls()[0].objects, (std::vector<CFrame*>{m1, m2}));
  EXPECT_EQ(view_->m_selection, (std::vector<CFrame*>{m1, m2}));
  // Measured around both remaining objects: 800 to 900 across is 100 units, or 0.39 inch, and 100
  // to 600 down is 500 units, or 1.97 inch.
  EXPECT_EQ(frame_.sizeText, u"X=0.39 Y=1.97") << "the size read-out of what is left";
  // One text and two bordered boxes: the boxes' dialog.
  SelectOnly({t1, f2, f1});
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_PROPERTIES));
  ASSERT_EQ(BatchCalls().size(), 2u);
  // The calls add up over the test, so this one is at index 1. The boxes come in the order of
  // selection, f2 first, not in the order they were added.
  EXPECT_EQ(BatchCalls()[1].objects, (std::vector<CFrame*>{f2, f1}));
}

TEST_F(PropertiesTest, TheTableMenuOpensTheTextsOfSelectedCells) {
  auto* table = Add<CTestTable>({100, 100, 700, 500});
  SelectOnly({table});
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_PROPERTIES));
  EXPECT_EQ(CellTextEdits(), 0) << "no cell selected: the table's own dialog";
  table->selectedCells = 2;
  ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_PROPERTY));
  EXPECT_EQ(CellTextEdits(), 0) << "the main Properties command opens the table's dialog";
  ASSERT_TRUE(view_->RouteCommand(ID_TABLE_PROPERTIES));
  // Two selected cells lead to one edit, not one for each cell.
  EXPECT_EQ(CellTextEdits(), 1);
}

TEST_F(PropertiesTest, TheRuleRefusesMixedLinesAndLayoutsAndSelectionsWithoutABatch) {
  CDrawText* single = Text({100, 100, 700, 300}, u"One");
  CDrawText* single2 = Text({100, 400, 700, 600}, u"Two");
  CDrawText* multi = Text({100, 700, 700, 900}, u"Three\nlines\nhere");
  auto* box1 = Add<CTestFrameText>({1000, 100, 1100, 300});
  auto* box2 = Add<CTestFrameText>({1000, 400, 1100, 600});
  auto* box3 = Add<CTestFrameText>({1000, 700, 1100, 900});
  // Layout 1 is the one that sets the view's m_bFrameTextKind; box2 with layout 3 is there to
  // clash with the other two.
  box1->layout = box3->layout = 1;
  box2->layout = 3;
  CDrawRect* rect = AddRect({800, 100, 900, 300});
  CDrawRect* rect2 = AddRect({800, 400, 900, 600});
  auto* linked1 = Add<CTestMergeText>({1200, 100, 1300, 300});
  auto* linked2 = Add<CTestMergeText>({1200, 400, 1300, 600});
  // Each case gives a selection in the order it is made, whether both properties commands are
  // enabled, and what m_bFrameTextKind must be afterwards. The order counts: box1 then box2 leaves
  // the flag false, box2 then box1 leaves it true, and both selections are refused.
  struct Case {
    const char* name;
    std::vector<CFrame*> selection;
    bool enabled;
    bool frameTextKind;
  } cases[] = {
      {"nothing", {}, false, false},
      {"one rectangle", {rect}, true, false},
      {"two rectangles", {rect, rect2}, false, false},
      {"two single-line texts", {single, single2}, true, false},
      {"single- and multi-line texts", {single, multi}, false, false},
      {"a multi-line text alone", {multi}, true, false},
      {"linked texts have no lines to mix", {linked1, linked2, multi}, true, false},
      {"boxes of two layouts", {box1, box2}, false, false},
      {"boxes of two layouts, the last of layout 1", {box2, box1}, false, true},
      {"boxes of one layout", {box3, box1}, true, true},
      {"a box of layout 1", {box1}, true, true},
  };
  for (const Case& c : cases) {
    // Selecting nothing empties the selection left by the previous case; the loop below then adds
    // the objects one at a time.
    view_->Select(nullptr, false, false);
    for (CFrame* obj : c.selection) view_->Select(obj, true, false);
    // Starts from the opposite value, so the check passes only if the enable rule writes the flag
    // itself. It does so even for an empty or refused selection.
    view_->m_bFrameTextKind = !c.frameTextKind;
    EXPECT_EQ(Enabled(ID_OBJECT_PROPERTY), c.enabled) << c.name;
    EXPECT_EQ(Enabled(ID_TABLE_PROPERTIES), c.enabled) << c.name;
    EXPECT_EQ(view_->m_bFrameTextKind, c.frameTextKind) << c.name << ": the last box's layout";
  }
}

TEST_F(PropertiesTest, MatchGroupSettingsOffersTheCommonFlagsAndSetsThemEverywhere) {
  theApp().m_modelFlags = Bit(23);
  CDrawRect* fixed = AddRect({100, 100, 300, 300});
  fixed->m_nFixPosition = 1;
  fixed->m_bCmykPrint = 1;
  auto member = Make<CDrawRect>({100, 500, 300, 700});
  // Taken before the move: handing over the owning pointer leaves the object where it is, so inner
  // still points to the group's member.
  CDrawRect* inner = member.get();
  CGroupFrame* g = AddGroup(std::move(member), Make<CTestWireMarker>({400, 500, 600, 700}));
  auto* barcode = Add<CTestBarCode>({700, 100, 900, 300});  // no CMYK flag: skipped
  barcode->m_nFixPosition = 1;
  SelectOnly({fixed, barcode});
  // -9 is a value the dialog is not expected to offer, so a hook that never ran shows up. The
  // values seen below are 1 for set, 2 for mixed and -1 when no selected object has the flag.
  int fixShown = -9, cmykShown = -9;
  int answer = plat::IDOK;
  // Makes a dialog hook that first records what the dialog offers and then overwrites it with the
  // given values. fix and cmyk are captured by copy because they end with this call; answer is
  // captured by reference, so the value at the time the dialog runs counts.
  auto setTo = [&](int fix, int cmyk) {
    return [&, fix, cmyk](plat::Dialog& d) {
      // A cast to a reference throws when another dialog opens, so a wrong dialog cannot pass
      // unnoticed.
      auto& batch = dynamic_cast<CBatchSettingDlg&>(d);
      fixShown = batch.m_nFixPosition;
      cmykShown = batch.m_nCmykPrint;
      batch.m_nFixPosition = fix;
      batch.m_nCmykPrint = cmyk;
      d.EndDialog(answer);
    };
  };
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  {
    // The block limits the hook to this one command; the next block installs one with other
    // values.
    plat::ScopedModalDialogHook hook(setTo(1, 1));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  EXPECT_EQ(fixShown, 1) << "both fixed";
  EXPECT_EQ(cmykShown, 1) << "the barcode has no CMYK flag";
  EXPECT_TRUE(messages.empty());

  // With the group: both flags differ; OK with both cleared reaches the group's members.
  SelectOnly({fixed, g});
  // Taken before the change, so that one undo can be compared with it byte for byte.
  const std::vector<std::uint8_t> before = Saved();
  {
    plat::ScopedModalDialogHook hook(setTo(0, 0));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  EXPECT_EQ(fixShown, 2);
  EXPECT_EQ(cmykShown, 2);
  EXPECT_EQ(fixed->m_nFixPosition, 0);
  EXPECT_EQ(fixed->m_bCmykPrint, 0);
  EXPECT_EQ(inner->m_bCmykPrint, 0);
  EXPECT_EQ(g->m_nFixPositionState, 0);
  // A wire marker among the changed objects: its colours are not changed, and the user is told.
  EXPECT_EQ(messages, std::vector<std::u16string>{CTavikApp::LoadStringRes(43236)});
  EXPECT_EQ(messages.front(), u"In \"Bulk change\", the background color and  the text color are not changed.");
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before) << "one undo step";

  // Setting the flags on: the group's members follow at every depth.
  {
    // Nothing is selected again here: the command works on the selection as the undo left it, and
    // the checks on the member need the group to be in it.
    plat::ScopedModalDialogHook hook(setTo(1, 1));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  CDrawRect* restoredInner = nullptr;
  for (const auto& obj : doc_->GetObjects())
    if (auto* group = dynamic_cast<CGroupFrame*>(obj.get()))
      restoredInner = dynamic_cast<CDrawRect*>(group->Members()[0].get());
  // The group is looked up anew in the document, not through the pointers from before the undo.
  // Null here means that no group was found or that its first member is not a rectangle.
  ASSERT_NE(restoredInner, nullptr);
  EXPECT_EQ(restoredInner->m_nFixPosition, 1);
  EXPECT_EQ(restoredInner->m_bCmykPrint, 1);

  // A group whose members differ counts as mixed; objects without a CMYK flag never get one.
  CGroupFrame* restored = nullptr;
  for (const auto& obj : doc_->GetObjects())
    if (auto* group = dynamic_cast<CGroupFrame*>(obj.get())) restored = group;
  // The mixed state is set by hand on the group alone. The marker is fixed, so the 2 expected
  // below comes from the group.
  restored->m_nFixPositionState = 2;
  auto* marker = Add<CTestWireMarker>({700, 700, 900, 900});
  marker->m_nFixPosition = 1;
  SelectOnly({restored, marker});
  messages.clear();
  {
    plat::ScopedModalDialogHook hook(setTo(1, 1));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  EXPECT_EQ(fixShown, 2);
  // The group got the flag in the step before and the marker has none to contribute, so the common
  // value is 1 and not mixed.
  EXPECT_EQ(cmykShown, 1);
  SelectOnly({marker});
  {
    plat::ScopedModalDialogHook hook(setTo(1, 1));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  EXPECT_EQ(cmykShown, -1);
  // The count covers both runs since the list was cleared.
  EXPECT_EQ(messages.size(), 1u) << "told for the group's marker only, not for a selection without CMYK flags";

  // Cancel changes nothing and leaves no step.
  const std::vector<std::uint8_t> kept = Saved();
  answer = plat::IDCANCEL;
  {
    plat::ScopedModalDialogHook hook(setTo(0, 0));
    ASSERT_TRUE(view_->RouteCommand(ID_OBJECT_BATCH_SETTING));
  }
  // The hook did write zeros into the dialog's fields, so this shows that they are dropped on
  // Cancel.
  EXPECT_EQ(Saved(), kept);
}

TEST_F(PropertiesTest, GridSettingsAndTheGridKeys) {
  doc_->m_gridPitch = 50;
  doc_->m_gridVisible = 1;
  doc_->m_gridSnap = 0;
  view_->m_bGuideLines = true;
  doc_->SetModifiedFlag(false);
  // What the dialog offered when it opened. The three choices are button positions, 0 for Yes and
  // 1 for No, the reverse of the document's and view's flags.
  struct Shown {
    float spacing;
    int show, snap, guide;
  } shown{};
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& grid = dynamic_cast<CGridDlg&>(d);
    shown = {grid.m_fSpacing, grid.m_nShowGrid, grid.m_nSnapToGrid, grid.m_nSnapToGuide};
    // Ten steps down the spacing's lower arrow, snapping on, guide lines off, OK: as a user does.
    QWidget* arrows = d.GetDlgItem(CGridDlg::IDC_SPACING_SPIN)->widget();
    // The press lands at three quarters of the height, in the lower half. Each step takes off
    // 0.01, so ten lead from 0.20 to 0.10.
    for (int i = 0; i < 10; ++i) plat::test::PressAt(arrows, QPoint(arrows->width() / 2, arrows->height() * 3 / 4));
    EXPECT_EQ(d.GetDlgItemText(CGridDlg::IDC_SPACING), u"0.10");
    // OK has to come last because it closes the dialog; the hook has no EndDialog of its own.
    for (unsigned id : {CGridDlg::IDC_SNAP_GRID_YES, CGridDlg::IDC_SNAP_GUIDE_NO, unsigned(plat::IDOK)})
      plat::test::PressAt(d.GetDlgItem(id)->widget());
  });
  ASSERT_TRUE(view_->RouteCommand(ID_GRID));
  // The pitch of 50 is 50 / 254 = 0.197 inch, offered as 0.20.
  EXPECT_FLOAT_EQ(shown.spacing, 0.2f);
  EXPECT_EQ(shown.show, 0) << "Yes";
  EXPECT_EQ(shown.snap, 1) << "No";
  EXPECT_EQ(shown.guide, 0) << "Yes";
  // 0.10 inch is 25.4 units, kept as the whole number 25.
  EXPECT_EQ(doc_->m_gridPitch, 25) << "0.10 inch";
  EXPECT_EQ(doc_->m_gridSnap, 1);
  EXPECT_FALSE(view_->m_bGuideLines);
  EXPECT_EQ(Setting(86), 0u);
  EXPECT_TRUE(doc_->IsModified());

  // Only a real change marks the document; the guide switch alone counts.
  doc_->SetModifiedFlag(false);
  // The first hook is still in scope; the newest one handles the dialog, or the ten presses would
  // change the pitch again.
  plat::ScopedModalDialogHook same([&](plat::Dialog& d) {
    auto& grid = dynamic_cast<CGridDlg&>(d);
    // Converts to 25 again, the pitch already in the document, so OK finds no change.
    grid.m_fSpacing = 0.10f;
    d.EndDialog(plat::IDOK);
  });
  ASSERT_TRUE(view_->RouteCommand(ID_GRID));
  EXPECT_FALSE(doc_->IsModified());
  plat::ScopedModalDialogHook guide([&](plat::Dialog& d) {
    // Turns the guide lines back on and leaves the other fields as offered. The switch is kept in
    // the view, yet it marks the document.
    dynamic_cast<CGridDlg&>(d).m_nSnapToGuide = 0;
    d.EndDialog(plat::IDOK);
  });
  ASSERT_TRUE(view_->RouteCommand(ID_GRID));
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_TRUE(view_->m_bGuideLines);

  // F6 hides, F7 shows; a key that changes nothing marks nothing.
  doc_->SetModifiedFlag(false);
  ASSERT_TRUE(view_->RouteCommand(ID_GRID_HIDE));
  EXPECT_EQ(doc_->m_gridVisible, 0);
  EXPECT_TRUE(doc_->IsModified());
  // Cleared again, since the flag left by the first key would hide whether the second one sets it.
  doc_->SetModifiedFlag(false);
  ASSERT_TRUE(view_->RouteCommand(ID_GRID_HIDE));
  EXPECT_FALSE(doc_->IsModified());
  ASSERT_TRUE(view_->RouteCommand(ID_GRID_SHOW));
  EXPECT_EQ(doc_->m_gridVisible, 1);
  EXPECT_TRUE(doc_->IsModified());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// Every command line of the day's log, the commands by their names.
std::string CommandLog() {
  // Reads the whole file afresh on each call, so lines added since the last call are seen. If the
  // file cannot be opened the result is an empty string.
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PropertiesTest, TheCommandsWriteTheirLogLinesAndTheKeysAndTableMenuNone) {
  theApp().m_modelFlags = Bit(23);
  CDrawRect* rect = AddRect({100, 100, 300, 300});
  SelectOnly({rect});
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  for (unsigned id : {ID_TABLE_PROPERTIES, ID_GRID_HIDE, ID_GRID_SHOW, 32841u}) ASSERT_TRUE(view_->RouteCommand(id));
  // This has to be checked before the loop below, whose commands put such lines into the same log.
  EXPECT_EQ(CommandLog().find("\n2"), std::string::npos) << "no dated command line: " << CommandLog();
  const struct {
    unsigned id;
    const char* name;
  } logged[] = {{ID_OBJECT_PROPERTY, "ID_OBJECT_PROPERTY"}, {ID_OBJECT_BATCH_SETTING, "ID_OBJECT_BATCH_SETTING"},
                {ID_GRID, "ID_GRID"},
                {ID_EXT_COLOR_SET, "ID_EXT_COLOR_SET"},     {ID_OBJECT_CHN_CUTF, "ID_OBJECT_CHN_CUTF"},
                {ID_OBJECT_CHN_PRINTDATA, "ID_OBJECT_CHN_PRINTDATA"}};
  for (const auto& l : logged) {
    // The hook cancels the dialogs, so a command is logged even when the user changes nothing.
    ASSERT_TRUE(view_->RouteCommand(l.id));
    // The commas on both sides keep one name from matching inside a longer one, such as ID_GRID in
    // ID_GRID_HIDE.
    EXPECT_NE(CommandLog().find(std::string(",") + l.name + ","), std::string::npos) << l.name;
  }
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(PropertiesTest, TheKeysOfTheSettingsAndPropertiesCommands) {
  doc_->m_gridVisible = 1;
  Key(Qt::Key_F6);
  EXPECT_EQ(doc_->m_gridVisible, 0);
  Key(Qt::Key_F7);
  EXPECT_EQ(doc_->m_gridVisible, 1);
  std::vector<std::string> opened;
  // Records the dialogs in the order they open and cancels each, so that the next key reaches the
  // view.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    if (dynamic_cast<CGridDlg*>(&d)) opened.push_back("grid");
    if (dynamic_cast<CExtraDlg*>(&d)) opened.push_back("screen colours");
    if (dynamic_cast<CRectDlg*>(&d)) opened.push_back("rectangle");
    d.EndDialog(plat::IDCANCEL);
  });
  Key(Qt::Key_F7, Qt::ControlModifier);
  Key(Qt::Key_F7, Qt::ShiftModifier);
  // Alt+Enter opens the properties only while their rule allows.
  Key(Qt::Key_Return, Qt::AltModifier);
  SelectOnly({AddRect({100, 100, 300, 300})});
  Key(Qt::Key_Return, Qt::AltModifier);
  // Three entries for four key presses: the first Alt+Enter came with nothing selected and opened
  // no dialog.
  EXPECT_EQ(opened, (std::vector<std::string>{"grid", "screen colours", "rectangle"}));
}

}  // namespace
}  // namespace view_test
