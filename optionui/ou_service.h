#pragma once
// The option-UI manager service: the central pipe that registers listeners and forwards messages
// to them, the UI manager that hosts the model's status monitor in a user's session, and the
// service's installation and removal.

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>

#include "optionui/ou_pipe.h"

struct OuRegistration {
  std::uint32_t processId = 0;
  std::u16string privatePipeName;
  std::u16string userName;
  std::u16string serverName;
};

// The service's registry of listeners, newest first.
struct OuListenerRegistry {
  std::list<OuRegistration> entries;
  std::uint32_t counter = 0;
  std::uint32_t serviceProcessId = 0;
  std::u16string centralPipeName;
  std::mutex lock;
};

// The central pipe's callback: register, unregister, forward (and echo), server procedure.
int DispatchOptUIMessage(OU_PIPE_CLINENT_INFO_tag* client, const std::uint8_t* request, std::uint32_t length,
                         std::uint8_t* answer, std::uint32_t capacity, std::uint32_t* answerLength, void* userData,
                         plat::ManualEvent* stopEvent);
std::uint32_t CouServerProcEx(std::uint32_t code);

// Work the service program adds: run about once a second while the service runs, and at its end
// before the central pipe closes.
struct OuServiceHooks {
  std::function<void()> tick;
  std::function<void()> stop;
};

// Runs the service until it is asked to stop (or its pipe is taken from it): 0, or 1 when it
// could not start.
int OptUIServiceMain(const OuServiceHooks& hooks = {});
// "-uimanage": 0 when the status monitor's listener ended normally, 1 otherwise.
int RunUiManager();
// Starts this session's UI manager (the status windows' process) when none runs: true when it
// was started. A service started on demand has none until one is asked for.
bool StartUiManagerIfNone();
// How long a service started on demand runs on with no client connected, no listener of another
// process registered and no UI manager in the session.
inline constexpr int kOuServiceIdleEndMs = 10000;
// The program's command line (the first argument, case ignored); the exit code.
int OptUIServiceProgram(int argc, char** argv, const OuServiceHooks& hooks = {});

extern "C" {
// 1 installs, 0 removes; 1 on success.
OU_EXPORT int CouSetupService(int install);
OU_EXPORT int InfSetupEntry(void* window, void* instance, const char* commandLine, int show);
}
