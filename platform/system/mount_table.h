#pragma once
// The mounted volumes of the system (in place of the list of logical drives), and moving files
// and folders to the user's trash (in place of the shell's recycle bin).

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace plat {

// The mount points of a mount table in its order, each once; empty when it cannot be read.
std::vector<std::filesystem::path> MountPoints(const std::filesystem::path& table = "/proc/self/mounts");

// The entries of a mount table in its order: device, mount point and file system type.
struct MountEntry {
  std::string device;
  std::filesystem::path point;
  std::string type;
};
std::vector<MountEntry> MountEntries(const std::filesystem::path& table = "/proc/self/mounts");

// Moves a file or a folder with its contents into the user's trash ($XDG_DATA_HOME/Trash, as the
// desktop's file managers keep it), from where the user can restore it. Only within the file
// system of the trash; false with the cause otherwise.
bool MoveToTrash(const std::filesystem::path& path, std::error_code& error);

}  // namespace plat
