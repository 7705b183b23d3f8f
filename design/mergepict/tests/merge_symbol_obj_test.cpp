// The linked symbol: its record in every file version against bytes a struct script wrote
// (the outline child inside, fields that older files lack, a damaged child refused), how a
// field's value finds its clipart (outline file, else the colour clipart of that name, case
// ignored), records that fit the new clipart into the frame, and "Invalid" without a clipart.

#include <gtest/gtest.h>

#include <filesystem>

#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/mergepict/tests/merge_support.h"
#include "design/picture/color_clipart.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "platform/archive/archive_exception.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"

namespace {

namespace fs = std::filesystem;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

constexpr plat::ColorRef kRed = RGB(255, 0, 0);

class MergeSymbol : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = PrepareTestApplication("mergesymbol_");
    RegisterPictTraits();
    RegisterColorSymbolTraits();
    RegisterMergeSymbolTraits();
    view_.doc = &doc_;
    view_.fields = {u"Clip"};
    doc_.AddView(&view_);
    const fs::path source(TAVIK_SOURCE_DIR);
    fs::copy_file(source / "symbolfile/tests/data/square.pcf", dir_ / "square.pcf");
    fs::copy_file(source / "design/picture/tests/data/clipart_1100.lcb", dir_ / "Flower.LCB");
    fs::copy_file(source / "design/picture/tests/data/clipart_1100.lcb", dir_ / "empty.pcf.lcb");
    fs::copy_file(source / "symbolfile/tests/data/empty.pcf", dir_ / "empty.pcf");
    fs::copy_file(source / "design/picture/tests/data/clipart_1100.lcb", dir_ / "other.lcb");
  }
  void TearDown() override { doc_.RemoveView(&view_); }
  std::u16string In(const std::string& name) const { return plat::FromUtf8((dir_ / name).string()); }
  static int ChangedPixels(const plat::Dc& dc, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != kRed;
    return n;
  }
  fs::path dir_;
  CTavikDoc doc_;
  FakeGridView view_;
};

// Every version: the fields it holds, and those it lacks taken from the child or the defaults.
TEST_F(MergeSymbol, RecordsOfEveryVersionMatchTheStructScript) {
  struct Case {
    int code, kind, cmyk, invalid, mirror;
  };
  const Case cases[] = {
      // Before the CMYK flag was kept (1200, 1400 ...) it comes from the outline child's flag.
      {1200, 0, 0, 1, 0}, {1200, 1, 1, 1, 0}, {1310, 0, 1, 1, 0}, {1310, 1, 1, 1, 0},
      {1410, 0, 1, 1, 0}, {1410, 1, 1, 1, 0}, {2100, 1, 1, 1, 0}, {2200, 1, 1, 0, 0},
      {2300, 0, 1, 0, 1}, {2300, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string name = "merge_symbol_" + std::to_string(c.code) + "_kind" + std::to_string(c.kind) + ".bin";
    SCOPED_TRACE(name);
    const auto bytes = ReadData(name);
    CMergeSymbolObj s;
    EXPECT_EQ(Read(s, bytes, c.code), bytes.size());
    EXPECT_EQ(s.m_strFieldName, u"Clip");
    EXPECT_EQ(s.m_strLinkedPath, u"/tmp/star.pcf");
    EXPECT_EQ(s.m_bColorSet, 1);
    EXPECT_EQ(s.m_nChildKind, c.kind);
    EXPECT_EQ(s.m_pPict != nullptr, c.kind == 1);
    EXPECT_EQ(s.m_bCmykPrint, c.cmyk);
    EXPECT_EQ(s.m_bPrintInvalid, c.invalid);
    EXPECT_EQ(s.m_bMirror, c.mirror);
    if (c.kind == 1) {
      EXPECT_EQ(s.m_pPict->m_outline.points.size(), 7u);
      EXPECT_EQ(s.IsCmykPrint(), 1);
    }
    if (c.code == 2300) {
      EXPECT_EQ(Write(s), bytes);
    }
  }
  CMergeSymbolObj process;
  Read(process, ReadData("merge_symbol_1200_process.bin"), 1200);
  EXPECT_EQ(process.m_bCmykPrint, 1) << "a process colour without child";

  CMergeSymbolObj damaged;
  try {
    Read(damaged, ReadData("damaged_merge_symbol_child.bin"), 2300);
    ADD_FAILURE() << "a record cut inside its child was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

// A value without extension is an outline file first; one that holds no points makes the object
// try the colour clipart of the name given plus ".lcb"; the extension test ignores case.
TEST_F(MergeSymbol, FieldValuesFindTheirClipart) {
  struct Case {
    std::string value;
    int kind;
  };
  const Case cases[] = {
      {"square", 1}, {"square.PCF", 1}, {"Flower.LCB", 2}, {"empty.pcf", 2}, {"other", 2}, {"missing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CMergeSymbolObj s({0, 0, 500, 500});
    const bool loaded = s.SetLinkedFile(In(c.value), u"Clip", &view_, false);
    EXPECT_EQ(loaded, c.kind != 0);
    EXPECT_EQ(s.m_nChildKind, c.kind);
    EXPECT_EQ(s.m_strFieldName, u"Clip");
    EXPECT_EQ(s.m_strLinkedPath, In(c.value));
    EXPECT_EQ(s.Child() != nullptr, c.kind != 0);
    EXPECT_EQ(s.GetHandleCount(), c.kind == 0 ? 9 : s.Child()->GetHandleCount());
  }
  CMergeSymbolObj color({0, 0, 500, 500});
  ASSERT_TRUE(color.SetLinkedFile(In("Flower.LCB"), u"Clip", &view_, false));
  EXPECT_EQ(color.m_rcBase, (Rect{0, 0, 100, 100})) << "a new object takes the clipart's frame";
}

// A bare name is looked for in the working folder's parent, as the path split reads it.
TEST_F(MergeSymbol, BareNamesAreLookedForInTheParentOfTheWorkingFolder) {
  const fs::path inner = dir_ / "inner";
  fs::create_directories(inner);
  const fs::path saved = fs::current_path();
  fs::current_path(inner);
  CMergeSymbolObj s({0, 0, 500, 500});
  const bool loaded = s.SetLinkedFile(u"square", u"Clip", &view_, false);
  fs::current_path(saved);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(s.m_nChildKind, 1);
}

// Each record's clipart takes the frame, angle and mirror the object has; a field the grid lacks
// keeps the clipart; a record without clipart leaves "Invalid", printed only when asked for.
TEST_F(MergeSymbol, RecordsLoadIntoTheFrame) {
  view_.rows = {{In("square")}, {In("Flower.lcb")}, {In("missing")}};
  auto* s = static_cast<CMergeSymbolObj*>(doc_.AddObject(std::make_unique<CMergeSymbolObj>(Rect{0, 0, 500, 500})));
  s->m_strFieldName = u"Clip";
  s->m_nOutputMode = 1;
  s->SetPosition(40, 30, 140, 90);
  s->m_bMirror = 1;
  doc_.m_recordRow = 1;
  EXPECT_TRUE(s->HasLinkedField());
  EXPECT_TRUE(doc_.HasLinkedObjects());
  s->ApplyLinkData();
  ASSERT_NE(s->m_pPict, nullptr);
  EXPECT_EQ(s->m_pPict->m_rcBase, (Rect{40, 30, 140, 90}));
  EXPECT_EQ(s->m_pPict->m_outline.mirror, 1);

  doc_.m_recordRow = 2;
  s->ApplyLinkData();
  EXPECT_EQ(s->m_pPict, nullptr);
  ASSERT_NE(s->m_pColorSymbol, nullptr);
  EXPECT_EQ(s->m_pColorSymbol->m_rcBase, (Rect{40, 30, 140, 90}));

  s->m_strFieldName = u"Other";
  doc_.m_recordRow = 1;
  s->ApplyLinkData();
  EXPECT_NE(s->m_pColorSymbol, nullptr) << "a field that is not found keeps the clipart";

  s->m_strFieldName = u"Clip";
  doc_.m_recordRow = 3;
  s->ApplyLinkData();
  EXPECT_EQ(s->Child(), nullptr);
  EXPECT_EQ(s->m_rcBase, (Rect{40, 30, 140, 90}));
  for (int printInvalid : {1, 0}) {
    s->m_bPrintInvalid = printInvalid;
    for (bool printing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "print invalid " << printInvalid << " printing " << printing);
      plat::Dc dc = plat::Dc::CreateRaster(200, 120);
      if (printing) {
        plat::DeviceCaps caps = dc.Caps();
        caps.technology = plat::DT_RASPRINTER;
        dc.SetDeviceCaps(caps);
      }
      dc.FillSolidRect(Rect{0, 0, 200, 120}, kRed);
      s->Draw(dc);
      const bool shown = !printing || printInvalid == 1;
      EXPECT_EQ(ChangedPixels(dc, {40, 30, 141, 91}) > 20, shown);
    }
  }
  s->DisconnectLink();
  EXPECT_TRUE(s->m_strFieldName.empty());
  EXPECT_FALSE(s->HasLinkedField());
}

// Copies own copies of the child; moves, mirrors and turns reach the child.
TEST_F(MergeSymbol, CopiesAndGeometryReachTheChild) {
  CMergeSymbolObj s({0, 0, 500, 500});
  ASSERT_TRUE(s.SetLinkedFile(In("square"), u"Clip", &view_, false));
  const auto copy = s.CloneForUndo();
  const auto* c = dynamic_cast<const CMergeSymbolObj*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->m_pPict, nullptr);
  EXPECT_NE(c->m_pPict.get(), s.m_pPict.get());
  EXPECT_EQ(c->m_pPict->m_outline.points, s.m_pPict->m_outline.points);
  EXPECT_EQ(c->m_strLinkedPath, s.m_strLinkedPath);

  s.Offset(10, 20);
  EXPECT_EQ(s.m_pPict->m_rcBase, s.m_rcBase);
  EXPECT_EQ(s.m_rcBase.left, 10);
  s.Mirror(s.m_rcPosition);
  EXPECT_EQ(s.m_bMirror, 1);
  EXPECT_EQ(s.m_pPict->m_outline.mirror, 1);
  EXPECT_TRUE(s.SetColorIndex(20));
  EXPECT_EQ(s.m_pPict->m_nColorIndex, 20);
  EXPECT_EQ(s.IsCmykPrint(), 1);
  EXPECT_EQ(s.m_bColorSet, 1);
  EXPECT_NE(s.CreatePictObject(), nullptr);
}

// In a colour clipart file a linked symbol is one part of its own colour when it shows an outline
// clipart, its colour clipart's parts when it shows one, and nothing without a clipart.
TEST_F(MergeSymbol, AColourClipartTakesTheShownClipartsParts) {
  std::unique_ptr<CColorSymbol> shown;  // the linked symbol's colour clipart as it shows it
  auto clipart = [&](const std::string& value, int color) {
    auto linked = std::make_unique<CMergeSymbolObj>(Rect{0, 0, 500, 500});
    linked->SetLinkedFile(In(value), u"Clip", &view_, true);
    linked->m_nColorIndex = color;
    if (linked->m_pPict) linked->m_pPict->m_bCmykPrint = 1;
    if (linked->m_pColorSymbol) {
      shown = std::make_unique<CColorSymbol>();
      linked->m_pColorSymbol->CopyAttributes(shown.get(), linked->m_pColorSymbol.get());
    }
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.AddObject(std::move(linked));
    const fs::path path = dir_ / "linked.lcb";
    doc.SaveToFile(path);
    return LoadColorClipart(path, nullptr, false, false, false, {0, 0, 500, 500});
  };
  const auto outline = clipart("square", 6);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->m_partColors, std::vector<std::uint32_t>{6});
  EXPECT_EQ(outline->m_partCmyk, std::vector<std::uint8_t>{1}) << "the outline child's flag";
  ASSERT_EQ(outline->m_partCounts.size(), 1u);
  EXPECT_EQ(outline->m_partCounts[0], outline->m_outline.points.size());

  const auto colored = clipart("Flower.LCB", 6);
  ASSERT_NE(colored, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(colored->m_partCounts, (std::vector<std::uint32_t>{5, 4, 7}));
  EXPECT_EQ(colored->m_partColors, shown->m_partColors);
  EXPECT_EQ(colored->m_partCmyk, shown->m_partCmyk);
  EXPECT_EQ(colored->m_outline.points, shown->ShownOutline());

  EXPECT_EQ(clipart("missing", 6), nullptr) << "no part, no points: no symbol";
}

}  // namespace
