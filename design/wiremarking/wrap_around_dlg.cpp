// The wrap-around wizard: its ids, headers, checks and the label's page transfer.
#include "design/wiremarking/wrap_around_dlg.h"

#include <array>

#include "design/wiremarking/wire_wizard_of_impl.h"

#include "design/shell/tavik_app.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_page2.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

constexpr WireWizardIds kIds{CWrapAroundDlg::IDC_TAB,
                             CWrapAroundDlg::IDC_MARKING_PREVIEW,
                             CWrapAroundDlg::IDC_LABEL_PREVIEW,
                             CWrapAroundDlg::IDC_PLACEMENT_PREVIEW,
                             CWrapAroundDlg::IDC_MARKING_FRAME,
                             CWrapAroundDlg::IDC_LABEL_FRAME,
                             CWrapAroundDlg::IDC_PLACEMENT_FRAME,
                             CWrapAroundDlg::IDC_VSCROLL,
                             CWrapAroundDlg::IDC_HSCROLL,
                             CWrapAroundDlg::IDC_HEADER,
                             CWrapAroundDlg::IDC_TITLE,
                             CWrapAroundDlg::IDC_DESCRIPTION,
                             CWrapAroundDlg::IDC_PLACEMENT_NOTE,
                             CWrapAroundDlg::IDC_SHAPE_TAB_FRAME};

// Each row begins with the label kind it serves, so a kind the wizard is to open for needs a row
// of its own.
constexpr std::array<WireWizardHeader, 4> kHeaders{{
    {0, 299, 43209, 43216},
    {1, 300, 43210, 43217},
    {5, 301, 43211, 43218},
    {6, 302, 43212, 43219},
}};

// Limits in inches. The shape page repeats them in its typing rules and in DoDataExchange; change
// them together, or a size accepted while typing is refused on OK.
constexpr double kSection = 125.984, kLength = 125.98;
// The ids are plain numbers because the shape page's own header is not included here; they must
// stay equal to that page's control ids.
constexpr std::array<WireValueCheck, 10> kShapeChecks{{
    {2051, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // diameter
    {2054, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // thickness
    {2052, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // width
    {2055, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // circumference
    {2053, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // corner radius
    {2050, 0.04, kLength, WireWizardDlg::IDS_SIZE_RANGE},      // tape width
    {2056, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // overlap
    {2069, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // laminate
    {2068, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // tack
    {2066, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // label corner radius
}};

// The kind a marking-preview copy is laid out as.
int MarkingKind(int kind) {
  // The layout draws kinds 7, 8, 12 and 13 as a strip beside the cable's section and leaves out
  // text copies that reach past the cut lines.
  switch (kind) {
    case 0: return 7;
    case 1: return 8;
    case 5: return 12;
    case 6: return 13;
    default: return kind;
  }
}

}  // namespace

// The header declares this instantiation extern, so the template's members are generated here for
// every file that includes it.
template class WireWizardOf<CWrapAroundDlg, CWrapAround, CWrapAroundShapePage, CWrapAroundPage2>;

CWrapAroundDlg::CWrapAroundDlg(plat::Window* parent) : WireWizardOf(IDD, kIds, kHeaders, kShapeChecks, parent) {}

// Answers the id of the control at fault, or 0 when all is well; the checks stop at the first
// failure.
unsigned CWrapAroundDlg::CheckTextPage() {
  CWrapAroundPage2& p = *textPage;
  // The count matters only for format 2. An empty box is refused even if the field still holds a
  // number in range.
  if (p.formatChoice == 2 &&
      (p.repeatCount < 1 || p.repeatCount > 100 || p.GetDlgItemText(CWrapAroundPage2::IDC_REPEAT_COUNT).empty())) {
    plat::MessageBoxById(IDS_REPEAT_RANGE, plat::MB_OK, this);
    return CWrapAroundPage2::IDC_REPEAT_COUNT;
  }
  if (!p.TakeChosenFace()) return CWrapAroundPage2::IDC_FONT;
  if (const unsigned refused = p.CheckSizeAndWidth(); refused != 0) return refused;
  return 0;
}

std::unique_ptr<CFrame> CWrapAroundDlg::PreviewCopy(int mode, int* rotation) {
  if (!workingCopy) return nullptr;
  std::unique_ptr<CFrame> frame = workingCopy->CloneForUndo();
  auto* c = static_cast<CWrapAround*>(frame.get());
  if (mode == 0) {
    // The kind has to change before the pages are applied, since applying them ends in the layout,
    // which branches on it.
    c->kind = MarkingKind(c->kind);
    c->CopyParametersToChildren();
  }
  c->ApplyWizardPages(this, view, 1);
  // The working copy keeps its real kind, so the fit note describes the label itself and not the
  // marking layout.
  workingCopy->ApplyWizardPages(this, view, 1);
  if (textPage) textPage->ShowFitNote(*workingCopy);
  *rotation = c->rotation;
  // Mode 2 keeps the label's turn. The others get (4 - rotation) & 3 more quarter turns: three for
  // rotation 1, none for rotation 0.
  if (mode == 2) return frame;
  if (mode == 0) c->EndTrack(view, 0);
  // Back to the marker rotation 0.
  for (int i = 0; i < ((4 - c->rotation) & 3); ++i) c->Rotate90(c->m_rcPosition);
  return frame;
}

// Tries the answers on copies and returns a message id, or 0 to accept; `focus` is set only for
// text that is too small.
unsigned CWrapAroundDlg::TryPages(unsigned* focus) {
  std::unique_ptr<CFrame> frame = workingCopy->CloneForUndo();
  auto* c = static_cast<CWrapAround*>(frame.get());
  c->ApplyWizardPages(this, view, 1);
  workingCopy->ApplyWizardPages(this, view, 1);
  if (CopyOutsideRange(*c)) return IDS_LABEL_TOO_LARGE;
  if (textPage->TextTooSmall(*c)) {
    *focus = CWrapAroundPage2::IDC_TEXT;
    return IDS_TEXT_TOO_SMALL;
  }
  return 0;
}

void CWrapAroundDlg::ApplyToLabel() { label->ApplyWizardPages(this, view, 0); }

int CWrapAround::ApplyWizardPages(CWrapAroundDlg* dialog, CDocumentView* view, int) {
  if (!dialog || !dialog->shapePage || !dialog->textPage) return 0;
  dialog->shapePage->ApplyTo(*this);
  dialog->textPage->ApplyTo(*this);
  // Mode 0 forces the layout: with any other mode EndTrack returns early when position and angle
  // are unchanged, although the parameters are new.
  EndTrack(view, 0);
  return 1;
}
