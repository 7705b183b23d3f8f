// The group: membership and bounds, its record, copies, drawing and attributes, its geometry and
// tracking, the member tests and removers, the document's output-mode filter, and the
// conversions into outline, bordering and cut shapes.

#include "design/document/tests/objects_fixture.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/recording_backend.h"
#include "platform/ui/dialog.h"

namespace obj_test {
namespace {

using plat::Archive;
using plat::Point;
using plat::Rect;

class GroupObject : public ObjectsTest {};

std::unique_ptr<CFrame> Text(const Rect& r, int mode = 2, int cmyk = -1) {
  auto t = std::make_unique<CDrawText>(r);
  t->tag = "text";
  t->m_nOutputMode = mode;
  t->cmyk = cmyk;
  return t;
}

// Gives null for a null pointer and for an object that is no group, which lets a test check the
// class before going on.
CGroupFrame* AsGroup(CFrame* f) { return dynamic_cast<CGroupFrame*>(f); }

TEST_F(GroupObject, MembersSetTheFrameAndTheSharedOutputMode) {
  CGroupFrame g;
  g.AddMember(Text({0, 0, 100, 50}, 1));
  g.AddMember(Text({200, 20, 300, 80}, 2));
  // The frame is the union of the members' rectangles, and its centre follows: (0 + 300) / 2 and
  // (0 + 80) / 2.
  EXPECT_EQ(g.m_rcPosition, (Rect{0, 0, 300, 80}));
  EXPECT_EQ(g.m_rcBase, g.m_rcPosition);
  EXPECT_EQ(g.m_ptCenter, (Point{150, 40}));
  EXPECT_EQ(g.m_nOutputMode, 0) << "the members differ";
  g.SetOutputMode(4);
  EXPECT_EQ(g.m_nOutputMode, 4);
  for (const auto& m : g.m_members) EXPECT_EQ(m->m_nOutputMode, 4);

  CGroupFrame line;
  line.AddMember(Text({50, 0, 50, 100}));
  EXPECT_EQ(line.m_rcPosition, (Rect{50, 0, 51, 100})) << "at least one unit wide";
  EXPECT_EQ(line.m_nOutputMode, 2);
}

// Fractions are measured against the group's frame. Here that is 200 by 100, so the second
// member's left edge is 100 / 200 = 0.5 and its top 50 / 100 = 0.5.
TEST_F(GroupObject, RecalcLayoutKeepsEachMembersFractions) {
  CGroupFrame g;
  g.AddMember(Text({0, 0, 100, 100}));
  g.AddMember(Text({100, 50, 200, 100}));
  g.RecalcLayout();
  const CFrame& b = *g.m_members[1];
  EXPECT_DOUBLE_EQ(b.m_dGroupLeft, 0.5);
  EXPECT_DOUBLE_EQ(b.m_dGroupTop, 0.5);
  EXPECT_DOUBLE_EQ(b.m_dGroupRight, 1.0);
  EXPECT_DOUBLE_EQ(b.m_dGroupBottom, 1.0);
  CGroupFrame empty;
  empty.RecalcLayout();
  // Even without members the frame is one unit wide and high, not empty.
  EXPECT_EQ(empty.m_rcPosition, (Rect{0, 0, 1, 1}));
}

// Members answering -1 are passed over. Those left must agree, or the group reports 2 for mixed; a
// member that is itself mixed makes the group mixed. With nobody left to ask the answer is -1.
TEST_F(GroupObject, CmykStateCombinesTheMembers) {
  struct Case {
    std::vector<int> members;
    int result;
  } cases[] = {{{-1, 1, -1, 1}, 1}, {{1, 0}, 2}, {{-1, -1}, -1}, {{}, -1}, {{0, 0}, 0}, {{2}, 2}};
  for (const Case& c : cases) {
    CGroupFrame g;
    for (int v : c.members) g.AddMember(Text({0, 0, 10, 10}, 2, v));
    EXPECT_EQ(g.IsCmykPrint(), c.result);
    plat::MemoryFile file;
    Archive ar(file, Archive::Mode::store);
    g.Serialize(ar);
    const std::vector<std::uint8_t> bytes = file.Detach();
    // ... the byte before the quarter turns
    EXPECT_EQ(bytes[bytes.size() - 5], c.result == -1 ? 0xFF : c.result);
  }
  // Switching CMYK off takes process colours back to ink 1.
  CGroupFrame g;
  g.AddMember(Text({0, 0, 10, 10}, 2, 1));
  g.m_members[0]->m_nColorIndex = 15;
  g.SetCmykPrint(0);
  EXPECT_EQ(static_cast<CStandIn*>(g.m_members[0].get())->cmyk, 0);
  EXPECT_EQ(g.m_members[0]->m_nColorIndex, 1);
}

TEST_F(GroupObject, NestedGroupsSurviveALabelFile) {
  CTavikDoc doc;
  auto outer = std::make_unique<CGroupFrame>();
  auto inner = std::make_unique<CGroupFrame>();
  auto rect = std::make_unique<CDrawRect>(Rect{10, 10, 110, 60});
  // Shape kind 2 is what Describe below calls an ellipse, so the kind must survive the file as
  // well as the nesting.
  rect->m_nShapeKind = 2;
  inner->AddMember(std::move(rect));
  inner->AddMember(std::make_unique<CDrawRect>(Rect{120, 10, 220, 60}));
  inner->RecalcLayout();
  outer->AddMember(std::move(inner));
  outer->AddMember(std::make_unique<CDrawRect>(Rect{0, 100, 50, 150}));
  outer->RecalcLayout();
  outer->m_nFixPositionState = 2;
  outer->m_nQuarterTurns = 3;
  doc.AddObject(std::move(outer));

  CTavikDoc back;
  LoadBytes(back, Save(doc));
  ASSERT_EQ(back.GetObjects().size(), 1u);
  CGroupFrame* g = AsGroup(back.GetObjects()[0].get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_nFixPositionState, 2);
  EXPECT_EQ(g->m_nQuarterTurns, 3);
  EXPECT_EQ(Describe(g), "G(G(ellipse,rect),rect)");
  CGroupFrame* in = AsGroup(g->m_members[0].get());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->m_members[1]->m_rcBase, (Rect{120, 10, 220, 60}));
  // The inner group spans 10 to 220, and the member starts at 120: (120 - 10) / 210.
  EXPECT_DOUBLE_EQ(in->m_members[1]->m_dGroupLeft, 110.0 / 210.0);
  // Loading must hand the document down to members of nested groups, not just to the outer object.
  EXPECT_EQ(in->m_members[0]->m_pDocument, &back);
}

TEST_F(GroupObject, OlderRecordsLackTheFixStateAndTheTurns) {
  CGroupFrame g;
  g.m_nFixPositionState = 1;
  g.m_nQuarterTurns = 2;
  plat::MemoryFile out;
  {
    Archive ar(out, Archive::Mode::store);
    g.Serialize(ar);
  }
  const std::vector<std::uint8_t> full = out.Detach();
  // After the base record come two bytes for the empty member list, four for the fix state, one
  // for the CMYK state and four for the quarter turns. An empty group keeps these offsets fixed,
  // which the older records below rely on.
  ASSERT_EQ(full.size(), kFrameRecordSize + 2 + 4 + 1 + 4);
  auto read = [](std::vector<std::uint8_t> bytes, int version, bool extended) {
    CTavikDoc doc;
    doc.m_versionCode = version;
    doc.m_extendedRecords = extended;
    plat::MemoryFile file(std::move(bytes));
    Archive ar(file, Archive::Mode::load);
    ar.SetDocument(&doc);
    CGroupFrame back;
    back.Serialize(ar);
    // The whole input must be used up; a reader that stopped early would misplace the next object
    // in a real file.
    EXPECT_EQ(file.Position(), file.Length());
    return std::pair{back.m_nFixPositionState, back.m_nQuarterTurns};
  };
  EXPECT_EQ(read(full, 2300, true), (std::pair{1, 2}));
  // Version 100: the extended object record and the fix state, nothing after.
  std::vector<std::uint8_t> v100(full.begin(), full.begin() + kFrameRecordSizeExtended);
  // Cutting the full record short would not do, because the base record at its front is shorter in
  // this version. The group's own bytes are therefore taken from behind the full base record and
  // joined to the shorter one.
  v100.insert(v100.end(), full.begin() + kFrameRecordSize, full.begin() + kFrameRecordSize + 6);
  EXPECT_EQ(read(v100, 100, true), (std::pair{1, 0}));
  // Old files: neither.
  std::vector<std::uint8_t> v6(full.begin(), full.begin() + kFrameRecordSizeOld);
  // Just the two bytes of the member list follow here, so both fields must come back as 0.
  v6.insert(v6.end(), full.begin() + kFrameRecordSize, full.begin() + kFrameRecordSize + 2);
  EXPECT_EQ(read(v6, 6, false), (std::pair{0, 0}));
}

// Live() is read before, during and after a copy's life. It must double while the copy exists and
// then fall back, which shows that the copy has members of its own and destroys them.
TEST_F(GroupObject, CopiesAreDeepAndOwnTheirMembers) {
  auto g = MakeGroup("text,G(barcode,rect)");
  g->m_nQuarterTurns = 1;
  g->m_nFixPositionState = 2;
  const int before = Live();
  {
    std::unique_ptr<CFrame> copy = g->CloneForUndo();
    EXPECT_EQ(Describe(copy.get()), "G(text,G(barcode,rect))");
    EXPECT_EQ(AsGroup(copy.get())->m_nQuarterTurns, 1);
    EXPECT_NE(AsGroup(copy.get())->m_members[0].get(), g->m_members[0].get());
    EXPECT_EQ(Live(), before * 2);
  }
  EXPECT_EQ(Live(), before);
  CTavikDoc doc;
  g->m_rcTrackPosition = {1, 2, 3, 4};
  CFrame* clone = g->Clone(&doc);
  EXPECT_EQ(doc.GetObjects().size(), 1u);
  EXPECT_EQ(Describe(clone), "G(text,G(barcode,rect))");
  EXPECT_EQ(AsGroup(clone)->m_nFixPositionState, 2);
  EXPECT_EQ(g->m_rcTrackPosition, g->m_rcPosition) << "the original's drag state is reset";

  // Between a group and another object only the base fields go across.
  CDrawRect r(Rect{5, 5, 10, 10});
  g->CopyAttributes(&r, g.get());
  EXPECT_EQ(r.m_rcPosition, g->m_rcPosition);
  CGroupFrame target;
  // The reverse direction: a plain object has no members to give, so the group gets the base
  // fields and stays empty.
  target.CopyAttributes(&target, &r);
  EXPECT_TRUE(target.m_members.empty());
  // Copying a group onto itself keeps its members.
  g->CopyAttributes(g.get(), g.get());
  EXPECT_EQ(Describe(g.get()), "G(text,G(barcode,rect))");
}

TEST_F(GroupObject, HitAndCursorRules) {
  CGroupFrame g;
  g.AddMember(Text({100, 0, 100, 100}));  // one unit wide
  // The group spans 100 to 101, yet a probe starting at 105 still hits while one at 109 does not.
  EXPECT_TRUE(g.Intersects({105, 50, 106, 51}));
  EXPECT_FALSE(g.Intersects({109, 50, 110, 51}));
  g.m_nTrackAngle = 45;
  // The cursors follow the tracked angle. Handle 1 goes from the diagonal of an unturned object to
  // the horizontal arrow at 45 degrees and to the other diagonal at 90; handle 9 shows the
  // rotation cursor even in a turned group.
  EXPECT_EQ(g.GetHandleCursor(1), kCursorSizeWE);
  g.m_nTrackAngle = 90;
  EXPECT_EQ(g.GetHandleCursor(1), kCursorSizeNESW);
  EXPECT_EQ(g.GetHandleCursor(2), kCursorSizeWE);
  EXPECT_EQ(g.GetHandleCursor(9), kCursorRotation);
  EXPECT_EQ(g.GetHandleCursor(11), kCursorCross);
}

// One object may hold several entries. The text takes number 0, the flag 1 and 2, the barcode 3,
// and the nested table 4 to 6, so 7 finds nothing.
TEST_F(GroupObject, TextEntriesCountAcrossMembers) {
  auto g = MakeGroup("text,flag,barcode,G(table)");
  struct Case {
    int n;
    std::string found;
  } cases[] = {{0, "text"}, {1, "flag"}, {2, "flag"}, {3, "barcode"}, {4, "table"}, {6, "table"}, {7, ""}};
  for (const Case& c : cases) {
    // The counter runs on through nested groups and must start at 0 for every search.
    int counter = 0;
    CFrame* found = g->GetTextObjectAt(c.n, &counter);
    EXPECT_EQ(found != nullptr ? Describe(found) : "", c.found) << c.n;
  }
}

TEST_F(GroupObject, PrintPassesDrawTheirMembers) {
  auto g = MakeGroup("text,border,cutframe,barcode,waku,senbun,G(rect)");
  // Draws the group once with the given pass settings and returns the tags in drawing order. The
  // pass and kind are globals the drawing code reads, and the device's technology decides whether
  // it counts as a printer.
  auto run = [&](bool printing, int pass, int kind) {
    plat::DeviceCaps caps;
    caps.technology = printing ? plat::DT_RASPRINTER : plat::DT_RASDISPLAY;
    plat::Dc dc = printing ? plat::Dc::CreateRecording(caps) : plat::Dc::CreateRaster(2000, 200);
    g_nPrintPass = std::int16_t(pass);
    g_nPrintKind = std::int16_t(kind);
    // The log is shared by all drawing, so entries of the previous run must go first.
    DrawLog().clear();
    g->Draw(dc);
    std::string out;
    for (const std::string& t : DrawLog()) out += t + " ";
    return out;
  };
  EXPECT_EQ(run(false, 0, 0), "text border cutframe barcode waku senbun ");
  // Pass 1 leaves out the border and the cut frame, pass 2 the barcode, while waku and senbun
  // appear in both. Pass 3 draws nothing unless the kind is 9. The nested rectangle adds no entry
  // in any run, so these lists say nothing about it.
  EXPECT_EQ(run(true, 1, 0), "text barcode waku senbun ");
  EXPECT_EQ(run(true, 2, 0), "text border cutframe waku senbun ");
  EXPECT_EQ(run(true, 3, 0), "");
  EXPECT_EQ(run(true, 3, 9), "text border cutframe barcode waku senbun ");
}

TEST_F(GroupObject, ColourZeroPassesFollowEachMembersCmykState) {
  CGroupFrame g;
  g.AddMember(Text({0, 0, 10, 10}, 2, 1));
  g.AddMember(Text({0, 0, 10, 10}, 2, 2));
  g.AddMember(Text({0, 0, 10, 10}, 2, 0));
  auto table = std::make_unique<CDrawTable>(Rect{0, 0, 10, 10});
  table->tag = "table";
  table->cmyk = 2;
  g.AddMember(std::move(table));
  plat::Dc dc = plat::Dc::CreateRaster(20, 20);
  g.DrawInColorZero(dc, 3);
  // An entry with @ carries the number passed to the call, one without was drawn the ordinary way.
  // Three texts yield two entries in either pass, so one is left out each time, whereas the table
  // gets the number in both.
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"text@3", "text", "table@3"}));
  DrawLog().clear();
  g.DrawInColorZero(dc, 0);
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"text", "text@0", "table@0"}));
}

// --- geometry ---

TEST_F(GroupObject, OffsetMovesEverythingAndKeepsTheFractions) {
  // A move shifts the members and the group's frame together. The fraction relates the two, so it
  // must not change.
  auto g = MakeGroup("rect,rect");
  const double fraction = g->m_members[1]->m_dGroupLeft;
  const Rect member = g->m_members[1]->m_rcPosition;
  g->Offset(10, -5);
  EXPECT_EQ(g->m_members[1]->m_rcPosition, (Rect{member.left + 10, member.top - 5, member.right + 10, member.bottom - 5}));
  EXPECT_EQ(g->m_rcPosition.left, g->m_members[0]->m_rcPosition.left);
  EXPECT_DOUBLE_EQ(g->m_members[1]->m_dGroupLeft, fraction);
}

TEST_F(GroupObject, ScaleToRectScalesTheMembers) {
  CGroupFrame g;
  g.AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 100, 50}));
  g.AddMember(std::make_unique<CDrawRect>(Rect{100, 50, 200, 100}));
  g.RecalcLayout();
  // False means that nothing was scaled: first because old and new frame are equal, then because
  // the new frame has no width.
  EXPECT_FALSE(g.ScaleToRect(nullptr, {0, 0, 200, 100}, {0, 0, 200, 100}));
  EXPECT_FALSE(g.ScaleToRect(nullptr, {0, 0, 0, 100}, {0, 0, 200, 100}));
  EXPECT_TRUE(g.ScaleToRect(nullptr, {0, 0, 400, 100}, {0, 0, 200, 100}));
  // Doubling the width alone takes the member from 100..200 to 200..400 and leaves its top and
  // bottom where they were.
  EXPECT_EQ(g.m_members[1]->m_rcPosition, (Rect{200, 50, 400, 100}));
  EXPECT_EQ(g.m_rcPosition, (Rect{0, 0, 400, 100}));
}

TEST_F(GroupObject, TrackingPlacesEachMembersRubberBand) {
  // Freely scalable: by the fractions.
  CGroupFrame g;
  g.AddMember(Text({0, 0, 100, 100}));
  g.AddMember(Text({100, 0, 200, 100}));
  g.RecalcLayout();
  const Rect before = g.m_members[1]->m_rcTrackBase;
  g.TrackRect(g.m_rcTrackBase, nullptr);
  EXPECT_EQ(g.m_members[1]->m_rcTrackBase, before) << "the same rectangle tracks nothing";
  g.TrackRect({0, 0, 400, 100}, nullptr);
  // The second member holds the fractions 0.5 to 1.0 of the width, so in a band 400 wide it tracks
  // from 200 to 400.
  EXPECT_EQ(g.m_members[1]->m_rcTrackBase, (Rect{200, 0, 400, 100}));
  EXPECT_EQ(g.m_rcTrackPosition, (Rect{0, 0, 400, 100}));

  // A wire marker keeps its size and only moves.
  CGroupFrame w;
  w.AddMember(Text({0, 0, 100, 100}));
  auto flag = std::make_unique<CFlagTypeP>(Rect{100, 0, 150, 40});
  flag->tag = "flag";
  w.AddMember(std::move(flag));
  w.RecalcLayout();
  w.TrackRect({0, 0, 300, 100}, nullptr);
  // The group is 150 wide and the band 300. The marker's left edge lies at 100 / 150 of the width,
  // which puts it at 200; its own 50 by 40 size is then added unscaled. The text is stretched to
  // the same edge.
  EXPECT_EQ(w.m_members[1]->m_rcTrackBase, (Rect{200, 0, 250, 40}));
  EXPECT_EQ(w.m_members[0]->m_rcTrackBase, (Rect{0, 0, 200, 100}));

  // A plain move shifts every member.
  w.TrackRect({30, 20, 180, 120}, nullptr);
  EXPECT_EQ(w.m_members[1]->m_rcTrackBase, (Rect{130, 20, 180, 60}));
}

TEST_F(GroupObject, EndTrackAppliesOrDropsTheDrag) {
  TestView view;
  CGroupFrame g;
  g.AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 100, 50}));
  g.AddMember(std::make_unique<CDrawRect>(Rect{100, 50, 200, 100}));
  g.RecalcLayout();
  // A drag may pass through a flat band while tracking; the refusal comes at the end, where the
  // tracked rectangle returns to the position and the members stay untouched.
  g.MoveHandleTo(6, 100, 0, &view, 0);  // flattened to zero height
  EXPECT_EQ(g.m_rcTrackPosition.Height(), 0);
  g.EndTrack(&view, 3);
  EXPECT_EQ(g.m_rcTrackPosition, g.m_rcPosition);
  EXPECT_EQ(g.m_members[1]->m_rcPosition, (Rect{100, 50, 200, 100}));

  g.MoveHandleTo(5, 400, 200, &view, 0);
  g.EndTrack(&view, 3);
  EXPECT_EQ(g.m_rcPosition, (Rect{0, 0, 400, 200}));
  // Both sides double, so the member at (100, 50) to (200, 100) has all its coordinates doubled.
  EXPECT_EQ(g.m_members[1]->m_rcPosition, (Rect{200, 100, 400, 200}));

  g.TrackRect({10, 10, 410, 210}, &view);
  // In mode 2 the drag is applied as a move. The first member, 200 by 100 since the scaling above,
  // shifts by 10 each way, and its centre lands on (110, 60).
  g.EndTrack(&view, 2);
  EXPECT_EQ(g.m_rcPosition, (Rect{10, 10, 410, 210}));
  EXPECT_EQ(g.m_members[0]->m_rcPosition, (Rect{10, 10, 210, 110}));
  EXPECT_EQ(g.m_members[0]->m_ptCenter, (Point{110, 60})) << "a moved rectangle's centre moves with it";
}

TEST_F(GroupObject, QuarterTurnsAndMirroring) {
  CGroupFrame g;
  g.AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 100, 50}));
  g.AddMember(std::make_unique<CDrawRect>(Rect{100, 0, 200, 50}));
  g.RecalcLayout();
  g.Rotate90(g.m_rcPosition);
  EXPECT_EQ(g.m_nQuarterTurns, 1);
  // The frame of 200 by 50 turns about its centre (100, 25): 50 wide gives 75 to 125, 200 high
  // gives -75 to 125. The left member turns about that same point and so fills the part from -75
  // to 25.
  EXPECT_EQ(g.m_rcPosition, (Rect{75, -75, 125, 125}));
  EXPECT_EQ(g.m_members[0]->m_nAngle, 270);
  EXPECT_EQ(g.m_members[0]->m_rcPosition, (Rect{75, -75, 125, 25}));
  g.Mirror(g.m_rcPosition);
  // Mirroring reverses the count of quarter turns: 4 - 1 = 3. The turns after it count on modulo
  // 4, so three more give 6, stored as 2, and another two reach 0.
  EXPECT_EQ(g.m_nQuarterTurns, 3);
  for (int i = 0; i < 3; ++i) g.Rotate90(g.m_rcPosition);
  EXPECT_EQ(g.m_nQuarterTurns, 2);
  g.Rotate90(g.m_rcPosition);
  g.Rotate90(g.m_rcPosition);
  EXPECT_EQ(g.m_nQuarterTurns, 0);
}

// --- member tests ---

TEST_F(GroupObject, MemberTestsSearchNestedGroups) {
  struct Case {
    std::string tree;
    // A pointer to a member function lets one table run all the tests that take no argument; those
    // with a parameter follow separately. An empty tree satisfies IsAllOle, since no member
    // contradicts it.
    bool (CGroupFrame::*test)() const;
    bool expected;
  } cases[] = {
      {"barcode,G(image,text)", &CGroupFrame::HasCuttableMember, true},
      {"barcode,G(image,waku)", &CGroupFrame::HasCuttableMember, false},
      {"cutframe", &CGroupFrame::HasCuttableMember, true},
      {"cutframe,border", &CGroupFrame::HasBorderableMember, false},
      {"G(rect)", &CGroupFrame::HasBorderableMember, true},
      {"text,G(image)", &CGroupFrame::HasImageMember, true},
      {"G(ole,G(ole))", &CGroupFrame::IsAllOle, true},
      {"ole,text", &CGroupFrame::IsAllOle, false},
      {"", &CGroupFrame::IsAllOle, true},
      {"text,G(rect)", &CGroupFrame::IsFreelyScalable, true},
      {"text,G(barcode)", &CGroupFrame::IsFreelyScalable, false},
      {"G(ctext)", &CGroupFrame::HasOutlinedText, true},
      {"G(text),waku", &CGroupFrame::HasOutlinedText, false},
      {"G(wrap)", &CGroupFrame::HasOutlinedText, true},
      {"G(senbun)", &CGroupFrame::HasSenbunCut, true},
      {"G(waku)", &CGroupFrame::HasWakuCut, true},
      {"rect,G(flag)", &CGroupFrame::HasWireMarker, true},
      {"cutframe,G(border)", &CGroupFrame::IsCutShapesOnly, true},
      {"cutframe,G(text)", &CGroupFrame::IsCutShapesOnly, false},
      {"G(merge)", &CGroupFrame::HasNumberingTarget, true},
      {"barcode", &CGroupFrame::HasNumberingTarget, false},
      {"qr", &CGroupFrame::HasNumberingTarget, true},
  };
  for (const Case& c : cases) {
    auto g = MakeGroup(c.tree);
    EXPECT_EQ(((*g).*c.test)(), c.expected) << c.tree;
  }
  auto turned = MakeGroup("text,rect");
  // The classes are scalable as such; a member turned by 30 degrees is enough to forbid free
  // scaling.
  turned->m_members[1]->m_nAngle = 30;
  EXPECT_FALSE(turned->IsFreelyScalable());
  // With true, all members at any depth must be of the class. With false, one nested match is
  // enough.
  EXPECT_TRUE(MakeGroup("dxftext,G(dxftext)")->IsAllDxfText(true));
  EXPECT_FALSE(MakeGroup("dxftext,text")->IsAllDxfText(true));
  EXPECT_TRUE(MakeGroup("text,G(dxftext)")->IsAllDxfText(false));
  EXPECT_TRUE(MakeGroup("G(lmerge)")->HasLinkedMember());
  EXPECT_FALSE(MakeGroup("G(lmerge)")->HasNumberingTarget()) << "a linked merge text takes no numbering";
}

// Trees in, trees out: each remover on a group, its result and what stays.
TEST_F(GroupObject, RemoversTakeOutTheirClassesAtAnyDepth) {
  struct Case {
    std::string tree;
    int (CGroupFrame::*remover)();
    // The result describes what is left: 1 for an empty group, 2 for a single member, 0 for
    // several. RemoveTimeBoxMembers tells one case more, 3 when something was taken out and
    // several remain. A nested group reduced to one member is dissolved and that member moves up,
    // as the text in the first row does; there it is placed behind the rectangle.
    int result;
    std::string left;
  } cases[] = {
      {"waku,G(senbun,text),rect", &CGroupFrame::RemoveCutLineMembers, 0, "rect,text"},
      {"waku,senbun", &CGroupFrame::RemoveCutLineMembers, 1, ""},
      {"barcode,image,rect", &CGroupFrame::RemoveNonCuttableMembers, 2, "rect"},
      {"G(barcode,ole),text,G(qr,tora,dxftext)", &CGroupFrame::RemoveNonCuttableMembers, 2, "text"},
      {"cutframe,flag,ctext,G(border,wrap)", &CGroupFrame::RemoveCutShapeMembers, 2, "ctext"},
      {"cutframe,cutframe6,border,wrap,text", &CGroupFrame::RemoveRestrictedCutMembers, 0, "cutframe,text"},
      {"timebox,G(text,text),text", &CGroupFrame::RemoveTimeBoxMembers, 3, "G(text,text),text"},
      {"G(text,text),text", &CGroupFrame::RemoveTimeBoxMembers, 0, "G(text,text),text"},
      {"G(timebox,text),text", &CGroupFrame::RemoveTimeBoxMembers, 3, "text,text"},
  };
  for (const Case& c : cases) {
    auto g = MakeGroup(c.tree);
    // The remover must run before the list is described, because it changes the group in place.
    EXPECT_EQ(((*g).*c.remover)(), c.result) << c.tree;
    EXPECT_EQ(DescribeList(g->m_members), c.left) << c.tree;
  }
  // The cut-shape remover also clears the cut-outline flag of what it keeps.
  auto g = MakeGroup("ctext,cutframe");
  g->RemoveCutShapeMembers();
  EXPECT_FALSE(static_cast<CStandIn*>(g->m_members[0].get())->cutOutline);
  // A member lifted out of a nested group takes its place in the outer group's layout.
  auto lifted = MakeGroup("rect,G(waku,text)");
  EXPECT_EQ(lifted->RemoveCutLineMembers(), 0);
  // The text's fractions were relative to the inner group. After the lift they must be relative to
  // the outer one, where it reaches the right edge.
  EXPECT_DOUBLE_EQ(lifted->m_members[1]->m_dGroupRight, 1.0);
  EXPECT_DOUBLE_EQ(lifted->m_members[0]->m_dGroupLeft, 0.0);
}

TEST_F(GroupObject, LabelOutlineChecksAndRemoval) {
  auto plain = MakeGroup("rect,text");
  // -1 means that no label outline was found; neither member matches the 500 by 300 label with
  // corner 20.
  EXPECT_EQ(plain->RemoveLabelOutlineMembers(false, 500, 300, 20, false), -1);
  auto picture = MakeGroup("rect,image");
  // A picture is no shape-kind object of this build's classes, so only the rectangle is kept.
  auto withShape = std::make_unique<CGroupFrame>();
  withShape->AddMember(MakeObject("rect", {0, 0, 10, 10}));
  withShape->AddMember(MakeObject("text", {0, 0, 10, 10}));
  EXPECT_EQ(withShape->RemoveLabelOutlineMembers(false, 500, 300, 20, false), -1);

  // The label's outline rectangle is removed and its colour kept by the document.
  CTavikDoc doc;
  auto g = std::make_unique<CGroupFrame>();
  auto outline = std::make_unique<CDrawRect>(Rect{0, 0, 500, 300});
  // To count as the label's outline, the rectangle is given the label's position and size and its
  // corner width of 20. The colour 4 is there to be handed to the document.
  outline->m_nShapeKind = 1;
  outline->m_nLineStyle = 1;
  outline->m_nCornerWidth = 20;
  outline->m_nColorIndex = 4;
  g->AddMember(std::move(outline));
  g->AddMember(MakeObject("rect", {10, 10, 50, 50}));
  g->AddMember(MakeObject("rect", {60, 10, 90, 50}));
  // The group was never added to the document, so the link is set by hand; the outline's colour
  // goes there on removal.
  g->m_pDocument = &doc;
  // With false as first argument the call merely answers, and all three members stay. The same
  // call with true takes the outline out.
  EXPECT_EQ(g->RemoveLabelOutlineMembers(false, 500, 300, 20, false), 0);
  EXPECT_EQ(g->m_members.size(), 3u);
  EXPECT_EQ(g->RemoveLabelOutlineMembers(true, 500, 300, 20, false), 0);
  EXPECT_EQ(DescribeList(g->m_members), "rect,rect");
  EXPECT_EQ(doc.m_labelOutlineColorTaken, 1);
  EXPECT_EQ(doc.m_labelOutlineColor, 4);

  auto frames = MakeGroup("cutframe,G(cutframe)");
  EXPECT_EQ(frames->RemoveLabelOutlineMembers(false, 500, 300, 20, true), -1);
  // The outer frame is now made to match the label in kind, size and corner, so a remaining -1 can
  // come from the nested frame alone.
  static_cast<CStandIn*>(frames->m_members[0].get())->cutKind = 1;
  frames->m_members[0]->m_rcPosition = {0, 0, 500, 300};
  static_cast<CStandIn*>(frames->m_members[0].get())->corner = 20;
  EXPECT_EQ(frames->RemoveLabelOutlineMembers(false, 500, 300, 20, true), -1) << "the nested one is no label frame";
}

// --- the document's output-mode filter ---

void FillDoc(CTavikDoc& doc, const std::string& list) {
  // The group serves just to build objects from the description. ReleaseMembers gives up their
  // ownership, and the document takes them over as top-level objects.
  auto g = MakeGroup(list);
  for (auto& m : g->ReleaseMembers()) doc.AddObject(std::move(m));
}

// What stays depends on the mode, the model's flags and the cutter option. A cut frame in mode 1
// is kept with bit 4 and dropped without flags; a border in mode 4 with bit 30 needs the option
// too. A group left with one member is replaced by it, as in the first row, and one left with two
// stays a group.
TEST_F(GroupObject, OutputModeFilterKeepsWhatTheModeAndModelCanMake) {
  struct Case {
    ModelFlags model;
    bool cutterOption;
    int mode;
    std::string in, out;
  } cases[] = {
      {0, false, 2, "text,image,G(barcode,rect)", "text,rect"},
      {0, false, 1, "G(cutframe,cutframe,text)", "text"},
      {ModelFlags{1} << 26, false, 4, "wrap,G(border,text,text)", "G(text,text)"},
      {ModelFlags{1} << 30, true, 4, "border", "border"},
      {ModelFlags{1} << 30, false, 4, "border", ""},
      {0, false, 1, "waku,senbun,G(waku,text)", "text"},
      {0, false, 2, "G(text,G(barcode,image))", "text"},
      {0, false, 1, "cutframe,text", "text"},
      {ModelFlags{1} << 4, false, 1, "cutframe,text", "cutframe,text"},
      {ModelFlags{1} << 19, false, 4, "cutframe6,G(cutframe6,text,text)", "G(text,text)"},
      {ModelFlags{1} << 3, false, 1, "G(waku,G(border,text))", "text"},
      {ModelFlags{1} << 4, false, 2, "ole,tora,flag,G(text,rect),qr", "G(text,rect)"},
      {0, false, 0, "G(cutframe,text)", "text"},
  };
  for (const Case& c : cases) {
    theApp().m_modelFlags = c.model;
    if (c.cutterOption) {
      // The option has no setter here, so the model information is loaded from a record whose byte
      // 452 is set, with 0 returned by the callback.
      theApp().m_modelInfo.LoadFrom([](void* record) {
        static_cast<std::uint8_t*>(record)[452] = 1;
        return 0;
      });
    } else {
      // The application object outlives the row, so the option of an earlier row must be cleared
      // or the next border would be kept by mistake.
      theApp().m_modelInfo = CModelInfo();
    }
    CTavikDoc doc;
    FillDoc(doc, c.in);
    doc.RemoveObjectsForOutputMode(c.mode, false);
    EXPECT_EQ(DescribeList(doc.GetObjects()), c.out) << c.in << " in mode " << c.mode;
    EXPECT_EQ(doc.m_outputMode, c.mode);
    EXPECT_TRUE(doc.IsModified());
    for (const auto& o : doc.GetObjects()) EXPECT_EQ(o->m_nOutputMode, c.mode) << c.in;
  }
}

TEST_F(GroupObject, ACollapsedGroupHandsOnItsPlaceAndSelection) {
  CTavikDoc doc;
  TestView view;
  doc.AddView(&view);
  FillDoc(doc, "text,G(barcode,rect),image");
  CFrame* group = doc.GetObjects()[1].get();
  CFrame* rect = AsGroup(group)->m_members[1].get();
  // A value the object must not keep: once it stands alone, its fractions have to be 0 to 1 again.
  rect->m_dGroupLeft = 0.5;
  view.Select(group, false, false);
  doc.RemoveObjectsForOutputMode(2, true);
  EXPECT_EQ(DescribeList(doc.GetObjects()), "text,rect");
  // The very same object is moved up, not a copy, and it takes the group's index 1 between its
  // neighbours.
  EXPECT_EQ(doc.GetObjects()[1].get(), rect);
  EXPECT_EQ(rect->m_dGroupLeft, 0.0);
  EXPECT_EQ(rect->m_dGroupRight, 1.0);
  EXPECT_EQ(rect->m_pDocument, &doc);
  // The group no longer exists, so a selection still pointing to it would dangle; the surviving
  // member takes its place.
  EXPECT_EQ(view.selection, (std::vector<CFrame*>{rect}));
  // The view is destroyed before the document, as it was declared later, so it is detached first.
  doc.RemoveView(&view);
}

TEST_F(GroupObject, CutDataTests) {
  CTavikDoc doc;
  // No objects at all gives -1, which keeps an empty document apart from one that holds other
  // things (0).
  EXPECT_EQ(doc.IsCutDataOnly(), -1);
  EXPECT_FALSE(doc.HasCutData());
  doc.AddObject(std::make_unique<CGroupFrame>());
  // An empty group contradicts nothing and so counts as cut data.
  EXPECT_EQ(doc.IsCutDataOnly(), 1);
  CTavikDoc cuts;
  FillDoc(cuts, "waku,senbun");
  // Cut lines are not cut shapes: waku and senbun alone give neither answer.
  EXPECT_FALSE(cuts.HasCutData());
  EXPECT_EQ(cuts.IsCutDataOnly(), 0);
  CTavikDoc shapes;
  FillDoc(shapes, "border,G(cutframe)");
  EXPECT_EQ(shapes.IsCutDataOnly(), 1);
  EXPECT_TRUE(shapes.HasCutData());
  CTavikDoc texts;
  FillDoc(texts, "text,G(ctext)");
  // The document does not consist of cut data, but the nested ctext is enough for it to contain
  // some.
  EXPECT_TRUE(texts.HasCutData());
}

// --- conversions ---

TEST_F(GroupObject, PictureJoinsTheMembersOutlines) {
  CGroupFrame g;
  g.AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 100, 50}));
  g.AddMember(MakeObject("barcode", {0, 0, 10, 10}));  // never part of the picture
  auto filled = std::make_unique<CDrawRect>(Rect{200, 0, 300, 50});
  // This line style changes how many points the rectangle yields. The first one supplies points 0
  // to 7, this one the last four, so its figure begins at index 8.
  filled->m_nLineStyle = 1;
  g.AddMember(std::move(filled));
  std::unique_ptr<CFrame> pict = g.CreatePictObject();
  ASSERT_TRUE(pict);
  const OutlineFields* f = Outline(pict.get());
  EXPECT_EQ(f->points.size(), 12u);
  EXPECT_EQ(f->points[8], (Point{200, 0}));
  // Type 6 starts a new figure, so the two outlines are joined in one list without a line between
  // them.
  EXPECT_EQ(f->types[8], 6);
  EXPECT_EQ(pict->m_rcPosition, (Rect{0, 0, 300, 50}));
  EXPECT_EQ(f->extentWidth, 300);
  CGroupFrame none;
  none.AddMember(MakeObject("barcode", {0, 0, 10, 10}));
  std::unique_ptr<CFrame> empty = none.CreatePictObject();
  ASSERT_TRUE(empty) << "the picture is made also without points";
  EXPECT_TRUE(Outline(empty.get())->points.empty());
}

// Gives conversions a document to copy into. A group outside any document has no link of its own,
// so the way leads from the main frame to its active view and from there to the document.
class GroupConversion : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    view.doc = &doc;
    frame.active = &view;
    CTavikDoc::SetMainFrame(&frame);
  }
  void TearDown() override {
    // The document and its objects go before the base class tears down; as a plain member it would
    // live until afterwards.
    docHolder.reset();
    ObjectsTest::TearDown();
  }
  struct Frame : CDocumentFrame {
    CDocumentView* GetActiveView() const override { return active; }
    CDocumentView* active = nullptr;
  } frame;
  std::unique_ptr<CTavikDoc> docHolder = std::make_unique<CTavikDoc>();
  // Bound to the holder's document, so the holder must be declared first.
  CTavikDoc& doc = *docHolder;
  TestView view;
};

// Conversions that make nothing leave every document as it was.
TEST_F(GroupConversion, NothingMadeAddsNothing) {
  auto g = MakeGroup("barcode,image");
  EXPECT_FALSE(g->CreateBorderingShape());
  EXPECT_FALSE(g->CreateCutShape());
  EXPECT_TRUE(doc.GetObjects().empty());

  auto blank = MakeGroup("text,text,cutframe");
  // The members remain convertible but yield no outline points, which separates the two
  // conversions: no cut shape is made, while a bordering line is.
  for (auto& m : blank->m_members) static_cast<CStandIn*>(m.get())->borderPoints = 0;
  EXPECT_FALSE(blank->CreateCutShape()) << "no points: no cut line";
  EXPECT_TRUE(doc.GetObjects().empty());
  std::unique_ptr<CFrame> border = blank->CreateBorderingShape();
  ASSERT_TRUE(border) << "a bordering line is made also without points";
  EXPECT_TRUE(Outline(border.get())->points.empty());
  EXPECT_EQ(DescribeList(doc.GetObjects()), "cutframe") << "with a line made, the cut part is copied";

  CTavikDoc::SetMainFrame(nullptr);
  UnregisterOutlineShapes();
  auto later = MakeGroup("text,cutframe");
  // With the main frame gone, the document is linked directly, so a copy would still have
  // somewhere to go. The count must stay at 1, because without the classes no line is made and
  // hence no cut part copied.
  later->m_pDocument = &doc;
  EXPECT_FALSE(later->CreateBorderingShape());
  EXPECT_EQ(doc.GetObjects().size(), 1u);
}

TEST_F(GroupConversion, BorderingAndCutLinesJoinTheMembersLines) {
  CGroupFrame g;
  g.AddMember(MakeObject("text", {100, 50, 200, 80}));
  g.AddMember(MakeObject("cutframe", {0, 0, 300, 300}));
  g.AddMember(MakeObject("text", {250, 60, 260, 90}));
  std::unique_ptr<CFrame> border = g.CreateBorderingShape();
  ASSERT_TRUE(border);
  EXPECT_STREQ(border->GetRuntimeClass()->name, "CDrawCutFuchidore");
  // The two texts alone set the frame. The cut frame, though much larger, is not joined to the
  // line but copied to the document.
  EXPECT_EQ(border->m_rcPosition, (Rect{100, 50, 260, 90}));
  const OutlineFields* b = Outline(border.get());
  EXPECT_EQ(b->points, (std::vector<Point>{{100, 50}, {200, 50}, {200, 80}, {100, 80},
                                           {250, 60}, {260, 60}, {260, 90}, {250, 90}}));
  EXPECT_EQ(DescribeList(doc.GetObjects()), "cutframe");

  std::unique_ptr<CFrame> cut = g.CreateCutShape();
  ASSERT_TRUE(cut);
  EXPECT_EQ(Outline(cut.get())->points.front(), (Point{0, 0}));
  // The cut line's points are relative to its top left corner: (250, 90) less (100, 50) is (150,
  // 40). The extent is 260 - 100 = 160.
  EXPECT_EQ(Outline(cut.get())->points.back(), (Point{150, 40}));
  EXPECT_EQ(Outline(cut.get())->extentWidth, 160);
  // The second conversion copies the cut frame again, so the document now holds two.
  EXPECT_EQ(doc.GetObjects().size(), 2u);
}

TEST_F(GroupConversion, MembersAreConvertedInPlace) {
  auto g = MakeGroup("rect,barcode,G(text)");
  CFrame* barcode = g->m_members[1].get();
  // Convertible members are replaced at their index, also inside nested groups; the barcode stays
  // the same object. The result is true if at least one was converted.
  EXPECT_TRUE(g->ConvertMembersToCutShapes());
  EXPECT_EQ(DescribeList(g->m_members), "border,barcode,G(border)");
  EXPECT_EQ(g->m_members[1].get(), barcode);
  EXPECT_FALSE(MakeGroup("barcode,G(image)")->ConvertMembersToCutShapes());
  UnregisterOutlineShapes();
  auto kept = MakeGroup("rect");
  // When no shape can be made, the member must stay where it is and not be lost in the exchange.
  EXPECT_FALSE(kept->ConvertMembersToCutShapes());
  EXPECT_EQ(DescribeList(kept->m_members), "rect");
}

}  // namespace
}  // namespace obj_test

namespace obj_test {
namespace {

// --- the properties ---

class GroupProperties : public ObjectsTest {
 protected:
  // Two rectangles of unequal height that together make a frame of 1000 by 500 units.
  std::unique_ptr<CGroupFrame> TwoRects() {
    auto g = std::make_unique<CGroupFrame>();
    g->AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 600, 500}));
    g->AddMember(std::make_unique<CDrawRect>(Rect{600, 0, 1000, 250}));
    g->RecalcLayout();
    return g;
  }
};

TEST_F(GroupProperties, ShowsTheSizeInInchesAndAppliesAQuarterTurn) {
  auto g = TwoRects();
  CGroupFrame::DialogValues v;
  g->FillDialogValues(&v);
  // The units are 254 to the inch: 1000 / 254 is 3.94 and 500 / 254 is 1.97.
  EXPECT_NEAR(v.width, 3.94f, 0.005f);
  EXPECT_NEAR(v.height, 1.97f, 0.005f);
  CGroupFrame::DialogValues turned = v;
  turned.quarterTurns = 1;
  // The exact size is that of the unturned group. The turn then swaps the sides, so the frame ends
  // up 500 wide and 1000 high.
  turned.exactWidth = 1000;
  turned.exactHeight = 500;
  g->ApplyDialogValues(v, turned, nullptr);
  EXPECT_EQ(g->m_nQuarterTurns, 1);
  EXPECT_EQ(g->m_nAngle, 270);
  for (const auto& m : g->m_members) EXPECT_EQ(m->m_nAngle, 270);
  EXPECT_EQ(g->m_rcPosition.Width(), 500);
  EXPECT_EQ(g->m_rcPosition.Height(), 1000);

  // The values applied last are now the old ones. Going from one quarter turn to none must turn
  // the group and its members back to 0.
  CGroupFrame::DialogValues back = turned;
  back.quarterTurns = 0;
  g->ApplyDialogValues(turned, back, nullptr);
  EXPECT_EQ(g->m_nAngle, 0);
  for (const auto& m : g->m_members) EXPECT_EQ(m->m_nAngle, 0);
  EXPECT_EQ(g->m_rcPosition.Width(), 1000);
}

TEST_F(GroupProperties, FixPositionReachesNestedMembers) {
  auto g = MakeGroup("text,G(rect,G(text))");
  CGroupFrame::DialogValues v;
  g->FillDialogValues(&v);
  CGroupFrame::DialogValues fixed = v;
  fixed.fixPosition = 1;
  g->ApplyDialogValues(v, fixed, nullptr);
  EXPECT_EQ(g->m_nFixPosition, 1);
  auto* inner = AsGroup(g->m_members[1].get());
  ASSERT_NE(inner, nullptr);
  // A nested group records the setting in its own state field and passes it on, so that the text
  // two levels down gets it too.
  EXPECT_EQ(inner->m_nFixPositionState, 1);
  EXPECT_EQ(inner->m_members[0]->m_nFixPosition, 1);
  EXPECT_EQ(AsGroup(inner->m_members[1].get())->m_members[0]->m_nFixPosition, 1);
}

TEST_F(GroupProperties, OpeningRunsTheDialogAsOneUndoStep) {
  CTavikDoc doc;
  TestView view;
  auto* g = static_cast<CGroupFrame*>(doc.AddObject(TwoRects()));
  {
    // The hook answers the dialog in place of a user and lasts to the end of this block.
    plat::ScopedModalDialogHook hook([](plat::Dialog& dlg) { dlg.EndDialog(plat::IDCANCEL); });
    g->OnOpen(&view);
  }
  EXPECT_EQ(view.undoSteps, 0) << "cancelled without a cut: nothing changes";
  EXPECT_EQ(view.selection, (std::vector<CFrame*>{g}));

  auto* big = static_cast<CGroupFrame*>(doc.AddObject(std::make_unique<CGroupFrame>()));
  // 40000 is past the coordinate limit of 32000, so opening first scales the group down, members
  // included, before the dialog appears. That change is kept and counted as undo steps although
  // the dialog is cancelled.
  big->AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 40000, 100}));
  big->RecalcLayout();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& dlg) { dlg.EndDialog(plat::IDCANCEL); });
    big->OnOpen(&view);
  }
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(big->m_rcPosition.Width(), 32000) << "the cut size holds even after Cancel";
  EXPECT_EQ(big->m_members[0]->m_rcPosition.Width(), 32000);
}

}  // namespace
}  // namespace obj_test

namespace obj_test {
namespace {

// Label files are outside input: every cut and many damaged copies of a file with rectangles and
// nested groups are refused or read, never crash, and a refused one leaves the document as it was.
TEST_F(GroupObject, DamagedLabelFilesAreRefusedCleanly) {
  CTavikDoc doc;
  auto line = std::make_unique<CDrawRect>(Rect{0, 0, 100, 40});
  line->m_nShapeKind = 3;
  doc.AddObject(std::move(line));
  auto outer = std::make_unique<CGroupFrame>();
  auto inner = std::make_unique<CGroupFrame>();
  inner->AddMember(std::make_unique<CDrawRect>(Rect{10, 10, 60, 60}));
  inner->AddMember(std::make_unique<CDrawRect>(Rect{70, 10, 90, 60}));
  outer->AddMember(std::move(inner));
  outer->AddMember(std::make_unique<CDrawRect>(Rect{0, 100, 50, 150}));
  doc.AddObject(std::move(outer));
  const std::vector<std::uint8_t> bytes = Save(doc);

  // Loads into a document that already holds one object, so a refusal can be checked for leaving
  // it alone. Just the archive's own exception counts as a refusal; another one would fail the
  // test.
  auto tryLoad = [](std::vector<std::uint8_t> data) {
    CTavikDoc target;
    target.AddObject(std::make_unique<CDrawRect>(Rect{1, 2, 3, 4}));
    try {
      LoadBytes(target, std::move(data));
      return true;
    } catch (const plat::ArchiveException&) {
      EXPECT_EQ(target.GetObjects().size(), 1u);
      return false;
    }
  };
  // The undamaged file must load, or the refusals below would prove nothing.
  ASSERT_TRUE(tryLoad(bytes));
  // Covers all shorter lengths from 0 up, so a cut at any field or object boundary is included.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(tryLoad(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)))) << n;
  }
  // A fixed start value makes the same 300 damaged files in every run, so a failure can be
  // repeated.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> damaged = bytes;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245 + 12345;
      // The mask is between 1 and 255, never 0, so each step does change the byte it hits.
      damaged[(seed >> 8) % damaged.size()] ^= std::uint8_t(1 + (seed >> 24) % 255);
    }
    // The outcome is not checked: a changed byte may hit a coordinate and still give a readable
    // file. What counts is that the load returns and that a refusal keeps the object in place.
    tryLoad(std::move(damaged));
  }
}

}  // namespace
}  // namespace obj_test

namespace obj_test {
namespace {

TEST_F(GroupObject, AttributeOperationsReachEveryMember) {
  auto g = MakeGroup("rect,G(rect),text");
  auto* rect = static_cast<CDrawRect*>(g->m_members[0].get());
  // True reports that a member changed, which is why the same call further down gives false.
  EXPECT_TRUE(g->SetColorIndex(15));
  EXPECT_EQ(g->m_nColorIndex, 15);
  EXPECT_EQ(rect->m_bCmykPrint, 1) << "a process colour turns CMYK printing on";
  EXPECT_EQ(AsGroup(g->m_members[1].get())->m_members[0]->m_nColorIndex, 15);
  EXPECT_FALSE(g->SetColorIndex(15));
  CGroupFrame empty;
  // With no members nothing can change, so the result is false, yet the group still stores the
  // index for itself.
  EXPECT_FALSE(empty.SetColorIndex(7));
  EXPECT_EQ(empty.m_nColorIndex, 7);

  // A model without process colours replaces them.
  EXPECT_TRUE(g->AdjustColorIndexForModel(1, 0));
  EXPECT_EQ(rect->m_nColorIndex, 1);
  EXPECT_FALSE(empty.AdjustColorIndexForModel(1, 0));

  // Used colours: members printing in CMYK mark nothing, nested groups are asked anyway.
  rect->m_nColorIndex = 3;
  // Set by hand on both rectangles: the one printing in CMYK must leave its colour 3 unmarked,
  // while the nested one with CMYK off marks flag 11 for its colour 38.
  rect->m_bCmykPrint = 1;
  auto* nested = static_cast<CDrawRect*>(AsGroup(g->m_members[1].get())->m_members[0].get());
  nested->m_nColorIndex = 38;
  nested->m_bCmykPrint = 0;
  UsedColorRecord used;
  g->MarkUsedColor(&used);
  EXPECT_EQ(used.flags[3], 0);
  EXPECT_EQ(used.flags[11], 1);

  EXPECT_FALSE(g->IsRotated());
  // A half turn of a nested member makes the group rotated but not tilted; the group's own 90
  // degrees then make it tilted.
  AsGroup(g->m_members[1].get())->m_members[0]->m_nAngle = 180;
  EXPECT_TRUE(g->IsRotated());
  EXPECT_FALSE(g->IsTilted());
  g->m_nAngle = 90;
  EXPECT_TRUE(g->IsTilted());
  EXPECT_EQ(g->ApplyLinkData(), 0);
}

}  // namespace
}  // namespace obj_test
