// Renders a dialog template of a resource set to a PNG, so that a screen can be looked at
// without running the program that shows it: tavik_ui_render <dialog id> <out.png> [language].
// Runs on any platform Qt offers (QT_QPA_PLATFORM=offscreen needs no display).

#include <cstdio>
#include "platform/base/command_line.h"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavik_ui_render DIALOG-ID OUT.PNG [LANGUAGE]\n"
               "Draws the dialog template DIALOG-ID of a resource set (LANGUAGE, Eng by default) into\n"
               "the picture OUT.PNG, without running the program that shows it.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <dialog id> <out.png> [language, default Eng]\n", argv[0]);
    return 2;
  }
  const unsigned id = unsigned(std::strtoul(argv[1], nullptr, 10));
  const std::u16string language = argc > 3 ? plat::FromUtf8(argv[3]) : u"Eng";
  plat::Resources resources = plat::Resources::Load(language);
  if (!resources.languageLoaded()) {
    std::fprintf(stderr, "the resource set %s was not found\n", argc > 3 ? argv[3] : "Eng");
    return 1;
  }
  plat::SetProgramResources(std::move(resources));
  // Nothing here may wait for a user.
  plat::ScopedMessageBoxHook noBoxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::Dialog dialog(id);
  if (!dialog.Create()) {
    std::fprintf(stderr, "%s\n", dialog.templateError().c_str());
    return 1;
  }
  if (!dialog.SaveImage(argv[2])) {
    std::fprintf(stderr, "could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
