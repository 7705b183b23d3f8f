#pragma once
// A temporary folder per test and helpers for tests that run work in child processes.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace plat::testing {

// A fresh folder removed at the end of the test; the settings store is moved into it. Processes
// the test program started that still work in it (their environment names it) are ended first;
// no other process is touched, whatever its environment names.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::string oldSettingsDir_;
  bool hadSettingsDir_ = false;
};

// An environment variable as it was when this was made, put back (or unset again) when it goes:
// a test that moves a variable to its own folder leaves the next one what the run had (a runtime
// folder unset would have the toolkit make one in the temporary folder). Made with a value, it
// sets the variable to it for its life (nullptr: unsets it).
class SavedVariable {
 public:
  explicit SavedVariable(const char* name);
  SavedVariable(const char* name, const char* value);
  ~SavedVariable();
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_, value_;
  bool set_ = false;
};

// Every process this program starts while one of these lives holds the writing end of a pipe
// (an open file is inherited through fork and exec): once this end is closed, the other end reads
// its end when the last of them has ended. A test that something was started at most so often
// counts once they are all gone, instead of guessing how long they take.
class ProcessesStartedMeanwhile {
 public:
  ProcessesStartedMeanwhile();
  ~ProcessesStartedMeanwhile();
  ProcessesStartedMeanwhile(const ProcessesStartedMeanwhile&) = delete;
  ProcessesStartedMeanwhile& operator=(const ProcessesStartedMeanwhile&) = delete;

  // Waits until the threads this process started since this was made, and that run now, have
  // ended: a detached thread that starts a program and waits for it (the desktop's opener) may
  // start it after the step under test returned. False when one still runs after `bound`.
  bool WaitForThreadsStartedMeanwhile(std::chrono::milliseconds bound = std::chrono::seconds(60)) const;
  // Stops handing the pipe on and waits until every process started meanwhile has ended; false
  // when one still runs after `bound` (that only ends a hang).
  bool WaitUntilAllEnded(std::chrono::milliseconds bound = std::chrono::seconds(60));

 private:
  int read_ = -1, write_ = -1;
  std::vector<int> threads_;
};

// Runs `body` in a forked child that exits with its result (0 success). Returns the pid.
pid_t RunInChild(const std::function<int()>& body);
// Waits for the child; its exit code, or 128 + signal when a signal ended it.
int WaitForChild(pid_t pid);
// The same, waiting `limit` at most: nullopt when the child was still running then (it is killed),
// so that a test of a hang fails with a message rather than at the test run's time-out.
std::optional<int> WaitForChildWithin(pid_t pid, std::chrono::milliseconds limit);
// Runs `body` as a user who is not root: in this process when this user is not root, else in a
// child as user nobody, with `folder` and all in it given to nobody for the while. Its result (0
// success).
int AsOrdinaryUser(const std::filesystem::path& folder, const std::function<int()>& body);
// Sends this process's standard error into `file` (a child's, for a test to read what it told).
void StandardErrorTo(const std::filesystem::path& file);

// Writers killed at random moments: `trials` times, `writer` runs in a child until it is killed,
// once `saving()` says that a save is under way (waited for up to ten seconds): soon after in
// even trials (most often in the middle of a save), after several saves in odd ones. After each
// kill `look` is given the trial's number and the child's exit code (128 + SIGKILL when the kill
// ended it; a writer that ended on its own is not waited for) and checks what the kill left; the
// trials stop when it returns false. Returns how many kills came while a save was under way.
int KillWritersAtRandom(int trials, const std::function<int()>& writer, const std::function<bool()>& saving,
                        const std::function<bool(int trial, int exitCode)>& look);
// True while a save into `folder` is under way: the temporary file of a save (AtomicSave) is
// there. False for a folder that is not there.
bool SaveUnderWay(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace plat::testing
