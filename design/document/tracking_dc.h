#pragma once
// What every drag's rubber band starts from: the view's client context set up for the band and
// put back as it was once the band is drawn, and the angle and centre the band drawn before
// stands at.

#include <memory>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/frame.h"
#include "platform/gdi/dc.h"

// None without a view (a drag replayed headless changes the object and draws nothing). The objects
// pass CFrame::PrepareTrackingDc, or a pen of their own, as `prepare`.
struct TrackingDc {
  TrackingDc(CDocumentView* view, void (*prepare)(plat::Dc&));
  std::unique_ptr<plat::Dc> dc;
  std::optional<plat::SavedDc> saved;
};

// The angle and centre of the band a drag of `mode` drew last, which the next band erases:
// 0 a move (the object's angle about the tracking centre), 1 a resize (about the object's
// centre), 2 a turn (the tracking angle about the tracking centre); false for another mode.
bool PreviousBandPlace(const CFrame& frame, int mode, int& angle, plat::Point& center);
