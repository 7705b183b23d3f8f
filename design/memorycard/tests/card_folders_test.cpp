// The card's folder rules as tables, the removable volumes of an injected mount table, and the job
// file that replaces a card file only when whole.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "design/memorycard/card_folders.h"
#include "design/memorycard/drive_dlg.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;
using namespace card;

// The one is already a ModelFlags when it is shifted; a plain int could not reach bits 33 and 41
// used below.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// Rows with two bits pin the order of the questions: 17 and 19 together give VN1AJ, so bit 19 must
// be asked before 17. No known bit gives the same name as bit 23.
TEST(CardFolders, TheModelNamesTheRootFolderFirstMatchInOrder) {
  const struct {
    ModelFlags model;
    const char16_t* name;
  } cases[] = {
      {Bit(10), u"ZK3A_2"},          {Bit(9), u"ZK2A_2"},   {Bit(11), u"QLPA1_3"}, {Bit(12), u"QLPB1_3"},
      {Bit(13), u"QLPC1"},           {Bit(19), u"VN1AJ"},   {Bit(18), u"QLPB1_4"}, {Bit(17), u"QLPC1_2"},
      {Bit(23), u"TAVIK"},           {0, u"TAVIK"},
      {Bit(9) | Bit(10), u"ZK3A_2"},  // bit 10 is asked first
      {Bit(17) | Bit(19), u"VN1AJ"},
      {Bit(33) | Bit(41), u"TAVIK"},  // only the low 32 bits count
  };
  for (const auto& c : cases) EXPECT_EQ(RootFolderName(c.model), c.name) << c.model;
}

// Length is counted in UTF-16 units: eight of U+FF21 pass and nine fail. A single unit of 255 or
// below refuses the whole name.
TEST(CardFolders, NamesAreOneToEightDoubleByteCharacters) {
  const struct {
    std::u16string name;
    bool card;
  } cases[] = {
      {u"ABC", false},
      {u"", false},
      {u"\u30E9\u30D9\u30EB", true},
      {std::u16string(8, u'\uFF21'), true},
      {std::u16string(9, u'\uFF21'), false},
      {u"\u30E9B", false},          // one plain letter is enough to refuse
      {u"\u00FF", false},           // code 255 is still single-byte
      {u"\u0100", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCardName(c.name), c.card) << plat::ToUtf8(c.name);
}

// The volume itself is depth 0 with or without its final slash, and a folder outside it is -1. The
// first name stays TAVIK however deep the folder lies.
TEST(CardFolders, DepthBelowTheVolumeDecidesTheButtons) {
  const std::u16string volume = u"/media/u/CARD/";
  const struct {
    std::u16string folder;
    int depth;
    std::u16string first;
  } cases[] = {
      {u"/media/u/CARD/", 0, u""},
      {u"/media/u/CARD", 0, u""},
      {u"/media/u/CARD/TAVIK/", 1, u"TAVIK"},
      {u"/media/u/CARD/TAVIK/\u30E9/", 2, u"TAVIK"},
      {u"/media/u/CARD/TAVIK/\u30E9/x/", 3, u"TAVIK"},
      {u"/media/u/OTHER/TAVIK/", -1, u""},
  };
  for (const auto& c : cases) {
    // The question mark shows whether the function writes its result: at depth 0 it must be
    // replaced by an empty string.
    std::u16string first = u"?";
    EXPECT_EQ(CountFolderDepth(c.folder, volume, &first), c.depth) << plat::ToUtf8(c.folder);
    // Off the volume the first name has no agreed value, so it is left unchecked.
    if (c.depth >= 0) {
      EXPECT_EQ(first, c.first);
    }
  }
  // Both volumes contain this path. The deeper one must win, although the shorter prefix stands
  // first in the list.
  EXPECT_EQ(VolumeOf(u"/media/u/CARD/TAVIK", {u"/media/u/", u"/media/u/CARD/"}), u"/media/u/CARD/");
  EXPECT_EQ(VolumeOf(u"/home/u/", {u"/media/u/CARD/"}), u"");

  // The flags in each row are positional, so reordering the members of FolderButtons would change
  // what the rows mean. Create needs depth 1, Save depth 2 with both conditions true.
  const struct {
    int depth;
    bool root, cardName;
    FolderButtons b;
  } rules[] = {
      {0, true, true, {false, false, false, false}},
      {1, true, true, {true, false, true, true}},
      {1, false, true, {false, false, true, true}},
      {2, true, true, {false, true, true, true}},
      {2, true, false, {false, false, true, true}},
      {2, false, true, {false, false, true, true}},
      {3, true, true, {false, false, true, false}},
  };
  for (const auto& r : rules) {
    const FolderButtons b = ButtonsForDepth(r.depth, r.root, r.cardName);
    // As arrays the four flags are compared by member name in one check, and FolderButtons needs
    // no equality operator.
    EXPECT_EQ((std::array{b.create, b.save, b.remove, b.rename}), (std::array{r.b.create, r.b.save, r.b.remove, r.b.rename}))
        << r.depth << r.root << r.cardName;
  }
}

TEST(CardFolders, FileListFormatsAndLayoutTexts) {
  EXPECT_EQ(FormatThousands(0), u"0");
  EXPECT_EQ(FormatThousands(999), u"999");
  EXPECT_EQ(FormatThousands(1000), u"1,000");
  EXPECT_EQ(FormatThousands(1234567), u"1,234,567");
  EXPECT_EQ(FormatThousands(4294967295u), u"4,294,967,295");
  std::tm t{};
  // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. mktime reads local
  // time and, with -1, settles daylight saving itself; the text must therefore be local time too.
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 5, t.tm_isdst = -1;
  EXPECT_EQ(FormatFileTime(std::mktime(&t)), u"2024/03/07 09:05");

  EXPECT_EQ(ReadLayoutRect(u"10,20,900,700"), (plat::Rect{10, 20, 900, 700}));
  EXPECT_EQ(ReadLayoutRect(u"-5,0,12,3"), (plat::Rect{-5, 0, 12, 3}));
  EXPECT_EQ(ReadLayoutRect(u"1,2,3"), std::nullopt);
  EXPECT_EQ(ReadLayoutRect(u"a,b,c,d"), std::nullopt);
  EXPECT_EQ(ReadLayoutRect(u""), std::nullopt);
  EXPECT_EQ(WriteLayoutRect({10, 20, 900, 700}), u"10,20,900,700");
  EXPECT_EQ(FileColumnWidths(300), (std::array<int, 3>{100, 75, 125}));
  // The last column takes what integer division drops: 301 / 3 is 100, three quarters of that is
  // 75, and 126 remain, so the widths still add up to 301.
  EXPECT_EQ(FileColumnWidths(301), (std::array<int, 3>{100, 75, 126}));
  EXPECT_EQ(FileColumnWidths(2), (std::array<int, 3>{0, 0, 2}));
}

class CardFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; clearing the folder first
    // removes leftovers of an aborted run.
    dir_ = fs::path(testing::TempDir()) / ("card_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

// The desktop's and the FAT volumes are cards; the system's own file systems are not.
TEST_F(CardFiles, RemovableVolumesComeFromTheInjectedMountTable) {
  const fs::path table = dir_ / "mounts";
  // The temporary stream closes at the end of this statement, so the table is complete before it
  // is read. The repeated sdb1 line must yield one volume only.
  std::ofstream(table) << "/dev/sda1 / ext4 rw 0 0\n"
                          "/dev/sda2 /home ext4 rw 0 0\n"
                          "/dev/sdb1 " << (dir_ / "card").string() << " vfat rw 0 0\n"
                          "/dev/sdc1 /media/user/STICK ext4 rw 0 0\n"
                          "/dev/sdd1 /run/media/user/CF exfat rw 0 0\n"
                          "/dev/sdb1 " << (dir_ / "card").string() << " vfat rw 0 0\n";
  const ScopedCardMountTable scoped(table);
  EXPECT_EQ(RemovableVolumes(), (std::vector<std::u16string>{plat::FromFileSystemPath(dir_ / "card") + u"/",
                                                             u"/media/user/STICK/", u"/run/media/user/CF/"}));
}

TEST_F(CardFiles, OnlyAWholeJobReplacesTheCardFile) {
  const fs::path target = dir_ / "\u30E9.bxr";
  std::ofstream(target) << "earlier job";
  {
    // The inner block ends the job's life before the target is checked again.
    CardJobFile job(plat::FromFileSystemPath(target));
    const fs::path writing = plat::ToFileSystemPath(job.writing());
    // Beside its target the partial file shares the file system, which an atomic rename requires.
    EXPECT_EQ(writing.parent_path(), dir_);
    EXPECT_EQ(writing.filename().string()[0], '.');
    // A refused Commit must leave the job usable, as the same object commits successfully below.
    EXPECT_FALSE(job.Commit());  // nothing written yet
    std::ofstream(writing) << "new job";
    EXPECT_EQ(Read(target), "earlier job");
    EXPECT_TRUE(job.Commit());
    EXPECT_FALSE(fs::exists(writing));
  }
  EXPECT_EQ(Read(target), "new job");
  // A job that did not finish leaves the file as it was, and no partial file.
  {
    // Without a Commit, leaving the block must discard the partial file.
    CardJobFile job(plat::FromFileSystemPath(target));
    std::ofstream(plat::ToFileSystemPath(job.writing())) << "half";
  }
  EXPECT_EQ(Read(target), "new job");
  // One entry, the target itself, proves that neither job left a file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
