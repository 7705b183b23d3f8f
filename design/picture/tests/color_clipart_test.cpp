// The colour clipart loader on clipart files the test writes through the label writer (and one
// of version 1100 written by an independent script): the coloured parts of a picture gathered
// into one symbol, its placement, the texts re-fitted, and every refusal with its message.

#include <gtest/gtest.h>

#include <fstream>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/color_clipart.h"
#include "design/picture/draw_pict.h"
#include "platform/ui/message_box.h"

namespace {

using plat::Point;
using plat::Rect;

// Larger than the pictures the tests write and square, so a picture stretched into it can be told
// from one left at its own size.
const Rect kClipartRect{0, 0, 500, 500};

// A text of a kind that re-fits itself and always drops characters.
class CRefitStandIn : public CDrawPict {
  PLAT_SERIAL(CRefitStandIn, CDrawPict, 0)

 public:
  using CDrawPict::CDrawPict;
  CRefitStandIn() = default;
};

class ColorClipart : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = PrepareTestApplication("clipart_");
    RegisterPictTraits();
    RegisterColorSymbolTraits();
    // The true returned here is what makes the loader ask about deleted characters; the counter
    // shows whether it re-fitted at all.
    RegisterObjectTraits(CRefitStandIn::runtimeClass, {.refitText = [](CFrame*) {
                                                         ++refits_;
                                                         return true;
                                                       }});
  }
  void TearDown() override { UnregisterObjectTraits(CRefitStandIn::runtimeClass); }

  // A clipart file holding `objects` on a page of `outputMode`.
  std::filesystem::path Write(const std::string& name, std::vector<std::unique_ptr<CFrame>> objects,
                              int outputMode = 1) {
    // The document lives only for this call: it takes over the objects, is saved, and the tests
    // work from the file alone.
    CTavikDoc doc;
    doc.m_outputMode = outputMode;
    for (auto& o : objects) doc.AddObject(std::move(o));
    const auto path = dir_ / name;
    doc.SaveToFile(path);
    return path;
  }
  static std::unique_ptr<CDrawPict> Triangle(const Rect& r, int color, int cmyk) {
    auto p = std::make_unique<CDrawPict>(r);
    // The points lie in a 10 by 10 symbol space that is stretched into `r`, so (10, 10) lands on
    // its bottom-right corner. Each point needs its entry in `types`.
    p->m_outline.points = {{0, 0}, {10, 10}, {0, 10}};
    p->m_outline.types = {6, 2, 3};
    p->m_outline.extentWidth = p->m_outline.extentHeight = 10;
    p->m_nColorIndex = color;
    p->m_bCmykPrint = cmyk;
    p->m_nOutputMode = 1;
    return p;
  }
  static std::unique_ptr<CColorSymbol> TwoParts(const Rect& r) {
    auto s = std::make_unique<CColorSymbol>(r);
    s->m_outline.points = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}};
    s->m_outline.types = {6, 2, 3, 6, 2, 3};
    s->m_outline.extentWidth = s->m_outline.extentHeight = 10;
    // The counts divide the point list in order and add up to its six points; colours and flags
    // have one entry per part.
    s->m_partCounts = {3, 3};
    s->m_partColors = {4, 6};
    s->m_partCmyk = {0, 0};
    return s;
  }
  static std::unique_ptr<CGroupFrame> GroupOf(std::vector<std::unique_ptr<CFrame>> members) {
    auto g = std::make_unique<CGroupFrame>();
    for (auto& m : members) g->AddMember(std::move(m));
    return g;
  }
  // A braced initialiser list would have to copy its elements, which unique_ptr forbids, so the
  // pointers are moved in one by one.
  template <class... T>
  static std::vector<std::unique_ptr<CFrame>> List(std::unique_ptr<T>... objects) {
    std::vector<std::unique_ptr<CFrame>> list;
    (list.push_back(std::move(objects)), ...);
    return list;
  }

  std::filesystem::path dir_;
  // Static because the registered function captures nothing and so cannot reach the fixture
  // object. The value outlives a test, so whoever counts resets it first.
  static inline int refits_ = 0;
};

TEST_F(ColorClipart, AGroupBecomesOneSymbolWithAPartPerColouredPiece) {
  const auto path = Write("group.lcb", List(GroupOf(List(Triangle({0, 0, 100, 100}, 3, 0), TwoParts({100, 0, 200, 50}),
                                                        Triangle({0, 100, 200, 300}, 20, 1)))));
  CTavikDoc doc;
  // Both fields are set to known values before loading, so the checks further down can show that
  // the loader leaves the label's own fields alone.
  doc.m_versionCode = 1000;
  doc.m_extendedRecords = true;
  // As the tests here use them, the three flags ask for texts to be re-fitted, for placement in
  // the given rectangle, and for messages to be shown.
  std::unique_ptr<CColorSymbol> s = LoadColorClipart(path, &doc, false, false, true, kClipartRect);
  ASSERT_NE(s, nullptr);
  // Four parts come from three members: one from each triangle and two from the symbol, in member
  // order, 3 + 3 + 3 + 3 = 12 points.
  EXPECT_EQ(s->m_partCounts, (std::vector<std::uint32_t>{3, 3, 3, 3}));
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{3, 4, 6, 20}));
  EXPECT_EQ(s->m_partCmyk, (std::vector<std::uint8_t>{0, 0, 0, 1}));
  // 2 stands for a mixed state: three parts are without the flag and one has it.
  EXPECT_EQ(s->m_nCmykState, 2);
  ASSERT_EQ(s->m_outline.points.size(), 12u);
  // The first triangle's (10, 10) stretched into its 100 by 100 rectangle.
  EXPECT_EQ(s->m_outline.points[1], (Point{100, 100})) << "in document units, which are the design's";
  // Points 3 to 8 belong to the member symbol. Its second point, (10, 0), falls on the top-right
  // corner of {100, 0, 200, 50}.
  EXPECT_EQ(s->m_outline.points[4], (Point{200, 0})) << "the member symbol's path as it is shown";
  EXPECT_EQ(s->m_outline.points[10], (Point{200, 300}));
  // The base rectangle encloses all members: the symbol reaches x 200 and the last triangle y 300.
  EXPECT_EQ(s->m_rcBase, (Rect{0, 0, 200, 300}));
  EXPECT_EQ(s->m_outline.extentWidth, 200);
  EXPECT_EQ(s->m_outline.extentHeight, 300);
  EXPECT_EQ(s->m_pDocument, nullptr) << "not added to the document";
  EXPECT_EQ(doc.m_versionCode, 1000) << "the label's version fields stay as they were";
  EXPECT_TRUE(doc.m_extendedRecords);

  // Placed in the given rectangle, the picture is stretched to fill it.
  std::unique_ptr<CColorSymbol> placed = LoadColorClipart(path, &doc, false, true, true, kClipartRect);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->m_rcBase, kClipartRect);
  // The sides are scaled separately: 200 becomes 500 by 2.5 and 300 becomes 500 by 5/3, so the
  // proportions are not kept.
  EXPECT_EQ(placed->ShownOutline()[10], (Point{500, 500}));
}

// One object of any other kind is one part of its colour with its outline picture's path.
TEST_F(ColorClipart, ASingleObjectIsOnePart) {
  auto rect = std::make_unique<CDrawRect>(Rect{0, 0, 300, 200});
  rect->m_nColorIndex = 7;
  rect->m_nOutputMode = 1;
  const auto path = Write("rect.lcb", List(std::move(rect)));
  std::unique_ptr<CColorSymbol> s = LoadColorClipart(path, nullptr, false, false, false, kClipartRect);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(s->m_partCounts.size(), 1u);
  // The path's length is left open; what counts is that the single part covers all of it.
  EXPECT_EQ(s->m_partCounts[0], s->m_outline.points.size());
}

// A file of version 1100 (a 932-byte page record) written by the independent script.
TEST_F(ColorClipart, AnOlderFileLoadsLikeACurrentOne) {
  // Loaded without a document, so the file's version has to come from the file itself.
  const auto path = std::filesystem::path(TAVIK_TEST_DATA) / "clipart_1100.lcb";
  std::unique_ptr<CColorSymbol> s = LoadColorClipart(path, nullptr, false, false, false, kClipartRect);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_partCounts, (std::vector<std::uint32_t>{5, 4, 7}));
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{3, 20, 9}));
  EXPECT_EQ(s->m_partCmyk, (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_EQ(s->m_rcBase, (Rect{0, 0, 100, 100}));
}

TEST_F(ColorClipart, TextsThatNoLongerFitAskBeforeTheirCharactersGo) {
  const auto path = Write("text.lcb", List(GroupOf(List(Triangle({0, 0, 100, 100}, 3, 0),
                                                       std::make_unique<CRefitStandIn>(Rect{0, 0, 50, 50})))));
  for (int answer : {plat::IDCANCEL, plat::IDOK}) {
    SCOPED_TRACE(answer);
    std::vector<plat::MessageBoxRequest> asked;
    // The hook stands in for the message box: it records each request and returns the answer under
    // test, so nothing waits for a user.
    plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
      asked.push_back(r);
      return answer;
    });
    refits_ = 0;
    // Messages off: the question is asked all the same.
    std::unique_ptr<CColorSymbol> s = LoadColorClipart(path, nullptr, true, false, false, kClipartRect);
    EXPECT_EQ(refits_, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"Characters out of scope of the text box are deleted.");
    // The low four bits hold the button set; the mask drops the icon and other flags.
    EXPECT_EQ(asked[0].flags & 0xF, plat::MB_OKCANCEL);
    // Cancel gives up the whole load and returns null, while OK goes on with the shortened text.
    EXPECT_EQ(s != nullptr, answer == plat::IDOK);
  }
  refits_ = 0;
  // Same file with the first flag off: the text loads unasked and the re-fitting function is never
  // called.
  ASSERT_NE(LoadColorClipart(path, nullptr, false, false, false, kClipartRect), nullptr);
  EXPECT_EQ(refits_, 0) << "re-fitted only when asked";
}

TEST_F(ColorClipart, FilesThatHoldNoUsablePictureAreRefusedWithTheirMessage) {
  // The bytes of a file that is valid as written; the damaged files below are changed copies of
  // it, so each differs from it in one respect.
  const std::vector<std::uint8_t> good = [&] {
    std::ifstream in(Write("good.lcb", List(Triangle({0, 0, 100, 100}, 3, 0))), std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
  }();
  auto bytesFile = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  };
  std::vector<std::uint8_t> badTag = good;
  badTag[12] = '9';  // "_ST2.90"
  std::vector<std::uint8_t> unknownKind = good;
  const std::string name = "CDrawPict";
  const auto at = std::search(unknownKind.begin(), unknownKind.end(), name.begin(), name.end());
  // Stops the test if the name is not in the file, as the copy below would otherwise write past
  // the end.
  ASSERT_NE(at, unknownKind.end());
  // The replacement has the same nine characters as the name, so every later byte keeps its place
  // and only the class name is wrong.
  std::copy_n("CDrawTabl", 9, at);  // a kind a later module registers
  struct Case {
    std::string what;
    std::filesystem::path path;
    unsigned message;
  } cases[] = {
      {"missing", dir_ / "missing.lcb", IDS_CLIPART_CANNOT_OPEN},
      {"a folder", dir_, IDS_CLIPART_CANNOT_OPEN},
      {"off the origin", Write("off.lcb", List(GroupOf(List(Triangle({10, 0, 100, 100}, 3, 0))))), IDS_CLIPART_INVALID},
      {"a cut page", Write("cut.lcb", List(Triangle({0, 0, 100, 100}, 3, 0)), 2), IDS_CLIPART_INVALID},
      {"two objects", Write("two.lcb", List(Triangle({0, 0, 100, 100}, 3, 0), Triangle({0, 0, 10, 10}, 3, 0))),
       IDS_CLIPART_INVALID},
      {"no object", Write("none.lcb", {}), IDS_CLIPART_INVALID},
      {"a nested group", Write("nested.lcb", List(GroupOf(List(GroupOf(List(Triangle({0, 0, 100, 100}, 3, 0))))))),
       IDS_CLIPART_INVALID},
      {"an unknown version", bytesFile("tag.lcb", badTag), IDS_CLIPART_INVALID},
      {"an unknown kind", bytesFile("kind.lcb", unknownKind), IDS_CLIPART_INVALID},
      {"cut short", bytesFile("short.lcb", {good.begin(), good.end() - 20}), IDS_CLIPART_INVALID},
  };
  // Every file is loaded twice, with messages and without. "Off the origin" is refused because its
  // only member starts at x 10, so the group does not begin at (0, 0).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::u16string> shown;
    plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
      shown.push_back(r.text);
      return plat::IDOK;
    });
    CTavikDoc doc;
    doc.m_versionCode = 1200;
    doc.m_extendedRecords = true;
    EXPECT_EQ(LoadColorClipart(c.path, &doc, true, false, true, kClipartRect), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], plat::ProgramResources().String(c.message));
    // A refused file, too, must leave the label's version fields as they were, even when reading
    // stopped part way.
    EXPECT_EQ(doc.m_versionCode, 1200);
    EXPECT_TRUE(doc.m_extendedRecords);
    EXPECT_EQ(LoadColorClipart(c.path, &doc, false, false, false, kClipartRect), nullptr);
    // The list is not cleared between the two loads, so a message from the silent one would make
    // it 2.
    EXPECT_EQ(shown.size(), 1u) << "no message when messages are off";
  }
  // A picture without any points gives no symbol, and says nothing.
  std::vector<std::u16string> shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown.push_back(r.text);
    return plat::IDOK;
  });
  auto empty = std::make_unique<CDrawPict>(Rect{0, 0, 100, 100});
  empty->m_nOutputMode = 1;
  // Messages are on here, so the empty list below shows that this case really is silent and not
  // merely muted.
  EXPECT_EQ(LoadColorClipart(Write("empty.lcb", List(std::move(empty))), nullptr, false, false, true, kClipartRect),
            nullptr);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
