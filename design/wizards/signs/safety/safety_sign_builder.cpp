/*
 * Builds a safety sign in the result document from a template and the answers in m_state.
 * OpenTemplate loads the files, reads the answers back out of the loaded objects and applies them.
 * After that each setter goes through Store to ApplyState, which reloads the matching sub-template
 * and writes the answers of the current path into it, so edits start from fresh objects and do not
 * pile up. Objects and answers are matched by the element number in m_nExtra. FinishWizard belongs
 * at the very end, because another rebuild would bring back the objects it removes.
 */
#include "design/wizards/signs/safety/safety_sign_builder.h"

#include <cmath>
#include <vector>

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

using plat::Rect;

namespace {

constexpr unsigned kNotice = plat::MB_OK | plat::MB_ICONEXCLAMATION;
constexpr COLORREF kWhiteRgb = 0xFFFFFF;

void Say(const char16_t* text) { CTavikDoc::ShowMessage(0, kNotice, text); }

// Rectangles of shape kind 1 are the label outline, those of kind 0 the backings of a text item.
bool IsOutlineRect(const CDrawRect& r) { return r.m_nShapeKind == CDrawRect::kRoundRect; }
bool IsBackingRect(const CDrawRect& r) { return r.m_nShapeKind == CDrawRect::kRectangle; }

// Drops the fraction instead of rounding: 25 at a ratio of 1.5 is 37.5 and gives 37.
int TruncScaled(int value, double ratio) { return int(std::trunc(value * ratio)); }

// The sheet colour the screen and the preview show; colour index 0 draws in it.
void SetSheetColor(COLORREF color) { theApp().m_colorTable[0] = color; }

}  // namespace

// The sub-template is loaded first only to measure its cut frame. The template then takes its
// place so that the answers can be read from its objects, and ApplyState finally loads the
// sub-template variant that fits those answers. m_state is changed from the first step on, so
// after a 0 it no longer describes the sign that was open before.
int SafetySignBuilder::OpenTemplate(const std::u16string& fileName, const std::u16string& folder) {
  if (!m_state.SelectLayoutGroup(fileName, folder)) return 0;
  if (m_pResultDocument == nullptr) {
    Say(u"Error:Failed to Get Template Cutsize(Layoutsize).");
    return 0;
  }
  // The cut size comes from the sub-template: without it there is no size to keep.
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.m_templateName.GetSubTemplatePath())))
    return 0;
  Rect cut;
  GetCutFrameRect(&cut);
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.m_templateName.GetPath()))) {
    Say(u"Error:Failed to Open SafetyWizard File.");
    return 0;
  }
  // Must come before the read: with fromTemplate set, ReadStateFromDocument asks for the template
  // size, which is refused while the cut rectangle is narrower or lower than 1.
  m_state.SetTemplateCutRect(cut);
  if (!ReadStateFromDocument(&m_state, true) || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotRead, kNotice);
    return 0;
  }
  return 1;
}

int SafetySignBuilder::GetCutFrameRect(Rect* rect) const {
  if (m_pResultDocument == nullptr) return 0;
  for (const auto& o : m_pResultDocument->GetObjects())
    if (dynamic_cast<const CDrawCutFrame*>(o.get()) || dynamic_cast<const CDrawTora*>(o.get())) *rect = o->m_rcPosition;
  return 1;
}

// Collects everything in a working copy in two passes, first cut frame and stripe, then texts and
// rectangles. Only the parts that belong to the wizard path are then moved into the result.
// Neither the caller's state nor m_state is touched until all of that has succeeded, which also
// makes it fine to pass m_state itself, as OpenTemplate does.
int SafetySignBuilder::ReadStateFromDocument(SafetySignState* state, bool fromTemplate) {
  if (state == nullptr || !state->IsValid() || m_pResultDocument == nullptr) return 0;
  const CTavikDoc& doc = *m_pResultDocument;
  // Items 1 to 4 keep what the state holds when no text names them; the rest start afresh.
  SafetySignState work = *state;
  work.m_items[4] = SafetyTextItem::ForElement(kSafetyHeader);
  work.m_items[5] = SafetyTextItem::ForElement(kSafetyFooter);
  work.m_outline = SafetyOutline();
  work.m_stripe = SafetyStripe();
  work.m_markingText = SafetyMarkingText();
  // Only the symbol path gives up when the layout refuses this size. A marking goes on, since its
  // branch at the end stores m_markingLayout and not m_layout.
  if (fromTemplate) {
    int width = 0, height = 0;
    if (!state->GetTemplateSize(&width, &height)) {
      Say(u"Faild to Get Template Size.");
      return 0;
    }
    // A sign keeps its template's proportions only within the sides a sign may have: a label
    // outside them is named with its size, not left to fail later for want of a ratio.
    if (!work.m_layout.SetSize(width, height) && state->GetWizardPath() == kSymbolPath) {
      // Sizes are held in tenths of the shown unit: a width of 1234 is reported as 123.4.
      const std::u16string text =
          plat::Format(CTavikApp::LoadStringRes(kMsgTemplateSize), width / 10.0, height / 10.0,
                       SafetyLayoutArea::kMinSide / 10.0, SafetyLayoutArea::kMaxSide / 10.0);
      CTavikDoc::ShowMessage(kMsgTemplateSize, kNotice, text);
      return 0;
    }
  }
  for (const auto& o : doc.GetObjects()) {
    if (const auto* cut = dynamic_cast<const CDrawCutFrame*>(o.get())) {
      if (fromTemplate && !work.m_layout.FitToHeight(cut->m_rcPosition.Height(), &doc)) return 0;
      work.m_layout.SetRoundedFromCorners(cut->m_nCornerWidth, cut->m_nCornerHeight);
    } else if (const auto* stripe = dynamic_cast<const CDrawTora*>(o.get())) {
      work.m_markingLayout.m_present = 1;
      // When reading something other than a fresh template, the marking keeps the size from the
      // state, and only the stripe's width value and colours are taken from the object.
      if (fromTemplate) {
        work.m_markingLayout.m_height = stripe->m_rcPosition.Height();
        work.m_markingLayout.m_width = stripe->m_rcPosition.Width();
      }
      work.m_markingLayout.m_stripeValue = stripe->m_nStripeWidth;
      work.m_stripe.m_colorA = stripe->m_nColor1;
      work.m_stripe.m_colorB = stripe->m_nColor2;
    }
  }
  for (const auto& o : doc.GetObjects()) {
    const int element = o->m_nExtra;
    // The marking text has its own item outside the six numbered ones. For other element numbers
    // this is null: such texts are skipped, but an outline rectangle is still read, as it needs no
    // item.
    SafetyTextItem* item = element == kSafetyMarkingElement ? &work.m_markingText.m_item : work.Item(element);
    if (const auto* text = dynamic_cast<const CDrawText*>(o.get())) {
      if (item == nullptr) continue;
      // A header or footer is present even when switched off, and colour index 0 is what marks it
      // so. For the other elements the mere presence of a text switches the item on, even with
      // colour index 0.
      item->m_enabled = element == kSafetyHeader || element == kSafetyFooter ? (text->m_nColorIndex != 0 ? 1 : 0) : 1;
      item->m_elementNumber = element;
      item->m_text = text->m_strText;
      item->m_colorIndex = text->m_nColorIndex;
      item->m_marginSetting = text->m_nMarginAlign;
      // Each text with the marking's number counts as one cell, and the last one read supplies
      // wording and colour. The reset of m_markingText above keeps a second read from adding to
      // the count of the first.
      if (element == kSafetyMarkingElement) ++work.m_markingText.m_cellCount;
    } else if (const auto* rect = dynamic_cast<const CDrawRect*>(o.get())) {
      if (IsOutlineRect(*rect)) {
        work.m_outline.SetColorIndex(rect->m_nColorIndex);
        work.m_outline.SetLineWidth(rect->m_nLineWidth);
        work.m_outline.SetRoundedFromCorners(rect->m_nCornerWidth, rect->m_nCornerHeight);
      } else if (IsBackingRect(*rect) && item != nullptr) {
        // Only the index is stored here; m_backColorFlag follows when GetColorChoice derives it
        // from the index.
        item->m_backColorIndex = rect->m_nColorIndex;
        if (element == kSafetyMarkingElement) work.m_markingText.m_frame = 1;
      }
    }
  }
  // The base colour is not kept in any object. It is recovered from entry 0 of the colour table,
  // the entry ApplyMarkingStripe writes.
  work.m_stripe.SetBaseColorFromColor(theApp().GetColorRgb(0));
  // Starting from the caller's state leaves the other path's parts as they were: reading a marking
  // does not disturb the main texts or the layout.
  SafetySignState copy = *state;
  bool stored = true;
  switch (state->GetWizardPath()) {
    case kSymbolPath:
      stored = copy.SetOutline(work.m_outline) && copy.SetMainText(work.m_items[0], work.m_items[1]) &&
               copy.SetSubText(work.m_items[2], work.m_items[3]) &&
               copy.SetHeaderFooter(work.m_items[4], work.m_items[5]) && copy.SetLayout(work.m_layout);
      break;
    case kMarkingPath:
      stored = copy.SetStripe(work.m_stripe) && copy.SetMarkingText(work.m_markingText) &&
               copy.SetMarkingLayout(work.m_markingLayout);
      break;
    default: return 0;
  }
  if (!stored) return 0;
  *state = copy;
  // The builder adopts the answers even when the caller passed a state of its own, so that the
  // next setter continues from them.
  m_state = copy;
  return 1;
}

int SafetySignBuilder::ApplyState(const SafetySignState& state) {
  if (!state.IsValid() || m_pResultDocument == nullptr || m_pResultDocument->GetObjects().empty()) return 0;
  m_state = state;
  // Answers written into the wrong variant, or into whatever the document held before a failed
  // load, would make a half-built sign look finished.
  if (!m_state.SelectSubTemplateVariant()) return 0;
  if (!LoadLabelFileIntoDocument(m_pResultDocument, plat::ToFileSystemPath(m_state.m_templateName.GetSubTemplatePath())))
    return 0;
  // Every part is applied, one after the other: each works on what the one before left (the
  // cells are laid into the resized stripe and framed by the sheet colour the stripe set).
  int applied = 1;
  switch (m_state.GetWizardPath()) {
    case kSymbolPath:
      // Resizing goes first because it scales the outline's corners and the text margins.
      // ApplyOutline may then square the corners, and UpdateTextObjects fits each frame to its
      // text at the final size.
      applied *= ResizeLabel(m_state.m_layout);
      applied *= ApplyOutline(m_state.m_outline);
      // Switched-off items are written too; their objects stay in the document until FinishWizard,
      // so they can be switched on again.
      for (const SafetyTextItem& item : m_state.m_items) applied *= UpdateTextObjects(item);
      return applied;
    case kMarkingPath:
      applied *= ResizeMarkingLabel(m_state.m_markingLayout);
      applied *= ApplyMarkingStripe(m_state.m_stripe);
      applied *= BuildMarkingCells(m_state.m_markingText);
      return applied;
    default: return 0;
  }
}

// The setter passed as argument has already changed m_state by the time this runs, and a failure
// does not restore the earlier answers. When a resize fails on the page size, the user sees that
// message first and this one after it.
int SafetySignBuilder::Store(bool stored) {
  if (!stored || !ApplyState(m_state)) {
    CTavikDoc::ShowMessage(kMsgCannotChange, kNotice);
    return 0;
  }
  return 1;
}

int SafetySignBuilder::SetOutline(const SafetyOutline& outline) { return Store(m_state.SetOutline(outline)); }
int SafetySignBuilder::SetMainText(const SafetyTextItem& line1, const SafetyTextItem& line2) {
  return Store(m_state.SetMainText(line1, line2));
}
int SafetySignBuilder::SetSubText(const SafetyTextItem& line1, const SafetyTextItem& line2) {
  return Store(m_state.SetSubText(line1, line2));
}
int SafetySignBuilder::SetHeaderFooter(const SafetyTextItem& header, const SafetyTextItem& footer) {
  return Store(m_state.SetHeaderFooter(header, footer));
}
int SafetySignBuilder::SetLayout(const SafetyLayoutArea& layout) { return Store(m_state.SetLayout(layout)); }
int SafetySignBuilder::SetMarkingStripe(const SafetyStripe& stripe) { return Store(m_state.SetStripe(stripe)); }
int SafetySignBuilder::SetMarkingLayout(const SafetyMarkingLayout& layout) {
  return Store(m_state.SetMarkingLayout(layout));
}
int SafetySignBuilder::SetMarkingText(const SafetyMarkingText& text) { return Store(m_state.SetMarkingText(text)); }

int SafetySignBuilder::ResizeLabel(const SafetyLayoutArea& layout) {
  if (!m_pResultDocument->FitPageToExtent(layout.GetRect())) {
    CTavikDoc::ShowMessage(kMsgPageSize, kNotice);
    return 0;
  }
  // Has to precede ScaleObjectAttributes: it also breaks up the groups, and only then are their
  // members found by the loop over the document's objects.
  ScaleObjectsToRect(layout.GetRect());
  int width = 0, height = 0;
  if (!m_state.GetTemplateSize(&width, &height) || !ScaleObjectAttributes(layout, {0, 0, width, height})) {
    Say(u"Faild to Resize SafetyWizard AdditionalData.");
    return 0;
  }
  return 1;
}

int SafetySignBuilder::ResizeMarkingLabel(const SafetyMarkingLayout& layout) {
  if (!m_pResultDocument->FitPageToExtent(layout.GetPageRect())) {
    CTavikDoc::ShowMessage(kMsgPageSize, kNotice);
    return 0;
  }
  ScaleObjectsToRect(layout.GetPageRect());
  // The stripe width is set to the chosen value outright, not scaled with the label.
  for (CDrawTora* stripe : ObjectsOf<CDrawTora>(*m_pResultDocument)) stripe->m_nStripeWidth = layout.GetStripeValue();
  return 1;
}

int SafetySignBuilder::ScaleObjectsToRect(const Rect& rect) {
  CTavikDoc& doc = *m_pResultDocument;
  ::ScaleObjectsToRect(doc, rect);
  // A template's own groups come apart too: the element numbers live on their members.
  for (CGroupFrame* group : ObjectsOf<CGroupFrame>(doc)) {
    AddUngroupedMembers(doc, *group);
    doc.RemoveObjects({group});
  }
  return 1;
}

// Adjusts corner sizes and text margins to the new label size. Width and height have separate
// ratios: from 1000 x 500 to 1500 x 500, a corner of 25 x 25 becomes 37 x 25.
int SafetySignBuilder::ScaleObjectAttributes(const SafetyLayoutArea& layout, const Rect& templateRect) {
  int width = 0, height = 0;
  layout.GetSize(&width, &height);
  // Both sides are divisors below.
  if (templateRect.Width() < 1 || templateRect.Height() < 1) return 0;
  const double sx = double(width) / templateRect.Width(), sy = double(height) / templateRect.Height();
  for (const auto& o : m_pResultDocument->GetObjects()) {
    if (auto* text = dynamic_cast<CDrawText*>(o.get())) {
      if (m_state.Item(text->m_nExtra) == nullptr) continue;
      // The ratios are taken against the template's size first, since the scaling to the layout on
      // the next line builds on them.
      text->StoreMarginRatios(templateRect);
      text->ScaleMargins(layout.GetRect());
    } else if (auto* cut = dynamic_cast<CDrawCutFrame*>(o.get())) {
      // A layout that is not rounded gets square cut corners here. The outline's corners below are
      // scaled regardless, because ApplyOutline decides about their rounding later.
      cut->m_nCornerWidth = layout.IsRounded() ? TruncScaled(cut->m_nCornerWidth, sx) : 0;
      cut->m_nCornerHeight = layout.IsRounded() ? TruncScaled(cut->m_nCornerHeight, sy) : 0;
    } else if (auto* r = dynamic_cast<CDrawRect*>(o.get()); r && IsOutlineRect(*r)) {
      r->m_nCornerWidth = TruncScaled(r->m_nCornerWidth, sx);
      r->m_nCornerHeight = TruncScaled(r->m_nCornerHeight, sy);
    }
  }
  return 1;
}

int SafetySignBuilder::ApplyOutline(const SafetyOutline& outline) {
  for (CDrawRect* r : ObjectsOf<CDrawRect>(*m_pResultDocument)) {
    if (!IsOutlineRect(*r)) continue;
    // An outline that is shown with colour index 0 keeps the colour of the sub-template.
    if (outline.m_colorIndex != 0 || !outline.m_shown) r->m_nColorIndex = outline.GetShownColorIndex();
    r->m_nLineWidth = outline.m_lineWidth;
    // Rounding is only ever taken away: a rounded outline keeps the corners the resize left, so an
    // outline that is square in the sub-template stays square.
    if (!outline.m_rounded) r->m_nCornerWidth = r->m_nCornerHeight = 0;
  }
  return 1;
}

int SafetySignBuilder::UpdateTextObjects(const SafetyTextItem& item) {
  // Number 0 would match every object whose m_nExtra is 0.
  if (item.m_elementNumber == 0) return 0;
  for (const auto& o : m_pResultDocument->GetObjects()) {
    if (o->m_nExtra != item.m_elementNumber) continue;
    if (auto* text = dynamic_cast<CDrawText*>(o.get())) {
      text->m_nColorIndex = item.m_colorIndex;
      // An empty answer leaves the sub-template's own wording in place.
      if (!item.m_text.empty()) {
        text->m_strText = item.m_text;
        // The count is capped, not wrapped: 70000 characters count as 65535, where a bare cast
        // would give 4464. The string itself is not shortened.
        text->m_nCharCount = std::uint16_t(std::min<std::size_t>(item.m_text.size(), 0xFFFF));
      }
      // The frame is fitted last, when wording and margins are final.
      text->ApplyMargins(item.m_marginSetting);
      text->AdjustFrameToText();
    } else if (auto* r = dynamic_cast<CDrawRect*>(o.get()); r && IsBackingRect(*r)) {
      r->m_nColorIndex = item.m_backColorIndex;
    }
  }
  return 1;
}

int SafetySignBuilder::ApplyMarkingStripe(const SafetyStripe& stripe) {
  COLORREF sheet = 0;
  stripe.GetBaseColor(&sheet);
  SetSheetColor(sheet);
  std::int32_t a = 0, b = 0;
  // A stripe colour equal to the base colour comes back as 0 and so draws in the sheet colour just
  // set.
  stripe.GetStripeColors(&a, &b);
  for (CDrawTora* tora : ObjectsOf<CDrawTora>(*m_pResultDocument)) {
    tora->m_nColor1 = a;
    tora->m_nColor2 = b;
  }
  return 1;
}

// Clones the model text once per cell, then replaces the document's whole contents. With several
// stripes or texts, the last of each is used.
int SafetySignBuilder::BuildMarkingCells(const SafetyMarkingText& marking) {
  if (m_pResultDocument == nullptr) return 0;
  CTavikDoc& doc = *m_pResultDocument;
  CDrawTora* stripe = nullptr;
  CDrawText* model = nullptr;
  for (const auto& o : doc.GetObjects()) {
    if (auto* t = dynamic_cast<CDrawTora*>(o.get())) stripe = t;
    else if (auto* x = dynamic_cast<CDrawText*>(o.get())) model = x;
  }
  // No cells to divide into: a cell count below 1 would divide by zero.
  if (stripe == nullptr || model == nullptr || marking.m_cellCount < 1) return 0;
  const int n = marking.m_cellCount;
  const Rect& s = stripe->m_rcPosition;
  const int w = s.Width();
  // From a width of 81 on, 40 is kept free at either end and frames stand 20 off their text. A
  // narrower stripe is used in full, since taking 80 away would leave nothing.
  const int margin = w < 81 ? 0 : 20;
  const int usable = w < 81 ? w : w - 80;
  const int offset = w < 81 ? 0 : 40;
  const SafetyTextItem& item = marking.m_item;
  std::vector<std::unique_ptr<CFrame>> texts, frames;
  for (int i = 0; i < n; ++i) {
    // Multiplying before dividing spreads the remainder over the cells. With a width of 1000 and 3
    // cells, usable is 920 and the cells start 40, 346 and 653 from the stripe's left, each 306
    // wide.
    const int left = s.left + usable * i / n + offset;
    const Rect cell{left, model->m_rcPosition.top, left + usable / n, model->m_rcPosition.bottom};
    std::unique_ptr<CFrame> copy = model->CloneForUndo();
    auto* text = static_cast<CDrawText*>(copy.get());
    text->m_nColorIndex = item.m_colorIndex;
    if (!item.m_text.empty()) {
      text->m_strText = item.m_text;
      text->m_nCharCount = std::uint16_t(std::min<std::size_t>(item.m_text.size(), 0xFFFF));
    }
    text->SetInnerMargins(cell, item.m_marginSetting);
    text->AdjustFrameToText();
    // The frame is built around the fitted text, not the cell, so it has to wait for
    // AdjustFrameToText.
    if (marking.m_frame == 1) {
      const Rect& p = text->m_rcPosition;
      auto frame = std::make_unique<CDrawRect>(Rect{p.left - margin, p.top - margin, p.right + margin, p.bottom + margin});
      frame->m_nShapeKind = CDrawRect::kRectangle;
      // This number together with the rectangle kind is what ReadStateFromDocument recognises as
      // the marking's frame.
      frame->m_nExtra = kSafetyMarkingElement;
      frame->m_nLineWidth = 10;
      frame->m_nLineStyle = 1;
      frame->m_nCornerWidth = frame->m_nCornerHeight = 0;
      frame->m_strName = CTavikApp::LoadStringRes(34002);
      const COLORREF sheet = theApp().GetColorRgb(0);
      // On a white sheet, or one matching table entry 8, the frame gets index 0 and draws in the
      // sheet colour itself; on other sheets it gets 4.
      frame->m_nColorIndex = sheet == kWhiteRgb || sheet == theApp().GetColorRgb(8) ? 0 : 4;
      frames.push_back(std::move(frame));
    }
    texts.push_back(std::move(copy));
  }
  // The stripe, the frames and the texts, in that order; the model text, the template's last
  // rectangle and everything else leave.
  std::unique_ptr<CFrame> kept;
  // The stripe must be moved out before the clear, which destroys the rest, the model included.
  // All cloning has to be done by then.
  for (auto& o : doc.m_objects)
    if (o.get() == stripe) kept = std::move(o);
  doc.m_objects.clear();
  doc.AddObject(std::move(kept));
  for (auto& f : frames) doc.AddObject(std::move(f));
  for (auto& t : texts) doc.AddObject(std::move(t));
  doc.SetModifiedFlag(true);
  return 1;
}

// A switched-off item loses text and backing. On the symbol path an item that is on still loses
// its backing when its back colour index is 0, while a marking keeps its frames. Objects are
// gathered first because removing them inside the loop would alter the list being walked.
int SafetySignBuilder::RemoveDisabledItemObjects(const SafetyTextItem& item, int path) {
  if (item.m_elementNumber == 0) return 1;
  std::vector<CFrame*> gone;
  for (const auto& o : m_pResultDocument->GetObjects()) {
    if (o->m_nExtra != item.m_elementNumber) continue;
    if (dynamic_cast<const CDrawText*>(o.get()) && !item.m_enabled) gone.push_back(o.get());
    if (auto* r = dynamic_cast<const CDrawRect*>(o.get()); r && IsBackingRect(*r) &&
                                                            (!item.m_enabled || (path == kSymbolPath && item.m_backColorIndex == 0)))
      gone.push_back(o.get());
  }
  m_pResultDocument->RemoveObjects(gone);
  return 1;
}

int SafetySignBuilder::RemoveOutlineRects(const SafetyOutline& outline) {
  if (outline.m_shown) return 1;
  std::vector<CFrame*> gone;
  for (CDrawRect* r : ObjectsOf<CDrawRect>(*m_pResultDocument))
    if (IsOutlineRect(*r)) gone.push_back(r);
  m_pResultDocument->RemoveObjects(gone);
  return 1;
}

// A failed removal is reported but does not stop the rest, and the result is still 1; 0 means only
// that there was no document or no valid state.
int SafetySignBuilder::FinishWizard() {
  if (m_pResultDocument == nullptr || !m_state.IsValid()) return 0;
  const int path = GetPath();
  int ok = 1;
  for (const SafetyTextItem& item : m_state.m_items) ok *= RemoveDisabledItemObjects(item, path);
  ok *= RemoveDisabledItemObjects(m_state.m_markingText.m_item, path);
  if (!ok) Say(u"Faild to Delete Disabled Objects.");
  if (!RemoveOutlineRects(m_state.m_outline)) Say(u"Faild to Delete Disabled Objects.");
  return 1;
}

// For a template named AB[END]cd this gives AB[END]; without the tag the whole name is kept. The
// cut to 256 characters comes before the search, so a tag reaching past that point is not found.
std::u16string SafetySignBuilder::GetUserTemplatePrefix() const {
  std::u16string base = plat::FromFileSystemPath(plat::ToFileSystemPath(m_state.m_templateName.GetPath()).stem());
  if (base.size() > 256) base.resize(256);
  const std::size_t end = base.find(kSafetyEndTag);
  return end == std::u16string::npos ? base : base.substr(0, end + kSafetyEndTag.size());
}

int SafetySignBuilder::SaveUserTemplate(const std::filesystem::path& root, const std::u16string& group,
                                        const std::u16string& name) {
  // Without a document the -1 comes back with no message from here.
  if (m_pResultDocument == nullptr) return -1;
  return SaveUserTemplateFile(*m_pResultDocument, root / plat::ToFileSystemPath(group) /
                                                      plat::ToFileSystemPath(GetUserTemplatePrefix() + name));
}
