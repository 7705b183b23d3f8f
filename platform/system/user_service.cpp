/*
 * Writes systemd user units and XDG autostart entries, and starts, stops and removes per-user
 * services. Start, stop, install and remove each ask HaveUserServiceManager whether systemctl is
 * to be used; without a manager the program is launched detached and later found through its pid
 * file. The service program's side is RunAsUserService, which writes that file and routes
 * termination signals to an event, and EndUserService, which deletes it. StopUserService reads the
 * same file, so the writer and the two readers must agree on its layout: process id, then start
 * time.
 */
#include "platform/system/user_service.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/message_pipe.h"
#include "platform/system/process.h"
#include "platform/system/shared_memory.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

fs::path ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over, as the XDG rules ask, and the default below the home folder
  // is used. With no home either the result is empty, which callers take as "no place to write".
  if (config && config[0] == '/') return config;
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / ".config";
}

// Quotes an argument for an Exec line of a unit or desktop file.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Backslash escapes cover the characters special inside double quotes; a percent sign is
    // doubled because Exec lines expand % codes. So 50% $x becomes "50%% \$x", quotes included.
    if (c == '"' || c == '\\' || c == '`' || c == '$') out.push_back('\\');
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  return out + "\"";
}

std::string ExecLine(const UserServiceSpec& spec) {
  std::string line = Quoted(spec.program.string());
  for (const auto& argument : spec.arguments) line += " " + Quoted(ToUtf8(argument));
  return line;
}

bool Systemctl(const std::vector<std::u16string>& arguments) {
  std::vector<std::u16string> all = {u"--user", u"--quiet"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ProcessOptions options;
  options.wait = true;
  const ProcessResult result = StartProcess("systemctl", all, options);
  return result.started && result.exitCode == 0;
}

fs::path PidFile(std::u16string_view name) { return UserRuntimeFolder() / (ToUtf8(name) + ".pid"); }

bool WriteText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The replacement's result tests true on failure, hence the negation.
  return !ReplaceFileAtomically(file, text, SaveAccess::Shared);
}

// A signal handler takes no context argument, so the event to set is reached through this global.
ManualEvent* g_stopEvent = nullptr;

void OnTerminate(int) {
  if (g_stopEvent) g_stopEvent->Set();
}

}  // namespace

bool HaveUserServiceManager() {
  // Only the real configuration folder is the manager's: a moved one (tests, other roots) is not.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path home = HomeFolder();
  // Compared as paths: with home /home/u, a variable of /tmp/t answers false without running
  // systemctl, while an unset or empty one goes on to ask the manager.
  if (home.empty() || (config && config[0] && fs::path(config) != home / ".config")) return false;
  return Systemctl({u"show-environment"});
}

fs::path UserServiceUnitFile(std::u16string_view name) {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / "systemd" / "user" / (ToUtf8(name) + ".service");
}

fs::path AutostartFile(std::u16string_view name) {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / "autostart" / (ToUtf8(name) + ".desktop");
}

bool InstallUserService(const UserServiceSpec& spec) {
  const fs::path unit = UserServiceUnitFile(spec.name);
  if (unit.empty()) return false;
  std::ostringstream text;
  text << "[Unit]\nDescription=" << ToUtf8(spec.displayName) << "\n\n[Service]\nType=simple\nExecStart="
       << ExecLine(spec) << "\nRestart=on-failure\n\n[Install]\nWantedBy=default.target\n";
  if (!WriteText(unit, text.str())) return false;
  if (HaveUserServiceManager()) {
    // The manager has to reread its unit files before enable, or it would work from what it loaded
    // earlier. Enabling links the unit to default.target but does not start it.
    Systemctl({u"daemon-reload"});
    return Systemctl({u"enable", spec.name + u".service"});
  }
  return true;
}

bool StartUserService(const UserServiceSpec& spec) {
  if (HaveUserServiceManager()) return Systemctl({u"start", spec.name + u".service"});
  ProcessOptions options;
  options.detached = true;
  return StartProcess(spec.program, spec.arguments, options).started;
}

bool StopUserService(std::u16string_view name, int waitMs) {
  // The result is not decisive: the pid record is checked next either way, since the service may
  // have been started without the manager.
  if (HaveUserServiceManager()) Systemctl({u"stop", std::u16string(name) + u".service"});
  std::ifstream in(PidFile(name));
  long pid = 0;
  long long start = 0;
  // No record, or an unreadable one, counts as nothing running.
  if (!(in >> pid >> start) || pid <= 0) return true;
  ProcessIdentity process{std::int32_t(pid), std::uint64_t(start)};
  // Only the process that wrote the record, never one that got its id since.
  if (!process.IsAlive() || ProcessIdentity::Of(pid_t(pid)).startTime != process.startTime) return true;
  ::kill(pid_t(pid), SIGTERM);
  // The wait polls every 50 ms on the steady clock, so changes of the wall clock do not stretch or
  // cut it. With waitMs 0 the signal is still sent and the state is looked at without sleeping.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (process.IsAlive() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !process.IsAlive();
}

bool RemoveUserService(std::u16string_view name) {
  // Disabled while the unit file still exists; the reload after the deletion makes the manager
  // forget it.
  if (HaveUserServiceManager()) Systemctl({u"disable", std::u16string(name) + u".service"});
  const fs::path unit = UserServiceUnitFile(name);
  std::error_code ec;
  fs::remove(unit, ec);
  if (HaveUserServiceManager()) Systemctl({u"daemon-reload"});
  return !fs::exists(unit, ec);
}

bool UserServiceInstalled(std::u16string_view name) {
  std::error_code ec;
  const fs::path unit = UserServiceUnitFile(name);
  return !unit.empty() && fs::exists(unit, ec);
}

bool SetAutostartEntry(const UserServiceSpec& spec) {
  const fs::path file = AutostartFile(spec.name);
  if (file.empty()) return false;
  std::ostringstream text;
  text << "[Desktop Entry]\nType=Application\nName=" << ToUtf8(spec.displayName) << "\nExec=" << ExecLine(spec)
       << "\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
  return WriteText(file, text.str());
}

bool RemoveAutostartEntry(std::u16string_view name) {
  const fs::path file = AutostartFile(name);
  std::error_code ec;
  fs::remove(file, ec);
  return !fs::exists(file, ec);
}

void RunAsUserService(std::u16string_view name, ManualEvent& stop) {
  // Set before the handlers are installed, so that the first signal already finds the event. The
  // event must outlive any signal that can still arrive.
  g_stopEvent = &stop;
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
  const ProcessIdentity self = ProcessIdentity::Current();
  WriteText(PidFile(name), std::to_string(self.pid) + " " + std::to_string(self.startTime) + "\n");
}

void EndUserService(std::u16string_view name) {
  std::ifstream in(PidFile(name));
  long pid = 0;
  // A record that names another process, such as a newer instance, is left in place.
  if (in >> pid && pid == ProcessIdentity::Current().pid) {
    std::error_code ec;
    fs::remove(PidFile(name), ec);
  }
}

}  // namespace plat
