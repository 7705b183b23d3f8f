/*
 * Exercises how CTavikDoc reads, refuses and writes label files, using sample files from the test
 * data folder and byte-level edits of them. Each line of expected.txt names one sample and the
 * state it must load into; one test checks that state, another saves the loaded document and opens
 * it again. The RefusedOpen tests feed damaged bytes to a document that already has content and
 * compare it with a picture taken in SetUp. Model flags and colours live in theApp(), not in the
 * document, so tests set them to known values before a load; otherwise an earlier load could
 * supply the expected answer.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "design/document/tests/doc_fixture.h"
#include "design/shell/setting_table.h"
#include "platform/archive/archive_exception.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/file_replacements.h"

#include <sys/stat.h>

namespace {

using doc_test::CTestFrame;
using doc_test::DocTest;
using plat::ArchiveCause;
using plat::ArchiveException;
using plat::Rect;

// One line of expected.txt, parsed. The version code, model, colours and link texts vary by file;
// values that are the same in all samples are written directly in the test instead.
struct Expected {
  std::string file;
  int code = 0;
  ModelFlags model = 0;
  int outputMode = 0, orientation = 0, row = 0, strip = 0, adjust0 = 0, fix = 0, extra = 0;
  std::vector<int> sheet;
  // In the order of colorIds in the first test: back, sheet, grid, label, guide. Empty when the
  // file brings no colours.
  std::vector<std::uint32_t> colors;
  std::string link, key;
};

// Turns pairs of hex digits into bytes, so "4944" gives "ID". A lone "-" means empty text: an
// empty last column would be dropped by the getline split in LoadExpected and leave too few
// fields. An odd last digit is ignored.
std::string Unhex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads one record per line, 14 tab-separated columns in fixed order, skipping blank lines and
// lines starting with '#'. Columns are indexed without a bounds check, so each line needs all 14.
// If the file cannot be opened the result is an empty list, not an error; the first test's size
// check catches that.
std::vector<Expected> LoadExpected() {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/expected.txt");
  std::vector<Expected> all;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string field; std::getline(ss, field, '\t');) f.push_back(field);
    Expected e;
    e.file = f[0];
    e.code = std::stoi(f[1]);
    // The model is a 64-bit mask written in hex, hence stoull with base 16; the other numeric
    // columns up to f[9] are decimal.
    e.model = std::stoull(f[2], nullptr, 16);
    e.outputMode = std::stoi(f[3]);
    e.orientation = std::stoi(f[4]);
    e.row = std::stoi(f[5]);
    e.strip = std::stoi(f[6]);
    e.adjust0 = std::stoi(f[7]);
    e.fix = std::stoi(f[8]);
    e.extra = std::stoi(f[9]);
    // The sheet column is itself a list separated by spaces, in the order that SheetOf returns.
    std::stringstream sheet(f[10]);
    for (int v; sheet >> v;) e.sheet.push_back(v);
    // The "-" must be caught here, as stoul would throw on it. Otherwise the column is a
    // comma-separated list of hex colours.
    if (f[11] != "-") {
      std::stringstream colors(f[11]);
      for (std::string c; std::getline(colors, c, ',');) e.colors.push_back(std::uint32_t(std::stoul(c, nullptr, 16)));
    }
    e.link = Unhex(f[12]);
    e.key = Unhex(f[13]);
    all.push_back(e);
  }
  return all;
}

// Gathers the sheet settings so they compare in one step. The order must match the sheet column of
// expected.txt; note that the label and gap sizes go width first, but the counts go length first.
std::vector<int> SheetOf(const CTavikDoc& d) {
  return {d.m_sheetEnabled,   d.m_sheetLabelWidth, d.m_sheetLabelLength, d.m_sheetCorner,
          d.m_sheetGapWidth,  d.m_sheetGapLength,  d.m_sheetCountLength, d.m_sheetCountWidth};
}

using LabelFile = DocTest;

TEST_F(LabelFile, EveryVersionOpensWithItsPageConverted) {
  const auto all = LoadExpected();
  // Without this count a missing or shortened expected.txt would let the loop below pass with
  // little or nothing checked.
  ASSERT_EQ(all.size(), 23u);
  const int colorIds[] = {kSetBackColor, kSetSheetColor, kSetGridColor, kSetLabelColor, kSetGuideColor};
  for (const Expected& e : all) {
    SCOPED_TRACE(e.file);
    // Settings the file does not carry keep a marker.
    for (int id : colorIds) theApp().SetRegSetting(id, 0xABCDEF);
    // The flags are global, so the result of the previous file has to be cleared before the next
    // load.
    theApp().m_modelFlags = 0;
    CTavikDoc doc;
    // Files before 2000 carry no label sheet: whatever the document had is reset.
    doc.m_sheetEnabled = 1;
    doc.m_sheetGapWidth = 99;
    doc.m_sheetCountWidth = 7;
    doc.m_linkKey = u"old";
    doc.m_colorAdjust.fill(9);
    ASSERT_NO_THROW(LoadBytes(doc, ReadData(e.file)));
    // Loading brings each sample up to the current version, so this is 2300 even for a version 1
    // file. The file's own code shows only in m_extendedRecords, which is set from code 100
    // upwards.
    EXPECT_EQ(doc.m_versionCode, 2300);
    EXPECT_EQ(doc.m_extendedRecords, e.code >= 100);
    EXPECT_EQ(theApp().m_modelFlags, e.model);
    EXPECT_EQ(doc.m_pageLength, 3000);
    EXPECT_EQ(doc.m_pageLengthMm, 300);
    EXPECT_EQ(doc.m_zoom, 150);
    EXPECT_EQ(doc.m_scalePercent, 90);
    EXPECT_EQ(doc.m_gridPitch, 25);
    EXPECT_EQ(doc.m_gridVisible, 1);
    EXPECT_EQ(doc.m_outputMode, e.outputMode);
    EXPECT_EQ(doc.m_orientation, e.orientation);
    EXPECT_EQ(doc.m_recordRow, e.row);
    EXPECT_EQ(doc.m_stripCount, e.strip);
    EXPECT_EQ(doc.m_colorAdjust[0], e.adjust0);
    EXPECT_EQ(plat::ToUtf8(doc.m_linkFile), e.link);
    EXPECT_EQ(plat::ToUtf8(doc.m_linkKey), e.key);
    EXPECT_EQ(SheetOf(doc), e.sheet);
    // The settings layer never stores the back colour; the other four follow the file.
    for (std::size_t i = 1; i < 5; ++i) {
      // With an empty colour list all four settings must still hold the marker 0xABCDEF; with five
      // entries, index 1 to 4 must equal the file's sheet, grid, label and guide colours.
      EXPECT_EQ(Setting(colorIds[i]), i < e.colors.size() ? e.colors[i] : 0xABCDEFu) << "colour " << i;
    }
    ASSERT_EQ(doc.m_objects.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const CFrame& f = *doc.m_objects[std::size_t(k)];
      // The samples hold two frames that differ by k: the second lies at {11, 20, 111, 80} with
      // colour index 4. This also pins the order of the list.
      EXPECT_EQ(f.m_rcPosition, (Rect{10 + k, 20, 110 + k, 80}));
      EXPECT_EQ(f.m_nColorIndex, 3 + k);
      EXPECT_EQ(f.m_nFixPosition, e.fix);
      EXPECT_EQ(f.m_nExtra, e.extra);
      EXPECT_EQ(f.m_pDocument, &doc);
    }
    // The loaded state is the first undo slot.
    EXPECT_EQ(doc.m_undoValid[0], 1);
    EXPECT_EQ(doc.m_undoValid[1], 0);
    EXPECT_TRUE(doc.m_canUndo);
  }
}

TEST_F(LabelFile, ALoadStoresItsColoursInOneWriteAndOnlyWhenTheyChange) {
  // Seeding happens before the watcher exists, so these writes are not counted, and it makes all
  // four colours differ from those in the file.
  for (int id : {kSetSheetColor, kSetGridColor, kSetLabelColor, kSetGuideColor}) theApp().SetRegSetting(id, 0xABCDEF);
  const auto file = ReadData("v2300__ST2_30.lpb");
  plat::testing::FileReplacements writes(plat::SettingsFilePath(plat::Hive::CurrentUser));
  ASSERT_TRUE(writes.watching());
  // The first load brings four new colours: one write of the settings file.
  CTavikDoc first;
  ASSERT_NO_THROW(LoadBytes(first, file));
  // One write for four changed colours means they are stored together. Take also starts the count
  // afresh, which is why the second load can be checked against 0.
  EXPECT_EQ(writes.Take(), 1);
  EXPECT_EQ(Setting(kSetGuideColor), 0x555555u);
  // The same colours again: the file is not written at all.
  CTavikDoc second;
  ASSERT_NO_THROW(LoadBytes(second, file));
  EXPECT_EQ(writes.Take(), 0);
}

TEST_F(LabelFile, SavedDocumentReopensToTheSameState) {
  for (const Expected& e : LoadExpected()) {
    SCOPED_TRACE(e.file);
    CTavikDoc doc;
    LoadBytes(doc, ReadData(e.file));
    // Save has to run while theApp() still holds the flags of this load, because the model goes
    // into the file. Only afterwards are they noted and cleared, so that the second load must
    // bring them back itself.
    const auto saved = Save(doc);
    EXPECT_EQ(doc.m_undoValid[0], 0);  // saving empties the history
    // The header is 16 bytes: 8 of magic, 7 of version tag and a closing zero. The explicit length
    // keeps that zero in the comparison, where a plain C string would stop before it.
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 16), std::string("QT-TAVIK_ST2.30\0", 16));
    const ModelFlags model = theApp().m_modelFlags;
    theApp().m_modelFlags = 0;
    CTavikDoc again;
    LoadBytes(again, saved);
    EXPECT_EQ(theApp().m_modelFlags, model);
    EXPECT_EQ(SheetOf(again), SheetOf(doc));
    EXPECT_EQ(again.m_colorAdjust, doc.m_colorAdjust);
    EXPECT_EQ(again.m_orientation, doc.m_orientation);
    EXPECT_EQ(again.m_stripCount, doc.m_stripCount);
    EXPECT_EQ(again.m_outputMode, doc.m_outputMode);
    ASSERT_EQ(again.m_objects.size(), doc.m_objects.size());
    // The same state writes the same bytes.
    EXPECT_EQ(Save(again), saved);
  }
}

TEST_F(LabelFile, VersionTagsAndHeaders) {
  CTavikDoc doc;
  // Builds a 16-byte header: magic in bytes 0 to 7, tag in 8 to 14, last byte in 15. Tags must
  // have at least 7 characters, since memcpy takes exactly that many.
  auto header = [](const char* tag, char last = 0) {
    std::vector<std::uint8_t> h(16);
    std::memcpy(h.data(), "QT-TAVIK", 8);
    std::memcpy(h.data() + 8, tag, 7);
    h[15] = std::uint8_t(last);
    return h;
  };
  // VER tags yield only the major number, so 3.20 gives 3 and 0.01 gives 1, while _ST tags yield
  // thousands plus the minor part times ten: 2.30 gives 2300. The last byte must be zero or the
  // code is 0.
  EXPECT_EQ(doc.GetFileVersionCode(header("VER3.20").data()), 3);
  EXPECT_EQ(doc.GetFileVersionCode(header("VER0.01").data()), 1);
  EXPECT_EQ(doc.GetFileVersionCode(header("_ST2.30").data()), 2300);
  EXPECT_EQ(doc.GetFileVersionCode(header("_ST2.30", 'x').data()), 0);
  EXPECT_EQ(doc.m_versionCode, 0);
  // A value other than 0 is needed here, as otherwise a reset could not be told from no change.
  doc.m_versionCode = 2300;
  auto wrong = header("_ST2.30");
  wrong[0] = 'X';
  EXPECT_EQ(doc.GetFileVersionCode(wrong.data()), 0);
  EXPECT_EQ(doc.m_versionCode, 2300);  // a wrong magic leaves it alone

  // The two tags of one version differ in nothing else.
  auto v300 = ReadData("v3_VER3_00.lpb"), v320 = ReadData("v3_VER3_20.lpb");
  // Replaces the tag of the 3.20 sample with that of the 3.00 one; after that the files must agree
  // byte for byte.
  std::copy(v300.begin() + 8, v300.begin() + 16, v320.begin() + 8);
  EXPECT_EQ(v300, v320);
}

TEST_F(LabelFile, IsLabelFileNeverThrows) {
  const auto path = dir_ / "a.lpb";
  EXPECT_FALSE(CTavikDoc::IsLabelFile(dir_ / "missing.lpb"));
  // Only 12 bytes, shorter than the header. The unnamed stream is closed at the end of the
  // statement, so the data is on file before the next line reads it.
  std::ofstream(path, std::ios::binary) << "QT-TAVIK_ST2";
  EXPECT_FALSE(CTavikDoc::IsLabelFile(path));
  std::ofstream(path, std::ios::binary).write("QT-TAVIK_ST9.99\0", 16);
  EXPECT_FALSE(CTavikDoc::IsLabelFile(path));
  // A bare header with no page record is enough: the check looks at the header and does not prove
  // that the file will load.
  std::ofstream(path, std::ios::binary).write("QT-TAVIKVER6.00\0", 16);
  EXPECT_TRUE(CTavikDoc::IsLabelFile(path));
  EXPECT_TRUE(CTavikDoc::IsLabelFile(std::string(TAVIK_TEST_DATA) + "/v1700__ST1_70.lpb"));
}

// A document with content that a refused open must leave exactly as it is.
class RefusedOpen : public DocTest {
 protected:
  // The order matters. Save empties the undo history, so the snapshot is taken again after it, and
  // the flags and the sheet colour are set before it so that the saved bytes match what later
  // saves produce.
  void SetUp() override {
    DocTest::SetUp();
    doc.AddView(&view);
    auto* a = doc.AddObject(std::make_unique<CTestFrame>(Rect{0, 0, 50, 50}));
    doc.AddObject(std::make_unique<CTestFrame>(Rect{5, 5, 60, 60}));
    doc.m_pageLength = 1234;
    doc.m_linkFile = u"keep.csv";
    doc.m_sheetEnabled = 1;
    doc.TakeUndoSnapshot();
    doc.PushUndoSnapshot(true);
    view.Select(a, false, false);
    theApp().m_modelFlags = 0x77;
    theApp().SetRegSetting(kSetSheetColor, 0x123456);
    before = Save(doc);  // (also clears the ring; take it again)
    doc.TakeUndoSnapshot();
    doc.PushUndoSnapshot(true);
    objects = doc.GetObjectPointers();
  }
  // Compares the document, the view's selection and the global settings with the state from SetUp.
  // The undo check comes before Save, which clears the history; the snapshot is then retaken so
  // that the method can be called again in the same test.
  void ExpectUntouched() {
    EXPECT_EQ(doc.GetObjectPointers(), objects);
    EXPECT_EQ(doc.m_pageLength, 1234);
    EXPECT_EQ(doc.m_linkFile, u"keep.csv");
    EXPECT_EQ(doc.m_sheetEnabled, 1);
    EXPECT_EQ(doc.m_versionCode, 2300);
    EXPECT_TRUE(doc.m_extendedRecords);
    EXPECT_EQ(doc.m_undoValid[0], 1);
    EXPECT_EQ(view.selection.size(), 1u);
    EXPECT_EQ(theApp().m_modelFlags, 0x77u);
    EXPECT_EQ(Setting(kSetSheetColor), 0x123456u);
    EXPECT_EQ(Save(doc), before);
    doc.TakeUndoSnapshot();
    doc.PushUndoSnapshot(true);
  }
  // Returns the cause of the refused load, or none if the load went through, in which case the
  // document has been replaced. Exceptions of other types pass on and fail the test.
  ArchiveCause Refusal(std::vector<std::uint8_t> bytes) {
    try {
      LoadBytes(doc, std::move(bytes));
    } catch (const ArchiveException& e) {
      return e.cause();
    }
    return ArchiveCause::none;
  }

  // The view is declared before the document, so it is destroyed after the document that was given
  // its address.
  doc_test::TestView view;
  CTavikDoc doc;
  std::vector<std::uint8_t> before;
  // Raw pointers to objects the document owns, kept for comparing identity: a reload with equal
  // content would still show up as different pointers.
  std::vector<CFrame*> objects;
};

TEST_F(RefusedOpen, WrongMagicOrTagChangesNothing) {
  auto good = ReadData("v2300__ST2_30.lpb");
  auto magic = good;
  magic[3] = 'x';
  auto tag = good;
  // Byte 12 is the dot of the tag, so "_ST2.30" becomes "_ST2930", a tag that is not known.
  tag[12] = '9';
  auto last = good;
  last[15] = '!';
  for (auto* bytes : {&magic, &tag, &last}) {
    EXPECT_EQ(Refusal(*bytes), ArchiveCause::badIndex);
    ExpectUntouched();
  }
}

TEST_F(RefusedOpen, EveryTruncationLeavesTheDocumentAsItWas) {
  for (const char* name : {"v2300__ST2_30.lpb", "v1700__ST1_70.lpb", "v3_VER3_00.lpb", "v2_VER2_00.lpb"}) {
    const auto good = ReadData(name);
    // A version-2 file ends after its list; its trailing bytes are never read.
    const std::size_t end = std::string(name) == "v2_VER2_00.lpb" ? good.size() - 9 : good.size();
    // Tries each length from an empty file to one byte short, covering cuts in the header, the
    // page record and the list. A cut within the last 9 bytes of the version 2 file would load and
    // replace the document, so the range stops before them.
    for (std::size_t n = 0; n < end; ++n) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(n));
      ASSERT_EQ(Refusal({good.begin(), good.begin() + long(n)}), ArchiveCause::endOfFile);
    }
    // Checked once per sample, after all its cuts, so a change left by any of them shows here.
    ExpectUntouched();
  }
}

TEST_F(RefusedOpen, DamagedListsAreRefused) {
  const auto good = ReadData("v2300__ST2_30.lpb");
  // The header plus the page record of this version, so the object list starts at 1312. From there
  // the first class name is at 1320 and the second object's tag at 1320 + 6 + 170 = 1496, where 6
  // is the length of the name and 170 the size of one object's data.
  const std::size_t list = 16 + 1296;
  const std::size_t nameAt = list + 2 + 6;  // count, tag, schema, name length
  const std::size_t secondTag = nameAt + 6 + 170;

  auto unknown = good;
  unknown[nameAt] = 'X';  // "XFrame"
  auto schema = good;
  schema[list + 4] = 1;
  auto twice = good;
  twice[secondTag] = 2;  // a reference to the first object, read already
  twice[secondTag + 1] = 0;
  // A reference carries no object data, so the 170 bytes of the second object are taken out as
  // well. Left in, they would be read as whatever follows the list.
  twice.erase(twice.begin() + long(secondTag + 2), twice.begin() + long(secondTag + 2 + 170));
  auto nullEntry = good;
  nullEntry[secondTag] = 0;
  nullEntry[secondTag + 1] = 0;
  nullEntry.erase(nullEntry.begin() + long(secondTag + 2), nullEntry.begin() + long(secondTag + 2 + 170));
  // A class that is no drawing object, named in place of the first.
  std::vector<std::uint8_t> foreign(good.begin(), good.begin() + long(list));
  // Little-endian words: count 1, the 0xFFFF mark for a new class, schema 0, name length 10, then
  // the ten letters of the name.
  const std::uint8_t foreignList[] = {1, 0, 0xFF, 0xFF, 0, 0, 10, 0, 'C', 'N', 'o', 't', 'A', 'F', 'r', 'a', 'm', 'e'};
  foreign.insert(foreign.end(), std::begin(foreignList), std::end(foreignList));
  foreign.insert(foreign.end(), {0, 0, 0, 0});

  EXPECT_EQ(Refusal(unknown), ArchiveCause::badClass);
  EXPECT_EQ(Refusal(schema), ArchiveCause::badSchema);
  EXPECT_EQ(Refusal(twice), ArchiveCause::badIndex);
  EXPECT_EQ(Refusal(nullEntry), ArchiveCause::badIndex);
  EXPECT_EQ(Refusal(foreign), ArchiveCause::badClass);
  ExpectUntouched();
}

TEST_F(LabelFile, OldFilesTakeAnInstalledModel24AndReadOldLinksInTheCodePage) {
  // The model definition lists model bit 24 as installed.
  static auto installed = [](void* record) {
    auto* bytes = static_cast<std::uint8_t*>(record);
    // The record is little-endian, so bit 0 of byte 3 is bit 24 of the 32-bit word.
    bytes[3] = 0x01;  // bit 24 of the low word
    return 1;
  };
  auto bytes = ReadData("v2300__ST2_30.lpb");
  // The 8-byte model field lies at offset 48 of the page record. A 1 in its third byte is 0x10000,
  // model bit 16.
  const std::uint8_t model16[8] = {0, 0, 1, 0, 0, 0, 0, 0};
  std::copy(std::begin(model16), std::end(model16), bytes.begin() + 16 + 48);
  CTavikDoc doc;
  LoadBytes(doc, bytes);
  // With no model definition loaded, bit 16 is kept. The same bytes give bit 24 once the
  // definition lists that model as installed.
  EXPECT_EQ(theApp().m_modelFlags, ModelFlags{1} << 16);
  ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(+installed));
  LoadBytes(doc, bytes);
  EXPECT_EQ(theApp().m_modelFlags, ModelFlags{1} << 24);

  theApp().m_ansiCodePage = 932;
  auto old = ReadData("v3_VER3_00.lpb");
  const std::string sjis = "\x83\x65\x83\x58\x83\x67.csv";  // katakana "tesuto" in code page 932
  // In a version 3 file the link is narrow text at offset 56 of the page record. Clearing 20 bytes
  // first leaves zeros after the 10 new ones, so nothing of the old name trails behind.
  std::fill(old.begin() + 16 + 56, old.begin() + 16 + 56 + 20, 0);
  std::copy(sjis.begin(), sjis.end(), old.begin() + 16 + 56);
  LoadBytes(doc, old);
  EXPECT_EQ(doc.m_linkFile, u"\u30c6\u30b9\u30c8.csv");
}

// A page record without a model takes one from the page width, the file version and the
// printers found installed.
TEST_F(LabelFile, PagesWithoutAModelTakeOneFromWidthVersionAndInstalledPrinters) {
  const auto bit = [](int b) { return ModelFlags{1} << b; };
  struct Case {
    const char* file;
    int widthMm;
    int outputMode;  // stored in the file
    ModelFlags found;
    ModelFlags model;
    int outputModeAfter;
  };
  // At 300 mm with bit 4 found, version 5 takes bit 4, but version 4 takes bit 1 and its output
  // mode goes from 1 to 2. At 200 mm bit 1 is taken if found, otherwise bit 2. At 100 mm with
  // nothing found, version 5 takes bit 3 for mode 1 and bit 0 for mode 4, while version 6 takes
  // bit 13 for mode 4. At 150 mm bit 1 is taken although only bit 4 was found, and mode 1 becomes
  // 2.
  const Case cases[] = {
      {"v5_VER5_00.lpb", 300, 1, bit(4), bit(4), 1},
      {"v5_VER5_00.lpb", 300, 1, bit(1) | bit(2), bit(1), 1},
      {"v6_VER6_00.lpb", 300, 4, 0, bit(1), 4},
      {"v4_VER4_00.lpb", 300, 1, bit(4), bit(1), 2},  // before version 5: cut only
      {"v5_VER5_00.lpb", 200, 1, bit(1), bit(1), 1},
      {"v5_VER5_00.lpb", 200, 1, bit(4), bit(2), 1},
      {"v3_VER3_00.lpb", 200, 1, bit(1) | bit(2), bit(1), 1},
      {"v5_VER5_00.lpb", 100, 1, 0, bit(3), 1},
      {"v6_VER6_00.lpb", 100, 4, 0, bit(13), 4},
      {"v5_VER5_00.lpb", 100, 4, 0, bit(0), 4},
      {"v5_VER5_00.lpb", 150, 1, bit(4), bit(1), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.widthMm << " mm, found " << std::hex << c.found);
    auto bytes = ReadData(c.file);
    // These old versions keep the model in 4 bytes at offset 44; zero there is what makes the load
    // choose one.
    std::fill(bytes.begin() + 16 + 44, bytes.begin() + 16 + 48, 0);  // no model stored
    plat::PutI32(bytes, 16 + 12, c.widthMm);
    plat::PutI32(bytes, 16 + 36, c.outputMode);
    theApp().m_foundModels = c.found;
    theApp().m_modelFlags = 0;
    CTavikDoc doc;
    LoadBytes(doc, bytes);
    EXPECT_EQ(theApp().m_modelFlags, c.model);
    EXPECT_EQ(doc.m_outputMode, c.outputModeAfter);
  }
  theApp().m_foundModels = bit(4);  // as the test application has it
}

TEST_F(LabelFile, PageRecordWritesLinksOnlyWithTheGridOpen) {
  doc_test::TestView view;
  doc_test::FakeFrame frame;
  frame.active = &view;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.AddView(&view);
  doc.m_recordRow = 4;
  doc.m_linkFile = u"data.csv";
  doc.m_linkKey = u"ID";
  doc.m_gridPitch = -3;
  auto linked = std::make_unique<doc_test::CDrawMergeText>(Rect{0, 0, 10, 10});
  // The linked text is present for both fills below, so the open grid is the only thing that
  // changes between them.
  linked->linked = true;
  doc.AddObject(std::move(linked));
  PageRecord rec;
  // A null record must be accepted without a crash.
  doc.FillPageRecord(nullptr);
  doc.FillPageRecord(&rec);
  EXPECT_EQ(plat::GetI32(rec.bytes, 60), 0);
  EXPECT_EQ(plat::GetU16(rec.bytes, 64), 0);
  EXPECT_EQ(plat::GetI32(rec.bytes, 28), -3);  // sign-extended
  // Screen colours from the active view, in the record's order back, sheet, grid, guide, label.
  EXPECT_EQ(plat::GetU32(rec.bytes, 616), 0x20u);
  EXPECT_EQ(plat::GetU32(rec.bytes, 620), 0x30u);
  EXPECT_EQ(plat::GetU32(rec.bytes, 624), 0x50u);
  EXPECT_EQ(plat::GetU32(rec.bytes, 628), 0x40u);
  view.gridOpen = true;
  doc.FillPageRecord(&rec);
  EXPECT_EQ(plat::GetI32(rec.bytes, 60), 4);
  EXPECT_EQ(plat::GetWideText(rec.bytes, 64, 256), u"data.csv");
  EXPECT_EQ(plat::GetWideText(rec.bytes, 664, 32), u"ID");
  // The key field holds 32 two-byte characters from offset 664, so it ends at 728; the rest of the
  // record must be zero.
  EXPECT_TRUE(std::all_of(rec.bytes.begin() + 728, rec.bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(LabelFile, SheetLabelLengthFitsTheZoom) {
  doc_test::FakeFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  LoadBytes(doc, ReadData("v2100__ST2_10.lpb"));
  // With a main frame set, the load ends with a fitted zoom. The test over expected.txt, which
  // sets no frame itself, gets 150.
  EXPECT_EQ(doc.m_zoom, 77);
  EXPECT_EQ(doc.CalcFitZoom(0, 50), 100);
}

TEST_F(LabelFile, SavesThroughATemporaryFile) {
  CTavikDoc doc;
  doc.AddObject(std::make_unique<CFrame>(Rect{1, 2, 30, 40}));
  const auto path = dir_ / "label.lpb";
  doc.SaveToFile(path);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "label.lpb.tmp"));
  CTavikDoc again;
  again.LoadFromFile(path);
  ASSERT_EQ(again.m_objects.size(), 1u);
  EXPECT_EQ(again.m_objects[0]->m_rcPosition, (Rect{1, 2, 30, 40}));
  // Saving does not create missing folders; it reports the failure as a FileException.
  EXPECT_THROW(doc.SaveToFile(dir_ / "no-such-folder" / "x.lpb"), plat::FileException);
}

TEST_F(LabelFile, ASaveWritesNoFileThroughALinkAndKeepsThePermissionBits) {
  CTavikDoc doc;
  doc.AddObject(std::make_unique<CFrame>(Rect{1, 2, 30, 40}));
  // Links planted at the label's name and at the name older saves used for their temporary.
  const auto victim = dir_ / "victim";
  std::ofstream(victim) << "precious";
  const auto path = dir_ / "label.lpb";
  std::filesystem::create_symlink(victim, path);
  std::filesystem::create_symlink(victim, dir_ / "label.lpb.tmp");
  doc.SaveToFile(path);
  std::ifstream in(victim);
  // Writing through either link would have changed this text. The label's name must become a
  // regular file of its own, replacing the link.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_TRUE(CTavikDoc::IsLabelFile(path));
  namespace fs = std::filesystem;
  // Follows links, so it speaks for the label itself only once the check above has shown that the
  // path is no longer one. The mask keeps the nine read, write and execute bits.
  const auto bits = [&] { return fs::status(path).permissions() & fs::perms::all; };
  // A new label is the user's alone, whatever the creation mask allows; one they opened to others
  // stays as they set it.
  EXPECT_EQ(bits(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  doc.SaveToFile(path);
  EXPECT_EQ(bits(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  // A private label stays private.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  doc.SaveToFile(path);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LabelFile, APipeOrADeviceIsNoLabelFileAndNeverBlocks) {
  const auto pipe = dir_ / "pipe.lpb";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so code that
  // simply opened and read them would hang here instead of failing.
  for (const std::filesystem::path& special : {pipe, std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(special.string());
    EXPECT_FALSE(CTavikDoc::IsLabelFile(special));
    CTavikDoc doc;
    try {
      doc.LoadFromFile(special);
      ADD_FAILURE() << "opened";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.cause(), ArchiveCause::badIndex);  // the answer a file of another kind gets
    }
  }
}

}  // namespace
