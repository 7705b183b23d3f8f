// The label setup print's dialogs by control id: each face shows its own controls and caption,
// counts are refused outside their ranges with the nearest bound put back and the focus kept,
// counting by pages greys the layout choice, and the choice dialog offers what is available.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "design/printing/dialogs/label_print_dialogs.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

using D = CLabelPrintSettingDlg;

bool Shown(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowVisible(); }
bool Enabled(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

// Runs the dialog of `face` with `drive`; the dialog's result.
std::intptr_t RunFace(D& dlg, int face, const std::function<void(plat::Dialog&)>& drive) {
  dlg.m_nMode = face;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(d); });
  return dlg.DoModal();
}

TEST(LabelPrintSettingDlg, EachFaceShowsItsControlsAndCaption) {
  struct Case {
    int face;
    const char16_t* caption;
    std::vector<unsigned> shown, hidden;
    const char* screen;
  };
  const Case cases[] = {
      {0, u"Sequential Numbering", {D::IDC_SEQUENCE, D::IDC_SEQUENCE_SPIN, D::IDC_SEQUENCE_COPIES}, {D::IDC_LABELS, D::IDC_BY_PAGES, D::IDC_DB_COPIES, D::IDC_SCOPE_GROUP}, "label_print_setting_numbering"},
      {1, u"Repeat / Copies", {D::IDC_BY_LABELS, D::IDC_LABELS, D::IDC_PAGES_SPIN}, {D::IDC_SEQUENCE, D::IDC_DB_COPIES, D::IDC_ALL_FIELDS}, "label_print_setting_copies"},
      {2, u"Database Settings", {D::IDC_SCOPE_GROUP, D::IDC_ALL_FIELDS, D::IDC_MARKED_FIELDS, D::IDC_DB_COPIES}, {D::IDC_SEQUENCE_COPIES, D::IDC_LABELS, D::IDC_BY_LABELS}, "label_print_setting_database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    D dlg;
    dlg.m_nLayout = 2;
    const auto result = RunFace(dlg, c.face, [&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(d.dialogTemplate()->size, (plat::Size{320, 218}));
      for (unsigned id : c.shown) EXPECT_TRUE(Shown(d, id)) << id;
      for (unsigned id : c.hidden) EXPECT_FALSE(Shown(d, id)) << id;
      // The layout choice and its pictures belong to every face.
      for (unsigned id = D::IDC_PICTURE_FIRST; id <= D::IDC_PICTURE_LAST; ++id) EXPECT_TRUE(Shown(d, id));
      EXPECT_EQ(d.Item<plat::StaticControl>(2285)->bitmapResource(), 371u);
      EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_LAYOUT_PAGES), 1);
      EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
      tavik_test::SaveScreen(d, c.screen);
      d.ClickButton(D::IDC_LAYOUT_SAVING);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(dlg.m_nLayout, 1);
    // The defaults come back as they were shown.
    EXPECT_EQ(dlg.m_nSequenceLength, 2);
    EXPECT_EQ(dlg.m_nLabelCount, 1);
    EXPECT_EQ(dlg.m_nDbCopies, 1);
  }
}

// A count outside its range: the range message, the nearest bound in the edit and the focus on
// it; an empty count takes the focus without a message. The dialog stays open either way.
TEST(LabelPrintSettingDlg, CountsOutsideTheirRangesAreRefused) {
  struct Case {
    int face;
    unsigned edit;
    const char16_t* typed;
    const char16_t* shownAfter;
    bool message;
  };
  const Case cases[] = {
      {0, D::IDC_SEQUENCE, u"1", u"2", true},
      {0, D::IDC_SEQUENCE, u"301", u"300", true},
      {0, D::IDC_SEQUENCE_COPIES, u"0", u"1", true},
      {1, D::IDC_LABELS, u"1000", u"999", true},
      // Counting by labels, the pages count is checked all the same.
      {1, D::IDC_PAGES, u"", u"", false},
      {2, D::IDC_DB_COPIES, u"1000", u"999", true},
      {2, D::IDC_DB_COPIES, u"", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edit) + " " + plat::ToUtf8(c.typed));
    D dlg;
    tavik_test::MessageBoxes boxes;
    bool stayedOpen = false;
    const auto result = RunFace(dlg, c.face, [&](plat::Dialog& d) {
      d.GetDlgItem(c.edit)->EnableWindow(true);
      d.SetDlgItemText(c.edit, c.typed);
      d.ClickButton(plat::IDOK);
      stayedOpen = static_cast<D&>(d).IsRunning();
      EXPECT_EQ(d.GetDlgItemText(c.edit), c.shownAfter);
      EXPECT_TRUE(d.GetDlgItem(c.edit)->HasFocus());
      // Put right, the same OK closes the dialog.
      d.SetDlgItemText(c.edit, c.face == 0 && c.edit == D::IDC_SEQUENCE ? u"5" : u"7");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
    EXPECT_EQ(result, plat::IDOK);
  }
}

TEST(LabelPrintSettingDlg, CountingByPagesGreysTheLayoutChoice) {
  D dlg;
  const auto result = RunFace(dlg, D::kFaceCopies, [&](plat::Dialog& d) {
    EXPECT_TRUE(Enabled(d, D::IDC_LABELS));
    EXPECT_FALSE(Enabled(d, D::IDC_PAGES));
    EXPECT_FALSE(Enabled(d, D::IDC_PAGES_SPIN));
    d.ClickButton(D::IDC_BY_PAGES);
    EXPECT_FALSE(Enabled(d, D::IDC_LABELS));
    EXPECT_TRUE(Enabled(d, D::IDC_PAGES));
    for (unsigned id : {D::IDC_LAYOUT_ONE_PAGE, D::IDC_LAYOUT_SAVING, D::IDC_LAYOUT_PAGES}) EXPECT_FALSE(Enabled(d, id));
    d.Item<plat::SpinButton>(D::IDC_PAGES_SPIN)->ClickUp();
    EXPECT_EQ(d.GetDlgItemText(D::IDC_PAGES), u"2");
    d.ClickButton(D::IDC_BY_LABELS);
    EXPECT_TRUE(Enabled(d, D::IDC_LAYOUT_ONE_PAGE));
    d.ClickButton(D::IDC_BY_PAGES);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_nCountBy, 1);
  EXPECT_EQ(dlg.m_nPageCount, 2);
}

// Each count's arrows pressed where a user presses them, at the top edge of the upper arrow and
// the bottom edge of the lower one, through the window's own hit test: the count goes up and down
// again, whatever the template puts near them.
TEST(LabelPrintSettingDlg, EveryCountsArrowsTakeAPressAtTheirEdges) {
  struct Case {
    int face;
    unsigned edit, spin;
  };
  const Case cases[] = {
      {D::kFaceNumbering, D::IDC_SEQUENCE, D::IDC_SEQUENCE_SPIN},
      {D::kFaceNumbering, D::IDC_SEQUENCE_COPIES, D::IDC_SEQUENCE_COPIES_SPIN},
      {D::kFaceCopies, D::IDC_LABELS, D::IDC_LABELS_SPIN},
      {D::kFaceDatabase, D::IDC_DB_COPIES, D::IDC_DB_COPIES_SPIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin);
    D dlg;
    RunFace(dlg, c.face, [&](plat::Dialog& d) {
      QWidget* spin = d.GetDlgItem(c.spin)->widget();
      ASSERT_TRUE(spin->isVisible());
      auto press = [&](QPoint at) { plat::test::PressAt(spin, at); };
      auto count = [&] { return std::stoi(plat::ToUtf8(d.GetDlgItemText(c.edit))); };
      const int before = count();
      press(QPoint(spin->width() / 2, 1));
      EXPECT_EQ(count(), before + 1) << "the upper arrow's top edge";
      press(QPoint(spin->width() / 2, spin->height() - 2));
      EXPECT_EQ(count(), before) << "the lower arrow's bottom edge";
      d.EndDialog(plat::IDCANCEL);
    });
  }
}

TEST(LabelPrintSettingDlg, MarkedRecordsOnlyWhenTheGridHasMarks) {
  for (int marked : {0, 1}) {
    SCOPED_TRACE(marked);
    D dlg;
    dlg.m_bMarkedRows = marked;
    RunFace(dlg, D::kFaceDatabase, [&](plat::Dialog& d) {
      EXPECT_EQ(Enabled(d, D::IDC_MARKED_FIELDS), marked == 1);
      EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ALL_FIELDS), 1);
      d.ClickButton(D::IDC_MARKED_FIELDS);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.m_nFieldScope, marked);
  }
}

TEST(LabelPrnSelectDlg, OffersTheAvailableKinds) {
  using S = CLabelPrnSelectDlg;
  struct Case {
    int available, choice;
    std::vector<bool> enabled;
  };
  for (const Case& c : {Case{S::kAutoCopy, 1, {false, true, false}},
                        Case{S::kSerialization | S::kAutoCopy | S::kDatabaseAutoCopy, 0, {true, true, true}}}) {
    S dlg;
    dlg.m_nAvailable = c.available;
    dlg.m_nChoice = c.choice;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), u"Label Setup Print");
      EXPECT_EQ(d.dialogTemplate()->size, (plat::Size{206, 62}));
      std::vector<bool> enabled;
      for (unsigned id : {S::IDC_SERIALIZATION, S::IDC_AUTO_COPY, S::IDC_DATABASE_AUTO_COPY}) enabled.push_back(Enabled(d, id));
      EXPECT_EQ(enabled, c.enabled);
      EXPECT_EQ(d.IsDlgButtonChecked(c.choice == 0 ? S::IDC_SERIALIZATION : S::IDC_AUTO_COPY), 1);
      EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
      if (c.available == S::kAutoCopy) tavik_test::SaveScreen(d, "label_prn_select");
      if (c.enabled[2]) d.ClickButton(S::IDC_DATABASE_AUTO_COPY);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.m_nChoice, c.enabled[2] ? 2 : 1);
  }
}

}  // namespace
