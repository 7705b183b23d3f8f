// The symbol hand-over: the block byte for byte against an independent Python writer, its size
// rule, the owner look-up in the shared window table, and delivery over a real socket to a
// listener that takes it by the design window's acceptance rule.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/local_server.h"
#include "platform/ui/message_box.h"
#include "scan/app/symbol_transfer.h"
#include "scan/app/tests/design_acceptance.h"
#include "platform/ui/application.h"

namespace {

namespace fs = std::filesystem;

// A symbol of `count` points as the scan application's output copy holds it.
struct OutputCopy {
  explicit OutputCopy(std::int32_t count) : points(std::size_t(count)), codes(std::size_t(count)) {
    data = TAG_SymbolData{};
    std::memcpy(data.header.bytes, "Tavik PictSign", 15);
    std::memcpy(data.header.bytes + 64, "Ver.0.00", 9);
    const std::int32_t w = 123, h = 45;
    std::memcpy(data.header.bytes + 80, &w, 4);
    std::memcpy(data.header.bytes + 84, &h, 4);
    for (std::int32_t i = 0; i < count; ++i) {
      points[std::size_t(i)] = {i, -2 * i};
      codes[std::size_t(i)] = std::uint8_t((i == 0 ? 6 : 2) | (i == count - 1 ? 1 : 0));
    }
    data.count = count;
    data.points = points.data();
    data.codes = codes.data();
  }
  TAG_SymbolData data;
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
};

std::string PythonBlock(const fs::path& folder, int count) {
  const fs::path out = folder / ("block_" + std::to_string(count) + ".bin");
  const std::string command = std::string("/usr/bin/python3 '") + TAVIK_TEST_DATA + "/make_transfer_block.py' '" +
                              out.string() + "' " + std::to_string(count);
  EXPECT_EQ(std::system(command.c_str()), 0);
  return plat::testing::ReadFile(out);
}

class SymbolTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sockets of this test's own, apart from any design program running beside it.
    ASSERT_NE(::mkdtemp(runtime_), nullptr);
    ::setenv("XDG_RUNTIME_DIR", runtime_, 1);
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    plat::SetProgramResources(plat::Resources::Load(u"tavikscan/Eng", u"tavikscan/Eng"));
    ASSERT_TRUE(table_.Create());
    table_.Reset();
  }
  void TearDown() override {
    table_.Reset();
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(runtime_);
  }
  // Sends the copy from a second thread while this one serves the design window's socket, as
  // the design program's loop does; what the receiver took and the messages the user saw.
  std::int32_t Transmit(const OutputCopy& copy, std::vector<std::u16string>* messages,
                        std::optional<AcceptedSymbol>* received = nullptr) {
    plat::LocalMessageServer server;
    server.Listen(SymbolSocketPathOf(WindowHandle(::getpid())), DesignWindowMessageLimit(),
                  [&](std::span<const std::uint8_t> message) {
                    auto symbol = AcceptLikeTheDesignWindow(message);
                    if (received != nullptr) *received = symbol;
                    return std::vector<std::uint8_t>{std::uint8_t(symbol ? 1 : 0), 0, 0, 0};
                  });
    plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
      messages->push_back(r.text);
      return plat::IDOK;
    });
    std::atomic<bool> done = false;
    std::int32_t result = -1;
    std::thread sender([&] {
      result = TransmitSymbolCopy(copy.data, table_, u"TavikStudio", nullptr);
      done = true;
    });
    while (!done) plat::ProcessPendingEvents();
    sender.join();
    return result;
  }
  char runtime_[32] = "/tmp/scantransferXXXXXX";
  plat::testing::TempFolder folder_;
  CFileMapping table_{u"ScanTransferTestTable" + plat::FromUtf8(std::to_string(::getpid()))};
};

TEST_F(SymbolTransfer, BlockIsByteExactAndNeverShorterThanItsMinimum) {
  for (int count : {0, 1, 5, 7252, 7253}) {
    const OutputCopy copy(count);
    const std::vector<std::uint8_t> block = BuildSymbolTransfer(copy.data);
    const std::string expected = PythonBlock(folder_.path(), count);
    ASSERT_EQ(block.size(), expected.size()) << count;
    EXPECT_TRUE(std::equal(block.begin(), block.end(), expected.begin(),
                           [](std::uint8_t a, char b) { return a == std::uint8_t(b); }))
        << count;
  }
  EXPECT_EQ(SymbolTransferSize(0), 65572u);
  EXPECT_EQ(SymbolTransferSize(7252), 65572u);
  EXPECT_EQ(SymbolTransferSize(7253), 65573u);
  EXPECT_EQ(SymbolTransferSize(10000), 90296u);
}

TEST_F(SymbolTransfer, OwnerLookUpFreesTheSlotOfAWindowThatHasGone) {
  EXPECT_EQ(FindTransferTarget(table_), 0u);
  ASSERT_TRUE(table_.Register(WindowHandle(::getpid())));
  table_.SetScanOwnerToSelf();
  EXPECT_EQ(FindTransferTarget(table_), WindowHandle(::getpid()));
  // An owner that stands in no slot is no target.
  table_.SetScanOwner(WindowHandle(::getppid()));
  EXPECT_EQ(FindTransferTarget(table_), 0u);
  EXPECT_EQ(table_.GetCount(), 1);

  // A window whose program has ended.
  const pid_t child = plat::testing::RunInChild([] { return 0; });
  ASSERT_EQ(plat::testing::WaitForChild(child), 0);
  CFileMapping other(u"ScanTransferTestTable" + plat::FromUtf8(std::to_string(::getpid())));
  ASSERT_TRUE(other.Create());
  ASSERT_TRUE(other.Register(WindowHandle(child)));
  table_.SetScanOwner(WindowHandle(child));
  EXPECT_EQ(table_.GetCount(), 2);
  EXPECT_EQ(FindTransferTarget(table_), 0u);
  EXPECT_EQ(table_.GetCount(), 1);
}

TEST_F(SymbolTransfer, TheDesignWindowTakesUpTo7252PointsAndRefusesMore) {
  ASSERT_TRUE(table_.Register(WindowHandle(::getpid())));
  table_.SetScanOwnerToSelf();
  std::vector<std::u16string> messages;
  std::optional<AcceptedSymbol> received;
  EXPECT_EQ(Transmit(OutputCopy(7252), &messages, &received), 1);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->count, 7252);
  EXPECT_EQ(received->ys[7251], -2 * 7251);
  EXPECT_EQ(received->types[7251], 3);

  EXPECT_EQ(Transmit(OutputCopy(7253), &messages), 0);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Failed to tranfer data."});
}

TEST_F(SymbolTransfer, WithoutAnOwnerTheUserIsToldWhichApplicationIsMissing) {
  std::vector<std::u16string> messages;
  EXPECT_EQ(Transmit(OutputCopy(4), &messages), 0);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Cannot find application. TavikStudio"});
  // An owner whose window takes nothing (no socket) is told as a refusal.
  ASSERT_TRUE(table_.Register(WindowHandle(::getppid())));
  table_.SetScanOwner(WindowHandle(::getppid()));
  messages.clear();
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return plat::IDOK;
  });
  EXPECT_EQ(TransmitSymbolCopy(OutputCopy(4).data, table_, u"TavikStudio", nullptr), 0);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Failed to tranfer data."});
}

}  // namespace
