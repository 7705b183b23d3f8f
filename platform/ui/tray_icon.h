#pragma once
// An icon in the desktop's notification area (the tray) with its tip. The desktop's clicks come
// back to the owner as the mouse messages a tray handler takes: WM_LBUTTONDBLCLK for a double
// click, WM_RBUTTONUP for the context click, WM_LBUTTONUP for a single click.
//
// A desktop without a notification area (a bare X server, a session without a tray host) has no
// icon: Add answers false and the program goes on with its windows alone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/geometry.h"

class QSystemTrayIcon;

namespace plat {

class TrayIcon {
 public:
  using Handler = std::function<void(unsigned mouseMessage)>;
  // The longest tip the notification area keeps; a longer one is cut.
  static constexpr std::size_t kTipCapacity = 127;

  TrayIcon();
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Shows ICON `iconId` of the program's resources. False when the desktop has no notification
  // area or the icon is missing or unreadable.
  bool Add(unsigned iconId, std::u16string_view tip, Handler handler);
  void Remove();
  bool added() const { return icon_ != nullptr; }
  std::u16string tip() const;

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
  Handler handler_;
};

// True when the desktop offers a notification area.
bool IsTrayAvailable();
// The mouse pointer's position on the screen.
Point GetCursorPos();

}  // namespace plat
