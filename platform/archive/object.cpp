#include "platform/archive/object.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace plat {
namespace {

std::unordered_map<std::string_view, const RuntimeClass*>& NameTable() {
  // Built while static objects are constructed, so it must exist before the first of them.
  static std::unordered_map<std::string_view, const RuntimeClass*> table;
  return table;
}

}  // namespace

const RuntimeClass* RuntimeClass::FromName(std::string_view name) {
  const auto& table = NameTable();
  const auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

namespace detail {

ClassRegistration::ClassRegistration(const RuntimeClass& cls) {
  const auto [it, inserted] = NameTable().emplace(cls.name, &cls);
  if (!inserted && it->second != &cls) {
    std::fprintf(stderr, "plat: two run-time classes are named \"%s\"\n", cls.name);
    std::abort();
  }
}

}  // namespace detail
}  // namespace plat
