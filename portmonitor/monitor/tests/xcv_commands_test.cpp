// The configuration channel of the monitor, driven through its function table over an in-memory
// registry: record forms and sizes, rights, busy ports, queries and what a restart loads.
#include "portmonitor/monitor/xcv_commands.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "portmonitor/monitor/monitor_entry.h"
#include "portmonitor/monitor/monitor_errors.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"
#include "portmonitor/monitor/xcv_records.h"

namespace qlport {
namespace {

using testing::FakeSpooler;
using testing::MemoryRegistry;
using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the host's byte order: 0x203A becomes 3A 20 00 00.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
// Each byte is widened to 32 unsigned bits before the shift, so a top byte of 0x80 or more does
// not run into a sign bit.
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
// Stores UTF-16 with the low byte first and writes no terminator; the record must already be zero
// there.
void PutText(Bytes& b, std::size_t at, std::u16string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    b[at + 2 * i] = std::uint8_t(t[i]);
    b[at + 2 * i + 1] = std::uint8_t(t[i] >> 8);
  }
}
// Stops at the first zero character or after chars characters, so a field filled to its end
// without a terminator can be read too.
std::u16string GetText(const Bytes& b, std::size_t at, std::size_t chars) {
  std::u16string t;
  for (std::size_t i = 0; i < chars && (b[at + 2 * i] | b[at + 2 * i + 1]); ++i) {
    t += char16_t(b[at + 2 * i] | b[at + 2 * i + 1] << 8);
  }
  return t;
}

// A standard-form record written from its published layout.
Bytes StandardRecord(std::u16string_view name, std::uint32_t version = 1, std::uint32_t size = 976,
                     std::size_t bytes = 976) {
  Bytes r(bytes, 0);
  PutText(r, 0, name);
  PutU32(r, 128, version);
  PutU32(r, 132, 2);  // LPR
  // The size the record claims, which is separate from the real buffer length so that tests can
  // make the two disagree.
  PutU32(r, 136, size);
  PutText(r, 144, u"printer.example");
  PutText(r, 242, u"public");
  PutU32(r, 308, 1);
  PutText(r, 312, u"labels");
  PutText(r, 378, u"192.0.2.7");
  PutU32(r, 952, 515);
  PutU32(r, 956, 1);
  PutU32(r, 960, 3);
  PutU32(r, 964, 180);
  PutU32(r, 968, 1);
  PutU32(r, 972, 10);
  return r;
}

// The header takes 144 bytes and the property 1248, together 1392. The property passed in must
// hold at least 1248 bytes, since that many are copied unconditionally.
Bytes FullRecord(std::u16string_view name, const Bytes& property, std::uint32_t version = 1) {
  Bytes r(1392, 0);
  PutText(r, 0, name);
  PutU32(r, 128, version);
  // The same value that GetConfigInfo is expected to return at this offset.
  PutU32(r, 132, 0x203A);
  PutU32(r, 136, 1392);
  std::memcpy(r.data() + 144, property.data(), 1248);
  return r;
}

class XcvTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // Handles go first: closing one walks a list kept in the monitor's record, which must still
  // exist then.
  void TearDown() override {
    for (void* h : handles_) t_->XcvClosePort(h);
    UnloadMonitor();
  }

  // The monitor as a new spooler process would load it from the same registry.
  void Start() {
    // init_ is a member rather than a local, so the address handed to the monitor remains valid
    // while it is loaded.
    init_ = registry_.Init(spooler_.services());
    t_ = InitializeMonitor(&init_, &monitor_);
    ASSERT_NE(t_, nullptr);
  }
  // Only registry_ carries state across. Handles a test obtained earlier are closed here and must
  // not be used again; the test has to open new ones.
  void Restart() {
    for (void* h : handles_) t_->XcvClosePort(h);
    handles_.clear();
    UnloadMonitor();
    Start();
  }

  // Remembers the handle for TearDown or Restart, so tests must not close it themselves.
  // Administer access is the default, and tests of missing rights pass 0.
  void* Open(const std::u16string& name, std::uint32_t access = kServerAccessAdminister) {
    void* h = nullptr;
    EXPECT_TRUE(t_->XcvOpenPort(monitor_, name.c_str(), access, &h));
    handles_.push_back(h);
    return h;
  }
  // An empty input is passed as a null pointer with length 0, and a missing output likewise. The
  // needed pointer is never null here, as a local stands in when the test gives none.
  std::uint32_t Data(void* h, const char16_t* command, const Bytes& in, Bytes* out = nullptr,
                     std::uint32_t* needed = nullptr) {
    std::uint32_t n = 0;
    return t_->XcvDataPort(h, command, in.empty() ? nullptr : in.data(), std::uint32_t(in.size()),
                           out ? out->data() : nullptr, out ? std::uint32_t(out->size()) : 0, needed ? needed : &n);
  }
  // Opens a handle on the monitor's own name; AddPort takes the new port's name from the record
  // and uses the handle only for its monitor and rights.
  std::uint32_t Add(const Bytes& record) { return Data(Open(u"Kel QLP-W4 TCP/IP Port"), u"AddPort", record); }

  std::vector<std::u16string> PortNames() {
    // The first call has no buffer and only learns the size; the second fetches the entries.
    std::uint32_t needed = 0, returned = 0;
    t_->EnumPorts(monitor_, nullptr, 1, nullptr, 0, &needed, &returned);
    // The extra byte keeps the buffer non-empty, and its data pointer usable, when there are no
    // ports.
    Bytes buffer(needed + 1);
    EXPECT_TRUE(t_->EnumPorts(monitor_, nullptr, 1, buffer.data(), std::uint32_t(buffer.size()), &needed, &returned));
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < returned; ++i) {
      plat::PortInfo1 info;
      // Copied out because an entry in a byte vector need not be used through a pointer of the
      // structure's type.
      std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
      names.push_back(info.pName);
    }
    return names;
  }
  // Looks straight into the registry, past the monitor, so a test can compare what is stored with
  // what the running port reports.
  std::optional<Bytes> Stored(const std::u16string& name) {
    auto v = registry_.GetValue(u"Ports\\" + name, u"Property");
    if (!v) return std::nullopt;
    return v->data;
  }

  MemoryRegistry registry_;
  FakeSpooler spooler_;
  plat::MonitorInit init_{};
  plat::MonitorHandle monitor_ = nullptr;
  plat::MonitorFunctions* t_ = nullptr;
  std::vector<void*> handles_;
};

// The required size starts at 1392 and drops to 976 only once a standard record has been accepted.
// That is why each refused record, including the malformed standard ones, still reports 1392.
TEST_F(XcvTest, AddPortRecordFormsBySizeAndVersion) {
  const Bytes tcp = testing::TcpPortPropertyBytes(9100);
  struct Case {
    const char* what;
    Bytes record;
    std::uint32_t result;
    std::uint32_t needed;
  };
  const Case cases[] = {
      {"full, version 1", FullRecord(u"P1", tcp), 0, 1392},
      {"full, version 0: header not checked", FullRecord(u"P2", tcp, 0), 0, 1392},
      {"full, version 9", FullRecord(u"P3", tcp, 9), 0, 1392},
      {"standard 976", StandardRecord(u"P4"), 0, 976},
      {"standard in a 1000-byte buffer", StandardRecord(u"P5", 1, 1000, 1000), 0, 976},
      {"standard, version 2", StandardRecord(u"P6", 2), 87, 1392},
      {"standard, version 0", StandardRecord(u"P7", 0), 87, 1392},
      {"standard, record size 975", StandardRecord(u"P8", 1, 975), 87, 1392},
      {"975 bytes", StandardRecord(u"P9", 1, 976, 975), 87, 1392},
      {"empty", Bytes{}, 87, 1392},
      {"full without a name", FullRecord(u"", tcp), 87, 1392},
      {"a name with a backslash", FullRecord(u"KEL\\P10", tcp), kErrorInvalidName, 1392},
  };
  void* h = Open(u"Kel QLP-W4 TCP/IP Port");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint32_t needed = 0;
    EXPECT_EQ(Data(h, u"AddPort", c.record, nullptr, &needed), c.result);
    EXPECT_EQ(needed, c.needed);
    // An empty record has no name field to read back.
    if (c.record.size() >= 2) {
      // The name field is 64 characters, or 128 bytes, which is where the version field begins.
      const std::u16string name = GetText(c.record, 0, 64);
      EXPECT_EQ(Stored(name).has_value(), c.result == 0 && !name.empty());
      // Had the backslash been taken as a path separator, KEL would now exist as a key of its own.
      EXPECT_FALSE(registry_.HasKey(u"Ports\\KEL"));
    }
  }
  // Lists exactly the five accepted records, in the order they were added.
  EXPECT_EQ(PortNames(), (std::vector<std::u16string>{u"P1", u"P2", u"P3", u"P4", u"P5"}));
  // Full records are stored as given; the name that already exists is refused.
  EXPECT_EQ(*Stored(u"P1"), tcp);
  // Names are compared without regard to case, so p1 collides with P1.
  EXPECT_EQ(Data(h, u"AddPort", FullRecord(u"p1", tcp)), kErrorAlreadyExists);
}

// In the stored property the TCP settings start at byte 504, so each check is 504 plus a field's
// offset there. The port number, for instance, moves from 952 in the standard record to 504 + 480
// = 984.
TEST_F(XcvTest, StandardRecordBecomesATcpPortWithItsFieldsInPlace) {
  ASSERT_EQ(Add(StandardRecord(u"KELTCP_STD")), 0u);
  const Bytes p = *Stored(u"KELTCP_STD");
  ASSERT_EQ(p.size(), 1248u);
  EXPECT_EQ(GetU32(p, 0), 4u);                               // TCP/IP
  // The protocol number is translated, not copied: the record said 2 for LPR and the property
  // holds 1.
  EXPECT_EQ(GetU32(p, 504 + 440), 1u);                       // LPR
  EXPECT_EQ(GetText(p, 504 + 626, 49), u"printer.example");  // host address
  EXPECT_EQ(GetText(p, 504 + 560, 33), u"public");
  EXPECT_EQ(GetU32(p, 504 + 548), 1u);  // spool all
  EXPECT_EQ(GetText(p, 504 + 484, 32), u"labels");
  EXPECT_EQ(GetText(p, 504 + 408, 16), u"192.0.2.7");
  EXPECT_EQ(GetU32(p, 504 + 480), 515u);
  EXPECT_EQ(GetU32(p, 504 + 552), 1u);
  EXPECT_EQ(GetU32(p, 504 + 556), 3u);
  EXPECT_EQ(GetU32(p, 504 + 724), 180u);
  EXPECT_EQ(GetU32(p, 504 + 728), 1u);
  EXPECT_EQ(GetU32(p, 504 + 732), 10u);
  // Time-outs, status port and the FILE fields are 0.
  EXPECT_EQ(GetU32(p, 504 + 444), 0u);
  EXPECT_EQ(GetU32(p, 504 + 468), 0u);
  EXPECT_EQ(GetU32(p, 500), 0u);
  EXPECT_EQ(GetText(p, 8, 16), u"");
}

// Each request is otherwise well formed, so the missing right is the only reason left for refusing
// it.
TEST_F(XcvTest, ChangesNeedTheAdministerRight) {
  ASSERT_EQ(Add(FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(9100))), 0u);
  const Bytes before = *Stored(u"KELTCP");
  void* monitorHandle = Open(u"Kel QLP-W4 TCP/IP Port", 0);
  void* portHandle = Open(u"KELTCP", 0);
  const Bytes address = {192, 0, 2, 5};
  EXPECT_EQ(Data(monitorHandle, u"AddPort", FullRecord(u"OTHER", before)), err::kAccessDenied);
  EXPECT_EQ(Data(monitorHandle, u"ConfigPort", StandardRecord(u"KELTCP")), err::kAccessDenied);
  EXPECT_EQ(Data(monitorHandle, u"DeletePort", DeletePortRecord(u"KELTCP")), err::kAccessDenied);
  EXPECT_EQ(Data(portHandle, u"SetHostAddress", address), err::kAccessDenied);
  EXPECT_EQ(Data(portHandle, u"SetIPAddress", address), err::kAccessDenied);
  // The refusal has to come before any write, hence the comparison with the bytes stored at the
  // start.
  EXPECT_EQ(*Stored(u"KELTCP"), before);
  EXPECT_EQ(PortNames(), std::vector<std::u16string>{u"KELTCP"});
  // Reading needs no right.
  Bytes out(1392);
  EXPECT_EQ(Data(portHandle, u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
}

TEST_F(XcvTest, DeletePortChecksItsRecordAndThePortsUse) {
  ASSERT_EQ(Add(FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(9100))), 0u);
  void* h = Open(u"Kel QLP-W4 TCP/IP Port");
  Bytes shortRecord = DeletePortRecord(u"KELTCP");
  // At 235 bytes the record still contains the whole name, yet its length is checked before the
  // name is read, so the answer is invalid data and not an unknown port.
  shortRecord.resize(235);
  EXPECT_EQ(Data(h, u"DeletePort", shortRecord), kErrorInvalidData);
  EXPECT_EQ(Data(h, u"DeletePort", Bytes{}), kErrorInvalidData);
  EXPECT_EQ(Data(h, u"DeletePort", DeletePortRecord(u"NOSUCH")), err::kInvalidParameter);
  plat::PortHandle port = nullptr;
  ASSERT_TRUE(t_->OpenPort(monitor_, u"KELTCP", &port));
  // The lower-case name still finds the port, and the open handle on it blocks the deletion. The
  // same request succeeds after ClosePort.
  EXPECT_EQ(Data(h, u"DeletePort", DeletePortRecord(u"keltcp")), kErrorPrintMonitorInUse);
  ASSERT_TRUE(t_->ClosePort(port));
  EXPECT_EQ(Data(h, u"DeletePort", DeletePortRecord(u"keltcp")), 0u);
  EXPECT_FALSE(registry_.HasKey(u"Ports\\KELTCP"));
  EXPECT_TRUE(PortNames().empty());
}

TEST_F(XcvTest, GetConfigInfoAnswersByBufferSize) {
  ASSERT_EQ(Add(FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(9100))), 0u);
  // A property with kind 1 and everything else zero: a port that is not TCP and so has no standard
  // form.
  Bytes file(1248, 0);
  PutU32(file, 0, 1);
  ASSERT_EQ(Add(FullRecord(u"KELFILE", file)), 0u);
  void* h = Open(u"KELTCP");

  // Filled with 0xAB so that bytes the command leaves alone can be told from bytes it sets to
  // zero.
  Bytes full(1392, 0xAB);
  std::uint32_t needed = 0;
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &full, &needed), 0u);
  EXPECT_EQ(needed, 1392u);
  EXPECT_EQ(GetText(full, 0, 64), u"KELTCP");
  EXPECT_EQ(GetU32(full, 128), 1u);
  EXPECT_EQ(GetU32(full, 132), 0x203Au);
  EXPECT_EQ(GetU32(full, 136), 1392u);
  EXPECT_EQ(Bytes(full.begin() + 144, full.end()), testing::TcpPortPropertyBytes(9100));

  // 1000 lies between 976 and 1392, which selects the standard form.
  Bytes standard(1000, 0xAB);
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &standard), 0u);
  EXPECT_EQ(GetU32(standard, 128), 1u);
  EXPECT_EQ(GetU32(standard, 132), 1u);  // raw
  // The size field reports the caller's buffer length, not the 976 bytes the form occupies.
  EXPECT_EQ(GetU32(standard, 136), 1000u);
  EXPECT_EQ(GetU32(standard, 952), 9100u);
  EXPECT_EQ(GetText(standard, 144, 49), u"127.0.0.1");
  EXPECT_EQ(standard[0], 0xAB);    // the name field is the caller's
  EXPECT_EQ(standard[140], 0xAB);  // and so are the reserved bytes
  // Nothing past the 976 bytes of the form is touched.
  EXPECT_EQ(standard[999], 0xAB);

  // One byte less than the smaller form, so neither fits.
  Bytes small(975);
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &small), err::kInsufficientBuffer);
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest()), err::kInsufficientBuffer);
  Bytes fileAnswer(1000);
  // The buffer would hold a standard record, so it is the port's kind that causes the refusal.
  EXPECT_EQ(Data(Open(u"KELFILE"), u"GetConfigInfo", ConfigInfoRequest(), &fileAnswer), err::kInvalidParameter);
  EXPECT_EQ(Data(Open(u"NOSUCH"), u"GetConfigInfo", ConfigInfoRequest(), &full), err::kInvalidParameter);
}

TEST_F(XcvTest, APortPrintingAJobIsBusy) {
  testing::PrinterStandIn printer;
  ASSERT_EQ(Add(FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(printer.port()))), 0u);
  plat::PortHandle port = nullptr;
  ASSERT_TRUE(t_->OpenPort(monitor_, u"KELTCP", &port));
  // An open document is what makes the port busy; merely being open, as after OpenPort, does not
  // block these commands.
  ASSERT_TRUE(t_->StartDocPort(port, u"P", 0, 1, nullptr));
  void* h = Open(u"KELTCP");
  Bytes out(1392);
  // The same busy state gives three answers: in use for a query, busy for a standard record and
  // invalid parameter for a full one.
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &out), kErrorPrintMonitorInUse);
  EXPECT_EQ(Data(h, u"ConfigPort", StandardRecord(u"KELTCP")), kErrorBusy);
  EXPECT_EQ(Data(h, u"ConfigPort", FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(1))), err::kInvalidParameter);
  // Only the document ends here. The port remains open, and both commands work again.
  ASSERT_TRUE(t_->EndDocPort(port));
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(Data(h, u"ConfigPort", StandardRecord(u"KELTCP")), 0u);
  t_->ClosePort(port);
}

TEST_F(XcvTest, ConfigPortKeepsMemoryAndStoreInStep) {
  ASSERT_EQ(Add(FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(9100))), 0u);
  void* h = Open(u"KELTCP");
  Bytes out(1000);
  // Writes to the registry now fail with code 5, and the command is expected to hand that very
  // code to its caller.
  registry_.FailWrites(5);
  EXPECT_EQ(Data(h, u"ConfigPort", FullRecord(u"KELTCP", testing::TcpPortPropertyBytes(9200))), 5u);
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(GetU32(out, 952), 9100u);  // the running port stays as stored
  registry_.FailWrites(0);
  // The record's name differs in case only and still selects the existing port.
  EXPECT_EQ(Data(h, u"ConfigPort", FullRecord(u"keltcp", testing::TcpPortPropertyBytes(9200))), 0u);
  EXPECT_EQ(Data(h, u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(GetU32(out, 952), 9200u);
  // ConfigPort changes ports but does not create them, so an unknown name is an error.
  EXPECT_EQ(Data(h, u"ConfigPort", FullRecord(u"NOSUCH", testing::TcpPortPropertyBytes(9200))), 87u);
  Bytes v2 = StandardRecord(u"KELTCP", 2);
  EXPECT_EQ(Data(h, u"ConfigPort", v2), 87u);
  // A failing add leaves neither a port nor a key.
  registry_.FailWrites(5);
  EXPECT_EQ(Add(FullRecord(u"NEW", testing::TcpPortPropertyBytes(9100))), 5u);
  EXPECT_EQ(PortNames(), std::vector<std::u16string>{u"KELTCP"});
  registry_.FailWrites(0);
}

TEST_F(XcvTest, PortsAddedConfiguredAndDeletedSurviveARestart) {
  void* h = Open(u"Kel QLP-W4 TCP/IP Port");
  ASSERT_EQ(Data(h, u"AddPort", FullRecord(u"KELTCP_A", testing::TcpPortPropertyBytes(9100))), 0u);
  ASSERT_EQ(Data(h, u"AddPort", StandardRecord(u"KELTCP_B")), 0u);
  // The handle was opened on the monitor, not on a port: the target comes from the record.
  ASSERT_EQ(Data(h, u"ConfigPort", FullRecord(u"KELTCP_A", testing::TcpPortPropertyBytes(9300))), 0u);
  void* b = Open(u"KELTCP_B");
  // The two addresses end in 9 and 10 so that a mix-up of the fields would show after the restart.
  // The second command must also preserve what the first one stored.
  ASSERT_EQ(Data(b, u"SetIPAddress", Bytes{192, 0, 2, 9}), 0u);
  ASSERT_EQ(Data(b, u"SetHostAddress", Bytes{192, 0, 2, 10}), 0u);
  Bytes out(1000);
  ASSERT_EQ(Data(b, u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(GetText(out, 144, 49), u"printer.example");  // the running port keeps its address
  // From here on h and b are closed handles, so the ports are opened anew.
  Restart();
  EXPECT_EQ(PortNames(), (std::vector<std::u16string>{u"KELTCP_A", u"KELTCP_B"}));
  ASSERT_EQ(Data(Open(u"KELTCP_A"), u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(GetU32(out, 952), 9300u);
  ASSERT_EQ(Data(Open(u"KELTCP_B"), u"GetConfigInfo", ConfigInfoRequest(), &out), 0u);
  EXPECT_EQ(GetText(out, 144, 49), u"192.0.2.10");
  EXPECT_EQ(GetText(out, 378, 16), u"192.0.2.9");
  // No port is called x. That is no obstacle, as DeletePort reads its target from the record.
  ASSERT_EQ(Data(Open(u"x"), u"DeletePort", DeletePortRecord(u"KELTCP_A")), 0u);
  Restart();
  EXPECT_EQ(PortNames(), std::vector<std::u16string>{u"KELTCP_B"});
}

TEST_F(XcvTest, QueriesAndTheirBufferSizes) {
  ASSERT_EQ(Add(StandardRecord(u"KELTCP")), 0u);
  void* h = Open(u"KELTCP");
  std::uint32_t needed = 0;
  // The name with its terminator takes 15 * 2 = 30 bytes, but the command asks for (10 + 1) * 2 +
  // 10 = 32, so a buffer of 30 is refused.
  Bytes exact(30), enough(32);
  EXPECT_EQ(Data(h, u"MonitorUI", {}, &exact, &needed), err::kInsufficientBuffer);
  EXPECT_EQ(needed, 32u);
  EXPECT_EQ(Data(h, u"MonitorUI", {}, &enough, &needed), 0u);
  EXPECT_EQ(GetText(enough, 0, 16), u"qlw4portui.dll");

  Bytes host(2 * 16);  // "printer.example" and its terminator
  Bytes hostShort(2 * 15);
  EXPECT_EQ(Data(h, u"HostAddress", {}, &hostShort, &needed), err::kInsufficientBuffer);
  EXPECT_EQ(needed, 32u);
  EXPECT_EQ(Data(h, u"HostAddress", {}, &host), 0u);
  EXPECT_EQ(GetText(host, 0, 16), u"printer.example");
  // Six characters and a terminator make 7 * 2 = 14 bytes.
  Bytes community(14), communityShort(13);
  EXPECT_EQ(Data(h, u"SNMPCommunity", {}, &communityShort), err::kInsufficientBuffer);
  EXPECT_EQ(Data(h, u"SNMPCommunity", {}, &community), 0u);
  EXPECT_EQ(GetText(community, 0, 7), u"public");
  Bytes four(4), three(3);
  EXPECT_EQ(Data(h, u"SNMPDeviceIndex", {}, &four), 0u);
  EXPECT_EQ(GetU32(four, 0), 3u);
  EXPECT_EQ(Data(h, u"SNMPEnabled", {}, &three), err::kInsufficientBuffer);
  EXPECT_EQ(Data(h, u"CleanupPort", {}), 0u);
  // An address needs four bytes; three are rejected before anything is read from the store.
  EXPECT_EQ(Data(h, u"SetIPAddress", Bytes{1, 2, 3}), err::kInvalidParameter);

  // Commands are matched exactly.
  EXPECT_EQ(Data(h, u"monitorui", {}, &enough), err::kInvalidParameter);
  EXPECT_EQ(Data(h, u"Nothing", {}, &enough), err::kInvalidParameter);

  ASSERT_EQ(Add(FullRecord(u"LOOP", testing::TcpPortPropertyBytes(9100))), 0u);
  ASSERT_EQ(Add(StandardRecord(u"NOHOST", 1, 976)), 0u);
  // Only the result code tells whether the host resolves; no address is returned and the needed
  // size is 0.
  EXPECT_EQ(Data(Open(u"LOOP"), u"IPAddress", {}, nullptr, &needed), 0u);
  EXPECT_EQ(needed, 0u);
  void* noHost = Open(u"NOHOST");
  // All zero but for name, version and size, this record leaves the port without a host address.
  // IPAddress then has an empty text to resolve and fails.
  Bytes cleared(976, 0);
  PutText(cleared, 0, u"NOHOST");
  PutU32(cleared, 128, 1);
  PutU32(cleared, 136, 976);
  ASSERT_EQ(Data(noHost, u"ConfigPort", cleared), 0u);
  EXPECT_EQ(Data(noHost, u"IPAddress", {}), kErrorInvalidAddress);
}

// The names match no port, since opening a handle does not look the name up. The handle is closed
// directly instead of going through Open, which would have it closed a second time in TearDown.
TEST_F(XcvTest, HandleNamesUpTo257Characters) {
  void* h = nullptr;
  const std::u16string longest(257, u'n');
  EXPECT_TRUE(t_->XcvOpenPort(monitor_, longest.c_str(), 0, &h));
  EXPECT_TRUE(t_->XcvClosePort(h));
  const std::u16string tooLong(258, u'n');
  // Cleared so that the error checked below must come from this call.
  FakeSpooler::ClearLastError();
  EXPECT_FALSE(t_->XcvOpenPort(monitor_, tooLong.c_str(), 0, &h));
  EXPECT_EQ(FakeSpooler::LastError(), err::kInvalidParameter);
  // XcvDataPort returns its error code directly, unlike the open call, which returns false and
  // sets the last error.
  EXPECT_EQ(t_->XcvDataPort(nullptr, u"MonitorUI", nullptr, 0, nullptr, 0, nullptr), err::kInvalidParameter);
}

}  // namespace
}  // namespace qlport
