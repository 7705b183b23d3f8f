/*
 * Drives the sign builder on a real document and checks the objects it leaves there. A test opens
 * a template, copies a part of builder.m_state, changes the copy and hands it to a setter, which
 * updates both the state and the document. Objects are then looked up by class and by the element
 * tag in m_nExtra. Symbol signs and hazard-stripe markings take separate paths through the
 * builder, and FinishWizard comes last because it removes objects that the setters still keep.
 * Lengths are in tenths of a millimetre.
 */
#include "design/wizards/signs/safety/safety_sign_builder.h"

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/model_flags.h"
#include "design/text/draw_text.h"
#include "design/document/page_record.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using ghs_test::GhsTest;

// Two text lines, one main and one sub. The second main line and the second sub line are therefore
// off when it opens.
constexpr char16_t kSmoking[] = u"[SMBL_PROH]禁止_[S]smoking_[A]縦_[P]下(右)_[T]2_[TYPE]M_[MT]1[ST]1_[END].lsb";
constexpr char16_t kCaution[] = u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";

fs::path ShippedFolder() { return plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "Templates"; }

// Gives each test a document, a builder bound to it and the registered object classes that reading
// a template needs. The model flags belong to the shared application object, so TearDown puts the
// old value back for the tests that follow.
class SafetySignBuilderTest : public GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    RegisterCutFrameTraits();
    RegisterPictTraits();
    RegisterToraTraits();
    RegisterTextObjectTraits();
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    theApp().m_colorTable[0] = 0xFFFFFF;
    doc.m_outputMode = 4;
    doc.m_pageWidth = 1000;
    builder.m_state.Reset();
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    GhsTest::TearDown();
  }
  // The folder is given twice because the two uses are separate: the state looks for sub-templates
  // in its own folder, while OpenTemplate reads the named file from the one passed to it. Here
  // both are the same; the user template test at the end makes them differ.
  int Open(const std::u16string& name, const fs::path& folder = ShippedFolder()) {
    builder.m_state.ResetWithFolder(plat::FromFileSystemPath(folder));
    return builder.OpenTemplate(name, plat::FromFileSystemPath(folder));
  }
  // Collects the objects of class T, or of a class derived from it, in document order; a negative
  // element accepts any tag. The pointers still belong to the document, and a setter rebuilds its
  // objects, so call this again after each setter instead of keeping the result.
  template <class T>
  std::vector<T*> Objects(int element = -1) const {
    std::vector<T*> found;
    for (const auto& o : doc.GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get()); t && (element < 0 || t->m_nExtra == element)) found.push_back(t);
    return found;
  }

  // Declared before the builder, which holds its address, so it is constructed first and destroyed
  // last.
  CTavikDoc doc;
  SafetySignBuilder builder{&doc};

 private:
  ModelFlags savedModel_{};
};

TEST_F(SafetySignBuilderTest, ASymbolTemplateOpensAndEachSetterRebuildsFromTheVariantOfItsLines) {
  ASSERT_EQ(Open(kSmoking), 1);
  EXPECT_TRUE(messages.empty());
  const SafetySignState& s = builder.m_state;
  EXPECT_EQ(builder.GetPath(), SafetySignBuilder::kSymbolPath);
  // The items have fixed places: 0 and 1 are the main lines, 2 and 3 the sub lines, 4 the header
  // and 5 the footer.
  EXPECT_EQ(s.m_items[0].m_enabled, 1);
  EXPECT_EQ(s.m_items[0].m_text, u"NO SMOKING");
  EXPECT_EQ(s.m_items[2].m_enabled, 1);
  EXPECT_EQ(s.m_items[4].m_enabled, 0) << "a header of colour 0 reads back switched off";
  int w = 0, h = 0;
  ASSERT_TRUE(s.GetTemplateSize(&w, &h));
  EXPECT_EQ(s.m_layout.GetRect().Width(), w);
  ASSERT_EQ(Objects<CDrawText>(kSafetyMainText1).size(), 1u);
  EXPECT_TRUE(Objects<CDrawText>(kSafetyMainText2).empty());

  // A second main line: the [MT]2[ST]1 variant is loaded and both lines are written.
  SafetyTextItem line1 = s.m_items[0], line2 = s.m_items[1];
  line1.m_text = u"NO SMOKING";
  line2.m_enabled = 1;
  line2.m_text = u"ON SITE";
  // Both lines go in together because the number switched on decides which sub-template is loaded.
  ASSERT_EQ(builder.SetMainText(line1, line2), 1);
  EXPECT_NE(builder.m_state.m_templateName.GetTypePart().find(u"[MT]2[ST]1_"), std::u16string::npos);
  ASSERT_EQ(Objects<CDrawText>(kSafetyMainText2).size(), 1u);
  EXPECT_EQ(Objects<CDrawText>(kSafetyMainText2)[0]->m_strText, u"ON SITE");

  // An empty text leaves the template's text but still takes the colour.
  line2.m_text.clear();
  line2.m_colorIndex = 2;
  ASSERT_EQ(builder.SetMainText(line1, line2), 1);
  // This is the template's own wording and not the "ON SITE" written before: the setter starts
  // again from the sub-template, so nothing from the previous build is left over.
  EXPECT_EQ(Objects<CDrawText>(kSafetyMainText2)[0]->m_strText, u"IN THIS AREA");
  EXPECT_EQ(Objects<CDrawText>(kSafetyMainText2)[0]->m_nColorIndex, 2);

  // A larger sign: the page and every object follow, the ratio kept; rounded corners off.
  SafetyLayoutArea layout = builder.m_state.m_layout;
  // Fits only the copy, to 99 mm; the document follows when SetLayout takes it. The ratio is kept,
  // so the checks below compare with the rectangle the copy ended up with.
  ASSERT_TRUE(layout.FitToHeight(990, &doc));
  layout.SetRoundedFromCorners(0, 0);
  ASSERT_EQ(builder.SetLayout(layout), 1);
  ASSERT_EQ(Objects<CDrawCutFrame>().size(), 1u);
  const CDrawCutFrame& cut = *Objects<CDrawCutFrame>()[0];
  EXPECT_EQ(cut.m_rcPosition.Height(), layout.GetRect().Height());
  EXPECT_EQ(cut.m_nCornerWidth, 0);
  EXPECT_EQ(cut.m_nCornerHeight, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SafetySignBuilderTest, FinishingDropsSwitchedOffTextsTheirBackingsAndAHiddenOutline) {
  ASSERT_EQ(Open(kSmoking), 1);
  SafetyTextItem header = builder.m_state.m_items[4], footer = builder.m_state.m_items[5];
  header.m_enabled = 1;
  header.m_backColorFlag = 1;
  // With the back colour flag set, choice 8 becomes the colour of the band and the text comes out
  // in colour 1, as checked at the end. The enabled flag is checked again because a colour choice
  // of 0 can go with a switched-off header.
  header.SetColorChoice(8);  // a yellow band under black text
  ASSERT_EQ(header.m_enabled, 1);
  ASSERT_EQ(builder.SetHeaderFooter(header, footer), 1);
  SafetyOutline outline = builder.m_state.m_outline;
  // Colour 0 given through this method also hides the outline, so FinishWizard will drop it.
  outline.SetColorIndex(0);
  ASSERT_EQ(builder.SetOutline(outline), 1);
  ASSERT_EQ(Objects<CDrawText>(kSafetyFooter).size(), 1u) << "present until the end";
  // Up to this call a switched-off text stays in the document. Finishing removes it along with the
  // rectangle of the same tag, its backing.
  ASSERT_EQ(builder.FinishWizard(), 1);
  EXPECT_TRUE(Objects<CDrawText>(kSafetyFooter).empty());
  EXPECT_TRUE(Objects<CDrawRect>(kSafetyFooter).empty());
  ASSERT_EQ(Objects<CDrawText>(kSafetyHeader).size(), 1u);
  ASSERT_EQ(Objects<CDrawRect>(kSafetyHeader).size(), 1u);
  EXPECT_EQ(Objects<CDrawRect>(kSafetyHeader)[0]->m_nColorIndex, 8);
  EXPECT_EQ(Objects<CDrawText>(kSafetyHeader)[0]->m_nColorIndex, 1);
  EXPECT_TRUE(Objects<CDrawRect>(kSafetyMainText1).empty()) << "a backing of no colour goes on the symbol path";
  // Backings are CDrawRect objects too, so the outline is told apart by its shape kind.
  for (CDrawRect* r : Objects<CDrawRect>()) EXPECT_NE(r->m_nShapeKind, CDrawRect::kRoundRect) << "the hidden outline goes";
  EXPECT_FALSE(Objects<CDrawPict>().empty());
}

// The outline's colour by what the outline page hands over: a hidden outline draws in no colour
// whatever its colour choice, a shown one of colour 0 keeps the template's colour.
TEST_F(SafetySignBuilderTest, TheOutlineTakesItsColourOnlyWhenShownAndItsCornersScaleWithTheSign) {
  ASSERT_EQ(Open(kSmoking), 1);
  // Looks the outline up afresh on each call, since a setter replaces the document's objects.
  const auto outlines = [&] {
    std::vector<CDrawRect*> found;
    for (CDrawRect* r : Objects<CDrawRect>())
      if (r->m_nShapeKind == CDrawRect::kRoundRect) found.push_back(r);
    return found;
  };
  ASSERT_EQ(outlines().size(), 1u);
  const int templateColour = outlines()[0]->m_nColorIndex;
  // The template's own colour must differ from both values drawn in the other cases, or the last
  // case could not tell a kept colour from a set one.
  ASSERT_NE(templateColour, 0);
  ASSERT_NE(templateColour, 2);
  struct Case {
    int shown, colour, drawn;
  } cases[] = {{1, 2, 2}, {0, 2, 0}, {0, 0, 0}, {1, 0, templateColour}};
  // The order helps: the case that keeps the template's colour runs after two that drew colour 0.
  // It can pass only if the colour comes from a freshly loaded sub-template and not from the
  // outline left by the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown " << c.shown << " colour " << c.colour);
    SafetyOutline outline = builder.m_state.m_outline;
    outline.m_shown = c.shown;
    outline.m_colorIndex = c.colour;
    ASSERT_EQ(builder.SetOutline(outline), 1);
    ASSERT_EQ(outlines().size(), 1u) << "a hidden outline stays until the end";
    EXPECT_EQ(outlines()[0]->m_nColorIndex, c.drawn);
  }

  // The rounded corners grow with the sign as its width does.
  SafetyOutline rounded = builder.m_state.m_outline;
  rounded.m_shown = 1;
  rounded.m_colorIndex = 1;
  rounded.m_rounded = 1;
  ASSERT_EQ(builder.SetOutline(rounded), 1);
  // The corners are measured after rounding is switched on and before the resize, so they match
  // the width and height read next.
  const int cornerWidth = outlines()[0]->m_nCornerWidth, cornerHeight = outlines()[0]->m_nCornerHeight;
  ASSERT_GT(cornerWidth, 0);
  ASSERT_GT(cornerHeight, 0);
  int width = 0, height = 0;
  ASSERT_TRUE(builder.m_state.GetTemplateSize(&width, &height));
  SafetyLayoutArea layout = builder.m_state.m_layout;
  // The extra 7 keeps the scale from being a plain 1.5: a height of 650 would become 982, a factor
  // of about 1.51. That makes the rounding below matter.
  ASSERT_TRUE(layout.FitToHeight(height * 3 / 2 + 7, &doc));
  ASSERT_EQ(builder.SetLayout(layout), 1);
  int newWidth = 0, newHeight = 0;
  ASSERT_TRUE(layout.GetSize(&newWidth, &newHeight));
  ASSERT_NE(newWidth, width);
  // Width and height each scale by their own ratio and are cut down, not rounded: a corner of 30
  // at 982/650 gives 45.3, so 45. The ratio is worked out first, as a double; multiplying before
  // dividing could land on the other side of a whole number.
  EXPECT_EQ(outlines()[0]->m_nCornerWidth, int(cornerWidth * (double(newWidth) / width)));
  EXPECT_EQ(outlines()[0]->m_nCornerHeight, int(cornerHeight * (double(newHeight) / height)));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SafetySignBuilderTest, ASubTemplateThatDoesNotLoadMakesTheSetterFail) {
  // Only the listed template: its own variant is there, the one for a second main line is not.
  const fs::path folder = dir / "Templates";
  fs::create_directories(folder);
  fs::copy_file(ShippedFolder() / plat::ToFileSystemPath(kSmoking), folder / plat::ToFileSystemPath(kSmoking));
  // The file's own name already describes one main and one sub line, so opening needs no other
  // file.
  ASSERT_EQ(Open(kSmoking, folder), 1);
  SafetyTextItem line1 = builder.m_state.m_items[0], line2 = builder.m_state.m_items[1];
  line2.m_enabled = 1;
  // Cleared so that the messages below come from the setter alone.
  messages.clear();
  EXPECT_EQ(builder.SetMainText(line1, line2), 0) << "the sign would be built from the one-line variant";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().id, SafetySignBuilder::kMsgCannotChange);

  // The variant there but unreadable: the setter fails and says so too.
  line2.m_enabled = 0;
  fs::resize_file(folder / plat::ToFileSystemPath(kSmoking), 20);
  messages.clear();
  EXPECT_EQ(builder.SetMainText(line1, line2), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().id, SafetySignBuilder::kMsgCannotChange);
}

// A template whose label a sign cannot take is refused with its size and the sides a sign may
// have, before the refusal to read it: the symbol-only sign across, cut 46 mm wide as it once shipped.
TEST_F(SafetySignBuilderTest, ATemplateUnderTheSignsMinimumIsRefusedNamingItsSize) {
  constexpr char16_t kNarrow[] = u"[SMBL_PROH]禁止_[S]smoking_[A]横_[P]中_[T]0_[TYPE]M_[MT]0[ST]0_[END].lsb";
  const fs::path folder = dir / "Templates";
  fs::create_directories(folder);
  {
    // Lives in a block of its own, so the altered template is written and its document gone before
    // the builder opens the file.
    CTavikDoc narrow;
    narrow.LoadFromFile(ShippedFolder() / plat::ToFileSystemPath(kNarrow));
    for (const auto& o : narrow.GetObjects())
      if (dynamic_cast<CDrawCutFrame*>(o.get()) != nullptr || o == narrow.GetObjects().front()) {
        // 460 tenths are the 46.0 mm named in the message. The cut frame and the front object,
        // which is the outline, are narrowed together so that both describe the same label.
        o->m_rcPosition.right = o->m_rcPosition.left + 460;
        // The base rectangle is brought along, or the saved file would still carry the old width
        // in it.
        o->m_rcBase = o->m_rcPosition;
      }
    narrow.SaveToFile(folder / plat::ToFileSystemPath(kNarrow));
  }
  EXPECT_EQ(Open(kNarrow, folder), 0);
  // The order counts: first the size with the permitted range, then the general refusal to read.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, SafetySignBuilder::kMsgTemplateSize);
  EXPECT_NE(messages[0].text.find(u"46.0 x 65.0 mm"), std::u16string::npos) << plat::ToUtf8(messages[0].text);
  EXPECT_NE(messages[0].text.find(u"50.0 to 1000.0 mm"), std::u16string::npos) << plat::ToUtf8(messages[0].text);
  EXPECT_EQ(messages[1].id, SafetySignBuilder::kMsgCannotRead);

  // The same sign as it ships now opens without a word.
  messages.clear();
  // Opened from the shipped folder this time, which shows that the refusal came from the width and
  // not from the name or the arrangement.
  EXPECT_EQ(Open(kNarrow), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SafetySignBuilderTest, AMarkingOfThreeFramedCellsHoldsTheStripeThreeFramesAndThreeTexts) {
  ASSERT_EQ(Open(kCaution), 1) << (messages.empty() ? std::string() : plat::ToUtf8(messages.front().text));
  EXPECT_EQ(builder.GetPath(), SafetySignBuilder::kMarkingPath);
  EXPECT_EQ(builder.m_state.m_markingText.m_cellCount, 1);
  SafetyMarkingText text = builder.m_state.m_markingText;
  text.m_cellCount = 3;
  text.m_frame = 1;
  text.m_item.m_text = u"DANGER";
  // The cells are rebuilt for the new count, each holding a copy of the one text.
  ASSERT_EQ(builder.SetMarkingText(text), 1);
  const auto& objects = doc.GetObjects();
  // One stripe, three frames and three texts make 7. The frames take places 1 to 3 and the texts 4
  // to 6, so the text of frame i is at i + 3.
  ASSERT_EQ(objects.size(), 7u);
  EXPECT_NE(dynamic_cast<CDrawTora*>(objects[0].get()), nullptr);
  for (int i = 1; i <= 3; ++i) {
    auto* frame = dynamic_cast<CDrawRect*>(objects[i].get());
    ASSERT_NE(frame, nullptr) << i;
    EXPECT_EQ(frame->m_nExtra, kSafetyMarkingElement);
    EXPECT_EQ(frame->m_nLineWidth, 10);
    auto* cellText = dynamic_cast<CDrawText*>(objects[i + 3].get());
    ASSERT_NE(cellText, nullptr) << i;
    EXPECT_EQ(cellText->m_strText, u"DANGER");
    EXPECT_EQ(frame->m_rcPosition.left, cellText->m_rcPosition.left - 20) << "a frame grows its text by the margin";
  }
  // The stripe's colours and size.
  SafetyMarkingLayout layout = builder.m_state.m_markingLayout;
  // 200 x 40 mm. Size and stripe value are each checked by the layout itself, and nothing reaches
  // the document until SetMarkingLayout.
  ASSERT_TRUE(layout.SetSize(2000, 400, &doc));
  ASSERT_TRUE(layout.SetStripeValue(600));
  ASSERT_EQ(builder.SetMarkingLayout(layout), 1);
  const CDrawTora& stripe = *Objects<CDrawTora>()[0];
  EXPECT_EQ(stripe.m_rcPosition.Width(), 2000);
  EXPECT_EQ(stripe.m_rcPosition.Height(), 400);
  EXPECT_EQ(stripe.m_nStripeWidth, 600);
  EXPECT_EQ(Objects<CDrawText>().size(), 3u) << "the cells are built anew from the sub-template";
}

// A cell frame is drawn in colour 0 on a white or yellow sheet and in colour 4 on any other; the
// sheet is the stripe's base colour, so the stripe is applied before the cells are built.
TEST_F(SafetySignBuilderTest, FramedCellsTakeTheirColourFromTheSheetReadBackFramedAndStayAtTheEnd) {
  // SetUp fills entry 0 of the colour table only. The cases below look up entries 2, 6 and 8, so
  // the whole table has to be filled first.
  theApp().FillColorTable(0xFFFFFF, {}, {});  // the screen's colours, as a program start sets them
  ASSERT_EQ(Open(kCaution), 1);
  SafetyMarkingText text = builder.m_state.m_markingText;
  text.m_cellCount = 2;
  text.m_frame = 1;
  ASSERT_EQ(builder.SetMarkingText(text), 1);
  // Returns the colours of the marking's rectangles in document order. The length of the list is
  // thus the number of frames.
  const auto frames = [&] {
    std::vector<CDrawRect*> found = Objects<CDrawRect>(kSafetyMarkingElement);
    std::vector<int> colours;
    for (CDrawRect* r : found) colours.push_back(r->m_nColorIndex);
    return colours;
  };
  const COLORREF yellow = theApp().GetColorRgb(8);
  // If yellow and white were the same colour, two of the cases would test the same thing.
  ASSERT_NE(yellow, 0xFFFFFFu);
  struct Case {
    const char* sheet;
    COLORREF colour;
    int frame;
  } cases[] = {{"yellow", yellow, 0}, {"red", theApp().GetColorRgb(2), 4}, {"white", 0xFFFFFF, 0},
               {"green", theApp().GetColorRgb(6), 4}, {"yellow again", yellow, 0}};
  // Yellow comes back after sheets that need colour 4, so a frame colour that stuck from the sheet
  // before would show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    SafetyStripe stripe = builder.m_state.m_stripe;
    stripe.SetBaseColorFromColor(c.colour);
    ASSERT_EQ(builder.SetMarkingStripe(stripe), 1);
    // Applying the stripe writes its base colour into entry 0 of the colour table, which the
    // choice of frame colour depends on. The case colours were fetched from other entries before
    // the loop, so this does not alter them.
    EXPECT_EQ(theApp().GetColorRgb(0), c.colour);
    EXPECT_EQ(frames(), (std::vector<int>{c.frame, c.frame}));
  }

  // Read back, the marking is framed (the text page shows it so and hands it on framed); unframed
  // it reads back so too.
  SafetySignState back = builder.m_state;
  // Reads into a separate state, so the builder's own answers stay as they were.
  ASSERT_EQ(builder.ReadStateFromDocument(&back, false), 1);
  EXPECT_EQ(back.m_markingText.m_frame, 1);
  EXPECT_EQ(back.m_markingText.m_cellCount, 2);
  ASSERT_EQ(builder.SetMarkingText(back.m_markingText), 1);
  EXPECT_EQ(frames().size(), 2u);
  SafetyMarkingText plain = back.m_markingText;
  plain.m_frame = 0;
  ASSERT_EQ(builder.SetMarkingText(plain), 1);
  // The frame flag in back is still 1 from the first reading, so the 0 expected next has to come
  // from the document.
  ASSERT_EQ(builder.ReadStateFromDocument(&back, false), 1);
  EXPECT_EQ(back.m_markingText.m_frame, 0);

  // Finishing keeps a framed marking's frames, whatever their colour.
  ASSERT_EQ(builder.SetMarkingText(text), 1);
  // The sheet is yellow after the last case, so both frames have colour 0. On the symbol path a
  // backing of that colour is dropped at this point; a marking's frame has to stay.
  ASSERT_EQ(builder.FinishWizard(), 1);
  EXPECT_EQ(frames(), (std::vector<int>{0, 0}));
  EXPECT_EQ(Objects<CDrawText>().size(), 2u);
  EXPECT_TRUE(messages.empty());
}

// Calls BuildMarkingCells on a document put together by hand, to pin down the width at which
// margins start. At 80 the two cells are 40 wide and start at 0 and 40. At 1080, taking off 80
// leaves 1000, so they are 500 wide and start at 40 and 540.
TEST_F(SafetySignBuilderTest, AStripeWiderThan80GetsMarginsOf20AndCellsStarting40In) {
  struct Case {
    int width, firstLeft, frameMargin;
  };
  for (const Case& c : {Case{80, 0, 0}, Case{81, 40, 20}, Case{1080, 40, 20}}) {
    doc.m_objects.clear();
    doc.AddObject(std::make_unique<CDrawTora>(plat::Rect{0, 0, c.width, 300}));
    // Serves as the pattern for the cells, which take its top and bottom; their left and width
    // come from the division of the stripe.
    auto model = std::make_unique<CDrawText>(plat::Rect{0, 100, c.width, 200});
    model->m_strFaceName = u"Liberation Sans";
    model->m_strText = u"A";
    // The text is assigned directly, so the character count has to be set to match it.
    model->m_nCharCount = 1;
    doc.AddObject(std::move(model));
    // Has to be the last object, since that is the rectangle the call removes. What remains is one
    // stripe, two frames and two texts, 5 objects.
    doc.AddObject(std::make_unique<CDrawRect>(plat::Rect{0, 0, 10, 10}));
    SafetyMarkingText text;
    text.m_cellCount = 2;
    text.m_frame = 1;
    ASSERT_EQ(builder.BuildMarkingCells(text), 1) << c.width;
    ASSERT_EQ(doc.GetObjects().size(), 5u) << "the template's last rectangle goes";
    const auto* first = dynamic_cast<const CDrawText*>(doc.GetObjects()[3].get());
    const auto* second = dynamic_cast<const CDrawText*>(doc.GetObjects()[4].get());
    ASSERT_TRUE(first && second);
    // The same limit as in the cases: up to 80 the whole width is shared out. At 81 a single unit
    // is left, and integer division makes both cells 0 wide, starting at 40.
    const int usable = c.width < 81 ? c.width : c.width - 80;
    EXPECT_EQ(first->m_rcMargin.left, c.firstLeft) << c.width;
    EXPECT_EQ(first->m_rcMargin.Width(), usable / 2) << c.width;
    EXPECT_EQ(second->m_rcMargin.left, c.firstLeft + usable / 2) << c.width;
    EXPECT_EQ(first->m_rcMargin.top, 100);
    EXPECT_EQ(first->m_rcMargin.bottom, 200);
    const auto* frame = dynamic_cast<const CDrawRect*>(doc.GetObjects()[1].get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_rcPosition.top, first->m_rcPosition.top - c.frameMargin) << c.width;
  }
  SafetyMarkingText none;
  // A text made with its defaults has a cell count of none and is refused.
  EXPECT_EQ(builder.BuildMarkingCells(none), 0) << "no cells to divide into";
}

TEST_F(SafetySignBuilderTest, ATemplatesOwnGroupsAreDissolved) {
  const fs::path folder = dir / "Templates";
  fs::create_directories(folder);
  {
    CTavikDoc tmpl;
    tmpl.LoadFromFile(ShippedFolder() / plat::ToFileSystemPath(kSmoking));
    auto group = std::make_unique<CGroupFrame>();
    std::vector<std::unique_ptr<CFrame>> rest;
    // The list is moved out of the document first, because AddObject below appends to that same
    // list. The temporary lives until the loop ends, so its objects can be handed on one by one.
    for (auto& o : std::exchange(tmpl.m_objects, {})) {
      // The text and its backing share this tag, so both go into the group, and both are looked
      // for again after opening.
      if (o->m_nExtra == kSafetyMainText1) group->AddMember(std::move(o));
      else rest.push_back(std::move(o));
    }
    // Called once the members are all in, so that the group's layout covers them.
    group->RecalcLayout();
    for (auto& o : rest) tmpl.AddObject(std::move(o));
    // Added after the ungrouped objects, which keeps the outline at the front.
    tmpl.AddObject(std::move(group));
    tmpl.SaveToFile(folder / plat::ToFileSystemPath(kSmoking));
  }
  ASSERT_EQ(Open(kSmoking, folder), 1);
  EXPECT_TRUE(Objects<CGroupFrame>().empty());
  EXPECT_EQ(Objects<CDrawText>(kSafetyMainText1).size(), 1u) << "the grouped text is a single object again";
  EXPECT_EQ(Objects<CDrawRect>(kSafetyMainText1).size(), 1u);
}

TEST_F(SafetySignBuilderTest, AUserTemplateIsSavedWithItsHeaderAndRecordAndReopensEqual) {
  for (const char16_t* name : {kSmoking, kCaution}) {
    ASSERT_EQ(Open(name), 1) << plat::ToUtf8(name);
    if (builder.GetPath() == SafetySignBuilder::kSymbolPath) {
      SafetyTextItem line1 = builder.m_state.m_items[0], line2 = builder.m_state.m_items[1];
      line1.m_text = u"NO SMOKING";
      line1.m_colorIndex = 2;
      line2.m_enabled = 1;
      line2.m_text = u"IN THE STORE";
      ASSERT_EQ(builder.SetMainText(line1, line2), 1);
    } else {
      SafetyMarkingText text = builder.m_state.m_markingText;
      text.m_cellCount = 4;
      text.m_item.m_text = u"MIND THE STEP";
      ASSERT_EQ(builder.SetMarkingText(text), 1);
    }
    // A copy, because the next steps refill the same document and the comparison needs the answers
    // as they were when saved.
    const SafetySignState saved = builder.m_state;

    const fs::path root = dir / "MyFolder";
    // Both passes use the same root, so on the second one this must also succeed with the store
    // already there.
    ASSERT_TRUE(PrepareUserTemplateStore(root, kSafetySignUserTemplates.firstGroup));
    const std::u16string prefix = builder.GetUserTemplatePrefix();
    // The name up to its end tag, with the type part of the variant the sign was built from.
    EXPECT_EQ(prefix, saved.m_templateName.GetStem() + saved.m_templateName.GetTypePart());
    // Twenty characters reach "smo" in the smoking name and the underscore after the stripe word
    // in the caution name. That is short of the type part, which may differ from the name that was
    // opened.
    EXPECT_EQ(prefix.substr(0, 20), std::u16string(name).substr(0, 20));
    ASSERT_EQ(builder.SaveUserTemplate(root, std::u16string(kSafetySignUserTemplates.firstGroup), u"Store.lsb"), 1);
    const fs::path group = root / plat::ToFileSystemPath(kSafetySignUserTemplates.firstGroup);
    const fs::path file = group / plat::ToFileSystemPath(prefix + u"Store.lsb");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 16u + PageRecord::kSize);
    // The length is given because the 16th byte is a zero: 15 characters and the terminator.
    // Without it the string would end before that byte and the comparison would fail.
    EXPECT_EQ(bytes.substr(0, 16), std::string("QT-TAVIK_ST2.30\0", 16));
    PageRecord record;
    doc.FillPageRecord(&record);
    // The page record follows the header directly and is compared with one filled from the
    // document, which has not changed since it was saved.
    EXPECT_EQ(bytes.substr(16, PageRecord::kSize), std::string(record.bytes.begin(), record.bytes.end()));

    // Reopened from the store on a fresh state: the same answers, the shipped sub-templates.
    SafetySignBuilder reopened(&doc);
    // The state looks for sub-templates in the shipped folder, while OpenTemplate below gets the
    // store's group folder, which holds only saved signs.
    reopened.m_state.ResetWithFolder(plat::FromFileSystemPath(ShippedFolder()));
    ASSERT_EQ(reopened.OpenTemplate(plat::FromFileSystemPath(file.filename()), plat::FromFileSystemPath(group)), 1);
    const SafetySignState& back = reopened.m_state;
    EXPECT_EQ(back.GetWizardPath(), saved.GetWizardPath());
    EXPECT_EQ(back.m_items, saved.m_items);
    EXPECT_EQ(back.m_markingText, saved.m_markingText);
    EXPECT_EQ(back.m_stripe, saved.m_stripe);
    EXPECT_EQ(back.m_templateName.GetTypePart(), saved.m_templateName.GetTypePart());
    // The tail is what follows the end tag, without the extension: the name the user gave.
    EXPECT_EQ(back.m_templateName.GetTail(), u"Store");
    EXPECT_TRUE(messages.empty());
  }
}

}  // namespace
