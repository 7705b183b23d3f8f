// A stand-in for an option-UI service program: "-install" registers the service under the
// machine's services and "-remove" takes it away, as the real program's set-up does; each call
// is appended to "<program>.calls" beside it, so that tests see what ran and in which order.
#include <fstream>
#include <string>

#include "platform/system/settings_store.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  std::ofstream(std::string(argv[0]) + ".calls", std::ios::app) << command << "\n";
  const std::u16string key = u"SYSTEM\\CurrentControlSet\\Services\\KelOuSvQLPW4";
  if (command == "-install") {
    plat::RegKey service;
    if (plat::RegKey::Create(plat::Hive::LocalMachine, key, service) != plat::RegStatus::Success) return 1;
    return service.SetString(u"ImagePath", u"qlw4optsvc") == plat::RegStatus::Success ? 0 : 1;
  }
  if (command == "-remove") {
    plat::RegKey services;
    if (plat::RegKey::Open(plat::Hive::LocalMachine, u"SYSTEM\\CurrentControlSet\\Services", plat::KeyAccess::ReadWrite,
                           services) == plat::RegStatus::Success)
      services.DeleteTree(u"KelOuSvQLPW4");
    return 0;
  }
  return 2;
}
