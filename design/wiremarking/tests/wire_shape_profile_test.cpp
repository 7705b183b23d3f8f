// The cross-section profile file: records against Python struct's bytes, the inch conversions,
// the shipped file, register / overwrite / delete with the count and its limit, damaged values,
// keys without case, a first key that is a profile, and two writers at once.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "design/document/tests/app_environment.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "platform/base/path.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"

namespace {

namespace fs = std::filesystem;

class WireShapeProfiles : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("wire_shape_profile_");
    folder_ = fs::temp_directory_path() / ("wire_profiles_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "WireMarking.ini";
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  fs::path folder_, file_;
};

std::string Hex(const std::array<std::uint8_t, 48>& b) {
  std::string s;
  char two[3];
  unsigned sum = 0;
  for (std::uint8_t v : b) {
    std::snprintf(two, sizeof two, "%02X", v);
    s += two;
    sum += v;
  }
  std::snprintf(two, sizeof two, "%02X", sum % 256);
  return s + two;
}

TEST_F(WireShapeProfiles, RecordMatchesPythonStructAndTheInchConversion) {
  // 0.236 inch is 5.99 mm; the corner radius of 0.05 inch is 1.3 mm (whole tenths).
  const WireShapeProfile p = WireShapeProfile::FromInches(2, 0.236, 0.157, 0.236, 0.05f, 0.709);
  EXPECT_EQ(p.diameter, 5.99);
  EXPECT_EQ(p.thickness, 3.99);
  EXPECT_EQ(p.cornerRadius, 1.3f);
  const std::string script =
      "import struct,sys; sys.stdout.write(struct.pack('<i4xdddf4xd', 2, 5.99, 3.99, 5.99, 1.3, " +
      std::to_string(p.circumference) + ").hex())";
  FILE* out = ::popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char text[200] = {};
  ASSERT_NE(std::fgets(text, sizeof text, out), nullptr);
  ::pclose(out);
  std::string expected = text;
  for (char& c : expected) c = char(std::toupper(c));
  EXPECT_EQ(Hex(p.ToBytes()).substr(0, 96), expected);
  EXPECT_EQ(WireShapeProfile::FromBytes(p.ToBytes()), p);
}

TEST_F(WireShapeProfiles, ShippedFileCountsItsProfiles) {
  const fs::path shipped = plat::ProgramFolder() / "WireMarking.ini";
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  const auto names = ListWireShapeProfiles(shipped);
  EXPECT_GE(names.size(), 10u);
  EXPECT_EQ(WireShapeProfileCount(shipped), int(names.size()));
  for (const auto& name : names) {
    const auto p = ReadWireShapeProfile(shipped, name);
    ASSERT_TRUE(p);
    EXPECT_GE(p->shape, 0);
    EXPECT_LE(p->shape, 3);
  }
}

TEST_F(WireShapeProfiles, RegisterOverwriteDeleteKeepTheCount) {
  const WireShapeProfile a = WireShapeProfile::FromInches(0, 0.236, 0.157, 0.236, 0, 0.709);
  WireShapeProfile b = a;
  b.diameter = 8.5;
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", a), ProfileChange::Done);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Lamp", a), ProfileChange::Done);
  EXPECT_EQ(WireShapeProfileCount(file_), 2);
  // An existing name (in any case) is overwritten without counting it again.
  EXPECT_EQ(StoreWireShapeProfile(file_, u"FEEDER", b), ProfileChange::Done);
  EXPECT_EQ(WireShapeProfileCount(file_), 2);
  EXPECT_EQ(ReadWireShapeProfile(file_, u"feeder"), b);
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"Feeder", u"Lamp"}));

  EXPECT_EQ(DeleteWireShapeProfile(file_, u"Lamp"), ProfileChange::Done);
  EXPECT_EQ(DeleteWireShapeProfile(file_, u"Lamp"), ProfileChange::Missing);
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"Feeder"}));

  // At the limit a new name is refused, an existing one still overwritten.
  plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey, u"500", file_);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"New", a), ProfileChange::Full);
  EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", a), ProfileChange::Done);
  EXPECT_FALSE(ReadWireShapeProfile(file_, u"New"));

  // A folder this user cannot write says so.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  if (!plat::MayWrite(folder_)) {
    EXPECT_EQ(StoreWireShapeProfile(file_, u"Feeder", b), ProfileChange::WriteFailed);
  }
  fs::permissions(folder_, fs::perms::owner_all);
}

TEST_F(WireShapeProfiles, DamagedValuesAndAFirstProfileKey) {
  const std::string good = Hex(WireShapeProfile::FromInches(1, 0.1, 0.1, 0.3, 0, 0.7).ToBytes());
  std::string badSum = good;
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // The first key is a profile, "Entry" comes later: the list is looked up by names.
  Write("[WireShape_V1]\r\nFirst=" + good + "\r\nShort=" + good.substr(0, 96) + "\r\nBadSum=" + badSum +
        "\r\nEntry=1\r\n");
  EXPECT_EQ(ListWireShapeProfiles(file_), (std::vector<std::u16string>{u"First"}));
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  // A file with a count and no profile lists none.
  Write("[WireShape_V1]\r\nEntry=3\r\n");
  EXPECT_TRUE(ListWireShapeProfiles(file_).empty());
}

TEST_F(WireShapeProfiles, TwoWritersAtOnceLoseNoProfile) {
  const WireShapeProfile p = WireShapeProfile::FromInches(0, 0.2, 0.1, 0.2, 0, 0.6);
  auto writer = [&](char16_t tag) {
    for (int i = 0; i < 40; ++i) {
      std::u16string name = u"Cable ";
      name += tag;
      for (char c : std::to_string(i)) name += char16_t(c);
      StoreWireShapeProfile(file_, name, p);
    }
  };
  std::thread one(writer, u'A'), two(writer, u'B');
  one.join();
  two.join();
  EXPECT_EQ(ListWireShapeProfiles(file_).size(), 80u);
  EXPECT_EQ(WireShapeProfileCount(file_), 80);
}

TEST_F(WireShapeProfiles, UnwritableProgramFolderUsesTheUsersCopy) {
  const fs::path program = folder_ / "bin";
  fs::create_directories(program);
  fs::copy_file(plat::ProgramFolder() / "WireMarking.ini", program / "WireMarking.ini");
  EXPECT_EQ(WireShapeProfilePath(program), program / "WireMarking.ini");
  fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
  if (plat::MayWrite(program)) GTEST_SKIP() << "this user writes every folder";
  // The user's data folder of this test alone.
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  const fs::path copy = WireShapeProfilePath(program);
  if (before != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_EQ(copy.parent_path(), folder_ / "data");
  EXPECT_EQ(ListWireShapeProfiles(copy), ListWireShapeProfiles(program / "WireMarking.ini"));
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
