#include "platform/base/row_parts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace plat {
namespace {

TEST(RowPartsTest, PartsCoverEveryRowOnceInAlignedRangesOnThreadsOfTheirOwn) {
  struct Case {
    int rows, parts, align, wantParts;
  };
  const Case cases[] = {
      {1, 1, 1, 1},   {10, 4, 1, 4},  {10, 3, 1, 3},  {3, 4, 1, 3},  // fewer rows than parts
      {100, 4, 16, 4}, {33, 4, 16, 3}, {16, 4, 16, 1}, {17, 2, 16, 2}, {7, 0, 1, 1},  // at least one part
  };
  for (const Case& c : cases) {
    std::mutex lock;
    std::vector<std::tuple<int, int, int>> seen;  // part, first, count
    std::set<std::thread::id> threads;
    ForEachRowPart(c.rows, c.parts, c.align, [&](int part, int first, int count) {
      std::lock_guard hold(lock);
      seen.emplace_back(part, first, count);
      threads.insert(std::this_thread::get_id());
    });
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(int(seen.size()), c.wantParts) << c.rows << " rows in " << c.parts;
    EXPECT_EQ(int(threads.size()), c.wantParts) << "each part on a thread of its own";
    int next = 0;
    for (int i = 0; i < c.wantParts; ++i) {
      const auto [part, first, count] = seen[std::size_t(i)];
      EXPECT_EQ(part, i);
      EXPECT_EQ(first, next) << "part " << part;
      EXPECT_EQ(first % c.align, 0) << "part " << part;
      EXPECT_GT(count, 0) << "part " << part;
      next = first + count;
    }
    EXPECT_EQ(next, c.rows);
  }
  bool called = false;
  ForEachRowPart(0, 4, 1, [&](int, int, int) { called = true; });
  EXPECT_FALSE(called);
}

TEST(RowPartsTest, WhatAPartThrowsComesBackAfterEveryPartIsDone) {
  for (const int thrower : {0, 2}) {
    std::atomic<int> done{0};
    EXPECT_THROW(ForEachRowPart(40, 4, 1,
                                [&](int part, int, int) {
                                  if (part == thrower) throw std::runtime_error("part failed");
                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                  ++done;
                                }),
                 std::runtime_error)
        << "part " << thrower;
    EXPECT_EQ(done, 3) << "part " << thrower;
  }
}

TEST(RowPartsTest, AForkedChildSplitsRowsOnThreadsOfItsOwn) {
  // The threads kept from the parent's splits do not exist in a child made by fork: a child that
  // handed them parts would wait for ever.
  auto split = [] {
    std::atomic<int> rows{0};
    ForEachRowPart(64, 4, 1, [&](int, int, int count) { rows += count; });
    return rows.load();
  };
  ASSERT_EQ(split(), 64);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(split() == 64 ? 0 : 1);
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 1000 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the child's split never ended";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace plat
