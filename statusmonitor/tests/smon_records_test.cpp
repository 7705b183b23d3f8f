// The status server's records and the settings block against bytes written by Python's struct
// module from the layouts, per build; the PJL parser and our PJL-to-status map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/le_bytes.h"
#include "portmonitor/monitor/status_server.h"
#include "platform/system/tests/test_support.h"
#include "statusmonitor/smon_records.h"

namespace {

// A file that cannot be opened yields an empty vector, so a missing expected file shows up as a
// failed comparison. Binary mode keeps the bytes exactly as the encoder wrote them.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The Python script writes its expected files into the temporary folder first. The C++ side then
// builds the same records from equal inputs and compares them byte for byte, so a shifted offset
// or swapped byte order in a layout fails here.
TEST(SmonRecordsTest, RecordsMatchAnIndependentEncoderPerBuild) {
  plat::testing::TempFolder folder;
  // TAVIK_TEST_DATA must be a string literal, because it is joined to its neighbours at compile
  // time. The single quotes keep a folder name with spaces as one shell argument.
  const std::string command = "/usr/bin/python3 " TAVIK_TEST_DATA "/smon_records.py '" + folder.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  smon::SmonStateBlock block;
  // Only two fields are set, but the whole block is compared, so the defaults of the remaining
  // fields must also agree with the script.
  block.windowState = smon::kWindowShown;
  block.dispMode = 1;
  const auto blockBytes = block.ToBytes();
  EXPECT_EQ(std::vector<std::uint8_t>(blockBytes.begin(), blockBytes.end()), ReadBytes(folder / "state_block.bin"));

  struct Case {
    smon::SmonModel model;
    const char* prefix;
  };
  for (const Case& c : {Case{smon::SmonModel::K9, "k9"}, Case{smon::SmonModel::W4, "w4"}, Case{smon::SmonModel::A7, "a7"}}) {
    qlport::StatusServerState state;
    state.layout = &smon::LayoutOf(c.model);
    state.printerName = u"Label Printer";
    state.query = [] {
      qlport::PrinterAnswer answer;
      answer.address = plat::Ipv4Endpoint{0x7F000001, 9100};
      answer.reached = true;
      answer.status = qlport::PjlStatus{40021, true, "COVER OPEN"};
      return answer;
    };
    const auto status = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_STATUS));
    ASSERT_FALSE(status.empty());
    // A reply starts with one result byte, 1 for success, and the record follows it. That is why
    // the comparisons start at begin() + 1 and later offsets are written as 1 + n.
    EXPECT_EQ(status[0], 1);
    EXPECT_EQ(std::vector<std::uint8_t>(status.begin() + 1, status.end()),
              ReadBytes(folder / (std::string(c.prefix) + "_status.bin")))
        << c.prefix;
    const auto info = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_JOB));
    EXPECT_EQ(std::vector<std::uint8_t>(info.begin() + 1, info.end()), ReadBytes(folder / (std::string(c.prefix) + "_info.bin")))
        << c.prefix;
  }
}

TEST(SmonRecordsTest, PjlAnswersAndOurMap) {
  // Text before the header line is skipped, and the display value keeps its quotation marks.
  const auto parsed = qlport::ParsePjlStatus("junk\x1B%-12345X@PJL INFO STATUS\r\nCODE=41000\r\nDISPLAY=\"NO TAPE\"\r\nONLINE=TRUE\r\n\f");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->code, 41000);
  EXPECT_EQ(parsed->display, "\"NO TAPE\"");
  // An answer without a CODE line yields no value, even if it carries a display text.
  EXPECT_FALSE(qlport::ParsePjlStatus("@PJL INFO STATUS\r\nDISPLAY=\"X\"\r\n\f"));
  // The answer ends at its form feed: an unsolicited status after it does not count.
  const auto first = qlport::ParsePjlStatus(
      "@PJL INFO STATUS\r\nCODE=10001\r\nDISPLAY=\"READY\"\r\nONLINE=TRUE\r\n\f"
      "@PJL USTATUS DEVICE\r\nCODE=40021\r\nDISPLAY=\"COVER OPEN\"\r\nONLINE=FALSE\r\n\f");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->code, 10001);
  EXPECT_TRUE(first->online);
  EXPECT_EQ(first->display, "\"READY\"");
  EXPECT_FALSE(qlport::ParsePjlStatus("@PJL INFO STATUS\r\n\fCODE=10001\r\n")) << "a code after the end";
  // A code counts only after the INFO STATUS header, and it must be a number.
  EXPECT_FALSE(qlport::ParsePjlStatus("CODE=10001\r\n"));
  EXPECT_FALSE(qlport::ParsePjlStatus("@PJL INFO STATUS\r\nCODE=abc\r\n"));

  struct Case {
    int code;
    bool online;
    bool alert;
    std::uint16_t status;
  };
  // The offline flag alone turns the ready code 10001 into alert 500. 41000 and 41999 both give
  // 201 while 42000 gives 202, so that family is matched as a range. 50600 and 50601 have statuses
  // of their own, and codes without an entry, such as 50602 and 30016, fall to 700.
  for (const Case& c : {Case{10001, true, false, 0}, Case{10023, true, false, 0}, Case{10001, false, true, 500},
                        Case{40021, true, true, 200}, Case{40022, true, true, 200}, Case{41000, true, true, 201},
                        Case{41999, true, true, 201}, Case{42000, true, true, 202}, Case{50600, true, true, 600},
                        Case{50601, true, true, 601}, Case{50602, true, true, 700}, Case{30016, true, true, 700}}) {
    const auto mapped = qlport::MapPjlStatus({c.code, c.online, ""});
    EXPECT_EQ(mapped.alert, c.alert) << c.code;
    EXPECT_EQ(mapped.code, c.status) << c.code;
  }
}

TEST(SmonRecordsTest, CommandsWithoutThePrinter) {
  qlport::StatusServerState state;
  state.layout = &smon::LayoutOf(smon::SmonModel::K9);
  state.printerName = u"Label Printer";
  // Not reached, and reached without a status answer.
  state.query = [] { return qlport::PrinterAnswer{}; };
  auto reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_STATUS));
  EXPECT_EQ(plat::GetU16(reply, 1 + 60), qlport::kStatusNotReachable);
  EXPECT_EQ(plat::GetI16(reply, 1 + 56), -1);
  state.query = [] {
    qlport::PrinterAnswer answer;
    answer.reached = true;
    return answer;
  };
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_STATUS));
  EXPECT_EQ(plat::GetU16(reply, 1 + 60), qlport::kStatusNoStatusAnswer);

  // Version and window state: the build's until the window reports its block.
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_VERSION));
  // After the result byte the version follows as four bytes, low byte first: 00 1E 01 00 is
  // 0x00011E00.
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{1, 0x00, 0x1E, 0x01, 0x00}));
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_WINDOW_STATE));
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{1, 1, 0}));
  smon::SmonStateBlock block;
  block.windowState = smon::kWindowInfo;
  block.version = 0x13C00;
  const auto bytes = block.ToBytes();
  // The reply is ignored because the effect is on state: the handler keeps the reported block, and
  // the next two queries answer from it. 0x13C00 then comes back as 00 3C 01 00.
  qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_STATE_BLOCK, bytes));
  EXPECT_EQ(qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_WINDOW_STATE)),
            (std::vector<std::uint8_t>{1, 4, 0}));
  EXPECT_EQ(qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_VERSION)),
            (std::vector<std::uint8_t>{1, 0x00, 0x3C, 0x01, 0x00}));
  // A short block is not taken; unknown commands and a one-byte request get result 0.
  qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_STATE_BLOCK, std::span(bytes).first(35)));
  EXPECT_EQ(qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_WINDOW_STATE))[1], 4);
  EXPECT_EQ(qlport::HandleStatusCommand(state, smon::SmonRequest(99))[0], 0);
  EXPECT_EQ(qlport::HandleStatusCommand(state, std::vector<std::uint8_t>{1})[0], 0);
  EXPECT_EQ(qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_WAKE)), (std::vector<std::uint8_t>{1, 1}));

  // The job record: none known gives an idle record over TCP/IP; the port's job its flag and name.
  const auto& layout = *state.layout;
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_JOB));
  // The size is asserted first so that the fixed offsets used below stay inside the reply.
  ASSERT_EQ(reply.size(), 1 + layout.infoSize);
  // The expected record is built from zeros with just the result byte and the connection field
  // set, so a stray value anywhere else in an idle record fails the comparison.
  std::vector<std::uint8_t> idle(1 + layout.infoSize, 0);
  idle[0] = 1;
  idle[1 + smon::kInfoConnection] = 1;
  EXPECT_EQ(reply, idle);
  state.job = [] { return qlport::PortJob{true, 7, u"Label \u65e5"}; };
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_JOB));
  EXPECT_EQ(plat::GetU16(reply, 1 + smon::kInfoJobActive), 1);
  EXPECT_EQ(plat::GetU16(reply, 1 + smon::kInfoConnection), 1);
  // The name is stored as narrow text, where U+65E5 becomes the Shift-JIS pair 93 FA. Six
  // characters, that pair and the terminator make nine bytes, and the explicit length 9 keeps the
  // embedded zero in the expected string.
  EXPECT_EQ(std::string(reply.begin() + 1 + 24, reply.begin() + 1 + 33), std::string("Label \x93\xfa\0", 9));
  // An inactive job still has its name reported. Sixty characters do not fit the 42-byte field, so
  // 41 remain and the last byte is the terminator.
  state.job = [] { return qlport::PortJob{false, 7, std::u16string(60, u'x')}; };
  reply = qlport::HandleStatusCommand(state, smon::SmonRequest(smon::SMON_JOB));
  EXPECT_EQ(plat::GetU16(reply, 1 + smon::kInfoJobActive), 0);
  EXPECT_EQ(plat::GetNarrowText(reply, 1 + 24, 42), std::string(41, 'x')) << "cut to the field, zero-terminated";
}

}  // namespace
