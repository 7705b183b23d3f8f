// A file whose printer is missing opens on an installed replacement model, and the colours follow
// the model that was settled.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tests/objects_fixture.h"

namespace obj_test {
namespace {

// The one is widened to ModelFlags before the shift, because these tests shift by as much as 40,
// which a 32-bit int could not hold.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// A model definition whose two driver-name texts are the built-in names or empty.
bool g_builtInA7 = false, g_builtInK7 = false;
// LoadFrom gets this as a plain function without captures, so the two flags above must be set
// before the load. A text whose flag is off is not written at all: its bytes stay as the caller
// handed them over.
int FillDefinition(void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  const auto put = [bytes](std::size_t at, const std::u16string& text) {
    // Each UTF-16 unit is stored low byte first, so 0x30A2 becomes A2 30. No terminator is
    // written.
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[at + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
      bytes[at + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
  };
  // The two texts start 128 bytes apart, which leaves room for 64 units here before this one would
  // run into the text at 584.
  if (g_builtInA7) put(456, CTavikApp::LoadStringRes(43262));
  if (g_builtInK7) put(584, CTavikApp::LoadStringRes(43263));
  return 0;
}

class ModelReplacement : public ObjectsTest {
 protected:
  // The application object is shared by the tests, so a definition loaded by one of them is
  // dropped here before the next could see its driver names.
  void TearDown() override {
    theApp().m_modelInfo = CModelInfo();
    ObjectsTest::TearDown();
  }
};

// Each row gives the file's model, the output mode and the installed models, then what must come
// out. Where several are installed, the row shows which comes first: a bit-0 file with 29 and 3
// installed takes 29, and takes 3 only when 29 is absent. The output mode may change with the
// model, as in that last case, where mode 2 ends as 1.
TEST_F(ModelReplacement, FirstInstalledCandidateOfEachFamily) {
  struct Case {
    int fileBit, mode;
    ModelFlags installed;
    int newBit, newMode, width, zoom, length;  // width/zoom/length as they end
  } cases[] = {
      // The document starts at width 1234, zoom 66, length 25000.
      {0, 2, Bit(29) | Bit(3), 29, 2, 1234, 66, 25000},
      {0, 1, Bit(25), 25, 2, 2740, 50, 25000},
      {0, 2, Bit(3), 3, 1, 1234, 66, 25000},
      {9, 2, Bit(1) | Bit(2), 1, 2, 1234, 66, 25000},
      {1, 2, Bit(24), 24, 2, 2000, 66, 20000},          // L limits the length
      {2, 2, Bit(16), 16, 2, 2000, 66, 25000},           // 16 carries no limit here
      {3, 1, Bit(0) | Bit(26), 26, 4, 1234, 66, 25000},
      {3, 1, Bit(25), 25, 4, 2740, 50, 25000},
      {4, 2, Bit(10), 10, 2, 2750, 66, 25000},
      {10, 2, Bit(29), 29, 2, 1000, 66, 20000},
      {14, 1, Bit(15) | Bit(7), 7, 4, 1000, 66, 25000},  // 15 is never a candidate
      {22, 2, Bit(23), 23, 2, 1000, 100, 25000},
      {7, 1, Bit(26), 26, 4, 1234, 66, 25000},
      {7, 4, Bit(3) | Bit(0), 3, 1, 1234, 66, 25000},    // mode 4 prefers bit 3 to bit 0
      {7, 2, Bit(3) | Bit(0), 0, 2, 1234, 66, 25000},
      {16, 1, Bit(26), 26, 4, 1000, 100, 25000},
      {16, 4, Bit(9), 9, 2, 2000, 66, 25000},
      {24, 2, Bit(4), 4, 2, 2750, 50, 25000},
      {25, 2, Bit(16), 16, 2, 2000, 75, 25000},
      {25, 4, Bit(16), 16, 4, 2000, 75, 25000},
      {25, 4, Bit(0) | Bit(10), 10, 2, 2750, 50, 25000},
      {35, 2, Bit(34) | Bit(29), 29, 2, 1234, 66, 25000},
  };
  for (const Case& c : cases) {
    CTavikApp& app = theApp();
    // The file's model is not an argument: ReplaceModelForFile takes it from the application's
    // flags and leaves the settled model there too, so both fields are set again for each row.
    app.m_modelFlags = Bit(c.fileBit);
    app.m_foundModels = c.installed;
    CTavikDoc doc;
    doc.m_outputMode = c.mode;
    doc.m_pageWidth = 1234;
    doc.m_zoom = 66;
    doc.m_pageLength = 25000;
    // Layout mode 2 and strip count 3 differ from the 0 and 2 expected below, so a reset that did
    // not happen would show.
    doc.m_layoutMode = 2;
    doc.m_stripCount = 3;
    const std::string what = "file bit " + std::to_string(c.fileBit) + " mode " + std::to_string(c.mode);
    ASSERT_TRUE(doc.ReplaceModelForFile()) << what;
    EXPECT_EQ(app.m_modelFlags, Bit(c.newBit)) << what;
    EXPECT_EQ(doc.m_outputMode, c.newMode) << what;
    EXPECT_EQ(doc.m_pageWidth, c.width) << what;
    EXPECT_EQ(doc.m_zoom, c.zoom) << what;
    EXPECT_EQ(doc.m_pageLength, c.length) << what;
    EXPECT_EQ(doc.m_layoutMode, 0) << what;
    EXPECT_EQ(doc.m_stripCount, 2) << what;
    EXPECT_TRUE(doc.IsModified()) << what;
  }
}

// For these ten file models none of 5, 6, 14 and 15 is a candidate. That holds even for a bit-14
// file with bit 14 installed. A false result must leave the model flags, the layout and the
// modified mark as they were.
TEST_F(ModelReplacement, NoCandidateLeavesTheDocumentAsRead) {
  CTavikApp& app = theApp();
  for (int fileBit : {0, 1, 3, 4, 7, 14, 16, 22, 25, 35}) {
    for (ModelFlags installed : {Bit(5), Bit(6), Bit(5) | Bit(6) | Bit(14) | Bit(15)}) {
      app.m_modelFlags = Bit(fileBit);
      app.m_foundModels = installed;
      CTavikDoc doc;
      doc.m_layoutMode = 2;
      doc.m_pageWidth = 1234;
      EXPECT_FALSE(doc.ReplaceModelForFile()) << fileBit;
      EXPECT_EQ(app.m_modelFlags, Bit(fileBit));
      EXPECT_EQ(doc.m_layoutMode, 2);
      EXPECT_EQ(doc.m_pageWidth, 1234);
      EXPECT_FALSE(doc.IsModified());
    }
  }
}

// Two bits at once, the single bit 40 and no bit at all are each kept, although 29 is installed.
// The call still returns true and marks the document modified, so true does not mean that the
// model changed.
TEST_F(ModelReplacement, SeveralBitsKeepTheirValueButResetTheLayout) {
  CTavikApp& app = theApp();
  for (ModelFlags model : {Bit(3) | Bit(7), Bit(40), ModelFlags{0}}) {
    app.m_modelFlags = model;
    app.m_foundModels = Bit(29);
    CTavikDoc doc;
    doc.m_layoutMode = 2;
    doc.m_stripCount = 3;
    doc.m_outputMode = 2;
    doc.AddObject(MakeObject("barcode", {0, 0, 100, 100}));
    EXPECT_TRUE(doc.ReplaceModelForFile());
    EXPECT_EQ(app.m_modelFlags, model);
    EXPECT_EQ(doc.m_layoutMode, 0);
    EXPECT_EQ(doc.m_stripCount, 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(DescribeList(doc.GetObjects()), "");  // a cut-only document makes no barcode
  }
}

// The k7 name brings 12 ahead of 35 and the a7 name does the same for 11; with neither, 35 wins
// over 12. The expected width and zoom show which list entry supplied the values: a bit-22 file
// that lands on 12 ends at 1000 and 100.
TEST_F(ModelReplacement, BuiltInDriversMoveTheirModelsForward) {
  CTavikApp& app = theApp();
  struct Case {
    bool k7, a7;
    int fileBit;
    ModelFlags installed;
    int newBit, width, zoom;
  } cases[] = {
      {false, false, 0, Bit(12) | Bit(35), 35, 1234, 66},
      {true, false, 0, Bit(12) | Bit(35), 12, 1234, 66},
      // A moved entry takes the values of the entry it follows: 23 in a bit-22 list.
      {true, false, 22, Bit(12) | Bit(35), 12, 1000, 100},
      {false, true, 0, Bit(11) | Bit(35), 11, 1234, 66},
      {false, true, 22, Bit(11) | Bit(35), 11, 1000, 100},
      // Both move: 11 after 12.
      {true, true, 0, Bit(11) | Bit(35), 11, 1234, 66},
      {true, true, 0, Bit(11) | Bit(12), 12, 1234, 66},
      {true, false, 1, Bit(12) | Bit(35), 12, 1000, 66},
      // A bit-12 file has no 12 to move: 11 follows 22 all the same.
      {true, true, 12, Bit(11) | Bit(35), 11, 1000, 100},
  };
  for (const Case& c : cases) {
    // A fresh CModelInfo keeps the driver names of the row before out of this one, since
    // FillDefinition writes only the texts that are switched on.
    app.m_modelInfo = CModelInfo();
    g_builtInK7 = c.k7;
    g_builtInA7 = c.a7;
    ASSERT_TRUE(app.m_modelInfo.LoadFrom(FillDefinition));
    // These two checks confirm that the definition was read as the row intends. Without them a
    // wrong text offset would look like a wrong choice of model.
    ASSERT_EQ(app.IsBuiltInK7DriverName(), c.k7);
    ASSERT_EQ(app.IsBuiltInA7DriverName(), c.a7);
    app.m_modelFlags = Bit(c.fileBit);
    app.m_foundModels = c.installed;
    CTavikDoc doc;
    doc.m_outputMode = 2;
    doc.m_pageWidth = 1234;
    doc.m_zoom = 66;
    ASSERT_TRUE(doc.ReplaceModelForFile());
    EXPECT_EQ(app.m_modelFlags, Bit(c.newBit)) << c.k7 << c.a7 << " bit " << c.fileBit;
    EXPECT_EQ(doc.m_pageWidth, c.width) << c.k7 << c.a7 << " bit " << c.fileBit;
    EXPECT_EQ(doc.m_zoom, c.zoom) << c.k7 << c.a7 << " bit " << c.fileBit;
  }
}

// Holds the current colour in a plain field, so a test can seed it and then see whether the
// document changed it.
class ColorView : public TestView {
 public:
  int GetCurrentColor() const override { return color; }
  void SetCurrentColor(int index) override { color = index; }
  int color = 1;
};

// Records what the document asks of the frame. A swatch id missing from the map was never
// mentioned, which is different from one that was hidden.
class ColorFrame : public FakeFrame {
 public:
  void ShowColorSwatch(ColorSwatch id, bool show) override { shown[int(id)] = show; }
  void HideColorButtons() override { ++processHidden; }
  std::map<int, bool> shown;
  int processHidden = 0;
};

// For each model the table lists the swatches to show and to hide, the colour indexes that must
// fall back to 1 and those that must survive. With bit 32, index 5 becomes 1 while 10 stays 10.
TEST_F(ModelReplacement, ColoursFollowTheModel) {
  struct Case {
    int bit;
    std::vector<int> shown, hidden;
    bool processHidden;
    std::vector<int> toBlack, kept;
  } cases[] = {
      {32, {32856}, {32857}, false, {5, 6, 9, 27, 37}, {10, 11, 26, 38, 40}},
      {30, {32857}, {32856}, true, {5, 6, 9, 11, 37}, {10, 38, 40}},
      {16, {32844, 32843, 32853, 32879, 32856}, {32845, 32855, 32857}, false, {5, 9}, {6, 10, 11, 40}},
      {24, {32844, 32843, 32853, 32879, 32856}, {32845, 32855, 32857}, false, {5, 9}, {6}},
      {25, {32844, 32845, 32853, 32857}, {32843, 32855, 32879, 32856}, true, {5, 6, 9, 10, 11, 40}, {2, 7, 8}},
      {20, {32844, 32845, 32843, 32853, 32855, 32879, 32856}, {32857}, false, {27, 40}, {5, 6, 26}},
      {7, {32844, 32845, 32843, 32853, 32855, 32879, 32857}, {32856}, true, {11, 40}, {5, 6, 9, 10}},
  };
  for (const Case& c : cases) {
    // The lambda joins both colour lists into one, and the loop keeps that temporary vector alive.
    // Frame, view and document are built anew for each index, so no colour carries over.
    for (int index : [&] { auto all = c.toBlack; all.insert(all.end(), c.kept.begin(), c.kept.end()); return all; }()) {
      theApp().m_modelFlags = Bit(c.bit);
      ColorFrame frame;
      ColorView view;
      frame.active = &view;
      view.color = index;
      // The main frame is a static setting and this frame is a local, so it is cleared straight
      // after the call, before the frame goes out of scope.
      CTavikDoc::SetMainFrame(&frame);
      CTavikDoc doc;
      doc.m_outputMode = 4;
      doc.AlignColorsWithModel();
      CTavikDoc::SetMainFrame(nullptr);
      const bool black = std::find(c.toBlack.begin(), c.toBlack.end(), index) != c.toBlack.end();
      EXPECT_EQ(view.color, black ? 1 : index) << "bit " << c.bit << " index " << index;
      // at() throws for an id the document never mentioned, so a forgotten swatch fails the test
      // instead of passing as hidden.
      for (int id : c.shown) EXPECT_TRUE(frame.shown.at(id)) << "bit " << c.bit << " swatch " << id;
      for (int id : c.hidden) EXPECT_FALSE(frame.shown.at(id)) << "bit " << c.bit << " swatch " << id;
      // Together with the two loops above, the size shows that no swatch outside the table was
      // touched.
      EXPECT_EQ(frame.shown.size(), c.shown.size() + c.hidden.size());
      EXPECT_EQ(frame.processHidden, c.processHidden ? 1 : 0) << "bit " << c.bit;
    }
  }
}

// In mode 2 the frame and the view's colour are left alone: 20 stays 20 and no swatch is
// mentioned. The objects are adjusted all the same, so the rectangle's colour 39 becomes 1 and its
// CMYK print flag is cleared.
TEST_F(ModelReplacement, CutOnlyLabelsAndMissingFramesStillAdjustTheObjects) {
  theApp().m_modelFlags = Bit(7);  // no CMYK
  ColorFrame frame;
  ColorView view;
  view.color = 20;
  frame.active = &view;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.m_outputMode = 2;
  CFrame* rect = doc.AddObject(MakeObject("rect", {0, 0, 100, 100}));
  rect->m_nColorIndex = 39;
  rect->SetCmykPrint(1);
  doc.AlignColorsWithModel();
  CTavikDoc::SetMainFrame(nullptr);
  EXPECT_TRUE(frame.shown.empty());
  EXPECT_EQ(view.color, 20);
  EXPECT_EQ(rect->m_nColorIndex, 1);
  EXPECT_EQ(rect->IsCmykPrint(), 0);

  doc.m_outputMode = 4;  // no frame: the objects only
  // The rectangle is at 1 after the first call, so it needs an unavailable colour again for the
  // second call to show an effect.
  rect->m_nColorIndex = 40;
  doc.AlignColorsWithModel();
  EXPECT_EQ(rect->m_nColorIndex, 1);
}

}  // namespace
}  // namespace obj_test
