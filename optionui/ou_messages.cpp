/*
 * Turns the option-UI message and response headers into fixed-layout bytes and back, and builds
 * the names a model's build uses for its pipes, stop event and lock. Encoders and decoders share
 * the same literal offsets, so a field moved in one must move in the other. Each header begins and
 * ends with a magic word and carries its own size; the decoders check all three before they read a
 * field.
 */
#include "optionui/ou_messages.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/base/le_bytes.h"

namespace {

// FindOuBuild hands out pointers into this table, which stay valid because it has static storage.
constexpr std::array<std::pair<std::u16string_view, OuBuildNames>, 5> kBuilds = {{
    {u"W4", {u"QLP-W4", u"qlw4optlib", u"qlw4optsvc", u"KelOuSvQLPW4", u"Kel QLP-W4 Option UI Manager", u"qlw4smon"}},
    {u"K9", {u"QLP-K9", u"qlk9optlib", u"qlk9optsvc", u"KelOuSvQLPK9", u"Kel QLP-K9 Option UI Manager", u"qlk9smon"}},
    {u"A9", {u"QLP-A9", u"qla9optlib", u"qla9optsvc", u"KelOuSvQLPA9", u"Kel QLP-A9 Option UI Manager", u"qla9smon"}},
    {u"A7", {u"QLP-A7", u"qla7optlib", u"qla7optsvc", u"KelOuSvQLPA7", u"Kel QLP-A7 Option UI Manager", u"qla7smon"}},
    {u"K7", {u"QLP-K7", u"qlk7optlib", u"qlk7optsvc", u"KelOuSvQLPK7", u"Kel QLP-K7 Option UI Manager", u"qlk7smon"}},
}};

// The name field spans bytes 16 to 531, so (532 - 16) / 2 gives 258 two-byte units.
constexpr std::size_t kResponseNameUnits = (532 - 16) / 2;

}  // namespace

// `out` must hold at least 692 bytes. The 260 units of the user name end at 150 + 520 = 670, so
// bytes 670 and 671 belong to no field and stay zero before the timeout at 672.
void EncodeMessageHeader(const OU_MSG_HEADER_tag& header, std::span<std::uint8_t> out) {
  std::fill_n(out.begin(), OU_MSG_HEADER_SIZE, 0);
  plat::PutU32(out, 0, OU_MSG_MAGIC1);
  plat::PutU32(out, 4, OU_MSG_HEADER_SIZE);
  plat::PutU32(out, 8, header.messageType);
  plat::PutU32(out, 12, header.processId);
  plat::PutU32(out, 16, header.postFlag);
  plat::PutWideText(out, 20, OU_SERVER_NAME_UNITS, header.serverName);
  plat::PutWideText(out, 150, OU_LONG_NAME_UNITS, header.userName);
  plat::PutU32(out, 672, header.timeout);
  plat::PutU32(out, 676, header.channel);
  plat::PutU32(out, 680, header.replyCapacity);
  plat::PutU32(out, 684, header.procedureCode);
  plat::PutU32(out, 688, OU_MSG_MAGIC2);
}

std::vector<std::uint8_t> EncodeMessageHeader(const OU_MSG_HEADER_tag& header) {
  std::vector<std::uint8_t> bytes(OU_MSG_HEADER_SIZE);
  EncodeMessageHeader(header, bytes);
  return bytes;
}

std::optional<OU_MSG_HEADER_tag> DecodeMessageHeader(std::span<const std::uint8_t> message) {
  // Tested first because the fixed offsets below reach byte 691. Longer messages pass: what
  // follows the header is payload.
  if (message.size() < OU_MSG_HEADER_SIZE) return std::nullopt;
  if (plat::GetU32(message, 0) != OU_MSG_MAGIC1 || plat::GetU32(message, 4) != OU_MSG_HEADER_SIZE ||
      plat::GetU32(message, 688) != OU_MSG_MAGIC2)
    return std::nullopt;
  OU_MSG_HEADER_tag header;
  header.messageType = plat::GetU32(message, 8);
  header.processId = plat::GetU32(message, 12);
  header.postFlag = plat::GetU32(message, 16);
  header.serverName = plat::GetWideText(message, 20, OU_SERVER_NAME_UNITS);
  header.userName = plat::GetWideText(message, 150, OU_LONG_NAME_UNITS);
  header.timeout = plat::GetU32(message, 672);
  header.channel = plat::GetU32(message, 676);
  header.replyCapacity = plat::GetU32(message, 680);
  header.procedureCode = plat::GetU32(message, 684);
  return header;
}

void EncodeResponse(const OU_SERVER_REGISTER_RESPONSE_tag& response, std::span<std::uint8_t> out) {
  // The pipe server reuses its answer buffer between exchanges; clearing keeps an earlier answer's
  // bytes out of bytes 12 to 15, which no field covers.
  std::fill_n(out.begin(), OU_RESPONSE_SIZE, 0);
  plat::PutU32(out, 0, OU_RESPONSE_MAGIC1);
  plat::PutU32(out, 4, OU_RESPONSE_SIZE);
  plat::PutU32(out, 8, response.error);
  // The name field runs into the second magic word: 258 units are room for a name.
  plat::PutWideText(out, 16, kResponseNameUnits, response.privatePipeName);
  plat::PutU32(out, 532, OU_RESPONSE_MAGIC2);
}

std::vector<std::uint8_t> EncodeResponse(const OU_SERVER_REGISTER_RESPONSE_tag& response) {
  std::vector<std::uint8_t> bytes(OU_RESPONSE_SIZE);
  EncodeResponse(response, bytes);
  return bytes;
}

std::optional<OU_SERVER_REGISTER_RESPONSE_tag> DecodeResponse(std::span<const std::uint8_t> answer) {
  if (answer.size() < OU_RESPONSE_SIZE) return std::nullopt;
  if (plat::GetU32(answer, 0) != OU_RESPONSE_MAGIC1 || plat::GetU32(answer, 4) != OU_RESPONSE_SIZE ||
      plat::GetU32(answer, 532) != OU_RESPONSE_MAGIC2)
    return std::nullopt;
  return OU_SERVER_REGISTER_RESPONSE_tag{plat::GetU32(answer, 8), plat::GetWideText(answer, 16, kResponseNameUnits)};
}

// The key must match exactly, including case; an unknown model gives null.
const OuBuildNames* FindOuBuild(std::u16string_view model) {
  for (const auto& [key, names] : kBuilds)
    if (key == model) return &names;
  return nullptr;
}

std::u16string CentralPipeName(const OuBuildNames& build) {
  return std::u16string(build.serviceName) + u"OptUIPipe";
}

std::u16string PublicStopEventName(const OuBuildNames& build) {
  return u"Global\\" + std::u16string(build.serviceName) + u"StopEvent";
}

std::u16string SessionMutexName(const OuBuildNames& build) { return std::u16string(build.serviceName) + u"DupMutex"; }

// Both widths are minimums, so long numbers are not cut: process 0x1A2B with counter 3 adds
// "1A2Bd000003". The longest result, two eight-digit numbers with the "d" and the closing zero,
// takes 18 of the 40 bytes.
std::u16string PrivatePipeName(std::u16string_view centralPipe, std::uint32_t processId, std::uint32_t counter) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%04Xd%06X", processId, counter);
  std::u16string name(centralPipe);
  for (const char* c = digits; *c; ++c) name.push_back(char16_t(*c));
  return name;
}
