#include "process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

extern char** environ;

namespace plat {
namespace {

namespace fs = std::filesystem;

bool XdgVariableSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value == '/';
}

fs::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
  if (XdgVariableSet(variable)) return fs::path(std::getenv(variable)) / "tavik";
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / fallbackUnderHome / "tavik";
}

fs::path Made(fs::path folder) {
  if (!folder.empty()) MakePrivateFolder(folder);
  return folder;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProcessResult StartProcess(const fs::path& program, const std::vector<std::u16string>& arguments,
                           const ProcessOptions& options) {
  ProcessResult result;
  fs::path resolved = program;
  bool searchPath = false;
  if (!program.has_parent_path()) {
    std::error_code ec;
    const fs::path local = ProgramFolder() / program;
    if (fs::exists(local, ec)) resolved = local;
    else searchPath = true;
  }
  std::vector<std::string> args;
  args.push_back(program.native());
  for (const auto& a : arguments) args.push_back(ToUtf8(a));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  if (options.detached && !options.wait) {
    // Everything the children need is made before the fork: after it only async-signal-safe calls.
    std::string path = searchPath ? std::string() : resolved.native();
    if (searchPath) {
      const char* all = std::getenv("PATH");
      for (std::string_view rest = all ? all : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
          path = candidate.native();
          break;
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      }
    }
    if (path.empty() || ::access(path.c_str(), X_OK) != 0) {
      result.error = {ENOENT, std::generic_category()};
      return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
      result.error = {errno, std::generic_category()};
      return result;
    }
    if (child == 0) {
      ::setsid();
      if (::fork() != 0) ::_exit(0);
      if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) ::_exit(127);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    WaitFor(child);
    result.started = true;
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  pid_t pid = 0;
  const int error = searchPath ? ::posix_spawnp(&pid, resolved.c_str(), &actions, nullptr, argv.data(), environ)
                               : ::posix_spawn(&pid, resolved.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    result.error = {error, std::generic_category()};
    return result;
  }
  result.started = true;
  result.pid = pid;
  if (options.wait) result.exitCode = WaitFor(pid);
  else std::thread([pid] { WaitFor(pid); }).detach();
  return result;
}

bool OpenWithDesktop(std::u16string_view fileOrAddress) {
  const char* handler = std::getenv("TAVIK_OPEN_COMMAND");
  return StartProcess(handler && *handler ? handler : "xdg-open", {std::u16string(fileOrAddress)}).started;
}

void OpenWithDesktop(std::u16string_view fileOrAddress, std::function<void(int status)> refused) {
  const char* handler = std::getenv("TAVIK_OPEN_COMMAND");
  const std::string program = handler && *handler ? handler : "xdg-open";
  std::thread([program, target = std::u16string(fileOrAddress), refused = std::move(refused)] {
    ProcessOptions options;
    options.wait = true;
    const ProcessResult r = StartProcess(program, {target}, options);
    if (!r.started) refused(-1);
    else if (r.exitCode != 0) refused(r.exitCode);
  }).detach();
}

namespace {

// Calls `use` with the password database's entry of `uid`; false when there is none.
template <typename Use>
bool WithPasswordEntry(uid_t uid, Use use) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  use(*found);
  return true;
}

}  // namespace

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  // Services and some session starts run without HOME; the password database still knows it.
  fs::path home;
  WithPasswordEntry(::getuid(), [&](const passwd& entry) {
    if (entry.pw_dir && entry.pw_dir[0] == '/') home = entry.pw_dir;
  });
  return home;
}

std::string ComputerName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string UserName() {
  std::string name;
  WithPasswordEntry(::geteuid(), [&](const passwd& entry) {
    if (entry.pw_name) name = entry.pw_name;
  });
  return name;
}

fs::path UserRuntimeFolder() {
  std::vector<fs::path> bases;
  fs::path session;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') bases.emplace_back(session = run);
  if (const fs::path home = HomeFolder(); !home.empty()) bases.push_back(home / ".cache");
  // Every named lock and block asks for the folder: the one found last time is taken again after
  // one look that it is still our own closed folder (not a link) in the first place to look.
  static std::mutex lock;
  static auto* found = new std::pair<std::vector<fs::path>, fs::path>;
  {
    std::lock_guard held(lock);
    struct stat st {};
    if (!bases.empty() && found->first == bases && found->second == bases.front() / "tavik" && ::lstat(found->second.c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0) {
      return found->second;
    }
  }
  for (const auto& base : bases) {
    // The session's runtime folder is made by the login and removed with the session: one that
    // is gone is passed over, never made again (a program still running after it, or after a
    // test's folder was removed, would bring it back for nobody to remove).
    std::error_code ec;
    if (base != session) fs::create_directories(base, ec);
    const fs::path folder = base / "tavik";
    const bool made = ::mkdir(folder.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) continue;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::getuid();
    // A root run changes the mode only of the folder it has just made; one it found open is
    // passed over.
    const bool mayClose = made || ::geteuid() != 0;
    const bool closed = ours && ((st.st_mode & 077) == 0 || (mayClose && ::fchmod(fd, 0700) == 0));
    ::close(fd);
    if (closed) {
      std::lock_guard held(lock);
      *found = {bases, folder};
      return folder;
    }
  }
  errno = ENOENT;
  return {};
}

std::u16string MissingHomeMessage() {
  if ((XdgVariableSet("XDG_CONFIG_HOME") && XdgVariableSet("XDG_DATA_HOME")) || !HomeFolder().empty()) return {};
  return u"Cannot start: this user has no home folder (HOME is not set and the password database has no "
         u"entry for the user), so there is no place for settings and user data.";
}

bool CreatePrivateFolders(const fs::path& folder) {
  // Each level is held by its descriptor from the one above it on, so that what a root run hands
  // to the folder's owner is the folder it has just made, never what another hand put at the name.
  // A level that was there already is taken as it is, a link to a folder elsewhere included.
  // Levels above are held only as paths (O_PATH): a user may pass through a folder it cannot read.
  int at = ::open(folder.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) return false;
  for (const fs::path& part : folder.relative_path()) {
    if (part.empty() || part == ".") continue;
    const bool made = ::mkdirat(at, part.c_str(), 0700) == 0;
    const int level = made || errno == EEXIST
                          ? ::openat(at, part.c_str(), O_DIRECTORY | O_CLOEXEC | (made ? O_RDONLY | O_NOFOLLOW : O_PATH))
                          : -1;
    const int error = errno;
    if (level >= 0 && made) GiveToFolderOwner(level, at);
    ::close(at);
    at = level;
    if (at < 0) {
      errno = error;
      return false;
    }
  }
  ::close(at);
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

bool MakePrivateFolder(const fs::path& folder) {
  if (!CreatePrivateFolders(folder)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;  // a link to a folder elsewhere is the user's choice, left as it is
  struct stat st {};
  // A root run changes nothing of a folder it found.
  if (::geteuid() != 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
    ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
  return true;
}

fs::path UserDataFolder() { return Made(XdgFolder("XDG_DATA_HOME", ".local/share")); }

fs::path UserConfigFolder() { return Made(XdgFolder("XDG_CONFIG_HOME", ".config")); }

fs::path UserStateFolder() { return Made(XdgFolder("XDG_STATE_HOME", ".local/state")); }

fs::path DocumentsFolder() {
  const fs::path home = HomeFolder();
  std::string named;
  if (const char* value = std::getenv("XDG_DOCUMENTS_DIR"); value && *value) {
    named = value;
  } else {
    // The desktop's user-dirs.dirs: lines XDG_DOCUMENTS_DIR="$HOME/Documents" (or an absolute path).
    const fs::path config = XdgVariableSet("XDG_CONFIG_HOME") ? fs::path(std::getenv("XDG_CONFIG_HOME"))
                            : home.empty()                    ? fs::path()
                                                              : home / ".config";
    std::ifstream dirs(config / "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(dirs, line);) {
      if (line.compare(0, key.size(), key) != 0) continue;
      named = line.substr(key.size());
      if (named.size() >= 2 && named.front() == '"' && named.back() == '"') named = named.substr(1, named.size() - 2);
    }
  }
  if (named.compare(0, 6, "$HOME/") == 0 && !home.empty()) named = (home / named.substr(6)).string();
  std::error_code ec;
  if (!named.empty() && named.front() == '/' && fs::is_directory(named, ec)) return named;
  return home;
}

bool MayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool IsOwnEntry(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && st.st_uid == ::geteuid() &&
         MayWrite(path);
}

fs::path WritableFolder(const fs::path& preferred) { return MayWrite(preferred) ? preferred : UserDataFolder(); }

fs::path WritableFileIn(const fs::path& preferred, const fs::path& name) {
  const fs::path file = preferred / name;
  struct stat st {};
  const bool free = ::lstat(file.c_str(), &st) != 0 && errno == ENOENT;
  return MayWrite(preferred) && (free || IsOwnEntry(file)) ? file : UserDataFolder() / name;
}

fs::path WritableProgramFolder() { return WritableFolder(ProgramFolder()); }

namespace {

// How long a start waits for another start's copy of a library before it goes on without one:
// a copy of a library takes moments, a start that waits longer has one that stopped beside it.
constexpr std::chrono::seconds kCopyWait{5};

// Copies what folder `from` holds into the folder `to` (made already), `relative` being where
// `from` lies in the library. What cannot be read (a file or folder this user may not read, a
// pipe, a device, a link to a folder) is left out and named in `leftOut`; false, with why in
// `failure`, only when the copy cannot be written.
bool CopyEntries(const fs::path& from, const fs::path& to, const fs::path& relative, std::vector<fs::path>& leftOut,
                 std::error_code& failure) {
  std::error_code ec;
  fs::directory_iterator it(from, ec);
  if (ec) {
    leftOut.push_back(relative.empty() ? fs::path(".") : relative);
    return true;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path name = it->path().filename(), source = it->path(), target = to / name;
    std::error_code step;
    const fs::file_status link = it->symlink_status(step);
    if (fs::is_directory(link)) {
      if (!fs::create_directory(target, failure) && !failure) failure = std::make_error_code(std::errc::file_exists);
      if (failure) return false;
      fs::permissions(target, fs::perms::owner_all, step);
      if (!CopyEntries(source, target, relative / name, leftOut, failure)) return false;
      continue;
    }
    const RegularFile file(source, kNoSizeLimit);
    if (!file.IsOpen()) {
      leftOut.push_back(relative / name);
      continue;
    }
    // The file that was checked is the one copied, whatever is put at its name meanwhile.
    if ((failure = file.CopyTo(target))) return false;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, step);
  }
  if (ec) leftOut.push_back(relative.empty() ? fs::path(".") : relative);
  return true;
}

// The user's own copy of what a folder of the installation holds: folders 0700, files 0600. Each
// folder is made the user's before anything goes into it: a copy of a read-only installation's
// folder keeps its modes, and the user could not fill it. Made aside under a name of its own and
// moved into place only when whole, so that a copy cut short is made again the next time rather
// than taken for the shipped one. What cannot be read is left out (and named); only a copy that
// cannot be written is no copy.
bool CopyAsOwn(const fs::path& from, const fs::path& to, std::vector<fs::path>& leftOut, std::error_code& failure) {
  std::error_code ec;
  const fs::path data = to.parent_path();
  std::string pattern = (data / ("." + to.filename().string() + ".copying-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    failure = {errno, std::generic_category()};
    return false;
  }
  const fs::path aside = pattern;
  bool whole = CopyEntries(from, aside, {}, leftOut, failure);
  if (whole) {
    fs::rename(aside, to, failure);
    whole = !failure;
  }
  if (!whole) fs::remove_all(aside, ec);
  return whole;
}

// The note of the files a copy left out: up to ten of them by name, then how many more.
std::string LeftOutNote(const fs::path& folder, const fs::path& own, const std::vector<fs::path>& leftOut) {
  std::string note = "Some of " + folder.string() + " could not be read and was left out of your copy in " +
                     own.string() + ":";
  for (std::size_t i = 0; i < leftOut.size() && i < 10; ++i) note += "\n" + leftOut[i].string();
  if (leftOut.size() > 10) note += "\nand " + std::to_string(leftOut.size() - 10) + " more";
  return note;
}

// What a start that uses the installed folder says: why it has no own copy.
std::string InstalledFolderNote(const fs::path& folder, const std::string& why) {
  return why + "\nThis run uses " + folder.string() + " as installed: what you change there cannot be saved.";
}

bool IsEmptyFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec) && !ec;
}

// Removes what copies of `to` cut short (a start killed half way) left in its folder.
void RemoveAbandonedCopies(const fs::path& to) {
  std::error_code ec;
  const std::string prefix = "." + to.filename().string() + ".copying-";
  for (auto it = fs::directory_iterator(to.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code gone;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && IsOwnEntry(it->path())) fs::remove_all(it->path(), gone);
  }
}

}  // namespace

fs::path WritableSubfolder(const fs::path& folder, std::string* note) {
  std::error_code ec;
  if (!folder.empty() && (fs::is_directory(folder, ec) || fs::create_directories(folder, ec)) && MayWrite(folder)) return folder;
  const fs::path data = UserDataFolder();
  if (data.empty()) return folder;
  const fs::path own = data / (folder.has_filename() ? folder.filename() : folder.parent_path().filename());
  if (own == data) return folder;
  // An own folder left empty (an older version made it so when its copy failed) while the
  // installation ships a library is made again.
  const auto taken = [&] {
    return fs::exists(own, ec) && !(IsEmptyFolder(own) && fs::is_directory(folder, ec) && !IsEmptyFolder(folder));
  };
  if (taken()) return own;
  // Starts at once copy one at a time: the first makes the copy, the others then find it.
  const fs::path lockFile = LockFileBeside(own);
  const BoundedLock lock(lockFile, kCopyWait);
  if (!lock.locked()) {
    if (note != nullptr) {
      *note = InstalledFolderNote(
          folder, lock.error() == std::errc::device_or_resource_busy
                      ? "Another start has been making your copy of " + folder.string() + " in " + own.string() +
                            " for " + std::to_string(kCopyWait.count()) + " seconds without finishing (it holds " +
                            lockFile.string() + ")."
                      : "Your copy of " + folder.string() + " cannot be made: " + lockFile.string() + ": " +
                            lock.error().message());
    }
    return folder;
  }
  if (taken()) return own;
  if (IsEmptyFolder(own)) fs::remove(own, ec);
  RemoveAbandonedCopies(own);
  // Made now: it starts with what the installation ships in the folder it stands in for.
  if (fs::is_directory(folder, ec)) {
    std::vector<fs::path> leftOut;
    std::error_code failure;
    if (!CopyAsOwn(folder, own, leftOut, failure)) {
      if (note != nullptr)
        *note = InstalledFolderNote(folder, "Your copy of " + folder.string() + " cannot be made in " + own.string() +
                                                ": " + failure.message() + ".");
      return folder;
    }
    if (!leftOut.empty() && note != nullptr) *note = LeftOutNote(folder, own, leftOut);
    return own;
  }
  if (!CreatePrivateFolders(own)) return folder;
  return own;
}

std::string KernelRelease() {
  utsname system{};
  return ::uname(&system) == 0 ? std::string(system.release) : std::string();
}

}  // namespace plat
