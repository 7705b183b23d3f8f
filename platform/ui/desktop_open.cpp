/*
 * Hands a file or address to the desktop's handler and reports failures in a message box. A
 * missing file is caught before the handler starts; later failures arrive as a status that is
 * passed to the application's thread and worded by Refusal.
 */
#include "platform/ui/desktop_open.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace plat {
namespace {

std::u16string Refusal(const std::u16string& target, int status) {
  switch (status) {
    case -1: return u"No program that opens files and addresses (xdg-open) was found, so this cannot be opened:\n" + target;
    case 2: return target + u"\nis not there, so it cannot be opened.";
    case 3: return u"No program on this system opens\n" + target;
    default: return u"The program that opens\n" + target + u"\nfailed (status " + FromUtf8(std::to_string(status)) + u").";
  }
}

}  // namespace

void OpenForUser(Window* owner, std::u16string_view fileOrAddress) {
  const std::u16string target(fileOrAddress);
  // Only text starting with a slash is checked as a file; an https address goes straight to the
  // handler.
  if (!target.empty() && target.front() == u'/') {
    std::error_code ec;
    // With `ec` a failed lookup gives false instead of throwing.
    if (!std::filesystem::is_regular_file(ToFileSystemPath(target), ec)) {
      MessageBox(owner, Refusal(target, 2), {}, MB_ICONEXCLAMATION);
      return;
    }
  }
  // The handler's answer comes on another thread; the box goes up on the window's, over the
  // owner while it is still there.
  const QPointer<QWidget> shown = owner ? owner->widget() : nullptr;
  // Captured by value, since the callback can run after this function returns.
  OpenWithDesktop(target, [owner, shown, target](int status) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // `shown` is tested inside the queued call, so `owner` is not used once its widget is gone.
    QMetaObject::invokeMethod(
        app, [owner, shown, target, status] { MessageBox(shown ? owner : nullptr, Refusal(target, status), {}, MB_ICONEXCLAMATION); },
        Qt::QueuedConnection);
  });
}

}  // namespace plat
