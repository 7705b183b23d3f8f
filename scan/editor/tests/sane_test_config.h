#pragma once
// SANE reads a configuration of the tests' own that enables only its `test` backend, which needs
// no scanner. SANE keeps the configuration folder it first saw for the whole process, so every
// test of a process uses one folder, made once and removed at exit.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace scan {

inline void UseSaneTestBackend() {
  // Removed with the object at exit (a handler registered while the name was being made ran
  // after the name was gone, and removed nothing).
  struct Folder {
    std::string path;
    ~Folder() { std::filesystem::remove_all(path); }
  };
  static const Folder folder = [] {
    char pattern[] = "/tmp/tavik_sane_XXXXXX";
    std::string made = mkdtemp(pattern);
    std::ofstream(std::filesystem::path(made) / "dll.conf") << "test\n";
    return Folder{made};
  }();
  setenv("SANE_CONFIG_DIR", folder.path.c_str(), 1);
}

}  // namespace scan
