/*
 * Writes small Keyword.csv files into a test folder and checks what ReadKeywordFile makes of them:
 * the count it returns, the tokens it hands out and the messages it raises. A row holds a keyword
 * field, a count and then tokens; the first row whose keyword field contains the word wins. The
 * count and token text are then fed to PassesKeywordTokenFilter, so the two functions must agree
 * on their format. Failures are told apart by negative results and by whether a message was shown.
 */
#include "design/wizards/ghs/keyword_list.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

using ghs_test::GhsTest;

class KeywordListTest : public GhsTest {
 protected:
  std::u16string Folder() const { return plat::FromFileSystemPath(dir / "data"); }
  int Read(std::u16string_view keyword, std::u16string* tokens, int codePage = plat::kCodePageWestern) {
    return ReadKeywordFile(Folder(), keyword, codePage, tokens);
  }
};

TEST_F(KeywordListTest, TheFirstLineWhoseKeywordsContainTheWordGivesItsCountAndTokens) {
  // The literals join into one file, and the order of the rows matters: 'liquid' occurs in the
  // first and the fourth, and the first must answer.
  WriteFile("data/Keyword.csv",
            "flammable liquid,2,fire,flame\r\n"
            "\r\n"
            "toxic gas,1,skull\n"            // a line ended by LF alone
            "liquid nitrogen,1,cold\r\n"     // 'liquid' matched the first line already
            "noisy,many,horn\r\n"            // a count without digits
            "corrosive,3,acid\r\n"           // more tokens counted than given
            "short,1\r\n"                    // no tokens at all
            "fal,-1,tok\r\n"                 // counts below zero, which are no results of their own
            "neg,-2,tok\r\n"
            "oxidiser,2,ring,circle");       // the last line has no line break
  struct Case {
    const char16_t* keyword;
    int count;
    const char16_t* tokens;
  };
  // Each token comes back with a comma behind it, the last one included. A count that is negative
  // or not a number becomes 0, but the row's tokens are still returned.
  const Case cases[] = {
      {u"flammable", 2, u"fire,flame,"},
      {u"liquid", 2, u"fire,flame,"},
      {u"toxic", 1, u"skull,"},
      {u"nitrogen", 1, u"cold,"},
      {u"noisy", 0, u"horn,"},
      {u"corrosive", 3, u"acid,"},
      {u"short", 1, u""},
      {u"fal", 0, u"tok,"},
      {u"neg", 0, u"tok,"},
      {u"oxidiser", 2, u"ring,circle,"},
      {u"Flammable", 0, u""},  // case counts
      {u"fire", 0, u""},       // only the keyword field is searched
      {u"absent", 0, u""},
  };
  for (const Case& c : cases) {
    // Once the file is searched, a word that is not found must empty the text; the results below
    // zero in the later tests leave it as it was.
    std::u16string tokens = u"stale";
    EXPECT_EQ(Read(c.keyword, &tokens), c.count) << plat::ToUtf8(c.keyword);
    EXPECT_EQ(tokens, c.tokens) << plat::ToUtf8(c.keyword);
  }
  // Every token of a line counts, the last line's too, however the lines end.
  std::u16string tokens;
  for (const char16_t* keyword : {u"toxic", u"oxidiser"}) {
    const int count = Read(keyword, &tokens);
    // Searching from size - 2 steps over the closing comma: 'ring,circle,' gives 'circle,'. With a
    // single token rfind finds nothing, and npos + 1 wraps to 0, which takes the whole text.
    const std::u16string last = tokens.substr(tokens.rfind(u',', tokens.size() - 2) + 1, std::u16string::npos);
    const std::u16string word = last.substr(0, last.size() - 1);
    // The file name carries only the row's last token, so it passes only if that token was read
    // whole, without a line break stuck to it.
    EXPECT_TRUE(PassesKeywordTokenFilter(u"x_[S]" + word + u"_[END].lsb", tokens, count)) << plat::ToUtf8(keyword);
  }
  // The count promises three tokens and the text holds one; the two absent ones must not match the
  // empty [S] part.
  EXPECT_FALSE(PassesKeywordTokenFilter(u"x_[S]_[END].lsb", u"acid,", 3)) << "missing tokens test nothing";
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeywordListTest, AnEmptyKeywordAMissingOutTextAndAMissingFileAreTheirOwnResults) {
  WriteFile("data/Keyword.csv", "a,1,b\r\n");
  std::u16string tokens = u"kept";
  EXPECT_EQ(Read(u"", &tokens), -2);
  EXPECT_EQ(tokens, u"kept");
  // A null out text shares -1 with a file that cannot be opened, but raises no message.
  EXPECT_EQ(Read(u"a", nullptr), -1);
  EXPECT_TRUE(messages.empty());
  std::filesystem::remove(dir / "data" / "Keyword.csv");
  EXPECT_EQ(Read(u"a", &tokens), -1);
  ASSERT_EQ(messages.size(), 1u);
  // The text is compared letter for letter, spelling included, and the separator is a backslash
  // whatever the host's file system uses.
  EXPECT_EQ(messages[0].text, u"Failed to Open Keywoard File.:\n" + Folder() + u"\\Keyword.csv");
}

TEST_F(KeywordListTest, AFolderOrAPipeAtTheNameIsSaidLikeAMissingFileAndNotWaitedOn) {
  const std::filesystem::path file = dir / "data" / "Keyword.csv";
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    std::filesystem::create_directories(dir / "data");
    // Clears what the previous turn left at the name; mkfifo fails if anything already exists
    // there.
    std::filesystem::remove_all(file);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened the name would hang the test.
    if (pipe) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else std::filesystem::create_directory(file);
    messages.clear();
    std::u16string tokens = u"kept";
    EXPECT_EQ(Read(u"a", &tokens), -1);
    EXPECT_EQ(tokens, u"kept");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Failed to Open Keywoard File.:\n" + Folder() + u"\\Keyword.csv");
  }
  std::filesystem::remove_all(file);
}

TEST_F(KeywordListTest, LinesAreReadInTheGivenCodePage) {
  // Written by iconv, not by this program's own encoder.
  std::filesystem::create_directories(dir / "data");
  // The doubled backslashes leave \r\n for the shell's printf to turn into a line break, while the
  // hex escapes are already UTF-8 bytes when the command runs.
  const std::string command = "printf '\xe5\xbc\x95\xe7\x81\xab\xe6\x80\xa7,1,\xe7\x82\x8e\\r\\n' | iconv -f UTF-8 -t CP932 > '" +
                              (dir / "data" / "Keyword.csv").string() + "'";
  // A pipeline's status is that of its last command, so a missing or failing iconv stops the test
  // here instead of showing up as a wrong keyword.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::u16string tokens;
  // The word is the first two of the field's three characters, so matching inside the field is
  // checked on decoded text.
  EXPECT_EQ(Read(u"\u5f15\u706b", &tokens, plat::kCodePageJapanese), 1);
  EXPECT_EQ(tokens, u"\u708e,");

  WriteFile("data/Keyword.csv", "caf\xe9,1,cr\xe8me\r\n");  // CP1252
  EXPECT_EQ(Read(u"caf\u00e9", &tokens), 1);
  EXPECT_EQ(tokens, u"cr\u00e8me,");
}

}  // namespace
