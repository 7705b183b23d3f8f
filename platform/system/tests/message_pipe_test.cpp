// Message pipes and named events over the user's runtime folder: message boundaries, the too-long
// message, the busy wait of a full queue, stopping a wait, and the two kinds of named event.

#include "platform/system/message_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/system/tests/test_support.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class MessagePipeTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1); }
  testing::TempFolder folder_;
  testing::SavedVariable savedRuntime_{"XDG_RUNTIME_DIR"};
};

TEST_F(MessagePipeTest, MessagesKeepTheirBoundariesAndTooLongIsRefused) {
  PipeListener listener;
  ASSERT_TRUE(listener.Listen(PipePath(u"Central Pipe"), 4));
  EXPECT_EQ(listener.path().parent_path(), folder_.path() / "tavik");
  // A second server cannot take a pipe a live one holds.
  PipeListener second;
  EXPECT_FALSE(second.Listen(PipePath(u"Central Pipe"), 4));

  PipeConnection client = PipeConnection::Connect(PipePath(u"Central Pipe"), 1000);
  ASSERT_TRUE(client.valid());
  PipeConnection server = listener.Accept(1000);
  ASSERT_TRUE(server.valid());
  EXPECT_EQ(server.PeerProcessId(), std::uint32_t(::getpid()));

  const std::vector<std::uint8_t> first(10, 1), secondMessage(4788, 2), tooLong(4789, 3);
  ASSERT_EQ(client.Send(first), PipeResult::Ok);
  ASSERT_EQ(client.Send(secondMessage), PipeResult::Ok);
  ASSERT_EQ(client.Send(tooLong), PipeResult::Ok);
  std::vector<std::uint8_t> buffer(4788);
  std::size_t received = 0;
  ASSERT_EQ(server.Receive(buffer, received, 1000), PipeResult::Ok);
  EXPECT_EQ(received, 10u);
  ASSERT_EQ(server.Receive(buffer, received, 1000), PipeResult::Ok);
  EXPECT_EQ(received, 4788u);
  EXPECT_EQ(server.Receive(buffer, received, 1000), PipeResult::TooLong);

  client.Close();
  EXPECT_EQ(server.Receive(buffer, received, 1000), PipeResult::Closed);
  EXPECT_EQ(server.Send(first, 1000), PipeResult::Closed);
}

TEST_F(MessagePipeTest, LongAndOddNamesMapToOneFile) {
  const std::u16string odd = u"Printer/with:odd*chars";
  EXPECT_EQ(PipePath(odd), PipePath(odd));
  EXPECT_NE(PipePath(odd), PipePath(u"Printer/with:odd*chart"));
  EXPECT_EQ(PipePath(odd).parent_path(), folder_.path() / "tavik");
  EXPECT_EQ(PipePath(std::u16string(300, u'x')).filename().string().size(), 21u);
}

TEST_F(MessagePipeTest, FullQueueWaitsForAPlaceAndTimesOut) {
  PipeListener listener;
  ASSERT_TRUE(listener.Listen(PipePath(u"busy"), 0));
  // The queue holds one waiting client; the next one waits for the busy time.
  PipeConnection first = PipeConnection::Connect(listener.path(), 100);
  ASSERT_TRUE(first.valid());
  const auto start = Clock::now();
  PipeConnection refused = PipeConnection::Connect(listener.path(), 300);
  EXPECT_FALSE(refused.valid());
  EXPECT_GE(Clock::now() - start, 250ms);

  std::thread taker([&] {
    std::this_thread::sleep_for(200ms);
    PipeConnection taken = listener.Accept(1000);
    EXPECT_TRUE(taken.valid());
  });
  PipeConnection waiting = PipeConnection::Connect(listener.path(), 3000);
  EXPECT_TRUE(waiting.valid());
  taker.join();
}

TEST_F(MessagePipeTest, StopEventEndsWaitsAndTimeOutsHold) {
  PipeListener listener;
  ASSERT_TRUE(listener.Listen(PipePath(u"stop"), 4));
  PipeConnection client = PipeConnection::Connect(listener.path(), 100);
  PipeConnection server = listener.Accept(100);
  std::vector<std::uint8_t> buffer(16);
  std::size_t received;
  const auto start = Clock::now();
  EXPECT_EQ(server.Receive(buffer, received, 200), PipeResult::TimedOut);
  EXPECT_GE(Clock::now() - start, 150ms);

  ManualEvent stop;
  std::thread setter([&] {
    std::this_thread::sleep_for(100ms);
    stop.Set();
  });
  EXPECT_EQ(server.Receive(buffer, received, -1, &stop), PipeResult::Stopped);
  setter.join();
  EXPECT_EQ(listener.Accept(-1, &stop).valid(), false);
  // A client that never reads: the writer gives up after its time-out.
  const std::vector<std::uint8_t> block(4000, 7);
  PipeResult result = PipeResult::Ok;
  for (int i = 0; i < 10000 && result == PipeResult::Ok; ++i) result = server.Send(block, 100);
  EXPECT_EQ(result, PipeResult::TimedOut);
}

TEST_F(MessagePipeTest, StopSignalEndsWaitersWhenSetOrWhenTheOwnerGoes) {
  StopSignalWatcher early;
  EXPECT_FALSE(early.Open(u"Global\\StopEvent"));
  {
    StopSignalOwner owner(u"Global\\StopEvent");
    ASSERT_TRUE(owner.valid());
    StopSignalWatcher watcher;
    ASSERT_TRUE(watcher.Open(u"Global\\StopEvent"));
    EXPECT_FALSE(watcher.Wait(100));
    ManualEvent quit(true);
    bool quitSet = false;
    EXPECT_TRUE(watcher.Wait(-1, &quit, &quitSet));
    EXPECT_TRUE(quitSet);
    std::thread setter([&] {
      std::this_thread::sleep_for(100ms);
      owner.Set();
    });
    EXPECT_TRUE(watcher.Wait(5000));
    setter.join();
  }
  // An owner in a process that dies sets it too.
  const pid_t child = testing::RunInChild([] {
    StopSignalOwner owner(u"Global\\Dying");
    std::this_thread::sleep_for(300ms);
    std::_Exit(0);
    return 0;
  });
  StopSignalWatcher watcher;
  const auto start = Clock::now();
  while (!watcher.Open(u"Global\\Dying") && Clock::now() - start < 2s) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(watcher.Wait(5000));
  testing::WaitForChild(child);
}

TEST_F(MessagePipeTest, NamedSignalCoalescesAndIsTakenOnce) {
  EXPECT_FALSE(NamedSignal::Set(u"Global\\PrinterShow"));
  NamedSignal show;
  ASSERT_TRUE(show.Create(u"Global\\PrinterShow"));
  NamedSignal again;
  EXPECT_FALSE(again.Create(u"Global\\PrinterShow"));
  EXPECT_FALSE(show.Take());
  EXPECT_TRUE(NamedSignal::Set(u"Global\\PrinterShow"));
  EXPECT_TRUE(NamedSignal::Set(u"Global\\PrinterShow"));
  EXPECT_TRUE(show.Take());
  EXPECT_FALSE(show.Take());
}

}  // namespace
}  // namespace plat

// Waiting for all while another thread sets them: the last one may be set just as the waiter
// looks, and the waiter must still answer at once rather than sleep out its time.
TEST(WaitForEventsTest, AllAnswersWhenTheLastIsSetWhileTheWaiterLooks) {
  // Many events make the look long enough for the setter to finish during it now and then.
  constexpr int kEvents = 130;
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::unique_ptr<plat::ManualEvent>> owned;
    std::vector<const plat::ManualEvent*> events;
    for (int i = 0; i < kEvents; ++i) {
      owned.push_back(std::make_unique<plat::ManualEvent>());
      events.push_back(owned.back().get());
    }
    std::thread setter([&] {
      for (auto& e : owned) e->Set();
    });
    // A time no loaded machine comes near: a waiter that slept it out would be seen at once.
    const auto start = std::chrono::steady_clock::now();
    const int result = plat::WaitForEvents(events.data(), events.size(), true, 60000);
    setter.join();
    ASSERT_EQ(result, 0) << "round " << round;
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "round " << round;
  }
}
