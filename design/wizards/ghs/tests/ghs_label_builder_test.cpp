// The GHS label built headless against the shipped templates and pictograms beside the test
// program: every template opens with its tags read back, every answer rewrites its objects, the
// label resizes with its minima, Insert drops the hidden pictograms, a user template is written
// as a label file and reopens, and what cannot be built is refused with a message.

#include "design/wizards/ghs/ghs_label_builder.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/picture/color_clipart.h"
#include "design/shell/file_mapping.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/shared_memory.h"
#include "platform/system/tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ghs_test::GhsTest;

constexpr char16_t kLandscape2[] = u"Landscape[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END].lgb";

fs::path ShippedFolder() { return plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class GhsLabelBuilderTest : public GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    RegisterColorSymbolTraits();
    RegisterCutFrameTraits();
    RegisterFrameTextTraits();
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    doc.m_outputMode = 4;
    doc.m_pageWidth = 1000;
    builder.m_bStartMode = false;
    // The template folder comes from the string table, loaded only now.
    builder.m_state.Reset();
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    GhsTest::TearDown();
  }

  int Open(const std::u16string& name, const fs::path& folder = ShippedFolder() / "Templates") {
    return builder.OpenTemplate(name, plat::FromFileSystemPath(folder));
  }
  template <class T>
  std::vector<T*> Objects() const {
    std::vector<T*> found;
    for (const auto& o : doc.GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get())) found.push_back(t);
    return found;
  }
  CDrawFrameText* Box(int kind) const {
    for (CDrawFrameText* t : Objects<CDrawFrameText>())
      if (t->m_nGhsTextKind == kind) return t;
    return nullptr;
  }
  CColorSymbol* Pictogram(std::uint32_t slot) const {
    for (CColorSymbol* s : Objects<CColorSymbol>())
      if (s->m_nSettingA == slot) return s;
    return nullptr;
  }
  // A shipped template copied into the scratch folder, which then serves as the sub-template
  // folder too, so that a test may spoil it.
  fs::path CopyTemplate(const std::u16string& name) const {
    const fs::path folder = dir / "Templates";
    fs::create_directories(folder);
    fs::copy_file(ShippedFolder() / "Templates" / plat::ToFileSystemPath(name), folder / plat::ToFileSystemPath(name));
    return folder;
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const auto& m : messages) texts.push_back(m.id != 0 ? CTavikApp::LoadStringRes(m.id) : m.text);
    return texts;
  }

  CTavikDoc doc;
  GhsLabelBuilder builder{&doc};

 private:
  ModelFlags savedModel_ = 0;
};

TEST_F(GhsLabelBuilderTest, EveryShippedTemplateOpensWithTheStateItsNameSays) {
  int opened = 0;
  for (const auto& entry : fs::directory_iterator(ShippedFolder() / "Templates")) {
    const std::u16string name = plat::FromFileSystemPath(entry.path().filename());
    SCOPED_TRACE(plat::ToUtf8(name));
    builder.m_state.Reset();
    ASSERT_EQ(Open(name), 1);
    ++opened;
    auto tag = [&](std::u16string_view t) { return int(name[name.find(t) + t.size()] - u'0'); };
    const GhsLabelState& s = builder.m_state;
    int slots = 0;
    for (const GhsPictogramSlot& slot : s.m_pictograms) slots += slot.m_available;
    EXPECT_EQ(slots, tag(u"[P]"));
    EXPECT_EQ(s.m_signalWord.m_present, tag(u"[W]"));
    EXPECT_EQ(s.m_supplierInformation.m_present, tag(u"[S]"));
    EXPECT_EQ(s.m_productIdentifier.m_present, tag(u"[R]"));
    EXPECT_EQ(s.m_substanceName.m_text, u"Product Name");
    EXPECT_EQ(s.m_hazardStatements.m_present, 1);
    EXPECT_EQ(s.m_precautionaryStatements.m_present, 1);
    // Slot n starts as type n - 1, shown.
    for (int n = 0; n < slots; ++n) {
      EXPECT_EQ(s.m_pictograms[n].m_type, n);
      EXPECT_EQ(s.m_pictograms[n].m_enabled, 1);
    }
    // The label is the cut frame's rectangle, laid out at its own size; the sheet is white.
    const CDrawCutFrame* cut = Objects<CDrawCutFrame>().at(0);
    EXPECT_EQ(s.m_labelRect, cut->m_rcPosition);
    EXPECT_EQ(s.GetLayoutArea().GetRect(), cut->m_rcPosition);
    EXPECT_EQ(s.GetLayoutArea().IsRounded(), 1);
    EXPECT_EQ(s.m_sheetColorIndex, GhsLabelState::kWhiteSheet);
    EXPECT_TRUE(messages.empty()) << plat::ToUtf8(messages.front().text);
  }
  EXPECT_EQ(opened, 66);
}

// The label keeps the page height it had before the template was opened, whatever the template
// file's page says.
TEST_F(GhsLabelBuilderTest, OpeningATemplateKeepsThePageHeight) {
  for (int height : {620, 1000, 920}) {
    SCOPED_TRACE(height);
    doc.m_pageWidth = height;
    builder.m_state.Reset();
    ASSERT_EQ(Open(kLandscape2), 1);
    EXPECT_EQ(doc.m_pageWidth, height);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GhsLabelBuilderTest, EverySetterRewritesItsTaggedObjectsAndReadsBackEqual) {
  ASSERT_EQ(Open(kLandscape2), 1);
  const GhsTextItem texts[] = {
      {1, kGhsSubstanceName, u"Acetone", 1, 1},
      {1, kGhsHazardStatements, u"H225 Highly flammable liquid and vapour.\r\nH319 Causes serious eye irritation.", 3, 0},
      {1, kGhsPrecautionaryStatements, u"P210 Keep away from heat.\r\n", 0, 3},
      {1, kGhsSupplierInformation, u"Chem Supply Ltd\r\nRiver Road 1", 2, 2},
      {1, kGhsProductIdentifier, u"CAS 67-64-1", 1, 1},
  };
  for (const GhsTextItem& item : texts) {
    SCOPED_TRACE(item.m_kind);
    ASSERT_EQ(builder.SetTextItem(item), 1);
    const CDrawFrameText* box = Box(item.m_kind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_strText, item.m_text);
    std::vector<std::u16string> lines;
    GhsSplitLines(item.m_text, &lines);
    EXPECT_EQ(box->m_lines, lines);
    EXPECT_EQ(box->m_nLineCount, int(lines.size()));
    EXPECT_EQ(box->m_nTextLength, item.m_text.size());
    EXPECT_EQ(box->m_bJustifyH, item.m_value1 == 3 ? 1 : 0);
    EXPECT_EQ(box->m_bJustifyV, item.m_value2 == 3 ? 1 : 0);
    GhsTextItem back;
    ASSERT_EQ(builder.GetTextItem(item.m_kind, &back, false), 1);
    EXPECT_EQ(back, item);
  }
  // The signal word's pair is its colour and whether the colour fills the box.
  ASSERT_EQ(builder.SetTextItem({1, kGhsSignalWord, u"WARNING", 2, 1}), 1);
  EXPECT_EQ(Box(kGhsSignalWord)->m_strText, u"WARNING");
  EXPECT_EQ(Box(kGhsSignalWord)->m_nFrameStyle, 2);
  EXPECT_EQ(Box(kGhsSignalWord)->m_nFrameColor, 2);
  GhsTextItem word;
  ASSERT_EQ(builder.GetTextItem(kGhsSignalWord, &word, false), 1);
  EXPECT_EQ(word, (GhsTextItem{1, kGhsSignalWord, u"WARNING", 2, 1}));
  // Every answer so far survives the later rebuilds: each setter reloads the sub-template.
  EXPECT_EQ(Box(kGhsSubstanceName)->m_strText, u"Acetone");
  // An empty text leaves the box as it is.
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"", 1, 1}), 1);
  EXPECT_EQ(Box(kGhsSubstanceName)->m_strText, u"Product Name");

  // Slot 2 becomes the gas cylinder (type 4, code 5), slot 1 is switched off.
  GhsPictogramSlots slots = builder.m_state.m_pictograms;
  slots[1].m_type = 4;
  slots[0].m_enabled = 0;
  const plat::Rect before = Pictogram(2)->m_rcPosition;
  ASSERT_EQ(builder.SetPictogramSlots(slots), 1);
  const CColorSymbol* changed = Pictogram(2);
  EXPECT_EQ(changed->m_nSettingB, 5u);
  EXPECT_EQ(changed->m_rcPosition, before);
  const auto gas =
      LoadColorClipart(ShippedFolder() / "ColorSymbol" / "Pictogram" / "High Pressure Gas.lcb", nullptr, false, false, false, {});
  ASSERT_TRUE(gas);
  EXPECT_EQ(changed->m_outline.points, gas->m_outline.points);
  EXPECT_EQ(changed->m_partColors, gas->m_partColors);
  EXPECT_EQ(Pictogram(1)->m_nDrawFlag, 0);
  EXPECT_EQ(Pictogram(1)->m_nSettingB, 1u);
  GhsPictogramSlots back;
  ASSERT_EQ(builder.GetPictogramSlots(&back, false), 1);
  EXPECT_EQ(back, slots);
  EXPECT_TRUE(messages.empty());

  // Insert: the switched-off pictogram leaves the label, the other stays.
  ASSERT_EQ(builder.RemoveHiddenPictograms(), 1);
  EXPECT_EQ(Pictogram(1), nullptr);
  EXPECT_NE(Pictogram(2), nullptr);
}

TEST_F(GhsLabelBuilderTest, AResizeScalesTheLabelAndItsLinesAndTextsDownToTheirMinima) {
  ASSERT_EQ(Open(kLandscape2), 1);  // 1400 x 900, border line 8, corners 30
  struct Case {
    int height;
    plat::Rect cut;
    int line, corner, nameHeight, statementHeight;
  } cases[] = {
      {2000, {}, 0, 0, 0, 0},  // more than two strips of the 100 mm page take
      {1000, {0, 0, 1556, 1000}, 8, 33, 66, 31},
      {450, {0, 0, 700, 450}, 4, 15, 30, 14},
      {300, {0, 0, 467, 300}, 2, 10, 20, 10},  // 8/3 and 28/3 are raised to 2 and 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    if (c.cut.IsEmpty()) {
      GhsLayoutArea area = builder.m_state.GetLayoutArea();
      EXPECT_FALSE(area.FitToHeight(c.height, &doc));
      messages.clear();
      continue;
    }
    GhsLayoutArea area = builder.m_state.GetLayoutArea();
    ASSERT_TRUE(area.FitToHeight(c.height, &doc));
    ASSERT_EQ(builder.SetLayout(area), 1);
    const CDrawCutFrame* cut = Objects<CDrawCutFrame>().at(0);
    EXPECT_EQ(cut->m_rcPosition, c.cut);
    EXPECT_EQ(cut->m_nCornerWidth, c.corner);
    const CDrawRect* border = Objects<CDrawRect>().at(0);
    EXPECT_EQ(border->m_rcPosition, c.cut);
    EXPECT_EQ(border->m_nLineWidth, c.line);
    // The border's rounded corners scale as the cut line's do.
    ASSERT_EQ(border->m_nShapeKind, CDrawRect::kRoundRect);
    EXPECT_EQ(border->m_nCornerWidth, c.corner);
    EXPECT_EQ(border->m_nCornerHeight, c.corner);
    EXPECT_EQ(Box(kGhsSubstanceName)->m_nCharHeight, c.nameHeight);
    EXPECT_EQ(Box(kGhsHazardStatements)->m_nCharHeight, c.statementHeight);
    // Every object lies inside the label, none is left in a group.
    for (const auto& o : doc.GetObjects()) {
      EXPECT_LE(o->m_rcPosition.right, c.cut.right + 1);
      EXPECT_LE(o->m_rcPosition.bottom, c.cut.bottom + 1);
      EXPECT_EQ(dynamic_cast<const CGroupFrame*>(o.get()), nullptr);
    }
    EXPECT_EQ(doc.m_pageLength, c.cut.right + 20);
    int w = 0, h = 0;
    builder.GetLayoutSize(&w, &h);
    EXPECT_EQ(h, c.height);
    // Read back from the label, the area is the one set.
    GhsLayoutArea back;
    ASSERT_EQ(builder.GetLayout(&back, false), 1);
    EXPECT_EQ(back.GetRect(), c.cut);
  }
  EXPECT_TRUE(messages.empty());
}

// A label whose sub-template will not load takes none of the answer: the setter says so and the
// document keeps what it held.
TEST_F(GhsLabelBuilderTest, ASubTemplateThatDoesNotLoadMakesTheSetterFail) {
  const fs::path folder = CopyTemplate(kLandscape2);
  builder.m_state.m_templateName.SetSubTemplateFolder(plat::FromFileSystemPath(folder));
  ASSERT_EQ(Open(kLandscape2, folder), 1);
  std::ofstream(folder / plat::ToFileSystemPath(kLandscape2), std::ios::binary | std::ios::trunc) << "QT-TAVIK_ST2.30";
  const std::size_t objects = doc.GetObjects().size();
  EXPECT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Acetone", 1, 1}), 0);
  EXPECT_EQ(Box(kGhsSubstanceName)->m_strText, u"Product Name");
  EXPECT_EQ(doc.GetObjects().size(), objects);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, CTavikDoc::kMsgOpenFailed);
  EXPECT_EQ(messages[1].id, GhsLabelBuilder::kMsgCannotChange);
  // A template whose sub-template is gone does not open.
  messages.clear();
  fs::remove(folder / plat::ToFileSystemPath(kLandscape2));
  builder.m_state.Reset();
  builder.m_state.m_templateName.SetSubTemplateFolder(plat::FromFileSystemPath(folder));
  EXPECT_EQ(Open(kLandscape2, folder), 0);
}

// A pictogram of no known type is refused with a message, never shown as "Flammable".
TEST_F(GhsLabelBuilderTest, AnUnknownPictogramIsRefusedWithAMessage) {
  ASSERT_EQ(Open(kLandscape2), 1);
  GhsPictogramSlots slots = builder.m_state.m_pictograms;
  slots[1].m_type = 9;
  EXPECT_EQ(builder.SetPictogramSlots(slots), 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"The pictogram chosen is of no known type.",
                                                  CTavikApp::LoadStringRes(GhsLabelBuilder::kMsgCannotChange)}));
  messages.clear();

  // A template carrying code 12 in a slot does not open.
  const fs::path folder = CopyTemplate(kLandscape2);
  const fs::path path = folder / plat::ToFileSystemPath(kLandscape2);
  CTavikDoc spoilt;
  spoilt.LoadFromFile(path);
  for (const auto& o : spoilt.GetObjects())
    if (auto* s = dynamic_cast<CColorSymbol*>(o.get()); s && s->m_nSettingA == 2) s->m_nSettingB = 12;
  spoilt.SaveToFile(path);
  builder.m_state.Reset();
  builder.m_state.m_templateName.SetSubTemplateFolder(plat::FromFileSystemPath(folder));
  EXPECT_EQ(Open(kLandscape2, folder), 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"The template holds a pictogram of no known type.",
                                                  CTavikApp::LoadStringRes(GhsLabelBuilder::kMsgCannotLoadUserTemplate)}));
}

TEST_F(GhsLabelBuilderTest, AUserTemplateIsALabelFileThatReopensWithItsAnswers) {
  ASSERT_EQ(Open(kLandscape2), 1);
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Acetone", 1, 1}), 1);
  ASSERT_EQ(builder.SetTextItem({1, kGhsHazardStatements, u"H225\r\nH319", 3, 3}), 1);
  GhsPictogramSlots slots = builder.m_state.m_pictograms;
  slots[0].m_type = 6;
  slots[1].m_enabled = 0;
  ASSERT_EQ(builder.SetPictogramSlots(slots), 1);
  const GhsLabelState saved = builder.m_state;

  const fs::path root = dir / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsUserTemplates.firstGroup));
  EXPECT_EQ(builder.GetUserTemplatePrefix(), u"Landscape[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END]");
  ASSERT_EQ(builder.SaveUserTemplate(root, std::u16string(kGhsUserTemplates.firstGroup), u"Acetone.lgb"), 1);
  const fs::path group = root / plat::ToFileSystemPath(kGhsUserTemplates.firstGroup);
  const fs::path file = group / plat::ToFileSystemPath(builder.GetUserTemplatePrefix() + u"Acetone.lgb");
  const std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 1312u);
  EXPECT_EQ(bytes.substr(0, 16), std::string("QT-TAVIK_ST2.30\0", 16));
  PageRecord record;
  doc.FillPageRecord(&record);
  EXPECT_EQ(bytes.substr(16, PageRecord::kSize), std::string(record.bytes.begin(), record.bytes.end()));
  // The objects follow the record: their count first.
  EXPECT_EQ(std::uint8_t(bytes[1312]), doc.GetObjects().size());

  // Reopened from the store, on a fresh state: the answers come back, the sub-template is the
  // shipped one of the same head.
  builder.m_state.Reset();
  ASSERT_EQ(builder.OpenTemplate(plat::FromFileSystemPath(file.filename()), plat::FromFileSystemPath(group)), 1);
  const GhsLabelState& back = builder.m_state;
  EXPECT_EQ(back.m_substanceName, saved.m_substanceName);
  EXPECT_EQ(back.m_hazardStatements, saved.m_hazardStatements);
  EXPECT_EQ(back.m_pictograms, saved.m_pictograms);
  EXPECT_EQ(back.m_templateName.GetSubTemplatePath(), saved.m_templateName.GetSubTemplatePath());
  EXPECT_EQ(Pictogram(1)->m_nSettingB, 7u);
  EXPECT_TRUE(messages.empty());

  // A user template another instance has open as its label is not written over.
  const std::string name = "GhsBuilderTest-" + std::to_string(::getpid());
  CFileMapping table(plat::FromUtf8(name));
  ASSERT_TRUE(table.Create());
  ASSERT_TRUE(table.Register(WindowHandle(::getpid())));
  ASSERT_TRUE(table.SetOwnPath(plat::FromFileSystemPath(file)));
  CTavikDoc::SetWindowTable(&table);
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Ethanol", 1, 1}), 1);
  EXPECT_EQ(builder.SaveUserTemplate(root, std::u16string(kGhsUserTemplates.firstGroup), u"Acetone.lgb"), -1);
  CTavikDoc::SetWindowTable(nullptr);
  table.Unregister();
  table.Close();
  plat::NamedLock::RemoveFiles(plat::FromUtf8(name));
  plat::NamedLock::RemoveFiles(plat::FromUtf8(name) + u".lock");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Now editing selected file."});
  EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(GhsLabelBuilderTest, AKilledSaveLeavesTheOldTemplateOrTheNewOneWhole) {
  // A writer saves the template again and again, each save naming its number in the substance,
  // until it is killed; what it leaves reopens whole, with a number no lower than before. Twenty
  // kills at random times.
  ASSERT_EQ(Open(kLandscape2), 1);
  const fs::path root = dir / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsUserTemplates.firstGroup));
  const std::u16string group(kGhsUserTemplates.firstGroup);
  const fs::path folder = root / plat::ToFileSystemPath(group);
  const fs::path file = folder / plat::ToFileSystemPath(builder.GetUserTemplatePrefix() + u"Kill.lgb");
  const std::size_t objects = doc.GetObjects().size();
  // The number the saved template holds, or -1 when it does not reopen whole.
  auto savedNumber = [&]() -> int {
    GhsLabelBuilder reader(&doc);
    reader.m_bStartMode = false;
    reader.m_state.Reset();
    if (reader.OpenTemplate(plat::FromFileSystemPath(file.filename()), plat::FromFileSystemPath(folder)) != 1 ||
        doc.GetObjects().size() != objects || !reader.m_state.m_substanceName.m_text.starts_with(u"Save "))
      return -1;
    return std::stoi(plat::ToUtf8(reader.m_state.m_substanceName.m_text.substr(5)));
  };
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Save 0", 1, 1}), 1);
  ASSERT_EQ(builder.SaveUserTemplate(root, group, u"Kill.lgb"), 1);
  int number = 0;
  const int killedWhileWriting = plat::testing::KillWritersAtRandom(
      20,
      [&] {
        for (int k = number + 1;; ++k) {
          if (builder.SetTextItem({1, kGhsSubstanceName, u"Save " + plat::FromUtf8(std::to_string(k)), 1, 1}) != 1 ||
              builder.SaveUserTemplate(root, group, u"Kill.lgb") != 1)
            return 1;
        }
      },
      [&] { return plat::testing::SaveUnderWay(folder); },
      [&](int trial, int exitCode) {
        SCOPED_TRACE(trial);
        EXPECT_EQ(exitCode, 128 + SIGKILL);
        const int now = savedNumber();
        EXPECT_GE(now, number) << "a template of no whole save";
        number = now;
        return !HasFailure();
      });
  EXPECT_GT(killedWhileWriting, 0) << "no kill came while a save was written";
  EXPECT_GT(number, 0) << "no save was whole before a kill";
  // The next save clears what the killed writers left.
  ASSERT_EQ(Open(kLandscape2), 1);
  ASSERT_EQ(builder.SetTextItem({1, kGhsSubstanceName, u"Save " + plat::FromUtf8(std::to_string(number + 1)), 1, 1}), 1);
  ASSERT_EQ(builder.SaveUserTemplate(root, group, u"Kill.lgb"), 1);
  EXPECT_EQ(savedNumber(), number + 1);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GhsLabelBuilderTest, TemplateThumbnailsReadTheObjectsAndSheetColourOnly) {
  CTavikDoc::ObjectList objects;
  COLORREF sheet = 1;
  const int before = doc.m_pageLength;
  ASSERT_EQ(ReadTemplateObjects(&doc, ShippedFolder() / "Templates" / plat::ToFileSystemPath(kLandscape2), &sheet,
                                &objects),
            1);
  EXPECT_EQ(sheet, RGB(255, 255, 255));
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(objects.front()->m_rcPosition, (plat::Rect{0, 0, 1400, 900}));
  EXPECT_EQ(doc.m_pageLength, before);
  EXPECT_EQ(DeleteObjectList(&objects), 1);
  EXPECT_TRUE(objects.empty());
  WriteFile("old.lgb", "QT-TAVIK_ST1.00\0");
  EXPECT_EQ(ReadTemplateObjects(&doc, dir / "old.lgb", &sheet, &objects), 0);
  EXPECT_EQ(ReadTemplateObjects(&doc, dir / "missing.lgb", &sheet, &objects), 0);
}

}  // namespace
