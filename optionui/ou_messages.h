#pragma once
// What travels on the option-UI pipes: the 692-byte message header, the 536-byte response
// header, the size limits, the pipe names of each model's build and the runtime's error codes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Error codes every runtime operation stores as the calling thread's option-UI error.
enum : std::uint32_t {
  OU_ERROR_SUCCESS = 0,
  OU_ERROR_INVALID_HANDLE = 0x1001,
  OU_ERROR_NO_MEMORY = 0x1002,
  OU_ERROR_OPEN_PRINTER = 0x1003,
  OU_ERROR_GET_JOB = 0x1004,
  OU_ERROR_USER_NAME = 0x1005,
  OU_ERROR_CREATE_OBJECT = 0x1006,
  OU_ERROR_NOT_INITIALIZED = 0x1007,
  OU_ERROR_SYSTEM_CALL = 0x1008,
  OU_ERROR_INVALID_MESSAGE_HANDLE = 0x1009,
  OU_ERROR_SERVER_NAME = 0x2001,
  OU_ERROR_NULL_DATA = 0x2002,
  OU_ERROR_DATA_LENGTH = 0x2003,
  OU_ERROR_REPLY_BUFFER = 0x2004,
  OU_ERROR_REPLY_CAPACITY = 0x2005,
  OU_ERROR_REPLY_LENGTH_POINTER = 0x2006,
  OU_ERROR_PIPE_OPEN = 0x3001,
  OU_ERROR_PIPE_CLOSE = 0x3002,
  OU_ERROR_PIPE_WRITE = 0x3003,
  OU_ERROR_PIPE_READ = 0x3004,
  OU_ERROR_BAD_ANSWER = 0x3005,
  OU_ERROR_CANNOT_ANSWER = 0x3006,
  OU_ERROR_UNREGISTER_ANSWER = 0x3007,
  OU_ERROR_INVALID_HEADER = 0x3008,
  OU_ERROR_NOT_REGISTERED = 0x300A,
  OU_ERROR_NO_LISTENER = 0x4001,
  OU_ERROR_REPLY_TIMEOUT = 0x4002,
  OU_ERROR_LISTENER_ANSWER = 0x4003,
  OU_ERROR_NO_CALLBACK = 0x4004,
  OU_ERROR_STOPPING = 0x4007,
  OU_ERROR_NOT_SUPPORTED = 0x7008,
  OU_ERROR_UNKNOWN_CLIENT = 0x7009,
  OU_ERROR_NO_EVENT = 0x700A,
  OU_ERROR_FAILURE = 0xFFFF,
};

inline constexpr std::uint32_t OU_MSG_MAGIC1 = 0x9AC10500;
inline constexpr std::uint32_t OU_MSG_MAGIC2 = 0x9AC20500;
inline constexpr std::uint32_t OU_RESPONSE_MAGIC1 = 0x9AC30500;
inline constexpr std::uint32_t OU_RESPONSE_MAGIC2 = 0x9AC40500;
inline constexpr std::size_t OU_MSG_HEADER_SIZE = 692;
inline constexpr std::size_t OU_RESPONSE_SIZE = 536;
inline constexpr std::size_t OU_MAX_PAYLOAD = 4096;
inline constexpr std::size_t OU_PIPE_BUFFER_SIZE = OU_MSG_HEADER_SIZE + OU_MAX_PAYLOAD;  // 4788
inline constexpr std::size_t OU_SERVER_NAME_UNITS = 65;
inline constexpr std::size_t OU_LONG_NAME_UNITS = 260;
inline constexpr std::uint32_t OU_PIPE_DEFAULT_TIMEOUT = 10000;
inline constexpr std::uint32_t OU_NO_TIMEOUT = 0xFFFFFFFF;
inline constexpr std::uint32_t OU_CHANNEL_TIMEOUT_BIT = 0x4;
inline constexpr std::uint32_t OU_CHANNEL_ECHO_BIT = 0x8000;
inline constexpr std::uint32_t OU_CHANNEL_STATUS = 5;
inline constexpr std::uint32_t OU_SERVER_PROC_RESULT = 5678;

enum OuMessageType : std::uint32_t {
  OU_MSG_FORWARD = 0,
  OU_MSG_REGISTER = 1,
  OU_MSG_UNREGISTER = 2,
  OU_MSG_SERVER_PROC = 3,
};

// OU_MSG_HEADER_tag, field by field.
struct OU_MSG_HEADER_tag {
  std::uint32_t messageType = 0;
  std::uint32_t processId = 0;
  std::uint32_t postFlag = 0;
  std::u16string serverName;  // at most 64 units
  std::u16string userName;    // at most 259 units
  std::uint32_t timeout = 0;
  std::uint32_t channel = 0;
  std::uint32_t replyCapacity = 0;
  std::uint32_t procedureCode = 0;
};

// OU_SERVER_REGISTER_RESPONSE_tag.
struct OU_SERVER_REGISTER_RESPONSE_tag {
  std::uint32_t error = 0;
  std::u16string privatePipeName;
};

// Writes the header into the first 692 bytes of `out` (zeroed first).
void EncodeMessageHeader(const OU_MSG_HEADER_tag& header, std::span<std::uint8_t> out);
std::vector<std::uint8_t> EncodeMessageHeader(const OU_MSG_HEADER_tag& header);
// Reads a header from the start of a message; nullopt when it is shorter than 692 bytes or its
// magics or size word are wrong. Texts end at their first zero unit or at their field's end.
std::optional<OU_MSG_HEADER_tag> DecodeMessageHeader(std::span<const std::uint8_t> message);

void EncodeResponse(const OU_SERVER_REGISTER_RESPONSE_tag& response, std::span<std::uint8_t> out);
std::vector<std::uint8_t> EncodeResponse(const OU_SERVER_REGISTER_RESPONSE_tag& response);
std::optional<OU_SERVER_REGISTER_RESPONSE_tag> DecodeResponse(std::span<const std::uint8_t> answer);

// The names that differ between the models' builds.
struct OuBuildNames {
  std::u16string_view model;          // "QLP-W4"
  std::u16string_view runtimeLibrary; // "qlw4optlib"
  std::u16string_view serviceProgram; // "qlw4optsvc"
  std::u16string_view serviceName;    // "KelOuSvQLPW4"
  std::u16string_view displayName;    // "Kel QLP-W4 Option UI Manager"
  std::u16string_view statusMonitor;  // "qlw4smon"
};
// The build table; `model` is "W4", "K9", "A9", "A7" or "K7".
const OuBuildNames* FindOuBuild(std::u16string_view model);
// The names of the build this code was compiled for (set by each target).
const OuBuildNames& OuBuild();

// "KelOuSvQLPW4OptUIPipe", "Global\KelOuSvQLPW4StopEvent", "KelOuSvQLPW4DupMutex".
std::u16string CentralPipeName(const OuBuildNames& build);
std::u16string PublicStopEventName(const OuBuildNames& build);
std::u16string SessionMutexName(const OuBuildNames& build);
// "%s%04Xd%06X": central pipe name, service process id, registration counter.
std::u16string PrivatePipeName(std::u16string_view centralPipe, std::uint32_t processId, std::uint32_t counter);
