// The date/time stamp object: its record after the text box's in the versions with and without
// the blank flag, formats the model does not offer replaced on loading, damaged records refused,
// copies, and a stamp drawn twice across midnight printing two dates.

#include <gtest/gtest.h>

#include "design/datetime/draw_time_box.h"
#include "design/document/document_view.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/text/text_options.h"
#include "design/text/tests/text_fixture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using text_test::Read;
using text_test::Write;

// Runs the script that builds the stamp's part on its own and decodes the first line it prints,
// two hex digits to a byte: "1f80" gives 0x1F, 0x80. Expected bytes therefore don't come from the
// code under test.
std::vector<std::uint8_t> PythonStampPart() {
  const std::string hex = text_test::RunCommand("python3 '" TAVIK_TEST_DATA "/make_stamp_record.py'");
  std::vector<std::uint8_t> bytes;
  // The bound i + 1 keeps substr on a whole pair, so a single digit left at the end is dropped,
  // and a newline ends the data.
  for (std::size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// A model offering every date and time format.
int AllFormats(void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  std::fill(bytes, bytes + CModelInfo::kRecordSize, std::uint8_t{0});
  // These 20 bytes are five 32-bit masks: four for date formats from 428 and one for time formats
  // at 444. With every bit set, loading has no reason to replace a format a test chose.
  std::fill(bytes + 428, bytes + 448, std::uint8_t{0xFF});
  bytes[140] = 1;  // Western fonts
  return 256;
}

class TimeBoxTest : public text_test::TextTest {
 protected:
  // The base fixture is set up first. The record must load before a stamp is read, because loading
  // a stamp checks its formats against the model. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    text_test::TextTest::SetUp();
    RegisterTimeBoxTraits();
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(AllFormats));
  }
  // The clock is set through a free function and outlives the fixture object, so it is dropped
  // after each test.
  void TearDown() override { SetMomentClock(nullptr); }
  // Freezes the moment that stamps and dialogs see. The lambda runs long after this function has
  // returned, so it must capture the numbers by value.
  static void ClockAt(int y, int mo, int d, int h, int mi, int s) {
    SetMomentClock([=] {
      plat::LocalTime t;
      t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
      return t;
    });
  }
  // The fields of the Python script's stamp.
  static void FillSample(CDrawTimeBox& s) {
    // Source 2 is a moment in the future. Its offset is 3 in unit 0, which is years, plus 90 in
    // time unit 1, which is minutes.
    s.m_nDateFormat = 41, s.m_nTimeFormat = 12, s.m_nStampAlign = 1, s.m_nDateSource = 2, s.m_nOffsetUnit = 0;
    s.m_nOffsetTimeUnit = 1, s.m_nOffset = 3, s.m_nOffsetTime = 90;
    s.m_nYear = 2024, s.m_nMonth = 2, s.m_nDay = 29, s.m_nHour = 23, s.m_nMinute = 59;
    s.m_strDateLayout = u"yymdd", s.m_strTimeLayout = u"hf";
    s.m_bInsertSpace = true;
    s.m_strText = u"x";
    s.m_nCharCount = 1;
  }
};

TEST_F(TimeBoxTest, NewStampsTakeTheirDefaults) {
  CDrawTimeBox s(plat::Rect{0, 0, 400, 200});
  EXPECT_TRUE(IsObjectKind(&s, ObjectKind::TimeBox));
  EXPECT_FALSE(IsObjectKind(&s, ObjectKind::Text));
  EXPECT_EQ(s.m_nDateFormat, 1);
  EXPECT_EQ(s.m_nTimeFormat, 0);
  EXPECT_EQ(s.m_nDateSource, kStampSourceSelected);
  // A year of -1 marks a moment that was never chosen. The properties dialog then shows the
  // current moment instead.
  EXPECT_EQ(s.m_nYear, -1);
  EXPECT_EQ(s.m_bAlignBorder, 1);
  EXPECT_EQ(s.m_strDateLayout, u"yyyymmdd");
}

TEST_F(TimeBoxTest, RecordIsTheTextBoxRecordThenTheStampsPart) {
  ClockAt(2024, 3, 5, 9, 7, 0);
  CDrawTimeBox s(plat::Rect{10, 20, 410, 220});
  FillSample(s);
  const auto bytes = Write(s);
  const auto part = PythonStampPart();
  ASSERT_GT(bytes.size(), part.size());
  // The stamp's part ends the record, so only the tail is compared. The size check above keeps the
  // iterator from moving back past the beginning.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - std::ptrdiff_t(part.size()), bytes.end()), part);

  CDrawTimeBox back;
  // Read gives the number of bytes it consumed, so equality shows that no part of the record was
  // left over.
  EXPECT_EQ(Read(back, bytes, CTavikDoc::kCurrentVersionCode), bytes.size());
  // Only the stamp's own fields are compared. The text is outside them and differs on purpose: "x"
  // was written and loading rebuilt it.
  EXPECT_EQ(static_cast<TimeStampFields&>(back), static_cast<TimeStampFields&>(s));
  // The stamp's alignment 1 ends up in the low bits of the text box's alignment, with 0x80 set:
  // 0x80 | 1 = 0x81.
  EXPECT_EQ(back.m_nAlign, 0x81);
  // Loading refreshes the text: three years and 90 minutes after the clock.
  EXPECT_EQ(back.m_strText, u"2027-03-05 10:37 AM");
  EXPECT_EQ(back.m_nCharCount, back.m_strText.size());
  // (Files before version code 102 lack the blank flag: see the stamp fields' record test.)
}

TEST_F(TimeBoxTest, FormatsTheModelDoesNotOfferAreReplacedOnLoading) {
  CDrawTimeBox s(plat::Rect{0, 0, 400, 200});
  s.m_nDateFormat = 41, s.m_nTimeFormat = 7;
  const auto bytes = Write(s);
  // The model must change after writing and before reading, since it is the load that compares
  // formats with the masks. Formats 41 and 7 are not in these masks, so each gives way to the
  // first one offered, 3 and 6.
  ASSERT_TRUE(theApp().m_modelInfo.LoadFrom([](void* record) {
    auto* b = static_cast<std::uint8_t*>(record);
    std::fill(b, b + CModelInfo::kRecordSize, std::uint8_t{0});
    b[428] = 1 << 2;  // date format 3 only
    b[444] = 1 << 5;  // time format 6 only
    return 256;
  }));
  CDrawTimeBox back;
  Read(back, bytes, CTavikDoc::kCurrentVersionCode);
  EXPECT_EQ(back.m_nDateFormat, 3);
  EXPECT_EQ(back.m_nTimeFormat, 6);
}

TEST_F(TimeBoxTest, ADamagedRecordIsRefused) {
  CDrawTimeBox s(plat::Rect{0, 0, 400, 200});
  FillSample(s);
  const auto bytes = Write(s);
  // Cuts the record at each length from no stamp part at all to one byte short. The text box's
  // part stays whole, so the refusal must come from reading the stamp's fields.
  for (std::size_t n = bytes.size() - PythonStampPart().size(); n < bytes.size(); ++n) {
    // A new stamp for each length, so a half-read one can't influence the next round.
    CDrawTimeBox back;
    EXPECT_THROW(Read(back, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)), 2300),
                 plat::ArchiveException)
        << n;
  }
}

TEST_F(TimeBoxTest, CopiesCarryTheStampsFields) {
  CDrawTimeBox s(plat::Rect{0, 0, 400, 200});
  FillSample(s);
  std::unique_ptr<CFrame> undo = s.CloneForUndo();
  // The cast to a reference throws if the undo copy is not a time box, which fails the test before
  // any field is compared.
  auto& copy = dynamic_cast<CDrawTimeBox&>(*undo);
  EXPECT_EQ(static_cast<TimeStampFields&>(copy), static_cast<TimeStampFields&>(s));
  // Unlike loading, copying does not rebuild the text from the clock, so the "x" survives.
  EXPECT_EQ(copy.m_strText, u"x");
  // Clone hands over a raw pointer that the caller owns; the unique_ptr takes it at once.
  std::unique_ptr<CFrame> clone(s.Clone(nullptr));
  EXPECT_EQ(dynamic_cast<CDrawTimeBox&>(*clone).m_strTimeLayout, u"hf");
}

// The text bar's italic switch keeps a stamp's own ratio and spacing: the spacing a wide box
// would fit spreads a left, centred or right stamp over the whole box.
TEST_F(TimeBoxTest, ItalicFromTheTextBarKeepsTheStampsRatioAndSpacing) {
  for (int align : {0, 1, 2, 3}) {
    CDrawTimeBox s(plat::Rect{100, 100, 2100, 300});
    s.m_strFaceName = u"Liberation Sans";
    s.m_strText = u"2024.1.5";
    s.m_nCharCount = std::uint16_t(s.m_strText.size());
    s.m_rcText = s.m_rcBase;
    // Starts lower than the 200 units of the box, so the height of 200 expected below shows that
    // the switch did refit the text while leaving pitch and ratio alone.
    s.m_nCharHeight = 150;
    s.m_nStampAlign = align;
    s.m_nAlign = 0x80 | align;
    s.m_dPitch = 30;
    s.m_nWidthRatio = 90;
    s.SetFontName(2, 1, 0, u"");
    EXPECT_EQ(s.m_bItalic, 1) << align;
    EXPECT_EQ(s.m_dPitch, 30) << align;
    EXPECT_EQ(s.m_nWidthRatio, 90) << align;
    EXPECT_EQ(s.m_nCharHeight, 200) << "one line is as tall as the box: " << align;
    EXPECT_EQ(s.m_rcBase, (plat::Rect{100, 100, 2100, 300})) << "the box keeps its size with Align With Border";
    s.SetFontName(2, 0, 0, u"");
    EXPECT_EQ(s.m_bItalic, 0) << align;
    EXPECT_EQ(s.m_dPitch, 30) << align;
  }
}

TEST_F(TimeBoxTest, AStampOfTheMomentOfPrintingPrintsTwoDatesAcrossMidnight) {
  // These are globals, not members of the stamp, so the test sets them itself instead of relying
  // on what an earlier test left.
  g_nPrintKind = 0;
  g_nPrintPass = 1;
  g_bTextOutput = 0;
  CDrawTimeBox s(plat::Rect{0, 0, 1200, 200});
  s.m_rcText = plat::Rect{0, 0, 1200, 200};
  s.m_nOutputMode = 1;
  s.m_strFaceName = u"Liberation Sans";
  s.m_nDateSource = kStampSourcePrinting;
  s.m_nDateFormat = 41, s.m_nTimeFormat = 7, s.m_bInsertSpace = true;
  s.m_strText = u"0000-00-00 00:00";
  s.m_nCharCount = std::uint16_t(s.m_strText.size());
  // Each call draws the same stamp on a new recording printer and returns the number of items
  // drawn. The stamp is captured by reference because drawing rewrites its text, which the checks
  // then read.
  auto print = [&] {
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(4000, 4000);
    // The capabilities are marked as a raster printer before the device context is made from them.
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    s.Draw(dc);
    return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems().size();
  };
  ClockAt(2024, 12, 31, 23, 59, 59);
  EXPECT_GT(print(), 0u);
  EXPECT_EQ(s.m_strText, u"2024-12-31 23:59");
  // Two seconds later the date and year have changed. The stamp is not touched in between, so the
  // new text can only come from the clock being read again while drawing.
  ClockAt(2025, 1, 1, 0, 0, 1);
  print();
  EXPECT_EQ(s.m_strText, u"2025-01-01 00:00");
  // Without formats the text stays as it was printed last.
  s.m_nDateFormat = 0, s.m_nTimeFormat = 0;
  print();
  EXPECT_EQ(s.m_strText, u"2025-01-01 00:00");
}

TEST_F(TimeBoxTest, ThePropertiesDialogShowsTheStampAndWritesItBack) {
  ClockAt(2024, 3, 5, 9, 7, 0);
  CDrawTimeBox s(plat::Rect{100, 200, 500, 400});
  s.m_strFaceName = u"Liberation Sans";
  s.m_nColorIndex = 12;  // a process colour: CMYK print off turns it to black
  int result = -1;
  tavik_test::MessageBoxes boxes;
  // The hook must exist before EditProperties runs, because it is what operates the modal dialog
  // and closes it.
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    auto& dlg = static_cast<CTimeBoxDlg&>(d);
    // The chosen moment was never set: the current one is shown.
    EXPECT_EQ(dlg.GetDlgItemText(CTimeBoxDlg::IDC_YEAR), u"2024");
    EXPECT_EQ(dlg.GetDlgItemText(CTimeBoxDlg::IDC_MINUTE), u"7");
    EXPECT_EQ(dlg.GetDlgItemText(CTimeBoxDlg::IDC_HORIZONTAL), u"1.57");
    EXPECT_EQ(dlg.GetDlgItemText(CTimeBoxDlg::IDC_VERTICAL), u"0.79");
    auto& dates = *dlg.Item<plat::ComboBox>(CTimeBoxDlg::IDC_DATE_FORMAT);
    // Position 0 is "no date", and number 31, the lot number, is moved to the end. Positions 1 to
    // 30 are thus formats 1 to 30, and from 31 on the format is the position plus one.
    dates.Choose(40);  // every format is offered, the lot number last: position 40 is format 41
    dlg.SetDlgItemText(CTimeBoxDlg::IDC_ROTATION, u"90");
    dlg.ClickButton(plat::IDOK);
  });
  s.EditProperties(nullptr, &result, false);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(s.m_nDateFormat, 41);
  EXPECT_EQ(s.m_nYear, 2024);
  EXPECT_EQ(s.m_strText, u"2024-03-05");
  EXPECT_EQ(s.m_nCharCount, 10);
  // The dialog's angle runs the opposite way to the stored one: 360 - 90 = 270.
  EXPECT_EQ(s.m_nAngle, 270);
  EXPECT_EQ(s.m_nAlign, 0x83);
  EXPECT_EQ(s.m_nColorIndex, 1);
  EXPECT_EQ(s.m_rcBase.left, 100);
  // An inch is 254 units, so the 200 units were shown as 0.79, and reading that back gives 200.66,
  // rounded to 201. Passing through the dialog can thus change a size by a unit.
  EXPECT_EQ(s.m_rcBase.bottom - s.m_rcBase.top, 201);  // 0.79 in
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TimeBoxTest, ABoxOutsideTheCoordinateRangeIsRefusedAndTheStampKept) {
  CDrawTimeBox s(plat::Rect{31000, 0, 31400, 200});
  s.m_strFaceName = u"Liberation Sans";
  s.m_strText = u"kept";
  int result = -1;
  tavik_test::MessageBoxes boxes;
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    // 10.00 inches are 2540 units, which would put the right edge at 31000 + 2540 = 33540. The old
    // edge at 31400 is still accepted.
    d.SetDlgItemText(CTimeBoxDlg::IDC_HORIZONTAL, u"10.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    // A refused OK leaves the dialog running, so the hook has to cancel it for EditProperties to
    // return. The result then becomes 0 instead of the initial -1.
    d.ClickButton(plat::IDCANCEL);
  });
  s.EditProperties(nullptr, &result, false);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(s.m_strText, u"kept");
  EXPECT_EQ(s.m_rcBase, (plat::Rect{31000, 0, 31400, 200}));
}

}  // namespace
