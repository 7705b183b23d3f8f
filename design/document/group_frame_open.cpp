// The group's properties: size, quarter turns, fixed position and CMYK printing of all members.

#include <cmath>

#include "design/document/dialogs/group_dlg.h"
#include "design/document/geometry_helpers.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

using plat::Point;
using plat::Rect;

void CGroupFrame::FillDialogValues(DialogValues* v) const {
  v->height = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  v->width = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  v->quarterTurns = m_nQuarterTurns;
  v->fixPosition = m_nFixPositionState;
  v->cmykPrint = const_cast<CGroupFrame*>(this)->IsCmykPrint();
}

void CGroupFrame::ApplyDialogValues(const DialogValues&, const DialogValues& v, CDocumentView* view) {
  // Back to no turn first; the members turn again below by the new count.
  if (m_nQuarterTurns != 0) {
    for (int n = 4 - m_nQuarterTurns; n > 0; --n) {
      CFrame::Rotate90(m_rcPosition);
      RotateMembers90();
    }
  }
  m_nQuarterTurns = v.quarterTurns;
  const int h = v.exactHeight >= 0 ? v.exactHeight : CTavikApp::InchToTenthMm(v.height);
  const int w = v.exactWidth >= 0 ? v.exactWidth : CTavikApp::InchToTenthMm(v.width);
  m_rcTrackBase = {m_rcTrackBase.left, m_rcTrackBase.top, m_rcTrackBase.left + w, m_rcTrackBase.top + h};
  m_rcTrackPosition = m_rcTrackBase;
  m_ptCorners = CornersOf(m_rcTrackBase);
  m_ptTrackCenter = MiddleOf(m_rcTrackBase);
  if (!(m_rcBase == m_rcTrackBase)) {
    for (const auto& m : m_members) m->ScaleToRect(view, m_rcTrackPosition, m_rcPosition);
  }
  if (m_nQuarterTurns != 0) {
    m_nAngle = (4 - m_nQuarterTurns) * 90;
    RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
    m_nTrackAngle = m_nAngle;
    for (int n = 0; n < m_nQuarterTurns; ++n) RotateMembers90();
  } else {
    m_nAngle = m_nTrackAngle = 0;
  }
  const double a = m_nAngle * 3.141592653589793 / 180, s = std::sin(a), c = std::cos(a);
  const double dx = double(m_ptCorners[0].x) - m_ptCenter.x, dy = double(m_ptCorners[0].y) - m_ptCenter.y;
  const int x = m_ptCenter.x + RoundDoubleClamped(dx * c - dy * s);
  const int y = m_ptCenter.y + RoundDoubleClamped(dy * c + dx * s);
  m_rcBase = {x, y, x + w, y + h};
  if (w == 0 && h == 0) {
    const Point o = m_ptCorners[0];
    m_ptCorners = {o, Point{o.x + 1, o.y}, Point{o.x + 1, o.y + 1}, Point{o.x, o.y + 1}};
    m_rcBase = {o.x, o.y, o.x + 1, o.y + 1};
  }
  m_ptCenter = m_ptTrackCenter = MiddleOf(m_rcBase);
  m_rcBase.Normalize();
  m_rcTrackBase = m_rcBase;
  Rect r;
  if (!m_members.empty()) {
    r = m_members.front()->m_rcPosition.Normalized();
    for (const auto& m : m_members) r = UnionOfRects(r, m->m_rcPosition);
  }
  if (r.right == r.left) r.right = r.left + 1;
  if (r.bottom == r.top) r.bottom = r.top + 1;
  m_ptCenter = m_ptTrackCenter = MiddleOf(r);
  m_rcPosition = m_rcTrackPosition = r;
  m_nFixPositionState = v.fixPosition;
  m_nFixPosition = v.fixPosition != 0 ? 1 : 0;
  if (v.fixPosition == 0 || v.fixPosition == 1) SetFixPosition(v.fixPosition);
  if (IsCmykPrint() != -1 && (v.cmykPrint == 0 || v.cmykPrint == 1)) SetMembersCmykPrint(v.cmykPrint);
  RecalcLayout();
}

void CGroupFrame::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  // The dialog cannot show more than 32000 units. The cut is kept apart from the base until it
  // is applied, so that the members are scaled to it like to any new size.
  bool cut = false;
  Rect shown = m_rcBase;
  if (std::int64_t(shown.bottom) - shown.top > 32000) shown.bottom = shown.top + 32000, cut = true;
  if (std::int64_t(shown.right) - shown.left > 32000) shown.right = shown.left + 32000, cut = true;
  DialogValues before;
  FillDialogValues(&before);
  before.height = CTavikApp::TenthMmToInch(shown.bottom - shown.top);
  before.width = CTavikApp::TenthMmToInch(shown.right - shown.left);
  CGroupDlg dlg;
  dlg.m_fHeight = before.height;
  dlg.m_fWidth = before.width;
  dlg.m_nRotation = before.quarterTurns;
  dlg.m_nFixPosition = before.fixPosition;
  dlg.m_nCmykPrint = before.cmykPrint;
  dlg.m_rcBase = shown;
  dlg.m_bHasOleMember = HasOleMember();
  dlg.m_modelFlags = theApp().m_modelFlags;
  if (m_pDocument != nullptr) dlg.m_outputMode = m_pDocument->m_outputMode;
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (!ok && !cut) return;
  DialogValues after = before;
  if (!ok) {
    // Cancelled after a cut: the cut size is applied exactly.
    after.exactWidth = shown.right - shown.left;
    after.exactHeight = shown.bottom - shown.top;
  } else {
    after.height = dlg.m_fHeight;
    after.width = dlg.m_fWidth;
    after.quarterTurns = dlg.m_nRotation;
    after.fixPosition = dlg.m_nFixPosition;
    after.cmykPrint = dlg.m_nCmykPrint;
  }
  if (view != nullptr) view->BeginUndoStep();
  ApplyDialogValues(before, after, view);
  SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}
