// The user template stores on disk: first use with a first group, and which files are listed.
#include "design/wizards/common/user_templates.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "design/shell/tavik_app.h"
#include "platform/base/path.h"

namespace {

namespace fs = std::filesystem;

// The parameter points to a store kind, so each test runs once for each wizard, with that kind's
// first group and extension, in a folder emptied beforehand.
class UserTemplateStoreTest : public testing::TestWithParam<const UserTemplateStoreKind*> {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("wizard_store_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(UserTemplateStoreTest, TheStoreGetsItsFirstGroupOnlyWhenItHasNone) {
  const UserTemplateStoreKind& kind = *GetParam();
  // Neither "a" nor "MyFolder" exists yet, so the parent folders have to be created too.
  const fs::path root = dir_ / "a" / "MyFolder";
  ASSERT_TRUE(PrepareUserTemplateStore(root, kind.firstGroup));
  EXPECT_TRUE(fs::is_directory(root / plat::ToFileSystemPath(kind.firstGroup)));
  const fs::path own = dir_ / "own";
  fs::create_directories(own / "Paints");
  // A file in the root is no group; it is the Paints folder that keeps the first group from being
  // added.
  std::ofstream(own / "loose.lgb") << "x";
  ASSERT_TRUE(PrepareUserTemplateStore(own, kind.firstGroup));
  EXPECT_FALSE(fs::exists(own / plat::ToFileSystemPath(kind.firstGroup))) << "a store with a group keeps it";
  // A plain file where the root should be cannot serve.
  std::ofstream(dir_ / "file") << "x";
  EXPECT_FALSE(PrepareUserTemplateStore(dir_ / "file", kind.firstGroup));
}

TEST_P(UserTemplateStoreTest, OnlyNamesWithMoreThanAnExtensionAfterTheEndTagAreListed) {
  const std::u16string ext(GetParam()->extension);
  const std::u16string other = ext == u".lgb" ? u".lsb" : u".lgb";
  // Written in another order than the one expected back. The two bad names of this extension have
  // nothing after the tag or no tag at all, and one good name carries the other store's extension.
  for (const std::u16string& name :
       {u"[GHS]b_[P]1_[END]Zinc" + ext, u"[GHS]a_[P]2_[END]Acetone" + ext, u"[GHS]a_[P]2_[END]" + ext,
        u"[GHS]a_[P]2_[END]x" + ext, u"NoTag" + ext, u"[GHS]a_[END]Other" + other, u"[X][END]b[END]two" + ext}) {
    std::ofstream(dir_ / plat::ToFileSystemPath(name)) << "x";
  }
  // The name would pass, but it is a folder and must not be listed.
  fs::create_directories(dir_ / plat::ToFileSystemPath(u"[D][END]folder" + ext));
  // Sorted by the stored name, not the user name, so "x" comes before "Zinc". The first [END]
  // closes the tags, which leaves "b[END]two" as a user name.
  const std::vector<UserTemplateFile> expected = {
      {u"Acetone" + ext, u"[GHS]a_[P]2_[END]Acetone" + ext},
      {u"x" + ext, u"[GHS]a_[P]2_[END]x" + ext},
      {u"Zinc" + ext, u"[GHS]b_[P]1_[END]Zinc" + ext},
      {u"b[END]two" + ext, u"[X][END]b[END]two" + ext},
  };
  EXPECT_EQ(ListUserTemplates(dir_, ext), expected);
  EXPECT_TRUE(ListUserTemplates(dir_ / "missing", ext).empty());
}

INSTANTIATE_TEST_SUITE_P(BothWizards, UserTemplateStoreTest,
                         testing::Values(&kGhsUserTemplates, &kSafetySignUserTemplates),
                         [](const auto& info) { return info.param == &kGhsUserTemplates ? "Ghs" : "SafetySign"; });

TEST(UserTemplateStoreKinds, EachWizardKeepsItsOwnStore) {
  EXPECT_EQ(kGhsUserTemplates.openDialog, 562u);
  EXPECT_EQ(kSafetySignUserTemplates.saveDialog, 464u);
  // Compares addresses: the buffer has to be the app's own field, not a copy of its text.
  EXPECT_EQ(kGhsUserTemplates.locationBuffer(), &theApp().m_ghsTemplateFolder);
  EXPECT_EQ(kSafetySignUserTemplates.locationBuffer(), &theApp().m_safetySignTemplateFolder);
}

}  // namespace
