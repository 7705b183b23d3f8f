// The rubber band's context and the place of the band drawn before.
#include "design/document/tracking_dc.h"

// Opens a drag's drawing context and tells where the band drawn before stands, so that the two
// together let one outline replace another.
TrackingDc::TrackingDc(CDocumentView* view, void (*prepare)(plat::Dc&))
    : dc(view != nullptr ? view->CreateClientDc() : nullptr) {
  if (!dc) return;
  // `saved` is declared after `dc`, so it is destroyed first, while its context still exists.
  saved.emplace(*dc);
  prepare(*dc);
}

bool PreviousBandPlace(const CFrame& frame, int mode, int& angle, plat::Point& center) {
  switch (mode) {
    case 0: angle = frame.m_nAngle, center = frame.m_ptTrackCenter; return true;
    case 1: angle = frame.m_nAngle, center = frame.m_ptCenter; return true;
    case 2: angle = frame.m_nTrackAngle, center = frame.m_ptTrackCenter; return true;
    default: return false;
  }
}
