// Listener servers and sessions through the real service program, started on demand by the first
// client in a private runtime folder: routing, posts, echo, server procedure, time-outs, answers,
// a service that dies and comes back, a client that never reads, and a thousand sessions at once.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "optionui/rtou.h"
#include "platform/system/tests/test_support.h"
#include "platform/system/user_service.h"

extern "C" int RtouPMGetPrinterInfoW(void*, void*);

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class OuRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
  }
  void TearDown() override {
    // Ended before the test's folders go, or it would write into them afterwards.
    EXPECT_TRUE(plat::StopUserService(OuBuild().serviceName, 60000)) << "the service did not end";
  }
  plat::testing::TempFolder folder_;
  plat::testing::SavedVariable savedXdgRuntimeDir_{"XDG_RUNTIME_DIR"};
  plat::testing::SavedVariable savedXdgConfigHome_{"XDG_CONFIG_HOME"};
};

// Answers "re:" + the payload; a payload starting with "late" is answered once the test lets it
// (`answerLate`), "never" is only released, "twice" is answered twice.
struct Replier {
  std::atomic<int> received{0};
  std::atomic<bool> answerLate{false};
  std::atomic<int> lateResult{-1};
  std::atomic<std::uint32_t> secondError{0};
  std::atomic<bool> answeredTwice{false};  // the second answer's result is in secondError
};

// Waits until `done` holds, for at most a minute (a hang fails the test rather than holding it).
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = Clock::now() + 60s;
  while (!done() && Clock::now() < end) std::this_thread::sleep_for(10ms);
  return done();
}

void Reply(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, void* userData, const std::uint8_t* payload,
           std::uint32_t length) {
  auto& replier = *static_cast<Replier*>(userData);
  ++replier.received;
  const std::string text(reinterpret_cast<const char*>(payload), length);
  std::string reply = "re:" + text;
  if (text.rfind("late", 0) == 0) {
    WaitUntil([&] { return replier.answerLate.load(); });
    replier.lateResult = RtouResponseMessage(server, message, reinterpret_cast<const std::uint8_t*>(reply.data()),
                                             std::uint32_t(reply.size()));
  } else if (text.rfind("never", 0) != 0) {
    RtouResponseMessage(server, message, reinterpret_cast<const std::uint8_t*>(reply.data()), std::uint32_t(reply.size()));
    if (text.rfind("twice", 0) == 0) {
      RtouResponseMessage(server, message, reinterpret_cast<const std::uint8_t*>(reply.data()), 1);
      replier.secondError = RtouGetLastError();
      replier.answeredTwice = true;
    }
  }
  RtouCloseMessage(server, message);
}

// Sends `text` on the session; the reply as text, or "error:<code>".
std::string Send(OU_SESSION_tag* session, const std::string& text, std::uint32_t capacity = 512) {
  std::vector<std::uint8_t> reply(capacity);
  std::uint32_t length = 0;
  if (!RtouSendMessage(session, reinterpret_cast<const std::uint8_t*>(text.data()), std::uint32_t(text.size()),
                       reply.data(), capacity, &length))
    return "error:" + std::to_string(RtouGetLastError());
  return std::string(reinterpret_cast<const char*>(reply.data()), length);
}

std::string Code(std::uint32_t code) { return "error:" + std::to_string(code); }

TEST_F(OuRuntimeTest, ListenerAndSessionsThroughTheService) {
  EXPECT_EQ(RtouInitServerW(std::u16string(65, u'n').c_str()), nullptr);
  EXPECT_EQ(RtouGetLastError(), OU_ERROR_SERVER_NAME);
  OU_SERVER_tag* server = RtouInitServerW(std::u16string(64, u'n').c_str());
  ASSERT_NE(server, nullptr) << RtouGetLastError();
  OU_SESSION_tag* session = RtouOpenSessionByAddrW(std::u16string(64, u'n').c_str(), OU_CHANNEL_STATUS, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  // No callback yet.
  EXPECT_EQ(Send(session, "hello"), Code(OU_ERROR_NO_CALLBACK));
  Replier replier;
  ASSERT_EQ(RtouSetMessageCallback(server, Reply, &replier), 1);
  EXPECT_EQ(Send(session, "hello"), "re:hello");
  // A reply longer than the sender takes is cut to its capacity.
  EXPECT_EQ(Send(session, "abcdef", 5), "re:ab");
  EXPECT_EQ(Send(session, "twice"), "re:twice");
  // The first answer reaches the sender while the callback may still be on its way to the
  // second: its result is looked at once the callback has it.
  EXPECT_TRUE(WaitUntil([&] { return replier.answeredTwice.load(); }));
  EXPECT_EQ(replier.secondError, OU_ERROR_CANNOT_ANSWER);
  // Released without an answer: success with an empty reply.
  EXPECT_EQ(Send(session, "never"), "");
  const std::uint8_t byte = 1;
  EXPECT_EQ(RtouPostMessage(session, &byte, 1), 1);

  // Checks before anything is written.
  std::vector<std::uint8_t> big(4097), reply(4096);
  std::uint32_t length;
  EXPECT_EQ(RtouSendMessage(session, big.data(), 4097, reply.data(), 512, &length), 0);
  EXPECT_EQ(RtouGetLastError(), OU_ERROR_DATA_LENGTH);
  EXPECT_EQ(RtouSendMessage(session, big.data(), 10, reply.data(), 4097, &length), 0);
  EXPECT_EQ(RtouGetLastError(), OU_ERROR_REPLY_CAPACITY);
  EXPECT_EQ(RtouSendMessage(session, big.data(), 4096, reply.data(), 4096, &length), 1);

  // Names nobody registered, echo, and the server procedure.
  OU_SESSION_tag* nobody = RtouOpenSessionByAddrW(u"", OU_CHANNEL_STATUS, nullptr, nullptr);
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(Send(nobody, "x"), Code(OU_ERROR_NO_LISTENER));
  OU_SESSION_tag* echo = RtouOpenSessionByAddrW(u"", OU_CHANNEL_ECHO_BIT, nullptr, nullptr);
  EXPECT_EQ(Send(echo, "0123456789"), "0123456789");
  EXPECT_EQ(CouCallServerProcEx(42), OU_SERVER_PROC_RESULT);
  OU_SESSION_tag* otherUser = RtouOpenSessionByAddrW(std::u16string(64, u'n').c_str(), 5, nullptr, u"somebody-else");
  EXPECT_EQ(Send(otherUser, "x"), Code(OU_ERROR_NO_LISTENER));

  EXPECT_EQ(RtouCloseServer(server), 1);
  EXPECT_EQ(RtouGetLastError(), 0u);
  EXPECT_EQ(Send(session, "gone"), Code(OU_ERROR_NO_LISTENER));
  for (OU_SESSION_tag* s : {session, nobody, echo, otherUser}) EXPECT_EQ(RtouCloseSession(s), 1);
}

TEST_F(OuRuntimeTest, TimeOutOfTheSessionBoundsTheWait) {
  OU_SERVER_tag* server = RtouInitServerW(u"Slow Printer");
  ASSERT_NE(server, nullptr);
  Replier replier;
  RtouSetMessageCallback(server, Reply, &replier);
  OU_SESSION_tag* session = RtouOpenSessionByAddrW(u"Slow Printer", OU_CHANNEL_STATUS, nullptr, nullptr);
  RtouSetTimeout(session, 2000);
  // The answer comes only after the sender's time is up: a sender that waited for it past its
  // time-out would hold here until the test's minute ran out, and then get the answer.
  const auto start = Clock::now();
  EXPECT_EQ(Send(session, "late"), Code(OU_ERROR_REPLY_TIMEOUT));
  EXPECT_GE(Clock::now() - start, 1900ms);
  EXPECT_EQ(replier.lateResult, -1) << "the answer came before the time-out";
  // The late answer is taken and goes nowhere; the listener then serves the next message.
  replier.answerLate = true;
  EXPECT_TRUE(WaitUntil([&] { return replier.lateResult != -1; }));
  EXPECT_EQ(replier.lateResult, 1);
  EXPECT_EQ(Send(session, "next"), "re:next");
  RtouCloseSession(session);
  RtouCloseServer(server);
}

// The process id of the service now serving the central pipe; 0 when none does.
std::uint32_t ServiceProcessId() {
  const plat::PipeConnection pipe = CouConnectToServer(u"", CentralPipeName(OuBuild()));
  return pipe.valid() ? pipe.PeerProcessId() : 0;
}

// Sends until an answer comes, for at most `limit`: the last answer. A query sent while the service
// dies, or before the listener is registered with the next one, fails.
std::string SendOnceTheListenerIsBack(OU_SESSION_tag* session, const std::string& text, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  std::string answer;
  do {
    answer = Send(session, text);
    if (answer.rfind("error:", 0) != 0) break;
    std::this_thread::sleep_for(50ms);
  } while (Clock::now() < end);
  return answer;
}

// A service that ends, asked to or killed, is started again on demand; the listeners that had
// registered with it register with the new one, so status queries reach them again.
TEST_F(OuRuntimeTest, ServiceThatDiesIsStartedAgainAndListenersRegisterAgain) {
  OU_SERVER_tag* server = RtouInitServerW(u"Printer");
  ASSERT_NE(server, nullptr);
  Replier replier;
  RtouSetMessageCallback(server, Reply, &replier);
  OU_SESSION_tag* session = RtouOpenSessionByAddrW(u"Printer", OU_CHANNEL_STATUS, nullptr, nullptr);
  EXPECT_EQ(Send(session, "a"), "re:a");
  struct Ending { const char* name; bool kill; };
  for (const Ending ending : {Ending{"stopped", false}, Ending{"killed", true}}) {
    SCOPED_TRACE(ending.name);
    const std::uint32_t old = ServiceProcessId();
    ASSERT_NE(old, 0u);
    if (ending.kill) {
      ASSERT_EQ(::kill(pid_t(old), SIGKILL), 0);
    } else {
      ASSERT_TRUE(plat::StopUserService(OuBuild().serviceName, 60000));
    }
    EXPECT_EQ(SendOnceTheListenerIsBack(session, std::string("after ") + ending.name, 60s),
              std::string("re:after ") + ending.name);
    const std::uint32_t now = ServiceProcessId();
    EXPECT_NE(now, 0u);
    EXPECT_NE(now, old);
    // Every later query is answered at once.
    EXPECT_EQ(Send(session, "next"), "re:next");
  }
  RtouCloseSession(session);
  EXPECT_EQ(RtouCloseServer(server), 1);
  EXPECT_EQ(RtouGetLastError(), 0u);
}

TEST_F(OuRuntimeTest, ClientThatNeverReadsDoesNotStopTheService) {
  OU_SESSION_tag* echo = RtouOpenSessionByAddrW(u"", OU_CHANNEL_ECHO_BIT, nullptr, nullptr);
  ASSERT_EQ(Send(echo, "warm"), "warm");
  // A raw client floods echo requests and never reads their answers.
  plat::PipeConnection flood = CouConnectToServer(u"", CentralPipeName(OuBuild()));
  ASSERT_TRUE(flood.valid());
  OU_MSG_HEADER_tag header;
  header.channel = OU_CHANNEL_ECHO_BIT;
  header.replyCapacity = 4096;
  std::vector<std::uint8_t> request = EncodeMessageHeader(header);
  request.resize(OU_PIPE_BUFFER_SIZE, 0x55);
  for (int i = 0; i < 200; ++i)
    if (flood.Send(request, 200) != plat::PipeResult::Ok) break;
  EXPECT_EQ(Send(echo, "still here"), "still here");
  // A hostile header gets no answer: the connection is closed.
  plat::PipeConnection hostile = CouConnectToServer(u"", CentralPipeName(OuBuild()));
  std::vector<std::uint8_t> junk(692, 0x41);
  ASSERT_EQ(hostile.Send(junk), plat::PipeResult::Ok);
  std::size_t received = 0;
  EXPECT_EQ(hostile.Receive(request, received, 5000), plat::PipeResult::Closed);
  EXPECT_EQ(Send(echo, "and here"), "and here");
  RtouCloseSession(echo);
}

TEST_F(OuRuntimeTest, AThousandConcurrentSessions) {
  OU_SERVER_tag* server = RtouInitServerW(u"Busy Printer");
  ASSERT_NE(server, nullptr);
  Replier replier;
  RtouSetMessageCallback(server, Reply, &replier);
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  const auto start = Clock::now();
  for (int i = 0; i < 1000; ++i) {
    clients.emplace_back([&, i] {
      OU_SESSION_tag* session = RtouOpenSessionByAddrW(u"Busy Printer", OU_CHANNEL_STATUS, nullptr, nullptr);
      if (!session) return;
      RtouSetTimeout(session, 5000);
      if (Send(session, std::to_string(i)) == "re:" + std::to_string(i)) ++answered;
      RtouCloseSession(session);
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, 1000);
  EXPECT_LT(Clock::now() - start, 60s);
  RtouCloseServer(server);
}

TEST(OuStubsTest, PrinterManagerEntriesAreNotSupported) {
  CouSetLastError(0);
  EXPECT_EQ(RtouPMGetPrinterInfoW(nullptr, nullptr), 0);
  EXPECT_EQ(RtouGetLastError(), OU_ERROR_NOT_SUPPORTED);
  EXPECT_EQ(RtouGetCoreVersion(), 0x9000u);
}

}  // namespace
