// A second scan program for the desktop clipboard test: the scan application on a page of its
// own that copies or pastes loops through the real clipboard of the display it runs on.
//
//   tavikscan_clipboard_peer copy         two loops on a page, both selected and copied; says
//                                         "copied", the copied points ("x y type" lines), and
//                                         serves the clipboard until another program owns it
//   tavikscan_clipboard_peer paste <out>  a blank page; says "paste offered 0|1", pastes, and
//                                         writes the page's outline points to <out>
//
// The runtime folder and the settings store come from the environment the test gives.

#include <cstdio>
#include "platform/base/command_line.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/base/text.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_view.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/symbol_record.h"

namespace {

constexpr unsigned ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637;

int Fail(const char* what) {
  std::fprintf(stderr, "tavikscan_clipboard_peer: %s\n", what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavikscan_clipboard_peer copy | paste OUT\n"
               "A second scan program for the desktop clipboard test: copies two loops to the\n"
               "display's clipboard, or pastes and writes what it got into OUT.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc < 2) return Fail("usage: copy | paste <out>");
  const std::string mode = argv[1];
  plat::ScopedMessageBoxHook say([](const plat::MessageBoxRequest& r) {
    std::printf("message: %s\n", plat::ToUtf8(r.text).c_str());
    std::fflush(stdout);
    return plat::IDOK;
  });
  ScanStartupServices services;
  services.instanceLock = plat::FromUtf8("scan_clipboard_peer_" + mode);
  services.tableName = plat::FromUtf8("ScanClipboardPeer_" + mode);
  services.listen = false;
  CTavikScanApp app({}, services);
  if (!app.InitInstance()) return Fail("no start");
  CMainFrame& frame = *app.GetMainFrame();
  scan::CTavikScanDoc& doc = *frame.GetDocument();
  int result = 0;
  if (mode == "copy") {
    scan_test::SymbolRecord loops({{100, 100}, {300, 100}, {300, 250}, {600, 400}, {800, 400}, {800, 700}, {700, 500}, {600, 700}},
                                  {6, 2, 3, 6, 4, 4, 4, 3}, 2000, 1500);
    if (doc.SetSymbol(loops.record, std::u16string_view(u"loops")) != 1) return Fail("no symbol");
    doc.Editor().SelectLoopsInRect({0, 0, 100000, 100000});
    frame.SendMessage(plat::WM_COMMAND, ID_EDIT_COPY, 0);
    std::printf("copied\n");
    for (const auto& p : doc.Editor().m_clip) std::printf("%d %d %u\n", p.x, p.y, p.type);
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (QGuiApplication::clipboard()->ownsClipboard() && waited.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  } else if (mode == "paste" && argc == 3) {
    scan_test::SymbolRecord page({}, {}, 2000, 1500);
    if (doc.SetSymbol(page.record, std::nullopt) != 1) return Fail("no page");
    std::printf("paste offered %d\n", plat::DataObject::FromClipboard().IsDataAvailable(ScanClipboardFormat()) ? 1 : 0);
    std::fflush(stdout);
    frame.SendMessage(plat::WM_COMMAND, ID_EDIT_PASTE, 0);
    std::ofstream out(argv[2]);
    for (const auto& p : doc.GetOutline()) out << p.x << ' ' << p.y << ' ' << p.type << '\n';
  } else {
    result = Fail("usage: copy | paste <out>");
  }
  app.ExitInstance();
  return result;
}
