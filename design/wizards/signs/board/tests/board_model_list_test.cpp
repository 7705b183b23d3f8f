// The board model lists: the line format as written and read back, its escapes, sizes in whole
// millimetres, unnamed captions, split frames, long and malformed lines, code page 932 against
// iconv, and the user list rewritten in place.

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include "design/wizards/signs/board/board_model_list.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/tests/watchdog.h"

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

TEST_F(BoardModelListTest, QuotesLeftSingleByOtherWritersReadBack) {
  // Another writer puts a text between quotes as it stands; the text runs to the quote before the
  // next comma, two quotes in it become one.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a\"b", u"a\"b"},         {u"\"", u"\""},         {u"\"start", u"\"start"},
      {u"end\"", u"end\""},       {u"say \"hi\"", u"say \"hi\""}, {u"two\"\"one", u"two\"one"},
      {u"x\"\ty", u"x\",y"},
  };
  for (const auto& [written, text] : cases) {
    const std::u16string line = u"a,30,45,0,1,1,400,F,0,0,{40,c,300,\"" + written + u"\",0,0,,0,\"" + written +
                                u"\",0,0,0}";
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const auto board = ParseBoardLine(line);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->frames[0].text, text);
    EXPECT_EQ(board->frames[0].secondText, text);
  }
  // Such a board stays in the list, and what this writer makes of it reads back the same.
  WriteFile(user_, u"a,30,45,0,1,1,400,F,0,0,{40,c,300,\"a\"b\",0,0,,0,\"\",0,0,0}\r\n");
  const auto lists = LoadBoardModelLists(folder_ / "nowhere", user_);
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->boards.size(), 1u);
  EXPECT_TRUE(lists->skipped.empty());
  const auto again = ParseBoardLine(FormatBoardLine(lists->boards[0], u"a"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->frames[0].text, u"a\"b");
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
  for (const std::u16string& bad : {std::u16string(u"名前だけ"), std::u16string(u"a,1,2,0,1,1,400,F,0,0,{40,c,300,\"x"),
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
  EXPECT_TRUE(DeleteUserBoardLine(user_, 1, u"二"));
  EXPECT_EQ(ReadBoardListLines(user_).size(), 2u);
  EXPECT_EQ(FindUserBoardLine(user_, u"三"), 1);
  // The line read before may have moved (another writer): the board chosen goes, never its
  // neighbour; one already gone leaves every other.
  EXPECT_TRUE(DeleteUserBoardLine(user_, 0, u"三"));
  EXPECT_EQ(ReadBoardListLines(user_).size(), 1u);
  EXPECT_EQ(FindUserBoardLine(user_, u"一"), 0);
  EXPECT_TRUE(DeleteUserBoardLine(user_, 5, u"四"));
  EXPECT_TRUE(DeleteUserBoardLine(user_, 0, u"四"));
  EXPECT_EQ(FindUserBoardLine(user_, u"一"), 0);
  ASSERT_TRUE(WriteUserBoard(user_, -1, Board({Frame(500, u"新", u"")}), u"三"));
  EXPECT_EQ(fs::status(user_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A character code page 932 lacks is not saved as '?'.
  EXPECT_FALSE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"\U0001F600")}), u"絵"));
  EXPECT_EQ(ReadBoardListLines(user_).size(), 2u);
}

TEST_F(BoardModelListTest, AListThatIsNoFileIsSaidAndLeftAsItIs) {
  // A shipped list beside it, so that the load yields boards all the same.
  ASSERT_TRUE(WriteUserBoard(folder_ / kBoardModelListFile, -1, Board({Frame(400, u"c", u"")}), u"出荷"));
  fs::create_directory(user_);
  std::vector<BoardListReadError> unreadable;
  auto lists = LoadBoardModelLists(folder_, user_, &unreadable);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->boards.size(), 1u);
  EXPECT_EQ(lists->userCount, 0);
  ASSERT_EQ(unreadable.size(), 1u);
  EXPECT_EQ(unreadable[0].file, user_);
  EXPECT_EQ(unreadable[0].error, std::errc::is_a_directory);
  EXPECT_FALSE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"")}), u"新"));
  EXPECT_TRUE(fs::is_directory(user_));
  // A pipe nobody writes to is refused at once, not waited on.
  fs::remove(user_);
  ASSERT_EQ(::mkfifo(user_.c_str(), 0600), 0);
  unreadable.clear();
  EXPECT_TRUE(plat::testing::ReturnsWithoutWaiting(
      "a load beside a pipe nobody writes to", [&] { lists = LoadBoardModelLists(folder_, user_, &unreadable); },
      [&] { plat::testing::OpenWritingEnd(user_); }));
  ASSERT_TRUE(lists);
  ASSERT_EQ(unreadable.size(), 1u);
  EXPECT_EQ(unreadable[0].error, std::errc::operation_not_supported);
  EXPECT_FALSE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"")}), u"新"));
  EXPECT_FALSE(DeleteUserBoardLine(user_, 0, u"新"));
  EXPECT_EQ(FindUserBoardLine(user_, u"新"), -1);
  EXPECT_TRUE(fs::is_fifo(user_));
  // A missing list is no list, and nothing to say.
  fs::remove(user_);
  unreadable.clear();
  EXPECT_TRUE(LoadBoardModelLists(folder_, user_, &unreadable));
  EXPECT_TRUE(unreadable.empty());
}

// The lines of `file` are the boards N<k>, N<k-1> ... of one save, whole: the count of the save
// that wrote them, or 0 for none.
int WholeSaveCount(const fs::path& file) {
  const auto lines = ReadBoardListLines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto board = ParseBoardLine(lines[i]);
    if (!board || board->frames.size() != 1 || board->frames[0].text.size() != 50000) return -1;
    if (std::stoi(plat::ToUtf8(board->name.substr(1))) != int(lines.size() - 1 - i)) return -1;
  }
  return int(lines.size());
}

TEST_F(BoardModelListTest, AKilledSaveLeavesTheOldListOrTheNewOneWhole) {
  // A writer adds a new first board, save after save, until it is killed; each list it leaves
  // holds every board it saved before, in order. Twenty kills at random times.
  int before = 0;
  const int killedWhileWriting = plat::testing::KillWritersAtRandom(
      20,
      [&] {
        for (int k = before;; ++k) {
          BoardLayout b = Board({Frame(400, u"c", std::u16string(50000, u'字'))});
          if (!WriteUserBoard(user_, -1, b, u"N" + plat::FromUtf8(std::to_string(k)))) return 1;
        }
      },
      [&] { return plat::testing::SaveUnderWay(folder_); },
      [&](int trial, int exitCode) {
        SCOPED_TRACE(trial);
        EXPECT_EQ(exitCode, 128 + SIGKILL);
        const int after = WholeSaveCount(user_);
        EXPECT_GE(after, before) << "a list of no whole save";
        before = after;
        return !HasFailure();
      });
  EXPECT_GT(killedWhileWriting, 0) << "no kill came while a save was written";
  // The next save clears what the killed writers left.
  const int count = WholeSaveCount(user_);
  ASSERT_TRUE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", std::u16string(50000, u'字'))}),
                             u"N" + plat::FromUtf8(std::to_string(count))));
  EXPECT_EQ(WholeSaveCount(user_), count + 1);
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder_)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"." + user_.filename().string() + ".lock", user_.filename()}));
}

TEST_F(BoardModelListTest, AnOverwriteFindsItsBoardWhereAnotherWriterMovedIt) {
  ASSERT_TRUE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"old")}), u"mine"));
  const int found = FindUserBoardLine(user_, u"mine");
  ASSERT_EQ(found, 0);
  // Another writer adds a board in front before the overwrite takes the lock; then the board of
  // the name goes, and the list has no such line any more.
  ASSERT_TRUE(WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"theirs")}), u"theirs"));
  ASSERT_TRUE(WriteUserBoard(user_, found, Board({Frame(400, u"c", u"new")}), u"mine"));
  auto lists = LoadBoardModelLists(folder_, user_, nullptr);
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->boards.size(), 2u);
  EXPECT_EQ(lists->boards[0].name, u"theirs");
  EXPECT_EQ(lists->boards[0].frames[0].text, u"theirs");
  EXPECT_EQ(lists->boards[1].name, u"mine");
  EXPECT_EQ(lists->boards[1].frames[0].text, u"new");
  ASSERT_TRUE(DeleteUserBoardLine(user_, 1, u"mine"));
  ASSERT_TRUE(WriteUserBoard(user_, 1, Board({Frame(400, u"c", u"again")}), u"mine"));
  EXPECT_EQ(FindUserBoardLine(user_, u"mine"), 0) << "a board whose line is gone is saved as a new one";
  EXPECT_EQ(FindUserBoardLine(user_, u"theirs"), 1);
}

TEST_F(BoardModelListTest, TwoProcessesRegisteringAtOnceKeepEveryBoard) {
  // Each registers its boards as new first lines while the other does the same.
  constexpr int kEach = 100;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> writers;
  for (const char16_t* who : {u"A", u"B"}) {
    writers.push_back(plat::testing::RunInChild([&, who] {
      ::close(go[1]);
      char c;
      if (::read(go[0], &c, 1) != 0) return 91;
      for (int k = 0; k < kEach; ++k)
        if (!WriteUserBoard(user_, -1, Board({Frame(400, u"c", u"t")}), who + plat::FromUtf8(std::to_string(k)))) return 1;
      return 0;
    }));
  }
  ::close(go[0]);
  ::close(go[1]);
  for (const pid_t writer : writers) EXPECT_EQ(plat::testing::WaitForChild(writer), 0);
  std::vector<std::u16string> names;
  for (const std::u16string& line : ReadBoardListLines(user_)) names.push_back(BoardLineName(line));
  EXPECT_EQ(names.size(), 2u * kEach);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  for (const char16_t* who : {u"A", u"B"})
    for (int k = 0; k < kEach; ++k)
      EXPECT_TRUE(std::binary_search(names.begin(), names.end(), who + plat::FromUtf8(std::to_string(k))));
}

// Runs `body` as user nobody in a child; its exit code (0 for success).
int AsNobody(const fs::path& dataHome, const std::function<int()>& body) {
  return plat::testing::WaitForChild(plat::testing::RunInChild([&] {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
      return 90;
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    return body();
  }));
}

TEST(BoardListSharedFolder, EachUserKeepsAListOfTheirOwnAndNoLinkIsTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  std::string pattern = (fs::temp_directory_path() / "board-shared-XXXXXX").string();
  const fs::path top = ::mkdtemp(pattern.data());
  ::chmod(top.c_str(), 0755);
  const plat::testing::SavedVariable data("XDG_DATA_HOME", (top / "root-data").c_str());
  const fs::path nobodyData = top / "nobody-data";
  fs::create_directory(nobodyData);
  ASSERT_EQ(::chown(nobodyData.c_str(), 65534, 65534), 0);
  BoardLayout mine = BoardLayout::Default(u"IPAGothic");
  mine.frameCount = 1;
  mine.frames.resize(1);

  for (const unsigned mode : {0777u, 01777u}) {
    SCOPED_TRACE(mode);
    const fs::path program = top / ("program-" + std::to_string(mode));
    fs::create_directory(program);
    ::chmod(program.c_str(), mode);
    // The first user keeps the list in the program folder, private.
    const fs::path rootList = UserBoardListPath(program);
    ASSERT_EQ(rootList, program / kUserBoardModelListFile);
    ASSERT_TRUE(WriteUserBoard(rootList, -1, mine, u"最初の利用者"));
    const auto rootBytes = ReadBoardListLines(rootList);
    // The second finds it not theirs and keeps one of their own, and saves and reads it.
    EXPECT_EQ(AsNobody(nobodyData, [&] {
                const fs::path own = UserBoardListPath(program);
                if (own != nobodyData / "tavik" / kUserBoardModelListFile) return 1;
                if (!WriteUserBoard(own, -1, mine, u"二人目")) return 2;
                const auto lists = LoadBoardModelLists(program, own);
                if (!lists || lists->userCount != 1 || lists->boards[0].name != u"二人目") return 3;
                return 0;
              }),
              0);
    EXPECT_EQ(ReadBoardListLines(rootList), rootBytes);
    struct stat st{};
    ASSERT_EQ(::lstat(rootList.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat((nobodyData / "tavik" / kUserBoardModelListFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    fs::remove_all(nobodyData / "tavik");
  }

  // A link the second user plants at the name before the first saves is not taken: the first
  // user's own private file it points at stays as it was.
  const fs::path program = top / "program-link";
  fs::create_directory(program);
  ::chmod(program.c_str(), 01777);
  plat::testing::WriteFile(top / "private", "the first user's own");
  ::chmod((top / "private").c_str(), 0600);
  EXPECT_EQ(AsNobody(nobodyData, [&] {
              return ::symlink((top / "private").c_str(), (program / kUserBoardModelListFile).c_str()) == 0 ? 0 : 1;
            }),
            0);
  const fs::path rootList = UserBoardListPath(program);
  EXPECT_EQ(rootList, top / "root-data" / "tavik" / kUserBoardModelListFile);
  EXPECT_TRUE(WriteUserBoard(rootList, -1, mine, u"最初の利用者"));
  EXPECT_EQ(plat::testing::ReadFile(top / "private"), "the first user's own");
  EXPECT_TRUE(fs::is_symlink(program / kUserBoardModelListFile));

  fs::remove_all(top);
}

// A root run that kept a user's home: a link or a second name at the user's list that leads to a
// list of root's alone or of another user's is neither changed nor copied into a list of the
// user's; the user's own list is changed and stays theirs.
TEST(BoardListRootRun, NothingOfRootsOrAnotherUsersReachesTheUsersList) {
  if (::geteuid() != 0) GTEST_SKIP() << "a root run needs root";
  std::string pattern = (fs::temp_directory_path() / "board-root-XXXXXX").string();
  const fs::path top = ::mkdtemp(pattern.data());
  ::chmod(top.c_str(), 0755);
  const fs::path home = top / "home", rootOnly = top / "root-only.txt", theirs = top / "other" / "theirs.txt";
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
  plat::testing::WriteFile(rootOnly, "secret board of root's\r\n");
  ::chmod(rootOnly.c_str(), 0600);
  fs::create_directory(top / "other");
  plat::testing::WriteFile(theirs, "secret board of another user's\r\n");
  ASSERT_EQ(::chown(theirs.c_str(), 54321, 54321), 0);
  ASSERT_EQ(::chown((top / "other").c_str(), 54321, 54321), 0);
  ::chmod(theirs.c_str(), 0600);
  ::chmod((top / "other").c_str(), 0700);
  const auto look = [](const fs::path& file) {
    struct stat st {};
    ::lstat(file.c_str(), &st);
    return std::tuple(st.st_uid, st.st_mode, plat::testing::ReadFile(file));
  };
  const auto rootBefore = look(rootOnly), theirsBefore = look(theirs);
  BoardLayout mine = BoardLayout::Default(u"IPAGothic");
  mine.frameCount = 1;
  mine.frames.resize(1);
  const fs::path list = home / kUserBoardModelListFile;
  struct Case { const char* planted; fs::path target; bool hard; };
  for (const Case& c : {Case{"a link to root's list", rootOnly, false}, Case{"a link to another user's", theirs, false},
                        Case{"a second name of root's list", rootOnly, true}}) {
    SCOPED_TRACE(c.planted);
    if (c.hard) fs::create_hard_link(c.target, list);
    else fs::create_symlink(c.target, list);
    EXPECT_FALSE(WriteUserBoard(list, -1, mine, u"置かれた"));
    EXPECT_FALSE(DeleteUserBoardLine(list, 0, u"置かれた"));
    EXPECT_EQ(look(rootOnly), rootBefore);
    EXPECT_EQ(look(theirs), theirsBefore);
    for (const auto& entry : fs::directory_iterator(home)) {
      struct stat st {};
      if (::lstat(entry.path().c_str(), &st) == 0 && st.st_uid == 65534) {
        EXPECT_EQ(plat::testing::ReadFile(entry.path()).find("secret"), std::string::npos) << entry.path();
      }
    }
    fs::remove(list);
  }
  plat::testing::WriteFile(list, "");
  ASSERT_EQ(::chown(list.c_str(), 65534, 65534), 0);
  ::chmod(list.c_str(), 0600);
  EXPECT_TRUE(WriteUserBoard(list, -1, mine, u"利用者の"));
  struct stat st {};
  ASSERT_EQ(::lstat(list.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(ReadBoardListLines(list).size(), 1u);
  fs::remove_all(top);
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
