#pragma once
// Starting other programs, opening files and addresses with the desktop's handler, and the
// folders a program writes into.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace plat {

struct ProcessOptions {
  bool wait = false;                      // wait for the program to end and report its exit code
  std::filesystem::path workingFolder;    // empty: this process's current folder
  // The program runs on its own in a session of its own (a service): nothing of this process
  // waits for it or reaps it, so it may outlive the library that started it. Not with `wait`.
  bool detached = false;
};

struct ProcessResult {
  bool started = false;
  pid_t pid = 0;
  int exitCode = -1;  // when waited for: the exit code, or 128 + the signal that ended it
  std::error_code error;
};

// Starts `program` with `arguments` as its argument vector; nothing passes through a shell. A
// program given without a folder is looked for in the program folder, then along PATH. A program
// not waited for is reaped in the background when it ends.
ProcessResult StartProcess(const std::filesystem::path& program, const std::vector<std::u16string>& arguments,
                           const ProcessOptions& options = {});

// Opens a file or an address with the desktop's handler (xdg-open, or the program named by
// TAVIK_OPEN_COMMAND); does not wait. False when the handler could not be started.
bool OpenWithDesktop(std::u16string_view fileOrAddress);
// The same, with the handler waited for on a thread of its own (a handler may stay until its
// window closes): `refused` hears there -1 when it could not start, or the status it ended with
// when that is not 0 (xdg-open: 2 no such file, 3 no program opens it, 4 the program failed).
void OpenWithDesktop(std::u16string_view fileOrAddress, std::function<void(int status)> refused);

// The user's home folder: $HOME when it is an absolute path, else the folder the password
// database gives this user; empty when neither has one (settings and data then have no place:
// never the shared temporary folder).
std::filesystem::path HomeFolder();
// This computer's host name as the system gives it; empty when it cannot be had.
std::string ComputerName();
// The login name of the user the process runs as (its effective user), from the password
// database; empty when the database has no entry for it.
std::string UserName();
// The user's private folder for lock files, shared blocks and sockets: "tavik" in
// $XDG_RUNTIME_DIR (when that folder is there: it is never made), else in ~/.cache. It is a real folder owned by the user and closed to everybody
// else (our own one left open is closed again, but by a root run only when it has just made it:
// root passes over one it found open), so no other user can make, take or replace what
// lies in it; one another user made under that name is passed over. Empty (errno set) when there
// is none.
std::filesystem::path UserRuntimeFolder();
// The message a program shows when it refuses to start for want of a home folder; empty when the
// user has one (or both XDG folders are set).
std::u16string MissingHomeMessage();

// Makes the folder and each missing parent, every level made here 0700 so that what the user's
// programs keep there is not open to other users; folders already there keep their mode. A root
// run gives each level it makes in a folder of another user's to that user (GiveToFolderOwner),
// holding it by its descriptor from its making on.
// True when it is a folder afterwards.
bool CreatePrivateFolders(const std::filesystem::path& folder);
// The same for a folder of this system's own: when it is there already, owned by the user and open
// to others (an earlier version made it 0755), it is closed to 0700 (by a run that is not root's).
bool MakePrivateFolder(const std::filesystem::path& folder);

// $XDG_DATA_HOME/tavik (~/.local/share/tavik) and $XDG_CONFIG_HOME/tavik (~/.config/tavik), made
// private (MakePrivateFolder) when missing; empty without a home folder.
std::filesystem::path UserDataFolder();
std::filesystem::path UserConfigFolder();
// $XDG_STATE_HOME/tavik (~/.local/state/tavik): what a program keeps of its own runs (logs),
// made private when missing; empty without a home folder.
std::filesystem::path UserStateFolder();
// The user's documents folder: XDG_DOCUMENTS_DIR of the environment or of the user's
// user-dirs.dirs when it names an existing folder, else the home folder; empty without one.
std::filesystem::path DocumentsFolder();

// True when this user may write the file or folder (it exists and the permissions allow it).
bool MayWrite(const std::filesystem::path& path);
// True when what is named there is this user's own file or folder and they may write it; a link
// at the name is not (another user may have planted it in a folder they share).
bool IsOwnEntry(const std::filesystem::path& path);

// Where files that belong in a folder of the installation are written at run time: that folder
// when this user may write it, else the user's data folder.
std::filesystem::path WritableFolder(const std::filesystem::path& preferred);
// Where a file `name` that belongs in a folder of the installation is kept at run time: in
// `preferred` when this user may write that folder and nothing is at the name there or what is
// there is their own (IsOwnEntry); else in the user's data folder. So in a folder that users share (0777,
// 1777) each user keeps a file of their own, and a link planted at the name is never taken.
std::filesystem::path WritableFileIn(const std::filesystem::path& preferred, const std::filesystem::path& name);
std::filesystem::path WritableProgramFolder();
// A folder that files are written into at run time (a symbol library): `folder`, made with its
// parents when missing, when this user may write it; else the folder of the same name in the
// user's data folder, made when missing and then given the user's own copy of what `folder`
// holds (the library the installation ships there); `folder` itself when neither can be had.
// Starts at once make one copy between them (under a lock beside it, waited for a few seconds),
// and there is no own folder until the copy is made: one that is cut short, or left empty by an
// older version, is made again at the next start. What of `folder` cannot be read is left out of
// the copy. `note`, when given, gets what the user is to be told, once: the entries left out, or
// why this run uses `folder` itself (the copy cannot be written, another start holds the lock);
// it stays untouched otherwise.
std::filesystem::path WritableSubfolder(const std::filesystem::path& folder, std::string* note = nullptr);

// The running kernel's release ("6.1.0-18-amd64"), or empty when the system does not say.
std::string KernelRelease();

}  // namespace plat
