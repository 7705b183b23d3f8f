#include "platform/base/wildcard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/text.h"

namespace plat {
namespace {

TEST(WildcardTest, StarAndQuestionMarkAreTheOnlySpecialCharactersAndCaseDoesNotCount) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  };
  const Case cases[] = {
      {u"*", u"", true},
      {u"*", u"anything.lgb", true},
      {u"", u"", true},
      {u"", u"a", false},
      {u"a", u"", false},
      {u"abc", u"abc", true},
      {u"abc", u"abcd", false},
      {u"abcd", u"abc", false},
      // letter case, also beyond ASCII
      {u"ABC.LGB", u"abc.lgb", true},
      {u"*.lgb", u"X.LGB", true},
      {u"\u00c4*", u"\u00e4rger", true},
      // '?' is exactly one character, a surrogate pair included
      {u"a?c", u"abc", true},
      {u"a?c", u"ac", false},
      {u"a?c", u"abbc", false},
      {u"a?", u"a\U0001F600", true},
      {u"??", u"\U0001F600", false},
      // brackets are plain characters, never a class
      {u"[P]2_*", u"[P]2_x", true},
      {u"[P]2_*", u"P2_x", false},
      {u"[ab]", u"a", false},
      {u"[ab]", u"[AB]", true},
      {u"*[GHS]*_[P]2_[W]*_[S]1_[R]0_*.lgb", u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb", true},
      {u"*[GHS]*_[P]2_[W]*_[S]1_[R]0_*.lgb", u"A[GHS]x_[P]2_[W]1_[S]0_[R]0_[END]Blue.lgb", false},
      {u"*[GHS]*_[P]2_[W]*_[S]1_[R]0_*.lgb", u"A[GHS]x_[P]12_[W]1_[S]1_[R]0_[END].lgb", false},
      // a star must give back what it took when a later piece needs it
      {u"*ab*ab", u"xabyabab", true},
      {u"*a*b*c", u"aXbXcX", false},
      {u"a*b", u"ab", true},
      {u"a*b", u"acbcb", true},
      {u"a*b", u"acbcbc", false},
      {u"**a**", u"bab", true},
      {u"*?", u"", false},
      {u"*?", u"x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << ToUtf8(c.pattern) << " on " << ToUtf8(c.name);
  }
}

TEST(WildcardTest, MatchingFilesComeInNameOrderWithoutFoldersAndAMissingFolderIsNoList) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                    ("wildcard_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "b[END]folder.lgb");
  // Written in an order that is neither name order nor its reverse.
  for (const char* name : {"c[END]2.lgb", "A[END]z.lgb", "a[END]y.lgb", "b[END]1.LGB", "b[END]x.txt", "B[END]0.lgb"}) {
    std::ofstream(dir / name) << "x";
  }
  const auto found = FindMatchingFiles(dir, u"*[END]*.lgb");
  ASSERT_TRUE(found);
  const std::vector<std::u16string> want{u"a[END]y.lgb", u"A[END]z.lgb", u"B[END]0.lgb", u"b[END]1.LGB", u"c[END]2.lgb"};
  EXPECT_EQ(*found, want);

  const auto none = FindMatchingFiles(dir, u"nothing*");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(FindMatchingFiles(dir / "missing", u"*"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat
