#include "design/shell/file_mapping.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/le_bytes.h"

namespace {

// Each test its own table, as ctest runs tests in parallel processes.
std::u16string TableName() {
  const std::string name = std::string("TavikTest-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
                           "-" + std::to_string(::getpid());
  return std::u16string(name.begin(), name.end());
}

WindowHandle Self() { return WindowHandle(::getpid()); }

// Removes the lock files each test's private table leaves in the runtime folder.
class FileMappingTest : public testing::Test {
 protected:
  void TearDown() override {
    plat::NamedLock::RemoveFiles(TableName());
    plat::NamedLock::RemoveFiles(TableName() + u".lock");
  }
};

TEST_F(FileMappingTest, SecondInstanceSeesTheFirstAndTheLastLeavesAClearedBlock) {
  const std::u16string name = TableName();
  {
    CFileMapping first(name), second(name);
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(first.Register(Self()));
    ASSERT_TRUE(first.SetOwnPath(u"/labels/a.lpb"));
    ASSERT_TRUE(second.Create());
    EXPECT_EQ(second.GetCount(), 1);
    EXPECT_TRUE(second.FindPath(u"/LABELS/A.LPB"));  // compared ignoring case
    EXPECT_FALSE(second.FindPath(u"/labels/b.lpb"));
    EXPECT_EQ(second.GetWindow(0), Self());
  }
  CFileMapping again(name);
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(again.GetCount(), 0);
  EXPECT_EQ(again.GetWindow(0), 0u);
}

TEST_F(FileMappingTest, SlotsRunOutAfter255) {
  const std::u16string name = TableName();
  std::vector<std::unique_ptr<CFileMapping>> instances;
  for (int i = 0; i < CFileMapping::kSlots; ++i) {
    instances.push_back(std::make_unique<CFileMapping>(name));
    ASSERT_TRUE(instances.back()->Create());
    ASSERT_TRUE(instances.back()->Register(Self()));
    EXPECT_EQ(instances.back()->m_ownSlot, i);
  }
  CFileMapping last(name);
  ASSERT_TRUE(last.Create());
  EXPECT_FALSE(last.Register(Self()));
  EXPECT_EQ(last.m_ownSlot, -1);
  EXPECT_EQ(last.GetCount(), 255);
  instances[7]->Unregister();
  EXPECT_TRUE(last.Register(Self()));
  EXPECT_EQ(last.m_ownSlot, 7);  // the lowest free slot
}

TEST_F(FileMappingTest, LongPathsAreCutAndUnregisterWithoutRegisterChangesNothing) {
  CFileMapping table(TableName());
  ASSERT_TRUE(table.Create());
  EXPECT_TRUE(table.Unregister());
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.m_ownSlot, -1);
  ASSERT_TRUE(table.Register(Self()));
  const std::u16string longPath(300, u'x');
  table.SetOwnPath(longPath);
  EXPECT_FALSE(table.FindPath(longPath));
  EXPECT_TRUE(table.FindPath(longPath.substr(0, 259)));
  EXPECT_FALSE(table.FindPath(u""));
}

TEST_F(FileMappingTest, StaleSlotOfAnEndedProgramIsFreedWhenSearched) {
  const std::u16string name = TableName();
  CFileMapping table(name);
  ASSERT_TRUE(table.Create());
  const pid_t child = fork();
  if (child == 0) {
    CFileMapping mine(name);
    const bool ok = mine.Create() && mine.Register(WindowHandle(::getpid())) && mine.SetOwnPath(u"/labels/gone.lpb");
    _exit(ok ? 0 : 1);  // ends without unregistering
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_FALSE(table.FindPath(u"/labels/gone.lpb"));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetWindow(0), 0u);
}

// A slot whose program ended is stale even when the system has since given its process id to
// another running program: the start time registered with the slot no longer matches.
TEST_F(FileMappingTest, ReusedProcessIdDoesNotKeepADeadSlotAlive) {
  const std::u16string name = TableName();
  CFileMapping table(name);
  ASSERT_TRUE(table.Create());
  ASSERT_TRUE(table.Register(Self()));
  ASSERT_TRUE(table.SetOwnPath(u"/labels/mine.lpb"));
  EXPECT_TRUE(table.FindPath(u"/labels/mine.lpb"));  // registered by a live program

  // The block as another instance sees it: the slot's program started at another time than the
  // process that holds its id now.
  auto block = plat::SharedMemory::Open(name, CFileMapping::kSize);
  ASSERT_TRUE(block);
  const plat::ByteSpan bytes(block->data(), CFileMapping::kSize);
  const std::uint64_t started = plat::GetLe(bytes, CFileMapping::kStartTimesOffset, 8);
  ASSERT_NE(started, 0u);
  plat::PutLe(bytes, CFileMapping::kStartTimesOffset, 8, started + 1);
  EXPECT_FALSE(table.FindPath(u"/labels/mine.lpb"));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetWindow(0), 0u);
}

TEST_F(FileMappingTest, ProcessesRegisteringAtOnceGetDistinctSlots) {
  const std::u16string name = TableName();
  CFileMapping table(name);
  ASSERT_TRUE(table.Create());
  constexpr int kChildren = 12;
  int answers[2], release[2];
  ASSERT_EQ(pipe(answers), 0);
  ASSERT_EQ(pipe(release), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kChildren; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      CFileMapping mine(name);
      char slot = char(-1);
      if (mine.Create()) {
        for (int round = 0; round < 20; ++round) {  // register and unregister to collide often
          mine.Register(WindowHandle(::getpid()));
          if (round < 19) mine.Unregister();
        }
        slot = char(mine.m_ownSlot);
      }
      (void)!write(answers[1], &slot, 1);
      char hold;
      (void)!read(release[0], &hold, 1);  // stay registered until the parent has looked
      _exit(0);
    }
    children.push_back(child);
  }
  std::vector<int> slots;
  for (int i = 0; i < kChildren; ++i) {
    char slot;
    ASSERT_EQ(read(answers[0], &slot, 1), 1);
    slots.push_back(slot);
  }
  EXPECT_EQ(table.GetCount(), kChildren);
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
  EXPECT_GE(slots.front(), 0);
  for (int slot : slots) EXPECT_NE(table.GetWindow(slot), 0u);
  for (std::size_t i = 0; i < children.size(); ++i) (void)!write(release[1], "x", 1);
  for (pid_t child : children) waitpid(child, nullptr, 0);
}

TEST_F(FileMappingTest, ScanOwner) {
  CFileMapping table(TableName());
  EXPECT_FALSE(table.SetScanOwner(5));  // not created yet: nothing is changed
  ASSERT_TRUE(table.Create());
  ASSERT_TRUE(table.Register(Self()));
  EXPECT_TRUE(table.SetScanOwnerToSelf());
  EXPECT_EQ(table.GetScanOwner(), Self());
  EXPECT_TRUE(table.ClearScanOwner());
  EXPECT_EQ(table.GetScanOwner(), 0u);
}

}  // namespace

namespace {

std::u16string PathAt(const plat::ByteSpan& bytes, int slot) {
  std::u16string path;
  for (std::size_t i = 0; i < CFileMapping::kPathUnits; ++i) {
    const char16_t c = char16_t(plat::GetU16(bytes, CFileMapping::kPathsOffset + std::size_t(slot) * 520 + 2 * i));
    if (c == 0) break;
    path.push_back(c);
  }
  return path;
}

// The block at the byte offsets the scan application reads: handles from 0, paths of 260 units
// from 1020, the count at 133620 and the scan owner at 133624. Freeing a slot clears its handle
// and path and counts it once; clearing the own path leaves the slot registered.
TEST_F(FileMappingTest, BlockLayoutAsTheScanApplicationReadsIt) {
  const std::u16string name = TableName();
  CFileMapping first(name), second(name);
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  ASSERT_TRUE(first.Register(Self()));
  ASSERT_TRUE(second.Register(Self() + 1));
  ASSERT_TRUE(second.SetOwnPath(u"/labels/b.lpb"));
  ASSERT_TRUE(first.SetScanOwner(0x01020304));

  auto block = plat::SharedMemory::Open(name, CFileMapping::kSize);
  ASSERT_TRUE(block);
  const plat::ByteSpan bytes(block->data(), CFileMapping::kSize);
  EXPECT_EQ(plat::GetU32(bytes, 0), Self());
  EXPECT_EQ(plat::GetU32(bytes, 4), Self() + 1);
  EXPECT_EQ(PathAt(bytes, 0), u"");
  EXPECT_EQ(PathAt(bytes, 1), u"/labels/b.lpb");
  EXPECT_EQ(plat::GetU32(bytes, 133620), 2u);
  EXPECT_EQ(plat::GetU32(bytes, 133624), 0x01020304u);

  ASSERT_TRUE(second.ClearOwnPath());
  EXPECT_EQ(PathAt(bytes, 1), u"");
  EXPECT_EQ(plat::GetU32(bytes, 4), Self() + 1);
  ASSERT_TRUE(second.SetOwnPath(u"/labels/c.lpb"));

  // Another instance frees the slot, then a late search or the owner's own exit frees it again.
  ASSERT_TRUE(first.RemoveSlot(1));
  EXPECT_EQ(plat::GetU32(bytes, 4), 0u);
  EXPECT_EQ(PathAt(bytes, 1), u"");
  EXPECT_EQ(first.GetCount(), 1);
  EXPECT_TRUE(first.RemoveSlot(1));
  EXPECT_TRUE(first.RemoveSlot(-1));
  EXPECT_FALSE(first.RemoveSlot(CFileMapping::kSlots));
  EXPECT_TRUE(second.Unregister());
  EXPECT_EQ(second.m_ownSlot, -1);
  EXPECT_EQ(first.GetCount(), 1);

  ASSERT_TRUE(first.Reset());
  EXPECT_EQ(plat::GetU32(bytes, 0), 0u);
  EXPECT_EQ(plat::GetU32(bytes, 133620), 0u);
  EXPECT_EQ(plat::GetU32(bytes, 133624), 0u);
}

}  // namespace
