#include "design/wizards/ghs/ghs_user_template_store.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"

namespace {

namespace fs = std::filesystem;
using GhsUserTemplateStoreTest = ghs_test::GhsTest;

TEST_F(GhsUserTemplateStoreTest, TheStoreGetsAFirstGroupOnlyWhenItHasNone) {
  const fs::path root = dir / "a" / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kGhsFirstGroupName));
  EXPECT_TRUE(fs::is_directory(root / plat::ToFileSystemPath(kGhsFirstGroupName)));
  const fs::path own = dir / "own";
  fs::create_directories(own / "Paints");
  ASSERT_TRUE(PrepareUserTemplateStore(own, kGhsFirstGroupName));
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
  // A plain file where the root should be cannot serve.
  WriteFile("file");
  EXPECT_FALSE(PrepareUserTemplateStore(dir / "file", kGhsFirstGroupName));
  // The safety-sign store has a first group of its own name.
  ASSERT_TRUE(PrepareUserTemplateStore(dir / "safety", kSafetyFirstGroupName));
  EXPECT_TRUE(fs::is_directory(dir / "safety" / plat::ToFileSystemPath(kSafetyFirstGroupName)));
  EXPECT_FALSE(fs::exists(dir / "safety" / plat::ToFileSystemPath(kGhsFirstGroupName)));
}

}  // namespace
