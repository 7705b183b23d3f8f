/*
 * Shows a busy cursor for the length of a scope and lets long work on the user-interface thread be
 * cancelled. EscapeWatch installs an application-wide filter, and the work calls Poll again and
 * again: it delivers pending events, the filter swallows input and notes Escape, and Poll returns
 * that flag.
 */
#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_types.h"

namespace plat {

WaitCursor::WaitCursor() {
  // Without an application (tools, benchmarks) there is no cursor to change.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  shown_ = true;
}

WaitCursor::~WaitCursor() {
  if (shown_) QApplication::restoreOverrideCursor();
}

struct EscapeWatch::Filter : QObject {
  bool cancelled = false;
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) cancelled = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      // The window system's close box; the program's own closes go on.
      case QEvent::Close: return e->spontaneous();
      default: break;
    }
    // A posted Escape arrives as a custom event for a MessageReceiver, not as a KeyPress, so it
    // needs its own test.
    if (IsPostedMessage(e, WM_KEYDOWN, VK_ESCAPE)) {
      cancelled = true;
      return true;
    }
    return false;
  }
};

EscapeWatch::EscapeWatch() : filter_(std::make_unique<Filter>()) {
  EnsureUiRuntime();
  qApp->installEventFilter(filter_.get());
}

EscapeWatch::~EscapeWatch() {
  if (QCoreApplication::instance()) qApp->removeEventFilter(filter_.get());
}

bool EscapeWatch::Poll() {
  const auto now = std::chrono::steady_clock::now();
  // Polls at 0, 10 and 39 ms deliver events once, at 0; one at 40 ms delivers again. After a
  // cancel nothing more is delivered.
  if (!filter_->cancelled && now >= next_) {
    next_ = now + std::chrono::milliseconds(40);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return filter_->cancelled;
}

}  // namespace plat
