// The time stamp properties dialog driven by control id: the offered lists from the model's
// masks, the enabling rules, the checks of OK and Apply with their focus, the preview text from
// an injected clock, the stamps' trial and apply passes, and the lot-number settings it opens.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "design/datetime/date_time_format.h"
#include "design/datetime/lot_number.h"
#include "design/datetime/time_box_dlg.h"
#include "design/datetime/time_lot_no_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CTimeBoxDlg;

// The model record the tests install: date formats 1, 7, 41, 66 and 98 (bits 0, 6, 39, 64, 96;
// 98 lies beyond the tables), time formats 1, 7 and 12 (bits 0, 6, 10), Western fonts, MD5 as
// the test says.
std::uint32_t g_md5 = 0;
// g_md5 is read when the record is loaded, so a test that changes it must call LoadFrom again for
// the change to count.
int FillRecord(void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  std::memset(bytes, 0, CModelInfo::kRecordSize);
  // Writes the low byte first whatever the byte order of the machine, as the masks are stored in
  // the record.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  put(140, 1);  // ANSI character set
  put(144, g_md5);
  put(428, 1u | 1u << 6);
  // Bit 7 of the second word is bit 39 of the whole mask. From bit 30 on, the format is the bit
  // plus two, because 31 is kept for the lot number: 39 + 2 = 41.
  put(432, 1u << 7);
  put(436, 1u);
  put(440, 1u);
  // The time mask works the same way around its own lot number, 11: bit 6 is format 7, but bit 10
  // is format 12.
  put(444, 1u | 1u << 6 | 1u << 10);
  return 256;
}

class TimeBoxDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_md5 = 0;
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(FillRecord));
    // Takes the lowest flag that counts as a CMYK model, and only if no model is set yet; the loop
    // ends as soon as one is. The test of the opened dialog relies on it, since it expects the
    // CMYK box to be visible.
    for (int bit = 0; bit < 36 && theApp().m_modelFlags == 0; ++bit)
      if (IsCmykModel(ModelFlags{1} << bit)) theApp().m_modelFlags = ModelFlags{1} << bit;
    SetMomentClock([] {
      plat::LocalTime t;
      // A minute before midnight, so that an offset of one hour also has to carry into the date.
      t.year = 2024, t.month = 3, t.day = 5, t.hour = 23, t.minute = 59, t.second = 30;
      return t;
    });
    file_ = fs::temp_directory_path() / ("time_box_dlg_" + std::to_string(::getpid())) / "LotNoSettig.Dat";
    fs::create_directories(file_.parent_path());
    // The override must come before the load below. Otherwise the tests would read, and through
    // the lot-number dialog also write, the program's own settings file.
    OverrideLotNoSettingsPath(file_);
    ResetLotTables();
    // The file does not exist yet, so this load fills the tables with the defaults for 2024.
    LoadLotNoSettings();
  }
  void TearDown() override {
    SetMomentClock(nullptr);
    // The override and the tables outlive the fixture, so both are put back before the folder is
    // deleted.
    OverrideLotNoSettingsPath({});
    ResetLotTables();
    fs::remove_all(file_.parent_path());
  }
  // A stamp of 1.00 x 0.25 in, text 0.25 in, on Liberation Sans, printing the moment of printing.
  static void Fill(Dlg& dlg) {
    dlg.m_strFontName = u"Liberation Sans";
    dlg.m_strHorizontal = u"1.00";
    dlg.m_strVertical = u"0.25";
    dlg.m_strSize = u"0.25";
    dlg.m_strSpacing = u"0.000";
    dlg.m_strRotation = u"0";
    dlg.m_strWidthPercent = u"100";
    dlg.m_nYear = 2024, dlg.m_nMonth = 3, dlg.m_nDay = 5;
    dlg.m_strDateLayout = u"yymdd";
    dlg.m_strTimeLayout = u"hhff";
    // The setters take only formats the model offers and turn others into 0, so these values
    // depend on the record that SetUp installed. The year, month and day above are set even though
    // the source is the moment of printing, because OK checks them anyway.
    dlg.SetDateFormat(41);
    dlg.SetTimeFormat(7);
    dlg.m_bInsertSpace = 1;
  }
  // Opens the dialog modally and lets drive operate it from inside DoModal. Drive must end the
  // dialog with OK or Cancel. The hook lasts only for this call, and its cast assumes that the
  // dialog it receives is the time stamp dialog.
  template <class Drive>
  std::intptr_t Run(Dlg& dlg, Drive drive) {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); });
    return dlg.DoModal();
  }
  static bool Enabled(Dlg& d, unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
  fs::path file_;
};

// Records the passes the dialog runs over a stamp.
struct FakeStamp : TimeBoxDialogTarget {
  // Answers the trial pass only. The apply pass succeeds whatever this says, as a stamp is applied
  // to only after the trials have passed.
  bool acceptTrial = true;
  // For each pass, whether it was a trial, and the preview text the dialog held at that time. The
  // text shows that the preview was built before the stamps were asked.
  std::vector<std::pair<bool, std::u16string>> passes;
  bool ApplyDialog(CTimeBoxDlg& dlg, bool trial) override {
    passes.emplace_back(trial, dlg.m_strPreviewText);
    return !trial || acceptTrial;
  }
};

TEST(OfferedFormatsTest, MasksGiveNumbersAroundTheLotLayouts) {
  // Even with empty masks there are two choices: 0 for no date, which is put first, and the lot
  // number, which is put last.
  EXPECT_EQ(OfferedDateFormats({0, 0, 0, 0}), (std::vector<int>{0, 31}));
  // Bits 29 and 30 lie on either side of the gap and give 30 and 32. Bit 1 of the third word is
  // bit 65 and gives 67.
  EXPECT_EQ(OfferedDateFormats({1u | 1u << 29 | 1u << 30, 0, 1u << 1, 0}), (std::vector<int>{0, 1, 30, 32, 67, 31}));
  EXPECT_EQ(OfferedDateFormats({0, 0, 0, 1u << 31}), (std::vector<int>{0, 129, 31}));
  EXPECT_EQ(OfferedTimeFormats(0), (std::vector<int>{0, 11}));
  EXPECT_EQ(OfferedTimeFormats(1u | 1u << 9 | 1u << 10 | 1u << 31), (std::vector<int>{0, 1, 10, 12, 33, 11}));
}

TEST_F(TimeBoxDlgTest, TheModelsListsDecideWhatAStampMayUse) {
  Dlg dlg;
  // 98 is listed although the tables have no text for it: the masks alone decide what is offered.
  EXPECT_EQ(dlg.dateFormats(), (std::vector<int>{0, 1, 7, 41, 66, 98, 31}));
  EXPECT_EQ(dlg.timeFormats(), (std::vector<int>{0, 1, 7, 12, 11}));
  // The first format skips the leading 0, so a replacement for a missing format still prints
  // something.
  EXPECT_EQ(dlg.GetFirstDateFormat(), 1);
  EXPECT_EQ(dlg.GetFirstTimeFormat(), 1);
  EXPECT_TRUE(dlg.IsDateFormatOffered(31));
  EXPECT_FALSE(dlg.IsDateFormatOffered(40));
  // A format that is not offered becomes 0, not the first one offered. Choosing a replacement is
  // left to the caller.
  dlg.SetDateFormat(40);
  EXPECT_EQ(dlg.GetDateFormat(), 0);
  dlg.SetDateFormat(66);
  EXPECT_EQ(dlg.GetDateFormat(), 66);
  dlg.SetTimeFormat(11);
  EXPECT_EQ(dlg.GetTimeFormat(), 11);
  dlg.SetTimeFormat(2);
  EXPECT_EQ(dlg.GetTimeFormat(), 0);
}

TEST_F(TimeBoxDlgTest, OpensWithTheFormatsOfTheCurrentMoment) {
  Dlg dlg;
  Fill(dlg);
  // These two stand at positions 4 and 3 of their lists, which is what the selections below are
  // compared with.
  dlg.SetDateFormat(66);
  dlg.SetTimeFormat(12);
  tavik_test::MessageBoxes boxes;
  Run(dlg, [](Dlg& d) {
    auto& dates = *d.Item<plat::ComboBox>(Dlg::IDC_DATE_FORMAT);
    ASSERT_EQ(dates.GetCount(), 7);
    EXPECT_EQ(dates.GetLBText(0), u"will not be displayed");
    EXPECT_EQ(dates.GetLBText(1), u" 2024Year03Month05Date (2 digits)");
    EXPECT_EQ(dates.GetLBText(3), u" 2024-03-05 (2 digits)");
    EXPECT_EQ(dates.GetLBText(5), u" ");  // a number beyond the tables has no text
    EXPECT_EQ(dates.GetLBText(6), u"Lot Number");
    EXPECT_EQ(dates.GetCurSel(), 4);
    auto& times = *d.Item<plat::ComboBox>(Dlg::IDC_TIME_FORMAT);
    EXPECT_EQ(times.GetLBText(2), u" 23:59 (2 digits)");
    EXPECT_EQ(times.GetLBText(3), u" 11:59 PM (2 digits)");
    EXPECT_EQ(times.GetCurSel(), 3);
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_FONT), u"Liberation Sans");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_HORIZONTAL), u"1.00");
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_CMYK_PRINT)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_EASY_PRINT)->IsWindowVisible());
    // Apply stays off until a control is changed, so filling the controls on opening must not
    // count as a change.
    EXPECT_FALSE(Enabled(d, Dlg::IDC_APPLY));
    tavik_test::SaveScreen(d, "time_box_dlg");
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TimeBoxDlgTest, AMissingFontIsSaidAndNothingIsSelected) {
  Dlg dlg;
  Fill(dlg);
  dlg.m_strFontName = u"No Such Face 123";
  // With this output mode the CMYK box is hidden, even though SetUp made sure of a CMYK model.
  dlg.m_outputMode = 2;
  tavik_test::MessageBoxes boxes;
  Run(dlg, [](Dlg& d) {
    EXPECT_EQ(d.Item<plat::ComboBox>(Dlg::IDC_FONT)->GetCurSel(), -1);
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_CMYK_PRINT)->IsWindowVisible());
    // Calls the check behind OK and Apply directly. It refuses with 0 and moves the focus to the
    // font list, and the count of one message below also covers this call.
    EXPECT_EQ(d.ApplyChanges(), 0);
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_FONT)->HasFocus());
    d.ClickButton(plat::IDCANCEL);
  });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot find font");
}

// The outline families fontconfig lists for English, as fc-list itself says.
std::set<std::u16string> EnglishOutlineFamilies() {
  std::set<std::u16string> names;
  FILE* p = ::popen("fc-list ':outline=true:lang=en' family", "r");
  // If the command can't be started the set stays empty, and the ASSERT on Liberation Sans in the
  // test below then stops it early.
  if (p == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // A line may hold several names of one family, separated by commas. For "A,B" the rounds take
    // 0 to 1 and 2 to 3; the position then becomes 4, past the size of 3, and the loop ends.
    for (std::size_t at = 0; at <= text.size();) {
      // When no further comma is found, find returns npos, and min turns that into the end of the
      // line so that the last name is taken too.
      const std::size_t comma = std::min(text.find(',', at), text.size());
      names.insert(plat::FromUtf8(text.substr(at, comma - at)));
      at = comma + 1;
    }
  }
  ::pclose(p);
  return names;
}

TEST_F(TimeBoxDlgTest, TheFontListOffersEachOutlineFamilyOnceInOrder) {
  const std::set<std::u16string> known = EnglishOutlineFamilies();
  // Checks the reference list first; without this font the comparisons below would say little
  // about the dialog.
  ASSERT_TRUE(known.contains(u"Liberation Sans"));
  Dlg dlg;
  Fill(dlg);
  Run(dlg, [&known](Dlg& d) {
    auto& fonts = *d.Item<plat::ComboBox>(Dlg::IDC_FONT);
    ASSERT_GT(fonts.GetCount(), 0);
    std::u16string previous;
    for (int i = 0; i < fonts.GetCount(); ++i) {
      const std::u16string name = fonts.GetLBText(i);
      // The strict comparison tests order and duplicates at once. As previous starts out empty, it
      // also rejects an empty first name.
      EXPECT_LT(previous, name) << "sorted, each once";
      // Names beginning with @ are the variants for vertical writing, which the list must leave
      // out.
      EXPECT_NE(name[0], u'@');
      EXPECT_TRUE(known.contains(name)) << plat::ToUtf8(name);
      previous = name;
    }
    EXPECT_GE(fonts.FindStringExact(-1, u"Liberation Sans"), 0);
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_F(TimeBoxDlgTest, ControlsFollowTheDateSourceBorderSizeAndFormats) {
  Dlg dlg;
  Fill(dlg);
  Run(dlg, [](Dlg& d) {
    const unsigned chosen[] = {Dlg::IDC_YEAR, Dlg::IDC_MONTH, Dlg::IDC_DAY, Dlg::IDC_HOUR, Dlg::IDC_MINUTE};
    const unsigned future[] = {Dlg::IDC_OFFSET, Dlg::IDC_OFFSET_TIME, Dlg::IDC_OFFSET_UNIT, Dlg::IDC_OFFSET_TIME_UNIT,
                               Dlg::IDC_EASY_PRINT};
    // The three sources turn two groups of controls on and off: the fields of the chosen moment
    // and the offsets. When the moment of printing is used, both groups are off.
    const struct {
      unsigned radio;
      bool chosenOn, futureOn;
    } cases[] = {{Dlg::IDC_SOURCE_SELECTED, true, false}, {Dlg::IDC_SOURCE_FUTURE, false, true},
                 {Dlg::IDC_SOURCE_PRINTING, false, false}};
    for (const auto& c : cases) {
      d.ClickButton(c.radio);
      for (unsigned id : chosen) EXPECT_EQ(Enabled(d, id), c.chosenOn) << c.radio << " " << id;
      for (unsigned id : future) EXPECT_EQ(Enabled(d, id), c.futureOn) << c.radio << " " << id;
      EXPECT_FALSE(Enabled(d, Dlg::IDC_EASY_PRINT_NAME));
    }
    EXPECT_TRUE(Enabled(d, Dlg::IDC_APPLY));
    // The easy-print name follows its box; leaving the future source clears the box.
    d.ClickButton(Dlg::IDC_SOURCE_FUTURE);
    d.CheckDlgButton(Dlg::IDC_EASY_PRINT, 1);
    // Checking the box from code does not tell the dialog about it, so the click is reported by
    // hand to make it update the name field.
    d.GetDlgItem(Dlg::IDC_EASY_PRINT)->Notify(plat::BN_CLICKED);
    EXPECT_TRUE(Enabled(d, Dlg::IDC_EASY_PRINT_NAME));
    d.ClickButton(Dlg::IDC_SOURCE_SELECTED);
    EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_EASY_PRINT), 0);
    // Alignment only for a fixed border size.
    EXPECT_FALSE(Enabled(d, Dlg::IDC_ALIGN_CENTER));
    // Before this the border size follows the text, and the alignment buttons are off.
    d.Item<plat::ComboBox>(Dlg::IDC_BORDER_SIZE)->Choose(1);
    EXPECT_TRUE(Enabled(d, Dlg::IDC_ALIGN_CENTER));
    EXPECT_TRUE(Enabled(d, Dlg::IDC_ALIGN_BORDER));
    // Settings for a lot-number format, Insert Space for two formats.
    EXPECT_FALSE(Enabled(d, Dlg::IDC_SETTINGS));
    EXPECT_TRUE(Enabled(d, Dlg::IDC_INSERT_SPACE));
    // The last position is the lot number, and the member changes at once, without waiting for OK.
    d.Item<plat::ComboBox>(Dlg::IDC_DATE_FORMAT)->Choose(6);
    EXPECT_EQ(d.m_nDateFormat, 31);
    EXPECT_TRUE(Enabled(d, Dlg::IDC_SETTINGS));
    // Only the date is left now, so there are no two parts to put a blank between.
    d.Item<plat::ComboBox>(Dlg::IDC_TIME_FORMAT)->Choose(0);
    EXPECT_FALSE(Enabled(d, Dlg::IDC_INSERT_SPACE));
    // Size and Vertical copy each other.
    d.TypeText(Dlg::IDC_SIZE, u"0.40");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_VERTICAL), u"0.40");
    d.TypeText(Dlg::IDC_VERTICAL, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_SIZE), u"0.50");
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST_F(TimeBoxDlgTest, RefusedValuesKeepTheDialogOpenWithTheFocusOnTheirControl) {
  // Each change is made to otherwise valid values, so only one thing can cause the refusal. 2100
  // can be divided by 100 but not by 400 and has no 29 February, while 2000-02-29 is among the
  // accepted values further down. A focus of 0 means that no control is checked for it, but the
  // dialog must still stay open.
  const struct {
    const char* name;
    void (*change)(Dlg&);
    unsigned focus;
    const char16_t* message;  // null: none
  } cases[] = {
      {"year 1867", [](Dlg& d) { d.m_nYear = 1867; }, Dlg::IDC_YEAR, nullptr},
      {"month 13", [](Dlg& d) { d.m_nMonth = 13; }, Dlg::IDC_MONTH, nullptr},
      {"2023-02-29", [](Dlg& d) { d.m_nYear = 2023, d.m_nMonth = 2, d.m_nDay = 29; }, Dlg::IDC_DAY, nullptr},
      {"2100-02-29", [](Dlg& d) { d.m_nYear = 2100, d.m_nMonth = 2, d.m_nDay = 29; }, Dlg::IDC_DAY, nullptr},
      {"day 0", [](Dlg& d) { d.m_nDay = 0; }, Dlg::IDC_DAY, nullptr},
      {"hour 24", [](Dlg& d) { d.m_nHour = 24; }, Dlg::IDC_HOUR, nullptr},
      {"minute 60", [](Dlg& d) { d.m_nMinute = 60; }, Dlg::IDC_MINUTE, nullptr},
      {"year 0 while printing's moment is used", [](Dlg& d) { d.m_nYear = 0, d.m_nDateSource = 0; }, 0, nullptr},
      {"9999-12-31 00:01",
       [](Dlg& d) { d.m_nDateSource = 1, d.m_nYear = 9999, d.m_nMonth = 12, d.m_nDay = 31, d.m_nMinute = 1; },
       Dlg::IDC_YEAR, u"Please enter a date and time earlier than 9999/12/31  00:00"},
      {"no text", [](Dlg& d) { d.SetDateFormat(0), d.SetTimeFormat(0); }, Dlg::IDC_DATE_FORMAT, nullptr},
      {"horizontal 0", [](Dlg& d) { d.m_strHorizontal = u"0.00"; }, Dlg::IDC_HORIZONTAL, nullptr},
      {"vertical 126", [](Dlg& d) { d.m_strVertical = u"126"; }, Dlg::IDC_VERTICAL, nullptr},
      {"size 0", [](Dlg& d) { d.m_strSize = u"0.003"; }, Dlg::IDC_SIZE, nullptr},
      {"width 0", [](Dlg& d) { d.m_strWidthPercent = u"0"; }, Dlg::IDC_WIDTH_PERCENT, nullptr},
      {"width 32001", [](Dlg& d) { d.m_strWidthPercent = u"32001"; }, Dlg::IDC_WIDTH_PERCENT, nullptr},
      {"spacing -0.01", [](Dlg& d) { d.m_strSpacing = u"-0.01"; }, Dlg::IDC_SPACING, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dlg dlg;
    Fill(dlg);
    // The chosen date is checked whatever the source; its fields take the focus only when on.
    const bool dateField = c.focus >= Dlg::IDC_YEAR && c.focus <= Dlg::IDC_MINUTE && !c.message;
    if (dateField) dlg.m_nDateSource = 1;
    // The change follows the defaults so that a case can still set its own date source.
    c.change(dlg);
    FakeStamp stamp;
    dlg.m_selection = {&stamp};
    tavik_test::MessageBoxes boxes;
    Run(dlg, [&](Dlg& d) {
      if (c.focus == Dlg::IDC_VERTICAL) d.SetDlgItemText(Dlg::IDC_VERTICAL, u"126");  // Size follows it
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      if (c.focus) {
        EXPECT_TRUE(d.GetDlgItem(c.focus)->HasFocus());
      }
      // After the refused OK the dialog is still running, and without this Cancel DoModal would
      // not return.
      d.ClickButton(plat::IDCANCEL);
    });
    // The values are checked before any stamp is asked, so there must not even be a trial pass.
    EXPECT_TRUE(stamp.passes.empty());
    if (c.message) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, c.message);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
}

TEST_F(TimeBoxDlgTest, AcceptedValuesBuildThePreviewAndReachTheStamps) {
  // The future case starts at 2024-03-05 23:59. One day later is 03-06 23:59, and one more hour
  // crosses midnight to 03-07 00:59. Lot numbers expand "yymdd" to 24, 3, 05 and "hhff" to 23, 59,
  // with the blank between them. Rotations are brought into one turn: 370 - 360 = 10 and -30 + 360
  // = 330.
  const struct {
    const char* name;
    void (*change)(Dlg&);
    const char16_t* preview;
    const char16_t* rotation;
  } cases[] = {
      {"printing", [](Dlg&) {}, u"2024-03-05 23:59", u"0"},
      {"no blank", [](Dlg& d) { d.m_bInsertSpace = 0; }, u"2024-03-0523:59", u"0"},
      {"chosen 2000-02-29", [](Dlg& d) { d.m_nDateSource = 1, d.m_nYear = 2000, d.m_nMonth = 2, d.m_nDay = 29, d.m_nHour = 7; },
       u"2000-02-29 07:00", u"0"},
      {"9999-12-31 00:00", [](Dlg& d) { d.m_nDateSource = 1, d.m_nYear = 9999, d.m_nMonth = 12, d.m_nDay = 31; },
       u"9999-12-31 00:00", u"0"},
      {"future: a day and an hour later, crossing the year",
       [](Dlg& d) { d.m_nDateSource = 2, d.m_nOffset = 1, d.m_nOffsetUnit = 2, d.m_nOffsetTime = 1, d.m_nOffsetTimeUnit = 0; },
       u"2024-03-07 00:59", u"0"},
      {"lot numbers", [](Dlg& d) { d.SetDateFormat(31), d.SetTimeFormat(11); }, u"24305 2359", u"0"},
      {"rotation 370", [](Dlg& d) { d.m_strRotation = u"370"; }, u"2024-03-05 23:59", u"10"},
      {"rotation -30", [](Dlg& d) { d.m_strRotation = u"-30"; }, u"2024-03-05 23:59", u"330"},
      {"MD5 lets any size pass", [](Dlg& d) { d.m_strSize = u"0"; }, u"2024-03-05 23:59", u"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_md5 = std::strcmp(c.name, "MD5 lets any size pass") == 0;
    // Loaded again for each case, because the record only takes up g_md5 while it is being filled.
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(FillRecord));
    Dlg dlg;
    Fill(dlg);
    c.change(dlg);
    FakeStamp stamp, other;
    dlg.m_selection = {&stamp, &other};
    Run(dlg, [&](Dlg& d) {
      if (std::strcmp(c.name, "MD5 lets any size pass") == 0) d.SetDlgItemText(Dlg::IDC_VERTICAL, u"0.25");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.GetResult(), plat::IDOK);
    EXPECT_EQ(dlg.m_strPreviewText, c.preview);
    EXPECT_EQ(dlg.m_strRotation, c.rotation);
    EXPECT_EQ(dlg.m_strFontName, u"Liberation Sans");
    // Both stamps see a trial and then an apply, with the same text. The clock stands still, so a
    // difference would mean that the preview had changed between the passes.
    const std::vector<std::pair<bool, std::u16string>> twoPasses = {{true, c.preview}, {false, c.preview}};
    EXPECT_EQ(stamp.passes, twoPasses);
    EXPECT_EQ(other.passes, twoPasses);
  }
}

TEST_F(TimeBoxDlgTest, AStampThatCannotTakeTheSizeStopsEveryStamp) {
  Dlg dlg;
  Fill(dlg);
  FakeStamp first, refusing;
  // The refusing stamp comes second, so the first has already accepted its trial when the refusal
  // comes and must still be left as it was.
  refusing.acceptTrial = false;
  dlg.m_selection = {&first, &refusing};
  tavik_test::MessageBoxes boxes;
  Run(dlg, [&](Dlg& d) {
    d.TypeText(Dlg::IDC_ROTATION, u"45");
    EXPECT_TRUE(Enabled(d, Dlg::IDC_APPLY));
    d.ClickButton(Dlg::IDC_APPLY);
    // A refused Apply leaves the changes pending, so the button stays on and the same values can
    // be tried again.
    EXPECT_TRUE(Enabled(d, Dlg::IDC_APPLY));
    refusing.acceptTrial = true;
    d.ClickButton(Dlg::IDC_APPLY);
    // A successful Apply turns the button off but keeps the dialog open, unlike OK.
    EXPECT_FALSE(Enabled(d, Dlg::IDC_APPLY));
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDCANCEL);
  });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot display this at present size\nAdjust Size(horizontal,vertical,rotation)");
  // Trial passes only, then a trial and an apply for each.
  EXPECT_EQ(first.passes.size(), 3u);
  EXPECT_EQ(refusing.passes.size(), 3u);
  EXPECT_TRUE(first.passes[1].first);
  EXPECT_FALSE(first.passes[2].first);
}

TEST_F(TimeBoxDlgTest, SettingsOpensTheLotNumberSettingsWithTheStampsLayouts) {
  Dlg dlg;
  Fill(dlg);
  dlg.SetDateFormat(31);
  Run(dlg, [&](Dlg& d) {
    // The lot-number dialog opens while the outer hook is still in place. It needs a hook of its
    // own, because the outer one would treat it as a time stamp dialog.
    plat::ScopedModalDialogHook lotHook([](plat::Dialog& lot) {
      auto& l = static_cast<CTimeLotNoDlg&>(lot);
      EXPECT_EQ(l.GetDlgItemText(CTimeLotNoDlg::IDC_DATE_LAYOUT), u"yymdd");
      EXPECT_EQ(l.GetDlgItemText(CTimeLotNoDlg::IDC_TIME_LAYOUT), u"hhff");
      l.Item<plat::ComboBox>(CTimeLotNoDlg::IDC_DATE_LAYOUT)->Choose(0);
      l.ClickButton(plat::IDOK);
    });
    // The click returns only when the inner dialog has closed, so the next line already sees the
    // layout chosen there.
    d.ClickButton(Dlg::IDC_SETTINGS);
    EXPECT_EQ(d.m_strDateLayout, u"yyyymmdd");
    d.ClickButton(plat::IDOK);
  });
  // Only the date uses a lot number here. The time keeps format 7, so the layout "hhff" has no
  // effect on it.
  EXPECT_EQ(dlg.m_strPreviewText, u"20240305 23:59");
  // SetUp only loads the settings, and loading a missing file does not create it, so the file must
  // come from saving in the lot-number dialog.
  EXPECT_TRUE(fs::exists(file_));
}

}  // namespace
