// The printer-manager notification client and CouPMSetupRegistry.
#include "optionui/ou_pm_notify.h"

#include <algorithm>

#include "optionui/ou_messages.h"
#include "platform/system/settings_store.h"

// The static methods reach the client list through this pointer, which is null before Initialize
// and after Destroy. `lock_` lies inside the instance and cannot guard the pointer, so neither
// call may overlap other uses of the class.
COUPM_NotifyClient* COUPM_NotifyClient::sm_pThis = nullptr;

void COUPM_NotifyClient::Initialize() {
  if (sm_pThis == nullptr) sm_pThis = new COUPM_NotifyClient;
}

void COUPM_NotifyClient::Destroy() {
  delete sm_pThis;
  sm_pThis = nullptr;
}

// Compares addresses without following `client`, so a pointer that is no longer valid can be
// looked up. The caller holds `lock_`.
COUPM_NotifyClient::Client* COUPM_NotifyClient::Find(const Client* client) {
  for (const auto& c : clients_)
    if (c.get() == client) return c.get();
  return nullptr;
}

// Both outcomes return null and leave the client list alone, so this works without an instance;
// the stored error tells them apart.
COUPM_NotifyClient::Client* COUPM_NotifyClient::Register(const char16_t*, std::uint32_t, int) {
  // The event is made first, as a client would need it, so a failure to make it keeps its own code.
  plat::ManualEvent probe;
  CouSetLastError(probe.fd() < 0 ? OU_ERROR_CREATE_OBJECT : OU_ERROR_NOT_SUPPORTED);
  return nullptr;
}

int COUPM_NotifyClient::Unregister(Client* client) {
  if (sm_pThis == nullptr) {
    CouSetLastError(OU_ERROR_UNKNOWN_CLIENT);
    return 0;
  }
  std::lock_guard guard(sm_pThis->lock_);
  auto& clients = sm_pThis->clients_;
  const auto found = std::find_if(clients.begin(), clients.end(), [client](const auto& c) { return c.get() == client; });
  if (found == clients.end()) {
    CouSetLastError(OU_ERROR_UNKNOWN_CLIENT);
    return 0;
  }
  // The list owns its clients, so this frees the client with its queued events and the caller's
  // pointer is dead afterwards.
  clients.erase(found);
  return 1;
}

// Takes one event from the queue per successful call. The outputs are written on success alone,
// and each may be null; the event is removed even then.
int COUPM_NotifyClient::GetEventInfo(Client* client, std::uint32_t* bits, std::uint32_t* printerId,
                                     std::uint32_t* jobId) {
  if (sm_pThis == nullptr) {
    CouSetLastError(OU_ERROR_UNKNOWN_CLIENT);
    return 0;
  }
  std::lock_guard guard(sm_pThis->lock_);
  Client* known = sm_pThis->Find(client);
  if (known == nullptr) {
    CouSetLastError(OU_ERROR_UNKNOWN_CLIENT);
    return 0;
  }
  if (known->queue.empty()) {
    known->event.Reset();
    CouSetLastError(OU_ERROR_NO_EVENT);
    return 0;
  }
  const Event e = known->queue.front();
  known->queue.pop_front();
  if (bits) *bits = e.bits;
  if (printerId) *printerId = e.printerId;
  if (jobId) *jobId = e.jobId;
  return 1;
}

int CouPMSetupRegistry(int flag, const char16_t* productKey) {
  constexpr std::u16string_view company = u"Software\\Torvel Systems";
  // For the W4 build a null key stands for "KelOuSvQLPW4".
  const std::u16string product(productKey != nullptr ? std::u16string_view(productKey) : OuBuild().serviceName);
  plat::RegStatus status;
  if (flag != 0) {
    plat::RegKey key;
    status = plat::RegKey::Create(plat::Hive::LocalMachine, std::u16string(company) + u"\\" + product, key);
  } else {
    plat::RegKey parent;
    // A missing company key makes the open fail, so removal then returns 0 with that status.
    status = plat::RegKey::Open(plat::Hive::LocalMachine, company, plat::KeyAccess::ReadWrite, parent);
    if (status == plat::RegStatus::Success) status = parent.DeleteTree(product);
    if (status == plat::RegStatus::Success) {
      // The company key goes only when it has neither subkeys nor values, so entries of other
      // products survive. This tidying does not touch `status`: once the product key is deleted
      // the call succeeds.
      std::uint32_t subkeys = 0, values = 0;
      if (parent.CountEntries(&subkeys, &values) == plat::RegStatus::Success && subkeys == 0 && values == 0) {
        plat::RegKey software;
        if (plat::RegKey::Open(plat::Hive::LocalMachine, u"Software", plat::KeyAccess::ReadWrite, software) ==
            plat::RegStatus::Success) {
          software.DeleteSubkey(u"Torvel Systems");
        }
      }
    }
  }
  if (status != plat::RegStatus::Success) {
    // The stored code is the settings store's own status number, not one of the OU_ERROR values.
    CouSetLastError(std::uint32_t(status));
    return 0;
  }
  return 1;
}
