// The board model lists: the line format as written and read back, its escapes, sizes in whole
// millimetres, unnamed captions, split frames, long and malformed lines, code page 932 against
// iconv, and the user list rewritten in place.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "design/wizards/signs/board/board_model_list.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"

namespace {

namespace fs = std::filesystem;

class BoardModelListTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("board_lists_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    user_ = folder_ / kUserBoardModelListFile;
  }
  void TearDown() override { fs::remove_all(folder_); }
  void WriteFile(const fs::path& file, const std::u16string& text) {
    std::ofstream(file, std::ios::binary) << plat::EncodeCodePage(text, kBoardListCodePage).bytes;
  }

  static BoardWizardTextItem Frame(int height, std::u16string caption, std::u16string text) {
    BoardWizardTextItem f;
    f.height = height;
    f.width = 3000;
    f.caption = std::move(caption);
    f.text = std::move(text);
    return f;
  }
  static BoardLayout Board(std::vector<BoardWizardTextItem> frames) {
    BoardLayout b = BoardLayout::Default(u"IPAゴシック");
    b.frames = std::move(frames);
    b.frameCount = int(b.frames.size());
    return b;
  }

  fs::path folder_, user_;
};


TEST_F(BoardModelListTest, PlainLinesAreWrittenAsTheFormatGivesThem) {
  BoardLayout b = Board({Frame(400, u"工事名", u"駅前,再開発\r\n第2期"), Frame(405, u"", u""), Frame(400, u"", u"")});
  b.width = 4505;
  b.height = 3000;
  b.contentRow = 2;
  EXPECT_EQ(FormatBoardLine(b, u"現場A"),
            u"現場A,300,450,0,3,2,400,IPAゴシック,0,0"
            u",{40,工事名,300,\"駅前\t再開発¶第2期\",0,0,,0,\"\",0,0,0}"
            u",{40,項目1,300,\"\",0,0,,0,\"\",0,0,0}"
            u",{40,項目2,300,\"\",0,0,,0,\"\",0,0,0}");
  const auto back = ParseBoardLine(FormatBoardLine(b, u"現場A"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, u"現場A");
  // Whole millimetres: 4505 comes back as 4500.
  EXPECT_EQ(back->width, 4500);
  EXPECT_EQ(back->frames[0].text, u"駅前,再開発\r\n第2期");
  EXPECT_EQ(back->frames[1].caption, u"項目1");
  EXPECT_EQ(back->frames[1].height, 400);
}

TEST_F(BoardModelListTest, EveryTextComesBackAsTyped) {
  // What the plain form cannot carry: a typed tab, "¶", quotes, lone line ends, commas in
  // captions and the face, the escape character itself.
  const std::u16string awkward = u"tab\there ¶ \"q\" end\"\rCR\nLF\x01" u"x";
  BoardLayout b = Board({Frame(400, u"A,B\r\nC", awkward), Frame(400, u"\"quoted\"", u"\",")});
  b.fontFace = u"Face, Bold";
  b.frames[0].secondCaption = u"右,側";
  b.frames[0].secondText = awkward;
  const auto back = ParseBoardLine(FormatBoardLine(b, u"名前,1"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, u"名前,1");
  EXPECT_EQ(back->fontFace, u"Face, Bold");
  EXPECT_EQ(back->frames[0].caption, u"A,B\r\nC");
  EXPECT_EQ(back->frames[0].text, awkward);
  EXPECT_EQ(back->frames[0].secondCaption, u"右,側");
  EXPECT_EQ(back->frames[0].secondText, awkward);
  EXPECT_EQ(back->frames[1].caption, u"\"quoted\"");
  EXPECT_EQ(back->frames[1].text, u"\",");
  EXPECT_EQ(BoardLineName(FormatBoardLine(b, u"名前,1")), u"名前,1");
}

TEST_F(BoardModelListTest, SplitFrameAndItsRightHalfAreOneGroup) {
  BoardWizardTextItem left = Frame(400, u"発注者", u"市");
  left.split = 1;
  left.secondCaption = u"施工者";
  left.secondText = u"組";
  left.secondWidth = 1500;
  BoardWizardTextItem right;
  right.noPrint = 1;
  right.peelOff = 1;
  const BoardLayout b = Board({Frame(400, u"工事名", u""), left, right});
  const std::u16string line = FormatBoardLine(b, u"分割");
  // Two groups for three working frames; the right half's flags in the group's last fields.
  EXPECT_EQ(line.substr(0, 34), u"分割,300,450,0,2,3,400,IPAゴシック,0,0,{");
  EXPECT_NE(line.find(u",{40,発注者,300,\"市\",0,0,施工者,150,\"組\",1,1,1}"), std::u16string::npos);
  const auto back = ParseBoardLine(line);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->frames.size(), 2u);
  EXPECT_EQ(back->frameCount, 2);
  EXPECT_EQ(back->frames[1].split, 1);
  EXPECT_EQ(back->frames[1].secondNoPrint, 1);
  EXPECT_EQ(back->frames[1].secondPeelOff, 1);
  EXPECT_EQ(back->frames[1].secondWidth, 1500);
}

TEST_F(BoardModelListTest, MalformedLinesAreSkippedAndReported) {
  const std::u16string good = FormatBoardLine(Board({Frame(400, u"工事名", u"")}), u"良い");
  for (const std::u16string bad : {std::u16string(u"名前だけ"), std::u16string(u"a,1,2,0,1,1,400,F,0,0,{40,c,300,\"x"),
                                   std::u16string(u"a,1,2,0,2,1,400,F,0,0,{40,c,300,\"\",0,0,,0,\"\",0,0,0}"),
                                   std::u16string(u"a,1,2,0,1,1,400,F\x01z,0,0,{40,c,300,\"\",0,0,,0,\"\",0,0,0}")}) {
    SCOPED_TRACE(std::string(bad.begin(), bad.end()));
    EXPECT_FALSE(ParseBoardLine(bad));
  }
  WriteFile(user_, u"broken line\r\n" + good + u"\r\n" + good.substr(0, 30) + u"\n" + good + u"\n");
  const auto lists = LoadBoardModelLists(folder_ / "nowhere", user_);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->boards.size(), 2u);
  EXPECT_EQ(lists->userCount, 4);
  EXPECT_EQ(lists->userLineOf, (std::vector<int>{1, 3}));
  ASSERT_EQ(lists->skipped.size(), 2u);
  EXPECT_EQ(lists->skipped[0].line, 1);
  EXPECT_EQ(lists->skipped[1].line, 3);
}

TEST_F(BoardModelListTest, LongLinesStayOneBoardAndRewritesHitTheirLine) {
  // A text far past any line buffer: one board, and the boards after it keep their lines.
  const std::u16string longText(40000, u'長');
  WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"")}), u"三");
  WriteUserBoard(user_, -1, Board({Frame(400, u"c", longText)}), u"二");
  WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"")}), u"一");
  auto lists = LoadBoardModelLists(folder_ / "nowhere", user_);
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->boards.size(), 3u);
  EXPECT_EQ(lists->boards[1].frames[0].text, longText);
  EXPECT_EQ(FindUserBoardLine(user_, u"三"), 2);
  EXPECT_EQ(FindUserBoardLine(user_, u"四"), -1);

  // Overwrite in place; the others keep their order.
  EXPECT_TRUE(WriteUserBoard(user_, 2, Board({Frame(500, u"新", u"")}), u"三"));
  lists = LoadBoardModelLists(folder_ / "nowhere", user_);
  EXPECT_EQ(lists->boards[2].frames[0].caption, u"新");
  EXPECT_EQ(lists->boards[0].name, u"一");
  EXPECT_EQ(lists->boards[1].name, u"二");
  EXPECT_TRUE(DeleteUserBoardLine(user_, 1));
  EXPECT_EQ(ReadBoardListLines(user_).size(), 2u);
  EXPECT_EQ(FindUserBoardLine(user_, u"三"), 1);
  EXPECT_FALSE(DeleteUserBoardLine(user_, 5));
  EXPECT_EQ(fs::status(user_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A character code page 932 lacks is not saved as '?'.
  EXPECT_FALSE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"\U0001F600")}), u"絵"));
  EXPECT_EQ(ReadBoardListLines(user_).size(), 2u);
}

TEST_F(BoardModelListTest, ShippedListIsCodePage932AndReadsBackExactly) {
  const fs::path shipped = plat::ProgramFolder() / kBoardModelListFile;
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  // iconv's own reading of the file against ours.
  FILE* out = ::popen(("iconv -f CP932 -t UTF-16LE '" + shipped.string() + "'").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string utf16;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) utf16.append(buffer, n);
  ASSERT_EQ(::pclose(out), 0);
  std::u16string viaIconv(utf16.size() / 2, u'\0');
  std::memcpy(viaIconv.data(), utf16.data(), viaIconv.size() * 2);
  std::u16string ours;
  for (const auto& line : ReadBoardListLines(shipped)) ours += line + u"\r\n";
  EXPECT_EQ(ours, viaIconv);

  const auto lists = LoadBoardModelLists(plat::ProgramFolder(), folder_ / "none.txt");
  ASSERT_TRUE(lists);
  EXPECT_GE(lists->boards.size(), 5u);
  EXPECT_TRUE(lists->skipped.empty());
  EXPECT_EQ(lists->userCount, 0);
  const auto lines = ReadBoardListLines(shipped);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const BoardLayout& b = lists->boards[i];
    EXPECT_EQ(FormatBoardLine(b, b.name), lines[i]) << "line " << i + 1;
    EXPECT_GE(b.contentRow, 1);
    EXPECT_LE(b.contentRow, b.frameCount);
  }
}

}  // namespace
