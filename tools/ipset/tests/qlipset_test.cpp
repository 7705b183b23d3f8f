// The IP address tool against a pseudo-terminal standing in for the printer's USB device: the
// exact bytes of Registration, the reply fields of Find, the checks of each field, and the
// failures of a silent or missing printer.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/spool/tests/spool_test_support.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "tools/ipset/ip_tool_dlg.h"

namespace qlipset {
namespace {

namespace fs = std::filesystem;

class IpToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    plat::SetProgramResources(plat::Resources::Load(u"qlipset/Eng", u"qlipset/Eng"));
  }
  // Runs the dialog with `drive` in place of the user; the message boxes' texts are kept.
  void RunDialog(const std::function<void(CQLP_B2_toolDlg&)>& drive) {
    plat::ScopedMessageBoxHook boxes([this](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      captions.push_back(r.caption);
      return 1;
    });
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CQLP_B2_toolDlg&>(d)); });
    CQLP_B2_toolDlg dialog;
    dialog.DoModal();
  }

  plat::testing::SpoolFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::vector<std::u16string> messages, captions;
};

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
const std::string kUel = "\x1b%-12345X";

TEST(PjlCommands, BytesAndAddresses) {
  EXPECT_EQ(StatusRequest(), kUel + "@PJL GET STATUS=1\n" + kUel);
  EXPECT_EQ(StatusRequest().size(), 36u);
  EXPECT_EQ(ExitLanguage().size(), 9u);
  EXPECT_EQ(AddressRequest(AddressNumber({192, 168, 11, 1})), "@PJL REQ IPPARAM=1\n@PJL SET IPADDR=3232238337\n");
  EXPECT_EQ(MaskCommand(AddressNumber({255, 255, 255, 0})), "@PJL SET SUBNET=4294967040\n");
  EXPECT_EQ(GatewayCommand(AddressNumber({0, 0, 0, 1})), "@PJL SET GATEWAY=1\n");
  EXPECT_EQ(RegisterCommand().size(), 19u);
  EXPECT_EQ(AddressRequest(0xFFFFFFFFu).size(), 46u);
}

TEST_F(IpToolTest, RegistrationSendsTheDefaultAddressBetweenTwoExitLanguages) {
  plat::testing::FakeUsbPrinter printer(folder_.path(), 0, "1a2b", "00c9", "qk9v0000123");
  RunDialog([](CQLP_B2_toolDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(kNewMask)->IsWindowVisible());
    EXPECT_EQ(d.GetDlgItemText(kMacText), kNoMac);
    d.ClickButton(kRegisterButton);
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(printer.Received(), Bytes(kUel + "@PJL REQ IPPARAM=1\n@PJL SET IPADDR=3232238337\n" + "@PJL REG IPPARAM=1\n" + kUel));

  // With the detailed settings, the mask and the gateway follow the address.
  RunDialog([](CQLP_B2_toolDlg& d) {
    d.ClickButton(kDetailedCheck);
    EXPECT_TRUE(d.GetDlgItem(kNewMask)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(kCurrentGateway)->IsWindowVisible());
    d.SetDlgItemText(kNewIp, u"10.1.2.3");
    d.SetDlgItemText(kNewGateway, u"10.1.2.254");
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "qlipset_detailed.png"));
    d.ClickButton(kRegisterButton);
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(printer.Received(), Bytes(kUel + "@PJL REQ IPPARAM=1\n@PJL SET IPADDR=167838211\n" +
                                      "@PJL SET SUBNET=4294967040\n@PJL SET GATEWAY=167838462\n" +
                                      "@PJL REG IPPARAM=1\n" + kUel));
}

TEST_F(IpToolTest, FieldChecks) {
  struct Case {
    unsigned field;
    const char16_t* text;
    const char16_t* message;  // empty: accepted
  };
  const char16_t* badIp = u"An unacceptable value has been input into the IP address. \nRe-input a correct value.";
  const char16_t* badGateway = u"An unacceptable value has been input into the Default Gateway. \nRe-input a correct value.";
  const char16_t* badMask = u"An unacceptable value has been input into the Subnet Mask. \nRe-input a correct value.";
  const Case cases[] = {
      {kNewIp, u"", u"Input a number into the IP address."},
      {kNewIp, u"127.0.0.1", badIp},
      {kNewIp, u"0.1.2.3", badIp},
      {kNewIp, u"224.0.0.1", badIp},
      {kNewIp, u"223.255.255.255", u""},
      {kNewIp, u"1...", u""},  // empty fields of a partly filled address are 0
      {kNewIp, u"10.0.0.300", badIp},  // a field beyond a byte
      {kNewMask, u"255.255.256.0", badMask},
      {kNewGateway, u"10.0.300.1", badGateway},
      {kNewMask, u"", u"Input a number into the IP address."},
      {kNewMask, u"0.0.0.0", u""},
      {kNewGateway, u"", u"Input a number into the Default Gateway."},
      {kNewGateway, u"0.0.0.0", badGateway},
      {kNewGateway, u"10.0.0.255", badGateway},
      {kNewGateway, u"127.1.1.1", badGateway},
      {kNewGateway, u"10.0.0.254", u""},
  };
  for (const Case& c : cases) {
    messages.clear();
    int result = -1;
    RunDialog([&](CQLP_B2_toolDlg& d) {
      d.SetDlgItemText(c.field, c.text);
      result = c.field == kNewIp ? d.CheckIpAddress() : c.field == kNewMask ? d.CheckSubnetMask() : d.CheckGateway();
    });
    const bool accepted = std::u16string(c.message).empty();
    EXPECT_EQ(result, accepted ? 1 : 0) << c.field;
    if (accepted) EXPECT_TRUE(messages.empty());
    else EXPECT_EQ(messages, std::vector<std::u16string>{c.message});
  }
  // A refused address stops Registration before the mask and gateway are checked.
  messages.clear();
  RunDialog([](CQLP_B2_toolDlg& d) {
    d.ClickButton(kDetailedCheck);
    d.SetDlgItemText(kNewIp, u"127.0.0.1");
    d.SetDlgItemText(kNewGateway, u"0.0.0.0");
    d.ClickButton(kRegisterButton);
  });
  EXPECT_EQ(messages, std::vector<std::u16string>{badIp});
  EXPECT_EQ(captions[0], kCaption);
}

// The printer's answer to the status request: the request, then three blocks a moment apart.
std::thread Answer(plat::testing::FakeUsbPrinter& printer, std::vector<std::vector<std::uint8_t>> blocks,
                   std::vector<std::uint8_t>* request) {
  return std::thread([&printer, blocks, request] {
    *request = printer.Received(100, 20000);
    for (const auto& b : blocks) {
      printer.Queue(b);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
}

TEST_F(IpToolTest, FindShowsTheReplysFields) {
  plat::testing::FakeUsbPrinter printer(folder_.path(), 2, "1A2B", "00C9", "QK9V0000");
  std::vector<std::uint8_t> first(64, 0x55);
  const std::uint8_t fields[] = {192, 168, 0, 20, 255, 255, 0, 0, 192, 168, 0, 1, 0x00, 0x80, 0x92, 0xab, 0x0c, 0xfe};
  std::copy(std::begin(fields), std::end(fields), first.begin() + 24);
  struct Case {
    std::vector<std::uint8_t> block;
    const char16_t *ip, *mask, *gateway, *mac;
  };
  std::vector<std::uint8_t> noMac = first;
  std::fill(noMac.begin() + 36, noMac.begin() + 42, 0xFF);
  // A first block that ends at byte 40 reads the rest of the MAC as zero bytes.
  const std::vector<std::uint8_t> shortBlock(first.begin(), first.begin() + 40);
  const Case cases[] = {
      {first, u"192.168.0.20", u"255.255.0.0", u"192.168.0.1", u"00:80:92:AB:0C:FE"},
      {noMac, u"192.168.0.20", u"255.255.0.0", u"192.168.0.1", kNoMac},
      {shortBlock, u"192.168.0.20", u"255.255.0.0", u"192.168.0.1", u"00:80:92:AB:00:00"},
  };
  for (const Case& c : cases) {
    messages.clear();
    std::vector<std::uint8_t> request;
    std::thread answer = Answer(printer, {c.block, std::vector<std::uint8_t>(64, 1), std::vector<std::uint8_t>(64, 2)}, &request);
    RunDialog([&](CQLP_B2_toolDlg& d) {
      d.ClickButton(kFindButton);
      EXPECT_EQ(d.GetDlgItemText(kCurrentIp), c.ip);
      EXPECT_EQ(d.GetDlgItemText(kCurrentMask), c.mask);
      EXPECT_EQ(d.GetDlgItemText(kCurrentGateway), c.gateway);
      EXPECT_EQ(d.GetDlgItemText(kMacText), c.mac);
    });
    answer.join();
    EXPECT_EQ(request, Bytes(StatusRequest()));
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(IpToolTest, ASilentPrinterOrNoneFailsFind) {
  const std::u16string failed = u"Failed to acquire the current setting. \nCheck connection with the printer.";
  {
    plat::testing::FakeUsbPrinter printer(folder_.path(), 0, "1A2B", "00C9", "QK9V0000");
    RunDialog([](CQLP_B2_toolDlg& d) {
      d.SetDlgItemText(kCurrentIp, u"10.0.0.1");
      d.ClickButton(kFindButton);
      // The request went out but no answer came: the current fields are cleared.
      EXPECT_EQ(d.GetDlgItemText(kCurrentIp), u"");
      EXPECT_EQ(d.GetDlgItemText(kMacText), kNoMac);
    });
    EXPECT_EQ(messages, std::vector<std::u16string>{failed});
    EXPECT_EQ(printer.Received(), Bytes(StatusRequest()));
  }
  // No printer of the model: nothing was sent, the fields stay, the MAC text is empty.
  messages.clear();
  plat::testing::FakeUsbPrinter other(folder_.path() / "other", 0, "1A2B", "00CA", "QW4V0000");
  RunDialog([](CQLP_B2_toolDlg& d) {
    d.SetDlgItemText(kCurrentIp, u"10.0.0.1");
    d.ClickButton(kFindButton);
    EXPECT_EQ(d.GetDlgItemText(kCurrentIp), u"10.0.0.1");
    EXPECT_EQ(d.GetDlgItemText(kMacText), u"");
    // The other model is there: its Registration reaches it.
    d.Item<plat::ComboBox>(kModelCombo)->SetCurSel(1);
    d.ClickButton(kRegisterButton);
  });
  EXPECT_EQ(messages, std::vector<std::u16string>{failed});
  EXPECT_EQ(other.Received(), Bytes(kUel + AddressRequest(AddressNumber({192, 168, 11, 1})) + RegisterCommand() + kUel));
}

// Find takes the values once the printer answered the first two blocks; a third that never
// comes does not matter, a second that never comes fails it.
TEST_F(IpToolTest, FindNeedsTheFirstTwoReplyBlocks) {
  const std::u16string failed = u"Failed to acquire the current setting. \nCheck connection with the printer.";
  plat::testing::FakeUsbPrinter printer(folder_.path(), 2, "1A2B", "00C9", "QK9V0000");
  std::vector<std::uint8_t> first(64, 0);
  const std::uint8_t ip[] = {10, 0, 0, 7};
  std::copy(std::begin(ip), std::end(ip), first.begin() + 24);
  struct Case {
    std::size_t blocks;
    const char16_t* ip;
    std::vector<std::u16string> said;
  };
  const Case cases[] = {{2, u"10.0.0.7", {}}, {1, u"", {failed}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    messages.clear();
    std::vector<std::uint8_t> request;
    std::vector<std::vector<std::uint8_t>> blocks = {first, std::vector<std::uint8_t>(64, 1)};
    blocks.resize(c.blocks);
    std::thread answer = Answer(printer, blocks, &request);
    RunDialog([&](CQLP_B2_toolDlg& d) {
      d.SetDlgItemText(kCurrentIp, u"1.2.3.4");
      d.ClickButton(kFindButton);
      EXPECT_EQ(d.GetDlgItemText(kCurrentIp), c.ip);
    });
    answer.join();
    EXPECT_EQ(request, Bytes(StatusRequest()));
    EXPECT_EQ(messages, c.said);
  }
}

}  // namespace
}  // namespace qlipset
