// The library's start, messages, memory-card search, name rules, preview and dialogs, driven by
// control id through the user-interface layer's hooks.

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/gdi/bitmap.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "symbolfile/memory_card.h"
#include "symbolfile/save_names.h"
#include "symbolfile/symbol_commands.h"
#include "symbolfile/symbol_dialogs.h"
#include "symbolfile/symbol_file.h"
#include "symbolfile/symbol_preview.h"
#include "symbolfile/tvsymbolrw_app.h"

namespace tvsymbolrw {
namespace {

namespace fs = std::filesystem;
using plat::testing::ReadFile;
using plat::testing::TempFolder;
using plat::testing::WriteFile;

// Starts the library in this process and works its dialogs as a user would. Start gives the
// application object a model record and runs its start-up; a modal-dialog hook then types, picks
// and clicks in the dialog it is handed, while a message-box hook answers and keeps the texts.
// Results are read from the dialog's members, the output buffers or ErrorCodeStore once the call
// returns. The application object is shared between tests, so a test that uses it first creates a
// TempFolder and calls Start, directly or through SymbolFolder.
const fs::path kData = TAVIK_TEST_DATA;

// The slash belongs to the value: folder texts compared below, such as the card root and
// m_groupFolder, end in a separator.
std::u16string Folder(const fs::path& path) { return plat::FromFileSystemPath(path) + u"/"; }

// Pictures of the dialogs, to look at.
fs::path Screen(const char* name) {
  // Creating a folder that already exists is no error, so each picture can ask for it without
  // regard to test order.
  fs::create_directories(TAVIK_SCREEN_DIR);
  return fs::path(TAVIK_SCREEN_DIR) / name;
}

// Every message box answered with `answer`; the string texts kept.
struct Messages {
  explicit Messages(int answer = plat::IDOK)
      : hook([this, answer](const plat::MessageBoxRequest& r) {
          // The text is kept before the answer goes back, so `texts` lists the boxes in the order
          // they appeared.
          texts.push_back(r.text);
          return answer;
        }) {}
  // Declared before the hook, so the vector exists before a box can be caught and is destroyed
  // after the hook is gone. The hook holds `this`, so the object must stay where it was built.
  std::vector<std::u16string> texts;
  plat::ScopedMessageBoxHook hook;
};

// The library started with a model that allows `mask` and defaults to `fallback`.
void Start(std::uint32_t mask = 0x2, std::uint32_t fallback = 2) {
  // Zero-filled, so the two fields set below are the sole non-zero content the library sees.
  std::uint8_t record[kModelInfoSize] = {};
  plat::PutU32(std::span(record), kLanguageMaskOffset, mask);
  plat::PutU32(std::span(record), kDefaultLanguageOffset, fallback);
  CTvSymbolRWApp& app = CTvSymbolRWApp::Instance();
  // The record must be in place before InitInstance, which chooses the language from the setting,
  // the mask and the default.
  app.SetModelInfo(record);
  app.ResetForTest();
  app.InitInstance();
}

// Reads the text through the library's own lookup, so comparisons check which message was shown
// and not its wording. It needs Start to have run.
std::u16string Text(unsigned id) { return CTvSymbolRWApp::Instance().String(id); }

TEST(SymbolLibraryStartTest, LanguageChoiceAndItsMessages) {
  struct Case {
    const char* what;
    // False leaves the key without a Language value; `value` is then ignored.
    bool haveValue;
    std::uint32_t value, mask;
    // Expected both from language() and in the setting afterwards.
    int language;
    std::vector<unsigned> messages;
  };
  // Language n is allowed by bit n - 1 of the mask: 0x2 allows 2, 0x1002 allows 2 and 13, 0x3
  // allows 1 and 2. For 0 the bit number wraps round to 31, hence 0x80000002. A refused value
  // gives way to the default with one message; an allowed one stays chosen even if its resources
  // cannot be loaded, with a different message.
  const std::vector<Case> cases = {
      {"allowed English", true, 2, 0x2, 2, {}},
      {"no value: the default, quietly", false, 0, 0x2, 2, {}},
      {"not allowed: the default", true, 3, 0x2, 2, {IDS_LANGUAGE_INVALID}},
      {"13 not allowed", true, 13, 0x2, 2, {IDS_LANGUAGE_INVALID}},
      {"13 allowed but unknown", true, 13, 0x1002, 13, {IDS_LANGUAGE_FAILED}},
      {"0 tests the top bit", true, 0, 0x80000002, 0, {IDS_LANGUAGE_FAILED}},
      {"Japanese has no resources here", true, 1, 0x3, 1, {IDS_LANGUAGE_FAILED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    plat::RegKey key;
    // Created before Start, because start-up already reads the value from this key.
    ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, u"Software\\Kel\\TavikStudio\\OperationLanguage", key),
              plat::RegStatus::Success);
    if (c.haveValue) key.SetDword(u"Language", c.value);
    // In place before Start, since the language messages come up during start-up.
    Messages messages;
    Start(c.mask, 2);
    EXPECT_EQ(CTvSymbolRWApp::Instance().language(), c.language);
    std::vector<std::u16string> expected;
    // Looked up after Start, so the expected text comes from the same resources the library ended
    // up with.
    for (unsigned id : c.messages) expected.push_back(Text(id));
    EXPECT_EQ(messages.texts, expected);
    std::uint32_t stored = 0;
    // Start-up writes its choice back: a missing value and the refused 3 and 13 are all stored as
    // 2, while an allowed 13 stays 13.
    EXPECT_EQ(key.QueryDword(u"Language", stored), plat::RegStatus::Success);
    EXPECT_EQ(int(stored), c.language);
  }
}

TEST(SymbolLibraryStartTest, LastGroupSettingIsMadeEmptyWhenMissing) {
  TempFolder temp;
  Start();
  CTvSymbolRWApp& app = CTvSymbolRWApp::Instance();
  EXPECT_EQ(app.GetRegString(kSettingSymbolDir), u"");
  plat::RegKey key;
  // Opened and not created, so this succeeds only if the library has made the key by now.
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::CurrentUser, u"Software\\Kel\\TavikPC\\V1.00\\Path", plat::KeyAccess::Read, key),
            plat::RegStatus::Success);
  // Starts as "x" so that an empty result must come from the stored value and not from an
  // untouched variable.
  std::u16string text = u"x";
  EXPECT_EQ(key.QueryString(u"SymbolDir", text), plat::RegStatus::Success);
  EXPECT_EQ(text, u"");
  app.SetRegString(kSettingSymbolDir, u"Animals");
  EXPECT_EQ(app.GetRegString(kSettingSymbolDir), u"Animals");
}

TEST(SymbolMessagesTest, EveryCodeFindsItsText) {
  TempFolder temp;
  Start();
  // Codes 129 and 130 exist with both signs and give the same text for either. The run from 132 to
  // 147 has gaps at 145 and 146, which matches the codes CodeForFileCause can return.
  const std::vector<std::pair<std::int32_t, std::u16string>> table = {
      {-101, u"An exception error occured. (TavikSymbolSelect)"},
      {-102, u"An exception error occured. (TavikSymbolRead)"},
      {-103, u"An exception error occured. (TavikSymbolWrite)"},
      {-111, u"Memory allocation error."},
      {-121, u"Input parameter error."},
      {-122, u"Invalid folder name."},
      {-123, u"Folder not found."},
      {-124, u"File not found.\nThe file name you gave may not be correct."},
      {-125, u"File not found."},
      {-126, u"File name contains invalid characters."},
      {-127, u"An error occured while saving symbol file."},
      {-128, u"An error occured while reading symbol file."},
      {-129, u"Please insert Kel PC card."},
      {129, u"Please insert Kel PC card."},
      {-130, u"No PC card slot found."},
      {130, u"No PC card slot found."},
      {132, u"File not found."},
      {133, u"Incorrect path."},
      {134, u"Too many opened files."},
      {135, u"File access denied."},
      {136, u"File handle is invalid."},
      {137, u"Can not delete the current directory."},
      {138, u"Not enough directory space."},
      {139, u"File pointer error."},
      {140, u"Hardware error."},
      {141, u"Sharing area has been locked."},
      {142, u"Disk is full. \nDelete some files on disk and retry."},
      {143, u"End of file."},
      {144, u"Has been locked."},
      {147, u"An undefined error occurred."},
      {-999, u""},  // no such string: an empty text, still a result of 1
  };
  for (const auto& [code, text] : table) {
    SCOPED_TRACE(code);
    SetErrorCode(code);
    // Filled beforehand so that the empty text for -999 has to overwrite something. GetErrMsg is
    // given no length, so the caller's buffer must hold the longest text and its terminator.
    char16_t buffer[260] = u"old";
    EXPECT_EQ(GetErrMsg(buffer), 1);
    EXPECT_EQ(std::u16string(buffer), text);
  }
  // Code 0 means no error: the result is 0 and the buffer keeps its old text.
  SetErrorCode(0);
  char16_t buffer[260] = u"old";
  EXPECT_EQ(GetErrMsg(buffer), 0);
  EXPECT_EQ(std::u16string(buffer), u"old");
  // A real code is set first, so the null buffer is the one reason left for a result of 0.
  SetErrorCode(-125);
  EXPECT_EQ(GetErrMsg(nullptr), 0);
}

TEST(MemoryCardTest, MarkerFileDecidesAndTheSystemRootIsNeverACard) {
  TempFolder temp;
  // "other" gets no marker at all; "gone", used further down, is never created.
  for (const char* volume : {"right", "long", "wrong", "folder", "other"}) fs::create_directories(temp / volume);
  // The marker must hold exactly the three bytes KEL: one byte more, as in "long", or a different
  // letter, as in "wrong", is no card.
  WriteFile(temp / "right" / kCardMarkerName, "KEL");
  WriteFile(temp / "long" / kCardMarkerName, "KELx");
  WriteFile(temp / "wrong" / kCardMarkerName, "KEX");
  // A folder bearing the marker's name must not pass for the marker file.
  fs::create_directories(temp / "folder" / kCardMarkerName);
  struct Case {
    const char* what;
    std::vector<fs::path> volumes;
    bool found;
    fs::path root;
    // True as soon as a volume besides the system root is listed, even if its mount point does not
    // exist. This is what separates "no card slot" (130) from "no card inserted" (129) in the
    // commands test.
    bool anyVolume;
  };
  const std::vector<Case> cases = {
      {"found after others", {"/", temp / "long", temp / "wrong", temp / "folder", temp / "right"}, true, temp / "right", true},
      {"4-byte or other marker", {temp / "long", temp / "wrong", temp / "folder"}, false, {}, true},
      {"only the root", {"/"}, false, {}, false},
      {"nothing mounted", {}, false, {}, false},
      {"missing mount point", {temp / "gone", temp / "other"}, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CardSearch search = FindCardRoot(c.volumes);
    EXPECT_EQ(search.found, c.found);
    EXPECT_EQ(search.anyVolume, c.anyVolume);
    // The root is compared only for a found card; the table states nothing about it otherwise.
    if (c.found) {
      EXPECT_EQ(search.root, Folder(c.root));
    }
  }
  // The same through a mount table, with a space escaped in a mount point.
  fs::create_directories(temp / "my card");
  WriteFile(temp / "my card" / kCardMarkerName, "KEL");
  // Mount tables write a space as a backslash and its octal code, 040, because spaces separate the
  // fields.
  const std::string escaped = (temp.path() / "my\\040card").string();
  WriteFile(temp / "mounts", "/dev/root / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 " + escaped + " vfat rw 0 0\n");
  // While this object lives, FindCardRoot without arguments takes its volumes from the file just
  // written.
  ScopedMountTable table(temp / "mounts");
  const CardSearch search = FindCardRoot();
  EXPECT_TRUE(search.found);
  // The result has the real space again, so the escape was undone before the marker was looked
  // for.
  EXPECT_EQ(search.root, Folder(temp / "my card"));
}

TEST(SaveNameTest, TypedNamesAndNewFolders) {
  TempFolder temp;
  Start();
  // The longest name that may be typed. The added extension does not count: 64 letters become a
  // 68-character file name and pass, 65 are refused.
  const std::u16string at64(64, u'a');
  struct Typed {
    std::u16string text, file;
    // 0 for an accepted name, otherwise the string id of the message to show.
    unsigned refusal;
  };
  // An existing .pcf ending is recognised in either case and kept as typed, while another ending
  // such as .txt stays and .pcf follows it. The file name is formed for refused texts too, because
  // forming and checking are separate calls.
  const std::vector<Typed> typed = {
      {u"Star", u"Star.pcf", 0},
      {u"Star.PCF", u"Star.PCF", 0},
      {u"Star.pcf", u"Star.pcf", 0},
      {u"Star.txt", u"Star.txt.pcf", 0},
      {at64, at64 + u".pcf", 0},
      {at64 + u"a", at64 + u"a.pcf", IDS_NAME_TOO_LONG},
      {u"St~ar", u"St~ar.pcf", IDS_BAD_FILE_NAME},
      {u"St*ar", u"St*ar.pcf", IDS_BAD_FILE_NAME},
      {u".hidden", u".hidden.pcf", IDS_BAD_FILE_NAME},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(plat::ToUtf8(t.text));
    EXPECT_EQ(SymbolFileNameFor(t.text), t.file);
    EXPECT_EQ(CheckTypedSymbolName(t.text), t.refusal);
  }
  fs::create_directories(temp / "New");
  const std::u16string parent = Folder(temp.path());
  struct NewFolder {
    std::u16string name;
    unsigned refusal;
  };
  // "new" collides with the existing "New", so names are compared without regard to case even
  // where the file system tells them apart. An empty name, a forbidden character and a name over
  // 64 characters each have their own message.
  const std::vector<NewFolder> folders = {
      {u"Animals", 0}, {u"New", IDS_FOLDER_EXISTS}, {u"new", IDS_FOLDER_EXISTS}, {u"", IDS_FOLDER_FAILED},
      {u"A|B", IDS_INVALID_FOLDER}, {at64, 0}, {at64 + u"b", IDS_NAME_TOO_LONG},
  };
  for (const NewFolder& f : folders) {
    SCOPED_TRACE(plat::ToUtf8(f.name));
    EXPECT_EQ(CheckNewFolderName(parent, f.name), f.refusal);
  }
}

// Builds a record that borrows the caller's vectors: they must outlive it and must not grow, or
// its pointers go stale. SymbolDataFree must not be called on it. `codes` needs one entry for each
// point.
TAG_SymbolData Symbol(std::vector<TAG_SymbolPoint>& points, std::vector<std::uint8_t>& codes) {
  TAG_SymbolData data;
  SymbolDataInit(&data);
  data.count = std::int32_t(points.size());
  data.points = points.data();
  data.codes = codes.data();
  return data;
}

TEST(SymbolPreviewTest, FittingTable) {
  struct Case {
    const char* what;
    std::vector<TAG_SymbolPoint> points, fitted;
  };
  // The smaller of the two scales is used and fractions are cut off. For the rectangle the free
  // height is 50 - 45 = 5, so the top lies at 2.5, stored as 2, and the bottom at 47.5, stored as
  // 47. For "all negative" the extent is 300 x 100 and the scale 0.3: x = -100 becomes 5 + 200 x
  // 0.3 = 65, and y = -50 becomes 9.99 + 15, stored as 24. A single point has no extent and goes
  // to the centre.
  const std::vector<Case> cases = {
      // 0.9 x 100 / 200 = 0.45 across, 0.9 x 50 / 100 = 0.45 down: 90 x 45 centred in 100 x 50.
      {"rectangle", {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, {{5, 2}, {95, 2}, {95, 47}, {5, 47}}},
      // No height: the width alone scales, centred down.
      {"horizontal line", {{100, 30}, {300, 30}}, {{5, 25}, {95, 25}}},
      // The largest values count 0 as well: points left of and above the origin reach it. The
      // scale is single precision: 0.3f is a little above 0.3, so 50 - 100 x 0.3f halves to 9.99..
      {"all negative", {{-300, -100}, {-100, -50}}, {{5, 9}, {65, 24}}},
      {"one point", {{7, 7}}, {{50, 25}}},
  };
  // Taken by value because fitting rewrites the points in place and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> codes(c.points.size(), 2);
    // The record points into c.points, which is why the fitted result is read from there below.
    TAG_SymbolData data = Symbol(c.points, codes);
    FitSymbolToPreview(data, 100, 50);
    for (std::size_t i = 0; i < c.fitted.size(); ++i) {
      EXPECT_EQ(c.points[i].x, c.fitted[i].x) << i;
      EXPECT_EQ(c.points[i].y, c.fitted[i].y) << i;
    }
  }
}

TEST(SymbolPreviewTest, DrawsLinesCurvesAndClosingLines) {
  // A square closed by the close bit alone (its last line stops short of the start), and a curve
  // cut short at the end, which is left out.
  std::vector<TAG_SymbolPoint> points = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {50, 50}, {60, 50}};
  // As in GDI paths, 6 starts a figure, 2 is a line, 4 a curve, and adding 1 closes the figure, so
  // 3 is a closing line. A curve needs three points; the last figure has just one.
  std::vector<std::uint8_t> codes = {6, 2, 2, 3, 6, 4};
  TAG_SymbolData data = Symbol(points, codes);
  plat::PaintSurface surface({100, 100}, plat::Rgb(255, 255, 255));
  // Draws at the points' own coordinates, without fitting, so the pixels checked below can be read
  // off the point list.
  DrawSymbolPreview(surface.dc(), data);
  auto black = [&](int x, int y) { return plat::DrawnRgb(surface.GetPixel({x, y})) == 0; };
  EXPECT_TRUE(black(50, 10));
  EXPECT_TRUE(black(90, 50));
  EXPECT_TRUE(black(50, 90));
  EXPECT_TRUE(black(10, 50));  // the closing line back to the start
  EXPECT_FALSE(black(50, 50));
  EXPECT_FALSE(black(55, 50));

  // A closed curve: the arch through its control points, then the line back along the bottom.
  std::vector<TAG_SymbolPoint> arch = {{10, 95}, {10, 55}, {90, 55}, {90, 95}};
  // Two control points and the end point, whose 5 is a curve (4) plus the close bit (1).
  std::vector<std::uint8_t> archCodes = {6, 4, 4, 5};
  TAG_SymbolData curve = Symbol(arch, archCodes);
  plat::PaintSurface archSurface({100, 100}, plat::Rgb(255, 255, 255));
  DrawSymbolPreview(archSurface.dc(), curve);
  auto archBlack = [&](int x, int y) { return plat::DrawnRgb(archSurface.GetPixel({x, y})) == 0; };
  // The top of the curve lies at 95 - 0.75 x 40 = 65 in the middle.
  int top = -1;
  // Scans the middle column downwards and stops at the first black pixel. If nothing is drawn,
  // `top` stays -1 and the comparison with 65 fails.
  for (int y = 0; y < 100 && top < 0; ++y)
    if (archBlack(50, y)) top = y;
  EXPECT_NEAR(top, 65, 1);
  EXPECT_TRUE(archBlack(50, 95));
  // The control points lie at this height; the curve is pulled towards them but does not reach
  // them.
  EXPECT_FALSE(archBlack(50, 55));
}

// A base folder with two groups, the remembered one holding two symbols.
struct SymbolFolder {
  TempFolder temp;
  // Built from `temp`, so it has to be declared after it.
  fs::path root = temp / "symbols";
  // The dialogs run as inside the library's exports: on the library's own resource set.
  std::optional<plat::ModuleResources> own;
  SymbolFolder() {
    Start();
    // Filled here and not in an initialiser, because the resources are to be taken after Start has
    // run.
    own.emplace(CTvSymbolRWApp::Instance().resources());
    fs::create_directories(root / "Animals");
    fs::create_directories(root / "Plants");
    // The capital S against the small c shows the sort order: ignoring case, curve comes before
    // Square.
    fs::copy_file(kData / "square.pcf", root / "Animals" / "Square.pcf");
    fs::copy_file(kData / "curve.pcf", root / "Animals" / "curve.pcf");
    // Must not turn up in the symbol list, which shows .pcf files.
    WriteFile(root / "Animals" / "notes.txt", "not a symbol");
    // Spelled unlike the folder on purpose: the remembered group has to be found without regard to
    // case.
    CTvSymbolRWApp::Instance().SetRegString(kSettingSymbolDir, u"animals");
  }
  std::u16string base() const { return Folder(root); }
};

TEST(SymbolBrowserTest, ListsPreviewsAndInserts) {
  SymbolFolder folder;
  std::vector<std::u16string> groups, items;
  std::u16string shownFile;
  bool insertEnabled = false;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    // The hook is handed the base class; the cast holds because this test opens no other kind of
    // dialog.
    auto& browser = static_cast<CTvSymbolRead&>(d);
    for (int i = 0; i < browser.m_lists.Groups()->GetCount(); ++i) groups.push_back(browser.m_lists.Groups()->GetLBText(i));
    for (int i = 0; i < browser.m_lists.Symbols()->GetItemCount(); ++i) items.push_back(browser.m_lists.Symbols()->GetItemText(i, 0));
    // Read before anything is picked, so it shows that the dialog opens with the first symbol
    // selected.
    shownFile = d.GetDlgItemText(CTvSymbolRead::IDC_FILE);
    insertEnabled = d.GetDlgItem(plat::IDOK)->IsWindowEnabled();
    browser.m_lists.Symbols()->SelectItem(1);
    // Paints the new selection before the picture is taken.
    d.UpdateWindow();
    EXPECT_TRUE(d.SaveImage(Screen("tvsymbolrw_select_symbol.png")));
    d.ClickButton(plat::IDOK);
  });
  CTvSymbolRead browser;
  browser.m_folder = folder.base();
  ASSERT_EQ(browser.DoModal(), plat::IDOK);
  // The groups are compared without their order; the symbols are not sorted here, so their order
  // is part of the check.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::u16string>{u"Animals", u"Plants"}));
  EXPECT_EQ(items, (std::vector<std::u16string>{u"curve", u"Square"}));
  EXPECT_EQ(shownFile, u"curve");
  EXPECT_TRUE(insertEnabled);
  // m_folder goes in as the full base folder and comes back as the group alone, relative to that
  // base.
  EXPECT_EQ(browser.m_folder, u"Animals/");
  EXPECT_EQ(browser.m_fileName, u"Square.pcf");
  // The preview's arrays are released by the time the dialog has closed.
  EXPECT_EQ(browser.m_preview.points, nullptr);
  // The setting now has the folder's own spelling in place of "animals".
  EXPECT_EQ(CTvSymbolRWApp::Instance().GetRegString(kSettingSymbolDir), u"Animals");
}

TEST(SymbolBrowserTest, PreviewShowsTheSelectedSymbol) {
  SymbolFolder folder;
  int dark = 0;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& browser = static_cast<CTvSymbolRead&>(d);
    browser.m_lists.Symbols()->SelectItem(1);  // Square
    plat::Window* preview = d.GetDlgItem(CTvSymbolRead::IDC_PREVIEW);
    const plat::Rect area = preview->GetClientRect();
    plat::PaintSurface surface({area.Width(), area.Height()}, plat::Rgb(255, 255, 255));
    // Painted onto a surface of the control's own size, so the pixels can be counted without a
    // screen.
    browser.PaintPreview(surface);
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x) dark += plat::DrawnRgb(surface.GetPixel({x, y})) == 0;
    // The square's outline: 90 % of the tighter side, so about 2 x (0.9 W + 0.45 W) pixels.
    EXPECT_GT(dark, area.Width() * 2);
    // The expected count is 2.7 W. A blank preview falls below 2 W, and a filled shape of 0.9 W x
    // 0.45 W would exceed 4 W once W is more than about 10.
    EXPECT_LT(dark, area.Width() * 4);
    d.ClickButton(plat::IDCANCEL);
  });
  CTvSymbolRead browser;
  browser.m_folder = folder.base();
  EXPECT_EQ(browser.DoModal(), plat::IDCANCEL);
  // Cancel returns no name although a symbol was selected.
  EXPECT_EQ(browser.m_fileName, u"");
}

TEST(SymbolBrowserTest, EmptyBaseFolderAndCard) {
  TempFolder temp;
  Start();
  const plat::ModuleResources own(CTvSymbolRWApp::Instance().resources());
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& browser = static_cast<CTvSymbolRead&>(d);
    EXPECT_EQ(browser.m_lists.Groups()->GetCount(), 0);
    EXPECT_FALSE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled());
    d.ClickButton(plat::IDOK);  // nothing chosen: the dialog stays
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDCANCEL);
  });
  CTvSymbolRead browser;
  browser.m_folder = Folder(temp.path());
  EXPECT_EQ(browser.DoModal(), plat::IDCANCEL);

  fs::copy_file(kData / "square.pcf", temp / "Card.pcf");
  // Installed while the first hook still exists; the newer one receives the dialogs from here on.
  plat::ScopedModalDialogHook cardHook([&](plat::Dialog& d) {
    auto& card = static_cast<CTvSymbolRead&>(d);
    EXPECT_EQ(card.m_lists.Groups()->GetCount(), 1);
    EXPECT_EQ(d.GetDlgItemText(CTvSymbolRead::IDC_GROUP_LABEL), u"Card drive location.");
    EXPECT_FALSE(d.GetDlgItem(CTvSymbolRead::IDC_DELETE_GROUP)->IsWindowEnabled());
    d.ClickButton(plat::IDOK);
  });
  CTvSymbolRead card;
  // Set before DoModal. In card form the symbols lie directly in the given folder, and the group
  // list holds a single fixed entry that cannot be deleted.
  card.m_lists.m_card = true;
  card.m_folder = Folder(temp.path());
  ASSERT_EQ(card.DoModal(), plat::IDOK);
  EXPECT_EQ(card.m_fileName, u"Card.pcf");
}

// XDG_DATA_HOME points into the temporary folder during the dialog, so the trash is created there,
// where its contents can be checked, and not in the user's own.
TEST(SymbolBrowserTest, DeleteSymbolAndGroupGoToTheTrash) {
  SymbolFolder folder;
  ::setenv("XDG_DATA_HOME", (folder.temp / "data").c_str(), 1);
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& browser = static_cast<CTvSymbolRead&>(d);
    {
      // Lives in its own block so that the answer No is gone before `agree` starts answering Yes.
      Messages refuse(plat::IDNO);
      d.ClickButton(CTvSymbolRead::IDC_DELETE_SYMBOL);
      EXPECT_EQ(refuse.texts.size(), 1u);
      EXPECT_EQ(browser.m_lists.Symbols()->GetItemCount(), 2);
    }
    Messages agree(plat::IDYES);
    // Removes curve, the symbol selected at opening. Square is then deleted by the button, so both
    // ways are covered.
    browser.m_lists.Symbols()->PressKey(plat::VK_DELETE);  // the Delete key does the same
    EXPECT_EQ(browser.m_lists.Symbols()->GetItemCount(), 1);
    d.ClickButton(CTvSymbolRead::IDC_DELETE_SYMBOL);
    EXPECT_EQ(browser.m_lists.Symbols()->GetItemCount(), 0);
    EXPECT_EQ(d.GetDlgItemText(CTvSymbolRead::IDC_FILE), u"");
    EXPECT_FALSE(d.GetDlgItem(CTvSymbolRead::IDC_DELETE_SYMBOL)->IsWindowEnabled());
    // The group still holds notes.txt, so a folder with other files in it goes to the trash as a
    // whole.
    d.ClickButton(CTvSymbolRead::IDC_DELETE_GROUP);
    EXPECT_EQ(browser.m_lists.Groups()->GetCount(), 1);
    d.ClickButton(plat::IDCANCEL);
  });
  CTvSymbolRead browser;
  browser.m_folder = folder.base();
  EXPECT_EQ(browser.DoModal(), plat::IDCANCEL);
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(fs::exists(folder.root / "Animals"));
  EXPECT_TRUE(fs::exists(folder.temp / "data" / "Trash" / "files" / "Animals"));
  EXPECT_TRUE(fs::exists(folder.temp / "data" / "Trash" / "files" / "curve.pcf"));
  // The trash keeps a .trashinfo record for each entry beside the files folder.
  EXPECT_TRUE(fs::exists(folder.temp / "data" / "Trash" / "info" / "Square.pcf.trashinfo"));
}

TEST(SaveDialogTest, NameRulesReplaceQuestionAndSave) {
  SymbolFolder folder;
  std::vector<std::u16string> shown;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& save = static_cast<CSymbolSave2&>(d);
    EXPECT_TRUE(d.GetDlgItem(CSymbolSave2::IDC_NEW_GROUP)->IsWindowEnabled());
    EXPECT_EQ(save.m_lists.GroupText(), u"Animals");
    {
      Messages messages;
      // No message appears either: the list compared below holds just the two texts from the later
      // clicks.
      d.ClickButton(plat::IDOK);  // nothing typed, nothing picked: the dialog waits
      EXPECT_TRUE(d.IsRunning());
      d.TypeText(CSymbolSave2::IDC_NAME, u"Bad|Name");
      d.ClickButton(plat::IDOK);
      d.TypeText(CSymbolSave2::IDC_NAME, std::u16string(65, u'x'));
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(messages.texts, (std::vector<std::u16string>{Text(IDS_BAD_FILE_NAME), Text(IDS_NAME_TOO_LONG)}));
    }
    {
      // Picking a symbol from the list shows its name; Cancel at the question keeps the dialog.
      Messages cancel(plat::IDCANCEL);
      save.m_lists.Symbols()->SelectItem(1);
      // The name is shown without its extension; m_fileName has it again after OK.
      EXPECT_EQ(d.GetDlgItemText(CSymbolSave2::IDC_NAME), u"Square");
      EXPECT_TRUE(save.m_listPick);
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(cancel.texts, std::vector<std::u16string>{Text(IDS_FILE_EXISTS)});
      EXPECT_TRUE(d.IsRunning());
    }
    Messages replace(plat::IDOK);
    d.ClickButton(plat::IDOK);
    // Copied out because `replace` ends with this function, before the test compares the texts.
    shown = replace.texts;
  });
  CSymbolSave2 save;
  save.m_lists.m_base = folder.base();
  ASSERT_EQ(save.DoModal(), plat::IDOK);
  EXPECT_EQ(shown, std::vector<std::u16string>{Text(IDS_FILE_EXISTS)});
  EXPECT_EQ(save.m_fileName, u"Square.pcf");
  // The save dialog returns the group as a full path, unlike the browser, which returns it
  // relative to the base.
  EXPECT_EQ(save.m_lists.m_groupFolder, folder.base() + u"Animals/");
}

TEST(SaveDialogTest, NewGroupIsCreatedAndChosen) {
  SymbolFolder folder;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    // Nested so that the folder dialog opened by the button below reaches this hook and not the
    // outer one, which expects the save dialog.
    plat::ScopedModalDialogHook makeHook([&](plat::Dialog& make) {
      Messages messages;
      make.TypeText(CFolderMake::IDC_NAME, u"Plants");
      make.ClickButton(plat::IDOK);
      EXPECT_EQ(messages.texts, std::vector<std::u16string>{Text(IDS_FOLDER_EXISTS)});
      EXPECT_EQ(static_cast<CFolderMake&>(make).m_path, folder.base());
      // Typing again works because the refused "Plants" left the folder dialog open.
      make.TypeText(CFolderMake::IDC_NAME, u"Signs");
      make.ClickButton(plat::IDOK);
    });
    // Returns after the folder dialog has closed, so the new group can be checked on the next
    // lines.
    d.ClickButton(CSymbolSave2::IDC_NEW_GROUP);
    auto& save = static_cast<CSymbolSave2&>(d);
    EXPECT_EQ(save.m_lists.GroupText(), u"Signs");
    EXPECT_EQ(save.m_lists.Symbols()->GetItemCount(), 0);
    d.TypeText(CSymbolSave2::IDC_NAME, u"Star");
    d.UpdateWindow();
    EXPECT_TRUE(d.SaveImage(Screen("tvsymbolrw_save_symbol.png")));
    d.ClickButton(plat::IDOK);
  });
  CSymbolSave2 save;
  save.m_lists.m_base = folder.base();
  ASSERT_EQ(save.DoModal(), plat::IDOK);
  EXPECT_TRUE(fs::is_directory(folder.root / "Signs"));
  EXPECT_EQ(save.m_fileName, u"Star.pcf");
  EXPECT_EQ(save.m_lists.m_groupFolder, folder.base() + u"Signs/");
  EXPECT_EQ(CTvSymbolRWApp::Instance().GetRegString(kSettingSymbolDir), u"Signs");
}

TEST(SaveDialogTest, CardFormHasNoGroups) {
  SymbolFolder folder;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& save = static_cast<CSymbolSave2&>(d);
    EXPECT_FALSE(d.GetDlgItem(CSymbolSave2::IDC_NEW_GROUP)->IsWindowEnabled());
    EXPECT_EQ(d.GetDlgItemText(CSymbolSave2::IDC_GROUP_LABEL), u"Card drive location.");
    EXPECT_EQ(save.m_lists.Groups()->GetCount(), 1);
    d.TypeText(CSymbolSave2::IDC_NAME, u"OnCard");
    d.ClickButton(plat::IDOK);
  });
  CSymbolSave2 save;
  save.m_lists.m_card = true;
  // The Animals folder plays the card's root here, so the symbols are taken from it directly.
  save.m_lists.m_base = folder.base() + u"Animals/";
  ASSERT_EQ(save.DoModal(), plat::IDOK);
  EXPECT_EQ(save.m_lists.m_groupFolder, folder.base() + u"Animals/");
  // Still in small letters: saving to a card leaves the remembered group alone.
  EXPECT_EQ(CTvSymbolRWApp::Instance().GetRegString(kSettingSymbolDir), u"animals");
}

TEST(SymbolCommandsTest, SaveWithoutGroupsFailsTheFolderCheck) {
  TempFolder temp;
  Start();
  TAG_SymbolData symbol;
  SymbolDataInit(&symbol);
  // The dialog opens and accepts a name even though the base folder does not exist. The folder
  // check afterwards is what fails.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    d.TypeText(CSymbolSave2::IDC_NAME, u"Star");
    d.ClickButton(plat::IDOK);
  });
  const std::u16string missing = Folder(temp / "none");
  EXPECT_EQ(SymbolWriteExToHardDisk(missing.c_str(), &symbol), 0);
  EXPECT_EQ(ErrorCodeStore(), kErrFolderNotFound);
}

TEST(SymbolCommandsTest, CardSearchGivesTheReadAndSaveCodes) {
  TempFolder temp;
  Start();
  // Exists but has no marker, so the second case finds a volume that is not a card.
  fs::create_directories(temp / "vol");
  char16_t base[260] = u"", sub[260] = u"", name[260] = u"";
  TAG_SymbolData symbol;
  SymbolDataInit(&symbol);
  plat::ScopedModalDialogHook chooseCard([&](plat::Dialog& d) {
    d.ClickButton(SourceChoiceDialog::IDC_CARD);
    d.ClickButton(plat::IDOK);
  });
  struct Case {
    std::string mounts;
    // The same cause is reported differently by the two calls: SymbolWriteEx gives the positive
    // code, 130 for no slot and 129 for no card.
    std::int32_t select, writeEx;
  };
  const std::vector<Case> cases = {
      {"/dev/root / ext4 rw 0 0\n", kErrNoCardDrive, 130},
      {"/dev/root / ext4 rw 0 0\n/dev/sdb1 " + (temp / "vol").string() + " vfat rw 0 0\n", kErrNoCard, 129},
  };
  for (const Case& c : cases) {
    WriteFile(temp / "mounts", c.mounts);
    ScopedMountTable table(temp / "mounts");
    EXPECT_EQ(SymbolSelect(base, sub, name, 2), 0);
    EXPECT_EQ(ErrorCodeStore(), c.select);
    EXPECT_EQ(SymbolWriteEx(base, &symbol), 0);
    EXPECT_EQ(ErrorCodeStore(), c.writeEx);
  }
  // With the card in, the browser opens on its root and the sub-folder comes back empty.
  WriteFile(temp / "vol" / kCardMarkerName, "KEL");
  fs::copy_file(kData / "square.pcf", temp / "vol" / "S.pcf");
  // The file still holds the second case's table, so the volume with the new marker is listed.
  ScopedMountTable table(temp / "mounts");
  plat::ScopedModalDialogHook pick([&](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
  // Leaves text in the buffer, so the empty result below must have been written by the call.
  std::u16string(u"old").copy(sub, 4);
  EXPECT_EQ(SymbolSelect(base, sub, name, 2), 1);
  EXPECT_EQ(std::u16string(base), Folder(temp / "vol"));
  EXPECT_EQ(std::u16string(sub), u"");
  EXPECT_EQ(std::u16string(name), u"S.pcf");
}

}  // namespace
}  // namespace tvsymbolrw
