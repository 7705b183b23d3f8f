#pragma once
// Services in place of the service control manager: a service is a per-user background program.
// With a systemd user manager for this user's configuration folder it is a systemd user unit;
// otherwise it is started on demand by its first client, and stopped through the process id it
// records in the runtime folder. The per-logon start entry is an XDG autostart entry.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ManualEvent;

struct UserServiceSpec {
  std::u16string name;         // unit and autostart file stem
  std::u16string displayName;  // Description / Name
  std::filesystem::path program;
  std::vector<std::u16string> arguments;
};

// True when a systemd user manager serves this user's configuration folder.
bool HaveUserServiceManager();
// Writes (or replaces) the unit file and, under systemd, enables it. False when it cannot be written.
bool InstallUserService(const UserServiceSpec& spec);
// Starts the service (systemd, else the program itself in the background); does not wait.
bool StartUserService(const UserServiceSpec& spec);
// Stops a running service and waits up to `waitMs` until it has ended; true when none runs.
bool StopUserService(std::u16string_view name, int waitMs);
// Disables and deletes the unit file; true when no unit file remains.
bool RemoveUserService(std::u16string_view name);
bool UserServiceInstalled(std::u16string_view name);
std::filesystem::path UserServiceUnitFile(std::u16string_view name);

// The XDG autostart entry run at every logon.
bool SetAutostartEntry(const UserServiceSpec& spec);
bool RemoveAutostartEntry(std::u16string_view name);
std::filesystem::path AutostartFile(std::u16string_view name);

// For the service program: records this process as the running service (in the runtime folder)
// and sets `stop` when the process is asked to end (SIGTERM, SIGINT, SIGHUP).
void RunAsUserService(std::u16string_view name, ManualEvent& stop);
// Removes the record again when the service ends.
void EndUserService(std::u16string_view name);

}  // namespace plat
