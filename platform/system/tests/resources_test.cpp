/*
 * Checks how resource texts, blocks and files are looked up by kind and id, first in the loaded
 * language and then in English, and how malformed resource text is refused. Most tests load sets
 * from a test data folder named by an environment variable, while the parser test feeds text
 * directly. Two tests replace the process-wide resources, so they keep a copy first and put it
 * back as their last step. The version number read along the way is compared only for equality,
 * since the tests rely on it differing, not on it growing.
 */
#include "platform/system/resources.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace plat {
namespace {

// Points the loader at the test data for the length of one test. The variable belongs to the whole
// process, so it is set before the first Load and removed afterwards, lest a later test read it.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("TAVIK_RESOURCE_DIR", TAVIK_TEST_DATA "/resources", 1); }
  void TearDown() override { ::unsetenv("TAVIK_RESOURCE_DIR"); }
};

TEST_F(ResourcesTest, StringsByIdInTwoLanguagesWithFallback) {
  const Resources japanese = Resources::Load(LanguageCode(1));
  const Resources english = Resources::Load(LanguageCode(2));
  ASSERT_TRUE(japanese.languageLoaded());
  ASSERT_TRUE(english.languageLoaded());
  struct Case {
    std::uint32_t id;
    std::u16string_view japanese, english;
  };
  // Each row gives an id and the text expected from either language. The last id is in neither set
  // and yields an empty text, not a failure.
  const Case cases[] = {
      {34008, u"\u9078\u629E\u3057\u305F\u30D5\u30A1\u30A4\u30EB\u306F\u7DE8\u96C6\u4E2D\u3067\u3059\u3002",
       u"Now editing selected file."},
      {43276, u"\u9078\u629E\u3057\u305F\u8A00\u8A9E\u3092\u9069\u7528\u3067\u304D\u307E\u305B\u3093\u3002\nTavikStudio\u3092\u518D\u30A4\u30F3\u30B9\u30C8\u30FC\u30EB\u3057\u3066\u304F\u3060\u3055\u3044\u3002",
       u"Unable to apply the selected language. \nRe-install the TavikStudio application software."},
      // Ids the Japanese set lacks come from the English one.
      {34086, u"Kel\\TavikStudio", u"Kel\\TavikStudio"},
      {1, u"tab\there \"quoted\"\r\n", u"tab\there \"quoted\"\r\n"},
      {99999, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(japanese.String(c.id), c.japanese);
    EXPECT_EQ(english.String(c.id), c.english);
  }
  // A find result of 0 means the text starts with this prefix; whatever follows it is left
  // unchecked.
  EXPECT_EQ(english.String(128).find(u"TavikStudio\nuntitled\nTavikStudioD\n TavikStudioFILE (*.lpb)\n.lpb\n"), 0u);

  // A language without a set: told, and everything comes from English.
  const Resources french = Resources::Load(LanguageCode(7));
  EXPECT_FALSE(french.languageLoaded());
  EXPECT_EQ(french.String(34008), u"Now editing selected file.");
  EXPECT_FALSE(Resources::Load(LanguageCode(13)).languageLoaded());
}

TEST_F(ResourcesTest, LoadStringCutsToTheBuffer) {
  const Resources english = Resources::Load(u"Eng");
  char16_t buffer[12];
  // Twelve units hold eleven characters and the terminator, so the text is cut after "Failed to r"
  // and the result, 11, leaves the terminator out.
  EXPECT_EQ(english.LoadString(34289, buffer, 12), 11);
  EXPECT_EQ(std::u16string(buffer), u"Failed to r");
  EXPECT_EQ(english.LoadString(57344, buffer, 12), 11);
  EXPECT_EQ(std::u16string(buffer), u"TavikStudio");
  EXPECT_EQ(english.LoadString(4242, buffer, 12), 0);
  // The buffer still held "TavikStudio" from the call before, so this shows that an unknown id
  // writes an empty text instead of leaving old characters behind.
  EXPECT_EQ(buffer[0], u'\0');
  // With no room even for a terminator the result is 0, although the same id gave 11 above.
  EXPECT_EQ(english.LoadString(57344, buffer, 0), 0);
}

TEST_F(ResourcesTest, BlocksAndFilesFallBackToo) {
  const Resources japanese = Resources::Load(u"Jpn");
  const std::string* dialog = japanese.FindBlock("DIALOG", 236);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(*dialog, "  CAPTION \"\xE3\x82\xB0\xE3\x83\xAB\xE3\x83\xBC\xE3\x83\x97\xE8\xA8\xAD\xE5\xAE\x9A\"\n");
  // The loaded set is a temporary that lives until the comparison ends, so the block is used
  // within this expression and no pointer to it is kept.
  EXPECT_EQ(*Resources::Load(u"Eng").FindBlock("DIALOG", 236),
            "  CAPTION \"Group Settings\"\n  SIZE 143 51\n  CHECKBOX 1053 \"Fix Position\" 12 9 54 11\n");
  // The id alone doesn't find a block: 236 exists as a DIALOG, yet asking for it as a MENU gives
  // null.
  EXPECT_FALSE(japanese.FindBlock("MENU", 236));
  const auto bitmap = japanese.LoadFile("BITMAP", 291);
  ASSERT_TRUE(bitmap);
  ASSERT_GE(bitmap->size(), 2u);
  EXPECT_EQ((*bitmap)[0], 'B');
  EXPECT_FALSE(japanese.LoadFile("ICON", 291));
}

TEST_F(ResourcesTest, EveryChangeOfTheProgramsResourcesIsSeenInItsVersion) {
  const Resources before = ProgramResources();
  const std::uint64_t first = ProgramResourcesVersion();
  SetProgramResources(Resources::Load(u"Jpn"));
  const std::uint64_t second = ProgramResourcesVersion();
  EXPECT_NE(second, first);
  EXPECT_EQ(ProgramResourcesVersion(), second) << "a look-up changes nothing";
  // Setting the same resources again is a change too: nothing compares them.
  SetProgramResources(ProgramResources());
  EXPECT_NE(ProgramResourcesVersion(), second);
  SetProgramResources(before);
}

// A module's set answers the look-ups of its own thread while it lives, nested sets the innermost,
// and the program's set is untouched: other threads and the time after see the program's.
TEST_F(ResourcesTest, AModulesSetAnswersOnItsThreadWhileItLives) {
  const Resources before = ProgramResources();
  SetProgramResources(Resources::Load(u"Eng"));
  constexpr std::uint32_t kId = 34008;
  const std::u16string english = u"Now editing selected file.";
  const std::u16string japanese = Resources::Load(u"Jpn").String(kId);
  // If both languages gave the same text, the checks below could not tell which set had answered.
  ASSERT_NE(japanese, english);
  auto elsewhere = [&] {
    std::u16string seen;
    // The join comes before the return, so the new thread has finished writing the text when it is
    // read here.
    std::thread([&] { seen = ProgramResources().String(kId); }).join();
    return seen;
  };
  const std::uint64_t outside = ProgramResourcesVersion();
  {
    const ModuleResources module(Resources::Load(u"Jpn"));
    EXPECT_EQ(ProgramResources().String(kId), japanese);
    EXPECT_EQ(elsewhere(), english);
    const std::uint64_t inside = ProgramResourcesVersion();
    EXPECT_NE(inside, outside) << "a text kept from the program's set would be shown in the module's";
    {
      // The inner set ends with this block, before the outer one, so the look-up after it must
      // fall back to Japanese, not to the program's set.
      const ModuleResources inner(Resources::Load(u"Eng"));
      EXPECT_EQ(ProgramResources().String(kId), english);
    }
    EXPECT_EQ(ProgramResources().String(kId), japanese);
    // Japanese answers again, but under a new version: a text cached while the inner set was alive
    // can't pass for a current one.
    EXPECT_NE(ProgramResourcesVersion(), inside);
  }
  EXPECT_EQ(ProgramResources().String(kId), english);
  EXPECT_NE(ProgramResourcesVersion(), outside);
  SetProgramResources(before);
}

TEST(ResourceSetTest, BadFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"STRING 1 \"bad \\q\"\n", "line 1: unknown escape \\q"},
      {"\nSTRING 1 unquoted\n", "line 2: a quoted text was expected"},
      {"STRING 1 \"in \"side\"\n", "line 1: a quote inside a text is written \\\""},
      {"STRING x \"t\"\n", "line 1: a resource id is a number from 0 to 4294967295"},
      {"STRING 4294967296 \"t\"\n", "line 1: a resource id is a number from 0 to 4294967295"},
      {"string 1 \"t\"\n", "line 1: a line starts with a resource kind such as STRING"},
      {"DIALOG 5\n  body\n", "line 2: DIALOG 5 has no END"},
      {"BITMAP 1 \"../outside.bmp\"\n", "line 1: a resource file is named relative to its folder, inside it"},
      {"BITMAP 1 \"/etc/passwd\"\n", "line 1: a resource file is named relative to its folder, inside it"},
  };
  for (const auto& c : cases) {
    // A fresh set and message for each case keep one refusal from showing up in the next.
    ResourceSet set;
    std::string error;
    EXPECT_FALSE(set.Parse(c.text, "/tmp", &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(FindResourceFolder(u"../Eng").empty());
  EXPECT_TRUE(FindResourceFolder(u"").empty());
}

}  // namespace
}  // namespace plat
