/*
 * Checks how a template file name is taken apart and used to find files. ParseFileName splits a
 * name into stem, type part, tail and text line count; SetFromFileName adds the template folder
 * and reports a bad name. The variant search then joins the stem with wanted line counts and looks
 * in the sub-template folder, which is set separately. The category functions need no object and
 * work on the text of a name. Files for the search are written to a folder of the fixture.
 */
#include "design/wizards/signs/safety/safety_template_name.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

// Everything up to the type part. The names built on it differ only in what follows, so they count
// as variants of one template.
constexpr char16_t kStem[] = u"[SMBL_PROH]禁止_[S]トラ_[A]横_[P]中_[T]2_";

class SafetyTemplateNameTest : public GhsTest {
 protected:
  std::u16string Folder() const { return plat::FromFileSystemPath(dir / "Templates"); }
  // The name is turned into UTF-8 for the file system, as the names hold Japanese text.
  void WriteTemplate(std::u16string_view name) { WriteFile(std::filesystem::path("Templates") / plat::ToUtf8(name)); }
};

TEST_F(SafetyTemplateNameTest, ParseSplitsStemTypePartAndTail) {
  struct Case {
    const char16_t* name;
    bool ok;
    const char16_t *stem, *typePart, *tail;
    int lines;
  };
  // The stem runs up to "[TYPE]", the type part from there through "[END]", and the tail is what
  // stands between that and ".lsb", such as "red". A refused name still leaves the pieces that
  // were read, and so the rows with false expect text too.
  const Case cases[] = {
      {u"[SMBL_PROH]禁止_[S]トラ_[A]横_[P]中_[T]2_[TYPE]M_[MT]2[ST]1_[END].lsb", true, kStem, u"[TYPE]M_[MT]2[ST]1_[END]",
       u"", 2},
      {u"[SMBL_PROH]禁止_[S]トラ_[A]横_[P]中_[T]2_[TYPE]M_[MT]2[ST]1_[END]red.lsb", true, kStem,
       u"[TYPE]M_[MT]2[ST]1_[END]", u"red", 2},
      // the end tag before the type tag: the new stem is kept, the type part is not
      {u"A[END]x_[T]1_[TYPE]M.lsb", false, u"A[END]x_[T]1_", u"", u"", 1},
      // no extension, and an extension of the wrong case
      {u"[SMBL_MAND]指示_[T]0_[TYPE]M_[END]", false, u"[SMBL_MAND]指示_[T]0_", u"[TYPE]M_[END]", u"", 0},
      {u"[SMBL_MAND]指示_[T]1_[TYPE]M_[END].LSB", false, u"[SMBL_MAND]指示_[T]1_", u"[TYPE]M_[END]", u"", 1},
      {u"[type]M_[END].lsb", false, u"", u"", u"", 0},
      // without "[T]" the count is read from the third character on
      {u"AB12_[TYPE]M_[END].lsb", true, u"AB12_", u"[TYPE]M_[END]", u"", 12},
      {u"[T]12x_9_[TYPE]M_[END].lsb", true, u"[T]12x_9_", u"[TYPE]M_[END]", u"", 12},
      // a long run of digits stays at the largest count
      {u"[T]2147483647_[TYPE]M_[END].lsb", true, u"[T]2147483647_", u"[TYPE]M_[END]", u"", 2147483647},
      {u"[T]2147483648_[TYPE]M_[END].lsb", true, u"[T]2147483648_", u"[TYPE]M_[END]", u"", 2147483647},
      {u"[T]77777777777777777777_[TYPE]M_[END].lsb", true, u"[T]77777777777777777777_", u"[TYPE]M_[END]", u"", 2147483647},
  };
  for (const Case& c : cases) {
    SafetyTemplateName name;
    EXPECT_EQ(name.ParseFileName(c.name), c.ok) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetStem(), c.stem) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetTypePart(), c.typePart) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetTail(), c.tail) << plat::ToUtf8(c.name);
    EXPECT_EQ(name.GetTextLineCount(), c.lines) << plat::ToUtf8(c.name);
    // Only accepted names are joined again: one refused for its extension could not come back as
    // it was.
    if (c.ok) {
      EXPECT_EQ(name.GetFileName(), c.name) << "the name comes back unchanged";
    }
  }
}

TEST_F(SafetyTemplateNameTest, CategoriesAreLookedUpInTableOrder) {
  struct Case {
    const char16_t* text;
    int code, path;
  };
  // The code numbers the category and the path tells symbol (0) from marking (1). A name with no
  // known prefix gets code 9 and path 2.
  const Case cases[] = {
      {kStem, 0, 0},
      {u"[SMBL_FIRE]防火_[S]x_", 4, 0},
      {u"[MARK_KOUT]禁止_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb", 6, 1},
      {u"[MARK_SAFE]安全_", 8, 1},
      // both prefixes: the one earlier in the table wins, not the one earlier in the name
      {u"[MARK_WARN]注意_[SMBL_SAFE]安全_", 3, 0},
      {u"[SMBL_PROH]禁止", 9, 2},  // a prefix needs its underscore
      {u"", 9, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CategoryCodeOfName(c.text), c.code) << plat::ToUtf8(c.text);
    EXPECT_EQ(WizardPathOfName(c.text), c.path) << plat::ToUtf8(c.text);
  }
  // Each code in the table leads back to its own prefix. Codes outside it, on either side, share
  // the "[*]_" prefix.
  for (const SafetyCategory& c : kSafetyCategoryTable) EXPECT_EQ(GetCategoryPrefix(c.code), c.prefix);
  EXPECT_EQ(GetCategoryPrefix(9), u"[*]_");
  EXPECT_EQ(GetCategoryPrefix(12), u"[*]_");
  EXPECT_EQ(GetCategoryPrefix(-1), u"[*]_");
  // The part starts at the first start tag and ends with the first end tag after it, so the second
  // "[TYPE]" stays inside and "c[END]" is left off. In the next line no end tag follows the start
  // tag, and the result is empty.
  EXPECT_EQ(ExtractTaggedPart(u"x[TYPE]a[TYPE]b[END]c[END]", u"[TYPE]", u"[END]"), u"[TYPE]a[TYPE]b[END]");
  EXPECT_EQ(ExtractTaggedPart(u"x[END][TYPE]b", u"[TYPE]", u"[END]"), u"");
}

TEST_F(SafetyTemplateNameTest, AnInvalidNameIsSaidWithString2902AndKeepsTheTemplateFolder) {
  SafetyTemplateName name;
  // This sets the sub-template folder, while SetFromFileName sets the template folder. IsValid
  // needs both, and GetPath uses the template folder.
  name.ResetWithFolder(u"sub");
  ASSERT_EQ(name.SetFromFileName(u"[SMBL_PROH]禁止_[T]1_[TYPE]M_[END].lsb", u"first"), 1);
  EXPECT_TRUE(name.IsValid());
  EXPECT_EQ(name.GetPath(), u"first\\[SMBL_PROH]禁止_[T]1_[TYPE]M_[END].lsb");
  // The new folder must not be taken over with a refused name, so "first" still stands below.
  EXPECT_EQ(name.SetFromFileName(u"broken.lsb", u"second"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, SafetyTemplateName::kMsgInvalidFileName);
  EXPECT_EQ(messages[0].text, u"This file name is not a safety-sign template name:\nbroken.lsb");
  EXPECT_EQ(name.GetTemplateFolder(), u"first");

  SafetyTemplateName noSubFolder;
  noSubFolder.ResetWithFolder(u"");
  // The name itself is accepted and returns 1, which leaves the empty sub-template folder as the
  // reason the object is not valid.
  ASSERT_EQ(noSubFolder.SetFromFileName(u"A_[TYPE]M_[END].lsb", u"first"), 1);
  EXPECT_FALSE(noSubFolder.IsValid()) << "a sub-template folder is needed too";
}

TEST_F(SafetyTemplateNameTest, VariantsAreFoundByWildcardInNameOrderWithBracketsLiteral) {
  const std::u16string stem = kStem;
  // Written out of name order: Linux lists a folder in no useful order.
  for (const std::u16string& file : std::initializer_list<std::u16string>{stem + u"[TYPE]S_[MT]1[ST]1_[END]b.lsb", stem + u"[TYPE]S_[MT]1[ST]1_[END]a.lsb",
                                    stem + u"[TYPE]M_[MT]2[ST]1_[END].lsb", stem + u"[TYPE]S_[MT]2[ST]0_[END].txt",
                                    u"[SMBL_PROH]禁止_[S]トラ_[A]横_[P]中_[T]1_[TYPE]S_[MT]2[ST]0_[END].lsb",
                                    // a bracket class would read this as the stem's variant
                                    u"SMBL_PROH禁止_Sトラ_A横_P中_T2_TYPES_MT2ST0_END.lsb"})
    WriteTemplate(file);
  SafetyTemplateName name;
  name.ResetWithFolder(Folder());
  // Parsing fills only the pieces of the name; the folder to search comes from the reset above.
  ASSERT_TRUE(name.ParseFileName(stem + u"[TYPE]M_[MT]2[ST]1_[END].lsb"));
  // The current folder belongs to the whole process. It is compared after a search that finds
  // nothing and after one in a missing folder, so neither may leave it changed.
  const std::filesystem::path before = std::filesystem::current_path();

  EXPECT_EQ(name.GetSubTemplatePath(), Folder() + u"\\" + stem + u"[TYPE]M_[MT]2[ST]1_[END].lsb")
      << "the template is its own sub-template";
  // Two files have one main and one sub line, with the tails "a" and "b". They share the type
  // part, and the path goes to "a", first in name order though written second.
  ASSERT_TRUE(name.SelectSubTemplateVariant(1, 1));
  EXPECT_EQ(name.GetTypePart(), u"[TYPE]S_[MT]1[ST]1_[END]");
  EXPECT_EQ(name.GetSubTemplatePath(), Folder() + u"\\" + stem + u"[TYPE]S_[MT]1[ST]1_[END]a.lsb");
  EXPECT_TRUE(std::filesystem::is_regular_file(plat::ToFileSystemPath(name.GetSubTemplatePath())));
  EXPECT_TRUE(messages.empty());

  EXPECT_FALSE(name.SelectSubTemplateVariant(2, 0)) << "only another stem and another extension have it";
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, u"Failed to find SubTemplate file.");
  EXPECT_EQ(messages[1].text, u"Failed to search file .");
  EXPECT_EQ(name.GetTypePart(), u"[TYPE]S_[MT]1[ST]1_[END]") << "a failed search keeps the type part";
  EXPECT_EQ(std::filesystem::current_path(), before);

  messages.clear();
  // Without a file to name, the path is the folder with its closing backslash, the same form that
  // a failed search gives.
  name.SetSubTemplateFolder(Folder() + u"\\missing");
  EXPECT_EQ(name.GetSubTemplatePath(), Folder() + u"\\missing\\");
  EXPECT_TRUE(messages.empty()) << "a missing folder is not said";
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
