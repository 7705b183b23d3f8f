// Automatic copies and serial numbering through the real view and its dialogs: the copies laid
// out across the tape, numbered values in value-then-repeat order, record copies that keep their
// record's values, the parts found in groups, and one undo step for each command.

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/database/csv_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/numbering/numbering.h"
#include "design/numbering/numbering_dlg.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tests/view_fixture.h"
#include "platform/base/local_time.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

// A rectangle that notes the cursor shown while a layout lays it out.
class CLayoutCursorProbe : public CDrawRect {
  PLAT_SERIAL(CLayoutCursorProbe, CDrawRect, 0)

 public:
  using CDrawRect::CDrawRect;
  CLayoutCursorProbe() = default;
  std::unique_ptr<CFrame> CloneForUndo() const override { return std::make_unique<CLayoutCursorProbe>(m_rcPosition); }
  void RecalcLayout() override {
    shown = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
  }
  static inline std::optional<Qt::CursorShape> shown;
};

// A text bound to a field of the database, as the linked-text module's class answers the
// registry.
class CLinkedTextStandIn : public view_test::CStandInObject {
  PLAT_SERIAL(CLinkedTextStandIn, view_test::CStandInObject, 0)

 public:
  using CStandInObject::CStandInObject;
  std::unique_ptr<CFrame> CloneForUndo() const override { return CopyAs<CLinkedTextStandIn>(); }
};

namespace view_test {
namespace {

using plat::Rect;

int FullMd15(void* record) {
  static_cast<std::uint8_t*>(record)[448] = 0xF;
  return 0;
}

class AutoCopyTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterTextObjectTraits();
    theApp().m_modelInfo.LoadFrom(FullMd15);
    doc_->m_orientation = 1;
    doc_->m_pageWidth = 1000;
    doc_->m_layoutMode = 0;
  }
  CDrawText* AddText(const std::u16string& text, const Rect& r) {
    auto t = std::make_unique<CDrawText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->SetText(text);
    return static_cast<CDrawText*>(doc_->AddObject(std::move(t)));
  }
  std::vector<std::pair<plat::Point, std::u16string>> Placed() const {
    std::vector<std::pair<plat::Point, std::u16string>> out;
    for (const auto& o : doc_->GetObjects()) {
      const auto* t = dynamic_cast<const CDrawText*>(o.get());
      out.push_back({o->m_rcPosition.Normalized().TopLeft(), t != nullptr ? t->m_strText : u""});
    }
    return out;
  }
  static void Pump() { QCoreApplication::processEvents(); }
  std::vector<std::u16string> messages;
  plat::ScopedMessageBoxHook boxes{[this](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  }};
};

// Two copies of an object wider than a 240-unit tape each take a row of their own; one Undo
// brings the object back.
TEST_F(AutoCopyTest, AutoCopyLaysCopiesAcrossTheTapeInOneUndoStep) {
  doc_->m_pageWidth = 240;
  CDrawText* t = AddText(u"Wide", {500, 40, 800, 140});
  view_->Select(t, false, true);
  const auto before = Saved();
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), u"Auto Copy Settings");
    EXPECT_EQ(d.GetDlgItemText(CPlaceCopyDlg::IDC_COPIES), u"2");
    EXPECT_EQ(d.GetDlgItemText(CPlaceCopyDlg::IDC_HORZ), u"0.08");
    EXPECT_EQ(d.IsDlgButtonChecked(CPlaceCopyDlg::IDC_FROM_CORNER), 1);
    d.ClickButton(plat::IDOK);
  });
  view_->SendMessage(plat::WM_COMMAND, 32915, 0);
  const auto placed = Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].first, (plat::Point{0, 0}));
  EXPECT_EQ(placed[1].first, (plat::Point{0, 120}));
  EXPECT_EQ(view_->GetSelection().size(), 2u);
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
}

// The spacing arrows step a hundredth and stop at the range's ends; OK refuses what is outside it.
TEST_F(AutoCopyTest, CopySettingsRefuseWhatIsOutOfRange) {
  struct Case {
    std::u16string copies, spacing;
    bool accepted;
  };
  const Case cases[] = {{u"1", u"0.08", false}, {u"301", u"0.08", false}, {u"2", u"30", false},
                        {u"300", u"24.8", true}, {u"2", u"0.02", true},  {u"2", u"0.01", false}};
  for (const auto& c : cases) {
    CPlaceCopyDlg dlg;
    dlg.m_nCopies = 2;
    dlg.m_fHorzSpacing = dlg.m_fVertSpacing = 24.79f;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& p = static_cast<CPlaceCopyDlg&>(d);
      auto* spin = p.Item<plat::SpinButton>(CPlaceCopyDlg::IDC_HORZ_SPIN);
      spin->ClickUp();
      EXPECT_EQ(p.GetDlgItemText(CPlaceCopyDlg::IDC_HORZ), u"24.80");
      spin->ClickUp();
      EXPECT_EQ(p.GetDlgItemText(CPlaceCopyDlg::IDC_HORZ), u"24.80");
      p.SetDlgItemText(CPlaceCopyDlg::IDC_COPIES, c.copies);
      p.SetDlgItemText(CPlaceCopyDlg::IDC_VERT, c.spacing);
      p.ClickButton(plat::IDOK);
      EXPECT_EQ(p.IsRunning(), !c.accepted) << plat::ToUtf8(c.copies) << " " << plat::ToUtf8(c.spacing);
    });
    dlg.DoModal();
  }
  EXPECT_EQ(messages.size(), 4u) << "one range message per refusal";
}

// Values 3 with two copies each: value 0 twice, value 1 twice, value 2 twice, the chosen range
// counted up; a range chosen in Details with step 5 counts by fives.
TEST_F(AutoCopyTest, SerialNumberingCountsUpInValueThenRepeatOrder) {
  CDrawText* t = AddText(u"No.009", {0, 0, 200, 60});
  view_->Select(t, false, true);
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    auto& n = static_cast<CNumberingDlg&>(d);
    auto* left = n.Item<plat::ListBox>(CNumberingDlg::IDC_SELECTABLE);
    ASSERT_EQ(left->GetCount(), 1);
    EXPECT_EQ(left->GetText(0), u"No.009");
    n.OnIdleUpdateCmdUI();
    EXPECT_FALSE(n.GetDlgItem(plat::IDOK)->IsWindowEnabled()) << "nothing to number yet";
    left->Choose(0);
    n.ClickButton(CNumberingDlg::IDC_RIGHT);
    n.OnIdleUpdateCmdUI();
    EXPECT_TRUE(n.GetDlgItem(plat::IDOK)->IsWindowEnabled());
    {
      // Details: the default range is the last digit; the user selects all three.
      plat::ScopedModalDialogHook details([](plat::Dialog& d) {
        auto& s = static_cast<CNumbering1Dlg&>(d);
        EXPECT_EQ(s.GetDlgItemText(CNumbering1Dlg::IDC_RANGE), u"9");
        s.GotoDlgCtrl(CNumbering1Dlg::IDC_TEXT);
        s.Item<plat::Edit>(CNumbering1Dlg::IDC_TEXT)->SetSel(3, 6);
        s.OnIdleUpdateCmdUI();
        EXPECT_EQ(s.GetDlgItemText(CNumbering1Dlg::IDC_RANGE), u"009");
        s.ClickButton(plat::IDOK);
        EXPECT_FALSE(s.IsRunning());
      });
      n.Item<plat::ListBox>(CNumberingDlg::IDC_SERIALIZED)->Choose(0);
      n.ClickButton(CNumberingDlg::IDC_DETAILS);
    }
    n.ClickButton(plat::IDOK);
    CNumbering2Dlg* settings = n.GetSettingsDialog();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(n.IsWindowEnabled());
    settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"3");
    settings->SetDlgItemText(CNumbering2Dlg::IDC_COPIES, u"2");
    EXPECT_TRUE(settings->IsWindowEnabled());
    EXPECT_TRUE(settings->GetDlgItem(plat::IDOK)->IsWindowEnabled());
    settings->ClickButton(plat::IDOK);
    Pump();
    EXPECT_FALSE(n.IsRunning()) << "the settings' OK ends the numbering dialog";
  });
  view_->SendMessage(plat::WM_COMMAND, 32907, 0);
  std::vector<std::u16string> texts;
  for (const auto& [at, text] : Placed()) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"No.009", u"No.009", u"No.010", u"No.010", u"No.011", u"No.011"}));
  EXPECT_TRUE(messages.empty());
}

// The numbering dialog draws the object into its preview, and the text of the record picked in a
// list blinks there: inverted on every other tick of its timer.
TEST_F(AutoCopyTest, TheNumberingPreviewShowsTheObjectAndBlinksThePickedText) {
  CDrawText* t = AddText(u"No.009", {0, 0, 200, 60});
  view_->Select(t, false, true);
  int drawn = 0, blinked = 0;
  bool marginWhite = false;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& n = static_cast<CNumberingDlg&>(d);
    QWidget* area = plat::test::ControlIn(n.widget(), CNumberingDlg::IDC_PREVIEW);
    ASSERT_NE(area, nullptr);
    const auto dark = [](const QImage& image) {
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
      return count;
    };
    const QImage before = plat::test::Picture(area);
    drawn = dark(before);
    marginWhite = qGray(before.pixel(1, 1)) > 200 && qGray(before.pixel(before.width() - 2, before.height() - 2)) > 200;
    n.Item<plat::ListBox>(CNumberingDlg::IDC_SELECTABLE)->Choose(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plat::test::Picture(area) != before; }, 5000)) << "no blink";
    blinked = dark(plat::test::Picture(area));
    tavik_test::SaveScreen(n, "numbering_dlg");
    n.EndDialog(plat::IDCANCEL);
  });
  view_->SendMessage(plat::WM_COMMAND, 32907, 0);
  EXPECT_GT(drawn, 30) << "the text is drawn in the preview";
  EXPECT_TRUE(marginWhite);
  EXPECT_GT(blinked, drawn * 3) << "the text's frame is inverted";
}

// A group of a linked-looking text box and a plain one: the collector counts every text slot and
// skips what the model does not allow; a text without digits or letters makes no part.
TEST_F(AutoCopyTest, NumberingPartsCarryTheirSlotAcrossGroups) {
  std::vector<std::unique_ptr<CFrame>> members;
  members.push_back(std::make_unique<CDrawText>(Rect{0, 0, 100, 50}));
  static_cast<CDrawText*>(members.back().get())->SetText(u"--");
  members.push_back(std::make_unique<CDrawText>(Rect{0, 60, 100, 110}));
  static_cast<CDrawText*>(members.back().get())->SetText(u"A7");
  auto group = std::make_unique<CGroupFrame>();
  for (auto& m : members) group->AddMember(std::move(m));
  CDrawText after(Rect{0, 200, 100, 250});
  after.SetText(u"x");
  CTavikView::NumberingParts parts;
  int index = 0;
  CTavikView::CollectNumberingParts(parts, {group.get(), &after}, &index);
  EXPECT_EQ(index, 3);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->m_nIndex, 1);
  EXPECT_EQ(parts[0]->m_nStart, 1) << "the last allowed character: the 7";
  EXPECT_EQ(parts[1]->m_nIndex, 2);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(std::vector<CFrame*>{group.get(), &after}, 2), &after);
}

// Copies are placed until the coordinate range: those that would pass it stay out, and the
// command says so.
TEST_F(AutoCopyTest, CopiesBeyondTheCoordinateRangeAreLeftOut) {
  doc_->m_pageWidth = 200;
  CDrawText* t = AddText(u"Tall", {0, 0, 150, 9000});
  view_->Select(t, false, true);
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    d.SetDlgItemText(CPlaceCopyDlg::IDC_COPIES, u"5");
    d.ClickButton(plat::IDOK);
  });
  view_->SendMessage(plat::WM_COMMAND, 32915, 0);
  EXPECT_EQ(doc_->GetObjects().size(), 3u) << "rows at 0, 9020 and 18040; the fourth would end past 32000";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"The object is positioned in a larger area than can be edited.");
}

// The data position preview of plain copies says the same, not the serial numbers' message.
TEST_F(AutoCopyTest, ThePreviewOfCopiesBeyondTheRangeSaysSo) {
  doc_->m_pageWidth = 200;
  CDrawText* t = AddText(u"Tall", {0, 0, 150, 9000});
  view_->Select(t, false, true);
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    if (dynamic_cast<CPlaceCopyDlg*>(&d) == nullptr) return;  // the preview itself is closed at once
    d.SetDlgItemText(CPlaceCopyDlg::IDC_COPIES, u"5");
    d.ClickButton(plat::IDOK);
  });
  view_->SendMessage(plat::WM_COMMAND, 32958, 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], u"The object is positioned in a larger area than can be edited.");
}

// Each command writes its log line before it asks whether it can run: with nothing selected the
// line is there and nothing else happens.
TEST_F(AutoCopyTest, TheCommandsLogThemselvesBeforeTheyAskForTheSelection) {
  // The lines of a command in the day's log, which earlier tests may have written to.
  const auto lines = [](const char* name) {
    std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
    const std::string log(std::istreambuf_iterator<char>(in), {});
    const std::string key = std::string(",") + name + ",";
    int n = 0;
    for (auto at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) ++n;
    return n;
  };
  plat::ScopedModalDialogHook none([](plat::Dialog& d) {
    ADD_FAILURE() << "dialog " << d.templateId();
    d.EndDialog(plat::IDCANCEL);
  });
  const struct {
    unsigned id;
    const char* name;
  } commands[] = {{32915, "ID_EDIT_COPY_LABEL"}, {32907, "ID_EDIT_NUMBERING"}, {32916, "ID_EDIT_RECORD_LABEL"}};
  for (const auto& c : commands) {
    const int before = lines(c.name);
    view_->SendMessage(plat::WM_COMMAND, c.id, 0);
    EXPECT_EQ(lines(c.name), before + 1) << c.name;
  }
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_TRUE(messages.empty());
}

// The wait cursor shows while each layout builds its copies, and goes with it.
TEST_F(AutoCopyTest, TheWaitCursorShowsWhileALayoutRuns) {
  const struct {
    const char* what;
    std::function<bool(CTavikView&, const CTavikView::OwnedFrames&)> layOut;
  } layouts[] = {
      {"copies", [](CTavikView& v, const auto& source) { return v.LayOutCopies(source, 2, 20, 20, false); }},
      {"numbers", [](CTavikView& v, const auto& source) { return v.LayOutNumberedCopies(source, {}, 2, 20, 20, 1, false); }},
      {"records", [](CTavikView& v, const auto& source) { return v.LayOutRecordCopies(source, false, 20, 20, 1, false); }},
  };
  doc_->AddObject(std::make_unique<CLayoutCursorProbe>(Rect{0, 0, 50, 50}));
  for (const auto& l : layouts) {
    CTavikView::OwnedFrames source;
    source.push_back(std::make_unique<CLayoutCursorProbe>(Rect{0, 0, 50, 50}));
    CLayoutCursorProbe::shown.reset();
    EXPECT_TRUE(l.layOut(*view_, source)) << l.what;
    EXPECT_EQ(CLayoutCursorProbe::shown, Qt::WaitCursor) << l.what;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << l.what;
  }
}

// The numbered copies start where the source lies when asked, else from the corner of the tape;
// the next value follows 20 units to the right.
TEST_F(AutoCopyTest, NumberedCopiesStartAtTheSourceOrTheCorner) {
  const struct {
    bool startAtFirst;
    plat::Point first;
  } cases[] = {{true, {500, 40}}, {false, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startAtFirst);
    ClearObjects();
    CTavikView::OwnedFrames source;
    auto text = std::make_unique<CDrawText>(Rect{500, 40, 600, 90});
    text->m_strFaceName = u"Liberation Sans";
    text->SetText(u"A1");
    source.push_back(std::move(text));
    CTavikView::NumberingParts parts;
    int index = 0;
    CTavikView::CollectNumberingParts(parts, {source.front().get()}, &index);
    ASSERT_EQ(parts.size(), 1u);
    parts[0]->m_bSerialize = 1;
    EXPECT_TRUE(view_->LayOutNumberedCopies(source, parts, 2, 20, 20, 1, c.startAtFirst));
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0], std::make_pair(c.first, std::u16string(u"A1")));
    const int right = doc_->GetObjects().front()->m_rcPosition.Normalized().right;
    EXPECT_EQ(placed[1], std::make_pair(plat::Point{right + 20, c.first.y}, std::u16string(u"A2")));
  }
}

// Database Auto Copy without records to copy (no database window): the object goes, nothing comes
// in its place, and one Undo brings it back.
TEST_F(AutoCopyTest, DatabaseAutoCopyWithoutRecordsLeavesNothingThatUndoCannotBringBack) {
  RegisterObjectTraits(CLinkedTextStandIn::runtimeClass,
                       {.kinds = {ObjectKind::MergeText}, .linkedField = [](const CFrame*) { return true; }});
  auto* linked = static_cast<CLinkedTextStandIn*>(doc_->AddObject(std::make_unique<CLinkedTextStandIn>(Rect{100, 100, 300, 160})));
  view_->Select(linked, false, true);
  const auto before = Saved();
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CPlaceCsvRecordDlg*>(&d), nullptr) << d.templateId();
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  view_->SendMessage(plat::WM_COMMAND, 32916, 0);
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_TRUE(messages.empty());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  UnregisterObjectTraits(CLinkedTextStandIn::runtimeClass);
}

}  // namespace
}  // namespace view_test
