// Mount points from a mount table, and moving files and folders to the user's trash.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/system/mount_table.h"
#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(MountTableTest, MountPointsInTableOrderEachOnce) {
  TempFolder temp;
  WriteFile(temp / "mounts",
            "/dev/root / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /media/my\\040card vfat rw 0 0\n"
            "/dev/sdb1 /media/my\\040card vfat rw 0 0\n");
  EXPECT_EQ(MountPoints(temp / "mounts"), (std::vector<fs::path>{"/", "/proc", "/media/my card"}));
  EXPECT_TRUE(MountPoints(temp / "missing").empty());
  // The system's own table lists what the file system shows to be a mount point: /proc (whose
  // table this is) sits on another device than the root. Whether the root itself is listed
  // depends on where the process runs: in a chroot it is not.
  struct stat root {}, proc {};
  ASSERT_EQ(::stat("/", &root), 0);
  if (::stat("/proc", &proc) != 0 || proc.st_dev == root.st_dev) GTEST_SKIP() << "no proc file system here";
  const auto own = MountPoints();
  EXPECT_NE(std::find(own.begin(), own.end(), fs::path("/proc")), own.end());
}

TEST(MountTableTest, TrashKeepsWhereEachItemCameFrom) {
  TempFolder temp;
  ::setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
  fs::create_directories(temp / "a" / "sub");
  WriteFile(temp / "a" / "Star.pcf", "one");
  WriteFile(temp / "a" / "sub" / "Star.pcf", "two");
  WriteFile(temp / "a" / "sub" / "x y%.pcf", "three");
  std::error_code error;
  EXPECT_TRUE(MoveToTrash(temp / "a" / "Star.pcf", error)) << error.message();
  EXPECT_TRUE(MoveToTrash(temp / "a" / "sub" / "Star.pcf", error)) << error.message();
  EXPECT_TRUE(MoveToTrash(temp / "a" / "sub" / "x y%.pcf", error)) << error.message();
  EXPECT_TRUE(MoveToTrash(temp / "a" / "sub", error)) << error.message();
  EXPECT_FALSE(MoveToTrash(temp / "a" / "none", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  ::unsetenv("XDG_DATA_HOME");

  const fs::path trash = temp / "data" / "Trash";
  EXPECT_EQ(ReadFile(trash / "files" / "Star.pcf"), "one");
  EXPECT_EQ(ReadFile(trash / "files" / "Star.pcf.2"), "two");
  EXPECT_TRUE(fs::is_directory(trash / "files" / "sub"));
  EXPECT_FALSE(fs::exists(temp / "a" / "sub"));
  const std::string info = ReadFile(trash / "info" / "x y%.pcf.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
  EXPECT_NE(info.find("/a/sub/x%20y%25.pcf\nDeletionDate="), std::string::npos) << info;
  EXPECT_NE(ReadFile(trash / "info" / "Star.pcf.2.trashinfo").find("/a/sub/Star.pcf\n"), std::string::npos);
}

}  // namespace
}  // namespace plat
