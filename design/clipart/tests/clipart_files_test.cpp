// Symbol files as the clipart commands read and write them: what the reader refuses, the writer
// that replaces a file in one step and keeps the replaced one as ".Old", the messages of the error
// codes, and the user's clipart folder.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "design/clipart/clipart_files.h"
#include "design/clipart/tests/clipart_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"
#include "symbolfile/symbol_data.h"

namespace {

namespace fs = std::filesystem;
using clipart_test::WriteSymbol;

// Checks the reader and the writer of symbol files against files laid out by an independent
// helper, so that an error shared by both would still show. Each fixture test starts with a
// prepared folder, calls the functions with a folder and a name, and compares return codes, raw
// bytes and the folder's full listing. A return of 1 means success and negative values name the
// reason. The code table is tested by itself, and the last test redirects the folder setting to
// force the fallback.
std::u16string Text(const fs::path& p) { return plat::FromFileSystemPath(p); }

// Reads in binary so that the comparison is exact. A file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SymbolFiles : public testing::Test {
 protected:
  // Also points the symbol folder setting at the new folder, which UserFolder relies on.
  void SetUp() override { folder_ = clipart_test::PrepareClipartFolder("clipart_files_"); }
  fs::path folder_;
};

TEST_F(SymbolFiles, WrittenFilesReadBackAndAReplacedFileIsKeptAsOld) {
  TAG_SymbolData first{};
  WriteSymbol(folder_ / "made.pcf", clipart_test::Triangle(), 100, 50);
  ASSERT_EQ(ReadSymbolFile(Text(folder_), u"made.pcf", &first), 1);
  EXPECT_EQ(first.count, 3);
  // The second point of Triangle() is (50, 0) and its third code is 3.
  EXPECT_EQ(first.points[1].x, 50);
  EXPECT_EQ(first.codes[2], 3);

  // Written under a new name, the file holds the same bytes as the one written by hand.
  ASSERT_EQ(WriteSymbolFile(Text(folder_) + u"/", u"copy.pcf", &first), 1);
  // This covers the header too: 256 bytes, 4 for the count and 3 * 9 for the points, 287 in all.
  EXPECT_EQ(Bytes(folder_ / "copy.pcf"), Bytes(folder_ / "made.pcf"));

  // Replacing it keeps the first as copy.Old; no temporary file stays behind.
  TAG_SymbolData second = first;
  // The second symbol shares the header values of the first but points to local vectors, so only
  // first and back are freed below.
  std::vector<TAG_SymbolPoint> points(first.points, first.points + 2);
  std::vector<std::uint8_t> codes = {6, 3};
  second.points = points.data();
  second.codes = codes.data();
  second.count = 2;
  // The folder is given without a trailing slash here and with one above; both forms have to work.
  ASSERT_EQ(WriteSymbolFile(Text(folder_), u"copy.pcf", &second), 1);
  EXPECT_EQ(Bytes(folder_ / "copy.Old"), Bytes(folder_ / "made.pcf"));
  TAG_SymbolData back{};
  ASSERT_EQ(ReadSymbolFile(Text(folder_), u"copy.pcf", &back), 1);
  EXPECT_EQ(back.count, 2);
  tvsymbolrw::SymbolDataFree(&back);
  tvsymbolrw::SymbolDataFree(&first);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
  // The directory iterator has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy.Old", "copy.pcf", "made.pcf"}));
}

TEST_F(SymbolFiles, AFullDiskLeavesTheFileAndItsOlderCopyAsTheyWere) {
  // Plain words instead of symbols make it easy to see whether either file was touched.
  std::ofstream(folder_ / "box.pcf", std::ios::binary) << "previous";
  std::ofstream(folder_ / "box.Old", std::ios::binary) << "older";
  WriteSymbol(folder_ / "made.pcf", clipart_test::Triangle(), 100, 50);
  // The file-size limit stands for a full disk: the system refuses the write itself.
  const int exit = plat::testing::WaitForChild(plat::testing::RunInChild([&] {
    TAG_SymbolData symbol{};
    // The codes 90 and 91 tell a failed preparation from the result under test.
    if (ReadSymbolFile(Text(folder_), u"made.pcf", &symbol) != 1) return 90;
    ::signal(SIGXFSZ, SIG_IGN);
    // Far below the 287 bytes of the symbol, so the write must fail. With the signal ignored the
    // process gets an error instead of being ended, and the child process keeps the limit away
    // from the other tests.
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 91;
    return WriteSymbolFile(Text(folder_), u"box.pcf", &symbol) == -212 ? 0 : 1;  // disk full
  }));
  EXPECT_EQ(exit, 0) << "1: not refused as a full disk";
  EXPECT_EQ(Bytes(folder_ / "box.pcf"), "previous");
  // The older copy may be replaced only once the new file is completely written.
  EXPECT_EQ(Bytes(folder_ / "box.Old"), "older");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // A half-written temporary file would appear as a fourth name.
  EXPECT_EQ(names, (std::vector<std::string>{"box.Old", "box.pcf", "made.pcf"}));
}

TEST_F(SymbolFiles, RefusalsGiveTheirCodesAndLeaveNoArrays) {
  WriteSymbol(folder_ / "foreign.pcf", clipart_test::Triangle(), 100, 50, "Some Other Sign");
  // 200 bytes are fewer than the 256 of the header.
  std::ofstream(folder_ / "short.pcf", std::ios::binary) << std::string(200, 'x');
  fs::create_directories(folder_ / "folder.pcf");
  struct Case {
    const char16_t* name;
    int code;
  } cases[] = {{u"foreign.pcf", -102}, {u"short.pcf", -128}, {u"missing.pcf", -125}, {u"folder.pcf", -124}};
  for (const Case& c : cases) {
    TAG_SymbolData data{};
    EXPECT_EQ(ReadSymbolFile(Text(folder_), c.name, &data), c.code) << plat::ToUtf8(c.name);
    // Null arrays after a refusal mean that a caller has nothing to free, as BuildThumbnails in
    // the insert dialog assumes.
    EXPECT_EQ(data.points, nullptr);
    EXPECT_EQ(data.codes, nullptr);
  }
  TAG_SymbolData data{};
  // A missing folder has a code of its own, distinct from the -125 of a missing file.
  EXPECT_EQ(ReadSymbolFile(Text(folder_ / "nowhere"), u"a.pcf", &data), -123);

  std::vector<TAG_SymbolPoint> points = {{0, 0}};
  std::vector<std::uint8_t> codes = {6};
  data.count = 1;
  data.points = points.data();
  data.codes = codes.data();
  EXPECT_EQ(WriteSymbolFile(Text(folder_), u"folder.pcf", &data), -124);
  // The name is checked only for its length, its extension's dot and a folder separator.
  for (const std::u16string& name : {std::u16string(u"a/b.pcf"), std::u16string(u"..\\b.pcf"), std::u16string(256, u'n')})
    EXPECT_EQ(WriteSymbolFile(Text(folder_), name, &data), -126) << plat::ToUtf8(name);
  // The separator in "a/b.pcf" must not lead to a folder being made.
  EXPECT_FALSE(fs::exists(folder_ / "a"));
  for (const std::u16string& name : {std::u16string(u"Logo~2.pcf"), std::u16string(u"a*b?|.pcf"), std::u16string(200, u'n') + u".pcf"}) {
    EXPECT_EQ(WriteSymbolFile(Text(folder_), name, &data), 1) << plat::ToUtf8(name);
    EXPECT_TRUE(fs::exists(folder_ / plat::ToUtf8(name))) << plat::ToUtf8(name);
  }
  EXPECT_EQ(WriteSymbolFile(Text(folder_ / "nowhere"), u"a.pcf", &data), -123);
  // A count of 1 without codes is refused before any file is created.
  data.codes = nullptr;
  EXPECT_EQ(WriteSymbolFile(Text(folder_), u"a.pcf", &data), -121);
  EXPECT_FALSE(fs::exists(folder_ / "a.pcf"));
}

TEST(ClipartErrors, EachCodeHasItsMessage) {
  struct Case {
    int code;
    unsigned reading, registering;
  } cases[] = {{-101, 34035, 34035}, {-102, 34036, 34036}, {-103, 34037, 34037}, {-111, 34038, 34038},
               {-121, 34039, 34039}, {-122, 34040, 34040}, {-128, 34046, 34046}, {-129, 34080, 34080},
               {-130, 34072, 34072}, {-201, 34098, 34098}, {-210, 34107, 34107}, {-211, 34111, 34111},
               {-212, 34108, 34108}, {-213, 34109, 34109}, {-214, 34110, 34110}, {-1, 34036, 34037},
               {-215, 34036, 34037}};
  // Most codes give the same message both ways. The last two rows, -1 and -215, have none of their
  // own and fall back to 34036 when reading and 34037 when registering.
  for (const Case& c : cases) {
    EXPECT_EQ(ClipartErrorMessage(c.code, false), c.reading) << c.code;
    EXPECT_EQ(ClipartErrorMessage(c.code, true), c.registering) << c.code;
  }
}

// The setting's folder where it can be used; else the folder of its name in the user's data
// folder.
TEST_F(SymbolFiles, UserFolder) {
  EXPECT_EQ(clipart::UserClipartFolder(), folder_);
  // A plain file stands where a parent folder would be needed, so the folder in the setting cannot
  // be made.
  const fs::path blocked = folder_.parent_path() / "plain file";
  std::ofstream(blocked) << "x";
  theApp().SetRegString(kSetSymbolPath, Text(blocked / "Symbol"));
  const fs::path data = folder_.parent_path() / "data";
  // Keeps the fallback inside the test's own directory; the variable is removed again right after
  // the call so that later tests do not see it.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const fs::path own = clipart::UserClipartFolder();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(own, data / "tavik" / "Symbol");
  // The call creates the fallback folder and does not just name it.
  EXPECT_TRUE(fs::is_directory(own));
}

}  // namespace
