// The wrap-around and flag labels: their records with the children's records inline against bytes
// written by an independent script, the values a loaded label must hold, defaults by kind, copies
// and what they answer the object-trait registry (serial numbering, text style).

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include <unistd.h>

#include <gtest/gtest.h>

#include "design/document/object_traits.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/archive/archive_exception.h"

namespace {

using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

// Google Test builds a new fixture and runs SetUp before each test, so every test below begins
// with the application prepared and shares no label with the test before it.
class WireLabelRecord : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("wire_label_"); }
};

// A reader and a writer that swapped two fields of the same type in the same way would still give
// the bytes back. That is why the fields are checked one by one before the round trip at the end.
TEST_F(WireLabelRecord, WrapAroundReadsWholeAndStoresByteForByte) {
  const auto bytes = ReadData("wrap_around.bin");
  ASSERT_FALSE(bytes.empty());
  CWrapAround w;
  // The result of Read is held against the whole size, so a record that leaves bytes unread at its
  // end fails here even if each field came out right.
  EXPECT_EQ(Read(w, bytes, 2300), bytes.size());
  EXPECT_EQ(w.kind, 1);
  EXPECT_EQ(w.shape, 1);
  // The doubles in the file, such as 72.5, 41.25 and 230.5, are sums of powers of two and so exact
  // in binary. They can be compared without a tolerance.
  EXPECT_EQ(w.diameter, 72.5);
  EXPECT_EQ(w.thickness, 41.25);
  EXPECT_EQ(w.width, 66.0);
  EXPECT_EQ(w.cornerRadius, (plat::Size{8, 8}));
  EXPECT_EQ(w.circumference, 230.5);
  EXPECT_EQ(w.profileName, u"AWG 12 red");
  EXPECT_EQ(w.tapeWidth, 190);
  EXPECT_EQ(w.tapeWidthText, u"7row(0.75inch)");
  EXPECT_EQ(w.overlapLength, 45);
  EXPECT_EQ(w.overlapPercent, 0);
  EXPECT_EQ(w.laminateLength, 55);
  EXPECT_EQ(w.laminatePercent, 250);
  EXPECT_EQ(w.tackLength, 35);
  EXPECT_EQ(w.tackPercent, 20);
  EXPECT_EQ(w.labelCornerRadius, (plat::Size{15, 15}));
  EXPECT_EQ(w.autoLabelCornerRadius, 0);
  EXPECT_EQ(w.labelColor, 4);
  EXPECT_EQ(w.textAlignment, 2);
  EXPECT_EQ(w.rotation, 2);
  EXPECT_EQ(w.cmykPrint, 1);
  EXPECT_EQ(w.fontName, u"DejaVu Sans Mono");
  EXPECT_EQ(w.textSize, 64);
  EXPECT_EQ(w.textWidthPercent, 85);
  EXPECT_EQ(w.bold, 1);
  EXPECT_EQ(w.italic, 0);
  EXPECT_EQ(w.underline, 1);
  EXPECT_EQ(w.textAlignmentCopy, 2);
  // On disk the repeat code stands before the text colour.
  EXPECT_EQ(w.repeatCode, 2);
  // The two values differ, 2 and 6, so taking them from the file in the other order would fail
  // both checks.
  EXPECT_EQ(w.textColor, 6);
  // The children read their own records in place.
  EXPECT_EQ(w.labelBody->kind, 1);
  EXPECT_EQ(w.labelBody->markingLineColor, 3);
  EXPECT_EQ(w.cutLines->m_nKind, 1);
  EXPECT_EQ(w.cutLines->m_nFlagLength, 420);
  EXPECT_EQ(w.textBox->m_strFaceName, u"IPAGothic");
  // This has to be an ASSERT: the next line indexes the second copy, which would be out of bounds
  // in a shorter list.
  ASSERT_EQ(w.textCopies.size(), 2u);
  EXPECT_EQ(w.textCopies[1]->m_strText, w.textBox->m_strText);
  // Writing the loaded label covers what has no check of its own above, including the rest of the
  // children's records.
  EXPECT_EQ(Write(w), bytes);

  // The other end of the range: repeat code 0 goes with an empty list of text copies. A second
  // label object is used so that nothing loaded above can show through.
  const auto plain = ReadData("wrap_around_no_copies.bin");
  CWrapAround r;
  EXPECT_EQ(Read(r, plain, 2300), plain.size());
  EXPECT_EQ(r.kind, 5);
  EXPECT_EQ(r.repeatCode, 0);
  EXPECT_TRUE(r.textCopies.empty());
  EXPECT_EQ(Write(r), plain);
}

TEST_F(WireLabelRecord, FlagReadsAll36FieldsAndFourChildren) {
  const auto bytes = ReadData("flag_type_p.bin");
  ASSERT_FALSE(bytes.empty());
  CFlagTypeP f;
  EXPECT_EQ(Read(f, bytes, 2300), bytes.size());
  EXPECT_EQ(f.kind, 4);
  EXPECT_EQ(f.shape, 3);
  EXPECT_EQ(f.cornerRadius, (plat::Size{8, 8}));
  EXPECT_EQ(f.circumference, 230.0);
  EXPECT_EQ(f.profileName, u"Flat 3x1.5");
  EXPECT_EQ(f.bandWidth, 60);
  // 480 and the flag length of 230 below are not what the constructor gives kind 4 (500 and 200,
  // see DefaultsByKind), so these checks pass only if the values came from the record.
  EXPECT_EQ(f.tapeWidth, 480);
  EXPECT_EQ(f.tapeWidthText, u"1row(1.89inch)");
  EXPECT_EQ(f.flagLength, 230);
  EXPECT_EQ(f.distance, 70);
  EXPECT_EQ(f.overlapLength, 40);
  EXPECT_EQ(f.jointRadius, (plat::Size{12, 12}));
  EXPECT_EQ(f.labelCornerRadius, (plat::Size{20, 20}));
  EXPECT_EQ(f.autoLabelCornerRadius, 0);
  EXPECT_EQ(f.autoJointRadius, 1);
  EXPECT_EQ(f.labelColor, 9);
  EXPECT_EQ(f.text1Alignment, 0);
  EXPECT_EQ(f.text2Alignment, 2);
  EXPECT_EQ(f.rotation, 1);
  EXPECT_EQ(f.upsideDown, 1);
  EXPECT_EQ(f.cmykPrint, 1);
  EXPECT_EQ(f.fontName, u"DejaVu Serif");
  EXPECT_EQ(f.textDirection, 1);
  EXPECT_EQ(f.textSize, 72);
  EXPECT_EQ(f.textWidthPercent, 120);
  EXPECT_EQ(f.bold, 0);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 1);
  // The alignments of the two texts differ, 0 and 2, here and in the first pair above, so mixing
  // up text 1 and text 2 shows in either pair.
  EXPECT_EQ(f.text1AlignmentCopy, 0);
  EXPECT_EQ(f.text2AlignmentCopy, 2);
  EXPECT_EQ(f.sameAsText1, 0);
  EXPECT_EQ(f.textColor, 2);
  EXPECT_EQ(f.markingLine, 0);
  EXPECT_EQ(f.labelBody->kind, 4);
  EXPECT_EQ(f.cutLines->m_nKind, 4);
  EXPECT_EQ(f.text2Box->m_strFaceName, u"IPAGothic");
  EXPECT_EQ(Write(f), bytes);
}

// Reading a damaged record must throw. If Read returns, ADD_FAILURE notes it without leaving the
// loop, so the remaining files are still tried and each failure names its file.
TEST_F(WireLabelRecord, ValuesNoWizardStoresAreADamagedFile) {
  for (const char* name :
       {"wrap_shape", "wrap_width_percent", "wrap_repeat", "wrap_color", "wrap_kind", "wrap_rotation", "wrap_nan",
        "wrap_text_far", "wrap_copy_far"}) {
    // A new label for each file: a read that throws may leave the label partly filled, and that
    // must not reach the next case.
    CWrapAround w;
    try {
      Read(w, ReadData(std::string("damaged_") + name + ".bin"), 2300);
      ADD_FAILURE() << name << " was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::generic) << name;
    }
  }
  for (const char* name :
       {"flag_shape", "flag_width_percent", "flag_color", "flag_kind", "flag_direction", "flag_infinite",
        "flag_text_far", "flag_cut_far"}) {
    CFlagTypeP f;
    try {
      Read(f, ReadData(std::string("damaged_") + name + ".bin"), 2300);
      ADD_FAILURE() << name << " was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::generic) << name;
    }
  }
  CWrapAround w;
  try {
    Read(w, ReadData("damaged_wrap_pair.bin"), 2300);
    ADD_FAILURE() << "a short pair was read";
  } catch (const plat::ArchiveException& e) {
    // A record that runs out of bytes is reported as endOfFile, while the refused values above are
    // reported as generic. Callers can tell the two apart, so the cause is part of what is tested.
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

// Reads the raw bytes, white space included, because stream buffer iterators skip nothing. A file
// that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Laid out as the wizard lays it out, then saved in a label file and opened again.
enum class Saved { Refused, Opened, NotOpened };
// Takes over the label and tells three outcomes apart: the save threw an archive exception, the
// file opened again with exactly one object, or it was saved but did not open that way. Any other
// type of exception passes through to the caller.
Saved SaveAndOpen(std::unique_ptr<CWireLabel> label, const std::filesystem::path& file) {
  // The text boxes hold their own height and width ratio. Copying the label's values into them
  // first lets a changed textSize reach the layout and not just the label's own field.
  for (CDrawText* t : label->Texts()) {
    t->m_nCharHeight = label->textSize;
    t->m_nWidthRatio = label->textWidthPercent;
  }
  label->EndTrack(nullptr, 0);
  CTavikDoc doc;
  // The document owns the label from here on and the local pointer is null, so the layout has to
  // be finished before this line.
  doc.m_objects.push_back(std::move(label));
  try {
    doc.SaveToFile(file);
  } catch (const plat::ArchiveException&) {
    // Only the save stands in this try block, so an exception while opening can never be counted
    // as a refusal.
    return Saved::Refused;
  }
  try {
    // Loading into a second document makes sure the object counted below came from the file and
    // not from the document that was saved.
    CTavikDoc opened;
    opened.LoadFromFile(file);
    return opened.GetObjects().size() == 1 ? Saved::Opened : Saved::NotOpened;
  } catch (const plat::ArchiveException&) {
    return Saved::NotOpened;
  }
}

// A label the program writes is one it opens: extreme sizes of the cross-section and lengths of
// the tape either lay out into a label that is saved and opens again, or are refused as the
// label is written, with nothing written over the file of the last save.
TEST_F(WireLabelRecord, ExtremeValuesAreSavedOnlyAsALabelThatOpensAgain) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  // The process id in the folder name keeps test runs going on at the same time from sharing a
  // file.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("wire_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "label.lpb";
  {
    auto sound = std::make_unique<CWrapAround>();
    Read(*sound, ReadData("wrap_around.bin"), 2300);
    ASSERT_EQ(SaveAndOpen(std::move(sound), file), Saved::Opened);
  }
  // These bytes serve twice: a refused save must leave them in the file, and they are put back
  // after a save that succeeds.
  const std::string kept = FileBytes(file);
  struct Case {
    std::string name;
    std::function<void(CWireLabel&)> change;
  };
  // Each case changes one field. Five doubles on four fields and three integers on eight fields
  // make 44 cases, and each runs on both label types, so 88 saves.
  std::vector<Case> cases;
  // 1e308 is finite and passes a test for NaN or infinity, yet doubling it already overflows to
  // infinity. It therefore tries the arithmetic of the layout as well as the checks on the input.
  for (const double v : {kNaN, kInf, -kInf, 1e308, -1.0}) {
    // The value is captured by copy because the function runs long after this loop variable is
    // gone.
    cases.push_back({"diameter " + std::to_string(v), [v](CWireLabel& l) { l.diameter = v; }});
    cases.push_back({"thickness " + std::to_string(v), [v](CWireLabel& l) { l.thickness = v; }});
    cases.push_back({"width " + std::to_string(v), [v](CWireLabel& l) { l.width = v; }});
    cases.push_back({"circumference " + std::to_string(v), [v](CWireLabel& l) { l.circumference = v; }});
  }
  for (const std::int32_t v : {INT_MIN, -1, INT_MAX}) {
    cases.push_back({"tape width " + std::to_string(v), [v](CWireLabel& l) { l.tapeWidth = v; }});
    cases.push_back({"overlap " + std::to_string(v), [v](CWireLabel& l) { l.overlapLength = v; }});
    cases.push_back({"text size " + std::to_string(v), [v](CWireLabel& l) { l.textSize = v; }});
    cases.push_back({"wrap laminate " + std::to_string(v), [v](CWireLabel& l) {
                       // On a flag label the cast gives null and the label stays as loaded. The
                       // case then saves a sound label, which passes as well.
                       if (auto* w = dynamic_cast<CWrapAround*>(&l)) w->laminateLength = v;
                     }});
    cases.push_back({"wrap tack " + std::to_string(v), [v](CWireLabel& l) {
                       if (auto* w = dynamic_cast<CWrapAround*>(&l)) w->tackLength = v;
                     }});
    cases.push_back({"flag length " + std::to_string(v), [v](CWireLabel& l) {
                       if (auto* f = dynamic_cast<CFlagTypeP*>(&l)) f->flagLength = v;
                     }});
    cases.push_back({"flag band " + std::to_string(v), [v](CWireLabel& l) {
                       if (auto* f = dynamic_cast<CFlagTypeP*>(&l)) f->bandWidth = v;
                     }});
    cases.push_back({"flag distance " + std::to_string(v), [v](CWireLabel& l) {
                       if (auto* f = dynamic_cast<CFlagTypeP*>(&l)) f->distance = v;
                     }});
  }
  for (const bool flag : {false, true}) {
    for (const Case& c : cases) {
      std::unique_ptr<CWireLabel> label;
      if (flag) label = std::make_unique<CFlagTypeP>();
      else label = std::make_unique<CWrapAround>();
      // Every case starts from the sound record again, since SaveAndOpen consumes the label it is
      // given.
      Read(*label, ReadData(flag ? "flag_type_p.bin" : "wrap_around.bin"), 2300);
      c.change(*label);
      const std::string shown = std::string(flag ? "flag, " : "wrap-around, ") + c.name;
      const Saved saved = SaveAndOpen(std::move(label), file);
      // The test does not lay down which values are refused. Refused and Opened both pass; only a
      // file that was written and cannot be opened again fails.
      EXPECT_NE(saved, Saved::NotOpened) << shown << ": saved, then refused on opening";
      // After a successful save the file holds the changed label, so the kept bytes are written
      // back for the next refusal to be compared with. The temporary stream closes at the end of
      // the statement, before the next case runs.
      if (saved == Saved::Refused) EXPECT_EQ(FileBytes(file), kept) << shown;
      else std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
    }
  }
  std::filesystem::remove_all(folder);
}

TEST_F(WireLabelRecord, DefaultsByKind) {
  // The children take the constructor's kind, the label starts at kind 0 until its creator sets it.
  CWrapAround w(Rect{0, 0, 0, 0}, 6);
  EXPECT_EQ(w.kind, 0);
  EXPECT_EQ(w.labelBody->kind, 6);
  EXPECT_EQ(w.cutLines->m_nKind, 6);
  EXPECT_EQ(w.cutLines->m_nOutputMode, 2);
  EXPECT_EQ(w.autoLabelCornerRadius, 1);
  // Not every kind is handed on unchanged: 6 above stays 6 in the children, while 3 gives the
  // label body kind 0.
  EXPECT_EQ(CWrapAround(Rect{}, 3).labelBody->kind, 0);
  // Kinds 2 and 3 start with a tape width of 200 and a flag length of 500; kinds 4 and 11 have the
  // two numbers the other way round.
  struct {
    int kind, tape, flag;
  } const flags[] = {{2, 200, 500}, {3, 200, 500}, {4, 500, 200}, {11, 500, 200}};
  for (const auto& c : flags) {
    CFlagTypeP f(Rect{}, c.kind);
    // Unlike the wrap-around, a flag label takes the constructor's kind for itself as well as for
    // its children.
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.tapeWidth, c.tape) << c.kind;
    EXPECT_EQ(f.flagLength, c.flag) << c.kind;
    EXPECT_EQ(f.labelBody->kind, c.kind);
    EXPECT_EQ(f.rotation, 0);
    // A new flag label with rotation 0 holds an angle of 360, so a comparison of m_nAngle with 0
    // does not find it.
    EXPECT_EQ(f.m_nAngle, 360);
  }
  EXPECT_EQ(CFlagTypeP().kind, 3);
}

TEST_F(WireLabelRecord, CopiesCarryEveryFieldChildAndTextCopy) {
  CWrapAround w;
  Read(w, ReadData("wrap_around.bin"), 2300);
  auto copy = w.CloneForUndo();
  auto& c = static_cast<CWrapAround&>(*copy);
  EXPECT_EQ(c.repeatCode, 2);
  EXPECT_EQ(c.textAlignmentCopy, 2);
  EXPECT_EQ(c.profileName, w.profileName);
  ASSERT_EQ(c.textCopies.size(), 2u);
  // The copy must own text copies of its own. If the pointers were the same, editing the label
  // would change its undo state too.
  EXPECT_NE(c.textCopies[0].get(), w.textCopies[0].get());
  // The children take the label's parameters, the cut lines inside the label by 3.
  EXPECT_EQ(c.labelBody->laminatePercent, 250);
  EXPECT_EQ(c.labelBody->labelCornerRadius, (plat::Size{15, 15}));
  // The same 250 is held under another name in each child: laminatePercent in the label body,
  // m_nLaminateTurns in the cut lines.
  EXPECT_EQ(c.cutLines->m_nLaminateTurns, 250);
  EXPECT_EQ(c.cutLines->m_nProfile, 1);
  Rect inner = w.m_rcBase;
  inner.Deflate(3, 3);
  EXPECT_EQ(c.cutLines->m_rcBase, inner);

  CFlagTypeP f;
  Read(f, ReadData("flag_type_p.bin"), 2300);
  auto flagCopy = f.CloneForUndo();
  auto& g = static_cast<CFlagTypeP&>(*flagCopy);
  EXPECT_EQ(g.sameAsText1, 0);
  EXPECT_EQ(g.text2AlignmentCopy, 2);
  EXPECT_EQ(g.labelBody->markingLine, 0);
  EXPECT_EQ(g.labelBody->markingLineColor, 2);
  // 12 is the flag's joint radius and the 60 below its band width, both as loaded from the record.
  EXPECT_EQ(g.cutLines->m_nSecondRadius, 12);
  EXPECT_EQ(g.cutLines->m_nFlagBandWidth, 60);
  EXPECT_EQ(g.text1Box->m_strText, f.text1Box->m_strText);
}

TEST_F(WireLabelRecord, NumberingSlotsAndTextStyle) {
  CWrapAround w;
  w.textBox->SetText(u"W-001");
  w.fontName = u"DejaVu Sans";
  w.bold = 1;
  EXPECT_TRUE(IsObjectKind(&w, ObjectKind::WrapAround));
  EXPECT_EQ(NumberingSlotCount(&w), 1);
  EXPECT_EQ(NumberingTexts(&w), (std::vector<std::optional<std::u16string>>{u"W-001"}));
  EXPECT_TRUE(SetNumberingText(&w, 0, u"W-002"));
  EXPECT_EQ(w.textBox->m_strText, u"W-002");
  // The face and the bold flag were set on the label and not on its text box, so the style is
  // expected to follow the label's own fields.
  const TextStyleFlags style = TextStyleOf(&w);
  EXPECT_EQ(style.face, u"DejaVu Sans");
  EXPECT_TRUE(style.bold);

  CFlagTypeP f(Rect{}, 2);
  f.text1Box->SetText(u"A1");
  f.text2Box->SetText(u"B1");
  EXPECT_TRUE(IsObjectKind(&f, ObjectKind::FlagTypeP));
  EXPECT_EQ(NumberingSlotCount(&f), 2);
  EXPECT_EQ(NumberingTexts(&f), (std::vector<std::optional<std::u16string>>{u"A1", u"B1"}));
  // Slots count from 0, so slot 1 is the second text; the first must keep its A1.
  EXPECT_TRUE(SetNumberingText(&f, 1, u"B2"));
  EXPECT_EQ(f.text1Box->m_strText, u"A1");
  EXPECT_EQ(f.text2Box->m_strText, u"B2");
  // The numbering preview marks the box that holds each slot's text; the wrap-around its whole.
  EXPECT_EQ(NumberingFrame(&f, 0), f.text1Box.get());
  EXPECT_EQ(NumberingFrame(&f, 1), f.text2Box.get());
  EXPECT_EQ(NumberingFrame(&w, 0), &w);
  // A flag label is two text entries of a list; both are the label.
  CFrame* list[] = {&w, &f};
  // The index counts text entries, not frames: the wrap-around is entry 0, the flag is entries 1
  // and 2, and entry 3 is past the end and gives null.
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 0), &w);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 1), &f);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 2), &f);
  EXPECT_EQ(CTavikDoc::GetTextObjectAt(list, 3), nullptr);
}

// Both labels mark the ink slots of their label and text colours as every object marks its own:
// a colour index is its slot, the custom colours 38 to 40 share the slots 11 to 13, and a colour
// outside 0 to 10 and 38 to 40 marks nothing. A white label with black text is one ink.
TEST_F(WireLabelRecord, LabelAndTextColoursMarkTheirOwnInkSlots) {
  // Traced through: 10 keeps slot 10 and 38 goes to 38 - 27 = 11. With 40 and 11, 40 goes to 13
  // and 11 marks nothing, so one slot is left. 37 and 41 lie just outside the custom range on
  // either side.
  const struct {
    int label, text;
    std::vector<int> slots;
  } cases[] = {{0, 1, {0, 1}}, {2, 1, {1, 2}}, {10, 38, {10, 11}}, {40, 11, {13}}, {37, 41, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.label) + "/" + std::to_string(c.text));
    CWrapAround w(Rect{0, 0, 100, 100}, 0);
    CFlagTypeP f(Rect{0, 0, 100, 100}, 3);
    w.labelColor = f.labelColor = c.label;
    w.textColor = f.textColor = c.text;
    for (const CFrame* label : {static_cast<const CFrame*>(&w), static_cast<const CFrame*>(&f)}) {
      // A new record for each label, otherwise the marks of the wrap-around would hide one the
      // flag label fails to set.
      UsedColorRecord used;
      label->MarkUsedColor(&used);
      // The slots are gathered in rising order, whichever colour marked them, so label 2 with text
      // 1 is expected as 1, 2. Looking through all 16 also catches a mark too many.
      std::vector<int> marked;
      for (int slot = 0; slot < 16; ++slot)
        if (used.flags[std::size_t(slot)] != 0) marked.push_back(slot);
      EXPECT_EQ(marked, c.slots);
    }
  }
}

}  // namespace
