#include "platform/ui/tray_icon.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/ui_types.h"

namespace plat {

namespace {

unsigned MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return WM_RBUTTONUP;
    case QSystemTrayIcon::Trigger: return WM_LBUTTONUP;
    default: return WM_NULL;
  }
}

}  // namespace

TrayIcon::TrayIcon() = default;
TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::Add(unsigned iconId, std::u16string_view tip, Handler handler) {
  Remove();
  if (!IsTrayAvailable()) return false;
  const auto bytes = ProgramResources().LoadFile("ICON", iconId);
  QPixmap pixmap;
  if (!bytes || !pixmap.loadFromData(bytes->data(), uint(bytes->size()))) return false;
  handler_ = std::move(handler);
  icon_ = std::make_unique<QSystemTrayIcon>(QIcon(pixmap));
  icon_->setToolTip(QString::fromStdU16String(std::u16string(tip.substr(0, kTipCapacity))));
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    const unsigned message = MouseMessageOf(reason);
    if (message != WM_NULL && handler_) handler_(message);
  });
  icon_->show();
  return true;
}

void TrayIcon::Remove() {
  if (!icon_) return;
  icon_->hide();
  icon_.reset();
  handler_ = nullptr;
}

std::u16string TrayIcon::tip() const { return icon_ ? icon_->toolTip().toStdU16String() : std::u16string(); }

bool IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

Point GetCursorPos() {
  const QPoint p = QCursor::pos();
  return Point{p.x(), p.y()};
}

}  // namespace plat
