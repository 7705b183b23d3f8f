// The picture: loading picture files of several formats, its record (the file's bytes kept bit
// for bit, short bytes read as far as they go, damaged fixed fields refused), drawing against
// the pixels Pillow decodes from the same files (turned, transparent pixels left out, the white
// silhouette, nothing in cut mode), the resize handles and a label saved and opened with it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/draw_image_obj.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/recording_backend.h"
#include "platform/system/tests/processor_time.h"

namespace {

// A model with process colours and one without.
ModelFlags CmykModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}
[[maybe_unused]] ModelFlags OtherModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (!IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

std::string DataPath(const std::string& name) { return std::string(TAVIK_TEST_DATA) + "/" + name; }

// Pillow's reading of a picture file: its size and 0xAARRGGBB pixels, top row first.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t At(int x, int y) const { return argb[std::size_t(y * width + x)]; }
};
Decoded AskPillow(const std::string& file) {
  Decoded d;
  const std::string command = "/usr/bin/python3 " + DataPath("pixels.py") + " " + file;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  std::istringstream in(out);
  in >> d.width >> d.height;
  std::string rgba;
  while (in >> rgba) {
    const std::uint32_t v = std::uint32_t(std::stoul(rgba, nullptr, 16));
    d.argb.push_back((v & 0xFF) << 24 | v >> 8);
  }
  return d;
}

class Picture : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("picture_");
    RegisterImageObjTraits();
    g_nPrintKind = 0;
  }
  // The picture drawn one document unit a pixel on a red page (screen or printer).
  static plat::Dc Render(CDrawImageObj& p, int width, int height, bool printing = false) {
    plat::Dc dc = plat::Dc::CreateRaster(width, height);
    if (printing) {
      plat::DeviceCaps caps = dc.Caps();
      caps.technology = plat::DT_RASPRINTER;
      dc.SetDeviceCaps(caps);
    }
    dc.FillSolidRect(Rect{0, 0, width, height}, RGB(255, 0, 0));
    p.Draw(dc);
    return dc;
  }
  static std::unique_ptr<CDrawImageObj> Load(const std::string& name) {
    auto p = std::make_unique<CDrawImageObj>(Rect{0, 0, 100, 100});
    EXPECT_EQ(p->LoadImageFile(DataPath(name)), 1);
    p->m_nOutputMode = 1;  // as a print label's document gives it
    return p;
  }
};

plat::ColorRef ColorOf(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A pixel is a document unit: each file gives an object of its size at the origin, with the CMYK
// flag of a process-colour model; the kept bytes are the file's.
TEST_F(Picture, LoadingSizesTheObjectToThePicture) {
  for (const char* name : {"photo.jpg", "marker.png", "stripes.gif"}) {
    SCOPED_TRACE(name);
    const Decoded d = AskPillow(DataPath(name));
    auto p = Load(name);
    EXPECT_EQ(p->m_rcBase, (Rect{0, 0, d.width, d.height}));
    EXPECT_EQ(p->m_rcPosition, p->m_rcBase);
    EXPECT_EQ(p->m_pictureBytes, ReadData(name));
    EXPECT_EQ(p->m_bCmykPrint, 0);
    EXPECT_EQ(p->LoadImageFile(DataPath(name)), 0) << "a picture is loaded once";
  }
  theApp().m_modelFlags = CmykModel();
  ASSERT_TRUE(IsCmykModel(theApp().m_modelFlags));
  EXPECT_EQ(Load("photo.jpg")->m_bCmykPrint, 1);

  CDrawImageObj missing({0, 0, 100, 100});
  EXPECT_EQ(missing.LoadImageFile(DataPath("no such picture.png")), 0);
  EXPECT_EQ(missing.m_rcBase, (Rect{0, 0, 100, 100}));
  // Bytes no reader knows are kept; the object becomes one unit at the origin and draws nothing.
  auto script = Load("pixels.py");
  EXPECT_EQ(script->m_rcBase, (Rect{0, 0, 1, 1}));
  EXPECT_FALSE(script->m_pictureBytes.empty());
  plat::Dc dc = Render(*script, 4, 4);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST_F(Picture, RecordKeepsTheBytesAndReadsShortOnesAsFarAsTheyGo) {
  const auto bytes = ReadData("image_obj_2300.bin");
  CDrawImageObj p;
  EXPECT_EQ(Read(p, bytes, 2300), bytes.size());
  EXPECT_EQ(p.m_bCmykPrint, 1);
  EXPECT_EQ(p.m_nQuarterTurns, 1);
  EXPECT_EQ(p.m_pictureBytes, ReadData("marker.png"));
  EXPECT_EQ(Write(p), bytes);

  const auto shortBytes = ReadData("image_obj_short_bytes.bin");
  CDrawImageObj cut;
  EXPECT_EQ(Read(cut, shortBytes, 2300), shortBytes.size());
  const auto png = ReadData("marker.png");
  EXPECT_EQ(cut.m_pictureBytes, std::vector<std::uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)));

  CDrawImageObj damaged;
  try {
    Read(damaged, ReadData("damaged_image_obj_fields.bin"), 2300);
    ADD_FAILURE() << "a record ending in its fixed fields was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

// Drawn on screen, every pixel lands where Pillow reads it, turned clockwise by the quarter
// turns; transparent pixels leave the page as it was.
TEST_F(Picture, DrawsTheDecodedPixelsTurnedAndLeavesTransparentOnesOut) {
  const Decoded d = AskPillow(DataPath("marker.png"));
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    auto p = Load("marker.png");
    p->m_nQuarterTurns = q;
    p->SetPosition(10, 10, 10 + d.width, 10 + d.height);
    plat::Dc dc = Render(*p, 40, 40);
    const Point c{10 + d.width / 2, 10 + d.height / 2};
    const int tw = q % 2 ? d.height : d.width, th = q % 2 ? d.width : d.height;
    const int left = c.x - tw / 2, top = c.y - th / 2;
    int differ = 0;
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        int tx = x, ty = y;
        if (q == 1) tx = d.height - 1 - y, ty = x;
        else if (q == 2) tx = d.width - 1 - x, ty = d.height - 1 - y;
        else if (q == 3) tx = y, ty = d.width - 1 - x;
        const std::uint32_t want = d.At(x, y);
        const plat::ColorRef expected = (want >> 24) == 0 ? RGB(255, 0, 0) : ColorOf(want);
        differ += dc.GetPixel(left + tx, top + ty) != expected;
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// A printer's page keeps what is drawn on it until the page ends: a picture's pixels are kept
// once, a picture with transparent pixels in runs of its drawn pixels (not the whole picture
// again for every run), and the page plays back as the picture.
TEST_F(Picture, APrintedPageKeepsThePicturesPixelsOnce) {
  const Decoded d = AskPillow(DataPath("marker.png"));
  for (const char* name : {"marker.png", "photo.jpg"}) {
    SCOPED_TRACE(name);
    auto p = Load(name);
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(64, 64);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc page = plat::Dc::CreateRecording(caps);
    p->Draw(page);
    const auto& items = static_cast<const plat::RecordingBackend&>(page.Backend()).Items();
    ASSERT_FALSE(items.empty());
    std::size_t kept = 0;
    for (const plat::DisplayItem& item : items) kept += std::size_t(item.source.Width()) * std::size_t(item.source.Height());
    const std::size_t pixels = std::size_t(p->m_rcBase.Width()) * std::size_t(p->m_rcBase.Height());
    EXPECT_LE(kept, pixels);
  }
  // An opaque photograph the object keeps for the screen is the page's as it is, not a copy.
  {
    auto photo = Load("photo.jpg");
    const KeptPicture* decoded = photo->DecodedPicture();
    ASSERT_TRUE(decoded != nullptr && decoded->opaquePixels.IsFrozen());
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(64, 64);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc page = plat::Dc::CreateRecording(caps);
    photo->Draw(page);
    const auto& items = static_cast<const plat::RecordingBackend&>(page.Backend()).Items();
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(items.back().source.SameAs(decoded->opaquePixels));
    EXPECT_EQ(decoded->Copy().argb, plat::DecodePicture(photo->m_pictureBytes)->argb);
  }
  // Played back on a red page: the drawn pixels, and red where the picture is transparent.
  auto p = Load("marker.png");
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(20, 20);
  caps.technology = plat::DT_RASPRINTER;
  plat::Dc page = plat::Dc::CreateRecording(caps);
  p->Draw(page);
  plat::Dc raster = plat::Dc::CreateRaster(20, 20);
  raster.FillSolidRect(Rect{0, 0, 20, 20}, RGB(255, 0, 0));
  plat::RecordingBackend::Play(static_cast<const plat::RecordingBackend&>(page.Backend()).Items(), raster.Backend());
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x)
      EXPECT_EQ(raster.GetPixel(x, y), (d.At(x, y) >> 24) == 0 ? RGB(255, 0, 0) : ColorOf(d.At(x, y))) << x << "," << y;
}

// Printing in a white ink gives the white silhouette of the opaque pixels; cut mode draws
// nothing; the colour index changes through the dialog only.
TEST_F(Picture, WhiteSilhouetteCutModeAndColour) {
  const Decoded d = AskPillow(DataPath("marker.png"));
  auto p = Load("marker.png");
  // The colour of index 0 is white while a label prints (the document sets it for the pass).
  const int white = 0;
  theApp().m_colorTable[0] = RGB(255, 255, 255);
  p->m_nColorIndex = white;
  plat::Dc dc = Render(*p, 20, 20, true);
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      EXPECT_EQ(dc.GetPixel(x, y), (d.At(x, y) >> 24) ? RGB(255, 255, 255) : RGB(255, 0, 0)) << x << "," << y;
    }
  }
  p->m_nOutputMode = 2;
  plat::Dc cut = Render(*p, 20, 20);
  EXPECT_EQ(cut.GetPixel(0, 1), RGB(255, 0, 0));
  EXPECT_FALSE(p->SetColorIndex(5));
  EXPECT_EQ(p->m_nColorIndex, white);
}

// Handle 5 of an unturned 200 x 100 picture dragged with Shift keeps the proportions; turning by
// a quarter counts the turns and exchanges the position's sides.
TEST_F(Picture, HandlesAndQuarterTurns) {
  CDrawImageObj p({0, 0, 200, 100});
  EXPECT_EQ(p.GetHandleCount(), 8);
  p.MoveHandleTo(5, 300, 140, nullptr, 4);
  EXPECT_EQ(p.m_rcTrackBase, (Rect{0, 0, 300, 150}));
  const Rect bounds = p.m_rcPosition;
  p.Rotate90(bounds);
  EXPECT_EQ(p.m_nQuarterTurns, 1);
  EXPECT_EQ(p.m_rcPosition.Normalized().Width(), 100);
  EXPECT_EQ(p.m_rcPosition.Normalized().Height(), 200);
  for (int i = 0; i < 3; ++i) p.Rotate90(p.m_rcPosition);
  EXPECT_EQ(p.m_nQuarterTurns, 0);
}

// A label with a picture goes to disk and back: the bytes bit for bit, the flags and the
// rectangle kept, and the opened label shows as changed.
TEST_F(Picture, SavedAndOpenedWithTheLabel) {
  CTavikDoc doc;
  auto p = Load("photo.jpg");
  p->m_nQuarterTurns = 3;
  p->m_bCmykPrint = 1;
  p->PlacePicture(640, 480);
  CDrawImageObj* kept = static_cast<CDrawImageObj*>(doc.AddObject(std::move(p)));
  const auto path = std::filesystem::path(testing::TempDir()) / ("picture_" + std::to_string(::getpid()) + ".lpb");
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  auto* opened = dynamic_cast<CDrawImageObj*>(back.m_objects.front().get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->m_pictureBytes, ReadData("photo.jpg"));
  EXPECT_EQ(opened->m_nQuarterTurns, 3);
  EXPECT_EQ(opened->m_bCmykPrint, 1);
  EXPECT_EQ(opened->m_rcBase, kept->m_rcBase);
  EXPECT_EQ(opened->m_rcPosition.Normalized().Width(), 480);
  EXPECT_TRUE(back.IsModified());

  // The same file cut after the whole picture, before its end: refused, and the open label
  // keeps its objects and stays unmodified though a picture was read on the way.
  {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    bytes.resize(bytes.size() - 2);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  CTavikDoc open;
  open.SetTitle(u"Open");
  open.AddObject(std::make_unique<CDrawImageObj>(Rect{1, 2, 3, 4}));
  open.SetModifiedFlag(false);
  EXPECT_THROW(open.LoadFromFile(path), plat::ArchiveException);
  std::filesystem::remove(path);
  EXPECT_FALSE(open.IsModified());
  EXPECT_EQ(open.GetTitle(), u"Open");
  ASSERT_EQ(open.m_objects.size(), 1u);
  EXPECT_EQ(open.m_objects.front()->m_rcBase, (Rect{1, 2, 3, 4}));
}

// The decoded picture is kept: painted again, copied for undo, it is the same one; bytes that
// change (read from a label, loaded, cleared) are decoded again.
TEST_F(Picture, KeepsItsDecodingUntilTheBytesChange) {
  auto p = Load("marker.png");
  const KeptPicture* first = p->DecodedPicture();
  ASSERT_NE(first, nullptr);
  Render(*p, 40, 40);
  Render(*p, 40, 40, true);
  EXPECT_EQ(p->DecodedPicture(), first);
  const std::unique_ptr<CFrame> undo = p->CloneForUndo();
  EXPECT_EQ(static_cast<CDrawImageObj&>(*undo).DecodedPicture(), first);

  p->m_pictureBytes = ReadData("photo.jpg");
  const KeptPicture* photo = p->DecodedPicture();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width, 640);
  EXPECT_EQ(static_cast<CDrawImageObj&>(*undo).DecodedPicture(), first) << "the copy keeps its own picture";
  p->m_pictureBytes.clear();
  EXPECT_EQ(p->DecodedPicture(), nullptr);
}


// A 104-byte metafile whose one rectangle would take minutes to play: loaded, saved with a label,
// opened again and painted a few times, drawing nothing of it, in a small part of the processor
// time a play of it would take.
TEST_F(Picture, AMetafileTooCostlyToPlayOpensAndPaintsAtOnce) {
  const double start = plat::testing::ThreadProcessorSeconds();
  CTavikDoc doc;
  auto p = std::make_unique<CDrawImageObj>(Rect{0, 0, 100, 100});
  ASSERT_EQ(p->LoadImageFile(std::string(TAVIK_SOURCE_DIR) + "/platform/gdi/fuzz/metafile_corpus/wide_pen_rectangle.wmf"), 1);
  p->m_nOutputMode = 1;
  EXPECT_EQ(p->m_pictureBytes.size(), 104u);
  EXPECT_EQ(p->DecodedPicture(), nullptr);
  p->SetPosition(0, 0, 30, 30);
  doc.AddObject(std::move(p));
  const auto path = std::filesystem::path(testing::TempDir()) / ("picture_wmf_" + std::to_string(::getpid()) + ".lpb");
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  auto* opened = dynamic_cast<CDrawImageObj*>(back.m_objects.front().get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->m_pictureBytes.size(), 104u);
  for (int paint = 0; paint < 3; ++paint) {
    plat::Dc dc = Render(*opened, 40, 40);
    EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 0, 0));
  }
  EXPECT_LT(plat::testing::ThreadProcessorSeconds() - start, 5.0);
}

}  // namespace
