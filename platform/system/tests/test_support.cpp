/*
 * Gives tests private folders, restorable environment variables, forked child bodies with bounded
 * waits, and small file helpers. A temporary folder redirects the settings folder through the
 * environment, and on destruction uses the mark left in that same environment to find and end the
 * processes still working inside it. Environment variables are state of the whole process, so
 * nested changes have to be undone in reverse order, which scoped objects do by themselves. Child
 * results travel as exit codes: a body's return value comes back through the waiting functions,
 * and death by a signal becomes 128 plus its number.
 */
#include "test_support.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/settings_store.h"
#include "platform/system/shared_memory.h"

namespace plat::testing {

namespace {

// Every process a test program starts carries this in its environment, with the identity of
// each test program above it: what the program did not start (another user's processes, another
// run's) never has its own.
constexpr const char* kStartedByVariable = "TAVIK_TEST_STARTED_BY";

// The start time tells this program from an earlier one that had the same id: id 340 with start
// time 9 gives "340-9".
std::string OwnStarterMark() {
  const ProcessIdentity self = ProcessIdentity::Current();
  return std::to_string(self.pid) + "-" + std::to_string(self.startTime);
}

// Puts this program's mark into the environment its children inherit, once.
void MarkWhatThisProgramStarts() {
  static const bool marked = [] {
    const char* above = std::getenv(kStartedByVariable);
    // Marks from programs further up stay in front, separated by spaces, so "120-5" becomes "120-5
    // 340-9" and a process at any depth can be matched by each program above it.
    const std::string marks = (above && *above ? std::string(above) + " " : std::string()) + OwnStarterMark();
    return ::setenv(kStartedByVariable, marks.c_str(), 1) == 0;
  }();
  (void)marked;
}

}  // namespace

TempFolder::TempFolder() {
  // Comes before the test can start anything: /proc shows the environment a program was executed
  // with, so a mark set later would not appear there.
  MarkWhatThisProgramStarts();
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a modifiable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "tavik-system-test-XXXXXX").string();
  path_ = ::mkdtemp(pattern.data());
  if (const char* old = std::getenv("TAVIK_SETTINGS_DIR")) {
    hadSettingsDir_ = true;
    oldSettingsDir_ = old;
  }
  ::setenv("TAVIK_SETTINGS_DIR", path_.c_str(), 1);
  ResetSettingsCache();
}

namespace {

// The processes this program started (its mark is in their environment), besides itself, whose
// environment names `folder` or a place in it: a service a test started on demand there (it lives
// on for a while after its last client) and what it started in turn. They were started once the
// test had moved its folders there.
std::vector<ProcessIdentity> ProcessesWorkingIn(const std::string& folder) {
  const std::string mark = OwnStarterMark();
  std::vector<ProcessIdentity> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are processes; others, such as "self", would make stol throw.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::stol(name));
    if (pid == ::getpid()) continue;
    // Entries are separated by NUL bytes. A file that cannot be read yields no variables, so both
    // flags stay false and the process is left out.
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    bool ours = false, working = false;
    for (std::string variable; std::getline(in, variable, '\0');) {
      const std::size_t equals = variable.find('=');
      if (equals == std::string::npos) continue;
      const std::string_view key = std::string_view(variable).substr(0, equals);
      const std::string_view value = std::string_view(variable).substr(equals + 1);
      if (key == kStartedByVariable) {
        std::istringstream marks{std::string(value)};
        for (std::string m; marks >> m;) ours = ours || m == mark;
      }
      // The character after the prefix must be a slash: for /tmp/a, the value /tmp/a/run counts
      // and /tmp/ab does not.
      if (value == folder || (value.starts_with(folder) && value.size() > folder.size() && value[folder.size()] == '/'))
        working = true;
    }
    if (ours && working) found.push_back(ProcessIdentity::Of(pid));
  }
  return found;
}

bool AnyAlive(const std::vector<ProcessIdentity>& processes) {
  for (const ProcessIdentity& p : processes)
    if (p.IsAlive()) return true;
  return false;
}

}  // namespace

TempFolder::~TempFolder() {
  if (hadSettingsDir_) ::setenv("TAVIK_SETTINGS_DIR", oldSettingsDir_.c_str(), 1);
  else ::unsetenv("TAVIK_SETTINGS_DIR");
  ResetSettingsCache();
  // A process still at work in the folder would write into it after it is removed (a service
  // ending makes its runtime folder again to take its record out): each is ended first, and the
  // folder goes once they are gone.
  const std::vector<ProcessIdentity> working = ProcessesWorkingIn(path_.string());
  // Identities are checked rather than bare ids, so an id taken over by a new process since the
  // scan is not signalled.
  for (const ProcessIdentity& p : working)
    if (p.IsAlive()) ::kill(p.pid, SIGTERM);
  // One deadline covers all the processes, and the wait ends as soon as none is alive. What
  // outlasts SIGTERM for 60 seconds gets SIGKILL and up to 10 seconds more.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (AnyAlive(working) && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const ProcessIdentity& p : working)
    if (p.IsAlive()) ::kill(p.pid, SIGKILL);
  const auto killed = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (AnyAlive(working) && std::chrono::steady_clock::now() < killed)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

SavedVariable::SavedVariable(const char* name) : name_(name) {
  // A variable set to an empty value is kept apart from an unset one, so that the destructor
  // restores the right one of the two.
  if (const char* value = std::getenv(name)) {
    set_ = true;
    value_ = value;
  }
}

// The delegated constructor records the old value before the body changes it. A null value unsets
// the variable for the object's lifetime.
SavedVariable::SavedVariable(const char* name, const char* value) : SavedVariable(name) {
  if (value) ::setenv(name, value, 1);
  else ::unsetenv(name);
}

SavedVariable::~SavedVariable() {
  if (set_) ::setenv(name_.c_str(), value_.c_str(), 1);
  else ::unsetenv(name_.c_str());
}

namespace {

std::vector<int> ThreadsOfThisProcess() {
  std::vector<int> ids;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec))
    ids.push_back(std::stoi(entry.path().filename().string()));
  // Sorted because set_difference, which later compares two such lists, requires it.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

ProcessesStartedMeanwhile::ProcessesStartedMeanwhile() : threads_(ThreadsOfThisProcess()) {
  int ends[2];
  // Both ends start as close-on-exec; the flag is then cleared on the write end alone, so executed
  // programs hold that end open for as long as they live.
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  read_ = ends[0];
  write_ = ends[1];
  ::fcntl(write_, F_SETFD, 0);  // the one end every child takes along
}

ProcessesStartedMeanwhile::~ProcessesStartedMeanwhile() {
  if (write_ >= 0) ::close(write_);
  if (read_ >= 0) ::close(read_);
}

bool ProcessesStartedMeanwhile::WaitForThreadsStartedMeanwhile(std::chrono::milliseconds bound) const {
  std::vector<int> started;
  const std::vector<int> now = ThreadsOfThisProcess();
  // Leaves the ids that were not there at construction: 100 101 before and 100 101 105 now gives
  // 105. Threads that start after this snapshot are not waited for.
  std::set_difference(now.begin(), now.end(), threads_.begin(), threads_.end(), std::back_inserter(started));
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (const int id : started) {
    const std::filesystem::path task = "/proc/self/task/" + std::to_string(id);
    std::error_code ec;
    while (std::filesystem::exists(task, ec)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return true;
}

// The pipe reports end of file once every copy of its write end is closed, which is how the end of
// all inheriting processes is noticed, grandchildren included. This program's own copy must go
// first, or the end of file could never come. Processes started after this call no longer inherit
// it.
bool ProcessesStartedMeanwhile::WaitUntilAllEnded(std::chrono::milliseconds bound) {
  if (read_ < 0) return false;
  if (write_ >= 0) ::close(write_);
  write_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // Recomputed on each round, so interrupted polls and stray bytes do not extend the bound.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{read_, POLLIN, 0};
    const int n = ::poll(&p, 1, int(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char c;
    const ssize_t got = ::read(read_, &c, 1);
    if (got == 0) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

pid_t RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int result = 1;
    // An exception must not leave this block: it would unwind into the child's copy of the test
    // program. It becomes exit code 99 instead.
    try {
      result = body();
    } catch (...) {
      result = 99;
    }
    ::_exit(result);  // no atexit handlers of the test program in the child
  }
  return pid;
}

// Without root the body runs directly in this process; with root it runs in a child, so the
// dropped rights do not affect the caller and changes the body makes to variables are not seen
// here.
int AsOrdinaryUser(const std::filesystem::path& folder, const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const auto giveAll = [&](uid_t user, gid_t group) {
    std::error_code ec;
    (void)::lchown(folder.c_str(), user, group);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
      (void)::lchown(entry.path().c_str(), user, group);
  };
  giveAll(65534, 65534);
  const int result = WaitForChild(RunInChild([&] {
    // The user id goes last, since giving it up takes away the right to change the groups.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
      return 90;
    return body();
  }));
  // Takes back the whole tree, including what the body created as the other user.
  giveAll(::getuid(), ::getgid());
  return result;
}

int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL, signal 9, yields 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int KillWritersAtRandom(int trials, const std::function<int()>& writer, const std::function<bool()>& saving,
                        const std::function<bool(int trial, int exitCode)>& look) {
  std::mt19937 random(std::random_device{}());
  int killedWhileSaving = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const pid_t child = RunInChild(writer);
    // A writer that ended on its own (its work done, or failed) is not waited for.
    int status = 0;
    // A successful call here reaps the child and leaves its result in status, so it must not be
    // waited for a second time; the exit code below is chosen by that.
    const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
    bool gone = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!saving() && !(gone = ended()) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (!gone) {
      // Even trials strike within 2 ms of the save being seen, odd ones 5 to 30 ms after it, so
      // that both early and late moments are hit.
      const int wait = trial % 2 == 0 ? std::uniform_int_distribution<int>(0, 2000)(random)
                                      : std::uniform_int_distribution<int>(5000, 30000)(random);
      std::this_thread::sleep_for(std::chrono::microseconds(wait));
      killedWhileSaving += saving();
      ::kill(child, SIGKILL);
    }
    const int exitCode = !gone                ? WaitForChild(child)
                         : WIFEXITED(status)  ? WEXITSTATUS(status)
                                              : 128 + WTERMSIG(status);
    if (!look(trial, exitCode)) break;
  }
  return killedWhileSaving;
}

bool SaveUnderWay(const std::filesystem::path& folder) {
  std::error_code ec;
  // Iterating with an error code keeps a folder that is missing or changing from throwing; an
  // error ends the search with false.
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().filename().native().find(".tmp-") != std::string::npos) return true;
  return false;
}

std::optional<int> WaitForChildWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    // Checked before the deadline, so a child that has already ended is reported even with a limit
    // of zero. An empty result means it was killed for overrunning, and -1 that waitpid failed.
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      WaitForChild(pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void StandardErrorTo(const std::filesystem::path& file) {
  // The descriptor closes on exec, but the copy dup2 makes at 2 does not carry that flag, so
  // programs executed later write to the file too.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::dup2(fd, 2);
  ::close(fd);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  // Old contents are dropped, and the stream's destructor flushes and closes the file before the
  // function returns.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace plat::testing
