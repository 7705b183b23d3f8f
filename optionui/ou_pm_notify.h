#pragma once
// The printer-manager layer's notification client and its set-up of the product's settings key.
// Nothing in this system watches printers through the runtime, so a client never registers: the
// single instance keeps an empty client list and answers as a client it does not know.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "optionui/ou_pipe.h"
#include "platform/system/message_pipe.h"

class OU_EXPORT COUPM_NotifyClient {
 public:
  struct Event {
    std::uint32_t bits = 0, printerId = 0, jobId = 0;
  };
  struct Client {
    std::u16string name;
    std::uint32_t mask = 0;
    int flag = 0;
    plat::ManualEvent event;
    std::deque<Event> queue;
  };

  // Makes the single instance (once); Destroy removes it.
  static void Initialize();
  static void Destroy();
  // Registering is not offered in this build: null with 0x7008 (0x1006 when the client's event
  // cannot be made).
  static Client* Register(const char16_t* name, std::uint32_t mask, int flag);
  // 0 with 0x7009 for a client the instance does not know; 1 when removed.
  static int Unregister(Client* client);
  // The oldest queued event of the client: 1 with its bits and ids; 0x700A (and the client's
  // event reset) when its queue is empty; 0x7009 for an unknown client.
  static int GetEventInfo(Client* client, std::uint32_t* bits, std::uint32_t* printerId, std::uint32_t* jobId);

  static COUPM_NotifyClient* sm_pThis;

 private:
  Client* Find(const Client* client);
  std::mutex lock_;
  std::list<std::unique_ptr<Client>> clients_;
};

extern "C" {
// Creates (flag 1) "Software\Torvel Systems\<product key>" in the machine settings, or deletes
// (flag 0) the product key with everything under it and then "Torvel Systems" when empty; the
// service's name stands for a null product key. 1 on success, 0 with the store's reason.
OU_EXPORT int CouPMSetupRegistry(int flag, const char16_t* productKey);
}
