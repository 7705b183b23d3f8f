/*
 * Runs the model definition through a settings store kept in a folder of each test's own: a
 * definition is written, sometimes one value is then altered or deleted behind its back, and the
 * result code and record of the next read are compared. The altered values leave MD0 as it was,
 * which is how the check mismatch is provoked. One test takes the expected layout from a script
 * instead of the writer, and the last goes through the loaded library rather than the linked
 * function.
 */
#include "libs/modelinfo/model_definition.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/base/text.h"
#include "platform/system/library.h"

namespace modelinfo {
namespace {

using Record = std::array<std::uint8_t, kRecordSize>;

// Low byte first, with no terminator written: the NUL and the zero second half of the field come
// from the record having been zeroed beforehand.
void PutText(Record& r, std::size_t offset, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    r[offset + 2 * i] = std::uint8_t(text[i] & 0xFF);
    r[offset + 2 * i + 1] = std::uint8_t(text[i] >> 8);
  }
}

// Fields not set here stay zero, and so do the bytes past MD21 (976 to 1023), so a whole-record
// comparison covers them too.
Record SampleRecord() {
  Record r{};
  r[0] = 0x00; r[2] = 0x80;  // bit 23
  PutText(r, 8, u"Liberation Sans");
  r[140] = 0x01; r[141] = 0x08;  // ANSI and SHIFTJIS
  r[160] = 2;
  PutText(r, 164, u"https://example.invalid/tavik");
  // MD11, low byte first: 0x0FFF, or 4095.
  r[420] = 0xFF; r[421] = 0x0F;
  r[424] = 2;
  r[452] = 1;
  PutText(r, 456, u"Kel QLP-A7");
  PutText(r, 584, u"Kel QLP-K7");
  r[972] = 1;
  return r;
}

class ModelDefinitionTest : public testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id together keep tests that run at the same time out of each other's
    // folder.
    dir = std::filesystem::path(testing::TempDir()) /
          ("modelinfo_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The variable must name the new folder before the cache is reset, or the next read could
    // still be answered from the previous test's settings.
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    plat::ResetSettingsCache();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Rewrites one stored value without touching MD0.
  void SetRaw(std::u16string_view name, const void* data, std::size_t size, std::uint32_t type = 3) {
    // The tests write a definition first, so the key is there to open. A failed ASSERT leaves only
    // this helper; the calling test runs on.
    plat::RegKey key;
    ASSERT_EQ(plat::RegKey::Open(plat::Hive::LocalMachine, kModelDefinitionKey, plat::KeyAccess::ReadWrite, key),
              plat::RegStatus::Success);
    ASSERT_EQ(key.SetValue(name, type, data, size), plat::RegStatus::Success);
  }
  std::filesystem::path dir;
};

TEST_F(ModelDefinitionTest, WrittenDefinitionReadsBackWhole) {
  const Record written = SampleRecord();
  ASSERT_EQ(WriteModelDefinition(written), plat::RegStatus::Success);
  Record read{};
  // Filled with a non-zero byte so that anything the reader fails to write or clear shows up in
  // the comparison.
  read.fill(0xEE);
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultOk);
  EXPECT_EQ(read, written);
}

// Where each stored value lands in the record, pinned by a record that a script builds from the
// published layout on its own.
TEST_F(ModelDefinitionTest, ValuesLandWhereTheIndependentLayoutPutsThem) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("/usr/bin/python3 " MODELINFO_TEST_DATA "/model_record.py", "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  // Two digits make one byte, so "0AFF" gives 10 and 255; an odd last digit is dropped.
  auto unhex = [](const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
  };
  // The key exists as the installer makes it; the values are then replaced by the script's.
  ASSERT_EQ(WriteModelDefinition(Record{}), plat::RegStatus::Success);
  std::istringstream lines(output);
  std::vector<std::uint8_t> expected;
  int values = 0;
  // Each pair is a value name and its bytes in hex; the name RECORD marks the expected record
  // instead of a stored value.
  for (std::string name, hex; lines >> name >> hex;) {
    if (name == "RECORD") {
      expected = unhex(hex);
    } else {
      const auto bytes = unhex(hex);
      SetRaw(plat::FromUtf8(name), bytes.data(), bytes.size());
      ++values;
    }
  }
  // MD0 and the 21 others; a script that failed to run gives no pairs and stops here.
  ASSERT_EQ(values, 22);
  ASSERT_EQ(expected.size(), kRecordSize);
  Record read{};
  read.fill(0xEE);
  const int result = ReadModelDefinition(read.data());
  // Only the positions are under test, so the script's MD0 need not match: the record is filled in
  // either case.
  EXPECT_TRUE(result == kResultOk || result == kResultCheckMismatch) << result;
  EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.end()), expected);
}

TEST_F(ModelDefinitionTest, MissingKeyValueOrCheckAreReported) {
  Record read{};
  read.fill(0xEE);
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultNoKey);
  // The record is cleared even when there is no key, so the caller is not left with old bytes.
  EXPECT_EQ(read, Record{});
  // There is still no key at this point, so this result shows that a null record is answered
  // before the store is consulted.
  EXPECT_EQ(ReadModelDefinition(nullptr), kResultOk);

  ASSERT_EQ(WriteModelDefinition(SampleRecord()), plat::RegStatus::Success);
  const std::uint8_t changed = 7;
  SetRaw(u"MD9", &changed, 1);  // shorter than its read length: accepted, but the sum differs now
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultCheckMismatch);
  EXPECT_EQ(read[160], 7);  // the record stays filled

  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Open(plat::Hive::LocalMachine, kModelDefinitionKey, plat::KeyAccess::ReadWrite, key),
            plat::RegStatus::Success);
  // MD9 still holds the changed 7, so the result also shows that a missing value is reported ahead
  // of a check mismatch.
  ASSERT_EQ(key.DeleteValue(u"MD20"), plat::RegStatus::Success);
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultValueMissing);
}

TEST_F(ModelDefinitionTest, TextLongerThanItsReadLengthIsMissing) {
  ASSERT_EQ(WriteModelDefinition(SampleRecord()), plat::RegStatus::Success);
  // 32 letters fill bytes 0 to 63, exactly MD2's read length; bytes 64 and 65 are the terminating
  // NUL, which only the second write includes.
  std::uint8_t text[66] = {};
  for (int i = 0; i < 64; i += 2) text[i] = 'A';
  SetRaw(u"MD2", text, 64, 1);
  Record read{};
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultCheckMismatch);  // 64 bytes read; sum changed
  SetRaw(u"MD2", text, 66, 1);
  EXPECT_EQ(ReadModelDefinition(read.data()), kResultValueMissing);
}

TEST_F(ModelDefinitionTest, TheLibraryExportFillsTheCallersRecord) {
  ASSERT_EQ(WriteModelDefinition(SampleRecord()), plat::RegStatus::Success);
  std::string error;
  auto library = plat::Library::Load(plat::FromUtf8(TAVIK_MODELINFO_LIBRARY), &error);
  ASSERT_TRUE(library) << error;
  // The export has C linkage, so it is found by its plain name; the signature given here must be
  // kept equal to the export's by hand.
  auto* getInfo = library->Function<int(void*)>("fnModelInfoDLL_GetInfo");
  ASSERT_NE(getInfo, nullptr);
  Record read{};
  EXPECT_EQ(getInfo(read.data()), kResultOk);
  EXPECT_EQ(read, SampleRecord());
}

}  // namespace
}  // namespace modelinfo
