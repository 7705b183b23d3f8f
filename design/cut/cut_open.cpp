// What the cut objects do with their properties dialogs: the values from the object (sides
// beyond 32000 units cut back first, and applied even on Cancel), and the values applied to the
// geometry inside one undo step of the view.
#include <cmath>

#include "design/cut/cut_frame_dlg.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/senbun_cut.h"
#include "design/document/document_view.h"
#include "design/shapes/shape_dlg.h"
#include "design/shell/tavik_app.h"

namespace {

// Cuts a base rectangle taller or wider than 32000 units back to 32000; true when it did.
bool LimitBase(plat::Rect& base) {
  // The differences are taken in 64 bits because two far-apart 32-bit coordinates could overflow
  // an int. Top and left stay put: top 100 and bottom 40100 become 100 and 32100. Adding 32000
  // cannot overflow here, since the old far edge lay beyond that point. A reversed rectangle gives
  // a negative difference and is left as it is.
  bool limited = false;
  if (std::int64_t(base.bottom) - base.top > 32000) base.bottom = base.top + 32000, limited = true;
  if (std::int64_t(base.right) - base.left > 32000) base.right = base.left + 32000, limited = true;
  return limited;
}

float Inches(int units) { return CTavikApp::TenthMmToInch(units); }
// A side of 0 shows as 0.01 inch.
float SideInches(int units) { return units == 0 ? 0.01f : Inches(units); }
// The dialog counts rotation the opposite way to m_nAngle, so 90 in the dialog is 270 in the
// object. The same formula serves both directions, as 360 - 270 is 90 again. Zero is kept apart
// because it would otherwise become 360.
int AngleOf(int rotation) { return rotation == 0 ? 0 : 360 - rotation; }

// The dialog's common values of a cut object.
void Fill(CCutFrameDlg& dlg, CFrame& obj, int kind, bool zeroSideShown) {
  // Callers run LimitBase first, so the sides read here are already within 32000 units.
  const plat::Rect& b = obj.m_rcBase;
  dlg.m_nShapeKind = kind;
  dlg.m_fHeight = zeroSideShown ? SideInches(b.bottom - b.top) : Inches(b.bottom - b.top);
  dlg.m_fWidth = zeroSideShown ? SideInches(b.right - b.left) : Inches(b.right - b.left);
  dlg.m_nRotation = obj.m_nAngle == 0 ? 0 : 360 - obj.m_nAngle;
  dlg.m_bFixPosition = obj.m_nFixPosition;
  dlg.m_ptBaseTopLeft = {b.left, b.top};
  // The dialog tests a proposed rectangle and angle through this callback, which reads the
  // object's centre at the time of the call. It holds a reference to the object, so the dialog
  // must not outlive it; the callers keep both within one function.
  dlg.m_isInCoordinateRange = [&obj](const plat::Rect& r, int angle) {
    return obj.IsInCoordinateRange(r, obj.m_ptCenter.x, obj.m_ptCenter.y, angle);
  };
}

// The diagonal of a line's box in inches, cut to whole units (none while its direction is
// unknown), 0.01 when it has none.
float LineLength(const plat::Rect& b, int direction) {
  // Directions 0 to 3 are the known ones. A cut shape starts with 4, and a record without a
  // direction gets 4 as well, so both end up here.
  if (direction < 0 || direction > 3) return 0.01f;
  // The squares are summed as doubles, since 32000 squared twice over no longer fits an int with a
  // sign. The root is truncated: sides of 100 and 100 give 141.42, which counts as 141 units.
  const double w = double(b.right) - b.left, h = double(b.bottom) - b.top;
  const int units = int(std::sqrt(w * w + h * h));
  return units == 0 ? 0.01f : Inches(units);
}

// Runs `apply` inside one undo step of the view and shows the result.
template <class Apply>
void InUndoStep(CFrame& obj, CDocumentView* view, Apply apply) {
  // The step is opened before the change and closed after the redraw request, so the change falls
  // inside it. Without a view the change is still made and the document still marked modified, but
  // no undo step is opened.
  if (view != nullptr) view->BeginUndoStep();
  apply();
  obj.SetDocumentModified();
  if (view != nullptr) {
    view->InvalidateAll();
    view->EndUndoStep(true);
  }
}

}  // namespace

void CDrawCutFrame::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  // Arrows have proportions and a line width that the common dialog is not given, so both
  // directions go to the arrow dialog.
  if (m_nKind == kRightArrow || m_nKind == kLeftArrow) EditArrowProperties(view);
  else EditProperties(view);
}

void CDrawCutFrame::EditArrowProperties(CDocumentView* view) {
  const bool limited = LimitBase(m_rcBase);
  CArrowDlg dlg;
  const plat::Rect& b = m_rcBase;
  dlg.m_fHeight = Inches(b.bottom - b.top);
  dlg.m_fWidth = Inches(b.right - b.left);
  dlg.m_fLineWidth = Inches(m_nLineWidth);
  dlg.m_nRotation = m_nAngle == 0 ? 0 : 360 - m_nAngle;
  dlg.m_bNoInnerLine = m_nLineStyle;
  // The whole-number slider positions are remembered for comparison after the dialog. A shaft of
  // 33.7 is shown as 33; if 33 comes back the object keeps 33.7, and if 34 comes back it becomes
  // 34.0.
  const int shaft = int(m_dShaftInset), head = int(m_dHeadPosition);
  dlg.m_nShaft = shaft;
  dlg.m_nHead = head;
  // The dialog is told 0 for left and 1 for right. The value is not read back, so the arrow keeps
  // its direction.
  dlg.m_nKind = m_nKind == kLeftArrow ? 0 : 1;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCutMode = 1;
  dlg.m_modelFlags = theApp().m_modelFlags;
  dlg.m_nOutputMode = 2;
  dlg.m_ptBaseTopLeft = {b.left, b.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  // By now m_rcBase may already have been shortened. Returning after a cut-back would skip
  // ApplySizeAndRotation for the smaller base, so Cancel leaves early only when nothing was
  // limited.
  if (dlg.DoModal() != plat::IDOK && !limited) return;
  InUndoStep(*this, view, [&] {
    m_nLineWidth = std::uint16_t(CTavikApp::InchToTenthMm(dlg.m_fLineWidth));
    m_nLineStyle = dlg.m_bNoInnerLine;
    // Untouched sliders keep the fractions a handle drag left.
    if (dlg.m_nShaft != shaft) m_dShaftInset = dlg.m_nShaft;
    if (dlg.m_nHead != head) m_dHeadPosition = dlg.m_nHead;
    m_nFixPosition = dlg.m_bFixPosition;
    ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                         AngleOf(dlg.m_nRotation));
  });
}

void CDrawCutFrame::EditProperties(CDocumentView* view) {
  bool limited = LimitBase(m_rcBase);
  // An oversized corner width resets both corner sizes, and counts as a limit, so the values are
  // applied whatever button closes the dialog.
  if (m_nCornerWidth > 64000) {
    m_nCornerWidth = m_nCornerHeight = 32000;
    limited = true;
  }
  CCutFrameDlg dlg;
  Fill(dlg, *this, m_nKind, true);
  // The object stores corner diameters while the dialog shows a radius. Half the width is
  // truncated, so a corner of 101 units is shown as a radius of 50.
  dlg.m_fRadius = Inches(int(m_nCornerWidth * 0.5));
  dlg.m_bPerfectCircle = m_bPerfectCircle;
  if (m_nKind == kLine) {
    // The length is for display: the new size is taken from the width and height below, and
    // m_fLength is not read back.
    dlg.m_fLength = LineLength(m_rcBase, m_nLineDirection);
    dlg.m_strCaption = u"Cut-line Properties";
  }
  if (dlg.DoModal() != plat::IDOK && !limited) return;
  InUndoStep(*this, view, [&] {
    // One radius sets both diameters, so corners that had different widths and heights become
    // equal.
    m_nCornerWidth = m_nCornerHeight = CTavikApp::InchToTenthMm(dlg.m_fRadius * 2);
    m_bPerfectCircle = dlg.m_bPerfectCircle;
    m_nFixPosition = dlg.m_bFixPosition;
    int h = CTavikApp::InchToTenthMm(dlg.m_fHeight), w = CTavikApp::InchToTenthMm(dlg.m_fWidth);
    // A perfect circle takes the shorter side for both: 300 by 200 becomes 200 by 200.
    if (m_bPerfectCircle) h = w = std::min(h, w);
    ApplySizeAndRotation(w, h, AngleOf(dlg.m_nRotation));
  });
}

void CDrawCutFuchidore::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  const bool limited = LimitBase(m_rcBase);
  CCutFrameDlg dlg;
  // The dialog kind comes from the object's own record, and a side of 0 is converted as it is
  // instead of being shown as 0.01.
  Fill(dlg, *this, m_nDialogKind, false);
  if (dlg.DoModal() != plat::IDOK && !limited) return;
  InUndoStep(*this, view, [&] {
    ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                         AngleOf(dlg.m_nRotation));
    m_nFixPosition = dlg.m_bFixPosition;
  });
}

void CSenbunCut::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  const bool limited = LimitBase(m_rcBase);
  CCutFrameDlg dlg;
  // The segment borrows the straight-line form of the cut dialog, whatever the length shown; its
  // new size again comes from width and height.
  Fill(dlg, *this, kLine, true);
  dlg.m_fLength = LineLength(m_rcBase, m_nLineDirection);
  dlg.m_strCaption = u"Line Segment Properties";
  if (dlg.DoModal() != plat::IDOK && !limited) return;
  InUndoStep(*this, view, [&] {
    m_nFixPosition = dlg.m_bFixPosition;
    ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                         AngleOf(dlg.m_nRotation));
  });
}

void CDrawWakuCut::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  const bool limited = LimitBase(m_rcBase);
  CWakuCutDlg dlg;
  dlg.m_fHeight = Inches(m_rcBase.bottom - m_rcBase.top);
  dlg.m_fWidth = Inches(m_rcBase.right - m_rcBase.left);
  // Here the dialog's rotation is a number of quarter turns, not degrees, and it is not reversed
  // as in the other dialogs.
  dlg.m_nRotation = m_nQuarterTurns;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_ptBaseTopLeft = {m_rcBase.left, m_rcBase.top};
  dlg.m_isInCoordinateRange = [this](const plat::Rect& r, int angle) {
    return IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, angle);
  };
  if (dlg.DoModal() != plat::IDOK && !limited) return;
  // The order matters: the turn count is stored first because the angle is computed from it (3
  // gives 270), and the position box is taken from the corners after the size and angle have been
  // applied.
  InUndoStep(*this, view, [&] {
    m_nQuarterTurns = dlg.m_nRotation;
    ApplySizeAndRotation(CTavikApp::InchToTenthMm(dlg.m_fWidth), CTavikApp::InchToTenthMm(dlg.m_fHeight),
                         m_nQuarterTurns * 90);
    // A frame cut stays axis-aligned: its position is the box of its turned corners.
    if (m_nAngle != 0) m_rcPosition = m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
    m_nFixPosition = dlg.m_bFixPosition;
  });
}
