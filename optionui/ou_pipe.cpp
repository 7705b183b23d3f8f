/*
 * Serves a message pipe with one thread per connection and gives clients the matching connect,
 * send and receive calls. The accept loop hands each connection to a detached thread, which
 * repeats receive, callback and send until one of them fails. Those threads cannot be joined, so
 * `activeWorkers`, guarded by the server's lock, stands for them: it holds back the accept loop at
 * the worker limit and tells the destroyer when the server may be freed. The accept loop must have
 * returned before the server is destroyed.
 */
#include "optionui/ou_pipe.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <thread>
#include <vector>

#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/process.h"

namespace {

// Kept per thread, so an error stored by a connection thread is not seen by the thread that runs
// the accept loop.
thread_local std::uint32_t t_lastError = 0;

constexpr int kBusyWaitMs = 10000;

// Owns the pipe but borrows the server, which the worker count keeps alive.
struct Connection {
  OU_PIPE_LISTENER_INFO_tag* server;
  plat::PipeConnection pipe;
};

// Runs on the connection's own thread, already counted in `activeWorkers`. A callback that returns
// 0 ends the connection without an answer, so an error the client is to see must be written as an
// answer with a return of 1.
void RunConnection(Connection connection) {
  OU_PIPE_LISTENER_INFO_tag& server = *connection.server;
  CouSetLastError(0);
  OU_PIPE_CLINENT_INFO_tag client;
  client.peerProcessId = connection.pipe.PeerProcessId();
  // One buffer per connection, reused for every exchange: request half, answer half.
  std::vector<std::uint8_t> buffer(2 * std::size_t(server.bufferSize));
  std::uint8_t* request = buffer.data();
  std::uint8_t* answer = buffer.data() + server.bufferSize;
  for (;;) {
    std::size_t received = 0;
    const plat::PipeResult read =
        connection.pipe.Receive({request, server.bufferSize}, received, -1, server.stopEvent);
    if (read != plat::PipeResult::Ok) {
      CouSetLastError(read == plat::PipeResult::Stopped ? OU_ERROR_STOPPING : OU_ERROR_PIPE_READ);
      break;
    }
    std::uint32_t answerLength = 0;
    if (!server.callback(&client, request, std::uint32_t(received), answer, server.bufferSize, &answerLength,
                         server.userData, server.stopEvent)) {
      // A code the callback stored itself is kept; the general failure code fills in when it left
      // none.
      if (RtouGetLastError() == 0) CouSetLastError(OU_ERROR_FAILURE);
      break;
    }
    // A client that never reads holds this thread no longer than the pipe's time-out.
    const plat::PipeResult write =
        connection.pipe.Send({answer, answerLength}, int(server.defaultTimeout), server.stopEvent);
    if (write != plat::PipeResult::Ok) {
      CouSetLastError(write == plat::PipeResult::Stopped ? OU_ERROR_STOPPING : OU_ERROR_PIPE_WRITE);
      break;
    }
  }
  // Closed before the count drops, so a count of zero means that the connections are closed too.
  connection.pipe.Close();
  // Notified under the lock: once it is released this thread no longer touches the server,
  // which its destroyer may then free.
  std::lock_guard guard(server.lock);
  --server.activeWorkers;
  server.workerEnded.notify_all();
}

}  // namespace

extern "C" {

int CouInitLibrary() { return 1; }

void CouSetLastError(std::uint32_t code) { t_lastError = code; }

std::uint32_t RtouGetLastError() { return t_lastError; }

std::uint32_t RtouGetCoreVersion() { return 0x9000; }

void CouFreeTlsThread() { t_lastError = 0; }

}  // extern "C"

OU_PIPE_LISTENER_INFO_tag* CouPipeListenerInit(std::u16string_view pipeName, std::uint32_t bufferSize,
                                               int instanceLimit, int workerLimit, std::uint32_t defaultTimeout,
                                               plat::ManualEvent* stopEvent, OuPipeCallback callback,
                                               void* userData) {
  auto server = std::make_unique<OU_PIPE_LISTENER_INFO_tag>();
  server->pipeName = pipeName;
  server->bufferSize = bufferSize;
  server->defaultTimeout = defaultTimeout;
  // At least one instance and one worker remain: with a worker limit of 0 the accept loop would
  // wait forever. 32 stays 32, and 64 becomes 63.
  server->instanceLimit = std::clamp(instanceLimit, 1, 63);
  server->workerLimit = std::clamp(workerLimit, 1, 63);
  server->stopEvent = stopEvent;
  server->callback = callback;
  server->userData = userData;
  // The instances that listen become the queue of clients waiting to be taken.
  if (!server->listener.Listen(plat::PipePath(pipeName), server->instanceLimit)) {
    CouSetLastError(OU_ERROR_CREATE_OBJECT);
    return nullptr;
  }
  CouSetLastError(0);
  return server.release();
}

int CouPipeListenerWaitProc(OU_PIPE_LISTENER_INFO_tag* server) {
  for (;;) {
    {
      // While every worker is busy no client is taken: new clients wait in the queue.
      std::unique_lock guard(server->lock);
      // Setting the stop event does not signal `workerEnded`, so the wait wakes every 50 ms to
      // look at it. Once the lock is released the count can only fall, since this loop alone
      // raises it, so the limit still holds at the accept below.
      while (server->activeWorkers >= server->workerLimit) {
        if (server->stopEvent->IsSet()) return 1;
        server->workerEnded.wait_for(guard, std::chrono::milliseconds(50));
      }
    }
    plat::PipeResult why = plat::PipeResult::Ok;
    plat::PipeConnection pipe = server->listener.Accept(-1, server->stopEvent, &why);
    if (why == plat::PipeResult::Stopped) return 1;
    if (!pipe.valid()) {
      CouSetLastError(OU_ERROR_SYSTEM_CALL);
      return 0;
    }
    {
      // Counted before the thread starts, so the thread's own decrement cannot come first and the
      // destroyer cannot miss it.
      std::lock_guard guard(server->lock);
      ++server->activeWorkers;
    }
    try {
      std::thread(RunConnection, Connection{server, std::move(pipe)}).detach();
    } catch (const std::system_error&) {
      // No thread will run to take this count back, and the destroyer would wait for it in vain.
      std::lock_guard guard(server->lock);
      --server->activeWorkers;
      CouSetLastError(OU_ERROR_CREATE_OBJECT);
      return 0;
    }
  }
}

// With connections open, sets the caller's stop event to wake their pipe waits, then waits for the
// count to reach zero; the wait releases the lock so that they can lower it. On a time-out nothing
// is freed, because the detached threads still hold the pointer. A null server counts as
// destroyed.
int CouPipeListenerDestroy(OU_PIPE_LISTENER_INFO_tag* server, std::uint32_t milliseconds) {
  if (!server) return 1;
  {
    std::unique_lock guard(server->lock);
    if (server->activeWorkers > 0) {
      server->stopEvent->Set();
      if (!server->workerEnded.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                        [&] { return server->activeWorkers == 0; })) {
        CouSetLastError(OU_ERROR_SYSTEM_CALL);
        return 0;
      }
    }
  }
  server->listener.Close();
  delete server;
  return 1;
}

bool CouIsLocalComputer(std::u16string_view host) {
  if (host.empty() || host == u".") return true;
  const std::u16string name = plat::FromUtf8(plat::ComputerName());
  // Whole names are compared: for a computer named "PC1", "pc1" matches and "pc1.local" does not.
  if (name.size() != host.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::towlower(name[i]) != std::towlower(host[i])) return false;
  return true;
}

plat::PipeConnection CouConnectToServer(std::u16string_view host, std::u16string_view pipeName) {
  if (!CouIsLocalComputer(host)) {
    CouSetLastError(OU_ERROR_PIPE_OPEN);
    return {};
  }
  plat::PipeConnection pipe = plat::PipeConnection::Connect(plat::PipePath(pipeName), kBusyWaitMs);
  if (!pipe.valid()) CouSetLastError(OU_ERROR_PIPE_OPEN);
  return pipe;
}

int CouSendData(plat::PipeConnection& pipe, const std::uint8_t* data, std::uint32_t length) {
  if (pipe.Send({data, length}, kBusyWaitMs) != plat::PipeResult::Ok) {
    CouSetLastError(OU_ERROR_PIPE_WRITE);
    return 0;
  }
  return 1;
}

int CouRecvData(plat::PipeConnection& pipe, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* received,
                int timeoutMs) {
  *received = 0;
  std::size_t length = 0;
  if (pipe.Receive({buffer, capacity}, length, timeoutMs) != plat::PipeResult::Ok) {
    CouSetLastError(OU_ERROR_PIPE_READ);
    return 0;
  }
  *received = std::uint32_t(length);
  return 1;
}

std::u16string CouGetModuleDir() {
  // The function's own address identifies the module it lies in. The closing slash lets callers
  // append a file name directly.
  std::u16string folder = plat::FromUtf8(plat::ModuleFolderOf(reinterpret_cast<const void*>(&CouGetModuleDir)).string());
  if (folder.empty() || folder.back() != u'/') folder.push_back(u'/');
  return folder;
}
