/*
 * Runs the service that lets processes register as named listeners and forwards messages to them,
 * and also holds the UI manager process and the set-up of both. DispatchOptUIMessage is the pipe
 * server's callback: it decodes the header and registers, unregisters, forwards or answers
 * directly. Connection threads and the main loop share the listener registry under its lock. The
 * service and the UI manager are one program with different arguments, tied together by two names:
 * the session lock shows that a manager runs, and the public stop event tells it that the service
 * is up and later that it ends.
 */
#include "optionui/ou_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/system/shared_memory.h"
#include "platform/system/user_service.h"

namespace {

// Every process of a registration runs as the service's user: the logon session is this user's,
// and an entry's process counts as in it while it lives.
bool ProcessAlive(std::uint32_t pid) { return plat::ProcessIdentity::Of(pid_t(pid)).IsAlive(); }

// Returns 1 for error codes too: the client receives the code in the response and the connection
// stays open, whereas a callback result of 0 closes it. `capacity` must be at least 536, which
// DispatchOptUIMessage checks.
int Answer(std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength, std::uint32_t error,
           std::u16string_view privateName = {}) {
  EncodeResponse({error, std::u16string(privateName)}, {answer, capacity});
  *answerLength = OU_RESPONSE_SIZE;
  return 1;
}

// Chooses the name of the listener's private pipe, records it and returns it; the pipe itself is
// not made here. `peer` comes from the connection, so the process id written in the header is not
// used.
int RegisterOptUIListener(OuListenerRegistry& registry, const OU_MSG_HEADER_tag& header, std::uint32_t peer,
                          std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength) {
  std::u16string privateName;
  {
    std::lock_guard guard(registry.lock);
    // A name is taken over from an ended process or from another process of this user; an entry
    // of another user name is never replaced.
    for (auto it = registry.entries.begin(); it != registry.entries.end(); ++it) {
      // Either condition is enough: a live process of the same user name is replaced too. If user
      // B registers a name that a live process of user A holds, both entries stay, and a forwarded
      // message can choose between them by user name.
      if (it->serverName == header.serverName && (!ProcessAlive(it->processId) || it->userName == header.userName)) {
        registry.entries.erase(it);
        break;
      }
    }
    // The counter rises under the lock, so two registrations at the same time get different pipe
    // names.
    privateName = PrivatePipeName(registry.centralPipeName, registry.serviceProcessId, registry.counter++);
    // Newest first, so a search in ForwardOptUIMessage meets the latest registration before older
    // ones.
    registry.entries.push_front({peer, privateName, header.userName, header.serverName});
  }
  return Answer(answer, capacity, answerLength, 0, privateName);
}

int UnregisterOptUIListener(OuListenerRegistry& registry, const OU_MSG_HEADER_tag& header, std::uint32_t peer,
                            std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength) {
  std::lock_guard guard(registry.lock);
  for (auto it = registry.entries.begin(); it != registry.entries.end(); ++it) {
    // Matching the peer's process id means that a process can remove only entries it registered
    // itself.
    if (it->processId == peer && it->serverName == header.serverName) {
      registry.entries.erase(it);
      return Answer(answer, capacity, answerLength, 0);
    }
  }
  return Answer(answer, capacity, answerLength, OU_ERROR_NOT_REGISTERED);
}

int ForwardOptUIMessage(OuListenerRegistry& registry, const OU_MSG_HEADER_tag& header, const std::uint8_t* request,
                        std::uint32_t length, std::uint8_t* answer, std::uint32_t capacity,
                        std::uint32_t* answerLength) {
  // An echo message comes straight back after a success response, without a listener. The
  // subtraction cannot wrap because the decoded header proves a length of at least 692. A full
  // payload gives 536 + 4096 = 4632 bytes, which fits the 4788-byte pipe buffer.
  if (header.channel & OU_CHANNEL_ECHO_BIT) {
    const std::uint32_t payload = length - std::uint32_t(OU_MSG_HEADER_SIZE);
    if (OU_RESPONSE_SIZE + payload > capacity) return 0;
    Answer(answer, capacity, answerLength, 0);
    std::copy_n(request + OU_MSG_HEADER_SIZE, payload, answer + OU_RESPONSE_SIZE);
    *answerLength = OU_RESPONSE_SIZE + payload;
    return 1;
  }
  std::u16string target;
  {
    std::lock_guard guard(registry.lock);
    // The first pass takes entries whose process is alive; the second accepts the others as well
    // and leaves it to the connect to find out. An empty user name in the header matches any user.
    for (int pass = 0; pass < 2 && target.empty(); ++pass) {
      for (const OuRegistration& entry : registry.entries) {
        if (entry.serverName != header.serverName) continue;
        if (pass == 0 && !ProcessAlive(entry.processId)) continue;
        if (!header.userName.empty() && header.userName != entry.userName) continue;
        // Copied out so that the lock is free during the connect and the wait; a slow listener
        // does not hold up other registrations or messages.
        target = entry.privatePipeName;
        break;
      }
    }
  }
  if (target.empty()) return Answer(answer, capacity, answerLength, OU_ERROR_NO_LISTENER);
  plat::PipeConnection listener = CouConnectToServer(u"", target);
  if (!listener.valid()) return Answer(answer, capacity, answerLength, RtouGetLastError());
  // The listener gets the request unchanged, header included.
  if (!CouSendData(listener, request, length)) return Answer(answer, capacity, answerLength, RtouGetLastError());
  // Added in 64 bits: in 32 bits a capacity of 0xFFFFFFFF plus 536 would wrap to 535 and pass.
  // With the 4788-byte buffer the largest accepted reply capacity is 4252.
  if (OU_RESPONSE_SIZE + std::uint64_t(header.replyCapacity) > capacity) return 0;
  // The listener bounds its own wait when the channel asks for it; give it that and a little more.
  const bool bounded = (header.channel & OU_CHANNEL_TIMEOUT_BIT) && header.timeout != OU_NO_TIMEOUT;
  // A time-out of 3000 gives 8000 ms. The cap is applied before the conversion to int, so a huge
  // value gives 605000 and not a negative number; -1 waits without a limit.
  const int wait = bounded ? int(std::min<std::uint32_t>(header.timeout, 600000)) + 5000 : -1;
  std::uint32_t received = 0;
  if (!CouRecvData(listener, answer, capacity, &received, wait) || !DecodeResponse({answer, received}))
    return Answer(answer, capacity, answerLength, OU_ERROR_LISTENER_ANSWER);
  // What the sender does not take is cut off.
  *answerLength = std::min<std::uint32_t>(received, std::uint32_t(OU_RESPONSE_SIZE) + header.replyCapacity);
  return 1;
}

// Tests for a manager by trying to take the lock that RunUiManager holds for as long as it works.
// A lock that cannot be opened counts as no manager.
bool UiManagerRuns() {
  plat::NamedLock sessionMutex(SessionMutexName(OuBuild()));
  if (!sessionMutex.valid() || sessionMutex.try_lock()) return false;
  return true;
}

// Used while a client is connected, a listener of another live process is registered (its
// server would only start the service again), or the session's UI manager runs (its status
// windows would end with the service).
bool InUse(OU_PIPE_LISTENER_INFO_tag& server, OuListenerRegistry& registry) {
  {
    std::lock_guard guard(server.lock);
    if (server.activeWorkers > 0) return true;
  }
  {
    std::lock_guard guard(registry.lock);
    // Entries of the service's own process are passed over; otherwise listeners it hosts itself
    // would keep it running for good.
    for (const OuRegistration& entry : registry.entries)
      if (entry.processId != registry.serviceProcessId && ProcessAlive(entry.processId)) return true;
  }
  return UiManagerRuns();
}

}  // namespace

std::uint32_t CouServerProcEx(std::uint32_t) { return OU_SERVER_PROC_RESULT; }

int DispatchOptUIMessage(OU_PIPE_CLINENT_INFO_tag* client, const std::uint8_t* request, std::uint32_t length,
                         std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength, void* userData,
                         plat::ManualEvent*) {
  // Cleared for each message, so the connection thread does not mistake an earlier message's code
  // for this one's.
  CouSetLastError(0);
  OuListenerRegistry& registry = *static_cast<OuListenerRegistry*>(userData);
  const auto header = DecodeMessageHeader({request, length});
  if (!header || capacity < OU_RESPONSE_SIZE) {
    CouSetLastError(OU_ERROR_INVALID_HEADER);
    return 0;
  }
  switch (header->messageType) {
    case OU_MSG_FORWARD:
      return ForwardOptUIMessage(registry, *header, request, length, answer, capacity, answerLength);
    case OU_MSG_REGISTER:
      return RegisterOptUIListener(registry, *header, client->peerProcessId, answer, capacity, answerLength);
    case OU_MSG_UNREGISTER:
      return UnregisterOptUIListener(registry, *header, client->peerProcessId, answer, capacity, answerLength);
    case OU_MSG_SERVER_PROC:
      // The result, 5678, travels in the response's error field, so for this message type a
      // nonzero value there is not a failure.
      return Answer(answer, capacity, answerLength, CouServerProcEx(header->procedureCode));
    default:
      CouSetLastError(OU_ERROR_INVALID_HEADER);
      return 0;
  }
}

// Two stop events keep the shutdown in order: `internalStop` ends the loop below, while `pipeStop`
// ends the accept loop and the connections later, after the hosted servers have been stopped.
int OptUIServiceMain(const OuServiceHooks& hooks) {
  const OuBuildNames& build = OuBuild();
  plat::ManualEvent internalStop, pipeStop;
  // On the heap because connection threads may outlast this function: if they do not end in time,
  // the registry is left to them.
  auto* registry = new OuListenerRegistry;
  registry->centralPipeName = CentralPipeName(build);
  registry->serviceProcessId = std::uint32_t(plat::ProcessIdentity::Current().pid);
  OU_PIPE_LISTENER_INFO_tag* server = CouPipeListenerInit(registry->centralPipeName, OU_PIPE_BUFFER_SIZE, 8, 32,
                                                          OU_PIPE_DEFAULT_TIMEOUT, &pipeStop, DispatchOptUIMessage,
                                                          registry);
  if (!server) {
    delete registry;
    return 1;  // another instance serves the pipe, or the runtime folder is unusable
  }
  // Made only after the pipe was won, so an instance that lost the pipe does not reach the public
  // event.
  plat::StopSignalOwner publicStop(PublicStopEventName(build));
  plat::RunAsUserService(build.serviceName, internalStop);
  std::thread accept([server] {
    CouPipeListenerWaitProc(server);
    CouFreeTlsThread();
  });
  // A service that no service manager started (none is installed) was started on demand by a
  // client, and ends once nothing uses it.
  const bool onDemand = !plat::UserServiceInstalled(build.serviceName);
  auto idleSince = std::chrono::steady_clock::now();
  // A service whose pipe was removed (its runtime folder went away) or taken ends too.
  do {
    if (!server->listener.StillOwnsPath()) break;
    if (hooks.tick) hooks.tick();
    // In a do-while loop `continue` goes to the condition, so the one-second wait still takes
    // place.
    if (!onDemand) continue;
    if (InUse(*server, *registry)) {
      // Any use restarts the full idle time; short idle spells do not add up.
      idleSince = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - idleSince >= std::chrono::milliseconds(kOuServiceIdleEndMs)) {
      break;
    }
  } while (!internalStop.Wait(1000));
  // The hooks stop while the pipe still answers. Then the UI manager is told, and the pipe goes
  // last.
  if (hooks.stop) hooks.stop();
  publicStop.Set();
  pipeStop.Set();
  // The accept loop uses `server` until it returns, so it must be joined before the server is
  // destroyed.
  accept.join();
  // The registry is freed only once no connection thread can use it any more.
  if (CouPipeListenerDestroy(server, 10000)) delete registry;
  plat::EndUserService(build.serviceName);
  return 0;
}

// Runs the status monitor library's listener until that returns by itself or the service stops.
// The session lock is held throughout, so a second manager ends at once with 1.
int RunUiManager() {
  const OuBuildNames& build = OuBuild();
  plat::NamedLock sessionMutex(SessionMutexName(build));
  if (!sessionMutex.valid() || !sessionMutex.try_lock()) return 1;
  plat::ManualEvent quit;
  plat::StopSignalWatcher stopEvent;
  // The event opens once a service has made it, so this loop polls each second until one is up.
  while (!stopEvent.Open(PublicStopEventName(build))) {
    // Waits for the service, but not for one that was removed meanwhile.
    if (!plat::UserServiceInstalled(build.serviceName)) {
      sessionMutex.unlock();
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  const std::unique_ptr<plat::Library> monitor =
      plat::Library::Load(build.statusMonitor, nullptr, plat::ToUtf8(CouGetModuleDir()));
  using Entry = int();
  Entry* exec = monitor ? monitor->Function<Entry>("ExecOptUIListener") : nullptr;
  Entry* shutdown = monitor ? monitor->Function<Entry>("ShutdownOptUIListener") : nullptr;
  if (!exec || !shutdown) {
    sessionMutex.unlock();
    return 1;
  }
  std::thread watcher([&] {
    bool quitSet = false;
    // Wakes for the service's stop or for `quit`. After `quit` the listener has already returned,
    // so shutdown is called only for a real stop.
    if (stopEvent.Wait(-1, &quit, &quitSet) && !quitSet) shutdown();
    CouFreeTlsThread();
  });
  const int result = exec();
  // Releases the watcher when the listener ended by itself. The join has to follow, because the
  // watcher refers to this function's local variables.
  quit.Set();
  watcher.join();
  sessionMutex.unlock();
  return result == 0 ? 0 : 1;
}

namespace {

// Both specs share name and program; the argument alone makes the program act as the UI manager.
plat::UserServiceSpec ServiceSpec(bool uiManager) {
  const OuBuildNames& build = OuBuild();
  plat::UserServiceSpec spec;
  spec.name = build.serviceName;
  spec.displayName = build.displayName;
  spec.program = plat::ToUtf8(CouGetModuleDir()) + plat::ToUtf8(build.serviceProgram);
  if (uiManager) spec.arguments = {u"-uimanage"};
  return spec;
}

}  // namespace

// A manager started by someone else between the test and the start does no harm: the one that
// fails to get the session lock ends itself.
bool StartUiManagerIfNone() {
  if (UiManagerRuns()) return false;
  const plat::UserServiceSpec uiManager = ServiceSpec(true);
  plat::ProcessOptions options;
  options.detached = true;
  return plat::StartProcess(uiManager.program, uiManager.arguments, options).started;
}

namespace {

bool InstallService() {
  const plat::UserServiceSpec service = ServiceSpec(false);
  if (!plat::InstallUserService(service)) return false;
  // Start and wait until it serves its pipe; whether it came up does not decide the install.
  if (plat::StartUserService(service)) {
    // Each try waits up to 100 ms for the pipe and is followed by a pause of 100 ms, until a
    // connection succeeds or ten seconds are over.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!plat::PipeConnection::Connect(plat::PipePath(CentralPipeName(OuBuild())), 100).valid() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const plat::UserServiceSpec uiManager = ServiceSpec(true);
  if (!plat::SetAutostartEntry(uiManager)) return false;
  plat::ProcessOptions options;
  options.detached = true;
  // The install counts as successful when the service was installed, the autostart entry set and
  // the manager started.
  return plat::StartProcess(uiManager.program, uiManager.arguments, options).started;
}

bool RemoveService() {
  const OuBuildNames& build = OuBuild();
  plat::StopUserService(build.serviceName, 10000);
  // The autostart entry is kept when the service could not be removed.
  if (plat::RemoveUserService(build.serviceName)) plat::RemoveAutostartEntry(build.serviceName);
  // Up to 51 checks with 100 ms between them, about five seconds. The result depends on whether
  // the service is gone, so removing one that was never installed succeeds.
  for (int attempt = 0; attempt < 51; ++attempt) {
    if (!plat::UserServiceInstalled(build.serviceName)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace

extern "C" int CouSetupService(int install) { return (install ? InstallService() : RemoveService()) ? 1 : 0; }

extern "C" int InfSetupEntry(void*, void*, const char*, int) {
  // Removes an earlier installation first; its result is ignored, and the install alone decides
  // what is returned.
  CouSetupService(0);
  return CouSetupService(1);
}

int OptUIServiceProgram(int argc, char** argv, const OuServiceHooks& hooks) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    const std::string name = std::filesystem::path(argc > 0 ? argv[0] : "qlw4optsvc").filename().string();
    std::printf("Usage: %s [-install | -remove]\n"
                "The option-UI manager service of the Kel QLP printers' driver user interface.\n"
                "\n"
                "  (none)     run the service (as the user service does)\n"
                "  -install   install it as a user service of this user\n"
                "  -remove    remove that user service\n"
                "  --help     show this help and end\n"
                "\n"
                "The service starts its UI managers with -uimanage itself.\n",
                name.c_str());
    return 0;
  }
  if (!CouInitLibrary()) return 1;
  if (argc < 2) return OptUIServiceMain(hooks);
  const std::u16string argument = plat::FromUtf8(argv[1]);
  // Only the argument is lowered, so `word` must be given in lower case: "-Install" matches
  // u"-install".
  auto is = [&](std::u16string_view word) {
    if (argument.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (std::towlower(argument[i]) != word[i]) return false;
    return true;
  };
  if (is(u"-install")) {
    CouSetupService(0);
    // CouSetupService returns 1 on success, which is turned into the exit code 0 here.
    return CouSetupService(1) ? 0 : 1;
  }
  if (is(u"-remove")) return CouSetupService(0) ? 0 : 1;
  if (is(u"-uimanage")) return RunUiManager();
  // An unknown first argument ends the program with 1 and starts nothing; arguments after the
  // first are not looked at here.
  return 1;
}
