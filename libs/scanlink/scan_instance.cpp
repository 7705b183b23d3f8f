/*
 * Finds a running instance by the name of its socket file and passes it a one-word request over
 * that socket. The first instance claims the lock and then listens; a later one fails to claim,
 * looks through the runtime folder and asks the process it finds. Both sides build the path with
 * the same function, so the file name is the only record of the process id.
 */
#include "libs/scanlink/scan_instance.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/system/process.h"

namespace {

constexpr std::string_view kRestoreRequest = "restore";
constexpr std::string_view kSocketPrefix = "tavikscan-", kSocketSuffix = ".sock";

}  // namespace

// Empty when there is no runtime folder; process 4711 gives "tavikscan-4711.sock".
std::filesystem::path ScanSocketPath(int processId) {
  const std::filesystem::path folder = plat::UserRuntimeFolder();
  if (folder.empty()) return {};
  return folder / (std::string(kSocketPrefix) + std::to_string(processId) + std::string(kSocketSuffix));
}

int FindRunningScanProgram() {
  const std::filesystem::path folder = plat::UserRuntimeFolder();
  if (folder.empty()) return 0;
  // With the error code, a folder that cannot be opened yields no entries, and the result is 0.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kSocketPrefix) || !name.ends_with(kSocketSuffix)) continue;
    // Parsing stops at the dot; "tavikscan-.sock" gives 0 and is skipped, as is a socket file left
    // by a program that has ended.
    const int pid = std::atoi(name.c_str() + kSocketPrefix.size());
    if (pid > 0 && plat::ProcessIdentity::Of(pid).IsAlive()) return pid;
  }
  return 0;
}

bool AskScanProgramForward(int processId) {
  if (processId <= 0) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(kRestoreRequest.data());
  const auto answer = plat::SendLocalMessage(ScanSocketPath(processId), {bytes, kRestoreRequest.size()});
  return answer && !answer->empty() && (*answer)[0] == 1;
}

ScanInstance::ScanInstance(std::u16string_view lockName) : m_lock(lockName) {}

ScanInstance::~ScanInstance() { Close(); }

bool ScanInstance::Claim() {
  m_owned = m_lock.try_lock();
  return m_owned;
}

bool ScanInstance::Listen(std::function<void()> restore) {
  const std::filesystem::path path = ScanSocketPath(plat::ProcessIdentity::Current().pid);
  if (path.empty()) return false;
  return m_server.Listen(path, kRestoreRequest.size(), [restore = std::move(restore)](std::span<const std::uint8_t> message) {
    const std::string_view text(reinterpret_cast<const char*>(message.data()), message.size());
    if (text != kRestoreRequest) return std::vector<std::uint8_t>{0};
    // Runs before the reply, so an answer of 1 means the callback has returned.
    restore();
    return std::vector<std::uint8_t>{1};
  });
}

void ScanInstance::Close() {
  // The socket goes before the lock, so the next instance to claim does not find this one still
  // listening. An instance that never claimed leaves the lock alone.
  m_server.Close();
  if (m_owned) m_lock.unlock();
  m_owned = false;
}
