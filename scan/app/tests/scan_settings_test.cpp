// The scan application's settings: defaults written at once, clamps, forced values and the
// design application's symbol folder, read back through the settings store.
#include <gtest/gtest.h>

#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"
#include "scan/app/scan_settings.h"

namespace {

using plat::Hive;
using plat::RegKey;
using plat::RegStatus;

// The tests seed these keys before LoadSettings and read them back after it, so each path must
// match the one the settings class uses.
constexpr std::u16string_view kGrid = u"Software\\Kel\\tavikscan\\Grid";
constexpr std::u16string_view kPath = u"Software\\Kel\\tavikscan\\Path";
constexpr std::u16string_view kTransmit = u"Software\\Kel\\tavikscan\\Transmit";

// ASSERT_EQ returns only from this helper, which must therefore be void. A failed store marks the
// test as failed, but the calling test still runs on.
void StoreDword(std::u16string_view path, std::u16string_view name, std::uint32_t value) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(Hive::CurrentUser, path, key), RegStatus::Success);
  ASSERT_EQ(key.SetDword(name, value), RegStatus::Success);
}

void StoreText(std::u16string_view path, std::u16string_view name, std::u16string_view value) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(Hive::CurrentUser, path, key), RegStatus::Success);
  ASSERT_EQ(key.SetString(name, value), RegStatus::Success);
}

// A key that cannot be opened gives empty text, so an absent key looks the same as a stored empty
// string.
std::u16string StoredText(std::u16string_view path, std::u16string_view name) {
  RegKey key;
  std::u16string text;
  if (RegKey::Open(Hive::CurrentUser, path, plat::KeyAccess::Read, key) == RegStatus::Success) key.QueryString(name, text);
  return text;
}

std::uint32_t StoredDword(std::u16string_view path, std::u16string_view name) {
  RegKey key;
  // The marker, 57005 in decimal, comes back when the key cannot be opened, so a missing key is
  // not mistaken for a stored 0.
  std::uint32_t value = 0xDEAD;
  if (RegKey::Open(Hive::CurrentUser, path, plat::KeyAccess::Read, key) == RegStatus::Success) key.QueryDword(name, value);
  return value;
}

TEST(ScanSettings, FirstStartWritesTheDefaults) {
  plat::testing::TempFolder folder;
  ScanSettings settings;
  settings.LoadSettings("/opt/tavik/bin");
  EXPECT_EQ(settings.AppPath, u"/opt/tavik/bin");
  EXPECT_EQ(settings.SymbolPath, u"/opt/tavik/bin/Symbol");
  EXPECT_EQ(settings.ImagePath, u"/opt/tavik/bin/Image");
  // The save folder is ImagePath with a slash added, while ImagePath itself stays without one.
  EXPECT_EQ(settings.imageSaveFolder, u"/opt/tavik/bin/Image/");
  EXPECT_EQ(settings.GridCnt, 20u);
  EXPECT_EQ(settings.GridSnap, 0);
  EXPECT_EQ(settings.GridDisp, 1);
  EXPECT_EQ(settings.Language, 2);
  EXPECT_EQ(StoredText(kPath, u"AppPath"), u"/opt/tavik/bin");
  EXPECT_EQ(StoredText(kPath, u"SymbolPath"), u"/opt/tavik/bin/Symbol");
  EXPECT_EQ(StoredText(kPath, u"ImagePath"), u"/opt/tavik/bin/Image");
  EXPECT_EQ(StoredDword(kGrid, u"GridColor"), 16777088u);
  EXPECT_EQ(StoredText(kTransmit, u"TransmitClass"), u"TavikStudio");
  EXPECT_EQ(StoredText(kTransmit, u"TransmitName"), u"TavikStudio");
}

TEST(ScanSettings, StoredValuesAreReadWithTheirRules) {
  // Grid counts 5 and 200 are kept, while 0, 4 and 201 fall back to the default 20, not to the
  // nearest bound: 201 does not become 200. For the two switches 1 stays 1, and other values such
  // as 2 or 7 read as 0.
  struct Case {
    std::uint32_t gridCnt, snap, disp;
    std::uint32_t expectedCnt;
    int expectedSnap, expectedDisp;
  } cases[] = {
      {4, 1, 1, 20, 1, 1}, {5, 0, 0, 5, 0, 0}, {200, 2, 2, 200, 0, 0}, {201, 1, 0, 20, 1, 0}, {0, 7, 1, 20, 0, 1},
  };
  for (const Case& c : cases) {
    // Made anew in each round and declared before the settings, so it outlives them.
    plat::testing::TempFolder folder;
    StoreDword(kGrid, u"GridCnt", c.gridCnt);
    StoreDword(kGrid, u"GridSnap", c.snap);
    StoreDword(kGrid, u"GridDisp", c.disp);
    ScanSettings settings;
    settings.LoadSettings("/p");
    EXPECT_EQ(settings.GridCnt, c.expectedCnt) << c.gridCnt;
    EXPECT_EQ(settings.GridSnap, c.expectedSnap) << c.snap;
    EXPECT_EQ(settings.GridDisp, c.expectedDisp) << c.disp;
  }
}

TEST(ScanSettings, ForcedAndSharedValues) {
  plat::testing::TempFolder folder;
  StoreText(kTransmit, u"TransmitClass", u"SomethingElse");
  StoreText(kTransmit, u"TransmitName", u"Other");
  StoreText(kPath, u"AppPath", u"/old/place");
  StoreText(kPath, u"ImagePath", u"/home/u/Pictures");
  // The symbol folder and the language come from the TavikStudio keys, not from the tavikscan ones
  // seeded above.
  StoreText(u"Software\\Kel\\TavikStudio\\Path", u"SymbolPath", u"/home/u/Symbols");
  StoreDword(u"Software\\Kel\\TavikStudio\\OperationLanguage", u"Language", 13);
  ScanSettings settings;
  settings.LoadSettings("/new/place");
  EXPECT_EQ(settings.TransmitClass, u"TavikStudio");
  // No SaveSettings call comes before this, so loading itself must have replaced the stored
  // SomethingElse.
  EXPECT_EQ(StoredText(kTransmit, u"TransmitClass"), u"TavikStudio");
  EXPECT_EQ(StoredText(kTransmit, u"TransmitName"), u"TavikStudio");
  EXPECT_EQ(StoredText(kPath, u"AppPath"), u"/new/place");
  EXPECT_EQ(settings.SymbolPath, u"/home/u/Symbols");
  EXPECT_EQ(settings.imageSaveFolder, u"/home/u/Pictures/");
  EXPECT_EQ(settings.Language, 13);
}

TEST(ScanSettings, SaveWritesTheMembersAndIndicesOutsideTheirReaderFail) {
  plat::testing::TempFolder folder;
  ScanSettings settings;
  settings.LoadSettings("/p");
  // The value must lie within 5 to 200, or the second load would turn it into 20 and hide whether
  // it was saved.
  settings.GridCnt = 35;
  settings.GridSnap = 1;
  settings.ImagePath = u"/pictures";
  ASSERT_TRUE(settings.SaveSettings());
  // A second object can get these values only through the store, which proves the save.
  ScanSettings again;
  again.LoadSettings("/p");
  EXPECT_EQ(again.GridCnt, 35u);
  EXPECT_EQ(again.GridSnap, 1);
  EXPECT_EQ(again.ImagePath, u"/pictures");
  std::u16string text;
  std::uint32_t number = 0;
  EXPECT_FALSE(settings.GetPathSetting(kScanGridCnt, &text));
  EXPECT_FALSE(settings.GetGridSetting(kScanAppPath, &number));
  // AppPath is a path setting too, yet the studio reader refuses it: an index is accepted by its
  // own group, not by its value type.
  EXPECT_FALSE(settings.GetStudioPathSetting(kScanAppPath, &text));
  EXPECT_FALSE(settings.SetGridSetting(kScanLanguage, 1));
}

}  // namespace
