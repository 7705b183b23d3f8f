#include "platform/base/path.h"

#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace plat {
namespace {

TEST(PathTest, SplitAndMake) {
  struct Case { const char16_t *path, *drive, *folder, *name, *ext; };
  const Case cases[] = {
      {u"C:\\Labels\\Sign.lpb", u"C:", u"\\Labels\\", u"Sign", u".lpb"},
      {u"Template\\a.b.lgb", u"", u"Template\\", u"a.b", u".lgb"},
      {u"noext", u"", u"", u"noext", u""},
      {u"dir.x/file", u"", u"dir.x/", u"file", u""},
      {u"D:name.", u"D:", u"", u"name", u"."},
  };
  for (const auto& c : cases) {
    const PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.drive, c.drive);
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.extension, c.ext);
    EXPECT_EQ(MakePath(p.drive, p.folder, p.name, p.extension), c.path);
  }
  EXPECT_EQ(MakePath(u"C:", u"\\dir", u"f", u"txt"), u"C:\\dir\\f.txt");
  EXPECT_EQ(JoinPath(u"C:\\dir", u"\\f.txt"), u"C:\\dir\\f.txt");
  EXPECT_EQ(JoinPath(u"C:\\dir\\", u"f.txt"), u"C:\\dir\\f.txt");
}

TEST(PathTest, StoredPathsFindFilesIgnoringCase) {
  const auto root = std::filesystem::path(testing::TempDir()) / ("path_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Template" / "Signs");
  std::ofstream(root / "Template" / "Signs" / "Exit.lpb") << "x";

  EXPECT_EQ(ToFileSystemPath(u"Template\\Signs\\Exit.lpb", root), root / "Template/Signs/Exit.lpb");
  EXPECT_EQ(ToFileSystemPath(u"TEMPLATE\\signs\\EXIT.LPB", root), root / "Template/Signs/Exit.lpb");
  // A missing file keeps the matched folders and its own name as written.
  EXPECT_EQ(ToFileSystemPath(u"template\\Missing\\x.lpb", root), root / "Template/Missing/x.lpb");
  EXPECT_EQ(ToFileSystemPath(u"C:\\nowhere\\a.bmp"), std::filesystem::path("/nowhere/a.bmp"));
  EXPECT_EQ(FromFileSystemPath(root / "\xE6\x97\xA5.lpb").substr(root.native().size() + 1), u"\u65e5.lpb");
  std::filesystem::remove_all(root);
}

TEST(PathTest, ProgramFolderHoldsTheRunningExecutable) {
  const auto folder = ProgramFolder();
  EXPECT_TRUE(std::filesystem::exists(folder / "plat_base_tests"));
}

}  // namespace
}  // namespace plat
