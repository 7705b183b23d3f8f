// Hostile messages to the service's central pipe handler: any bytes are refused or answered
// with a response that fits the answer room, never more.

#include <cstdint>
#include <cstring>
#include <vector>

#include "optionui/ou_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > OU_PIPE_BUFFER_SIZE) return 0;
  static OuListenerRegistry registry;
  registry.centralPipeName = u"FuzzPipe";
  std::vector<std::uint8_t> request(data, data + size);
  std::vector<std::uint8_t> answer(OU_PIPE_BUFFER_SIZE);
  OU_PIPE_CLINENT_INFO_tag client;
  client.peerProcessId = 1;
  plat::ManualEvent stop;
  std::uint32_t length = 0;
  if (DispatchOptUIMessage(&client, request.data(), std::uint32_t(request.size()), answer.data(),
                           std::uint32_t(answer.size()), &length, &registry, &stop)) {
    if (length < OU_RESPONSE_SIZE || length > answer.size()) __builtin_trap();
  }
  if (registry.entries.size() > 64) registry.entries.clear();
  return 0;
}
