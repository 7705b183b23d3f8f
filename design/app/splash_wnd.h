#pragma once
// The splash window: a borderless window above the others showing the product picture while the
// program starts. Key and mouse presses are swallowed while it shows; its timer closes it and,
// for a plain start, asks the main frame for a new label.

#include "platform/gdi/bitmap.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

class CSplashWnd : public plat::Window {
 public:
  ~CSplashWnd() override;

  static void EnableSplashScreen(bool enable) { c_bShowSplashWnd = enable; }
  static void SetPostFileNew(bool post) { c_bPostFileNew = post; }
  // Shows the window (made without a parent whatever is passed); nothing when not enabled or
  // already shown, or when the picture resource is missing.
  static void ShowSplashScreen(plat::Window* parent);
  static void HideSplashScreen();
  // True for the key and mouse-button presses that the window swallows while it shows.
  static bool PreTranslateAppMessage(const plat::Message& message);

  void OnPaint(plat::PaintSurface& surface) override;
  void OnTimer(unsigned id) override;

  static CSplashWnd* c_pSplashWnd;
  static bool c_bShowSplashWnd;
  static bool c_bPostFileNew;

 private:
  bool Create();
  plat::Bitmap m_bitmap;
};
