// The lot-number settings dialog driven by control id: layout checks, the character filters of
// the layout boxes and code fields, leaving a layout box, and Apply / OK / Cancel with the
// settings file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "design/datetime/lot_number.h"
#include "design/datetime/time_lot_no_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CTimeLotNoDlg;

// Each test starts from the default code tables, a fixed clock and a settings path of its own
// process. The tables, the clock and the path override are all global, so whatever a test changes
// would reach the next one if TearDown did not put them back.
class TimeLotNoDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the directory name keeps test processes running at the same time from
    // sharing a settings file. Tests within one process do share the path, which is why TearDown
    // removes the directory.
    file_ = fs::temp_directory_path() / ("lot_dlg_" + std::to_string(::getpid())) / "LotNoSettig.Dat";
    fs::create_directories(file_.parent_path());
    OverrideLotNoSettingsPath(file_);
    // With the clock held in 2024, the year column runs from 2024 to 2035 whenever the tests are
    // run.
    SetMomentClock([] {
      plat::LocalTime t;
      t.year = 2024, t.month = 3, t.day = 5;
      return t;
    });
    // The tables are reset before loading, because a load from a path with no file yet must leave
    // plain defaults behind.
    ResetLotTables();
    LoadLotNoSettings();
  }
  void TearDown() override {
    OverrideLotNoSettingsPath({});
    SetMomentClock(nullptr);
    ResetLotTables();
    fs::remove_all(file_.parent_path());
  }
  template <class Drive>
  std::intptr_t Run(Dlg& dlg, Drive drive) {
    // The hook hands the dialog to drive during DoModal, so drive plays the user and has to end by
    // closing the dialog with OK or Cancel. The cast is unchecked and relies on the hooked dialog
    // being the Dlg passed in.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); });
    return dlg.DoModal();
  }
  // The result is dereferenced without a check, so id must name a combo box that exists in the
  // dialog.
  static plat::ComboBox& Box(Dlg& d, unsigned id) { return *d.Item<plat::ComboBox>(id); }
  fs::path file_;
};

TEST(TimeLotNoLayoutCheckTest, DateAndTimeLayouts) {
  // Zero means accepted and -1 empty; 1 to 3 report y, m or d split into two groups, 4 to 6 too
  // many of them, and 7 a count of y other than 2 or 4. Separation is found first: ymdy has two
  // y's but gives 1. Only another layout letter separates, so y-y passes while yxmy fails because
  // of its m. A layout without y, such as mmdd, is accepted.
  const struct {
    const char16_t* layout;
    int date;
  } dates[] = {{u"", -1},       {u"yymy", 1},     {u"ymdy", 1},     {u"yymdm", 2},   {u"ymdd", 7},
               {u"yymdmd", 2},  {u"ddmmd", 3},    {u"yyyyy", 4},    {u"yymmmdd", 5}, {u"yymmddd", 6},
               {u"ymd", 7},     {u"yyymd", 7},    {u"yyyymmdd", 0}, {u"yymdd", 0},   {u"mmdd", 0},
               {u"ddmmyy", 0},  {u"d", 0},        {u"y-y", 0},      {u"yxmy", 1}};
  for (const auto& c : dates) EXPECT_EQ(Dlg::CheckDateLayout(c.layout), c.date) << plat::ToUtf8(c.layout);
  // The same scheme with two letters: 1 and 2 report h or f split, 3 and 4 three in a row. Either
  // order is accepted, and so is a single h.
  const struct {
    const char16_t* layout;
    int time;
  } times[] = {{u"", -1}, {u"hfh", 1}, {u"fhf", 2}, {u"hhh", 3}, {u"fff", 4}, {u"fhh", 0}, {u"hhff", 0}, {u"h", 0}};
  for (const auto& c : times) EXPECT_EQ(Dlg::CheckTimeLayout(c.layout), c.time) << plat::ToUtf8(c.layout);
}

TEST_F(TimeLotNoDlgTest, OpensWithTheTablesAndTheStampsLayouts) {
  // The table is changed before the dialog is built, so finding Q in the second code field shows
  // that the fields are filled from the global table and not from constants.
  g_strLotYearCodes[1] = u"Q";
  Dlg dlg;
  dlg.m_strDateLayout = u"YYMDD";  // list entries match ignoring case
  dlg.m_strTimeLayout = u"hh";
  Run(dlg, [](Dlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Lot Number Settings");
    EXPECT_EQ(Box(d, Dlg::IDC_DATE_LAYOUT).GetCount(), 4);
    EXPECT_EQ(Box(d, Dlg::IDC_DATE_LAYOUT).GetCurSel(), 2);
    EXPECT_EQ(Box(d, Dlg::IDC_TIME_LAYOUT).GetCount(), 3);
    EXPECT_EQ(Box(d, Dlg::IDC_TIME_LAYOUT).GetCurSel(), 1);
    // Control ids follow the table index, so FIRST + n is entry n: label 11 shows 2024 + 11 =
    // 2035.
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_FIRST), u"2024");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_FIRST + 11), u"2035");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_CODE_FIRST + 1), u"Q");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MONTH_CODE_FIRST + 11), u"12");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DAY_CODE_LAST), u"31");
    EXPECT_EQ(d.GetDlgItemText(1604 + 30), u"31");
    // Code fields take 4 (years) and 2 characters.
    d.TypeText(Dlg::IDC_YEAR_CODE_FIRST, u"ABCDE");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_CODE_FIRST), u"ABCD");
    d.TypeText(Dlg::IDC_DAY_CODE_FIRST, u"ABC");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DAY_CODE_FIRST), u"AB");
    tavik_test::SaveScreen(d, "time_lot_no_dlg");
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_F(TimeLotNoDlgTest, LayoutBoxesTakeOnlyTheirLetters) {
  Dlg dlg;
  tavik_test::MessageBoxes boxes;
  Run(dlg, [&](Dlg& d) {
    // Capitals are turned into small letters without a message; only characters outside the
    // layout's alphabet count as invalid.
    Box(d, Dlg::IDC_DATE_LAYOUT).Type(u"YYmmDD");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DATE_LAYOUT), u"yymmdd");
    EXPECT_TRUE(boxes.shown.empty());
    // Just the offending character is dropped and the rest of the text stays: yy-mdd becomes
    // yymdd, with one message.
    Box(d, Dlg::IDC_DATE_LAYOUT).Type(u"yy-mdd");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DATE_LAYOUT), u"yymdd");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Invalid character");
    // Each box has its own alphabet. The m that the date box takes is refused here, which brings
    // the running count of messages to two.
    Box(d, Dlg::IDC_TIME_LAYOUT).Type(u"hhmf");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TIME_LAYOUT), u"hhf");
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(d.m_bCheckLayouts);
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_F(TimeLotNoDlgTest, CodeFieldsTakeOnlyLettersAndDigits) {
  Dlg dlg;
  dlg.m_strDateLayout = u"yymdd";
  dlg.m_strTimeLayout = u"hhff";
  tavik_test::MessageBoxes boxes;
  Run(dlg, [&](Dlg& d) {
    // The second character is the letter O, so this code mixes letters and digits and must pass
    // without a message.
    d.TypeText(Dlg::IDC_YEAR_CODE_FIRST + 3, u"2O2A");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_CODE_FIRST + 3), u"2O2A");
    EXPECT_TRUE(boxes.shown.empty());
    // Typing replaces the field's old code, so refusing the only character leaves the field empty.
    d.TypeText(Dlg::IDC_MONTH_CODE_FIRST, u"-");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_MONTH_CODE_FIRST), u"");
    d.TypeText(Dlg::IDC_DAY_CODE_FIRST + 4, u"A-");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DAY_CODE_FIRST + 4), u"A");
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_DAY_CODE_FIRST + 4)->HasFocus());
    // An accented letter is refused too: the filter goes by the ranges 0-9, A-Z and a-z, not by
    // what counts as a letter in Unicode.
    d.TypeText(Dlg::IDC_YEAR_CODE_FIRST, u"é");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_YEAR_CODE_FIRST), u"");
    // One message for each refused character: the two hyphens and the accented letter.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, u"Please enter alphanumeric characters (0-9, A-Z, a-z).");
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_F(TimeLotNoDlgTest, LeavingALayoutBoxChecksItAndKeepsANewLayout) {
  Dlg dlg;
  dlg.m_strDateLayout = u"yymdd";
  dlg.m_strTimeLayout = u"hhff";
  tavik_test::MessageBoxes boxes;
  const struct {
    unsigned box;
    const char16_t* layout;
    const char16_t* message;  // null: accepted
  } cases[] = {{Dlg::IDC_DATE_LAYOUT, u"yymy", u"[y] value is separated"},
               {Dlg::IDC_DATE_LAYOUT, u"ymd", u"Please enter 2 or 4 digits for [y] value."},
               {Dlg::IDC_DATE_LAYOUT, u"yyyyy", u"[y] value exceeds the maximum number of digits."},
               {Dlg::IDC_DATE_LAYOUT, u"yymmmdd", u"[m] value exceeds the maximum number of digits."},
               {Dlg::IDC_DATE_LAYOUT, u"", u"Please select format."},
               {Dlg::IDC_TIME_LAYOUT, u"hfh", u"[h] value is separated"},
               {Dlg::IDC_TIME_LAYOUT, u"hhh", u"[h] value exceeds the maximum number of digits."},
               {Dlg::IDC_TIME_LAYOUT, u"fhh", nullptr},
               {Dlg::IDC_DATE_LAYOUT, u"ddmmyy", nullptr}};
  Run(dlg, [&](Dlg& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(plat::ToUtf8(c.layout));
      boxes.shown.clear();
      // The check runs when focus leaves the box, so each case enters the box, types, and then
      // moves on to a code field.
      d.GotoDlgCtrl(c.box);
      Box(d, c.box).Type(c.layout);
      d.GotoDlgCtrl(Dlg::IDC_YEAR_CODE_FIRST);
      if (c.message) {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        // A refused layout pulls the focus back into its box.
        EXPECT_TRUE(d.GetDlgItem(c.box)->HasFocus());
        // A valid layout has to go back in before the next case. Otherwise moving from the date
        // box to the time box would raise the old complaint again, and the next case would count
        // two messages.
        Box(d, c.box).Type(c.box == Dlg::IDC_DATE_LAYOUT ? u"yymdd" : u"hhff");
      } else {
        EXPECT_TRUE(boxes.shown.empty());
        // An accepted layout is added to the box's own list, so it can be found there afterwards.
        EXPECT_GE(Box(d, c.box).FindStringExact(-1, c.layout), 0);
      }
    }
    // Going to Cancel checks nothing.
    boxes.shown.clear();
    d.GotoDlgCtrl(Dlg::IDC_DATE_LAYOUT);
    Box(d, Dlg::IDC_DATE_LAYOUT).Type(u"yymy");
    d.GotoDlgCtrl(plat::IDCANCEL);
    EXPECT_TRUE(boxes.shown.empty());
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(dlg.GetResult(), plat::IDCANCEL);
  // Accepting new layouts writes nothing by itself; the settings file appears only through Apply
  // or OK.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(TimeLotNoDlgTest, ApplySavesTheCodesAndTheLayoutLists) {
  Dlg dlg;
  dlg.m_strDateLayout = u"yymdd";
  dlg.m_strTimeLayout = u"hhff";
  tavik_test::MessageBoxes boxes;
  Run(dlg, [&](Dlg& d) {
    d.TypeText(Dlg::IDC_YEAR_CODE_FIRST, u"A");
    // Offset 9 is October and the last day field is the 31st, the two codes that the expansion at
    // the end of this test reads back.
    d.TypeText(Dlg::IDC_MONTH_CODE_FIRST + 9, u"X");
    d.TypeText(Dlg::IDC_DAY_CODE_LAST, u"Z9");
    d.GotoDlgCtrl(Dlg::IDC_DATE_LAYOUT);
    Box(d, Dlg::IDC_DATE_LAYOUT).Type(u"ddmmyy");
    // Leaving the box is what checks ddmmyy and adds it to the list, before Apply saves.
    d.GotoDlgCtrl(Dlg::IDC_YEAR_CODE_FIRST);
    d.ClickButton(Dlg::IDC_APPLY);
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDOK);
  });
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(dlg.GetResult(), plat::IDOK);
  EXPECT_EQ(dlg.m_strDateLayout, u"ddmmyy");
  EXPECT_EQ(g_strLotYearCodes[0], u"A");
  // The box opened with four date layouts, so the new one is the fifth and sits at index 4.
  EXPECT_EQ(g_nDateLayoutCount, 5);
  EXPECT_EQ(g_strDateLayouts[4], u"ddmmyy");
  // The file holds the same tables: read back over fresh defaults.
  ResetLotTables();
  LoadLotNoSettings();
  EXPECT_EQ(g_strLotYearCodes[0], u"A");
  EXPECT_EQ(g_strLotMonthCodes[9], u"X");
  EXPECT_EQ(g_strLotDayCodes[30], u"Z9");
  EXPECT_EQ(g_nDateLayoutCount, 5);
  EXPECT_EQ(g_strDateLayouts[4], u"ddmmyy");
  // For 31 October 2024, yy takes the year code A and pads it to 0A, m gives X and dd gives Z9,
  // hence 0AXZ9.
  EXPECT_EQ(ExpandLotLayout(u"yymdd", Moment::FromParts(2024, 10, 31), kLotDateKind), u"0AXZ9");
}

TEST_F(TimeLotNoDlgTest, AnEmptyCodeOrAnInvalidLayoutKeepsTheDialogOpen) {
  Dlg dlg;
  dlg.m_strDateLayout = u"yymdd";
  dlg.m_strTimeLayout = u"hhff";
  tavik_test::MessageBoxes boxes;
  Run(dlg, [&](Dlg& d) {
    // Two codes are emptied at once to show the order of the checks: months come before days, and
    // only the first empty field is reported.
    d.TypeText(Dlg::IDC_MONTH_CODE_FIRST + 2, u"");
    d.TypeText(Dlg::IDC_DAY_CODE_FIRST, u"");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Please enter data.");
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_MONTH_CODE_FIRST + 2)->HasFocus());
    d.TypeText(Dlg::IDC_MONTH_CODE_FIRST + 2, u"3");
    // With the month repaired, the same check run from Apply stops at the empty day field.
    d.ClickButton(Dlg::IDC_APPLY);
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_DAY_CODE_FIRST)->HasFocus());
    d.TypeText(Dlg::IDC_DAY_CODE_FIRST, u"1");
    // An invalid layout left in its box: OK shows the box's message once and stays open.
    boxes.shown.clear();
    d.GotoDlgCtrl(Dlg::IDC_TIME_LAYOUT);
    Box(d, Dlg::IDC_TIME_LAYOUT).Type(u"hfh");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"[h] value is separated");
    // Cancel closes without a message.
    d.ClickButton(plat::IDCANCEL);
  });
  // Still the one message from OK, so Cancel added none although the invalid layout was in its
  // box.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(dlg.GetResult(), plat::IDCANCEL);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(g_strLotMonthCodes[2], u"3");  // the default, never changed
}

}  // namespace
