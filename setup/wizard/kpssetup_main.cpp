// kpssetup: the print-system setup program. It loads the setup wizard library from its own
// folder and runs it with the option words of its command line (such as /LANG_ENG /SKIP_START).
// Exit status 0 when the wizard completed (or a mode was chosen with --choose-only), else 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/library.h"

int main(int argc, char** argv) {
  std::string options;
  int mode = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::puts("Usage: kpssetup [--choose-only] [/OPTION...]\n"
                "Install or remove the printer system with the setup wizard.\n"
                "  --choose-only   show the mode choice only and print it (257 install, 258 uninstall)\n"
                "Options: /SKIP_START /DIS_UNINST /HIDE_UNINST /DIS_REBOOT /HIDE_REBOOT /LANG_ENG ...");
      return 0;
    }
    if (std::strcmp(argv[i], "--choose-only") == 0) {
      mode = 0;
      continue;
    }
    if (!options.empty()) options += ' ';
    options += argv[i];
  }
  std::string error;
  const auto library = plat::Library::Load(u"kpssetup64", &error);
  if (!library) {
    std::fprintf(stderr, "kpssetup: the setup wizard library cannot be loaded: %s\n", error.c_str());
    return 1;
  }
  using SetupWizardProcFn = int(void*, int, const char*);
  auto* proc = library->Function<SetupWizardProcFn>("SetupWizardProc");
  if (!proc) {
    std::fprintf(stderr, "kpssetup: the setup wizard library has no SetupWizardProc\n");
    return 1;
  }
  const int result = proc(nullptr, mode, options.c_str());
  std::printf("%d\n", result);
  return mode == 0 ? (result == 257 || result == 258 ? 0 : 1) : (result == 1 ? 0 : 1);
}
