#pragma once
// A status server in the test's own process that takes over a printer's name from the service's
// own: it answers each request with what the script gives for its command byte, and counts the
// requests it took.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct OU_SERVER_tag;

namespace smon::testing {

class ScriptedStatusServer {
 public:
  // The whole reply (result byte first) to a request of `command`.
  using Script = std::function<std::vector<std::uint8_t>(std::uint8_t command)>;
  ScriptedStatusServer(const char16_t* name, Script script);
  ~ScriptedStatusServer();
  bool serving() const { return handle_ != nullptr; }
  int asked() const { return asked_; }

 private:
  OU_SERVER_tag* handle_ = nullptr;
  Script script_;
  std::atomic<int> asked_{0};
};

// Asks for port recovery `times` times, then answers every request with a status record whose
// status code is 123.
ScriptedStatusServer::Script AskToRecover(int times);
// Adds `name` to the printer store: a copy of `of` (its model and port) set to work offline.
bool AddOfflineCopy(const std::u16string& of, const std::u16string& name);
// A reply with result 1 and `payload`.
std::vector<std::uint8_t> Answered(std::vector<std::uint8_t> payload = {});

}  // namespace smon::testing
