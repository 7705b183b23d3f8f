#include "platform/ui/wait_cursor.h"

#include <QApplication>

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

}  // namespace plat
