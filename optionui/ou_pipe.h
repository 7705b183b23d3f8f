#pragma once
// The runtime's per-thread error and its generic pipe server and client: a server takes up to
// its worker limit of connections at once, each on a thread of its own, and calls one callback
// per message whose answer it writes back; clients open a pipe (waiting while it is busy), write
// one message and read one message.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "optionui/ou_messages.h"
#include "platform/system/message_pipe.h"

#define OU_EXPORT __attribute__((visibility("default")))

extern "C" {
OU_EXPORT int CouInitLibrary();
OU_EXPORT void CouSetLastError(std::uint32_t code);
OU_EXPORT std::uint32_t RtouGetLastError();
OU_EXPORT std::uint32_t RtouGetCoreVersion();
OU_EXPORT void CouFreeTlsThread();
}

// Per-connection state the callback may use; the runtime's own callbacks only read the peer.
struct OU_PIPE_CLINENT_INFO_tag {
  std::uintptr_t state[2] = {0, 0};
  std::uint32_t peerProcessId = 0;  // from the socket's credentials, not from any header
};

using OuPipeCallback = int (*)(OU_PIPE_CLINENT_INFO_tag* client, const std::uint8_t* request, std::uint32_t length,
                               std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength,
                               void* userData, plat::ManualEvent* stopEvent);

struct OU_PIPE_LISTENER_INFO_tag {
  std::u16string pipeName;
  std::uint32_t bufferSize = 0;
  std::uint32_t defaultTimeout = 0;
  int instanceLimit = 0;
  int workerLimit = 0;
  plat::PipeListener listener;
  plat::ManualEvent* stopEvent = nullptr;
  OuPipeCallback callback = nullptr;
  void* userData = nullptr;
  std::mutex lock;
  std::condition_variable workerEnded;
  int activeWorkers = 0;
};

// Limits of 64 or more become 63. Null with the error set (0x1006 when the pipe cannot be made).
OU_PIPE_LISTENER_INFO_tag* CouPipeListenerInit(std::u16string_view pipeName, std::uint32_t bufferSize,
                                               int instanceLimit, int workerLimit, std::uint32_t defaultTimeout,
                                               plat::ManualEvent* stopEvent, OuPipeCallback callback,
                                               void* userData);
// Runs the accept loop until the stop event is set: 1, or 0 on a failure of the loop itself.
int CouPipeListenerWaitProc(OU_PIPE_LISTENER_INFO_tag* server);
// 1 when every connection ended within the time and all was released; 0 (0x1008) leaves the
// server intact.
int CouPipeListenerDestroy(OU_PIPE_LISTENER_INFO_tag* server, std::uint32_t milliseconds);

// Opens a pipe of this computer ("\\.\pipe\name"): waits up to 10000 ms while it is busy.
// Another computer is not reached (remote pipes are not offered): 0x3001.
plat::PipeConnection CouConnectToServer(std::u16string_view host, std::u16string_view pipeName);
int CouSendData(plat::PipeConnection& pipe, const std::uint8_t* data, std::uint32_t length);
// Reads one message; a message longer than the capacity is an error (0x3004), never a cut
// message, so the stream cannot fall out of step.
int CouRecvData(plat::PipeConnection& pipe, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* received,
                int timeoutMs = -1);
// True when the host names this computer (null, empty, ".", or its name without regard to case).
bool CouIsLocalComputer(std::u16string_view host);
// The folder of the runtime (where the service program lies).
std::u16string CouGetModuleDir();
