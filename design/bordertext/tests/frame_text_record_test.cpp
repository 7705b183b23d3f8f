// The text box with border record in every file version against fixtures written by an
// independent script (Latin and Japanese text, the 8-bit text of old files), damaged records,
// defaults and copies, and a box through a real label file.

#include <filesystem>

#include "design/bordertext/tests/frame_text_fixture.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

namespace frame_text_test {
namespace {

using plat::Rect;

class FrameTextRecord : public FrameTextTest {};

TEST_F(FrameTextRecord, EveryFileVersionReadsTheFieldsItHas) {
  struct Case {
    int code, ghs, breakMode;
  } cases[] = {{2100, 0, 0}, {2200, 3, 0}, {2300, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = ReadData("frame_text_" + std::to_string(c.code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawFrameText t;
    t.m_nGhsTextKind = 5;
    t.m_bAutoLineBreak = t.m_nLineBreakMode = 1;
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(t.m_textBox, (Rect{100, 200, 900, 230}));
    EXPECT_EQ(t.m_dCharSpacing, 2.5);
    EXPECT_EQ(t.m_bJustifyH, 1);
    EXPECT_EQ(t.m_bFixedSize, 1);
    EXPECT_EQ(t.m_bItalic, 0);
    EXPECT_EQ(t.m_bMirrored, 1);
    EXPECT_EQ(t.m_bVertical, 0);
    EXPECT_EQ(t.m_nCharHeight, 30);
    EXPECT_EQ(t.m_nWidthPercent, 85);
    EXPECT_EQ(t.m_bReverseOrder, 1);
    EXPECT_EQ(t.m_strFaceName, u"IPAGothic");
    EXPECT_EQ(t.m_strText, u"Sale \u00c4\r\n\u65e5\u672c\u8a9e");
    EXPECT_EQ(t.m_nTextLength, 11);
    EXPECT_EQ(t.m_nAlignH, 2);
    EXPECT_EQ(t.m_nAlignV, 0);
    EXPECT_EQ(t.m_bSquareCut, 1);
    EXPECT_EQ(t.m_dCutSpacingX, 20.5);
    EXPECT_EQ(t.m_dCutSpacingY, -3.25);
    EXPECT_EQ(t.m_nLineCount, 2);
    EXPECT_EQ(t.m_lines, (std::vector<std::u16string>{u"Sale \u00c4", u"\u65e5\u672c\u8a9e"}));
    EXPECT_EQ(t.m_bCmykPrint, 1);
    EXPECT_EQ(t.m_bBold, 1);
    EXPECT_EQ(t.m_bUnderline, 1);
    EXPECT_EQ(t.m_nFrameColor, 7);
    EXPECT_EQ(t.m_dLineSpacing, 4.75);
    EXPECT_EQ(t.m_bJustifyV, 0);
    EXPECT_EQ(t.m_dMarginV, 5.0);
    EXPECT_EQ(t.m_dMarginH, 6.5);
    EXPECT_EQ(t.m_nFrameStyle, 2);
    EXPECT_EQ(t.m_dBorderWidth, 2.0);
    EXPECT_EQ(t.m_frameInner, (Rect{100, 200, 1000, 300}));
    EXPECT_EQ(t.m_textRect, (Rect{106, 205, 994, 295}));
    EXPECT_EQ(t.m_nRecordOnlyFlag, 1);
    EXPECT_EQ(t.m_nGhsTextKind, c.ghs);
    EXPECT_EQ(t.m_bAutoLineBreak, 0) << "no file stored one here";
    EXPECT_EQ(t.m_nLineBreakMode, c.breakMode);
  }
}

// The writer writes all 36 fields in the newest form: the fixtures byte for byte, the 300-character
// text with the long length form and an empty text with no line strings among them.
TEST_F(FrameTextRecord, StoredRecordsMatchTheIndependentLayout) {
  for (const char* name : {"frame_text_2300.bin", "frame_text_long.bin", "frame_text_empty.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> expected = ReadData(name);
    ASSERT_FALSE(expected.empty());
    CDrawFrameText t;
    ASSERT_EQ(Read(t, expected, 2300), expected.size());
    EXPECT_EQ(Write(t), expected);
  }
  // An old file's record is written back in the newest form.
  const std::vector<std::uint8_t> old = ReadData("frame_text_2100.bin");
  CDrawFrameText t;
  Read(t, old, 2100);
  t.m_nGhsTextKind = 3;
  t.m_nLineBreakMode = 1;
  EXPECT_EQ(Write(t), ReadData("frame_text_2300.bin"));
  // Only a flag's low byte is stored.
  t.m_bCmykPrint = 0x101;
  CDrawFrameText back;
  Read(back, Write(t), 2300);
  EXPECT_EQ(back.m_bCmykPrint, 1);
}

TEST_F(FrameTextRecord, OlderFilesEightBitTextIsRead) {
  const std::vector<std::uint8_t> bytes = ReadData("frame_text_8bit_2100.bin");
  CDrawFrameText t;
  ASSERT_EQ(Read(t, bytes, 2100), bytes.size());
  EXPECT_EQ(t.m_strFaceName, u"Arial");
  EXPECT_EQ(t.m_strText, u"AB\r\nC");
  EXPECT_EQ(t.m_lines, (std::vector<std::u16string>{u"AB", u"C"}));
  EXPECT_EQ(t.m_nFrameStyle, 2) << "the fields after the strings are in place";
}

// Values a file may hold but the box never keeps: a line break mode other than 0 or 1 loads as 0,
// a character count past the text is cut to it, and the rest of the record is read.
TEST_F(FrameTextRecord, OddStoredValuesAreBroughtIntoRange) {
  const std::vector<std::uint8_t> mode = ReadData("odd_break_mode.bin");
  CDrawFrameText t;
  EXPECT_EQ(Read(t, mode, 2300), mode.size());
  EXPECT_EQ(t.m_nLineBreakMode, 0);
  const std::vector<std::uint8_t> count = ReadData("long_count.bin");
  CDrawFrameText c;
  EXPECT_EQ(Read(c, count, 2300), count.size());
  EXPECT_EQ(c.m_nTextLength, c.m_strText.size());
}

TEST_F(FrameTextRecord, DamagedRecordsAreRefusedNotReadPast) {
  for (const char* name :
       {"damaged_text_box.bin", "damaged_line.bin", "damaged_last_field.bin", "damaged_line_count.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = ReadData(name);
    ASSERT_FALSE(bytes.empty());
    CDrawFrameText t;
    try {
      Read(t, bytes, 2300);
      ADD_FAILURE() << "read a damaged record";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
    }
  }
}

// A fixed box with automatic line break stores the lines it shows at its width, and reading the
// record wraps again at the stored text rectangle.
TEST_F(FrameTextRecord, AWrappingBoxStoresItsWrappedLines) {
  auto box = Make(u"aaa bbb ccc", {0, 0, 1000, 100}, 50);
  const int advance = box->MeasureTextWidth(50, 100, 0, 0, 0) / 11;
  box->m_rcBase = {0, 0, advance * 8, 100};
  box->m_bAutoLineBreak = 1;
  box->m_nLineBreakMode = 1;
  const std::vector<std::uint8_t> bytes = Write(*box);
  CDrawFrameText back;
  Read(back, bytes, 2300);
  EXPECT_EQ(back.m_lines, (std::vector<std::u16string>{u"aaa bbb ", u"ccc"}));
  EXPECT_EQ(back.m_nLineCount, 2);
}

TEST_F(FrameTextRecord, ConstructorsSetTheDefaults) {
  const CDrawFrameText t(Rect{0, 0, 400, 200});
  EXPECT_EQ(t.m_nCharHeight, 30);
  EXPECT_EQ(t.m_bFixedSize, 1);
  EXPECT_EQ(t.m_nAlignV, 1);
  EXPECT_EQ(t.m_nFrameStyle, 1);
  EXPECT_EQ(t.m_nFrameColor, 100);
  EXPECT_EQ(t.m_dBorderWidth, 2.0);
  EXPECT_EQ(t.m_dMarginH, 5.0);
  EXPECT_EQ(t.m_textRect, t.m_rcBase);
  EXPECT_EQ(t.m_strFaceName, u"Liberation Sans") << "the current face";
  EXPECT_EQ(t.GetHandleCount(), 9);
  ASSERT_NE(t.m_pCutFrame, nullptr);
  EXPECT_TRUE(IsObjectKind(t.m_pCutFrame.get(), ObjectKind::CutFrame));
  EXPECT_EQ(t.m_pCutFrame->m_nOutputMode, 2);
  struct Case {
    int color, cmyk;
  } cases[] = {{10, 0}, {11, 1}, {26, 1}, {27, 0}};
  for (const Case& c : cases) {
    const CDrawFrameText s(Rect{0, 0, 10, 10}, 0, 0, 0, 5, c.color, 1, 1.0);
    EXPECT_EQ(s.m_bCmykPrint, c.cmyk) << c.color;
    EXPECT_EQ(s.m_nLineWidth, 0);
    EXPECT_EQ(s.m_nColorIndex, 1) << "the defaults replace the given colour";
  }
}

// A copy takes every field but keeps its own cut frame, which follows its new geometry; the line
// break mode goes through its setter, which refuses anything but 0 and 1.
TEST_F(FrameTextRecord, CopiesKeepTheirOwnCutFrame) {
  const std::vector<std::uint8_t> bytes = ReadData("frame_text_2300.bin");
  CDrawFrameText source;
  Read(source, bytes, 2300);
  CDrawFrameText copy;
  const CFrame* ownCut = copy.m_pCutFrame.get();
  copy.CopyAttributes(&copy, &source);
  // The rectangles the layout rebuilds and the record-only flag are not copied.
  EXPECT_NE(copy.m_textRect, source.m_textRect);
  EXPECT_EQ(copy.m_nRecordOnlyFlag, 0);
  auto sameRest = [&](CDrawFrameText& c) {
    c.m_frameInner = source.m_frameInner;
    c.m_textRect = source.m_textRect;
    c.m_nRecordOnlyFlag = source.m_nRecordOnlyFlag;
    return Write(c);
  };
  EXPECT_EQ(sameRest(copy), bytes);
  EXPECT_EQ(copy.m_pCutFrame.get(), ownCut);
  EXPECT_EQ(copy.m_pCutFrame->m_rcBase.left, source.m_rcBase.left - 20) << "widened by the spacing";
  for (const int bad : {-1, 2, 7}) {
    EXPECT_FALSE(copy.SetLineBreakMode(bad));
    EXPECT_EQ(copy.m_nLineBreakMode, 1);
  }
  EXPECT_TRUE(copy.SetLineBreakMode(0));
  EXPECT_EQ(copy.m_nLineBreakMode, 0);
  std::unique_ptr<CFrame> undo = source.CloneForUndo();
  EXPECT_EQ(sameRest(static_cast<CDrawFrameText&>(*undo)), bytes);
  EXPECT_TRUE(source.Mirror(source.m_rcPosition));
  source.Mirror(source.m_rcPosition);
  EXPECT_EQ(source.m_bMirrored, 1) << "mirroring twice leaves the flag";
}

TEST_F(FrameTextRecord, ABoxSurvivesALabelFile) {
  CTavikDoc doc;
  auto* box = static_cast<CDrawFrameText*>(doc.AddObject(std::make_unique<CDrawFrameText>()));
  Read(*box, ReadData("frame_text_2300.bin"), 2300);
  box->m_pDocument = &doc;
  const auto path = std::filesystem::path(testing::TempDir()) / "frame_text_box.lpb";
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  auto* t = dynamic_cast<CDrawFrameText*>(back.m_objects.front().get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Write(*t), Write(*box));
}

// Colours: the model's replacements reach the frame colour and the text colour, "none chosen"
// (100) never changes, and the used-colour table marks both by the base's rule.
TEST_F(FrameTextRecord, ColoursFollowTheModel) {
  CDrawFrameText t(Rect{0, 0, 10, 10});
  t.m_nFrameColor = 39;
  t.m_nColorIndex = 5;
  EXPECT_TRUE(t.AdjustColorIndexForModel(1, 0));
  EXPECT_EQ(t.m_nFrameColor, 1);
  EXPECT_EQ(t.m_nColorIndex, 5);
  t.m_nFrameColor = 100;
  t.m_nColorIndex = 3;
  EXPECT_FALSE(t.AdjustColorIndexForModel(1, 0));
  EXPECT_EQ(t.m_nFrameColor, 100);
  UsedColorRecord used;
  t.MarkUsedColor(&used);
  std::array<std::int32_t, 16> expected{};
  expected[3] = 1;
  EXPECT_EQ(used.flags, expected);
  t.m_nFrameColor = 40;
  t.MarkUsedColor(&used);
  expected[13] = 1;
  EXPECT_EQ(used.flags, expected);
}

}  // namespace
}  // namespace frame_text_test
