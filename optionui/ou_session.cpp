// Listener servers (register with the service, serve the private pipe, deliver each message to
// the application and write its answer back) and client sessions to the service's central pipe.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "optionui/rtou.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/spool/print_jobs.h"
#include "platform/spool/printer.h"
#include "platform/system/process.h"
#include "platform/system/shared_memory.h"

namespace {

constexpr std::uint32_t kServerGuard1 = 0x12341001, kServerGuard2 = 0x12341002;
constexpr std::uint32_t kMessageGuard1 = 0x12341003, kMessageGuard2 = 0x12341004;
constexpr std::uint32_t kSessionGuard1 = 0x12342001, kSessionGuard2 = 0x12342002;
constexpr std::size_t kReplyRoom = OU_PIPE_BUFFER_SIZE - OU_RESPONSE_SIZE;  // 4252
// How often a session reconnects when the service dropped its connection.
constexpr int kReconnectTries = 3;
// How long a client waits for the service it started on demand to open its pipe.
constexpr int kServiceStartWaitMs = 5000;

std::uint32_t OwnProcessId() { return std::uint32_t(plat::ProcessIdentity::Current().pid); }

std::u16string CallerUserName() { return plat::FromUtf8(plat::UserName()); }

std::u16string TextOrEmpty(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

std::u16string Ansi(const char* text) {
  return text ? plat::DecodeCodePage(text, plat::kCodePageUtf8).text : std::u16string();
}

}  // namespace

struct OU_RECEIVED_MSG_tag {
  std::uint32_t guard1 = kMessageGuard1;
  std::uint32_t size = sizeof(OU_RECEIVED_MSG_tag);
  OU_SERVER_tag* server = nullptr;
  void* userData = nullptr;
  std::vector<std::uint8_t> payload;
  bool post = false;
  std::vector<std::uint8_t> reply;  // the reply room; empty for a post
  std::uint32_t replyLength = 0;
  std::mutex lock;
  bool answered = false;
  plat::ManualEvent replyEvent;
  // The application's reference, dropped by RtouCloseMessage.
  std::shared_ptr<OU_RECEIVED_MSG_tag> self;
  std::uint32_t guard2 = kMessageGuard2;
};

struct OU_SERVER_tag {
  std::uint32_t guard1 = kServerGuard1;
  std::uint32_t size = sizeof(OU_SERVER_tag);
  std::u16string serverName;
  int mode = 0;  // 0 none, 1 message callback, 2 window
  OuMessageCallback callback = nullptr;
  void* userData = nullptr;
  void* window = nullptr;
  std::uint32_t messageNumber = 0;
  OuWindowHandler windowHandler = nullptr;
  std::u16string privatePipeName;
  OU_PIPE_LISTENER_INFO_tag* pipeServer = nullptr;
  plat::ManualEvent stopEvent;
  std::thread acceptThread;
  // Registers the name again with each service that follows one that ended.
  plat::ManualEvent closing;
  std::thread serviceWatch;
  std::mutex lock;
  std::uint32_t guard2 = kServerGuard2;
};

struct OU_SESSION_tag {
  std::uint32_t guard1 = kSessionGuard1;
  std::uint32_t size = sizeof(OU_SESSION_tag);
  std::u16string serverName;
  std::uint32_t channel = 0;
  std::u16string printerName;
  std::u16string userName;
  std::u16string hostName;
  std::uint32_t jobId = 0;
  plat::PipeConnection pipe;
  std::uint32_t timeout = OU_NO_TIMEOUT;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(OU_PIPE_BUFFER_SIZE);
  std::uint32_t guard2 = kSessionGuard2;
};

namespace {

bool ValidServer(const OU_SERVER_tag* s) {
  return s && s->guard1 == kServerGuard1 && s->guard2 == kServerGuard2 && s->size == sizeof(OU_SERVER_tag);
}
bool ValidMessage(const OU_RECEIVED_MSG_tag* m) {
  return m && m->guard1 == kMessageGuard1 && m->guard2 == kMessageGuard2 && m->size == sizeof(OU_RECEIVED_MSG_tag);
}
bool ValidSession(const OU_SESSION_tag* s) {
  return s && s->guard1 == kSessionGuard1 && s->guard2 == kSessionGuard2 && s->size == sizeof(OU_SESSION_tag);
}

// Opens the central pipe of this build's service; a local service that is not running is started
// (the service is started on demand by its first client where no service manager starts it).
plat::PipeConnection ConnectToCentralPipe(std::u16string_view host) {
  const std::u16string central = CentralPipeName(OuBuild());
  plat::PipeConnection pipe = CouConnectToServer(host, central);
  if (pipe.valid() || !CouIsLocalComputer(host)) return pipe;
  const std::filesystem::path program =
      plat::ToUtf8(CouGetModuleDir()) + plat::ToUtf8(OuBuild().serviceProgram);
  // Detached: it outlives this library, which its callers may unload right after the call.
  plat::ProcessOptions options;
  options.detached = true;
  if (!std::filesystem::exists(program) || !plat::StartProcess(program, {}, options).started) return pipe;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServiceStartWaitMs);
  while (!pipe.valid() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pipe = plat::PipeConnection::Connect(plat::PipePath(central), 1000);
  }
  CouSetLastError(pipe.valid() ? 0u : std::uint32_t(OU_ERROR_PIPE_OPEN));
  return pipe;
}

// One request and its answer on a fresh connection to the central pipe (register, unregister,
// server procedure). The answer's bytes, or empty with the error set.
std::vector<std::uint8_t> ExchangeWithService(const OU_MSG_HEADER_tag& header) {
  plat::PipeConnection pipe = ConnectToCentralPipe(u"");
  if (!pipe.valid()) return {};
  const std::vector<std::uint8_t> request = EncodeMessageHeader(header);
  if (!CouSendData(pipe, request.data(), std::uint32_t(request.size()))) return {};
  std::vector<std::uint8_t> answer(OU_RESPONSE_SIZE);
  std::uint32_t received = 0;
  if (!CouRecvData(pipe, answer.data(), std::uint32_t(answer.size()), &received)) return {};
  answer.resize(received);
  return answer;
}

void RunDelivery(std::shared_ptr<OU_RECEIVED_MSG_tag> message, OU_SERVER_tag* server, int mode) {
  CouSetLastError(0);
  OU_RECEIVED_MSG_tag* handle = message.get();
  if (mode == 1) {
    server->callback(server, handle, handle->userData, handle->payload.data(), std::uint32_t(handle->payload.size()));
  } else {
    OU_WINDOW_DELIVERY_tag block{handle, handle->payload.data(), handle->payload.size()};
    server->windowHandler(server->window, server->messageNumber, sizeof block, &block);
  }
  CouFreeTlsThread();
}

// The listener server's pipe callback: one forwarded message.
int DeliverMessage(OU_PIPE_CLINENT_INFO_tag*, const std::uint8_t* request, std::uint32_t length,
                   std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength, void* userData,
                   plat::ManualEvent* stopEvent) {
  OU_SERVER_tag* server = static_cast<OU_SERVER_tag*>(userData);
  const auto header = DecodeMessageHeader({request, length});
  if (!header || capacity < OU_RESPONSE_SIZE) {
    CouSetLastError(OU_ERROR_INVALID_HEADER);
    return 0;
  }
  OU_SERVER_REGISTER_RESPONSE_tag response;
  *answerLength = OU_RESPONSE_SIZE;
  std::uint32_t replyLength = 0;
  {
    // One message at a time per server: a later one waits until this one is answered.
    std::lock_guard guard(server->lock);
    if (server->mode != 1 && server->mode != 2) {
      response.error = OU_ERROR_NO_CALLBACK;
    } else {
      auto message = std::make_shared<OU_RECEIVED_MSG_tag>();
      message->server = server;
      message->userData = server->userData;
      message->payload.assign(request + OU_MSG_HEADER_SIZE, request + length);
      message->post = header->postFlag == 1;
      if (!message->post) message->reply.resize(kReplyRoom);
      message->self = message;
      try {
        std::thread(RunDelivery, message, server, server->mode).detach();
      } catch (const std::system_error&) {
        message->self.reset();
        response.error = OU_ERROR_CREATE_OBJECT;
      }
      if (response.error == 0 && !message->post) {
        const bool bounded = (header->channel & OU_CHANNEL_TIMEOUT_BIT) && header->timeout != OU_NO_TIMEOUT;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bounded ? header->timeout : 0);
        for (;;) {
          if (message->replyEvent.Wait(20)) {
            std::lock_guard messageGuard(message->lock);
            replyLength = message->replyLength;
            std::copy_n(message->reply.begin(), replyLength, answer + OU_RESPONSE_SIZE);
            break;
          }
          if (stopEvent->IsSet()) {
            response.error = OU_ERROR_STOPPING;
            break;
          }
          if (bounded && std::chrono::steady_clock::now() >= end) {
            response.error = OU_ERROR_REPLY_TIMEOUT;
            break;
          }
        }
      }
    }
  }
  EncodeResponse(response, {answer, capacity});
  *answerLength = OU_RESPONSE_SIZE + (response.error == 0 ? replyLength : 0);
  return 1;
}

// Registers the name with the service (started when it is not running); the private pipe name
// the service gives it, or empty with the error set.
std::u16string RegisterWithService(const std::u16string& name) {
  OU_MSG_HEADER_tag header;
  header.messageType = OU_MSG_REGISTER;
  header.processId = OwnProcessId();
  header.serverName = name;
  header.userName = CallerUserName();
  const std::vector<std::uint8_t> answer = ExchangeWithService(header);
  if (answer.empty()) return {};
  const auto response = DecodeResponse(answer);
  if (answer.size() != OU_RESPONSE_SIZE || !response || (response->error == 0 && response->privatePipeName.empty())) {
    CouSetLastError(OU_ERROR_BAD_ANSWER);
    return {};
  }
  if (response->error != 0) {
    CouSetLastError(response->error);
    return {};
  }
  return response->privatePipeName;
}

// Serves the server's private pipe under the name the service gave it.
bool ServePrivatePipe(OU_SERVER_tag* server, const std::u16string& privatePipeName) {
  server->stopEvent.Reset();
  server->privatePipeName = privatePipeName;
  server->pipeServer = CouPipeListenerInit(privatePipeName, OU_PIPE_BUFFER_SIZE, 2, 8, OU_PIPE_DEFAULT_TIMEOUT,
                                           &server->stopEvent, DeliverMessage, server);
  if (!server->pipeServer) return false;
  try {
    server->acceptThread = std::thread([server] {
      CouPipeListenerWaitProc(server->pipeServer);
      CouFreeTlsThread();
    });
  } catch (const std::system_error&) {
    CouPipeListenerDestroy(server->pipeServer, 0);
    server->pipeServer = nullptr;
    CouSetLastError(OU_ERROR_CREATE_OBJECT);
    return false;
  }
  return true;
}

// Stops serving the private pipe; false (the pipe kept) while its connections do not end.
bool StopPrivatePipe(OU_SERVER_tag* server) {
  server->stopEvent.Set();
  if (server->acceptThread.joinable()) server->acceptThread.join();
  if (server->pipeServer && !CouPipeListenerDestroy(server->pipeServer, 5000)) return false;
  server->pipeServer = nullptr;
  return true;
}

// A service that ends forgets every registration, and the one started after it (on demand, by
// the next client) knows none: the server registers again with the next service and serves the
// pipe name that one gives, so sessions reach it again without the listener's program being
// restarted. The watch itself starts the next service, as any client does.
void WatchService(OU_SERVER_tag* server) {
  const std::u16string stopName = PublicStopEventName(OuBuild());
  int failures = 0;
  for (;;) {
    plat::StopSignalWatcher service;
    if (service.Open(stopName)) {
      bool closing = false;
      service.Wait(-1, &server->closing, &closing);
      if (closing) break;
    }
    // A moment for the old service to let go of its pipe; longer after each failed attempt.
    if (server->closing.Wait(failures == 0 ? 100 : std::min(200 * failures, 2000))) break;
    const std::u16string privatePipeName = RegisterWithService(server->serverName);
    if (privatePipeName.empty() || !StopPrivatePipe(server) || !ServePrivatePipe(server, privatePipeName)) {
      ++failures;
      continue;
    }
    failures = 0;
  }
  CouFreeTlsThread();
}

}  // namespace

extern "C" {

OU_SERVER_tag* RtouInitServerW(const char16_t* serverName) {
  CouSetLastError(OU_ERROR_FAILURE);
  const std::u16string name = TextOrEmpty(serverName);
  if (name.empty() || name.size() > OU_SERVER_NAME_UNITS - 1) {
    CouSetLastError(OU_ERROR_SERVER_NAME);
    return nullptr;
  }
  auto server = std::make_unique<OU_SERVER_tag>();
  server->serverName = name;
  const std::u16string privatePipeName = RegisterWithService(name);
  if (privatePipeName.empty() || !ServePrivatePipe(server.get(), privatePipeName)) return nullptr;
  OU_SERVER_tag* raw = server.get();
  try {
    server->serviceWatch = std::thread(WatchService, raw);
  } catch (const std::system_error&) {
    StopPrivatePipe(raw);
    CouSetLastError(OU_ERROR_CREATE_OBJECT);
    return nullptr;
  }
  CouSetLastError(0);
  return server.release();
}

OU_SERVER_tag* RtouInitServerA(const char* serverName) {
  const std::u16string name = Ansi(serverName);
  return RtouInitServerW(name.c_str());
}

int RtouSetMessageCallback(OU_SERVER_tag* server, OuMessageCallback callback, void* userData) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidServer(server)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!callback) return CouSetLastError(OU_ERROR_NULL_DATA), 0;
  std::lock_guard guard(server->lock);
  server->mode = 1;
  server->callback = callback;
  server->userData = userData;
  CouSetLastError(0);
  return 1;
}

int RtouSetWindowCallback(OU_SERVER_tag* server, void* window, std::uint32_t messageNumber, OuWindowHandler handler) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidServer(server)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!handler) return CouSetLastError(OU_ERROR_NULL_DATA), 0;
  std::lock_guard guard(server->lock);
  server->mode = 2;
  server->window = window;
  server->messageNumber = messageNumber;
  server->windowHandler = handler;
  CouSetLastError(0);
  return 1;
}

int RtouResponseMessage(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, const std::uint8_t* reply,
                        std::uint32_t length) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidServer(server)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!ValidMessage(message)) return CouSetLastError(OU_ERROR_INVALID_MESSAGE_HANDLE), 0;
  if (length != 0 && !reply) return CouSetLastError(OU_ERROR_DATA_LENGTH), 0;
  if (length > message->reply.size() && !message->reply.empty()) return CouSetLastError(OU_ERROR_REPLY_BUFFER), 0;
  std::lock_guard guard(message->lock);
  if (message->post || message->reply.empty() || message->answered) return CouSetLastError(OU_ERROR_CANNOT_ANSWER), 0;
  std::copy_n(reply, length, message->reply.begin());
  message->replyLength = length;
  message->answered = true;
  message->replyEvent.Set();
  CouSetLastError(0);
  return 1;
}

int RtouCloseMessage(OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidServer(server)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!ValidMessage(message)) return CouSetLastError(OU_ERROR_INVALID_MESSAGE_HANDLE), 0;
  {
    std::lock_guard guard(message->lock);
    // A sender still waiting gets what was answered (an empty reply when nothing was).
    message->answered = true;
    message->replyEvent.Set();
  }
  message->self.reset();
  CouSetLastError(0);
  return 1;
}

int RtouCloseServer(OU_SERVER_tag* server) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidServer(server)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  server->closing.Set();
  if (server->serviceWatch.joinable()) server->serviceWatch.join();
  bool ok = true;
  if (!StopPrivatePipe(server)) {
    // Connection threads still run and use the record: it stays alive.
    CouSetLastError(OU_ERROR_SYSTEM_CALL);
    return 0;
  }
  OU_MSG_HEADER_tag header;
  header.messageType = OU_MSG_UNREGISTER;
  header.processId = OwnProcessId();
  header.serverName = server->serverName;
  header.userName = CallerUserName();
  const std::vector<std::uint8_t> answer = ExchangeWithService(header);
  const auto response = DecodeResponse(answer);
  std::uint32_t error = 0;
  if (answer.size() != OU_RESPONSE_SIZE || !response) {
    ok = false;
    error = OU_ERROR_UNREGISTER_ANSWER;
  } else {
    error = response->error;
  }
  delete server;
  CouSetLastError(error);
  return ok ? 1 : 0;
}

OU_SESSION_tag* RtouOpenSessionByAddrW(const char16_t* serverName, std::uint32_t channel, const char16_t* host,
                                       const char16_t* userName) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!serverName || TextOrEmpty(serverName).size() > OU_SERVER_NAME_UNITS - 1)
    return CouSetLastError(OU_ERROR_SERVER_NAME), nullptr;
  auto session = std::make_unique<OU_SESSION_tag>();
  session->serverName = serverName;
  session->channel = channel;
  session->userName = TextOrEmpty(userName);
  session->hostName = CouIsLocalComputer(TextOrEmpty(host)) ? u"" : TextOrEmpty(host);
  session->pipe = ConnectToCentralPipe(session->hostName);
  if (!session->pipe.valid()) return CouSetLastError(OU_ERROR_PIPE_OPEN), nullptr;
  CouSetLastError(0);
  return session.release();
}

OU_SESSION_tag* RtouOpenSessionByAddrA(const char* serverName, std::uint32_t channel, const char* host,
                                       const char* userName) {
  if (!serverName) return CouSetLastError(OU_ERROR_SERVER_NAME), nullptr;
  const std::u16string name = Ansi(serverName), hostName = Ansi(host), user = Ansi(userName);
  return RtouOpenSessionByAddrW(name.c_str(), channel, hostName.c_str(), user.c_str());
}

OU_SESSION_tag* RtouOpenSessionW(const char16_t* serverName, std::uint32_t channel, const char16_t* printerName,
                                 std::uint32_t jobId) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!serverName || TextOrEmpty(serverName).size() > OU_SERVER_NAME_UNITS - 1)
    return CouSetLastError(OU_ERROR_SERVER_NAME), nullptr;
  if (!printerName) return CouSetLastError(OU_ERROR_DATA_LENGTH), nullptr;
  // Jobs are printed by the user who made them on this computer: the job's user and host are
  // this user and this computer.
  if (!plat::OpenPrinter(printerName, plat::PrinterAccess::Default)) return CouSetLastError(OU_ERROR_OPEN_PRINTER), nullptr;
  const std::optional<plat::JobInfo> job = plat::GetJob(jobId);
  if (!job || job->printerName != printerName) return CouSetLastError(OU_ERROR_GET_JOB), nullptr;
  OU_SESSION_tag* session = RtouOpenSessionByAddrW(serverName, channel, nullptr, CallerUserName().c_str());
  if (session) {
    session->printerName = printerName;
    session->jobId = jobId;
  }
  return session;
}

OU_SESSION_tag* RtouOpenSessionA(const char* serverName, std::uint32_t channel, const char* printerName,
                                 std::uint32_t jobId) {
  if (!serverName) return CouSetLastError(OU_ERROR_SERVER_NAME), nullptr;
  if (!printerName) return CouSetLastError(OU_ERROR_DATA_LENGTH), nullptr;
  const std::u16string name = Ansi(serverName), printer = Ansi(printerName);
  return RtouOpenSessionW(name.c_str(), channel, printer.c_str(), jobId);
}

int RtouSetTimeout(OU_SESSION_tag* session, std::uint32_t milliseconds) {
  if (!ValidSession(session)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  session->timeout = milliseconds;
  CouSetLastError(0);
  return 1;
}

}  // extern "C"

namespace {

// Writes one request of the session (reconnecting a few times when the service dropped the
// connection) and reads its answer; the answer's length, or -1 with the error set.
int SessionExchange(OU_SESSION_tag* session, std::uint32_t total, std::uint32_t answerCapacity) {
  for (int attempt = 0;; ++attempt) {
    const plat::PipeResult write = session->pipe.Send({session->buffer.data(), total}, OU_PIPE_DEFAULT_TIMEOUT);
    if (write == plat::PipeResult::Ok) break;
    if (write != plat::PipeResult::Closed || attempt == kReconnectTries) {
      CouSetLastError(OU_ERROR_PIPE_WRITE);
      return -1;
    }
    session->pipe = ConnectToCentralPipe(session->hostName);
    if (!session->pipe.valid()) return CouSetLastError(OU_ERROR_PIPE_OPEN), -1;
  }
  // Bounded sessions give the listener their time-out and the service a little more.
  const int wait = session->timeout == OU_NO_TIMEOUT ? -1 : int(std::min<std::uint32_t>(session->timeout, 600000)) + 5000;
  std::uint32_t received = 0;
  if (!CouRecvData(session->pipe, session->buffer.data(), answerCapacity, &received, wait)) {
    // An answer that may still come would be taken for the next one: the connection goes.
    session->pipe.Close();
    return -1;
  }
  const auto response = DecodeResponse({session->buffer.data(), received});
  if (!response) return CouSetLastError(OU_ERROR_INVALID_HEADER), -1;
  if (response->error != 0) return CouSetLastError(response->error), -1;
  return int(received);
}

OU_MSG_HEADER_tag SessionHeader(const OU_SESSION_tag* session) {
  OU_MSG_HEADER_tag header;
  header.messageType = OU_MSG_FORWARD;
  header.processId = OwnProcessId();
  header.serverName = session->serverName;
  header.userName = session->userName;
  header.timeout = session->timeout;
  header.channel = session->channel;
  return header;
}

}  // namespace

extern "C" {

int RtouSendMessage(OU_SESSION_tag* session, const std::uint8_t* data, std::uint32_t length, std::uint8_t* reply,
                    std::uint32_t replyCapacity, std::uint32_t* replyLength) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidSession(session)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!data) return CouSetLastError(OU_ERROR_NULL_DATA), 0;
  if (length < 1 || length > OU_MAX_PAYLOAD) return CouSetLastError(OU_ERROR_DATA_LENGTH), 0;
  if (!reply) return CouSetLastError(OU_ERROR_REPLY_BUFFER), 0;
  if (replyCapacity < 1 || replyCapacity > OU_MAX_PAYLOAD) return CouSetLastError(OU_ERROR_REPLY_CAPACITY), 0;
  if (!replyLength) return CouSetLastError(OU_ERROR_REPLY_LENGTH_POINTER), 0;
  if (!session->pipe.valid()) {
    session->pipe = ConnectToCentralPipe(session->hostName);
    if (!session->pipe.valid()) return 0;
  }
  OU_MSG_HEADER_tag header = SessionHeader(session);
  header.replyCapacity = replyCapacity;
  EncodeMessageHeader(header, session->buffer);
  std::copy_n(data, length, session->buffer.begin() + OU_MSG_HEADER_SIZE);
  const int received = SessionExchange(session, std::uint32_t(OU_MSG_HEADER_SIZE + length),
                                       std::uint32_t(OU_RESPONSE_SIZE + replyCapacity));
  if (received < 0) return 0;
  *replyLength = std::uint32_t(received) - std::uint32_t(OU_RESPONSE_SIZE);
  std::copy_n(session->buffer.begin() + OU_RESPONSE_SIZE, *replyLength, reply);
  CouSetLastError(0);
  return 1;
}

int RtouPostMessage(OU_SESSION_tag* session, const std::uint8_t* data, std::uint32_t length) {
  CouSetLastError(OU_ERROR_FAILURE);
  if (!ValidSession(session)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  if (!data) return CouSetLastError(OU_ERROR_NULL_DATA), 0;
  if (length < 1 || length > OU_MAX_PAYLOAD) return CouSetLastError(OU_ERROR_DATA_LENGTH), 0;
  if (!session->pipe.valid()) {
    session->pipe = ConnectToCentralPipe(session->hostName);
    if (!session->pipe.valid()) return 0;
  }
  OU_MSG_HEADER_tag header = SessionHeader(session);
  header.postFlag = 1;
  EncodeMessageHeader(header, session->buffer);
  std::copy_n(data, length, session->buffer.begin() + OU_MSG_HEADER_SIZE);
  if (SessionExchange(session, std::uint32_t(OU_MSG_HEADER_SIZE + length), OU_RESPONSE_SIZE) < 0) return 0;
  CouSetLastError(0);
  return 1;
}

int RtouCloseSession(OU_SESSION_tag* session) {
  if (!ValidSession(session)) return CouSetLastError(OU_ERROR_INVALID_HANDLE), 0;
  delete session;
  CouSetLastError(0);
  return 1;
}

std::uint32_t CouCallServerProcEx(std::uint32_t code) {
  OU_MSG_HEADER_tag header;
  header.messageType = OU_MSG_SERVER_PROC;
  header.processId = OwnProcessId();
  header.procedureCode = code;
  const std::vector<std::uint8_t> answer = ExchangeWithService(header);
  if (answer.empty()) return 0xFFFFFFFF;
  const auto response = DecodeResponse(answer);
  if (answer.size() != OU_RESPONSE_SIZE || !response) {
    CouSetLastError(OU_ERROR_BAD_ANSWER);
    return 0xFFFFFFFF;
  }
  CouSetLastError(0);
  return response->error;
}

// Socket addresses of clients do not exist in this build.
int RtouGetSockClientAddressA(void*, void*, void*, void*) { return 0; }
int RtouGetSockClientAddressW(void*, void*, void*, void*) { return 0; }

}  // extern "C"
