// The setup description file: version and OS checks, the OS index, disk folders and file
// references, the offered lists with their dropped references, and the loaded entries.
#include "setup/info/setup_info.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;

class SetupInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("setup_info_" + std::to_string(::getpid())) / "Setup";
    fs::remove_all(folder_.parent_path());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  bool LoadText(const std::string& text, int osCode = 23) {
    std::ofstream(folder_ / "KPSSetup.MIF") << text;
    return info_.Load(osCode, u"KPSSetup.MIF", folder_);
  }

  fs::path folder_;
  CSetupInfo info_;
};

// Two printers (one offered only on another system), two port monitors, three USB drivers of
// which one is not offered here.
constexpr char kDescription[] = R"([Information]
Version=1.10
Products= Kel Print System , QLP series

[OS]
Entry=3
OS1=95,98
OS2=Win10, Win1064
OS3=2012R2

[DiskInfo]
Entry=2
1=Disk1,\Drivers
2=Disk2,Sub

[WDM]
Entry=3
Name1=USB A,WdmA
Name2=USB B,WdmB
Name3=USB C,WdmC
[WdmA]
OS2=WdmA10,2:usb
[WdmB]
OS1=WdmB95,2:usb
[WdmC]
OS2=WdmC10,1:usb
[WdmC10]
WDMInf=qlusb.inf
WDMFile=libqlusb.so
WDMIDs=USB\VID_1A2B&PID_00C3
CheckInf=0
WDMDependFiles=WdmFiles,2:usb\dep
[WdmFiles]
a.bin=
b.bin=

[PortMonitor]
Entry=2
Flag=1
Name1=LAN monitor,PM1,3,2,9,1
Name2='Second monitor',PM2
[PM1]
OS2=PM1_10,2:x64,extra
[PM1_10]
PortMonFile=libqlk9port.so
PortMonInf=qlport.inf
PortMonOptionUI=PortUI
[PortUI]
ServiceName=QLPortSvc
OptionUIFile=qlportsvc
OptionUIDependFiles=PortUIFiles,2:\svc
[PortUIFiles]
svc.dat=
[PM2]
OS2=PM2_10,2:x64

[PrinterDriver]
Entry=2
Name1=Kel QLP-K9,K9,2,1,7
Name2=Kel QLP-Old,Old,1
[K9]
OS2=K9_10,2:x64,lpt/USB/lan
[K9_10]
InfFile=qlk9.inf
DriverFile=libqlk9gdi.so
UserInterfaceFile="libqlk9ui.so"
DataType=raw
Manufacturer=Kel
DeviceKey=USB\VID_1A2B&PID_00C3\QK9A0001
DependFiles=K9Files,2:x64
PrinterOptionUI=K9UI
ICMDependFiles=K9Color,2:color
[K9Files]
qlk9.dat=
[K9UI]
ServiceName=QLW4OptSvc
OptionUIFile=qlw4optsvc
[K9Color]
QLK9.icm=
[Old]
OS1=Old95,1:x86,LPT
)";

TEST_F(SetupInfoTest, ListsWhatThisSystemIsOffered) {
  ASSERT_TRUE(LoadText(kDescription));
  EXPECT_EQ(info_.products(), u"Kel Print System , QLP series");
  EXPECT_EQ(info_.osIndex(), 2);
  EXPECT_EQ(info_.portMonitorFlag(), 1);
  ASSERT_EQ(info_.PrinterCount(), 1);
  EXPECT_EQ(info_.PrinterName(0), u"Kel QLP-K9");
  EXPECT_EQ(info_.ConnectionKinds(0), kConnectParallel | kConnectUsb | kConnectLan);
  // References 2, 1 and 7: 7 names no monitor and is dropped; the order is kept.
  ASSERT_EQ(info_.PortMonitorCount(0), 2);
  EXPECT_EQ(info_.PortMonitorName(0, 0), u"Second monitor");
  EXPECT_EQ(info_.PortMonitorName(0, 1), u"LAN monitor");
  // LAN monitor names USB drivers 3, 2, 9 and 1: only 3 and 1 are offered here.
  EXPECT_EQ(info_.UsbDriverCount(0, 1), 2);
  EXPECT_EQ(info_.UsbDriverCount(0, 0), 0);
  EXPECT_EQ(info_.PrinterServiceName(0), u"QLW4OptSvc");
  EXPECT_EQ(info_.LangMonServiceName(0), u"");
  EXPECT_EQ(info_.PortMonitorServiceName(0, 1), u"QLPortSvc");
  EXPECT_FALSE(info_.LoadPrinter(-1));
  EXPECT_FALSE(info_.LoadPrinter(1));
}

TEST_F(SetupInfoTest, LoadedEntriesResolveTheirFolders) {
  ASSERT_TRUE(LoadText(kDescription));
  ASSERT_TRUE(info_.LoadPrinter(0));
  const PrinterEntry& p = info_.printer();
  EXPECT_EQ(p.modelName, u"Kel QLP-K9");
  EXPECT_EQ(p.sourceFolder, folder_ / "Sub" / "x64" / "");
  EXPECT_EQ(p.disk, 2);
  EXPECT_EQ(p.driverFile, u"libqlk9gdi.so");
  EXPECT_EQ(p.userInterfaceFile, u"libqlk9ui.so");
  EXPECT_EQ(p.dataType, u"raw");
  EXPECT_EQ(p.manufacturer, u"Kel");
  EXPECT_TRUE(p.checkInf);
  EXPECT_FALSE(p.expandedFile);
  EXPECT_EQ(p.deviceKey, u"USB\\VID_1A2B&PID_00C3\\QK9A0001");
  EXPECT_EQ(p.dependFiles.files, std::vector<std::u16string>{u"qlk9.dat"});
  // The printer's dependent files keep their own folder, though its option-UI service names none.
  EXPECT_EQ(p.dependFiles.folder, folder_ / "Sub" / "x64" / "");
  EXPECT_TRUE(p.optionUi.dependFiles.folder.empty());
  EXPECT_EQ(p.optionUi.serviceName, u"QLW4OptSvc");
  EXPECT_EQ(p.optionUi.file, u"qlw4optsvc");
  EXPECT_EQ(p.icmDependFiles.folder, folder_ / "Sub" / "color" / "");
  EXPECT_EQ(p.icmDependFiles.files, std::vector<std::u16string>{u"QLK9.icm"});

  ASSERT_TRUE(info_.LoadPortMonitor(0, 1));
  const PortMonitorEntry& m = info_.portMonitor();
  EXPECT_EQ(m.displayName, u"LAN monitor");
  EXPECT_EQ(m.portMonFile, u"libqlk9port.so");
  EXPECT_EQ(m.optionUi.serviceName, u"QLPortSvc");
  // A reference from the medium's root.
  EXPECT_EQ(m.optionUi.dependFiles.folder, fs::path("/svc/"));
  EXPECT_EQ(m.optionUi.dependFiles.files, std::vector<std::u16string>{u"svc.dat"});

  ASSERT_TRUE(info_.LoadUsbDriver(0, 1, 0));
  EXPECT_EQ(info_.usbDriver().displayName, u"USB C");
  // Disk 1 lies at the medium's root folder \Drivers.
  EXPECT_EQ(info_.usbDriver().sourceFolder, fs::path("/Drivers/usb/"));
  EXPECT_EQ(info_.usbDriver().wdmIds, u"USB\\VID_1A2B&PID_00C3");
  EXPECT_FALSE(info_.usbDriver().checkInf);
  EXPECT_EQ(info_.usbDriver().dependFiles.folder, folder_ / "Sub" / "usb" / "dep" / "");
  EXPECT_EQ(info_.usbDriver().dependFiles.files, (std::vector<std::u16string>{u"a.bin", u"b.bin"}));
  ASSERT_TRUE(info_.LoadUsbDriver(0, 1, 1));
  EXPECT_EQ(info_.usbDriver().displayName, u"USB A");
  EXPECT_FALSE(info_.LoadUsbDriver(0, 1, 2));
}

TEST_F(SetupInfoTest, VersionsAndOsCodes) {
  const std::pair<const char*, bool> versions[] = {
      {"1.5", true}, {"1.10", true}, {"1.50", true}, {"1.6", false}, {"2.0", false}, {"", true}};
  for (const auto& [version, accepted] : versions)
    EXPECT_EQ(LoadText(std::string("[Information]\nVersion=") + version + "\n"), accepted) << version;
  for (int code : {0, 25, -1}) EXPECT_FALSE(LoadText("", code)) << code;
  EXPECT_TRUE(LoadText("", 1));
}

TEST_F(SetupInfoTest, AMissingFileOffersNothing) {
  EXPECT_TRUE(info_.Load(23, u"KPSSetup.MIF", folder_));
  EXPECT_EQ(info_.PrinterCount(), 0);
  EXPECT_EQ(info_.osIndex(), 0);
}

TEST_F(SetupInfoTest, OsIndexIsTheLastKeyListingTheTag) {
  ASSERT_TRUE(LoadText("[OS]\nEntry=3\nOS1=95,98\nOS2=Win10,Win1064\nOS3=win10\n", 23));
  EXPECT_EQ(info_.osIndex(), 3);
  ASSERT_TRUE(LoadText("[OS]\nEntry=2\nOS1=95,98\nOS2=Win10,Win1064\nOS3=Win1064\n", 24));
  EXPECT_EQ(info_.osIndex(), 2);  // OS3 lies beyond Entry
  ASSERT_TRUE(LoadText("[OS]\nEntry=1\nOS1=95\n", 23));
  EXPECT_EQ(info_.osIndex(), 0);
}

TEST(ProfileFields, SplittingTrimsBlanksAndOneQuoteEach) {
  const std::tuple<const char16_t*, int, const char16_t*> cases[] = {
      {u"  'abc'  ,x", 1, u"abc"}, {u"a, \"b c\" ,c", 2, u"b c"}, {u"a,b", 3, u""},
      {u"''q''", 1, u"'q'"},       {u"a,,c", 2, u""},              {u"a", 0, u""}};
  for (const auto& [value, n, field] : cases) EXPECT_EQ(CProfileFile::SplitField(value, n), field) << n;
  EXPECT_EQ(CProfileFile::SplitField(std::u16string(300, u'x'), 1).size(), 255u);
  EXPECT_EQ(CProfileFile::ReadNumber(u"12ab"), 12);
  EXPECT_EQ(CProfileFile::ReadNumber(u"x12"), 0);
}

// A value of 4,095 characters fills the 4,096-character buffer and reads as empty; one of 4,094
// is read, its field cut at 255 characters.
TEST_F(SetupInfoTest, AValueFillingTheBufferReadsAsEmpty) {
  for (std::size_t length : {4095u, 4094u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string longName(length - 3, 'n');  // before ",K9"
    ASSERT_TRUE(LoadText("[OS]\nEntry=1\nOS1=Win10\n[PrinterDriver]\nEntry=2\nName1=" + longName +
                         ",K9\nName2=Short,K9\n[K9]\nOS1=T,1:x\n"));
    if (length >= 4095) {
      ASSERT_EQ(info_.PrinterCount(), 1);
      EXPECT_EQ(info_.PrinterName(0), u"Short");
    } else {
      ASSERT_EQ(info_.PrinterCount(), 2);
      EXPECT_EQ(info_.PrinterName(0), std::u16string(255, u'n'));
    }
  }
}

}  // namespace
}  // namespace kpssetup

namespace kpssetup {
namespace {

TEST_F(SetupInfoTest, At255EntriesASectionStops) {
  std::string text = "[OS]\nEntry=1\nOS1=Win10\n[PortMonitor]\nEntry=1\nName1=pm,P\n[P]\nOS1=T,1:x\n"
                     "[PrinterDriver]\nEntry=300\n";
  for (int n = 1; n <= 300; ++n) text += "Name" + std::to_string(n) + "=" + std::string(300, 'm') + ",S,1,1,1\n";
  text += "[S]\nOS1=T,1:x,USB\n";
  ASSERT_TRUE(LoadText(text));
  EXPECT_EQ(info_.PrinterCount(), 255);
  EXPECT_EQ(info_.PrinterName(254).size(), 255u);
  // One room per port monitor entry: the repeated reference is kept once.
  EXPECT_EQ(info_.PortMonitorCount(0), 1);
}

}  // namespace
}  // namespace kpssetup
