/*
 * Turns a library name into a short list of full paths, opens the first one that loads and wraps
 * its handle in an owning object. The remaining functions go the other way, from an address in
 * memory to the file or folder it was loaded from.
 */
#include "library.h"

#include <dlfcn.h>

#include "platform/base/path.h"
#include "platform/base/text.h"

namespace plat {

namespace fs = std::filesystem;

// "Foo.DLL" gives Foo.DLL, libFoo.so and Foo.so; "foo" gives foo, libfoo.so and foo.so; "foo.so"
// gives only itself.
std::vector<fs::path> LibraryCandidates(std::u16string_view name, const fs::path& folder) {
  const std::string utf8 = ToUtf8(name);
  // An embedded NUL would end the path early once it is passed on as a C string.
  if (utf8.empty() || utf8.find('\0') != std::string::npos) return {};
  const fs::path given(utf8);
  if (given.is_absolute()) return {given};
  if (utf8.find('/') != std::string::npos || utf8.find('\\') != std::string::npos || utf8 == "." || utf8 == "..")
    return {};
  std::vector<fs::path> out{folder / given};
  std::string stem = utf8;
  const std::string lower = ToUtf8(ToLower(name));
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0) stem.resize(stem.size() - 4);
  else if (given.has_extension()) return out;
  out.push_back(folder / ("lib" + stem + ".so"));
  out.push_back(folder / (stem + ".so"));
  return out;
}

std::unique_ptr<Library> Library::Load(std::u16string_view name, std::string* error, const fs::path& folder) {
  const auto candidates = LibraryCandidates(name, folder.empty() ? ProgramFolder() : folder);
  if (candidates.empty()) {
    if (error) *error = "refused: a library is loaded by an absolute path or by a file name in the program folder";
    return nullptr;
  }
  std::string causes;
  std::error_code ec;
  // A file that exists but does not load does not end the search; its cause is kept and the next
  // candidate is tried.
  for (const auto& file : candidates) {
    if (!fs::exists(file, ec)) continue;
    // The path always holds a '/', so dlopen takes the file itself and searches nothing.
    if (void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
      return std::unique_ptr<Library>(new Library(handle, file));
    if (const char* why = ::dlerror()) causes += std::string(causes.empty() ? "" : "; ") + why;
  }
  if (error) *error = causes.empty() ? "not found: " + candidates.front().string() : causes;
  return nullptr;
}

// Pointers got from Symbol may dangle after this, so the object must outlive their use.
Library::~Library() {
  if (handle_) ::dlclose(handle_);
}

void* Library::Symbol(const char* name) const { return handle_ && name ? ::dlsym(handle_, name) : nullptr; }

std::filesystem::path ModulePathOf(const void* address) {
  Dl_info info{};
  // Only an absolute name is taken, since a relative one depends on the current folder.
  if (::dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/') return info.dli_fname;
  // The program itself: dladdr gives its name as it was started, which may be relative.
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::filesystem::path ModuleFolderOf(const void* address) {
  const std::filesystem::path file = ModulePathOf(address);
  return file.empty() ? ProgramFolder() : file.parent_path();
}

}  // namespace plat
