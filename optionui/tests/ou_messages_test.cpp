// Message and response headers against bytes written by Python's struct module from the layout,
// the refusals of damaged headers, and the names of the builds.

#include "optionui/ou_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/tests/test_support.h"

namespace {

// Checks the header codec in both directions: encoded records are compared byte for byte with
// files that a Python script writes to a temporary folder, and some of those bytes are then
// decoded again. A valid header is also damaged one byte at a time, and the names derived from a
// build are compared with literals. A file that cannot be opened reads as an empty vector, so it
// shows up as a mismatch.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OuMessagesTest, HeadersMatchAnIndependentEncoder) {
  plat::testing::TempFolder folder;
  const std::string command = "/usr/bin/python3 " TAVIK_TEST_DATA "/ou_records.py '" + folder.path().string() + "'";
  // The files read below exist only once the script has run, so a failure has to end the test
  // here.
  ASSERT_EQ(std::system(command.c_str()), 0);

  OU_MSG_HEADER_tag forward;
  forward.processId = 4321;
  forward.serverName = u"Label Printer";
  forward.userName = u"alice";
  forward.timeout = 2000;
  forward.channel = OU_CHANNEL_STATUS;
  forward.replyCapacity = 512;
  EXPECT_EQ(EncodeMessageHeader(forward), ReadBytes(folder / "forward_header.bin"));

  // A name longer than its field keeps its terminator: 64 units travel.
  OU_MSG_HEADER_tag reg;
  reg.messageType = OU_MSG_REGISTER;
  reg.processId = 77;
  reg.serverName = std::u16string(70, u'X');
  reg.procedureCode = 9;
  const auto registerBytes = ReadBytes(folder / "register_header.bin");
  EXPECT_EQ(EncodeMessageHeader(reg), registerBytes);
  const auto decoded = DecodeMessageHeader(registerBytes);
  ASSERT_TRUE(decoded);
  // The name is shortened when encoding, not refused: 70 units go in and 64 come back.
  EXPECT_EQ(decoded->serverName, std::u16string(64, u'X'));
  EXPECT_EQ(decoded->procedureCode, 9u);

  const std::u16string privateName = PrivatePipeName(CentralPipeName(*FindOuBuild(u"W4")), 0x4D2, 10);
  // The two numbers follow the central name in upper-case hex, joined by a d: 0x4D2 is padded to
  // four digits as 04D2, and 10 to six as 00000A.
  EXPECT_EQ(privateName, u"KelOuSvQLPW4OptUIPipe04D2d00000A");
  const auto responseBytes = ReadBytes(folder / "register_response.bin");
  EXPECT_EQ(EncodeResponse({0, privateName}), responseBytes);
  const auto response = DecodeResponse(responseBytes);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->privatePipeName, privateName);
}

TEST(OuMessagesTest, DamagedHeadersAreRefused) {
  const std::vector<std::uint8_t> good = EncodeMessageHeader({});
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  };
  // The size is little-endian: 692 is 0x2B4, so writing 0xB3 at offset 4 makes it 691. Offset 688
  // starts the last four bytes of the header.
  for (const Case& c : {Case{"first magic", 0, 0x01}, Case{"size 691", 4, 0xB3}, Case{"second magic", 688, 0x01}}) {
    std::vector<std::uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_FALSE(DecodeMessageHeader(bad)) << c.what;
  }
  EXPECT_FALSE(DecodeMessageHeader(std::span(good).first(691)));
  std::vector<std::uint8_t> withPayload = good;
  // 4788 is the 692-byte header plus 4096 bytes of payload; bytes after the header do not make it
  // invalid.
  withPayload.resize(4788, 0xAA);
  EXPECT_TRUE(DecodeMessageHeader(withPayload));

  std::vector<std::uint8_t> response = EncodeResponse({OU_ERROR_NO_LISTENER, u""});
  // An error code is ordinary content: the response still decodes and hands the code back.
  EXPECT_EQ(DecodeResponse(response)->error, OU_ERROR_NO_LISTENER);
  response[533] = 0;
  EXPECT_FALSE(DecodeResponse(response));
}

TEST(OuMessagesTest, BuildNames) {
  struct Case {
    std::u16string_view model, central, stop, mutex, program;
  };
  for (const Case& c : {Case{u"W4", u"KelOuSvQLPW4OptUIPipe", u"Global\\KelOuSvQLPW4StopEvent",
                             u"KelOuSvQLPW4DupMutex", u"qlw4optsvc"},
                        Case{u"K9", u"KelOuSvQLPK9OptUIPipe", u"Global\\KelOuSvQLPK9StopEvent",
                             u"KelOuSvQLPK9DupMutex", u"qlk9optsvc"}}) {
    const OuBuildNames* build = FindOuBuild(c.model);
    ASSERT_TRUE(build);
    EXPECT_EQ(CentralPipeName(*build), c.central);
    EXPECT_EQ(PublicStopEventName(*build), c.stop);
    EXPECT_EQ(SessionMutexName(*build), c.mutex);
    EXPECT_EQ(build->serviceProgram, c.program);
  }
  EXPECT_EQ(FindOuBuild(u"W4")->displayName, u"Kel QLP-W4 Option UI Manager");
  // The widths are minimums, so longer numbers keep all their digits: five and seven here.
  EXPECT_EQ(PrivatePipeName(u"P", 0x12345, 0x1234567), u"P12345d1234567");
}

}  // namespace
