// The text box record in every file version against fixtures written by an independent script,
// damaged records, defaults, copies and the object-trait registry.

#include "design/text/tests/text_fixture.h"

#include <filesystem>

#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

namespace text_test {
namespace {

using plat::Rect;

class TextRecord : public TextTest {};

// The values make_text_records.py writes.
void Fill(CDrawText& t) {
  t.m_rcText = {11, 12, 513, 212};
  t.m_dPitch = 12.75;
  t.m_bAlignBorder = 1;
  t.m_bItalic = 1;
  t.m_bVertical = 1;
  t.m_nCharHeight = 95;
  t.m_nWidthRatio = 80;
  t.m_bReverse = 1;
  t.m_strFaceName = u"IPAGothic";
  t.m_strText = u"Ab\n\u65e5\u672c\u8a9e";
  t.m_nCharCount = 6;
  t.m_nAlign = 2;
  t.m_dLineSpacing = 7.5;
  t.m_nExtraFlag = 1;
  t.m_strExtra = u"easy";
  t.m_bSquareCut = 1;
  t.m_dCutMarginX = 31.5;
  t.m_dCutMarginY = 42.25;
  t.m_nLineCount = 2;
  t.m_aLines = {u"Ab", u"\u65e5\u672c\u8a9e"};
  t.m_bCmykPrint = 1;
  t.m_bBold = 1;
  t.m_bUnderline = 1;
  t.m_nMarginAlign = 2;
  t.m_rcMargin = {5, 6, 7, 8};
}

TEST_F(TextRecord, EveryFileVersionReadsTheFieldsItHas) {
  CDrawText full;
  Fill(full);
  const CDrawText defaults;
  struct Case {
    int code;
    bool extended, margins, cmyk, style, inner;
  } cases[] = {
      {1, false, false, false, false, false},   {6, false, false, false, false, false},
      {100, true, false, false, false, false},  {101, true, true, false, false, false},
      {1000, true, true, true, false, false},   {1100, true, true, true, true, false},
      {2000, true, true, true, true, true},     {2300, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = ReadData("text_" + std::to_string(c.code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawText t;
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    // Items 1 to 12 are in every version.
    EXPECT_EQ(t.m_rcText, full.m_rcText);
    EXPECT_EQ(t.m_dPitch, 12.75);
    EXPECT_EQ(t.m_bAlignBorder, 1);
    EXPECT_EQ(t.m_bItalic, 1);
    EXPECT_EQ(t.m_bMirror, 0);
    EXPECT_EQ(t.m_bVertical, 1);
    EXPECT_EQ(t.m_nCharHeight, 95);
    EXPECT_EQ(t.m_nWidthRatio, 80);
    EXPECT_EQ(t.m_bReverse, 1);
    EXPECT_EQ(t.m_strFaceName, full.m_strFaceName);
    EXPECT_EQ(t.m_strText, full.m_strText);
    EXPECT_EQ(t.m_nCharCount, 6);
    const CDrawText& e = c.extended ? full : defaults;
    EXPECT_EQ(t.m_nAlign, e.m_nAlign);
    EXPECT_EQ(t.m_dLineSpacing, e.m_dLineSpacing);
    EXPECT_EQ(t.m_nExtraFlag, e.m_nExtraFlag);
    EXPECT_EQ(t.m_strExtra, e.m_strExtra);
    EXPECT_EQ(t.m_bSquareCut, e.m_bSquareCut);
    EXPECT_EQ(t.m_nLineCount, e.m_nLineCount);
    EXPECT_EQ(t.m_aLines, e.m_aLines);
    EXPECT_EQ(t.m_dCutMarginX, (c.margins ? full : defaults).m_dCutMarginX);
    EXPECT_EQ(t.m_dCutMarginY, (c.margins ? full : defaults).m_dCutMarginY);
    EXPECT_EQ(t.m_bCmykPrint, c.cmyk ? 1 : 0);
    EXPECT_EQ(t.m_bBold, c.style ? 1 : 0);
    EXPECT_EQ(t.m_bUnderline, c.style ? 1 : 0);
    EXPECT_EQ(t.m_nMarginAlign, c.inner ? 2 : 1);
    EXPECT_EQ(t.m_rcMargin, (c.inner ? full : defaults).m_rcMargin);
  }
}

// Storing always writes the newest form: the fixture of the current version, byte for byte.
TEST_F(TextRecord, StoredRecordMatchesTheIndependentLayout) {
  const std::vector<std::uint8_t> expected = ReadData("text_2300.bin");
  CDrawText t;
  Read(t, expected, 2300);
  EXPECT_EQ(Write(t), expected);
  // A box with no lines writes a line count of 0 and no strings, and reads back so.
  CDrawText oneLine;
  Fill(oneLine);
  oneLine.m_nLineCount = 0;
  oneLine.m_aLines.clear();
  CDrawText back;
  const std::vector<std::uint8_t> bytes = Write(oneLine);
  EXPECT_EQ(Read(back, bytes, 2300), bytes.size());
  EXPECT_EQ(back.m_nLineCount, 0);
  EXPECT_TRUE(back.m_aLines.empty());
  EXPECT_EQ(back.m_rcMargin, oneLine.m_rcMargin);
}

// A stored count past the text (old writers may have counted the bytes of 8-bit text) is cut to
// the text, and the rest of the record is read.
TEST_F(TextRecord, ACountPastTheTextIsCutToIt) {
  for (const int code : {6, 2300}) {
    SCOPED_TRACE(code);
    const std::vector<std::uint8_t> bytes = ReadData("long_count_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawText t;
    EXPECT_EQ(Read(t, bytes, code), bytes.size()) << "the whole record and no more";
    EXPECT_FALSE(t.m_strText.empty());
    EXPECT_EQ(t.m_nCharCount, t.m_strText.size());
  }
}

TEST_F(TextRecord, DamagedRecordsAreRefusedNotReadPast) {
  struct Case {
    const char* file;
    plat::ArchiveCause cause;
  } cases[] = {
      {"damaged_lines.bin", plat::ArchiveCause::endOfFile},
      {"damaged_cut.bin", plat::ArchiveCause::endOfFile},
  };
  for (const Case& c : cases) {
    CDrawText t;
    try {
      Read(t, ReadData(c.file), 2300);
      ADD_FAILURE() << c.file << " was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), c.cause) << c.file;
    }
  }
}

// A text box in a label file on disk goes through the document's own save and open.
TEST_F(TextRecord, TextBoxSurvivesALabelFile) {
  CTavikDoc doc;
  auto* box = static_cast<CDrawText*>(doc.AddObject(std::make_unique<CDrawText>()));
  Fill(*box);
  box->m_rcBase = box->m_rcPosition = {100, 100, 600, 300};
  const auto path = std::filesystem::path(testing::TempDir()) / "text_box.lpb";
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  const auto* t = dynamic_cast<const CDrawText*>(back.m_objects.front().get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Write(*const_cast<CDrawText*>(t)), Write(*box));
}

TEST_F(TextRecord, ConstructorsSetTheDefaults) {
  const CDrawText t(Rect{0, 0, 400, 200});
  EXPECT_EQ(t.m_dPitch, 30.0);
  EXPECT_EQ(t.m_nCharHeight, 100);
  EXPECT_EQ(t.m_nWidthRatio, 100);
  EXPECT_EQ(t.m_dLineSpacing, 10.0);
  EXPECT_EQ(t.m_dCutMarginX, 20.0);
  EXPECT_EQ(t.m_nMarginAlign, 1);
  EXPECT_EQ(t.m_nNominalHeight, 100);
  EXPECT_EQ(t.m_strFaceName, u"Liberation Sans") << "the current face";
  EXPECT_EQ(t.GetHandleCount(), 9);
  struct Case {
    int color, cmyk;
  } cases[] = {{10, 0}, {11, 1}, {26, 1}, {27, 0}};
  for (const Case& c : cases) {
    const CDrawText s(Rect{0, 0, 10, 10}, 0, 0, 0, 5, c.color, 1, 1.0);
    EXPECT_EQ(s.m_bCmykPrint, c.cmyk) << c.color;
    EXPECT_EQ(s.m_nLineWidth, 0) << "a text box has no line width";
  }

  // A box made to be read starts as one whose attributes were all reset.
  CDrawText fresh;
  CDrawText reset;
  reset.m_dPitch = 2.5;
  reset.m_nCharHeight = reset.m_nWidthRatio = reset.m_nNominalHeight = 7;
  reset.m_bItalic = reset.m_bBold = reset.m_bSquareCut = reset.m_bNoSquareCut = 1;
  reset.m_strFaceName = u"Other";
  reset.m_strText = u"text";
  reset.m_nCharCount = 4;
  reset.m_aLines = {u"a", u"b"};
  reset.m_nLineCount = 2;
  reset.m_dLineSpacing = reset.m_dCutMarginX = 1.0;
  reset.m_nMarginAlign = 0;
  reset.m_rcMargin = {1, 2, 3, 4};
  reset.ResetAttributes();
  EXPECT_EQ(Write(fresh), Write(reset));
  EXPECT_EQ(fresh.m_strFaceName, u"Liberation Sans");
  EXPECT_EQ(fresh.m_nNominalHeight, reset.m_nNominalHeight);
  EXPECT_EQ(fresh.m_bNoSquareCut, reset.m_bNoSquareCut);
  EXPECT_EQ(fresh.m_pCutFrame != nullptr, reset.m_pCutFrame != nullptr);
}

// A kind of object that is a date/time box is not a kind of text box: the two share only the
// base fields; a subclass registered as a text kind shares everything.
class CStampLike : public CDrawText {
  PLAT_SERIAL(CStampLike, CFrame, 0)
};
class CDxfLike : public CDrawText {
  PLAT_SERIAL(CDxfLike, CDrawText, 0)
};

TEST_F(TextRecord, CopiesFollowTheRegisteredKinds) {
  RegisterObjectTraits(CStampLike::runtimeClass, {.kinds = {ObjectKind::TimeBox}});
  CDrawText source;
  Fill(source);
  CStampLike stamp;
  source.CopyAttributes(&stamp, &source);
  EXPECT_EQ(stamp.m_strText, u"") << "stamp from text: base fields only";
  EXPECT_EQ(stamp.m_rcBase, source.m_rcBase);
  CDxfLike dxf;
  source.CopyAttributes(&dxf, &source);
  EXPECT_EQ(dxf.m_strText, source.m_strText);
  EXPECT_EQ(dxf.m_aLines, source.m_aLines);
  EXPECT_EQ(dxf.m_rcMargin, source.m_rcMargin);
  CStampLike other;
  other.m_strText = u"12:00";
  stamp.CopyAttributes(&stamp, &other);
  EXPECT_EQ(stamp.m_strText, u"12:00") << "two stamps share everything";
  UnregisterObjectTraits(CStampLike::runtimeClass);

  // Clones copy the text; a clone for undo belongs to no document.
  CDrawText box(Rect{0, 0, 300, 100});
  box.m_strText = u"Clone";
  std::unique_ptr<CFrame> undo = box.CloneForUndo();
  EXPECT_EQ(static_cast<CDrawText&>(*undo).m_strText, u"Clone");
  std::unique_ptr<CFrame> clone(box.Clone(nullptr));
  EXPECT_EQ(static_cast<CDrawText&>(*clone).m_strText, u"Clone");
}

TEST_F(TextRecord, SquareCutIsTheCutOutlineFlagAndMirrorTogglesTheText) {
  CDrawText t(Rect{0, 0, 100, 50});
  EXPECT_TRUE(IsObjectKind(&t, ObjectKind::Text));
  EXPECT_FALSE(HasCutOutlineFlag(&t));
  t.m_bSquareCut = 1;
  EXPECT_TRUE(HasCutOutlineFlag(&t));
  ClearCutOutlineFlag(&t);
  EXPECT_EQ(t.m_bSquareCut, 0);
  t.Mirror(Rect{0, 0, 100, 50});
  EXPECT_EQ(t.m_bMirror, 1);
  t.Mirror(Rect{0, 0, 100, 50});
  EXPECT_EQ(t.m_bMirror, 0);
  EXPECT_TRUE(t.Offset(5, 5));
  EXPECT_EQ(t.m_rcBase, (Rect{5, 5, 105, 55}));
}

}  // namespace
}  // namespace text_test
