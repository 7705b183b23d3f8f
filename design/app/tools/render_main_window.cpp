// Draws the design application's main window to a PNG, as a user would see it after start-up
// with the printers of the settings store: tavikdesign_render <out.png> [label file]. Runs on any
// platform Qt offers (QT_QPA_PLATFORM=offscreen needs no display).

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out.png> [label file]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> args;
  if (argc > 2) args.push_back(argv[2]);
  // Messages are printed instead of waiting for a user.
  plat::ScopedMessageBoxHook printBoxes([](const plat::MessageBoxRequest& box) {
    std::fprintf(stderr, "%s\n", plat::ToUtf8(box.text).c_str());
    return plat::IDOK;
  });
  StartupServices services;
  services.listenForSymbols = false;
  services.showSplash = false;
  // A table of its own, so that a running design window is not disturbed.
  services.tableName = u"TavikRender" + plat::FromUtf8(std::to_string(::getpid()));
  CTavikDesignApp app(args, services);
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  app.PumpMessages(20);
  const bool saved = app.GetMainFrame()->SaveImage(argv[1]);
  app.ExitInstance();
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
