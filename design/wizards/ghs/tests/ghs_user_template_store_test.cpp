#include "design/wizards/ghs/ghs_user_template_store.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"

namespace {

namespace fs = std::filesystem;
using GhsUserTemplateStoreTest = ghs_test::GhsTest;

TEST_F(GhsUserTemplateStoreTest, TheStoreGetsAFirstGroupOnlyWhenItHasNone) {
  const fs::path root = dir / "a" / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root));
  EXPECT_TRUE(fs::is_directory(root / plat::ToFileSystemPath(kGhsFirstGroupName)));
  const fs::path own = dir / "own";
  fs::create_directories(own / "Paints");
  ASSERT_TRUE(PrepareUserTemplateStore(own));
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
  // A plain file where the root should be cannot serve.
  WriteFile("file");
  EXPECT_FALSE(PrepareUserTemplateStore(dir / "file"));
}

}  // namespace
