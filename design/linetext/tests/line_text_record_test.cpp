// The line text record in every file version against fixtures written by an independent script,
// damaged records, defaults, copies, and a line text saved, opened and printed through the real
// document.

#include <filesystem>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/linetext/tests/line_text_fixture.h"
#include "design/text/text_options.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace line_text_test {
namespace {

using plat::Rect;

class LineTextRecord : public LineTextTest {};

TEST_F(LineTextRecord, EveryFileVersionReadsTheFieldsItHas) {
  struct Case {
    int code;
    bool cmyk, bold;
  } cases[] = {{6, false, false}, {999, false, false}, {1000, true, false}, {1100, true, true}, {2300, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = ReadData("line_text_" + std::to_string(c.code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawLineText t;
    t.m_bCmykPrint = t.m_bBold = 7;  // not read: the defaults of a new object replace nothing
    CDrawLineText fresh;
    t.CopyAttributes(&t, &fresh);
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(t.m_rcLayout, (Rect{-5, 10, 1995, 410}));
    EXPECT_EQ(t.m_dPitch, 17.25);
    EXPECT_EQ(t.m_bAlignBorder, 0);
    EXPECT_EQ(t.m_bItalic, 1);
    EXPECT_EQ(t.m_bMirror, 1);
    EXPECT_EQ(std::uint32_t(t.m_bVertical), 0x80000001u) << "the direction keeps all 32 bits";
    EXPECT_EQ(t.m_nCharHeight, 400);
    EXPECT_EQ(t.m_nWidthPercent, 85);
    EXPECT_EQ(t.m_bReverse, 1);
    EXPECT_EQ(t.m_strFaceName, u"Liberation Serif");
    EXPECT_EQ(t.m_strText, u"Sale \u00c4\u65e5");
    EXPECT_EQ(t.m_nCharCount, 7);
    const LinePattern pattern = {{{0, 12.5}, {100, 0}, {0, 87.25}, {100, 100}}};
    EXPECT_EQ(t.m_ptPattern, pattern);
    EXPECT_EQ(t.m_bSquareText, 0);
    EXPECT_EQ(t.m_bCmykPrint, c.cmyk ? 1 : 0);
    EXPECT_EQ(t.m_bBold, c.bold ? 1 : 0);
  }
}

// Storing writes all sixteen fields: the newest fixture byte for byte, each flag as its low byte.
TEST_F(LineTextRecord, StoredRecordMatchesTheIndependentLayout) {
  const std::vector<std::uint8_t> expected = ReadData("line_text_2300.bin");
  CDrawLineText t;
  Read(t, expected, 2300);
  EXPECT_EQ(Write(t), expected);
  t.m_bCmykPrint = 0x101;  // only the low byte goes to the file
  std::vector<std::uint8_t> bytes = Write(t);
  CDrawLineText back;
  Read(back, bytes, 2300);
  EXPECT_EQ(back.m_bCmykPrint, 1);
}

// Odd values from the independent script: each flag the other way round, italic off beside mirror
// on, the longest text the dialog takes (the string's long length form), the extreme layout
// rectangle; and an empty text and face. Both read whole and are stored back byte for byte.
TEST_F(LineTextRecord, OddValuesReadAndStoreByteForByte) {
  const std::vector<std::uint8_t> flags = ReadData("line_text_flags.bin");
  CDrawLineText t;
  ASSERT_EQ(Read(t, flags, 2300), flags.size());
  EXPECT_EQ(t.m_rcLayout, (Rect{INT32_MIN, 0, INT32_MAX, 1}));
  EXPECT_EQ(t.m_dPitch, 0.0);
  EXPECT_EQ(t.m_bAlignBorder, 1);
  EXPECT_EQ(t.m_bItalic, 0);
  EXPECT_EQ(t.m_bMirror, 1);
  EXPECT_EQ(t.m_bVertical, 1);
  EXPECT_EQ(t.m_nCharHeight, 1);
  EXPECT_EQ(t.m_nWidthPercent, 32000);
  EXPECT_EQ(t.m_bReverse, 0);
  EXPECT_EQ(t.m_strFaceName, u"Liberation Serif");
  ASSERT_EQ(t.m_strText.size(), 255u);
  EXPECT_EQ(t.m_strText.substr(0, 3), u"ABC");
  EXPECT_EQ(t.m_strText.back(), u'U');
  EXPECT_EQ(t.m_nCharCount, 255);
  EXPECT_EQ(t.m_ptPattern[1].y, 1.0 / 3.0);
  EXPECT_EQ(t.m_ptPattern[2].y, 99.5);
  EXPECT_EQ(t.m_bSquareText, 1);
  EXPECT_EQ(t.m_bCmykPrint, 0);
  EXPECT_EQ(t.m_bBold, 1);
  EXPECT_EQ(Write(t), flags);

  const std::vector<std::uint8_t> empty = ReadData("line_text_empty.bin");
  CDrawLineText blank;
  ASSERT_EQ(Read(blank, empty, 2300), empty.size());
  EXPECT_EQ(blank.m_strFaceName, u"");
  EXPECT_EQ(blank.m_strText, u"");
  EXPECT_EQ(blank.m_nCharCount, 0);
  EXPECT_EQ(blank.m_bItalic, 0);
  EXPECT_EQ(blank.m_bMirror, 1);
  EXPECT_EQ(Write(blank), empty);

  // Without a document (a record read on its own, as from the clipboard) the newest form is read.
  plat::MemoryFile file(flags);
  plat::Archive ar(file, plat::Archive::Mode::load);
  CDrawLineText alone;
  alone.Serialize(ar);
  EXPECT_EQ(std::size_t(file.Position()), flags.size());
  EXPECT_EQ(alone.m_bBold, 1);
}

// A stored count past the text (old writers may have counted the bytes of 8-bit text) is cut to
// the text, and the rest of the record is read.
TEST_F(LineTextRecord, ACountPastTheTextIsCutToIt) {
  for (const int code : {6, 2300}) {
    SCOPED_TRACE(code);
    const std::vector<std::uint8_t> bytes = ReadData("long_count_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawLineText t;
    EXPECT_EQ(Read(t, bytes, code), bytes.size()) << "the whole record and no more";
    EXPECT_FALSE(t.m_strText.empty());
    EXPECT_EQ(t.m_nCharCount, t.m_strText.size());
  }
}

TEST_F(LineTextRecord, DamagedRecordsAreRefusedNotReadPast) {
  struct Case {
    const char* file;
    plat::ArchiveCause cause;
  } cases[] = {
      {"damaged_layout.bin", plat::ArchiveCause::endOfFile},
      {"damaged_face.bin", plat::ArchiveCause::endOfFile},
      {"damaged_pattern.bin", plat::ArchiveCause::endOfFile},
  };
  for (const Case& c : cases) {
    CDrawLineText t;
    try {
      Read(t, ReadData(c.file), 2300);
      ADD_FAILURE() << c.file << " was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), c.cause) << c.file;
    }
  }
}

TEST_F(LineTextRecord, NewObjectsTakeTheirDefaultsAndCopiesCarryEverything) {
  g_strCurrentFontName = u"Liberation Mono";
  CDrawLineText t(Rect{0, 0, 400, 100});
  EXPECT_EQ(t.m_strFaceName, u"Liberation Mono") << "the current face";
  EXPECT_EQ(t.m_bAlignBorder, 1);
  EXPECT_EQ(t.m_bSquareText, 1);
  EXPECT_EQ(t.m_dPitch, 30.0);
  EXPECT_EQ(t.m_nCharHeight, 100);
  EXPECT_EQ(t.m_nWidthPercent, 100);
  EXPECT_EQ(t.m_ptPattern, kDefaultLinePattern);
  EXPECT_EQ(t.m_rcLayout, Rect{});
  t.m_nLineWidth = 5;
  t.m_nLineStyle = 2;
  t.ResetAttributes();
  EXPECT_EQ(t.m_nLineWidth, 0) << "a line text has no outline width";
  EXPECT_EQ(t.m_nLineStyle, 0);
  EXPECT_EQ(t.GetHandleCount(), 15);
  EXPECT_TRUE(IsObjectKind(&t, ObjectKind::LineText));
  EXPECT_FALSE(IsObjectKind(&t, ObjectKind::Text));

  CDrawLineText source;
  Read(source, ReadData("line_text_2300.bin"), 2300);
  std::unique_ptr<CFrame> undo = source.CloneForUndo();
  EXPECT_EQ(Write(*undo), Write(source));
  std::unique_ptr<CFrame> clone(source.Clone(nullptr));
  EXPECT_EQ(Write(*clone), Write(source));
  const auto corners = source.m_ptCorners;
  source.m_ptCorners = {};
  clone.reset(source.Clone(nullptr));
  EXPECT_EQ(source.m_ptCorners, corners) << "cloning rebuilds the corners from the base rectangle";
  EXPECT_EQ(clone->m_pDocument, nullptr);

  // Mirroring twice restores the flag; the text bar's kinds.
  source.Mirror(source.m_rcPosition);
  EXPECT_EQ(source.m_bMirror, 0);
  source.Mirror(source.m_rcPosition);
  EXPECT_EQ(source.m_bMirror, 1);
  source.SetFontName(0, 0, 0, u"IPAGothic");
  source.SetFontName(1, 0, 0, u"");
  source.SetFontName(4, 0, 0, u"");
  source.SetFontName(3, 1, 0, u"");
  EXPECT_EQ(source.m_strFaceName, u"IPAGothic");
  EXPECT_EQ(source.m_bBold, 0);
  EXPECT_EQ(source.m_bReverse, 0);
  // The text bar shows the object's style: face, bold, italic and reverse order, never underline.
  source.SetFontName(4, 1, 0, u"");
  const TextStyleFlags style = TextStyleOf(&source);
  EXPECT_EQ(style.face, u"IPAGothic");
  EXPECT_TRUE(style.italic);
  EXPECT_TRUE(style.reverse);
  EXPECT_FALSE(style.bold || style.underline);
  EXPECT_EQ(source.IsCmykPrint(), 1);
  source.SetCmykPrint(0);
  EXPECT_EQ(source.m_bCmykPrint, 0);
}

// A line text goes into a label file on disk, comes back through the document's open, and the
// opened label prints the same outlines the saved one does.
TEST_F(LineTextRecord, SavedOpenedAndPrintedThroughTheDocument) {
  g_nPrintKind = 0;
  g_nPrintPass = 1;
  g_bTextOutput = 0;
  CTavikDoc doc;
  const Rect box{100, 100, 1100, 400};
  auto* t = static_cast<CDrawLineText*>(doc.AddObject(Make(u"Banner", box)));
  t->m_nOutputMode = 1;
  t->m_ptPattern = {{{0, 10}, {100, 30}, {0, 90}, {100, 70}}};
  const auto path = std::filesystem::path(testing::TempDir()) / "line_text.lpb";
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  auto* opened = dynamic_cast<CDrawLineText*>(back.m_objects.front().get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Write(*opened), Write(*t));
  CDocumentFrame window;  // the document draws only under a main window
  CTavikDoc::SetMainFrame(&window);
  auto print = [](CTavikDoc& d) {
    d.BuildPrintList();
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(4000, 4000);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    d.Draw(dc, nullptr, 100);
    std::vector<std::vector<plat::FixPoint>> paths;
    for (const plat::DisplayItem& i : static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems())
      if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath) paths.push_back(i.path.points);
    return paths;
  };
  const auto printed = print(back);
  EXPECT_EQ(printed.size(), 6u) << "one filled outline per letter";
  EXPECT_EQ(printed, print(doc));
  CTavikDoc::SetMainFrame(nullptr);
}

}  // namespace
}  // namespace line_text_test
