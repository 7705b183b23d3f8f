/*
 * Checks how a template's file name is split and how the matching sub-template is found. The head
 * runs up to and including the first [END] tag, the tail lies between the tag and the extension,
 * and the sub-template is a file that shares the head. A name therefore has to be parsed, and the
 * sub-template folder set, before GetSubTemplatePath can find anything. Failures with a message
 * are told apart from silent ones through the fixture's message list.
 */
#include "design/wizards/ghs/ghs_template_name.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

constexpr char16_t kHead[] = u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]";

class GhsTemplateNameTest : public GhsTest {
 protected:
  std::u16string Folder() const { return plat::FromFileSystemPath(dir / "Templates"); }
};

TEST_F(GhsTemplateNameTest, ParseSplitsAtTheFirstEndTagAndExtensionCaseSensitively) {
  struct Case {
    const char16_t* name;
    bool ok;
    const char16_t* head;  // what is stored afterwards, also on failure
    const char16_t* tail;
  };
  // The head is stored as soon as the tag is found, before the extension is looked for. That is
  // why a name without the right extension fails but still leaves a head behind.
  const Case cases[] = {
      {u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb", true, kHead, u"Blue"},
      {u"A[END].lgb", true, u"A[END]", u""},
      {u"A[END]x[END]y.lgb", true, u"A[END]", u"x[END]y"},
      {u"A[END]a.lgb.lgb", true, u"A[END]", u"a"},
      {u"x.lgb[END]", true, u"x.lgb[END]", u""},  // the extension before the tag: no tail
      {u"A[end].lgb", false, u"", u""},
      {u"A[END].LGB", false, u"A[END]", u""},  // the head is kept, the tail not touched
      {u"A[END]", false, u"A[END]", u""},
      {u"", false, u"", u""},
  };
  for (const Case& c : cases) {
    GhsTemplateName name;
    // The reset gives each case an empty head and tail, so what is read afterwards comes from this
    // parse.
    name.ResetWithFolder(u"sub");
    EXPECT_EQ(name.ParseFileName(c.name), c.ok) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetHead(), c.head) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetTail(), c.tail) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetExtension(), u".lgb");
  }
}

TEST_F(GhsTemplateNameTest, AnInvalidNameIsSaidAndKeepsTheTemplateFolder) {
  GhsTemplateName name;
  name.ResetWithFolder(u"sub");
  // A name is valid only once both folders are known. The reset sets the sub-template folder and
  // SetFromFileName the template folder.
  EXPECT_FALSE(name.IsValid()) << "no template folder yet";
  ASSERT_EQ(name.SetFromFileName(u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb", u"first"), 1);
  EXPECT_TRUE(name.IsValid());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(name.GetFileName(), u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb");
  EXPECT_EQ(name.GetPath(), u"first\\A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb");

  // The lower-case tag makes the name fail, so the folder passed with it must not replace the
  // first one.
  EXPECT_EQ(name.SetFromFileName(u"A[end].lgb", u"second"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, GhsTemplateName::kMsgInvalidFileName);
  EXPECT_EQ(messages[0].text, u"Unable to load the File. The File Name is invalid.\nA[end].lgb");
  EXPECT_EQ(name.GetTemplateFolder(), u"first");

  GhsTemplateName noSubFolder;
  noSubFolder.ResetWithFolder(u"");
  ASSERT_EQ(noSubFolder.SetFromFileName(u"A[END].lgb", u"first"), 1);
  EXPECT_FALSE(noSubFolder.IsValid()) << "a sub-template folder is needed too";
}

TEST_F(GhsTemplateNameTest, TheSubTemplateIsTheFirstFileInNameOrderWithBracketsTakenLiterally) {
  // Written out of name order: Linux lists a folder in no useful order.
  for (const char16_t* file : {u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Red.lgb", u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb",
                               u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Cyan.lgb",
                               u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Aqua.txt",  // another extension
                               u"A[GHS]x_[P]3_[W]1_[S]1_[R]0_[END]Amber.lgb"}) {  // another head
    // The search goes by names, so the contents of these files do not matter.
    WriteFile(std::filesystem::path("Templates") / plat::ToUtf8(file));
  }
  // Aaa comes before Blue in name order, so this folder would be picked if folders were counted.
  std::filesystem::create_directories(dir / "Templates" / "A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Aaa.lgb");  // a folder
  GhsTemplateName name;
  name.ResetWithFolder(Folder());
  // The parsed name is the Red file, but only its head is used in the search. The result is Blue,
  // the first match, and not the file itself.
  ASSERT_TRUE(name.ParseFileName(u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Red.lgb"));
  // The current folder belongs to the whole process, so the search must leave it as it found it.
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(name.GetSubTemplatePath(), Folder() + u"\\A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Blue.lgb");
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_TRUE(messages.empty());
  // The path opens as the file it names.
  EXPECT_TRUE(std::filesystem::is_regular_file(plat::ToFileSystemPath(name.GetSubTemplatePath())));
}

TEST_F(GhsTemplateNameTest, NoMatchIsSaidAMissingFolderIsNotAndTheCurrentFolderStays) {
  // A bracket class would take this name for the head's sub-template.
  WriteFile("Templates/AGx_P2_W1_S1_R0_EBlue.lgb");
  const std::filesystem::path before = std::filesystem::current_path();
  GhsTemplateName name;
  name.ResetWithFolder(Folder());
  ASSERT_TRUE(name.ParseFileName(u"A[GHS]x_[P]2_[W]1_[S]1_[R]0_[END]Red.lgb"));
  // Without a match the file name part is empty, and the path is just the folder and its
  // separator.
  EXPECT_EQ(name.GetSubTemplatePath(), Folder() + u"\\");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, u"Failed to find SubTemplate file.");
  EXPECT_EQ(std::filesystem::current_path(), before);

  messages.clear();
  name.SetSubTemplateFolder(Folder() + u"\\missing");
  // A star would fit any file name, so the empty result comes from the missing folder alone.
  EXPECT_EQ(name.FindSubTemplateFile(u"*"), u"");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
