// The shipped templates, keyword list and preview backgrounds as the wizard reads them: through
// the template-name grammar, the keyword token filter, the template thumbnail reader and the
// program's BMP reader.

#include <fstream>
#include <iterator>
#include <set>

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/text/draw_text.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "design/wizards/ghs/keyword_list.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "design/wizards/signs/safety/safety_sign_state.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/base/wildcard.h"
#include "platform/imaging/picture_file.h"

namespace {

namespace fs = std::filesystem;
using ghs_test::GhsTest;

// The last character of the module folder, its closing separator, is cut off before a backslash is
// added, so that folder must not be empty: pop_back on an empty string is undefined. The path
// keeps its backslashes, so the tests convert it with ToFileSystemPath before they open a file
// themselves.
std::u16string DataFolder() {
  std::u16string folder = CTavikApp::GetModuleFolder();
  folder.pop_back();
  return folder + u"\\RirezIvad";
}

class SafetyShippedDataTest : public GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    RegisterCutFrameTraits();
    RegisterPictTraits();
    RegisterToraTraits();
    RegisterTextObjectTraits();
    // Passed to ReadKeywordFile as the code page of the keyword list.
    theApp().m_ansiCodePage = 1252;
  }
  // A failed search counts as no match and gives an empty list. A loop over that would pass
  // without checking anything, which is why the tests also demand a minimum count.
  static std::vector<std::u16string> Listed(std::u16string_view pattern) {
    return plat::FindMatchingFiles(plat::ToFileSystemPath(DataFolder() + u"\\Templates"), pattern).value_or(std::vector<std::u16string>{});
  }
};

TEST_F(SafetyShippedDataTest, EveryCategoryListsSeveralSymbolsInBothArrangementsAllPositionsAndLineCounts) {
  for (int code = 0; code <= 4; ++code) {
    const std::u16string prefix(GetCategoryPrefix(code));
    std::set<std::u16string> symbols;
    // The brackets are literal parts of the file names, and only the asterisks stand for free
    // text.
    for (const std::u16string& name : Listed(prefix + u"[S]*_[TYPE]M_*[END]*.lsb")) {
      SafetyTemplateName parsed;
      ASSERT_TRUE(parsed.ParseFileName(name)) << plat::ToUtf8(name);
      EXPECT_EQ(CategoryCodeOfName(name), code);
      // Skips the three characters of the tag, then reads up to the next underscore:
      // "[S]smoking_[A]" gives "smoking". The second search starts at s because the category
      // prefix has an underscore of its own.
      const std::size_t s = name.find(u"[S]") + 3;
      const std::u16string word = name.substr(s, name.find(u'_', s) - s);
      for (char16_t c : word) EXPECT_LT(c, 0x80) << "the keyword list can name only ASCII words: " << plat::ToUtf8(name);
      symbols.insert(word);
    }
    EXPECT_GE(symbols.size(), 3u) << "category " << code;
    for (const std::u16string& word : symbols)
      for (const char16_t* arrangement : {u"縦", u"横"})
        for (const char16_t* position : {u"上(左)", u"中", u"下(右)"})
          for (int lines = 0; lines <= 2; ++lines) {
            // One symbol gives 2 arrangements x 3 positions x 3 line counts = 18 patterns. Exactly
            // one match is wanted for each, so a gap and a duplicate both fail.
            const std::u16string pattern = prefix + u"[S]" + word + u"_[A]" + arrangement + u"_[P]" + position +
                                           plat::Format(u"_[T]%d_[TYPE]M_*.lsb", lines);
            EXPECT_EQ(Listed(pattern).size(), 1u) << plat::ToUtf8(pattern);
          }
  }
}

TEST_F(SafetyShippedDataTest, TheWizardFindsEveryVariantItsTextLinesAskFor) {
  struct Enabled {
    int lines, main2, sub2;
    const char16_t* counts;
  };
  // With one text line or more the main count is 1 + main2, and with two the sub count is 1 +
  // sub2. So {2, 1, 0} asks for two main lines and one sub line, [MT]2[ST]1.
  const Enabled cases[] = {{0, 0, 0, u"[MT]0[ST]0_"}, {1, 0, 0, u"[MT]1[ST]0_"}, {1, 1, 0, u"[MT]2[ST]0_"},
                           {2, 0, 0, u"[MT]1[ST]1_"}, {2, 1, 0, u"[MT]2[ST]1_"}, {2, 0, 1, u"[MT]1[ST]2_"},
                           {2, 1, 1, u"[MT]2[ST]2_"}};
  const std::u16string folder = DataFolder() + u"\\Templates";
  int checked = 0;
  for (const std::u16string& name : Listed(u"[SMBL_*[TYPE]M_*.lsb")) {
    for (const Enabled& e : cases) {
      SafetySignState state;
      ASSERT_TRUE(state.SelectLayoutGroup(name, folder));
      // A template is tried only with the cases of its own line count: one case for 0 lines, two
      // for 1 and four for 2.
      if (state.m_templateName.GetTextLineCount() != e.lines) continue;
      state.m_items[1].m_enabled = e.main2;
      state.m_items[3].m_enabled = e.sub2;
      // The switches above are plain fields, so the template name learns of them in this call. Its
      // type part is therefore looked at afterwards.
      const std::u16string path = state.GetSubTemplatePath();
      ASSERT_NE(state.m_templateName.GetTypePart().find(e.counts), std::u16string::npos) << plat::ToUtf8(name);
      ASSERT_TRUE(fs::is_regular_file(plat::ToFileSystemPath(path))) << plat::ToUtf8(path);
      ++checked;
    }
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_GT(checked, 300);
}

TEST_F(SafetyShippedDataTest, TemplatesReadAsThumbnailsWithTheirOutlineFirstAndTaggedTexts) {
  const std::u16string folder = DataFolder() + u"\\Templates";
  const std::vector<std::u16string> names = Listed(u"*.lsb");
  ASSERT_GT(names.size(), 400u);
  for (const std::u16string& name : names) {
    CTavikDoc doc;
    CTavikDoc::ObjectList objects;
    COLORREF sheet = 0;
    ASSERT_EQ(ReadTemplateObjects(&doc, plat::ToFileSystemPath(folder + u"\\" + name), &sheet, &objects), 1)
        << plat::ToUtf8(name) << ": version 2000 or later";
    ASSERT_FALSE(objects.empty());
    // The outline has to be the front object, so a template saved with its objects in another
    // order fails here.
    const auto* outline = dynamic_cast<const CDrawRect*>(objects.front().get());
    ASSERT_NE(outline, nullptr) << plat::ToUtf8(name);
    EXPECT_EQ(outline->m_nShapeKind, CDrawRect::kRoundRect);
    // Holds the tags of the text objects alone. As a set it drops repeats, so comparing it with a
    // single tag below proves that no text carries a different one.
    std::set<int> elements;
    int stripes = 0;
    for (const auto& o : objects) {
      if (dynamic_cast<const CDrawText*>(o.get())) elements.insert(o->m_nExtra);
      if (dynamic_cast<const CDrawTora*>(o.get())) ++stripes;
    }
    if (WizardPathOfName(name) == 1) {
      EXPECT_EQ(stripes, 1) << plat::ToUtf8(name);
      EXPECT_EQ(elements, std::set<int>{kSafetyMarkingElement}) << plat::ToUtf8(name);
    } else {
      EXPECT_TRUE(elements.count(kSafetyHeader) && elements.count(kSafetyFooter)) << plat::ToUtf8(name);
      EXPECT_EQ(stripes, 0);
    }
    DeleteObjectList(&objects);
  }
  // Codes 0 to 4 are the symbol categories and 5 to 8 the markings, which ship one template each,
  // with one main line and no sub line.
  for (int code = 5; code <= 8; ++code)
    EXPECT_EQ(Listed(std::u16string(GetCategoryPrefix(code)) + u"[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb").size(), 1u)
        << "marking " << code;
}

TEST_F(SafetyShippedDataTest, KeywordsLeadToShippedSymbols) {
  struct Case {
    const char16_t* keyword;
    int category;  // a category that has a symbol for it
  };
  for (const Case& c : {Case{u"Smoking", 0}, Case{u"Fire", 4}, Case{u"Helmet", 1}, Case{u"Electric", 2},
                        Case{u"First aid", 3}, Case{u"Emergency", 3}}) {
    std::u16string tokens;
    const int count = ReadKeywordFile(DataFolder(), c.keyword, theApp().m_ansiCodePage, &tokens);
    ASSERT_GT(count, 0) << plat::ToUtf8(c.keyword);
    int found = 0;
    // The category prefix narrows the names first, then the keyword's tokens filter them. One hit
    // is enough, since a keyword need not fit all symbols of its category.
    for (const std::u16string& name : Listed(std::u16string(GetCategoryPrefix(c.category)) + u"*[TYPE]M_*.lsb"))
      found += PassesKeywordTokenFilter(name, tokens, count);
    EXPECT_GT(found, 0) << plat::ToUtf8(c.keyword);
  }
}

TEST_F(SafetyShippedDataTest, TheEightPreviewBackgroundsAreBmpPictures) {
  for (int i = 1; i <= 8; ++i) {
    const fs::path path = plat::ToFileSystemPath(DataFolder() + plat::Format(u"\\BackImage\\backimage_%02d.bmp", i));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. A file that
    // cannot be opened reads as no bytes and stops here, before bytes[0] and bytes[1] are indexed.
    ASSERT_GE(bytes.size(), 54u) << path;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    const auto picture = plat::DecodeBmpFile(bytes);
    ASSERT_TRUE(picture) << path;
  }
}

}  // namespace
