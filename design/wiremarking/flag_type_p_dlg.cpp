// The flag wizard: its ids, headers, checks and the label's page transfer.
#include "design/wiremarking/flag_type_p_dlg.h"

#include <array>

#include "design/wiremarking/wire_wizard_of_impl.h"

#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flagp_page2.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Values are matched to the members of WireWizardIds by position, and as they are plain unsigned
// numbers, a swapped pair would still compile.
constexpr WireWizardIds kIds{CFlagTypePDlg::IDC_TAB,
                             CFlagTypePDlg::IDC_MARKING_PREVIEW,
                             CFlagTypePDlg::IDC_LABEL_PREVIEW,
                             CFlagTypePDlg::IDC_PLACEMENT_PREVIEW,
                             CFlagTypePDlg::IDC_MARKING_FRAME,
                             CFlagTypePDlg::IDC_LABEL_FRAME,
                             CFlagTypePDlg::IDC_PLACEMENT_FRAME,
                             CFlagTypePDlg::IDC_VSCROLL,
                             CFlagTypePDlg::IDC_HSCROLL,
                             CFlagTypePDlg::IDC_HEADER,
                             CFlagTypePDlg::IDC_TITLE,
                             CFlagTypePDlg::IDC_DESCRIPTION,
                             CFlagTypePDlg::IDC_PLACEMENT_NOTE,
                             CFlagTypePDlg::IDC_SHAPE_TAB_FRAME};

constexpr std::array<WireWizardHeader, 3> kHeaders{{
    {2, 303, 43213, 43220},
    {3, 273, 43214, 43221},
    {4, 304, 43215, 43222},
}};

constexpr double kSection = 125.984, kLength = 125.98;
// The bounds, in inches, repeat those of the shape page's boxes and its DoDataExchange, so a limit
// changed here has to change there too. CFlagpPage1::CheckedValue needs a case for each id, as it
// answers 0 for one it does not know.
constexpr std::array<WireValueCheck, 12> kShapeChecks{{
    {1938, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // diameter
    {2037, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // thickness
    {2036, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // width
    {2042, 0.004, kSection, WireWizardDlg::IDS_LENGTH_RANGE},  // circumference
    {2038, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // corner radius
    {2048, 0.04, kLength, WireWizardDlg::IDS_SIZE_RANGE},      // band width
    {1935, 0.04, kLength, WireWizardDlg::IDS_SIZE_RANGE},      // tape width
    {2049, 0.04, kLength, WireWizardDlg::IDS_SIZE_RANGE},      // flag length
    {1945, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // label corner radius
    {2044, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // distance
    {2045, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // overlap
    {1946, 0, kLength, WireWizardDlg::IDS_RADIUS_RANGE},       // joint radius
}};

}  // namespace

// Pairs with the extern template declaration in the header: the wizard's members are instantiated
// here, where the label and both page classes are complete.
template class WireWizardOf<CFlagTypePDlg, CFlagTypeP, CFlagShapePage, CFlagpPage2>;

CFlagTypePDlg::CFlagTypePDlg(plat::Window* parent) : WireWizardOf(IDD, kIds, kHeaders, kShapeChecks, parent) {}

int CFlagTypePDlg::MarkingPreviewHalfTurns() const { return shapePage && shapePage->UpsideDown() ? 1 : 0; }
// Mode 0 is the marking preview, which LayoutMarkingPreview lays out; EndTrack on a preview kind
// would leave its texts unplaced.
bool CFlagTypePDlg::LayoutAfterMove(int mode) const { return mode != 0; }

unsigned CFlagTypePDlg::CheckTextPage() {
  CFlagpPage2& p = *textPage;
  if (!p.TakeChosenFace()) return CFlagpPage2::IDC_FONT;
  return p.CheckSizeAndWidth();
}

// The pages are written into a clone, so the turns below do not touch the working copy, which is
// brought up to the pages unturned. Without a working copy the answer is null and `*rotation`
// stays unset.
std::unique_ptr<CFrame> CFlagTypePDlg::PreviewCopy(int mode, int* rotation) {
  if (!workingCopy) return nullptr;
  std::unique_ptr<CFrame> frame = workingCopy->CloneForUndo();
  auto* c = static_cast<CFlagTypeP*>(frame.get());
  if (mode == 0) {
    // Only the flag kinds have a marking preview; the copy of another is drawn as it is.
    if (c->kind >= 2 && c->kind <= 4) {
      // Kinds 2, 3 and 4 become the preview kinds 9, 10 and 11.
      c->kind += 7;
      c->CopyParametersToChildren();
      c->ApplyWizardPages(this, view, 1);
      workingCopy->ApplyWizardPages(this, view, 0);
    }
  } else {
    c->ApplyWizardPages(this, view, 0);
    workingCopy->ApplyWizardPages(this, view, 0);
  }
  *rotation = c->rotation;
  if (mode == 2) return frame;
  // Quarter turns that bring the label back upright: rotation 1 needs 3, and the mask makes
  // rotation 0 need 0 instead of 4. An upside-down marker adds 2 in the marking preview.
  const int turns = ((4 - c->rotation) & 3) + (mode == 0 ? 2 * MarkingPreviewHalfTurns() : 0);
  for (int i = 0; i < turns; ++i) c->Rotate90(c->m_rcPosition);
  return frame;
}

// Answers 0 when the pages can be accepted, otherwise a message id; `*focus` is set only when a
// text fails. The working copy and the text page must exist.
unsigned CFlagTypePDlg::TryPages(unsigned* focus) {
  std::unique_ptr<CFrame> frame = workingCopy->CloneForUndo();
  auto* c = static_cast<CFlagTypeP*>(frame.get());
  c->ApplyWizardPages(this, view, 0);
  workingCopy->ApplyWizardPages(this, view, 0);
  if (CopyOutsideRange(*c)) return IDS_LABEL_TOO_LARGE;
  const bool has1 = !textPage->text1.empty(), has2 = !textPage->text2.empty();
  // Judged after the layout, which may have shrunk the text: 4 lines in a stack of 30 end up 7
  // high and fail.
  const auto heightOff = [](const CDrawText& t) { return t.m_nCharHeight < 10 || t.m_nCharHeight > 32000; };
  const auto widthOff = [](const CDrawText& t) { return t.m_nWidthRatio < 1 || t.m_nWidthRatio > 32000; };
  const std::array<std::pair<bool, unsigned>, 4> checks{{
      {has1 && heightOff(*c->text1Box), CFlagpPage2::IDC_TEXT1},
      {has2 && heightOff(*c->text2Box), CFlagpPage2::IDC_TEXT2},
      {has1 && widthOff(*c->text1Box), CFlagpPage2::IDC_TEXT1},
      {has2 && widthOff(*c->text2Box), CFlagpPage2::IDC_TEXT2},
  }};
  // The first failure wins, so a height fault in Text2 is reported before a width fault in Text1.
  for (const auto& [failed, control] : checks)
    if (failed) {
      *focus = control;
      return IDS_TEXT_TOO_SMALL;
    }
  return 0;
}

void CFlagTypePDlg::ApplyToLabel() { label->ApplyWizardPages(this, view, 0); }

int CFlagTypeP::ApplyWizardPages(CFlagTypePDlg* dialog, CDocumentView* view, int preview) {
  if (!dialog || !dialog->shapePage || !dialog->textPage) return 0;
  dialog->shapePage->ApplyTo(*this);
  dialog->textPage->ApplyTo(*this);
  // The pages must be written first, as both layouts read the label's fields. Mode 0 gets past
  // EndTrack's early return, so new sizes are laid out even when the label has not moved.
  if (preview == 1) LayoutMarkingPreview(view);
  else EndTrack(view, 0);
  return 1;
}
