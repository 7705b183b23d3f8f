#include "platform/ui/tests/modal_press.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace plat::test {

void PressWhenModalUp(const QString& button, std::function<void(QWidget*)> before) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, button, before] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == button && b->isVisible()) {
        timer->stop();
        timer->deleteLater();
        if (before) before(modal);
        b->click();
        return;
      }
  });
  timer->start(5);
}

void DriveWhenModalUp(std::function<void(QWidget*)> drive, QWidget* over) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, drive, over] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == over || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    drive(modal);
  });
  timer->start(5);
}

}  // namespace plat::test
