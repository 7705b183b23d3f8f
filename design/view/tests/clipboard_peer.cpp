// A second program for the desktop clipboard test: a layout view on a label that copies or
// pastes through the real clipboard of the display it runs on.
//
//   tavik_clipboard_peer copy <label>         selects every object, copies, says "copied" and
//                                             serves the clipboard until another program owns it
//   tavik_clipboard_peer paste <label> <out>  pastes into the label (- for a new one), says
//                                             "offset dx dy" and what message boxes said, saves
//
// Settings go where TAVIK_SETTINGS_DIR says.

#include <cstdio>
#include "platform/base/command_line.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "tavik_clipboard_peer: %s\n", what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: tavik_clipboard_peer copy LABEL | paste LABEL OUT\n"
               "A second program for the desktop clipboard test: copies every object of the label\n"
               "LABEL to the display's clipboard, or pastes into LABEL and saves it as OUT.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc < 3) return Fail("usage: copy <label> | paste <label> <out>");
  const std::string mode = argv[1];
  auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng");
  if (!english) return Fail("no resources");
  plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
  theApp().m_ansiCodePage = 1252;
  RegisterDocumentObjectTraits();
  plat::ScopedMessageBoxHook say([](const plat::MessageBoxRequest& r) {
    std::printf("message: %s\n", plat::ToUtf8(r.text).c_str());
    std::fflush(stdout);
    return plat::IDOK;
  });

  CTavikDoc doc;
  try {
    if (std::string(argv[2]) != "-") doc.LoadFromFile(argv[2]);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  CTavikView view;
  view.AttachDocument(&doc);
  if (!view.CreateView(nullptr, {0, 0, 800, 600})) return Fail("no window");

  if (mode == "copy") {
    for (CFrame* obj : doc.GetObjectPointers()) view.Select(obj, true, false);
    view.OnEditCopy();
    std::printf("copied\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (QGuiApplication::clipboard()->ownsClipboard() && waited.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return 0;
  }
  if (mode == "paste" && argc == 4) {
    view.OnEditPaste();
    const plat::Size offset = view.PixelsToDoc(12, 12);
    std::printf("offset %d %d\n", offset.cx, offset.cy);
    try {
      doc.SaveToFile(argv[3]);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    return 0;
  }
  return Fail("usage: copy <label> | paste <label> <out>");
}
