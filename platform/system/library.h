#pragma once
// Loading shared libraries (drivers, monitors, the model-information library) and finding their
// functions. Only a library in the program folder (or a folder the caller names) or one given by
// an absolute path is loaded; a bare name never goes through the system's library search, so a
// library of the same name elsewhere on LD_LIBRARY_PATH cannot stand in for ours.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Library {
 public:
  // `name` is an absolute path or a bare file name. A bare name is tried as given and, for the
  // names the programs know ("tavikmodelinfo.dll", "tavikmodelinfo"), as "libtavikmodelinfo.so"
  // and "tavikmodelinfo.so", in `folder` (the program folder when empty). Null with the cause in
  // `error` when the name is refused or nothing loads.
  static std::unique_ptr<Library> Load(std::u16string_view name, std::string* error = nullptr,
                                       const std::filesystem::path& folder = {});
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* Symbol(const char* name) const;
  template <class F>
  F* Function(const char* name) const {
    return reinterpret_cast<F*>(Symbol(name));
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  Library(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::filesystem::path path_;
};

// The folder of the program or shared library that holds `address` (CouGetModuleDir's question:
// where is the library this code was linked into); the program folder when it cannot be told.
std::filesystem::path ModuleFolderOf(const void* address);
// The file of the program or shared library that holds `address`; empty when it cannot be told.
std::filesystem::path ModulePathOf(const void* address);

// The files a bare name may load, in the order they are tried; empty for a refused name.
std::vector<std::filesystem::path> LibraryCandidates(std::u16string_view name, const std::filesystem::path& folder);

}  // namespace plat
