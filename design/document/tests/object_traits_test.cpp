// The object-trait registry: answers along the base-class chain, several classes answering the
// same question, and a class the document has never heard of taking part by registering alone.

#include "design/document/object_traits.h"
#include "design/document/tests/objects_fixture.h"

namespace obj_test {
namespace {

using plat::Rect;

class ObjectTraitsTest : public ObjectsTest {};

// A later object class: a text-like label the document knows nothing of.
class CLaterText : public CStandIn {
  // The class gets its runtimeClass here, which is the key for registering traits, and the base
  // named here is where lookups go on when the class has no answer of its own.
  PLAT_SERIAL(CLaterText, CStandIn, 0)
 public:
  using CStandIn::CStandIn;
};

// A time box with its own cut-outline answer, which its base does not share.
class CInvertedTimeBox : public CDrawTimeBox {
  PLAT_SERIAL(CInvertedTimeBox, CDrawTimeBox, 0)
 public:
  using CDrawTimeBox::CDrawTimeBox;
};

// A chain of later classes: the middle one never registers traits.
class CLaterBase : public CStandIn {
  PLAT_SERIAL(CLaterBase, CStandIn, 0)
 public:
  using CStandIn::CStandIn;
};
class CLaterMiddle : public CLaterBase {
  PLAT_SERIAL(CLaterMiddle, CLaterBase, 0)
 public:
  using CLaterBase::CLaterBase;
};
class CLaterLeaf : public CLaterMiddle {
  PLAT_SERIAL(CLaterLeaf, CLaterMiddle, 0)
 public:
  using CLaterMiddle::CLaterMiddle;
};

TEST_F(ObjectTraitsTest, EveryClassThatRegistersTheCutOutlineFlagAnswersIt) {
  // The text, the merge text, the bordered text box and the hazard stripe all register the flag;
  // none replaces another's answer.
  for (const char* name : {"text", "merge", "frametext", "tora"}) {
    auto obj = MakeObject(name, {0, 0, 10, 10});
    // The cast relies on the four classes named in the loop all deriving from CStandIn. The
    // pointer is borrowed: the object belongs to obj, and later to the document.
    auto* s = static_cast<CStandIn*>(obj.get());
    EXPECT_FALSE(HasCutOutlineFlag(obj.get())) << name;
    s->cutOutline = true;
    EXPECT_TRUE(HasCutOutlineFlag(obj.get())) << name;
    ClearCutOutlineFlag(obj.get());
    EXPECT_FALSE(s->cutOutline) << name;

    // ClearCutOutlineFlag has just taken the flag off, so it is set again before ownership moves
    // to the document. HasCutData must then find it through the same trait.
    s->cutOutline = true;
    CTavikDoc doc;
    doc.AddObject(std::move(obj));
    EXPECT_TRUE(doc.HasCutData()) << name;
  }
}

// An answer is looked up property by property. Registering a cutOutlineFlag for the subclass
// replaces that one answer, while its kinds, which it leaves empty, still come from the classes
// above it.
TEST_F(ObjectTraitsTest, SubclassesAnswerAsTheirBaseUntilTheyRegisterTheirOwn) {
  CDrawTimeBox box(Rect{0, 0, 10, 10});
  box.cutOutline = true;
  EXPECT_TRUE(IsObjectKind(&box, ObjectKind::Text)) << "a time box is a text";
  EXPECT_TRUE(IsObjectKind(&box, ObjectKind::TimeBox));
  EXPECT_TRUE(HasCutOutlineFlag(&box)) << "the text's answer";

  CInvertedTimeBox inverted(Rect{0, 0, 10, 10});
  inverted.cutOutline = true;
  EXPECT_TRUE(HasCutOutlineFlag(&inverted)) << "before it registers, the text's answer";
  // This returns the opposite of the field, so with cutOutline true the result tells who answered:
  // true is the text's answer, false the subclass's own.
  auto inverse = [](const CFrame* o) { return !static_cast<const CStandIn*>(o)->cutOutline; };
  RegisterObjectTraits(CInvertedTimeBox::runtimeClass, {.cutOutlineFlag = inverse});
  EXPECT_FALSE(HasCutOutlineFlag(&inverted)) << "its own answer wins";
  EXPECT_TRUE(HasCutOutlineFlag(&box)) << "its base keeps its answer";
  EXPECT_TRUE(IsObjectKind(&inverted, {ObjectKind::TimeBox})) << "kinds still come from the bases";
  // Removing the entry uncovers the base's answer again; the object itself has not changed.
  UnregisterObjectTraits(CInvertedTimeBox::runtimeClass);
  EXPECT_TRUE(HasCutOutlineFlag(&inverted));
}

// Answers come from the nearest class on the chain that has them, past a class without traits,
// whether the base registered before or after its subclass and after entries ahead of both left.
TEST_F(ObjectTraitsTest, TheNearestRegisteredBaseAnswersWhateverTheOrderOfRegistration) {
  CLaterLeaf leaf(Rect{0, 0, 10, 10});
  leaf.cutOutline = true;
  leaf.linked = true;
  CLaterMiddle middle(Rect{0, 0, 10, 10});
  middle.cutOutline = true;
  // This entry has no part in the leaf's chain. It is there to sit ahead of the two entries that
  // follow, so that removing it later shifts their places.
  RegisterObjectTraits(CLaterText::runtimeClass, {.kinds = {ObjectKind::Tora}});
  RegisterObjectTraits(CLaterLeaf::runtimeClass,
                       {.linkedField = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->linked; }});
  EXPECT_TRUE(HasLinkedField(&leaf));
  // Asking now matters as well as the answer: if a lookup remembered that nothing was found, the
  // same questions after the base registers would give a stale false.
  EXPECT_FALSE(HasCutOutlineFlag(&leaf)) << "no class on its chain answers yet";
  EXPECT_FALSE(HasCutOutlineFlag(&middle));
  EXPECT_FALSE(IsObjectKind(&leaf, ObjectKind::Text));

  RegisterObjectTraits(CLaterBase::runtimeClass,
                       {.kinds = {ObjectKind::Text},
                        .cutOutlineFlag = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->cutOutline; }});
  EXPECT_TRUE(HasCutOutlineFlag(&leaf)) << "the base registered after its subclass";
  EXPECT_TRUE(HasCutOutlineFlag(&middle)) << "a class without traits, asked about before its base registered";
  EXPECT_TRUE(IsObjectKind(&leaf, ObjectKind::Text));
  EXPECT_TRUE(IsExactObjectKind(&leaf, ObjectKind::Text)) << "the leaf has no kinds of its own: the base's";

  UnregisterObjectTraits(CLaterText::runtimeClass);
  EXPECT_TRUE(HasCutOutlineFlag(&leaf)) << "after an entry ahead of both left";
  EXPECT_TRUE(HasLinkedField(&leaf));

  // The fields on the objects are still true here, so the false answers come from the missing
  // registration alone. The leaf keeps its linkedField answer because that one is its own.
  UnregisterObjectTraits(CLaterBase::runtimeClass);
  EXPECT_FALSE(HasCutOutlineFlag(&leaf));
  EXPECT_FALSE(HasCutOutlineFlag(&middle));
  EXPECT_FALSE(IsObjectKind(&leaf, ObjectKind::Text));
  EXPECT_TRUE(HasLinkedField(&leaf));
  UnregisterObjectTraits(CLaterLeaf::runtimeClass);
  EXPECT_FALSE(HasLinkedField(&leaf));
}

// An outline kind is made by the first class registered with a maker of it, through every change
// of registration.
TEST_F(ObjectTraitsTest, TheFirstRegisteredMakerOfAnOutlineKindMakesIt) {
  using enum ObjectKind;
  // Names the class of the shape that was made, or "none" when MakeOutlineShape returns null
  // because no registered class makes that kind.
  auto madeBy = [](ObjectKind kind) -> std::string {
    const std::unique_ptr<CFrame> shape = MakeOutlineShape(kind, {0, 0, 10, 10});
    return shape ? shape->GetRuntimeClass()->name : "none";
  };
  auto maker = [](const Rect& r) -> std::unique_ptr<CFrame> { return std::make_unique<CLaterText>(r); };
  // The steps below depend on CDrawPict being registered with its maker already, hence a check
  // that ends the test if it is not.
  ASSERT_EQ(madeBy(Pict), "CDrawPict");
  EXPECT_EQ(madeBy(CutFrame), "none") << "a kind without a maker";
  // One maker is offered for two kinds. For Pict it comes second and is not used; for CutFrame it
  // is the only one and is used at once.
  RegisterObjectTraits(CLaterText::runtimeClass, {.kinds = {Pict, CutFrame}, .createOutline = maker});
  EXPECT_EQ(madeBy(Pict), "CDrawPict") << "registered first";
  EXPECT_EQ(madeBy(CutFrame), "CLaterText");
  // Registering a class again replaces its whole entry, so leaving out createOutline removes the
  // maker and the search goes on to the next class.
  RegisterObjectTraits(CDrawPict::runtimeClass, {.kinds = {Pict}});
  EXPECT_EQ(madeBy(Pict), "CLaterText") << "the first one registered again without its maker";
  // The entry keeps its old place when it is replaced. Had it moved to the end, CLaterText would
  // go on making Pict.
  RegisterObjectTraits(CDrawPict::runtimeClass,
                       {.kinds = {Pict}, .createOutline = [](const Rect& r) { return std::make_unique<CDrawPict>(r); }});
  EXPECT_EQ(madeBy(Pict), "CDrawPict") << "with its maker again, in its first place";
  UnregisterObjectTraits(CDrawPict::runtimeClass);
  EXPECT_EQ(madeBy(Pict), "CLaterText");
  UnregisterObjectTraits(CLaterText::runtimeClass);
  EXPECT_EQ(madeBy(Pict), "none");
  EXPECT_EQ(madeBy(CutFrame), "none");
  EXPECT_EQ(madeBy(CutFuchidore), "CDrawCutFuchidore") << "other kinds keep their makers";
}

// The document and the group ask the registry at the time of each question, so objects that
// already exist change their answers when their class registers, and change back when it leaves.
TEST_F(ObjectTraitsTest, ALaterClassTakesPartByRegisteringItsTraits) {
  CTavikDoc doc;
  // The document owns the object; later is a borrowed pointer for setting the fields and comparing
  // results.
  auto* later = static_cast<CLaterText*>(doc.AddObject(std::make_unique<CLaterText>(Rect{0, 0, 10, 10})));
  later->cutOutline = true;
  later->linked = true;
  auto group = MakeGroup("rect");
  group->AddMember(std::make_unique<CLaterText>(Rect{0, 0, 10, 10}));
  // The group needs an outlined member of its own, as the object added to the document is not part
  // of it. The new member is reached through the back of the list because its owner was moved in.
  static_cast<CStandIn*>(group->m_members.back().get())->cutOutline = true;
  std::vector<CFrame*> list{later};
  EXPECT_FALSE(doc.HasCutData());
  EXPECT_FALSE(doc.HasLinkedObjects());
  EXPECT_FALSE(group->HasOutlinedText());
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 0), nullptr);

  RegisterObjectTraits(CLaterText::runtimeClass,
                       {.kinds = {ObjectKind::Text},
                        .cutOutlineFlag = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->cutOutline; },
                        .linkedField = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->linked; }});
  EXPECT_TRUE(doc.HasCutData());
  EXPECT_TRUE(doc.HasLinkedObjects());
  EXPECT_TRUE(group->HasOutlinedText());
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 0), later);
  EXPECT_EQ(group->RemoveTimeBoxMembers(), 0) << "a text but not a time box";
  // Both cutOutline fields are still true, yet the document reports no cut data once the class has
  // no entry.
  UnregisterObjectTraits(CLaterText::runtimeClass);
  EXPECT_FALSE(doc.HasCutData());
}

// The group's member loops reach each class through the hook that class registered.
TEST_F(ObjectTraitsTest, TheGroupReachesEachClassThroughItsHooks) {
  using enum ObjectKind;
  std::vector<std::string> calls;
  auto tag = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->tag; };
  // A new registration replaces the old entry, so the kind and the barcodeType hook are given
  // again beside the new one. RefreshMatrixCodes needs both to tell a matrix code from other
  // barcodes.
  RegisterObjectTraits(CDrawBarCode::runtimeClass,
                       {.kinds = {BarCode},
                        .barcodeType = [](const CFrame* o) { return static_cast<const CStandIn*>(o)->barcodeType; },
                        .refreshMatrixCode = [&](CFrame* o) { calls.push_back("refresh " + tag(o)); }});
  RegisterObjectTraits(CDrawTable::runtimeClass, {.kinds = {Table}, .tableSetColorAll = [&](CFrame* o, int index) {
                                                    calls.push_back("cells " + tag(o) + " " + std::to_string(index));
                                                    return true;
                                                  }});
  // Only the address matters: the hook compares pointers, which shows that the group passes the
  // setting through unchanged.
  const int setting = 7;
  RegisterObjectTraits(CDrawFrameText::runtimeClass,
                       {.kinds = {FrameText}, .frameTextRecalcLayout = [&](CFrame* o, const void* value) {
                          calls.push_back("layout " + tag(o) + (value == &setting ? " with the setting" : ""));
                        }});
  CTestFrame clipart(Rect{0, 0, 5, 5});
  RegisterObjectTraits(CMergeSymbolObj::runtimeClass,
                       {.kinds = {MergeSymbol}, .mergeSymbolChild = [&](CFrame*) -> CFrame* { return &clipart; }});

  // The frame text sits in an inner group, so its layout call shows that the group's loops go down
  // into nested groups. The qr and the plain barcode share a class, and only the qr may be
  // refreshed.
  auto g = MakeGroup("qr,barcode,table,G(frametext)");
  auto owned = std::make_unique<CMergeSymbolObj>(Rect{0, 0, 10, 10});
  // Ownership moves to the group on the next line, so this pointer is kept to read the symbol's
  // own mode afterwards.
  const CMergeSymbolObj* symbol = owned.get();
  g->AddMember(std::move(owned));
  g->RefreshMatrixCodes();
  EXPECT_TRUE(g->SetColorIndex(5));
  g->ApplyFrameTextSetting(&setting);
  g->SetOutputMode(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh qr", "cells table 5", "layout frametext with the setting"}));
  EXPECT_EQ(clipart.m_nOutputMode, 4) << "the merge symbol's child takes the mode";
  EXPECT_EQ(symbol->m_nOutputMode, 2) << "not the merge symbol itself";
}

// Each question has a neutral answer for a null pointer and for classes without traits, so callers
// may ask it of any object without testing the kind first.
TEST_F(ObjectTraitsTest, UnregisteredClassesAnswerAsObjectsWithoutTheProperty) {
  CFrame plain(Rect{0, 0, 10, 10});
  CTestFrame stand(Rect{0, 0, 10, 10});
  for (CFrame* obj : {static_cast<CFrame*>(nullptr), &plain, static_cast<CFrame*>(&stand)}) {
    EXPECT_FALSE(IsObjectKind(obj, {ObjectKind::Text, ObjectKind::Group}));
    EXPECT_FALSE(HasCutOutlineFlag(obj));
    // The neutral answer is -1 and not 0, because 0 is itself a matrix code type.
    EXPECT_EQ(BarcodeType(obj), -1);
    EXPECT_FALSE(IsBarcodeBound(obj));
    EXPECT_EQ(CutFrameKind(obj), 0);
    EXPECT_EQ(TableCellCount(obj), 0);
    EXPECT_FALSE(HasLinkedField(obj));
    EXPECT_EQ(GetOutlineFields(obj), nullptr);
  }
  EXPECT_EQ(MergeSymbolChild(&plain), nullptr);
  EXPECT_FALSE(IsLabelCutFrame(&plain, 10, 10, 0));
  // Without a table hook the call colours the object itself and still reports true.
  EXPECT_TRUE(SetColorOfAllCells(&plain, 5)) << "no table answer: the object's own colour";
  EXPECT_EQ(plain.m_nColorIndex, 5);
}

TEST_F(ObjectTraitsTest, MatrixBarcodesByCodeType) {
  CDrawBarCode code(Rect{0, 0, 10, 10});
  for (int type : {0, 15, 16, 17, 90, 91}) {
    code.barcodeType = type;
    EXPECT_TRUE(IsMatrixBarcode(&code)) << type;
  }
  // 14, 18, 89 and 92 lie just outside the ranges 15 to 17 and 90 to 91, and -1 and 1 lie on
  // either side of the single type 0.
  for (int type : {-1, 1, 7, 14, 18, 89, 92}) {
    code.barcodeType = type;
    EXPECT_FALSE(IsMatrixBarcode(&code)) << type;
  }
  CDrawText text(Rect{0, 0, 10, 10});
  // 90 would count as a matrix type on a barcode, so the refusal comes from the object's kind.
  text.barcodeType = 90;
  EXPECT_FALSE(IsMatrixBarcode(&text)) << "only barcodes";
}

// The first row meets all the conditions for a 100 by 50 label with corner 3. Each later row
// breaks exactly one: kind 6, a left edge at 1, or corner 2.
TEST_F(ObjectTraitsTest, TheLabelCutFrameNeedsKindPositionAndCorner) {
  struct Case {
    int kind;
    Rect pos;
    int corner;
    bool expected;
  } cases[] = {
      {1, {0, 0, 100, 50}, 3, true},
      {6, {0, 0, 100, 50}, 3, false},
      {1, {1, 0, 100, 50}, 3, false},
      {1, {0, 0, 100, 50}, 2, false},
  };
  for (const Case& c : cases) {
    CDrawCutFrame frame(c.pos);
    frame.cutKind = c.kind;
    frame.corner = c.corner;
    EXPECT_EQ(IsLabelCutFrame(&frame, 100, 50, 3), c.expected) << c.kind << " " << c.corner;
  }
  // The rectangle fits the label exactly, so only the kind of the object can make the answer
  // false.
  CDrawText text(Rect{0, 0, 100, 50});
  EXPECT_FALSE(IsLabelCutFrame(&text, 100, 50, 0)) << "only cut frames";
}

}  // namespace
}  // namespace obj_test
