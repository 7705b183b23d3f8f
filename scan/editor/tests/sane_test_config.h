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
  static const std::string folder = [] {
    char pattern[] = "/tmp/tavik_sane_XXXXXX";
    std::string made = mkdtemp(pattern);
    std::ofstream(std::filesystem::path(made) / "dll.conf") << "test\n";
    std::atexit([] { std::filesystem::remove_all(folder); });
    return made;
  }();
  setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
}

}  // namespace scan
