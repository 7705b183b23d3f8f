// The linked image: its record against bytes a struct script wrote (damaged ones refused), the
// picture files a new object and a record take (formats refused like missing files), the link
// through the document's record row, and the drawing: fitted in proportion, aligned, turned,
// "Invalid" without a picture, the white silhouette.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/tests/merge_support.h"
#include "platform/archive/archive_exception.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/base/path.h"
#include "platform/system/tests/watchdog.h"
#include "platform/ui/ui_types.h"

namespace {

using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

std::string DataPath(const std::string& name) { return std::string(TAVIK_TEST_DATA) + "/" + name; }
std::string PictureData(const std::string& name) {
  return std::string(TAVIK_SOURCE_DIR) + "/design/picture/tests/data/" + name;
}
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr plat::ColorRef kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

class MergeImage : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = PrepareTestApplication("mergeimage_");
    RegisterMergeImageTraits();
    g_nPrintKind = 0;
    view_.doc = &doc_;
    view_.fields = {u"Picture"};
    doc_.AddView(&view_);
  }
  void TearDown() override { doc_.RemoveView(&view_); }
  // Drawn one document unit a pixel on a red page.
  static plat::Dc Render(CMergeImageObj& p, int width, int height, bool printing = false) {
    plat::Dc dc = plat::Dc::CreateRaster(width, height);
    if (printing) {
      plat::DeviceCaps caps = dc.Caps();
      caps.technology = plat::DT_RASPRINTER;
      dc.SetDeviceCaps(caps);
    }
    dc.FillSolidRect(Rect{0, 0, width, height}, kRed);
    p.Draw(dc);
    return dc;
  }
  // A linked image of the 40 x 10 picture (black left half, white right half) in `frame`.
  std::unique_ptr<CMergeImageObj> Halves(const Rect& frame, int align, int turns = 0) {
    auto p = std::make_unique<CMergeImageObj>(Rect{0, 0, 500, 500});
    EXPECT_TRUE(p->LoadImageFile(DataPath("halves.png")));
    p->m_rcBase = p->m_rcPosition = frame;
    p->m_ptCenter = MiddleOf(frame);
    p->m_nAlign = align;
    p->m_nQuarterTurns = turns;
    p->m_nOutputMode = 1;
    return p;
  }
  std::filesystem::path dir_;
  CTavikDoc doc_;
  FakeGridView view_;
};

TEST_F(MergeImage, RecordMatchesTheStructScriptAndRefusesDamagedOnes) {
  const auto bytes = ReadData("merge_image_2300.bin");
  CMergeImageObj p;
  EXPECT_EQ(Read(p, bytes, 2300), bytes.size());
  EXPECT_EQ(p.m_bCmykPrint, 1);
  EXPECT_EQ(p.m_nQuarterTurns, 1);
  EXPECT_EQ(p.m_nAlign, 2);
  EXPECT_EQ(p.m_nImageWidth, 40);
  EXPECT_EQ(p.m_nImageHeight, 10);
  EXPECT_EQ(p.m_pictureBytes, ReadData("halves.png"));
  EXPECT_EQ(p.m_strFieldName, u"Picture");
  EXPECT_EQ(p.m_strReserved, u"");
  EXPECT_EQ(Write(p), bytes);
  // The fields after the object's common record do not depend on the file version.
  const auto older = ReadData("merge_image_1000.bin");
  CMergeImageObj old;
  EXPECT_EQ(Read(old, older, 1000), older.size());
  EXPECT_EQ(old.m_pictureBytes, p.m_pictureBytes);
  EXPECT_EQ(old.m_nAlign, 2);
  EXPECT_EQ(old.m_strFieldName, u"Picture");

  for (const char* name : {"damaged_merge_image_count.bin", "damaged_merge_image_field.bin"}) {
    SCOPED_TRACE(name);
    CMergeImageObj damaged;
    try {
      Read(damaged, ReadData(name), 2300);
      ADD_FAILURE() << "a damaged record was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
    }
  }
}

// A new object takes its picture's pixel size at the page origin; a missing file or a format a
// label does not take gives a 500 x 500 frame without picture.
TEST_F(MergeImage, NewObjectsTakeThePictureSizeOrFiveHundredWithout) {
  struct Case {
    std::string path;
    Rect base;
    bool picture;
  };
  const Case cases[] = {
      {DataPath("halves.png"), {0, 0, 40, 10}, true},
      {PictureData("photo.jpg"), {0, 0, 640, 480}, true},
      {PictureData("stripes.gif"), {0, 0, 40, 20}, true},
      {std::string(TAVIK_SOURCE_DIR) + "/platform/gdi/fuzz/metafile_corpus/grid.wmf", {0, 0, 96, 72}, true},
      {DataPath("black.ico"), {0, 0, 500, 500}, false},
      {DataPath("make_merge_records.py"), {0, 0, 500, 500}, false},
      {DataPath("no such picture.png"), {0, 0, 500, 500}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CMergeImageObj p({300, 300, 800, 800});
    p.m_nFixPosition = 1;
    EXPECT_TRUE(p.LoadImageFile(c.path));
    EXPECT_EQ(p.m_rcBase, c.base);
    EXPECT_EQ(p.m_rcPosition, c.base);
    EXPECT_EQ(p.m_rcTrackBase, c.base);
    EXPECT_EQ(p.m_ptCenter, (plat::Point{c.base.right / 2, c.base.bottom / 2}));
    EXPECT_EQ(p.m_nFixPosition, 0);
    EXPECT_EQ(!p.m_pictureBytes.empty(), c.picture);
    if (c.picture) {
      EXPECT_EQ(p.m_pictureBytes, FileBytes(c.path));
    }
  }
}

// Each record's file goes into the frame the object has; a record whose field is missing keeps
// the picture; a dropped link finds nothing.
TEST_F(MergeImage, RecordsReplaceThePictureInTheFrame) {
  view_.rows = {{plat::FromUtf8(DataPath("halves.png"))},
                {plat::FromUtf8(PictureData("photo.jpg"))},
                {u"/no/such/file.png"},
                {u""}};
  auto* p = static_cast<CMergeImageObj*>(doc_.AddObject(std::make_unique<CMergeImageObj>(Rect{0, 0, 500, 500})));
  p->m_strFieldName = u"Picture";
  doc_.m_recordRow = 1;
  ASSERT_TRUE(p->LoadImageFile(DataPath("halves.png")));
  p->m_rcBase = p->m_rcPosition = {100, 100, 300, 200};
  EXPECT_TRUE(p->HasLinkedField());

  doc_.m_recordRow = 2;
  EXPECT_EQ(p->ApplyLinkData(), 0);
  EXPECT_EQ(p->m_pictureBytes, FileBytes(PictureData("photo.jpg")));
  EXPECT_EQ(p->m_nImageWidth, 640);
  EXPECT_EQ(p->m_rcBase, (Rect{100, 100, 300, 200})) << "the frame stays";
  EXPECT_GT(view_.updates, 0);

  doc_.m_recordRow = 3;
  p->ApplyLinkData();
  EXPECT_TRUE(p->m_pictureBytes.empty()) << "a missing file leaves no picture";
  EXPECT_EQ(p->m_nImageWidth, 640);
  EXPECT_TRUE(p->HasLinkedField());
  doc_.m_recordRow = 4;
  EXPECT_FALSE(p->HasLinkedField()) << "an empty value";

  doc_.m_recordRow = 1;
  p->ApplyLinkData();
  ASSERT_FALSE(p->m_pictureBytes.empty());
  p->m_strFieldName = u"Other";
  doc_.m_recordRow = 2;
  p->ApplyLinkData();
  EXPECT_EQ(p->m_pictureBytes, ReadData("halves.png")) << "a field that is not found keeps the picture";

  p->m_strFieldName = u"Picture";
  p->DisconnectLink();
  EXPECT_EQ(p->m_strFieldName, u"---(No connected)---");
  EXPECT_FALSE(p->HasLinkedField());
  EXPECT_FALSE(doc_.HasLinkedObjects());
  p->ApplyLinkData();
  EXPECT_EQ(p->m_pictureBytes, ReadData("halves.png"));
}

TEST_F(MergeImage, ARecordNamingNoPictureFileIsRefusedAtOnceAndToldOnce) {
  std::vector<std::u16string> told;
  theApp().m_messageText = [&](std::uint32_t, std::u16string text, unsigned) {
    told.push_back(std::move(text));
    return plat::IDOK;
  };
  const std::vector<plat::testing::HostileFile> files = plat::testing::MakeHostileFiles(dir_, ".png");
  // Each name twice in a row, then a picture, then the first again.
  view_.rows.clear();
  for (const auto& file : files) {
    view_.rows.push_back({plat::FromFileSystemPath(file.path)});
    view_.rows.push_back({plat::FromFileSystemPath(file.path)});
  }
  view_.rows.push_back({plat::FromUtf8(DataPath("halves.png"))});
  view_.rows.push_back({plat::FromFileSystemPath(files[0].path)});
  auto* p = static_cast<CMergeImageObj*>(doc_.AddObject(std::make_unique<CMergeImageObj>(Rect{0, 0, 500, 500})));
  p->m_strFieldName = u"Picture";
  std::vector<std::filesystem::path> expected;  // the names told, in turn
  for (std::size_t row = 0; row < view_.rows.size(); ++row) {
    const plat::testing::HostileFile& file = files[row < 2 * files.size() ? row / 2 : 0];
    SCOPED_TRACE(row);
    doc_.m_recordRow = int(row) + 1;
    {
      const plat::testing::HangGuard guard(file.what, file.release);
      p->ApplyLinkData();
    }
    if (row == 2 * files.size()) {
      EXPECT_FALSE(p->m_pictureBytes.empty());
      continue;
    }
    EXPECT_TRUE(p->m_pictureBytes.empty());
    if (row % 2 == 0 || row > 2 * files.size()) expected.push_back(file.path);
  }
  theApp().m_messageText = nullptr;
  ASSERT_EQ(told.size(), expected.size());
  for (std::size_t i = 0; i < told.size(); ++i) {
    // The name, then why.
    const std::u16string head = u"The picture file cannot be read.\n" + plat::FromFileSystemPath(expected[i]) + u"\n";
    EXPECT_EQ(told[i].rfind(head, 0), 0u) << plat::ToUtf8(told[i]);
    EXPECT_GT(told[i].size(), head.size());
  }
  EXPECT_EQ(doc_.GetObjects().size(), 1u) << "the label keeps its object";
}

// The 40 x 10 picture in a square frame fills its width and sits at the top, middle or bottom;
// in a wide frame it fills the height and sits left, centred or right.
TEST_F(MergeImage, FitsInProportionAndAligns) {
  struct Case {
    Rect frame;
    int align;
    Rect black;  // where the picture's black half lands
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, 0, {0, 0, 50, 25}},      {{0, 0, 100, 100}, 1, {0, 38, 50, 63}},
      {{0, 0, 100, 100}, 2, {0, 75, 50, 100}},    {{0, 0, 200, 20}, 0, {0, 0, 40, 20}},
      {{0, 0, 200, 20}, 1, {60, 0, 100, 20}},     {{0, 0, 200, 20}, 2, {120, 0, 160, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " frame width " << c.frame.right);
    auto p = Halves(c.frame, c.align);
    plat::Dc dc = Render(*p, 220, 120);
    const Rect& b = c.black;
    EXPECT_EQ(dc.GetPixel(b.left + 1, b.top + 1), kBlack);
    EXPECT_EQ(dc.GetPixel(b.right - 2, b.bottom - 2), kBlack);
    EXPECT_EQ(dc.GetPixel(b.right + 1, b.top + 1), kWhite) << "the white half follows";
    // Outside the fitted picture the page shows.
    if (b.top > 2) {
      EXPECT_EQ(dc.GetPixel(b.left + 1, b.top - 3), kRed);
    }
    if (b.left > 2) {
      EXPECT_EQ(dc.GetPixel(b.left - 3, b.top + 1), kRed);
    }
  }
}

// A quarter turn turns the fitted picture about the frame's centre: the top band of the square
// frame becomes its right band, the picture's left (black) half on top.
TEST_F(MergeImage, QuarterTurnsTurnAboutTheFrameCentre) {
  auto p = Halves({0, 0, 100, 100}, 0, 1);
  plat::Dc dc = Render(*p, 120, 120);
  EXPECT_EQ(dc.GetPixel(80, 10), kBlack);
  EXPECT_EQ(dc.GetPixel(80, 90), kWhite);
  EXPECT_EQ(dc.GetPixel(10, 10), kRed);
  EXPECT_EQ(dc.GetPixel(70, 10), kRed);
}

// Without a picture the frame shows "Invalid" and its outline, on screen and in print; cut-only
// draws nothing; a white ink prints the opaque pixels white.
TEST_F(MergeImage, InvalidLabelCutModeAndWhiteSilhouette) {
  CMergeImageObj p({0, 0, 500, 500});
  ASSERT_TRUE(p.LoadImageFile(DataPath("no such picture.png")));
  p.m_nOutputMode = 1;
  for (bool printing : {false, true}) {
    SCOPED_TRACE(printing);
    plat::Dc dc = Render(p, 520, 520, printing);
    int changed = 0;
    for (int y = 230; y < 270; ++y)
      for (int x = 150; x < 350; ++x) changed += dc.GetPixel(x, y) != kRed;
    EXPECT_GT(changed, 50) << "the word";
    int outline = 0;
    for (int x = 100; x < 400; ++x) outline += dc.GetPixel(x, 0) != kRed;
    EXPECT_GT(outline, 50) << "the dotted outline";
  }
  p.m_nOutputMode = 2;
  plat::Dc cut = Render(p, 520, 520);
  EXPECT_EQ(cut.GetPixel(250, 250), kRed);
  for (int x = 240; x < 260; ++x) EXPECT_EQ(cut.GetPixel(x, 0), kRed);

  auto white = Halves({0, 0, 100, 100}, 0);
  // The colour of index 0 is white while a label prints (the document sets it for the pass).
  theApp().m_colorTable[0] = RGB(255, 255, 255);
  white->m_nColorIndex = 0;
  plat::Dc printed = Render(*white, 120, 120, true);
  EXPECT_EQ(printed.GetPixel(10, 10), kWhite) << "the black half prints white";
  EXPECT_EQ(printed.GetPixel(10, 40), kRed);
}

TEST_F(MergeImage, CopiesKeepPictureAndLinkAndTheColourStays) {
  auto p = Halves({10, 10, 110, 60}, 1, 2);
  p->m_strFieldName = u"Picture";
  p->m_strReserved = u"kept";
  const auto copy = p->CloneForUndo();
  const auto* c = dynamic_cast<const CMergeImageObj*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_pictureBytes, p->m_pictureBytes);
  EXPECT_EQ(c->m_nAlign, 1);
  EXPECT_EQ(c->m_nQuarterTurns, 2);
  EXPECT_EQ(c->m_nImageWidth, 40);
  EXPECT_EQ(c->m_strFieldName, u"Picture");
  EXPECT_EQ(c->m_strReserved, u"kept");
  EXPECT_FALSE(p->SetColorIndex(3));
  EXPECT_EQ(p->m_nColorIndex, 1);
  EXPECT_TRUE(IsObjectKind(p.get(), ObjectKind::MergeImage));
  EXPECT_FALSE(IsObjectKind(p.get(), ObjectKind::ImageObj)) << "a linked image is no picture to the document";
  EXPECT_TRUE(p->Rotate90(p->m_rcPosition));
  EXPECT_EQ(p->m_nQuarterTurns, 3);
}

}  // namespace
