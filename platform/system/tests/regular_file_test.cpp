// Files a user names: regular files read within their bound, everything else refused at once with
// its own reason, and a library's name of the open file reaching the file that was checked.
#include "platform/system/regular_file.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(RegularFileTest, EveryNameThatIsNoFileOrTooLargeIsRefusedAtOnceWithItsReason) {
  TempFolder temp;
  struct Expected {
    std::errc error;
    const char* reason;
  };
  const std::vector<Expected> expected = {
      {std::errc::operation_not_supported, "not a regular file"},
      {std::errc::is_a_directory, "folder"},
      {std::errc::operation_not_supported, "not a regular file"},
      {std::errc::file_too_large, "larger than"},
  };
  const std::vector<testing::HostileFile> files = testing::MakeHostileFiles(temp.path(), ".dat");
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].what);
    std::string bytes = "left over";
    std::error_code error;
    // The largest bound a reader here sets (1 GiB) lies below the sparse file.
    EXPECT_TRUE(testing::ReturnsWithoutWaiting(
        files[i].what, [&] { error = ReadRegularFile(files[i].path, bytes, std::uint64_t(1) << 30); }, files[i].release));
    EXPECT_EQ(error, expected[i].error);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(ReadRefusalReason(error).find(expected[i].reason), std::string::npos) << ReadRefusalReason(error);
  }
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(temp / "missing", bytes, 10), std::errc::no_such_file_or_directory);
  EXPECT_EQ(ReadRefusalReason(std::make_error_code(std::errc::no_such_file_or_directory)),
            std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST(RegularFileTest, AFileIsReadWholeUpToItsBoundAndNoFurther) {
  TempFolder temp;
  WriteFile(temp / "data", "0123456789");
  struct Case {
    std::uint64_t limit;
    bool read;
  };
  for (const Case c : {Case{10, true}, Case{9, false}, Case{kNoSizeLimit, true}}) {
    SCOPED_TRACE(c.limit);
    std::string bytes;
    const std::error_code error = ReadRegularFile(temp / "data", bytes, c.limit);
    EXPECT_EQ(!error, c.read);
    EXPECT_EQ(bytes, c.read ? "0123456789" : "");
  }
  // A file that grows past the bound after it was opened is refused when read.
  const RegularFile open(temp / "data", 12);
  ASSERT_TRUE(open.IsOpen());
  EXPECT_EQ(open.Size(), 10u);
  WriteFile(temp / "data", "0123456789abc");
  std::string bytes;
  EXPECT_EQ(open.ReadAll(bytes), std::errc::file_too_large);
  EXPECT_TRUE(bytes.empty());
  // An empty file reads as nothing.
  WriteFile(temp / "empty", "");
  EXPECT_FALSE(ReadRegularFile(temp / "empty", bytes, 0));
  EXPECT_TRUE(bytes.empty());
}

TEST(RegularFileTest, TheDescriptorsNameReachesTheFileThatWasChecked) {
  TempFolder temp;
  WriteFile(temp / "book", "checked");
  const RegularFile open(temp / "book", 100);
  ASSERT_TRUE(open.IsOpen());
  // Another file put at the name afterwards is not what the library reads.
  fs::rename(temp / "book", temp / "moved");
  ::mkfifo((temp / "book").c_str(), 0600);
  EXPECT_EQ(ReadFile(open.DescriptorPath()), "checked");
}

}  // namespace
}  // namespace plat
