// The page in units and millimetres: unit factor, the length a content rectangle needs, the
// model's length limits and the zoom step that fits a label into a room.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/document/tests/doc_fixture.h"
#include "platform/base/text.h"

namespace doc_test {
namespace {

class PageUnits : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    theApp().m_messageText = [this](std::uint32_t id, std::u16string text, unsigned) {
      messages.emplace_back(id, plat::ToUtf8(text));
      return 1;
    };
  }
  void TearDown() override {
    theApp().m_messageText = nullptr;
    DocTest::TearDown();
  }
  std::vector<std::pair<std::uint32_t, std::string>> messages;
};

TEST_F(PageUnits, LargePagesSwitchToMillimetreUnitsAndRescaleTheGrid) {
  struct Case {
    int length, width, factorBefore, pitchBefore;
    int factor, lengthMm, widthMm, pitch;
  } cases[] = {
      {1000, 1000, 1, 50, 1, 100, 100, 50},
      {32759, 2000, 1, 50, 1, 3275, 200, 50},
      {32760, 2000, 1, 50, 10, 32760, 2000, 5},   // the length reaches the threshold
      {2000, 32760, 1, 55, 10, 2000, 32760, 5},   // so does the width; 55 / 10 truncates
      {3000, 2000, 10, 5, 1, 300, 200, 50},       // and back
      {3001, 1999, 1, 50, 1, 300, 199, 50},       // millimetres truncate
  };
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.m_pageLength = c.length;
    doc.m_pageWidth = c.width;
    doc.m_unitFactor = c.factorBefore;
    doc.m_gridPitch = static_cast<std::int16_t>(c.pitchBefore);
    doc.UpdatePageUnits();
    EXPECT_EQ(doc.m_unitFactor, c.factor) << c.length << "x" << c.width;
    EXPECT_EQ(doc.m_pageLengthMm, c.lengthMm) << c.length;
    EXPECT_EQ(doc.m_pageWidthMm, c.widthMm) << c.width;
    EXPECT_EQ(doc.m_gridPitch, c.pitch) << c.length << "x" << c.width;
  }
}

TEST_F(PageUnits, ContentDecidesLengthAndStrips) {
  struct Case {
    int orientation, pageWidth;
    int left, top, right, bottom;
    bool fits;
    int strips, length, width;
    std::uint32_t message;  // 0: none
    std::string text;
  } cases[] = {
      // Orientation 2: the height lies across the tape.
      {2, 1000, 0, 0, 500, 800, true, 0, 520, 800, 0, ""},
      {2, 1000, 0, 0, 500, 1000, true, 0, 520, 1000, 0, ""},  // exactly the tape: still one strip
      {2, 1000, 0, 0, 500, 1500, true, 1, 520, 1500, 0, ""},
      {2, 1000, 0, 0, 500, 1800, true, 1, 520, 1800, 0, ""},
      {2, 1000, 0, 0, 500, 1950, false, 1, 520, 1950, 2912, "Out of maximum height. Maximum height : 7.48 inch."},
      // Orientation 1: the width lies across.
      {1, 1000, 100, 0, 900, 3000, true, 0, 3020, 800, 0, ""},
      // Along the tape: one strip allows 20000, two strips 10000; up to 20 over is cut back.
      {2, 1000, 0, 0, 19980, 500, true, 0, 20000, 500, 0, ""},
      {2, 1000, 0, 0, 19995, 500, true, 0, 20000, 500, 0, ""},
      {2, 1000, 0, 0, 20000, 500, true, 0, 20000, 500, 0, ""},
      {2, 1000, 0, 0, 20001, 500, false, 0, 20021, 500, 2913, "Out of maximum length. Maximum length : 78.74 inch."},
      {2, 1000, 0, 0, 9995, 1500, true, 1, 10000, 1500, 0, ""},
      {2, 1000, 0, 0, 10010, 1500, false, 1, 10030, 1500, 2913, "Out of maximum length. Maximum length : 39.37 inch."},
  };
  for (const Case& c : cases) {
    messages.clear();
    CTavikDoc doc;
    doc.m_orientation = c.orientation;
    doc.m_pageWidth = c.pageWidth;
    int strips = -1, length = -1, width = -1;
    EXPECT_EQ(doc.CalcPageLengthForExtent(c.left, c.top, c.right, c.bottom, &strips, &length, &width), c.fits)
        << c.right << "x" << c.bottom;
    EXPECT_EQ(strips, c.strips) << c.right << "x" << c.bottom;
    EXPECT_EQ(length, c.length) << c.right << "x" << c.bottom;
    EXPECT_EQ(width, c.width) << c.right << "x" << c.bottom;
    if (c.message == 0) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].first, c.message);
      EXPECT_EQ(messages[0].second, c.text);
    }
  }
}

TEST_F(PageUnits, FittingTakesTheLengthOrChangesNothing) {
  CTavikDoc doc;
  doc.m_pageWidth = 1000;
  doc.m_pageLength = 700;
  EXPECT_TRUE(doc.FitPageToExtent({0, 0, 2000, 1500}));
  EXPECT_EQ(doc.m_pageLength, 2020);
  EXPECT_EQ(doc.m_pageLengthMm, 202);
  EXPECT_EQ(doc.m_stripCount, 1);
  EXPECT_EQ(doc.m_layoutMode, 2);

  EXPECT_TRUE(doc.FitPageToExtent({0, 0, 2000, 900}));
  EXPECT_EQ(doc.m_stripCount, 0);
  EXPECT_EQ(doc.m_layoutMode, 0);

  EXPECT_FALSE(doc.FitPageToExtent({0, 0, 25000, 900}));
  EXPECT_EQ(doc.m_pageLength, 2020);
  EXPECT_EQ(doc.m_stripCount, 0);
}

TEST_F(PageUnits, EachModelKeepsItsLengthLimits) {
  const auto bit = [](int b) { return ModelFlags{1} << b; };
  struct Case {
    ModelFlags model;
    int lengthMm, stripsBefore;
    int clamped, strips;
  } cases[] = {
      {bit(6), 1500, 3, 1000, 2},    // bit 6 stops at 1000 mm
      {bit(7), 2500, 3, 2000, 2},    // most models at 2000 mm
      {bit(1), 2500, 3, 2500, 3},    // the strip models at 3000 mm and keep their strips
      {bit(9), 3500, 1, 3000, 1},
      {bit(0), 1500, 3, 1500, 3},
      {bit(2), 1500, 1, 1500, 1},
      {bit(10), 2500, 3, 2500, 3},
      {bit(4), 5, 0, 10, 0},         // at least 10 mm
      {bit(25), 20, 3, 30, 2},       // wide formats at least 30 mm
      {bit(16), 2500, 3, 2000, 2},
      {bit(14), 2800, 3, 2800, 2},
      {0, 3500, 3, 3000, 2},
  };
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.m_pageLengthMm = c.lengthMm;
    doc.m_pageLength = 4242;
    doc.m_stripCount = c.stripsBefore;
    EXPECT_TRUE(doc.ClampPageLengthForModel(c.model));
    EXPECT_EQ(doc.m_pageLengthMm, c.clamped) << std::hex << c.model;
    EXPECT_EQ(doc.m_stripCount, c.strips) << std::hex << c.model;
    EXPECT_EQ(doc.m_pageLength, 4242);
  }
}

TEST_F(PageUnits, FitZoomTakesTheStepAtWhichBothSidesFit) {
  struct Case {
    double length, width, roomAlong, roomAcross;
    int zoom;
  } cases[] = {
      {0, 50, 300, 200, 100},
      {50, 0, 300, 200, 100},
      {30, 20, 300, 200, 800},     // 240 < 300 and 160 < 200
      {30, 25, 300, 200, 400},     // across: 200 is not below 200
      {100, 50, 300, 200, 200},
      {100, 50, 150, 200, 100},    // along decides
      {400, 50, 300, 200, 50},
      {2000, 100, 300, 200, 10},   // no step fits: the last
      {1000, 100, 300, 200, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CTavikDoc::PickFitZoom(c.length, c.width, c.roomAlong, c.roomAcross), c.zoom)
        << c.length << "x" << c.width << " in " << c.roomAlong << "x" << c.roomAcross;
  }
}

}  // namespace
}  // namespace doc_test

namespace doc_test {
namespace {

// A new document takes its model's page: the length the model's printer reported, the model's
// tape width and output mode, and the zoom its width suits.
TEST(PageDefaults, ANewDocumentStartsOnItsModelsPage) {
  CTavikApp& app = theApp();
  const ModelFlags saved = app.m_modelFlags;
  const auto savedLengths = app.PAGE_LENGTH_TABLE;
  app.PAGE_LENGTH_TABLE.fill(0);
  app.PAGE_LENGTH_TABLE[25] = 1500;  // bit 23 (slot 23, two entries further on)
  app.PAGE_LENGTH_TABLE[13] = 2500;  // bit 12 (slot 13)
  app.PAGE_LENGTH_TABLE[27] = 4000;  // bit 25 (slot 25)
  app.PAGE_LENGTH_TABLE[16] = 3000;  // bit 16 (slot 16)
  struct Case {
    int bit;
    int length, width, outputMode, zoom;
  } cases[] = {
      {23, 1500, 1000, 4, 100}, {12, 2500, 1000, 4, 100}, {25, 4000, 2740, 4, 50}, {16, 3000, 2000, 4, 75},
      // No length recorded (bits 0..7 never get one): the length stays.
      {0, 1000, 1000, 2, 100}, {3, 1000, 1000, 1, 100}, {4, 1000, 2750, 2, 50}, {9, 1000, 2000, 2, 75},
      // Models without a width of their own keep the page and cut.
      {20, 1000, 1000, 2, 100}, {33, 1000, 1000, 2, 100},
  };
  for (const Case& c : cases) {
    app.m_modelFlags = ModelFlags{1} << c.bit;
    const CTavikDoc doc;
    EXPECT_EQ(doc.m_pageLength, c.length) << c.bit;
    EXPECT_EQ(doc.m_pageWidth, c.width) << c.bit;
    EXPECT_EQ(doc.m_pageLengthMm, c.length / 10) << c.bit;
    EXPECT_EQ(doc.m_pageWidthMm, c.width / 10) << c.bit;
    EXPECT_EQ(doc.m_outputMode, c.outputMode) << c.bit;
    EXPECT_EQ(doc.m_zoom, c.zoom) << c.bit;
    EXPECT_TRUE(doc.m_extendedRecords);
  }
  // A word of two models, or none before a printer was looked for, is no model of the table.
  app.m_modelFlags = (ModelFlags{1} << 23) | (ModelFlags{1} << 12);
  EXPECT_EQ(CTavikDoc().m_outputMode, 2);
  app.m_modelFlags = 0;
  EXPECT_EQ(CTavikDoc().m_outputMode, 2);
  EXPECT_FALSE(CTavikDoc::ModelPageWidth(app.m_modelFlags));
  app.m_modelFlags = saved;
  app.PAGE_LENGTH_TABLE = savedLengths;
}

// Every model bit against the defaults table: width, output mode, and whether the recorded length
// is taken; the recorded lengths sit at their printer's slot, two entries further on from slot 22.
TEST(PageDefaults, EveryModelBitFollowsTheTable) {
  CTavikApp& app = theApp();
  const ModelFlags saved = app.m_modelFlags;
  const auto savedLengths = app.PAGE_LENGTH_TABLE;
  for (std::size_t i = 0; i < app.PAGE_LENGTH_TABLE.size(); ++i) app.PAGE_LENGTH_TABLE[i] = 5000 + int(i);
  const std::pair<int, int> recorded[] = {{1, 5000}, {0, 5001}, {15, 5021}, {22, 5024}, {29, 5031}};
  for (const auto& [bit, length] : recorded) {
    app.m_modelFlags = ModelFlags{1} << bit;
    EXPECT_EQ(CTavikDoc().m_pageLength, length) << bit;
  }
  // Width (0: unchanged) and output mode of bits 0..35.
  const int width[36] = {1000, 2000, 2000, 1000, 2750, 1000, 1000, 1000, 1000, 2000, 2750, 1000,
                         1000, 1000, 0,    0,    2000, 1000, 1000, 1000, 0,    0,    1000, 1000,
                         2000, 2740, 0,    0,    0,    1000, 0,    0,    0,    0,    0,    0};
  const int mode[36] = {2, 2, 2, 1, 2, 4, 4, 4, 4, 2, 2, 4, 4, 4, 1, 1, 4, 4,
                        4, 4, 2, 2, 4, 4, 4, 4, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2};
  app.m_modelFlags = 0;
  const int defaultLength = CTavikDoc().m_pageLength, defaultWidth = CTavikDoc().m_pageWidth;
  for (int bit = 0; bit < 36; ++bit) {
    app.m_modelFlags = ModelFlags{1} << bit;
    const CTavikDoc doc;
    const bool inTable = width[bit] != 0 || bit == 14 || bit == 15;
    EXPECT_EQ(doc.m_pageWidth, width[bit] != 0 ? width[bit] : defaultWidth) << bit;
    EXPECT_EQ(doc.m_outputMode, mode[bit]) << bit;
    EXPECT_EQ(doc.m_pageLength != defaultLength, inTable) << bit;
  }
  app.m_modelFlags = saved;
  app.PAGE_LENGTH_TABLE = savedLengths;
}

}  // namespace
}  // namespace doc_test
