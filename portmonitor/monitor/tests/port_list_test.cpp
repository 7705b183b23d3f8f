/*
 * Checks how the monitor turns the registry's port keys into its linked list of port records, and
 * how that list is searched, changed and reported through EnumPorts. Tests put port records into
 * an in-memory registry first and load the monitor afterwards, since the ports are read during the
 * load. The handle that comes back is the list's head record, and the list functions accept null
 * in its place for the loaded monitor. That list is shared by the whole process, so the fixture
 * unloads it after a test.
 */
#include "portmonitor/monitor/port_list.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/system/debug_log.h"
#include "portmonitor/monitor/build_settings.h"
#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/tests/memory_registry.h"

namespace qlport {
namespace {

namespace fs = std::filesystem;
namespace reg = plat::monitor_reg;
using testing::FakeSpooler;
using testing::MemoryRegistry;

// Builds a full-length stored record with just the kind set. The kind is a little-endian number at
// offset 0, so writing its low byte is enough for values below 256: 0 gives a NULL port, 1 a FILE
// port.
std::vector<std::uint8_t> PropertyOfKind(std::uint32_t kind) {
  std::vector<std::uint8_t> b(1248, 0);
  b[0] = std::uint8_t(kind);
  return b;
}

class PortListTest : public ::testing::Test {
 protected:
  // Without this the ports of one test would still be found by the next, and the test that expects
  // no monitor would fail. It runs while registry_ and spooler_ still exist.
  void TearDown() override { UnloadMonitor(); }

  void AddPort(const std::u16string& name, std::vector<std::uint8_t> property) {
    registry_.SetValue(u"Ports\\" + name, u"Property", reg::kTypeBinary, std::move(property));
  }

  // Returns the function table, or null on failure, and leaves it to the test to store it in
  // table. Enum calls through table, so that assignment has to come first.
  plat::MonitorFunctions* Load() {
    init_ = registry_.Init(spooler_.services());
    return InitializeMonitor(&init_, &monitor_);
  }

  // Calls EnumPorts with a buffer of exactly the stated size and hands its result out through ok.
  // Even a size of 0 passes a real address, because the guard bytes are part of the same
  // allocation.
  std::vector<std::uint8_t> Enum(std::uint32_t level, std::uint32_t size, std::uint32_t* needed,
                                 std::uint32_t* returned, plat::MonitorBool* ok) {
    std::vector<std::uint8_t> buffer(size + 16, 0xEE);  // guard bytes behind the given size
    *ok = table_()->EnumPorts(monitor_, nullptr, level, buffer.data(), size, needed, returned);
    for (std::uint32_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << "written past the buffer";
    // Returning the vector keeps its heap block, so the string pointers that EnumPorts wrote into
    // the records still lead into the returned buffer.
    return buffer;
  }
  plat::MonitorFunctions* table_() { return table; }

  MemoryRegistry registry_;
  FakeSpooler spooler_;
  plat::MonitorInit init_{};
  plat::MonitorHandle monitor_ = nullptr;
  plat::MonitorFunctions* table = nullptr;
};

TEST_F(PortListTest, LoadsTheStoredPortsInOrderAndClosesEveryKey) {
  AddPort(u"KELTCP_A", testing::TcpPortPropertyBytes(9100));
  AddPort(u"KELFILE", PropertyOfKind(1));
  AddPort(u"KELNULL", PropertyOfKind(0));
  table = Load();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size, 160u);
  EXPECT_EQ(registry_.openHandles(), 0u);

  // The handle is a nameless record that stands for the monitor itself. The ports start at its
  // next, and their owner leads back to it.
  auto* head = static_cast<PortRecord*>(monitor_);
  EXPECT_EQ(head->signature, ThisBuild().portSignature);
  EXPECT_TRUE(head->name.empty());
  std::vector<std::u16string> names;
  for (PortRecord* p = head->next; p; p = p->next) {
    names.push_back(p->name);
    EXPECT_EQ(p->owner, head);
  }
  // The order is that of the registry's sorted keys, not the one in which the ports were added
  // above.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"KELFILE", u"KELNULL", u"KELTCP_A"}));
  // Names match without regard to case, but as a whole: KELTCP does not find KELTCP_A. A null head
  // searches the loaded monitor.
  EXPECT_EQ(FindPort(head, u"keltcp_a")->property.tcp.rawPort, 9100u);
  EXPECT_EQ(FindPort(nullptr, u"KELtcp_A"), FindPort(head, u"KELTCP_A"));
  EXPECT_EQ(FindPort(head, u"KELTCP"), nullptr);
  EXPECT_EQ(GetLastError(), err::kUnknownPort);
  EXPECT_EQ(FindPort(head, nullptr), nullptr);
}

TEST_F(PortListTest, WithoutAPortsKeyTheMonitorHasNoPorts) {
  table = Load();
  ASSERT_NE(table, nullptr);
  // The counts start at 99 so that the zeros below prove that EnumPorts wrote them.
  std::uint32_t needed = 99, returned = 99;
  plat::MonitorBool ok = 0;
  Enum(1, 64, &needed, &returned, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(PortListTest, OneUnreadablePortFailsTheLoad) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> property;
    bool store;
    std::uint32_t error;
  };
  // A key without a Property value is missing; 1249 bytes are one more than a record holds. Both
  // fail the whole load, although a readable port stands beside them, whereas a record that is too
  // short is merely skipped.
  const Case cases[] = {
      {"missing", {}, false, err::kFileNotFound},
      {"too long", std::vector<std::uint8_t>(1249, 0), true, err::kMoreData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry registry;
    registry.SetValue(u"Ports\\GOOD", u"Property", reg::kTypeBinary, PropertyOfKind(0));
    if (c.store) {
      registry.SetValue(u"Ports\\BAD", u"Property", reg::kTypeBinary, c.property);
    } else {
      registry.CreateKey(u"Ports\\BAD");
    }
    plat::MonitorInit init = registry.Init(spooler_.services());
    plat::MonitorHandle monitor = nullptr;
    // Cleared so that the error checked below must come from this load and not from the previous
    // case.
    FakeSpooler::ClearLastError();
    EXPECT_EQ(InitializeMonitor(&init, &monitor), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(FakeSpooler::LastError(), c.error);  // the spooler sees it too
    // A failed load leaves nothing behind: no handle, no list and no open key.
    EXPECT_EQ(monitor, nullptr);
    EXPECT_EQ(PortListHead(), nullptr);
    EXPECT_EQ(registry.openHandles(), 0u);
  }
}

TEST_F(PortListTest, AShortPortRecordIsSkippedWithItsReasonLogged) {
  // The process id keeps test processes that run at the same time from sharing a log file.
  const fs::path log = fs::path(::testing::TempDir()) / ("qlport_skip_" + std::to_string(::getpid()) + ".log");
  fs::remove(log);
  struct Removed {
    const fs::path& path;
    ~Removed() { fs::remove(path); }
  } removed{log};  // however the test ends
  plat::SetDebugLog(true, log);
  // The three names sort with the damaged record in the middle, so finding WARP shows that the
  // walk goes on after a skip.
  AddPort(u"BEFORE", PropertyOfKind(0));
  AddPort(u"DAMAGED", std::vector<std::uint8_t>(1000, 0));
  AddPort(u"WARP", testing::TcpPortPropertyBytes(9100));
  table = Load();
  // Switched off before the assertion, so that a failing test does not leave logging on for the
  // tests that follow.
  plat::SetDebugLog(false);
  ASSERT_NE(table, nullptr);
  EXPECT_NE(FindPort(nullptr, u"BEFORE"), nullptr);
  EXPECT_NE(FindPort(nullptr, u"WARP"), nullptr);
  EXPECT_EQ(FindPort(nullptr, u"DAMAGED"), nullptr);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"DAMAGED\" skipped"), std::string::npos) << text;
  EXPECT_EQ(registry_.openHandles(), 0u);
}

TEST_F(PortListTest, RefusesAMissingInitBlock) {
  plat::MonitorHandle monitor = nullptr;
  EXPECT_EQ(InitializeMonitor(nullptr, &monitor), nullptr);
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  // This block is complete, so the refusal comes from the missing place for the handle. The next
  // case has that place but no registry callbacks.
  init_ = registry_.Init();
  EXPECT_EQ(InitializeMonitor(&init_, nullptr), nullptr);
  init_.registry = nullptr;
  EXPECT_EQ(InitializeMonitor(&init_, &monitor), nullptr);
}

TEST_F(PortListTest, EnumPortsPacksLevelTwo) {
  AddPort(u"P1", testing::TcpPortPropertyBytes(9100));
  AddPort(u"P2", PropertyOfKind(1));
  table = Load();
  ASSERT_NE(table, nullptr);
  const std::u16string monitorName = u"Kel QLP-W4 TCP/IP Port";
  const std::u16string tcp = u"Kel QLP-W4 TCP/IP Port", file = u"Kel QLP-W4 FILE Port";
  // Two 32-byte records plus the strings with their terminators, two bytes a character. P1 takes
  // (3 + 23 + 23) * 2 = 98 and P2 takes (3 + 23 + 21) * 2 = 94, so the total is 64 + 98 + 94 =
  // 256.
  const std::uint32_t total =
      2 * 32 + std::uint32_t((3 + monitorName.size() + 1 + tcp.size() + 1) * 2 + (3 + monitorName.size() + 1 + file.size() + 1) * 2);

  // The starting values are the opposite of what is expected, so a result that EnumPorts leaves
  // unwritten is noticed.
  std::uint32_t needed = 0, returned = 7;
  plat::MonitorBool ok = 1;
  // One byte short, and no buffer size at all: the needed size, nothing returned.
  for (std::uint32_t size : {total - 1, 0u}) {
    Enum(2, size, &needed, &returned, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), err::kInsufficientBuffer);
    EXPECT_EQ(needed, total);
    EXPECT_EQ(returned, 0u);
  }

  // Exact and one byte more (strings stay on character boundaries).
  for (std::uint32_t size : {total, total + 1}) {
    auto buffer = Enum(2, size, &needed, &returned, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(needed, total);
    ASSERT_EQ(returned, 2u);
    plat::PortInfo2 info[2];
    std::memcpy(info, buffer.data(), sizeof info);
    // Strings from the end downwards: P2 ... P1's description, monitor name, name.
    auto* end = buffer.data() + (size & ~1u);
    // With 256 bytes the name of P1 starts at 250, its monitor name at 204 and its description at
    // 158. P2 goes on downwards at 152, 106 and 64, right behind the records.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info[0].pPortName), end - 3 * 2);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info[0].pMonitorName), end - 3 * 2 - (monitorName.size() + 1) * 2);
    // For 257 bytes this is 64 + 1 - 1 = 64 again: the odd last byte stays unused.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info[1].pDescription), buffer.data() + 64 + (size - total) - (size & 1));
    EXPECT_EQ(std::u16string(info[0].pPortName), u"P1");
    EXPECT_EQ(std::u16string(info[0].pMonitorName), monitorName);
    EXPECT_EQ(std::u16string(info[0].pDescription), tcp);
    EXPECT_EQ(std::u16string(info[1].pPortName), u"P2");
    EXPECT_EQ(std::u16string(info[1].pDescription), file);
    EXPECT_EQ(info[0].fPortType, 1u);
    EXPECT_EQ(info[1].Reserved, 0u);
  }
}

TEST_F(PortListTest, EnumPortsPacksLevelOneAndRefusesOtherLevels) {
  AddPort(u"ALPHA", PropertyOfKind(0));
  AddPort(u"B", PropertyOfKind(7));  // an unknown kind is kept
  table = Load();
  ASSERT_NE(table, nullptr);
  // Two 8-byte records, then ALPHA with 6 and B with 2 characters including terminators: 16 + 16 =
  // 32 bytes. ALPHA ends the buffer at offset 20 and B sits at 16.
  const std::uint32_t total = 2 * 8 + (6 + 2) * 2;
  std::uint32_t needed = 0, returned = 0;
  plat::MonitorBool ok = 0;
  Enum(1, total - 1, &needed, &returned, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(needed, total);
  auto buffer = Enum(1, total, &needed, &returned, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(returned, 2u);
  plat::PortInfo1 info[2];
  std::memcpy(info, buffer.data(), sizeof info);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info[0].pName), buffer.data() + total - 12);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(info[1].pName), buffer.data() + 16);
  EXPECT_EQ(std::u16string(info[1].pName), u"B");

  for (std::uint32_t level : {0u, 3u}) {
    // 256 bytes would be ample for these two ports, so the level is what is refused.
    Enum(level, 256, &needed, &returned, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), err::kInvalidLevel);
  }
  // A null buffer with ports to report cannot succeed.
  EXPECT_FALSE(table->EnumPorts(monitor_, nullptr, 1, nullptr, 1000, &needed, &returned));
}

TEST_F(PortListTest, FixedEntriesOfTheTable) {
  table = Load();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->OpenPortEx, nullptr);
  EXPECT_EQ(table->AddPort, nullptr);
  EXPECT_EQ(table->ConfigurePort, nullptr);
  EXPECT_EQ(table->DeletePort, nullptr);
  EXPECT_EQ(table->SendRecvBidiDataFromPort(nullptr, 0, nullptr, nullptr), err::kNotSupported);
  struct Case { std::uint32_t level, error; };
  // Levels 1 and 2 are known, so there the null data is at fault; level 3 is refused as a level.
  for (const Case c : {Case{1, err::kInvalidParameter}, Case{2, err::kInvalidParameter}, Case{3, err::kInvalidLevel}}) {
    EXPECT_FALSE(table->AddPortEx(monitor_, nullptr, c.level, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A handle that is not one of ours.
  PortRecord foreign;
  std::uint32_t needed = 0, returned = 0;
  EXPECT_FALSE(table->EnumPorts(&foreign, nullptr, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
}

TEST_F(PortListTest, PortsValuesAndPortKeys) {
  AddPort(u"P", PropertyOfKind(0));
  table = Load();
  ASSERT_NE(table, nullptr);
  auto* monitor = static_cast<PortRecord*>(monitor_);
  const std::uint8_t v[4] = {5, 0, 0, 0};
  ASSERT_TRUE(SetPortsValue(monitor, u"LprAckTimeout", v, 4, reg::kTypeDword));
  std::uint8_t got[4] = {};
  // Goes in as the room available in got.
  std::uint32_t size = 4;
  ASSERT_TRUE(QueryPortsValue(nullptr, u"LprAckTimeout", got, &size));
  EXPECT_EQ(got[0], 5);

  PortRecord* added = AllocatePortRecord(u"NEWPORT", init_, monitor);
  // Has to be set before CreatePortKey, which stores the record's property; the first stored byte
  // is checked against it below.
  added->property.kind = kPortKindFile;
  ASSERT_TRUE(CreatePortKey(added));
  ASSERT_TRUE(AppendPort(monitor, added));
  EXPECT_EQ(FindPort(monitor, u"newport"), added);
  const auto stored = registry_.GetValue(u"Ports\\NEWPORT", u"Property");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->data.size(), 1248u);
  EXPECT_EQ(stored->data[0], 1);

  // RemovePort takes the record out of the list but neither frees it nor deletes its key.
  // DeletePortKey still needs the record, so delete comes last and is up to the caller.
  ASSERT_TRUE(RemovePort(monitor, added));
  EXPECT_EQ(FindPort(monitor, u"NEWPORT"), nullptr);
  ASSERT_TRUE(DeletePortKey(added));
  EXPECT_FALSE(registry_.HasKey(u"Ports\\NEWPORT"));
  delete added;

  // The empty name is the mark of the head record, so a port may not have it. The refused record
  // stays with the test, which deletes it.
  PortRecord* unnamed = AllocatePortRecord(u"", init_, monitor);
  EXPECT_FALSE(AppendPort(monitor, unnamed));
  EXPECT_EQ(GetLastError(), err::kInvalidParameter);
  delete unnamed;
  PortProperty property;
  EXPECT_FALSE(ReadPortProperty(monitor, u"", &property));
  EXPECT_EQ(registry_.openHandles(), 0u);
}

TEST_F(PortListTest, ListOperationsWithoutAMonitorFail) {
  // Nothing was loaded here, so null has no monitor to stand for, and the error differs from that
  // for an unknown port.
  EXPECT_EQ(FindPort(nullptr, u"P"), nullptr);
  EXPECT_EQ(GetLastError(), err::kDllInitFailed);
}

}  // namespace
}  // namespace qlport
