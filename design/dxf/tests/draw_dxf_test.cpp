// The DXF drawing object itself: its label-file record byte by byte, what it draws on the screen
// and the printer for each output mode, its silhouette, its copies, its attributes and a resize
// of an object without width.

#include <gtest/gtest.h>

#include <cstring>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/dxf/draw_dxf.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Archive;
using plat::Rect;

class DrawDxf : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("draw_dxf_");
    theApp().ResetScreenColors(RGB(255, 255, 255));
    g_nPrintKind = 0;
    g_nPrintPass = 1;
  }
  void TearDown() override { g_nPrintPass = 1; }

  // A closed triangle with a pen of 5 and the DASHED code on its first point.
  static void Triangle(CDrawDxf& d) {
    d.m_path = {{0.0, 0.0, 6, 5, 0, 0, 1}, {1.0, 0.0, 2, 0, 0, 0, 0}, {0.5, 1.0, 3, 0, 0, 0, 0}};
  }
  static std::vector<std::uint8_t> Write(CFrame& f) {
    plat::MemoryFile file;
    Archive ar(file, Archive::Mode::store);
    f.Serialize(ar);
    return file.Detach();
  }
  // Reads one record as a document of `versionCode`; the bytes left unread.
  static std::size_t Read(CFrame& f, const std::vector<std::uint8_t>& bytes, int versionCode) {
    CTavikDoc doc;
    doc.m_versionCode = versionCode;
    doc.m_extendedRecords = true;
    plat::MemoryFile file(bytes);
    Archive ar(file, Archive::Mode::load);
    ar.SetDocument(&doc);
    f.Serialize(ar);
    f.m_pDocument = nullptr;
    return bytes.size() - std::size_t(file.Position());
  }
  static std::vector<plat::DisplayItem> Drawn(CFrame& f, bool printer) {
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(800, 800);
    if (printer) caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    f.Draw(dc);
    return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
  }
};

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
double F64(const std::uint8_t* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}

// After the frame's record: the count, 40 bytes a point with its reserved bytes 0, the fill flag
// and the CMYK byte, which a file older than version code 1000 does not hold.
TEST_F(DrawDxf, RecordHoldsThePathPointByPoint) {
  CDrawDxfArc arc(Rect{100, 200, 400, 350});
  Triangle(arc);
  arc.m_bFill = 1;
  arc.m_bCmykPrint = 1;
  CFrame plain(Rect{100, 200, 400, 350});
  const std::size_t frameBytes = Write(plain).size();
  const std::vector<std::uint8_t> bytes = Write(arc);
  ASSERT_EQ(bytes.size(), frameBytes + 4 + 3 * kDxfPathPointSize + 4 + 1);
  const std::uint8_t* p = bytes.data() + frameBytes;
  EXPECT_EQ(U32(p), 3u);
  const std::uint8_t* first = p + 4;
  EXPECT_EQ(F64(first), 0.0);
  EXPECT_EQ(F64(first + 40 + 0), 1.0);
  EXPECT_EQ(F64(first + 80 + 8), 1.0);
  EXPECT_EQ(first[16], 6);
  EXPECT_EQ(first[80 + 16], 3);
  EXPECT_EQ(first[17] | first[18] | first[19], 0);
  EXPECT_EQ(U32(first + 20), 5u);   // pen width
  EXPECT_EQ(U32(first + 32), 1u);   // line-type code
  EXPECT_EQ(U32(first + 36), 0u);
  EXPECT_EQ(U32(p + 4 + 120), 1u);  // fill flag
  EXPECT_EQ(bytes.back(), 1);       // CMYK

  CDrawDxfArc current, v1000, old;
  EXPECT_EQ(Read(current, bytes, CTavikDoc::kCurrentVersionCode), 0u);
  ASSERT_EQ(current.GetPathCount(), 3);
  EXPECT_EQ(current.m_path[2].y, 1.0);
  EXPECT_EQ(current.m_path[0].penWidth, 5u);
  EXPECT_EQ(current.m_path[0].lineType, 1u);
  EXPECT_EQ(current.m_bFill, 1);
  EXPECT_EQ(current.m_bCmykPrint, 1);
  // The frame record of a file older than version code 2000 has no last field: the CMYK byte is
  // read from version code 1000 on.
  std::vector<std::uint8_t> older(bytes.begin(), bytes.begin() + std::ptrdiff_t(frameBytes) - 4);
  older.insert(older.end(), bytes.begin() + std::ptrdiff_t(frameBytes), bytes.end());
  EXPECT_EQ(Read(v1000, older, 1000), 0u);
  EXPECT_EQ(v1000.m_bCmykPrint, 1);
  old.m_bCmykPrint = 1;
  EXPECT_EQ(Read(old, older, 999), 1u) << "the CMYK byte is left unread";
  EXPECT_EQ(old.m_bCmykPrint, 0);
  EXPECT_EQ(old.GetPathCount(), 3);

  // A count that promises more points than the record holds: refused, nothing allocated for it.
  std::vector<std::uint8_t> lying = bytes;
  lying[frameBytes + 3] = 0x7F;
  CDrawDxfArc refused;
  EXPECT_THROW(Read(refused, lying, CTavikDoc::kCurrentVersionCode), plat::ArchiveException);
}

// Output mode 2 draws nothing; on the screen an outline takes its first point's pen and a filled
// one a hair line; the printer draws a hair line in the object's colour; in a print job's cut
// pass the outline is black with the cut pen.
TEST_F(DrawDxf, PenAndFillByOutputModeAndDevice) {
  const COLORREF ink = theApp().GetColorRgb(2);
  ASSERT_NE(ink, RGB(0, 0, 0));
  CDrawDxf d(Rect{100, 100, 500, 400});
  Triangle(d);
  d.SetDxfAttributes(0, 10, 2, 2, 1.0);
  EXPECT_TRUE(Drawn(d, false).empty());
  EXPECT_TRUE(Drawn(d, true).empty());

  d.m_nOutputMode = 1;
  struct Case {
    const char* what;
    bool printer;
    int fill;
    int printPass;
    bool filled;
    int penWidth;  // -1: the cut pen's, whatever it is
    COLORREF color;
  } cases[] = {
      {"screen outline", false, 0, 1, false, 5, ink},
      {"screen filled", false, 1, 1, true, 0, ink},
      {"printed outline", true, 0, 1, false, 0, ink},
      {"printed filled", true, 1, 1, true, 0, ink},
      {"cut pass", true, 1, 2, false, -1, RGB(0, 0, 0)},
  };
  using Kind = plat::DisplayItem::Kind;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.m_bFill = c.fill;
    g_nPrintPass = std::int16_t(c.printPass);
    const std::vector<plat::DisplayItem> items = Drawn(d, c.printer);
    // A filled figure is one path; an outline is stroked side by side.
    ASSERT_FALSE(items.empty());
    if (c.filled) {
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].kind, Kind::StrokeAndFillPath);
      EXPECT_EQ(items[0].attrs.brush.color, ink);
    }
    for (const plat::DisplayItem& item : items) {
      if (!c.filled) {
        EXPECT_TRUE(item.kind == Kind::LineTo || item.kind == Kind::StrokePath);
      }
      EXPECT_EQ(item.attrs.pen.color, c.color);
      if (c.penWidth >= 0) {
        EXPECT_EQ(item.attrs.pen.width, c.penWidth);
      }
    }
  }
}

// The silhouette is solid whatever the fill flag: white for a printed object of colour 0, black
// otherwise, shifted by the offset asked for.
TEST_F(DrawDxf, SilhouetteIsSolidAndShifted) {
  CDrawDxf d(Rect{100, 100, 500, 400});
  Triangle(d);
  d.m_nOutputMode = 1;
  for (const auto& [color, expected] : {std::pair{0, RGB(255, 255, 255)}, std::pair{2, RGB(0, 0, 0)}}) {
    d.m_nColorIndex = color;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(800, 800));
    d.DrawSilhouette(dc, 40, 30, 0, 0, 0);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, plat::DisplayItem::Kind::StrokeAndFillPath);
    EXPECT_EQ(items[0].attrs.brush.color, expected);
    EXPECT_EQ(items[0].attrs.pen.color, expected);
  }
}

// A copy is of the same class with the same path and draws the same outline; the colours of
// process printing switch the CMYK flag on, the others leave it.
TEST_F(DrawDxf, CopiesAndAttributes) {
  CDrawDxfArc arc(Rect{100, 100, 500, 400});
  Triangle(arc);
  arc.SetDxfAttributes(0, 10, 3, 1, 1.0);
  std::unique_ptr<CFrame> copy(arc.Clone(nullptr));
  ASSERT_NE(dynamic_cast<CDrawDxfArc*>(copy.get()), nullptr);
  const auto& c = static_cast<CDrawDxfArc&>(*copy);
  ASSERT_EQ(c.GetPathCount(), 3);
  EXPECT_EQ(c.m_path[1].x, 1.0);
  EXPECT_EQ(c.m_path[0].penWidth, 5u);
  const auto original = Drawn(arc, false), copied = Drawn(*copy, false);
  ASSERT_FALSE(original.empty());
  ASSERT_EQ(copied.size(), original.size());
  for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i].path.points, original[i].path.points);

  CDrawDxf d(Rect{0, 0, 10, 10});
  d.SetDxfAttributes(0, 10, 10, 1, 1.0);
  EXPECT_EQ(d.IsCmykPrint(), 0);
  d.SetDxfAttributes(0, 10, 11, 1, 1.0);
  EXPECT_EQ(d.IsCmykPrint(), 1);
  d.SetDxfAttributes(0, 10, 27, 1, 1.0);
  EXPECT_EQ(d.IsCmykPrint(), 1) << "kept";
  EXPECT_EQ(d.GetHandleCount(), 9);
  EXPECT_EQ(d.CreateBorderingShape(), nullptr);
  EXPECT_EQ(d.CreateCutShape(), nullptr);
}

// An object without width keeps none when a corner handle is dragged with the aspect kept.
TEST_F(DrawDxf, ResizeOfAnObjectWithoutWidth) {
  CDrawDxf d(Rect{100, 100, 100, 300});
  d.m_path = {{0.0, 0.0, 6, 0, 0, 0, 0}, {0.0, 1.0, 2, 0, 0, 0, 0}};
  d.MoveHandleTo(1, 40, 20, nullptr, 4);
  EXPECT_EQ(d.m_rcTrackBase.Width(), 0);
  EXPECT_EQ(d.m_rcTrackBase.Height(), 280);
}

}  // namespace
