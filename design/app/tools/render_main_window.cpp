// Draws the design application's main window to a PNG, as a user would see it after start-up
// with the printers of the settings store: tavikdesign_render <out.png> [label file]; the ribbon tab
// shown is TAVIK_RIBBON_TAB (from 0). Controls that cut their text or lie on each other, on any
// tab, are listed and make it fail. Runs on any
// platform Qt offers (QT_QPA_PLATFORM=offscreen needs no display).

#include <cstdio>
#include "platform/base/command_line.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "platform/base/text.h"
#include "platform/system/shared_memory.h"
#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikdesign_render OUT.PNG [LABEL-FILE]\n"
               "Draws the design program's main window after start-up (with LABEL-FILE open) into the\n"
               "picture OUT.PNG; ends with 1 when a control cuts its text or lies on another, on any\n"
               "ribbon tab. The tab shown is TAVIK_RIBBON_TAB (from 0), else the first.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out.png> [label file]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> args;
  if (argc > 2) args.push_back(argv[2]);
  const char* tab = std::getenv("TAVIK_RIBBON_TAB");
  // Messages are printed instead of waiting for a user.
  plat::ScopedMessageBoxHook printBoxes([](const plat::MessageBoxRequest& box) {
    std::fprintf(stderr, "%s\n", plat::ToUtf8(box.text).c_str());
    return plat::IDOK;
  });
  StartupServices services;
  services.listenForSymbols = false;
  services.showSplash = false;
  // A table of its own, so that a running design window is not disturbed.
  services.tableName = u"TavikRender" + plat::FromUtf8(std::to_string(plat::ProcessIdentity::Current().pid));
  CTavikDesignApp app(args, services);
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  app.PumpMessages(20);
  // A window that a user could not read is an error, on whichever ribbon tab it shows.
  CMainFrame& frame = *app.GetMainFrame();
  std::vector<std::string> problems;
  const int categories = int(frame.m_wndRibbonBar.layout().categories.size());
  for (int c = categories - 1; c >= 0; --c) {
    frame.m_wndRibbonBar.SetActiveCategory(c);
    for (std::string& p : frame.LayoutProblems()) problems.push_back("tab " + std::to_string(c) + ": " + p);
  }
  // The picture shows the tab asked for (TAVIK_RIBBON_TAB, from 0), else the first.
  frame.m_wndRibbonBar.SetActiveCategory(tab ? std::atoi(tab) : 0);
  const bool saved = frame.SaveImage(argv[1]);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  app.ExitInstance();
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved && problems.empty() ? 0 : 1;
}
