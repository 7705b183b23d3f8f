#pragma once
// The application-facing option-UI interface: listener servers that register a name with the
// manager service and receive the messages sent to it, and client sessions that send messages to
// a named listener through the service. Plain (unmangled) exported names.

#include <cstdint>

#include "optionui/ou_pipe.h"

struct OU_SERVER_tag;
struct OU_SESSION_tag;
struct OU_RECEIVED_MSG_tag;

using OuMessageCallback = void (*)(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, void* userData,
                                   const std::uint8_t* payload, std::uint32_t length);

// The window form of delivery: the receiver's handler is called on a thread of the runtime with
// the message number and the delivery block (message handle, payload, payload length).
struct OU_WINDOW_DELIVERY_tag {
  OU_RECEIVED_MSG_tag* message;
  const std::uint8_t* payload;
  std::uintptr_t length;
};
using OuWindowHandler = void (*)(void* window, std::uint32_t messageNumber, std::uintptr_t wParam,
                                 OU_WINDOW_DELIVERY_tag* lParam);

extern "C" {
OU_EXPORT OU_SERVER_tag* RtouInitServerW(const char16_t* serverName);
OU_EXPORT OU_SERVER_tag* RtouInitServerA(const char* serverName);
OU_EXPORT int RtouSetMessageCallback(OU_SERVER_tag* server, OuMessageCallback callback, void* userData);
OU_EXPORT int RtouSetWindowCallback(OU_SERVER_tag* server, void* window, std::uint32_t messageNumber,
                                    OuWindowHandler handler);
OU_EXPORT int RtouResponseMessage(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, const std::uint8_t* reply,
                                  std::uint32_t length);
OU_EXPORT int RtouCloseMessage(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message);
OU_EXPORT int RtouCloseServer(OU_SERVER_tag* server);

OU_EXPORT OU_SESSION_tag* RtouOpenSessionByAddrW(const char16_t* serverName, std::uint32_t channel,
                                                 const char16_t* host, const char16_t* userName);
OU_EXPORT OU_SESSION_tag* RtouOpenSessionByAddrA(const char* serverName, std::uint32_t channel, const char* host,
                                                 const char* userName);
OU_EXPORT OU_SESSION_tag* RtouOpenSessionW(const char16_t* serverName, std::uint32_t channel,
                                           const char16_t* printerName, std::uint32_t jobId);
OU_EXPORT OU_SESSION_tag* RtouOpenSessionA(const char* serverName, std::uint32_t channel, const char* printerName,
                                           std::uint32_t jobId);
OU_EXPORT int RtouSetTimeout(OU_SESSION_tag* session, std::uint32_t milliseconds);
OU_EXPORT int RtouSendMessage(OU_SESSION_tag* session, const std::uint8_t* data, std::uint32_t length,
                              std::uint8_t* reply, std::uint32_t replyCapacity, std::uint32_t* replyLength);
OU_EXPORT int RtouPostMessage(OU_SESSION_tag* session, const std::uint8_t* data, std::uint32_t length);
OU_EXPORT int RtouCloseSession(OU_SESSION_tag* session);
OU_EXPORT std::uint32_t CouCallServerProcEx(std::uint32_t code);

OU_EXPORT int RtouGetSockClientAddressA(void*, void*, void*, void*);
OU_EXPORT int RtouGetSockClientAddressW(void*, void*, void*, void*);
}
