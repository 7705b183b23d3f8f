// The linked text record in every file version against fixtures written by an independent script,
// damaged records, copies, and what the text shows from its field: an empty lookup never replaces
// the text, a dropped link keeps it, a new value keeps the character width on show.

#include "design/mergetext/tests/merge_text_fixture.h"

#include <array>

#include "platform/archive/archive_exception.h"

namespace merge_text_test {
namespace {

using plat::Rect;

class MergeTextRecord : public MergeTextTest {};

TEST_F(MergeTextRecord, EveryFileVersionReadsTheFieldsItHas) {
  const CDrawMergeText defaults;
  struct Case {
    int code;
    // Each flag marks fields the record gains as versions rise: the border flag at 100, the
    // margins at 101, the CMYK flag at 1000, bold and underline at 1100.
    bool autoBorder, margins, cmyk, style;
  } cases[] = {
      {6, false, false, false, false},    {100, true, false, false, false}, {101, true, true, false, false},
      {1000, true, true, true, false},    {1100, true, true, true, true},   {2300, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = ReadData("merge_text_" + std::to_string(c.code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    // A fresh object for each version, so a field the record lacks shows its default and not the
    // value read in the previous case.
    CDrawMergeText t;
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(t.m_rcLayout, (Rect{21, 22, 623, 82}));
    EXPECT_EQ(t.m_dPitch, 3.25);
    EXPECT_EQ(t.m_bFixedSize, 1);
    EXPECT_EQ(t.m_bItalic, 1);
    EXPECT_EQ(t.m_bMirror, 1);
    EXPECT_EQ(t.m_nDirection, 1);
    EXPECT_EQ(t.m_nCharHeight, 57);
    EXPECT_EQ(t.m_nWidthPercent, 85);
    EXPECT_EQ(t.m_bReverse, 1);
    EXPECT_EQ(t.m_strFaceName, u"Liberation Sans");
    EXPECT_EQ(t.m_strText, u"Ann \u00c5berg");
    // The count is in UTF-16 units: three letters, a space and five letters make 9, the accented
    // one taking a single unit.
    EXPECT_EQ(t.m_nCharCount, 9);
    EXPECT_EQ(t.m_strFieldName, u"Name");
    EXPECT_EQ(t.m_nAlign, 3);
    EXPECT_EQ(t.m_bAutoBorderCut, c.autoBorder ? 1 : 0);
    EXPECT_EQ(t.m_dBorderMarginX, c.margins ? 31.5 : defaults.m_dBorderMarginX);
    EXPECT_EQ(t.m_dBorderMarginY, c.margins ? 42.25 : defaults.m_dBorderMarginY);
    EXPECT_EQ(t.m_bCmykPrint, c.cmyk ? 1 : 0);
    EXPECT_EQ(t.m_bBold, c.style ? 1 : 0);
    EXPECT_EQ(t.m_bUnderline, c.style ? 1 : 0);
  }
  // The loop compares old records with whatever a new object holds, so a changed default would
  // pass there; these literals pin it.
  EXPECT_EQ(defaults.m_dBorderMarginX, 20.0);
  EXPECT_EQ(defaults.m_nCharHeight, 60);
  EXPECT_EQ(defaults.m_nWidthPercent, 100);
  EXPECT_EQ(defaults.m_strFaceName, u"Liberation Sans") << "the current face";
}

// Storing writes all twenty fields: the newest fixture byte for byte.
TEST_F(MergeTextRecord, StoredRecordMatchesTheIndependentLayout) {
  const std::vector<std::uint8_t> expected = ReadData("merge_text_2300.bin");
  CDrawMergeText t;
  Read(t, expected, 2300);
  EXPECT_EQ(Write(t), expected);
}

TEST_F(MergeTextRecord, DamagedRecordsAreRefusedOrCutToTheirText) {
  CDrawMergeText cut;
  try {
    Read(cut, ReadData("merge_damaged_layout.bin"), 2300);
    ADD_FAILURE() << "a layout rectangle of 9 bytes was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
  const std::vector<std::uint8_t> bytes = ReadData("merge_long_count_2300.bin");
  CDrawMergeText t;
  // All bytes are consumed even though the count is too large. Layout takes the text and the count
  // as separate arguments, so a count past the end would ask for characters that do not exist.
  EXPECT_EQ(Read(t, bytes, 2300), bytes.size());
  EXPECT_EQ(t.m_nCharCount, t.m_strText.size()) << "a count past the text is cut to it";
}

TEST_F(MergeTextRecord, CopiesCarryEveryFieldAndTheCutFrame) {
  CDrawMergeText* t = Add(u"Ann", {100, 100, 400, 160}, u"Name");
  t->m_bAutoBorderCut = 1;
  t->m_dBorderMarginX = 33;
  t->m_bUnderline = 1;
  t->m_nColorIndex = 3;
  // The cut frame is built from the margins, so they are set first, and it must exist before the
  // copy is made.
  t->UpdateCutFrame();
  const std::unique_ptr<CFrame> copy = t->CloneForUndo();
  auto* c = dynamic_cast<CDrawMergeText*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Write(*c), Write(*t));
  ASSERT_NE(c->m_pCutFrame, nullptr);
  // The copy needs a cut frame of its own; with a shared one, a change to either text would show
  // in the other.
  EXPECT_NE(c->m_pCutFrame.get(), t->m_pCutFrame.get());
  // X margin 33 and the default Y margin 20: 100 - 33 = 67, 100 - 20 = 80, 400 + 33 = 433, 160 +
  // 20 = 180.
  EXPECT_EQ(c->m_pCutFrame->m_rcBase, (Rect{67, 80, 433, 180})) << "the frame widened by the spacings";
  EXPECT_TRUE(IsObjectKind(c, ObjectKind::MergeText));
}

// The field's value in the current record: a missing field, a closed grid and a dropped link
// leave the last text; an empty cell shows one space.
TEST_F(MergeTextRecord, AnEmptyLookupNeverReplacesTheText) {
  struct Case {
    const char* name;
    const char16_t* field;
    int row;
    bool gridOpen;
    int applied;
    const char16_t* shown;
    // A stored field name is not enough to count as linked: the lookup must find the field. An
    // empty cell is found and counts, while a row out of range or a closed grid does not.
    bool linked;
  } cases[] = {
      {"value", u"Name", 1, true, 1, u"Ann", true},
      {"next record", u"Name", 2, true, 1, u"Bo", true},
      {"empty cell", u"Blank", 1, true, 1, u" ", true},
      {"no such field", u"Zip", 1, true, 0, u"Old", false},
      {"record out of range", u"Name", 9, true, 0, u"Old", false},
      {"grid closed", u"Name", 1, false, 0, u"Old", false},
      {"link dropped", kNoConnectedField, 1, true, 0, u"Old", false},
      {"no field", u"", 1, true, 0, u"Old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawMergeText* t = Add(u"Old", {100, 100, 400, 160}, c.field);
    doc.m_recordRow = c.row;
    view.gridOpen = c.gridOpen;
    EXPECT_EQ(t->HasLinkedField(), c.linked);
    EXPECT_EQ(t->ApplyLinkData(), c.applied);
    EXPECT_EQ(t->m_strText, c.shown);
    EXPECT_EQ(t->m_nCharCount, std::u16string_view(c.shown).size());
    EXPECT_EQ(HasLinkedField(t), c.linked) << "the registry answers as the object";
    // The empty cell is the hard case: the grid still returns an empty string while the text holds
    // one space, so the two must compare as equal.
    EXPECT_EQ(t->ApplyLinkData(), 0) << "the same value again changes nothing";
  }
}

TEST_F(MergeTextRecord, DisconnectKeepsTheLastTextThroughCopiesAndFiles) {
  CDrawMergeText* t = Add(u"", {100, 100, 400, 160}, u"City");
  t->ApplyLinkData();
  EXPECT_EQ(t->m_strText, u"Oslo");
  t->DisconnectLink();
  // Spelled out because this marker is stored in the record as the field name; that is how the
  // dropped link survives a save and a read.
  EXPECT_EQ(t->m_strFieldName, u"---(No connected)---");
  EXPECT_FALSE(t->HasLinkedField());
  // City is Rome in row 2, so a link still alive would replace Oslo here.
  doc.m_recordRow = 2;
  EXPECT_EQ(t->ApplyLinkData(), 0);
  CDrawMergeText back;
  Read(back, Write(*t), 2300);
  EXPECT_EQ(back.m_strText, u"Oslo");
  EXPECT_EQ(back.m_strFieldName, kNoConnectedField);
}

// An auto-length text keeps the width on show and moves its right edge; the turned top-left
// corner stays where it is on paper. SetText with the text on show changes nothing.
TEST_F(MergeTextRecord, ANewTextMovesOnlyTheRightEdge) {
  for (const int angle : {0, 90, 30}) {
    SCOPED_TRACE(angle);
    CDrawMergeText* t = Add(u"AB", {1000, 1000, 1200, 1060});
    t->UpdateRegion();
    if (angle != 0) {
      t->m_nAngle = t->m_nTrackAngle = angle;
      t->RecalcLayout();
      // Corners run from top left through top right and bottom right to bottom left, before
      // turning; index 0 is the one that must stay put.
      t->m_ptCorners = {plat::Point{1000, 1000}, {1200, 1000}, {1200, 1060}, {1000, 1060}};
      t->RotatePoints(t->m_ptCorners.data(), 4, t->m_ptCenter.x, t->m_ptCenter.y, angle);
    }
    const plat::Point corner = t->m_ptCorners[0];
    const int width = t->m_rcBase.Width();
    const Rect before = t->m_rcBase;
    t->SetText(t->m_strText);
    EXPECT_EQ(t->m_rcBase, before);
    t->SetText(u"ABCD");
    EXPECT_EQ(t->m_nCharCount, 4);
    EXPECT_NEAR(t->m_rcBase.Width(), 2 * width, 2) << "a monospaced face: twice the characters, twice the length";
    EXPECT_EQ(t->m_rcBase.Height(), 60);
    // The frame turns about its middle, which shifts as the text gets longer, so a turned base has
    // to move to hold this corner. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(t->m_ptCorners[0].x, corner.x, 1);
    EXPECT_NEAR(t->m_ptCorners[0].y, corner.y, 1);
    // The layout rectangle must follow the base: left at the old width of 200 against a new 400,
    // the next fit would double the width percent.
    EXPECT_EQ(t->m_rcLayout, t->m_rcBase);
    // The new base, turned about its middle, has its corners where the frame's corners are.
    EXPECT_EQ(t->m_ptCenter, MiddleOf(t->m_rcBase));
    const Rect& b = t->m_rcBase;
    std::array<plat::Point, 3> turned = {plat::Point{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}};
    t->RotatePoints(turned.data(), 3, t->m_ptCenter.x, t->m_ptCenter.y, angle);
    for (std::size_t i = 0; i < turned.size(); ++i) {
      EXPECT_NEAR(turned[i].x, t->m_ptCorners[i].x, 1) << "corner " << i;
      EXPECT_NEAR(turned[i].y, t->m_ptCorners[i].y, 1) << "corner " << i;
    }
  }
  // A fixed frame keeps its size.
  CDrawMergeText* fixed = Add(u"AB", {1000, 1000, 1200, 1060});
  fixed->m_bFixedSize = 1;
  // Eight characters go into a frame made for two; the frame stays and layout narrows the
  // characters instead.
  fixed->SetText(u"ABCDEFGH");
  EXPECT_EQ(fixed->m_rcBase, (Rect{1000, 1000, 1200, 1060}));
}

TEST_F(MergeTextRecord, MirrorTwiceAndTheTextBarStyles) {
  CDrawMergeText* t = Add(u"Ann", {100, 100, 400, 160});
  const std::vector<std::uint8_t> first = Write(*t);
  t->Mirror(t->m_rcPosition);
  EXPECT_EQ(t->m_bMirror, 1);
  // Mirroring about the text's own position must undo itself, so the whole record is compared, not
  // just the flag.
  t->Mirror(t->m_rcPosition);
  EXPECT_EQ(Write(*t), first);
  // The first argument selects the style: 1, 3 and 4 together set bold, underline and reverse, 2
  // sets italic, and 0 takes the face name from the last argument.
  t->SetFontName(1, 1, 0, {});
  t->SetFontName(3, 1, 0, {});
  t->SetFontName(4, 1, 0, {});
  t->SetFontName(0, 0, 0, u"Liberation Serif");
  const TextStyleFlags style = TextStyleOf(t);
  EXPECT_EQ(style.face, u"Liberation Serif");
  EXPECT_TRUE(style.bold && style.underline && style.reverse);
  EXPECT_FALSE(style.italic);
  t->SetFontName(2, 1, 0, {});
  EXPECT_EQ(t->m_bItalic, 1);
}

}  // namespace
}  // namespace merge_text_test
