#pragma once
// What the text kinds that keep a cut frame of their own (the text box, the text box with border,
// the linked text) do when a drag ends: the frame follows the text before and after the base's
// end, and the view repaints where it stood and where it went.

#include <cstdint>
#include <memory>

#include "design/document/document_view.h"
#include "design/document/frame.h"

// `follows` is the kind's own flag for a cut frame that follows the text; `update` puts the frame
// back onto the text.
template <class Update>
void EndTrackWithCutFrame(CFrame& text, CDocumentView* view, int dragKind, const std::int32_t& follows,
                          const std::unique_ptr<CFrame>& cutFrame, Update update) {
  auto refresh = [&](bool tracking) {
    if (!follows || !cutFrame) return;
    update();
    if (view != nullptr) view->InvalidateDocRect(tracking ? cutFrame->m_rcTrackPosition : cutFrame->m_rcPosition);
  };
  refresh(false);
  text.CFrame::EndTrack(view, dragKind);
  refresh(true);
}
