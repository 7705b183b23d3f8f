// The OLE object: its embedded item's compound file read as an independent reader reads it, the
// record of each file version against the fixtures (damaged records refused), drawing (the
// item's bitmap, its placeholder, the icon's white ground, the white rule when printing, nothing
// in cut mode), resizing that keeps the proportions, taking the item's extent, copies, and a
// label holding items opened and saved with every item's bytes unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "platform/ole/compound_file.h"
#include "design/ole/draw_ole_obj.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

namespace {

using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

constexpr std::size_t kPrefix = 12;  // the writing program's header before the compound file

std::string DataPath(const std::string& name) { return std::string(TAVIK_TEST_DATA) + "/" + name; }

// The stream as Python's olefile reads it out of the compound file, hex; empty when it fails.
std::string OlefileStream(const std::string& file, const std::string& stream) {
  const std::string command = "/usr/bin/python3 -c \"import olefile,sys; d=open(sys.argv[1],'rb').read()[" +
                              std::to_string(kPrefix) + ":]; print(olefile.OleFileIO(d).openstream(sys.argv[2]).read().hex())\" " +
                              file + " $(printf '" + stream + "')";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char two[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

class OleObject : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("ole_");
    RegisterOleObjTraits();
  }
  static std::unique_ptr<CDrawOleObj> WithItem(const std::string& itemFile, const Rect& r) {
    auto obj = std::make_unique<CDrawOleObj>(r);
    obj->m_pClientItem = std::make_unique<CTavikCntrItem>(ReadData(itemFile), obj.get());
    obj->m_nOutputMode = 1;
    return obj;
  }
  // Drawn a document unit a pixel on a red page, on the screen or a printer.
  static plat::Dc Render(CFrame& obj, int width, int height, bool printing = false) {
    plat::Dc dc = plat::Dc::CreateRaster(width, height);
    if (printing) {
      plat::DeviceCaps caps = dc.Caps();
      caps.technology = plat::DT_RASPRINTER;
      dc.SetDeviceCaps(caps);
    }
    dc.FillSolidRect(Rect{0, 0, width, height}, RGB(255, 0, 0));
    obj.Draw(dc);
    return dc;
  }
};

TEST_F(OleObject, StreamsAreReadAsAnIndependentReaderReadsThem) {
  for (const char* item : {"item_bitmap.bin", "item_metafile.bin"}) {
    const std::vector<std::uint8_t> bytes = ReadData(item);
    const std::span<const std::uint8_t> file(bytes.data() + kPrefix, bytes.size() - kPrefix);
    for (const auto& [name, escaped] : {std::pair{std::u16string(u"\x01" u"CompObj"), std::string("\\001CompObj")},
                                        std::pair{std::u16string(u"\x02" u"OlePres000"), std::string("\\002OlePres000")}}) {
      SCOPED_TRACE(item + escaped);
      const auto ours = plat::ReadCompoundStream(file, name);
      ASSERT_TRUE(ours.has_value());
      const std::string theirs = OlefileStream(DataPath(item), escaped);
      ASSERT_FALSE(theirs.empty());
      EXPECT_EQ(Hex(*ours), theirs);
    }
    EXPECT_FALSE(plat::ReadCompoundStream(file, u"Contents").has_value());
    // Cut inside the mini stream, or not a compound file at all.
    EXPECT_FALSE(plat::ReadCompoundStream(file.first(1600), u"\x02" u"OlePres000").has_value());
    EXPECT_FALSE(plat::ReadCompoundStream(bytes, u"\x02" u"OlePres000").has_value());
  }
}

// Every version's record: the extent, the item's bytes as stored, the CMYK byte from version
// 1000 on; the newest form written back byte for byte. Damaged records are refused.
TEST_F(OleObject, RecordsOfEveryVersionAndDamagedOnes) {
  struct Case {
    int code;
    const char* file;
    int cmyk;
  } cases[] = {{6, "ole_6.bin", 0}, {1000, "ole_1000.bin", 1}, {2300, "ole_2300.bin", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    CDrawOleObj obj;
    EXPECT_EQ(Read(obj, bytes, c.code), bytes.size());
    EXPECT_EQ(obj.m_extent.cx, 5000);
    EXPECT_EQ(obj.m_extent.cy, 2500);
    EXPECT_EQ(obj.m_bCmykPrint, c.cmyk);
    ASSERT_TRUE(obj.m_pClientItem);
    EXPECT_EQ(obj.m_pClientItem->m_pDrawObj, &obj);
    EXPECT_EQ(obj.m_pClientItem->Bytes(), ReadData("item_bitmap.bin"));
    EXPECT_EQ(obj.m_pClientItem->TypeName(), u"Bitmap Image");
    if (c.code == 2300) {
      EXPECT_EQ(Write(obj), bytes);
    }
  }
  for (const char* damaged : {"damaged_ole_extent.bin", "damaged_ole_count.bin", "damaged_ole_bytes.bin"}) {
    SCOPED_TRACE(damaged);
    CDrawOleObj obj;
    try {
      Read(obj, ReadData(damaged), 2300);
      ADD_FAILURE() << "read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
    }
  }
}

// The bitmap fills the object, a pixel of it 10 x 10 units; a picture that is not a bitmap shows
// the framed type name; an icon is laid on white (one unit beyond the right and bottom edges);
// printed in white the object is a white rectangle; in cut mode nothing is drawn.
TEST_F(OleObject, DrawsTheItemsBitmapOrItsPlaceholder) {
  auto obj = WithItem("item_bitmap.bin", Rect{0, 0, 40, 20});
  plat::Dc dc = Render(*obj, 50, 30);
  const std::pair<int, int> probes[] = {{5, 5}, {15, 5}, {25, 5}, {35, 5}, {5, 15}, {15, 15}, {25, 15}, {35, 15}};
  const plat::ColorRef expected[] = {RGB(255, 0, 0),     RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(0, 0, 0),
                                     RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_EQ(dc.GetPixel(probes[i].first, probes[i].second), expected[i]) << i;
  }
  EXPECT_EQ(dc.GetPixel(40, 20), RGB(255, 0, 0)) << "content: nothing beyond the rectangle";

  auto icon = WithItem("item_icon.bin", Rect{0, 0, 40, 20});
  EXPECT_EQ(Render(*icon, 50, 30).GetPixel(40, 20), RGB(255, 255, 255));

  auto sheet = WithItem("item_metafile.bin", Rect{0, 0, 200, 100});
  EXPECT_EQ(sheet->m_pClientItem->TypeName(), u"Worksheet");
  EXPECT_TRUE(sheet->m_pClientItem->PresentationDib().empty());
  plat::Dc placeholder = Render(*sheet, 220, 120);
  EXPECT_EQ(placeholder.GetPixel(0, 50), RGB(0, 0, 0)) << "the frame";
  EXPECT_EQ(placeholder.GetPixel(100, 99), RGB(0, 0, 0));
  int black = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 20; x < 180; ++x) black += placeholder.GetPixel(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 30) << "the type name";

  // The colour of index 0 is white while a label prints (the document sets it for the pass).
  theApp().m_colorTable[0] = RGB(255, 255, 255);
  obj->m_nColorIndex = 0;
  plat::Dc white = Render(*obj, 50, 30, true);
  EXPECT_EQ(white.GetPixel(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(white.GetPixel(40, 20), RGB(255, 255, 255));
  EXPECT_EQ(Render(*obj, 50, 30, false).GetPixel(5, 5), RGB(255, 0, 0)) << "the screen shows the picture";

  obj->m_nOutputMode = 2;
  EXPECT_EQ(Render(*obj, 50, 30).GetPixel(15, 5), RGB(255, 0, 0));
}

// A bitmap whose header does not describe whole rows within its bytes is not shown: the item
// shows its placeholder instead.
TEST_F(OleObject, ABitmapThatIsNotWholeIsNotShown) {
  const std::vector<std::uint8_t> good = ReadData("item_bitmap.bin");
  const std::uint8_t header[] = {40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0};
  const auto dib = std::search(good.begin(), good.end(), std::begin(header), std::end(header));
  ASSERT_NE(dib, good.end());
  const std::size_t at = std::size_t(dib - good.begin());
  ASSERT_FALSE(CTavikCntrItem(good, nullptr).PresentationDib().empty());
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  } cases[] = {{"a colour table past the end", 33, 1}, {"compressed", 16, 1}, {"16 bits", 14, 16},
               {"rows past the end", 8, 9}, {"no width", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    bytes[at + c.offset] = c.value;
    if (c.offset == 33) bytes[at + 32] = 1;  // 0x101 entries
    EXPECT_TRUE(CTavikCntrItem(bytes, nullptr).PresentationDib().empty());
  }
}

// Resizing keeps the base rectangle's proportions; side handles act as corners, the Ctrl flag
// grows about the centre.
TEST_F(OleObject, HandlesKeepTheProportions) {
  struct Case {
    Rect base;
    int handle, x, y;
    std::uint32_t flags;
    Rect expected;
  } cases[] = {
      {{0, 0, 200, 100}, 4, 300, 50, 0, {0, 0, 300, 150}},         // right side: bottom-right corner
      {{0, 0, 200, 100}, 5, 100, 100, 0, {0, 0, 200, 100}},        // height leads: 100 / 100 > 0.5
      {{0, 0, 200, 100}, 1, 100, 90, 0, {100, 50, 200, 100}},      // anchored at the bottom right
      {{0, 0, 200, 100}, 3, 0, 0, 0, {0, 100, 0, 100}},            // a zero side: both zero
      {{0, 0, 200, 100}, 5, 300, 100, 8, {-100, -50, 300, 150}},   // Ctrl: about the centre
      {{0, 0, 0, 100}, 5, 50, 300, 0, {0, 0, 0, 300}},             // no width: the height only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handle << " to " << c.x << "," << c.y);
    CDrawOleObj obj(c.base);
    obj.MoveHandleTo(c.handle, c.x, c.y, nullptr, c.flags);
    const Rect r = obj.m_rcTrackBase;
    EXPECT_EQ(r, c.expected);
  }
}

TEST_F(OleObject, TakesTheItemsExtent) {
  auto obj = WithItem("item_bitmap.bin", Rect{100, 200, 100, 200});
  // A new object takes the reported 5000 x 2500 HIMETRIC as 500 x 250 units.
  EXPECT_TRUE(obj->m_pClientItem->UpdateExtent());
  EXPECT_EQ(obj->m_rcBase, (Rect{100, 200, 600, 450}));
  EXPECT_FALSE(obj->m_pClientItem->UpdateExtent()) << "the same extent again";
  // A placed object scales: twice as wide.
  EXPECT_TRUE(obj->TakeExtent({10000, 2500}));
  EXPECT_EQ(obj->m_rcBase, (Rect{100, 200, 1100, 450}));
  obj->m_nFixPosition = 1;
  EXPECT_FALSE(obj->TakeExtent({5000, 5000}));
  EXPECT_EQ(obj->m_rcBase, (Rect{100, 200, 1100, 450}));
  // Beyond the coordinate range it is moved back in.
  CDrawOleObj far(Rect{31900, 31950, 31900, 31950});
  EXPECT_TRUE(far.TakeExtent({5000, 2500}));
  EXPECT_EQ(far.m_rcPosition, (Rect{31500, 31750, 32000, 32000}));
}

// Copies carry a copy of the item (its bytes, aspect and owner); the copy lives on its own.
TEST_F(OleObject, CopiesOwnTheirItems) {
  auto obj = WithItem("item_icon.bin", Rect{0, 0, 40, 20});
  obj->m_extent = {5000, 2500};
  obj->m_bCmykPrint = 1;
  std::unique_ptr<CFrame> copy = obj->CloneForUndo();
  auto* c = dynamic_cast<CDrawOleObj*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->m_pClientItem);
  EXPECT_NE(c->m_pClientItem.get(), obj->m_pClientItem.get());
  EXPECT_EQ(c->m_pClientItem->m_pDrawObj, c);
  EXPECT_EQ(c->m_pClientItem->Bytes(), obj->m_pClientItem->Bytes());
  EXPECT_EQ(c->m_pClientItem->m_nDrawAspect, CTavikCntrItem::DVASPECT_ICON);
  EXPECT_EQ(c->m_extent.cx, 5000);
  EXPECT_EQ(c->m_bCmykPrint, 1);
  obj.reset();
  EXPECT_EQ(Render(*c, 50, 30).GetPixel(5, 5), RGB(255, 0, 0));
  // The colour changes through the properties dialog only.
  EXPECT_FALSE(c->SetColorIndex(3));
}

// Inactive: opening the object says so and starts nothing.
TEST_F(OleObject, OpeningSaysTheItemCannotBeActivated) {
  auto obj = WithItem("item_bitmap.bin", Rect{0, 0, 40, 20});
  tavik_test::MessageBoxes boxes;
  obj->OnOpen(nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Inactive objects cannot be changed to active objects.");
}

// A label with two OLE objects and an item no object shows opens with every item, and saves
// them back with their bytes unchanged: each item's bytes once in the file, the objects'
// items listed again by reference.
TEST_F(OleObject, ALabelKeepsEveryItemsBytes) {
  const auto dir = PrepareTestApplication("ole_");
  CTavikDoc doc;
  doc.LoadFromFile(DataPath("ole_label.lpb"));
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  const char* expected[] = {"item_bitmap.bin", "item_metafile.bin"};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* obj = dynamic_cast<CDrawOleObj*>(doc.GetObjects()[i].get());
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(obj->m_pClientItem);
    EXPECT_EQ(obj->m_pClientItem->Bytes(), ReadData(expected[i]));
  }
  EXPECT_EQ(dynamic_cast<CDrawOleObj*>(doc.GetObjects()[0].get())->m_bCmykPrint, 1);
  ASSERT_EQ(doc.m_oleItems.size(), 1u);

  const auto path = dir / "saved.lpb";
  doc.SaveToFile(path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
  for (const char* item : {"item_bitmap.bin", "item_metafile.bin", "item_icon.bin"}) {
    const auto bytes = ReadData(item);
    const auto at = std::search(saved.begin(), saved.end(), bytes.begin(), bytes.end());
    ASSERT_NE(at, saved.end()) << item;
    EXPECT_EQ(std::search(at + 1, saved.end(), bytes.begin(), bytes.end()), saved.end()) << item << " twice";
  }
  // The end of the file: the list of three items, two references and the kept item.
  const auto icon = ReadData("item_icon.bin");
  const std::size_t tail = 4 + 2 + 2 + 2 + 4 + icon.size();
  ASSERT_GT(saved.size(), tail);
  const std::vector<std::uint8_t> list(saved.end() - std::ptrdiff_t(tail), saved.end() - std::ptrdiff_t(icon.size() + 4));
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[4] | list[5] << 8, 4) << "the first object's item by reference";
  EXPECT_EQ(list[8] | list[9] << 8, 0x8003) << "the kept item by its class";

  CTavikDoc again;
  again.LoadFromFile(path);
  ASSERT_EQ(again.GetObjects().size(), 2u);
  ASSERT_EQ(again.m_oleItems.size(), 1u);
  EXPECT_EQ(static_cast<CTavikCntrItem*>(again.m_oleItems[0].get())->Bytes(), icon);
}

}  // namespace
