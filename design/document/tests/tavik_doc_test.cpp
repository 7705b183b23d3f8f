/*
 * Tests the document's object list, hit testing, print list and link data, along with its static
 * helpers for text entries, extents and unit scaling. Each test that needs a document builds its
 * own and fills it through AddObject, which takes ownership and returns a plain pointer for later
 * checks. Link values take a longer path: the document passes its current record row and a field
 * name to its views and turns their answer into a value and a found flag.
 */
#include "design/document/tests/doc_fixture.h"

namespace {

using doc_test::CFlagTypeP;
using doc_test::CTestFrame;
using doc_test::DocTest;
using plat::Point;
using plat::Rect;

using DocumentObjects = DocTest;

TEST_F(DocumentObjects, AddRemoveAndIndex) {
  // The view and the frame are declared before the document, so they are destroyed after it.
  doc_test::TestView view;
  doc_test::FakeFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.AddView(&view);
  doc.SetTitle(u"Label1");
  doc.m_outputMode = 4;
  CFrame loose;
  // A stranger gives -1 while the list is empty, but 2, the size of the list, once two objects are
  // in it. A caller cannot test for -1 alone.
  EXPECT_EQ(doc.GetObjectIndex(&loose), -1);

  CFrame* a = doc.AddObject(std::make_unique<CTestFrame>(Rect{0, 0, 10, 10}));
  EXPECT_EQ(a->m_pDocument, &doc);
  EXPECT_EQ(a->m_nOutputMode, 4);
  EXPECT_EQ(doc.GetTitle(), u"Label1 *");
  EXPECT_EQ(frame.title, u"Label1 *");
  // Marking a modified document again must not add a second star to the title.
  doc.SetModifiedFlag(true);
  EXPECT_EQ(doc.GetTitle(), u"Label1 *");
  doc.SetModifiedFlag(false);
  EXPECT_EQ(doc.GetTitle(), u"Label1");

  CFrame* b = doc.AddObject(std::make_unique<CTestFrame>(Rect{0, 0, 10, 10}));
  EXPECT_EQ(doc.GetObjectIndex(b), 1);
  EXPECT_EQ(doc.GetObjectIndex(&loose), 2);

  view.Select(a, false, false);
  doc.SetModifiedFlag(false);
  // Remove hands ownership to the caller and also takes the object out of the view's selection,
  // which would otherwise keep a pointer to an object the caller may free.
  auto taken = doc.Remove(a);
  EXPECT_EQ(taken.get(), a);
  EXPECT_TRUE(view.selection.empty());
  EXPECT_EQ(doc.m_objects.size(), 1u);
  doc.SetModifiedFlag(false);
  // Removing an object the document does not hold gives null, yet still marks the document
  // modified.
  EXPECT_EQ(doc.Remove(&loose), nullptr);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentObjects, HitTestingWalksFromTheTop) {
  CTavikDoc doc;
  CFrame* back = doc.AddObject(std::make_unique<CTestFrame>(Rect{0, 0, 100, 100}));
  CFrame* middle = doc.AddObject(std::make_unique<CTestFrame>(Rect{10, 10, 90, 90}));
  CFrame* top = doc.AddObject(std::make_unique<CTestFrame>(Rect{20, 20, 80, 80}));
  // This object is last in the list, so it lies above the others, but it covers none of the tested
  // points: the walk, and its wrap from back to top, must pass over it.
  doc.AddObject(std::make_unique<CTestFrame>(Rect{500, 500, 600, 600}));
  EXPECT_EQ(doc.ObjectAt({50, 50}), top);
  EXPECT_EQ(doc.ObjectAt({15, 15}), middle);
  EXPECT_EQ(doc.ObjectAt({300, 300}), nullptr);
  EXPECT_EQ(doc.ObjectAtBelow(top, {50, 50}), middle);
  EXPECT_EQ(doc.ObjectAtBelow(middle, {50, 50}), back);
  EXPECT_EQ(doc.ObjectAtBelow(back, {50, 50}), top);  // wraps round
  EXPECT_EQ(doc.ObjectAtBelow(back, {300, 300}), nullptr);
}

TEST_F(DocumentObjects, PrintListOfATwoStripLayout) {
  CTavikDoc doc;
  doc.AddObject(std::make_unique<CTestFrame>(Rect{0, 0, 100, 50}));
  doc.m_pageWidthMm = 100;
  doc.m_pageLengthMm = 300;
  doc.m_orientation = 2;
  doc.BuildPrintList();
  ASSERT_EQ(doc.m_printObjects.size(), 1u);
  doc.m_layoutMode = 2;
  // A rebuild starts from an empty list: appending to the 1 entry from before would give 3, not 2.
  doc.BuildPrintList();
  ASSERT_EQ(doc.m_printObjects.size(), 2u);
  EXPECT_EQ(doc.m_printObjects[1]->m_rcPosition, (Rect{1500, -900, 1600, -850}));
  doc.m_orientation = 1;
  doc.BuildPrintList();
  // Orientation 1 swaps the offsets of the second copy, from (1500, -900) to (-900, 1500); its
  // size stays 100 by 50.
  EXPECT_EQ(doc.m_printObjects[1]->m_rcPosition, (Rect{-900, 1500, -800, 1550}));
  EXPECT_EQ(doc.m_printObjects[0]->GetRuntimeClass(), &CTestFrame::runtimeClass);
  doc.ClearPrintList();
  EXPECT_TRUE(doc.m_printObjects.empty());
}

TEST_F(DocumentObjects, TextEntriesExtentAndUnits) {
  CFlagTypeP flag(Rect{0, 0, 10, 10});
  CTestFrame plain(Rect{0, 0, 30, 70});
  doc_test::CDrawText text(Rect{0, 0, 10, 10});
  std::vector<CFrame*> list{&flag};
  // A flag object fills two text entries, so indexes 0 and 1 both give it and 2 is past the end.
  // In the mixed list the plain frame fills none, which puts the text object at 2.
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 1), &flag);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 2), nullptr);
  std::vector<CFrame*> mixed{&plain, &flag, &text};
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(mixed, 0), &flag);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(mixed, 2), &text);

  EXPECT_EQ(CTavikDoc::GetObjectsExtent({}), (Point{-1, -1}));
  EXPECT_EQ(CTavikDoc::GetObjectsExtent(mixed), (Point{30, 70}));

  Point p;
  // With true the factor is resolution / 254: 254 * 96 / 254 = 96 and -127 * 96 / 254 = -48. With
  // false it is turned over: 3 * 254 / 2 = 381.
  CTavikDoc::ScalePointUnits(&p, 254, -127, true, 96.0f);
  EXPECT_EQ(p, (Point{96, -48}));
  CTavikDoc::ScalePointUnits(&p, 3, -3, false, 2.0f);
  EXPECT_EQ(p, (Point{381, -381}));  // 381 exactly; halves go away from zero
  CTavikDoc::ScalePointUnits(&p, 1, -1, true, 127.0f);
  EXPECT_EQ(p, (Point{1, -1}));  // 0.5 and -0.5

  CTavikDoc doc;
  doc.m_recordRow = 3;
  doc.m_linkFile = std::u16string(u"list.csv");
  doc.ClearLinkInfo();
  EXPECT_EQ(doc.m_recordRow, 0);
  EXPECT_TRUE(doc.m_linkFile.empty());
}

}  // namespace

namespace {

// A view whose record grid holds one record: "Name" = "Ann", "Blank" = "" in row 1.
struct GridView : doc_test::TestView {
  bool open = true;
  // nullopt says this view has no grid, while an empty string is a real answer. *found is written
  // just for a known field in row 1, so the caller has to zero it first.
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    if (!open) return std::nullopt;
    if (row != 1) return std::u16string();
    if (field == u"Name" || field == u"Blank") *found = 1;
    return std::u16string(field == u"Name" ? u"Ann" : u"");
  }
};

TEST_F(DocumentObjects, LinkedValuesComeFromTheRecordGridOfTheCurrentRow) {
  GridView closed, grid;
  closed.open = false;
  CTavikDoc doc;
  doc.m_recordRow = 1;
  // Starting from 7 shows that the flag is set to 0 even when the document has no view to ask.
  int found = 7;
  EXPECT_EQ(doc.GetLinkDataValue(u"Name", &found), u"");
  EXPECT_EQ(found, 0);
  doc.AddView(&grid);
  doc.AddView(&closed);  // a view without a grid does not hide the one that has it
  struct Case {
    int row;
    const char16_t* field;
    const char16_t* value;
    int found;
    const char16_t* text;
  } cases[] = {
      {1, u"Name", u"Ann", 1, u"Ann"}, {1, u"Blank", u"", 1, u" "}, {1, u"Other", u"", 0, u""},
      {2, u"Name", u"", 0, u""},
  };
  for (const Case& c : cases) {
    doc.m_recordRow = c.row;
    EXPECT_EQ(doc.GetLinkDataValue(c.field, &found), c.value);
    EXPECT_EQ(found, c.found);
    // Without a found flag the text itself tells the cases apart: a blank field gives one space, a
    // missing field or row an empty string.
    EXPECT_EQ(doc.GetLinkDataValue(c.field), c.text);
  }
  doc.RemoveView(&grid);
  doc.RemoveView(&closed);
}

}  // namespace
