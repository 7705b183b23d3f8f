// USB printer ports: discovery through sysfs, the USB monitor's ports and jobs (to a
// pseudo-terminal standing in for the device), and the store's removal of drivers and monitors
// with their in-use refusals.
#include "platform/spool/usb_printers.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer_store.h"
#include "platform/spool/tests/spool_test_support.h"

namespace plat {
namespace {

// googletest builds the fixture while its test is already the current one, so current_test_info()
// is non-null here and folder_ can take the test's name. A plain TEST, such as the one on port
// names, gets no folder.
class UsbPortTest : public ::testing::Test {
 protected:
  testing::SpoolFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST(UsbPortName, HundredsTensAndUnits) {
  // Padding stops at three digits: 7 splits into 0, 0, 7, while 1234 splits into 12, 3, 4 and so
  // prints four digits.
  const std::pair<unsigned, const char16_t*> cases[] = {
      {1, u"USB001"}, {7, u"USB007"}, {123, u"USB123"}, {1234, u"USB1234"}};
  for (const auto& [number, name] : cases) EXPECT_EQ(UsbPortName(number), name) << number;
}

TEST_F(UsbPortTest, DiscoveryReadsIdsAndSerialOfEachPrinter) {
  // The lower-case ids check that enumeration upper-cases them. The empty serial of the second
  // printer checks that a printer without one is still listed, its instance id then ending in the
  // backslash.
  testing::FakeUsbPrinter first(folder_.path(), 0, "1a2b", "00c3", "QK9A0001XYZ");
  testing::FakeUsbPrinter second(folder_.path(), 3, "1A2B", "00D4", "");
  // Another kind of usbmisc device, and an lp entry without its USB device, are passed over.
  std::filesystem::create_directories(folder_.path() / "sys" / "class" / "usbmisc" / "hiddev0");
  // The name lp9 passes the name check, but it has no "device" entry to resolve, so it drops out
  // at that later step; hiddev0 already fails on its prefix.
  std::filesystem::create_directories(folder_.path() / "sys" / "class" / "usbmisc" / "lp9");

  const auto devices = EnumUsbPrinters();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].instanceId, u"USB\\VID_1A2B&PID_00C3\\QK9A0001XYZ");
  EXPECT_EQ(devices[0].devicePath, folder_.path() / "dev" / "usb" / "lp0");
  // Port numbers come from the lp number and not from the position in the list: lp0 gives 1 and
  // lp3 gives 4, with no ports made up for the gap.
  EXPECT_EQ(devices[0].portNumber, 1u);
  EXPECT_EQ(devices[1].instanceId, u"USB\\VID_1A2B&PID_00D4\\");
  EXPECT_EQ(devices[1].portNumber, 4u);
  // The lookup ignores case but knows just the printers present. USB002 is a well-formed name, yet
  // lp1 does not exist, so it has no number.
  EXPECT_EQ(UsbPortNumber(u"usb004"), 4u);
  EXPECT_FALSE(UsbPortNumber(u"USB002"));
}

TEST_F(UsbPortTest, APrinterOnAUsbPortPrintsToTheDevice) {
  testing::FakeUsbPrinter device(folder_.path(), 0, "1A2B", "00C3", "QK9A0001");
  // The monitor has to be installed before the printer is added, since it is what supplies the
  // port USB001 that the printer record names.
  ASSERT_EQ(AddPrintMonitor(kUsbMonitorName, FromUtf8(USB_MONITOR_LIBRARY)), ERROR_SUCCESS);
  std::vector<PortEntry> ports;
  ASSERT_EQ(EnumPorts(ports), ERROR_SUCCESS);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].portName, u"USB001");
  EXPECT_EQ(ports[0].monitorName, kUsbMonitorName);

  testing::AddTestDriver(u"Test Label Driver");
  PrinterRecord r;
  r.printerName = u"Label Printer";
  r.driverName = u"Test Label Driver";
  r.portName = u"USB001";
  ASSERT_EQ(AddPrinter(r), ERROR_SUCCESS);
  auto printer = OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default);
  ASSERT_TRUE(printer);
  ASSERT_NE(printer->StartDocPrinter(u"job"), 0u);
  std::vector<std::uint8_t> job(100000);
  // Seven is odd, so the byte pattern runs through all 256 values before it repeats. Bytes out of
  // order or shifted by less than 256 places therefore fail the comparison below.
  for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<std::uint8_t>(i * 7);
  std::uint32_t written = 0;
  ASSERT_TRUE(printer->WritePrinter(job, written));
  // The device takes the job while the spooler hands it over.
  std::vector<std::uint8_t> received;
  // The reader needs its own thread: a pseudo-terminal buffers far less than 100000 bytes, so with
  // nobody reading, the monitor's write would stall until its time-out and the job would fail.
  std::thread reader([&] { received = device.Received(500, 30000); });
  EXPECT_TRUE(printer->EndDocPrinter());
  // The join comes before the comparison because the thread writes to received; reading it earlier
  // would be a data race.
  reader.join();
  EXPECT_EQ(received, job);

  // The monitor serves a printer: it stays until forced. The driver stays while a printer
  // names it.
  EXPECT_EQ(DeletePrintMonitor(kUsbMonitorName), ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_EQ(DeletePrinterDriver(u"Test Label Driver"), ERROR_PRINTER_DRIVER_IN_USE);
  printer.reset();
  ASSERT_EQ(DeletePrinter(u"Label Printer"), ERROR_SUCCESS);
  // The lower-case spelling checks that drivers are found ignoring case. The same call was refused
  // while the printer still named the driver.
  EXPECT_EQ(DeletePrinterDriver(u"test label driver"), ERROR_SUCCESS);
  EXPECT_FALSE(GetPrinterDriver(u"Test Label Driver"));
  EXPECT_EQ(DeletePrinterDriver(u"Test Label Driver"), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_EQ(DeletePrintMonitor(kUsbMonitorName), ERROR_SUCCESS);
  EXPECT_TRUE(EnumPrintMonitors().empty());
  ports.clear();
  ASSERT_EQ(EnumPorts(ports), ERROR_SUCCESS);
  EXPECT_TRUE(ports.empty());
  // Removing a monitor twice is reported as an unknown monitor, not as a second success.
  EXPECT_EQ(DeletePrintMonitor(kUsbMonitorName), ERROR_UNKNOWN_PRINT_MONITOR);
}

TEST_F(UsbPortTest, ForcedRemovalTakesAMonitorInUse) {
  // lp1 becomes port number 2, hence the USB002 in the printer record below.
  testing::FakeUsbPrinter device(folder_.path(), 1, "1A2B", "00C3", "QK9A0001");
  ASSERT_EQ(AddPrintMonitor(kUsbMonitorName, FromUtf8(USB_MONITOR_LIBRARY)), ERROR_SUCCESS);
  testing::AddTestDriver(u"Test Label Driver");
  PrinterRecord r;
  r.printerName = u"Label Printer";
  r.driverName = u"Test Label Driver";
  r.portName = u"USB002";
  ASSERT_EQ(AddPrinter(r), ERROR_SUCCESS);
  EXPECT_EQ(DeletePrintMonitor(kUsbMonitorName), ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_EQ(DeletePrintMonitor(kUsbMonitorName, true), ERROR_SUCCESS);
  EXPECT_TRUE(EnumPrintMonitors().empty());
  // Forcing removes the monitor alone: the printer that used its port stays in the store.
  EXPECT_EQ(EnumPrinters().size(), 1u);
}

}  // namespace
}  // namespace plat
