/*
 * Checks how the template list is filled: the user's answers become file name patterns, and each
 * pattern is then run over a folder. Both steps append to the list they are given, so several
 * patterns can be collected one after another into the same rows. The tags in the file names carry
 * the answers, with [P] for the pictogram count and [W], [S] and [R] for the three tag answers. A
 * keyword's tokens can narrow the result further through the [S] tag.
 */
#include "design/wizards/ghs/ghs_template_catalogue.h"

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;
using Patterns = std::vector<std::u16string>;

class GhsTemplateCatalogueTest : public GhsTest {
 protected:
  std::u16string Folder() const { return plat::FromFileSystemPath(dir / "Templates"); }
  void WriteTemplates(std::initializer_list<const char*> names) const {
    for (const char* name : names) WriteFile(std::filesystem::path("Templates") / name);
  }
};

TEST_F(GhsTemplateCatalogueTest, PatternsAskForTheChosenCountOrMoreWithTheTagAnswers) {
  // The entry already in the list must survive, because the patterns are appended.
  Patterns patterns{u"kept"};
  // A count of 7 gives one pattern each for 7, 8 and 9. Yes becomes 1, none becomes 0 and all
  // becomes a star.
  BuildSearchPatterns(7, kGhsTagYes, kGhsTagAll, kGhsTagNone, &patterns);
  EXPECT_EQ(patterns, (Patterns{u"kept", u"*[GHS]*_[P]7_[W]1_[S]*_[R]0_*.lgb", u"*[GHS]*_[P]8_[W]1_[S]*_[R]0_*.lgb",
                                u"*[GHS]*_[P]9_[W]1_[S]*_[R]0_*.lgb"}));

  struct Case {
    int count, signal, supplier, identifier;
    std::size_t patterns;
    const char16_t* first;
  };
  // Counts 0 to 9 give 10 - count patterns, so 0 gives ten and 9 gives one. A count outside that
  // range gives a single pattern without the [P] part.
  const Case cases[] = {
      {0, kGhsTagAll, kGhsTagAll, kGhsTagAll, 10, u"*[GHS]*_[P]0_[W]*_[S]*_[R]*_*.lgb"},
      {9, kGhsTagNone, kGhsTagYes, kGhsTagAll, 1, u"*[GHS]*_[P]9_[W]0_[S]1_[R]*_*.lgb"},
      {-1, kGhsTagAll, kGhsTagNone, kGhsTagYes, 1, u"*[GHS]*_[W]*_[S]0_[R]1_*.lgb"},  // no count chosen
      {10, kGhsTagAll, kGhsTagAll, kGhsTagAll, 1, u"*[GHS]*_[W]*_[S]*_[R]*_*.lgb"},
      {3, 3, -1, kGhsTagYes, 7, u"*[GHS]*_[P]3_[R]1_*.lgb"},  // unknown answers add nothing
  };
  for (const Case& c : cases) {
    Patterns built;
    BuildSearchPatterns(c.count, c.signal, c.supplier, c.identifier, &built);
    // This is an ASSERT because front() and back() below need at least one pattern.
    ASSERT_EQ(built.size(), c.patterns) << c.count;
    EXPECT_EQ(built.front(), c.first) << c.count;
    if (c.count >= 0 && c.count <= 9) {
      EXPECT_NE(built.back().find(u"[P]9_"), std::u16string::npos) << "up to nine pictograms";
    }
  }
}

TEST_F(GhsTemplateCatalogueTest, TheScanListsMatchingFilesInNameOrderAfterTheRowsItFinds) {
  // Z is written before A, so the order of the rows cannot come from the order of writing.
  WriteTemplates({"Z[GHS]Big_[P]4_[W]1_[S]1_[R]0_[END]A.lgb", "A[GHS]Small_[P]4_[W]1_[S]0_[R]0_[END].lgb",
                  "M[GHS]Mid_[P]4_[W]0_[S]1_[R]0_[END]B.lgb",  // no signal word
                  "B[GHS]Many_[P]14_[W]1_[S]1_[R]0_[END].lgb",  // a two-digit count matches no pattern
                  "C[GHS]Other_[P]4_[W]1_[S]1_[R]0_[END].lsb"});
  // A folder whose name fits the pattern must not be listed as a template.
  std::filesystem::create_directories(dir / "Templates" / "D[GHS]Dir_[P]4_[W]1_[S]1_[R]0_[END].lgb");
  // One row is already present, so the new rows are numbered from 1 and placed after it.
  std::vector<GhsTemplateRow> rows{{u"0", u"earlier.lgb", u"x"}};
  Patterns patterns;
  BuildSearchPatterns(4, kGhsTagYes, kGhsTagAll, kGhsTagAll, &patterns);
  int found = 0;
  // Six patterns, for counts 4 to 9, add to the same rows. The -2 with an empty token text means
  // that no keyword limits the scan.
  for (const std::u16string& pattern : patterns) found += ScanTemplateFolder(Folder(), pattern, u"", -2, &rows);
  EXPECT_EQ(found, 2);
  const std::u16string folder = Folder();
  EXPECT_EQ(rows, (std::vector<GhsTemplateRow>{{u"0", u"earlier.lgb", u"x"},
                                               {u"1", u"A[GHS]Small_[P]4_[W]1_[S]0_[R]0_[END].lgb", folder},
                                               {u"2", u"Z[GHS]Big_[P]4_[W]1_[S]1_[R]0_[END]A.lgb", folder}}));
  EXPECT_TRUE(std::filesystem::is_regular_file(plat::ToFileSystemPath(rows[2].m_dir + u"\\" + rows[2].m_file)));

  std::vector<GhsTemplateRow> none;
  // A token count of 0 gives no rows, although Z has a 1 in its [S] tag and would fit the token.
  // It differs from -2, which skips the keyword test.
  EXPECT_EQ(ScanTemplateFolder(Folder(), patterns[0], u"1,", 0, &none), 0) << "a keyword that was not found";
  EXPECT_EQ(ScanTemplateFolder(Folder() + u"\\missing", patterns[0], u"", -2, &none), 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(GhsTemplateCatalogueTest, AKeywordsTokensKeepOnlyTheNamesWithOneInTheirSTag) {
  WriteTemplates({"[GHS]a_[P]1_[W]1_[S]1_[R]0_[END].lgb", "[GHS]b_[P]1_[W]1_[S]0_[R]0_[END].lgb"});
  struct Case {
    const char16_t* tokens;
    int count;
    std::vector<std::u16string> files;
  };
  // Each token ends with a comma, and one match is enough. With x and 0, a count of 2 reaches the
  // 0 and finds the second file, while a count of 1 stops at x. A count above the number of tokens
  // does no harm.
  const Case cases[] = {
      {u"1,", 1, {u"[GHS]a_[P]1_[W]1_[S]1_[R]0_[END].lgb"}},
      {u"x,0,", 2, {u"[GHS]b_[P]1_[W]1_[S]0_[R]0_[END].lgb"}},
      {u"x,0,", 1, {}},  // only the first `count` tokens
      {u"0,1,", 5, {u"[GHS]a_[P]1_[W]1_[S]1_[R]0_[END].lgb", u"[GHS]b_[P]1_[W]1_[S]0_[R]0_[END].lgb"}},
      {u"", 3, {}},
  };
  for (const Case& c : cases) {
    std::vector<GhsTemplateRow> rows;
    EXPECT_EQ(ScanTemplateFolder(Folder(), u"*[GHS]*_[P]1_*.lgb", c.tokens, c.count, &rows), int(c.files.size()));
    std::vector<std::u16string> files;
    for (const GhsTemplateRow& row : rows) files.push_back(row.m_file);
    EXPECT_EQ(files, c.files) << plat::ToUtf8(c.tokens) << " " << c.count;
  }
}

}  // namespace
