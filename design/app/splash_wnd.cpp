#include "design/app/splash_wnd.h"

#include <memory>

#include "design/app/main_frame.h"
#include "platform/gdi/dc.h"
#include "platform/ui/paint_surface.h"

CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
bool CSplashWnd::c_bShowSplashWnd = false;
bool CSplashWnd::c_bPostFileNew = false;

namespace {
// A hidden splash goes when the next one is hidden or the program ends: its own timer may be
// what hides it, so it cannot go at once.
std::unique_ptr<CSplashWnd> g_retired;
}  // namespace

CSplashWnd::~CSplashWnd() {
  if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::ShowSplashScreen(plat::Window*) {
  if (!c_bShowSplashWnd || c_pSplashWnd) return;
  c_pSplashWnd = new CSplashWnd;
  if (!c_pSplashWnd->Create()) {
    delete c_pSplashWnd;
    return;
  }
  c_pSplashWnd->UpdateWindow();
}

bool CSplashWnd::Create() {
  m_bitmap = plat::LoadBitmapResource(102);
  if (!m_bitmap) return false;
  if (!plat::Window::Create(nullptr, {0, 0, m_bitmap.Width(), m_bitmap.Height()}, plat::WS_POPUP | plat::WS_VISIBLE))
    return false;
  // This layer always draws in true colour: the resource picture is shown, centred.
  CenterWindow();
  return true;
}

void CSplashWnd::HideSplashScreen() {
  CSplashWnd* splash = c_pSplashWnd;
  if (!splash) return;
  splash->DestroyWindow();
  c_pSplashWnd = nullptr;
  g_retired.reset(splash);
  auto* frame = dynamic_cast<CMainFrame*>(plat::Application::Current() ? plat::Application::Current()->GetMainWindow() : nullptr);
  if (!frame) return;
  frame->UpdateWindow();
  if (c_bPostFileNew) frame->PostMessage(plat::WM_COMMAND, ID_FILE_NEW, 0);
}

bool CSplashWnd::PreTranslateAppMessage(const plat::Message& message) {
  if (!c_pSplashWnd) return false;
  switch (message.message) {
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_MBUTTONDOWN:
    case plat::WM_NCLBUTTONDOWN:
    case plat::WM_NCRBUTTONDOWN:
    case plat::WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

void CSplashWnd::OnPaint(plat::PaintSurface& surface) {
  plat::Dc memory = plat::Dc::CreateOnBitmap(m_bitmap);
  surface.dc().BitBlt(0, 0, m_bitmap.Width(), m_bitmap.Height(), &memory, 0, 0, plat::SRCCOPY);
}

void CSplashWnd::OnTimer(unsigned) { HideSplashScreen(); }
