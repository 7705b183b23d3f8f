// The scan program closing with an outline, for the test of the whole road to a design window:
// the scan application on a page with one loop, asked to close, answering Yes to sending the
// symbol (and Yes to ending anyway). It says each message it was shown and "closed 0|1".
//
//   tavikscan_send_peer
//
// The runtime folder (so the shared window table) and the settings store come from the
// environment the test gives.

#include <cstdio>
#include "platform/base/command_line.h"
#include <cstdio>

#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "scan/app/main_frame.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/symbol_record.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikscan_send_peer\n"
               "The scan program closing with an outline, for the test of the road to a design\n"
               "window: it answers Yes to sending the symbol and says each message it was shown.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  plat::ScopedMessageBoxHook say([](const plat::MessageBoxRequest& r) {
    std::printf("message: %s\n", plat::ToUtf8(r.text).c_str());
    std::fflush(stdout);
    return plat::IDYES;
  });
  ScanStartupServices services;
  services.instanceLock = u"scan_send_peer";
  services.listen = false;
  CTavikScanApp app({}, services);
  if (!app.InitInstance()) {
    std::fprintf(stderr, "tavikscan_send_peer: no start\n");
    return 2;
  }
  // A loop of 40 x 20 mm, its last point without the close bit as the tracer never leaves it.
  scan_test::SymbolRecord loop({{500, 600}, {900, 600}, {900, 800}, {500, 800}}, {6, 2, 2, 2}, 2000, 1500);
  if (app.GetMainFrame()->GetDocument()->SetSymbol(loop.record, std::u16string_view(u"loop")) != 1) return 2;
  const bool closed = app.GetMainFrame()->OnClose();
  std::printf("closed %d\n", closed ? 1 : 0);
  std::fflush(stdout);
  app.ExitInstance();
  return 0;
}
