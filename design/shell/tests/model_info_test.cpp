/*
 * Checks how the model definition record is loaded and how its getters interpret the raw bytes.
 * Small loader functions fill the record at fixed offsets in place of the library, which covers
 * success, failure and a missing loader. The last tests use the real library, first with a folder
 * that does not exist and then with a definition written to a private settings folder.
 */
#include "design/shell/model_info.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>

#include "libs/modelinfo/model_definition.h"
#include "platform/system/settings_store.h"

namespace {

// Writes the low byte first whatever the machine's own order: 1 << 23 at offset 0 sets byte 2 to
// 0x80.
void Put32(void* record, std::size_t offset, std::uint32_t v) {
  auto* p = static_cast<unsigned char*>(record) + offset;
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

// Writes just the low byte of each UTF-16 unit. The high bytes and the terminator are left to the
// record, which must be zeroed before the loader is called.
void PutText(void* record, std::size_t offset, const char* ascii) {
  auto* p = static_cast<unsigned char*>(record) + offset;
  for (std::size_t i = 0; ascii[i]; ++i) p[2 * i] = ascii[i];
}

// Read while FillRecord runs, so it has to be set before each load.
std::int32_t g_charsetMask;
int FillRecord(void* record) {
  Put32(record, 0, 1u << 23);
  Put32(record, 4, 1u << 2);  // bit 34
  PutText(record, 8, "Arial");
  Put32(record, 140, std::uint32_t(g_charsetMask));
  Put32(record, 420, 0x3);
  Put32(record, 424, 1);
  // 0xA is binary 1010: bit 1 is set and bit 2 is clear, as the two MD15 getters are expected to
  // report.
  Put32(record, 448, 0xA);
  Put32(record, 452, 7);
  PutText(record, 456, "Kel QLP-A7");
  return 256;
}
// Writes before it fails, to show that a failed load does not keep what the loader had already put
// in the record.
int FailAfterWriting(void* record) {
  Put32(record, 0, 0xFFFFFFFF);
  return -3;
}

TEST(ModelInfoTest, GettersReadTheRecordFields) {
  g_charsetMask = 2049;
  CModelInfo info;
  ASSERT_TRUE(info.LoadFrom(FillRecord));  // 256 counts as success
  EXPECT_EQ(info.GetInstalledModels(), (std::uint64_t{1} << 23) | (std::uint64_t{1} << 34));
  EXPECT_TRUE(info.TestInstalledModels(0, 1u << 2));
  // Neither half matches here: bit 22 is not installed and the high mask is empty. One matching
  // bit in either half is enough, as the line before shows.
  EXPECT_FALSE(info.TestInstalledModels(1u << 22, 0));
  EXPECT_EQ(info.GetMD2Text(), u"Arial");
  EXPECT_EQ(info.GetMD17Text(), u"Kel QLP-A7");
  EXPECT_EQ(info.GetMD18Text(), u"");
  // The field holds 7; the getter reduces a non-zero value to 1.
  EXPECT_EQ(info.GetMD16(), 1);
  EXPECT_EQ(info.IsMD12NotOne(), 0);
  EXPECT_EQ(info.GetMD15Bit1(), 1);
  EXPECT_EQ(info.GetMD15Bit2(), 0);
  // Language n is bit n - 1 of the mask. With 0x3, languages 1 and 2 are allowed and 3 is not.
  EXPECT_TRUE(info.IsLanguageAllowed(2));
  EXPECT_FALSE(info.IsLanguageAllowed(3));
  EXPECT_TRUE(info.IsLanguageAllowed(33));  // (33 - 1) & 31 is bit 0
}

TEST(ModelInfoTest, CharsetMask) {
  // 2049 is 0x801, so bits 0 and 11 are set.
  g_charsetMask = 2049;  // ANSI and SHIFTJIS
  CModelInfo info;
  ASSERT_TRUE(info.LoadFrom(FillRecord));
  EXPECT_TRUE(info.IsCharsetAllowed(0));
  EXPECT_TRUE(info.IsCharsetAllowed(128));
  EXPECT_FALSE(info.IsCharsetAllowed(186));
  // 200 is not a charset with a bit of its own, so it passes under the mask -1 alone, which allows
  // everything.
  EXPECT_FALSE(info.IsCharsetAllowed(200));
  g_charsetMask = -1;
  ASSERT_TRUE(info.LoadFrom(FillRecord));
  EXPECT_TRUE(info.IsCharsetAllowed(200));
}

TEST(ModelInfoTest, FailedLoadLeavesTheZeroedRecord) {
  CModelInfo info;
  EXPECT_FALSE(info.LoadFrom(FailAfterWriting));
  EXPECT_FALSE(info.LoadFrom(nullptr));
  EXPECT_EQ(info.GetInstalledModels(), 0u);
}

}  // namespace

namespace {

TEST(ModelInfoLoadTest, MissingLibraryFailsWithoutTouchingTheRecord) {
  CModelInfo info;
  EXPECT_FALSE(info.Load(std::filesystem::path(testing::TempDir()) / "no-such-folder"));
  EXPECT_EQ(info.GetInstalledModels(), 0u);
}

}  // namespace

namespace {

TEST(ModelInfoLoadTest, ReadsTheInstalledDefinitionThroughTheLibrary) {
  const auto dir = std::filesystem::path(testing::TempDir()) / ("model_info_load_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The cache is reset after the folder changes, so that the store does not answer from settings
  // it read earlier.
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
  plat::ResetSettingsCache();

  CModelInfo info;
  EXPECT_FALSE(info.Load());  // nothing installed yet: the library answers "no key"

  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  // Bit 7 of byte 2 is bit 2 * 8 + 7 = 23 of the model word.
  record[2] = 0x80;  // QLP-K9
  record[452] = 1;
  ASSERT_EQ(modelinfo::WriteModelDefinition(record), plat::RegStatus::Success);
  ASSERT_TRUE(info.Load());
  EXPECT_EQ(info.GetInstalledModels(), std::uint64_t{1} << 23);
  EXPECT_EQ(info.GetMD16(), 1);
  unsetenv("TAVIK_SETTINGS_DIR");
  plat::ResetSettingsCache();
  std::filesystem::remove_all(dir);
}

}  // namespace
