#pragma once
// Shared by tests that drive a modal window they cannot reach by id (a driver library's own sheet,
// a message box): presses one of its buttons by text once it is up.

#include <functional>

#include <QString>

class QWidget;

namespace plat::test {

// Presses the visible button whose text (without '&') is `button` on the active modal window as
// soon as one is up; `before` runs on that window first.
void PressWhenModalUp(const QString& button, std::function<void(QWidget*)> before = {});
// Runs `drive` on the active modal window as soon as one other than `over` is up (a dialog that a
// press on `over` opens); `drive` ends it.
void DriveWhenModalUp(std::function<void(QWidget*)> drive, QWidget* over = nullptr);

}  // namespace plat::test
