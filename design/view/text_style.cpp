// The text tool state of the selection and the view's text style commands: bold, italic,
// underline and reverse order from the text tool bar and the ribbon, the font box with its font
// list, the face of the ribbon's font-name box, and the text box printing options.

#include "design/view/text_style.h"

#include <algorithm>
#include <span>

#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/text/text_options.h"
#include "design/text/text_tool_bar.h"
#include "design/view/tavik_font_dialog.h"
#include "design/view/tavik_view.h"

// --- the counters ---

namespace {

// The attributes a text kind offers, in the order bold, italic, underline, reverse.
struct KindAttributes {
  ObjectKind kind;
  int TextToolState::*counter;
  bool bold, italic, underline, reverse;
};

constexpr KindAttributes kTextKinds[] = {
    {ObjectKind::Text, &TextToolState::m_nTextCount, true, true, true, true},
    {ObjectKind::ArcText, &TextToolState::m_nArcTextCount, true, false, false, true},
    {ObjectKind::LineText, &TextToolState::m_nLineTextCount, true, true, false, true},
    {ObjectKind::TimeBox, &TextToolState::m_nTimeBoxCount, true, true, true, false},
    {ObjectKind::MergeText, &TextToolState::m_nMergeTextCount, true, true, true, true},
    {ObjectKind::FrameText, &TextToolState::m_nFrameTextCount, true, true, true, true},
};

class Counter {
 public:
  void Visit(const CFrame* obj, bool inGroup) {
    if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) {
      for (const auto& member : group->Members()) Visit(member.get(), true);
      return;
    }
    // One look along the class chain for all the kinds asked about below: Select All and Undo
    // count thousands of objects.
    const std::span<const ObjectKind> kinds = ExactObjectKinds(obj);
    const auto is = [&kinds](ObjectKind kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    for (const KindAttributes& k : kTextKinds) {
      if (!is(k.kind)) continue;
      ++(state.*k.counter);
      const TextStyleFlags style = TextStyleOf(obj);
      current_ = style.face;
      state.m_nBoldCount += k.bold && style.bold;
      state.m_nItalicCount += k.italic && style.italic;
      state.m_nUnderlineCount += k.underline && style.underline;
      state.m_nReverseCount += k.reverse && style.reverse;
      CompareName();
      return;
    }
    if (is(ObjectKind::WrapAround) || is(ObjectKind::FlagTypeP)) {
      ++state.m_nWireMarkerCount;
      current_ = TextStyleOf(obj).face;
      CompareName();
      return;
    }
    if (is(ObjectKind::Table)) {
      ++state.m_nTableCount;
      TextStyleFlags all{{}, true, true, true, true};
      const std::vector<TextStyleFlags> cells = TableCellStyles(obj, inGroup);
      for (const TextStyleFlags& cell : cells) {
        current_ = cell.face;
        all.bold = all.bold && cell.bold;
        all.italic = all.italic && cell.italic;
        all.underline = all.underline && cell.underline;
        all.reverse = all.reverse && cell.reverse;
        CompareName();
      }
      if (!cells.empty()) {
        state.m_nBoldCount += all.bold;
        state.m_nItalicCount += all.italic;
        state.m_nUnderlineCount += all.underline;
        state.m_nReverseCount += all.reverse;
      }
      return;
    }
    // An object without text neither sets nor breaks the common face.
    CompareName();
  }

  TextToolState state;

 private:
  void CompareName() {
    if (state.m_strFontName.empty()) {
      state.m_strFontName = current_;
      state.m_nFontNameState = 1;
    } else if (current_ != state.m_strFontName) {
      ++state.m_nFontNameState;
    }
  }

  std::u16string current_;
};

}  // namespace

TextToolState CountTextToolState(const std::vector<CFrame*>& selection) {
  Counter counter;
  for (const CFrame* obj : selection) counter.Visit(obj, false);
  return counter.state;
}

int TextToolState::BoldTargets() const {
  return m_nTextCount + m_nArcTextCount + m_nLineTextCount + m_nTimeBoxCount + m_nMergeTextCount + m_nFrameTextCount +
         m_nTableCount;
}

int TextToolState::ItalicTargets() const {
  return m_nTextCount + m_nLineTextCount + m_nTimeBoxCount + m_nMergeTextCount + m_nFrameTextCount + m_nTableCount;
}

int TextToolState::UnderlineTargets() const {
  return m_nTextCount + m_nTimeBoxCount + m_nMergeTextCount + m_nFrameTextCount + m_nTableCount;
}

int TextToolState::ReverseTargets() const {
  return m_nTextCount + m_nArcTextCount + m_nLineTextCount + m_nMergeTextCount + m_nFrameTextCount + m_nTableCount;
}

bool TextToolState::HasFontTargets() const { return BoldTargets() != 0; }

std::u16string TextToolState::ShownFontName(const std::u16string& current) const {
  if (m_nFontNameState == 0) return current;
  return m_nFontNameState == 1 ? m_strFontName : std::u16string();
}

unsigned ToolBarStyleCommand(unsigned ribbonCommand) {
  switch (ribbonCommand) {
    case ID_OBJECT_BOLD_RIBBON: return ID_TEXT_BOLD;
    case ID_OBJECT_ITALIC_RIBBON: return ID_TEXT_ITALIC;
    case ID_OBJECT_UNDERLINE_RIBBON: return ID_TEXT_UNDERLINE;
    case ID_OBJECT_ORDER_RIBBON: return ID_TEXT_REVERSE;
    default: return 0;
  }
}

TextCommandState TextCommandStateOf(unsigned command, const TextToolState& s, int selected) {
  if (const unsigned toolBar = ToolBarStyleCommand(command)) command = toolBar;
  const bool any = selected >= 1;
  // Checked when every object the attribute applies to has it; with none, nothing has it.
  auto all = [](int count, int targets) { return targets != 0 && count == targets; };
  switch (command) {
    case ID_TEXT_BOLD: return {any && s.BoldTargets() != 0, all(s.m_nBoldCount, s.BoldTargets())};
    case ID_TEXT_ITALIC: return {any && s.ItalicTargets() != 0, all(s.m_nItalicCount, s.ItalicTargets())};
    case ID_TEXT_UNDERLINE: return {any && s.UnderlineTargets() != 0, all(s.m_nUnderlineCount, s.UnderlineTargets())};
    // Reverse order needs exactly one object that can run its characters backwards.
    case ID_TEXT_REVERSE: return {any && s.ReverseTargets() == 1, s.ReverseTargets() == 1 && s.m_nReverseCount == 1};
    case IDC_FONTBOX: return {any && s.HasFontTargets(), false};
    default: return {};
  }
}

// --- the view's commands ---

CTextToolFrame* CTavikView::TextToolFrame() { return dynamic_cast<CTextToolFrame*>(CTavikDoc::GetMainFrame()); }

void CTavikView::SyncTextToolState() {
  m_textTool = CountTextToolState(m_selection);
  if (CTextToolFrame* frame = TextToolFrame()) frame->SetRibbonFontName(m_textTool.ShownFontName(g_strCurrentFontName));
}

void CTavikView::OnTextStyle(unsigned id) {
  bool on;
  if (CTextToolFrame* frame = TextToolFrame()) {
    // The button has toggled before the command runs: the selection takes its new state.
    on = frame->IsTextToolBarButtonChecked(id);
    frame->CheckTextToolBarButton(id, on);
  } else {
    on = !TextCommandStateOf(id, m_textTool, int(m_selection.size())).checked;
  }
  ApplyTextStyleCommand(this, id, on);
}

void CTavikView::OnTextStyleRibbon(unsigned id) {
  const unsigned toolBar = ToolBarStyleCommand(id);
  if (toolBar == 0) return;
  theApp().m_commandLog.Write(id, u"");
  if (CTextToolFrame* frame = TextToolFrame())
    frame->CheckTextToolBarButton(toolBar, !frame->IsTextToolBarButtonChecked(toolBar));
  OnTextStyle(toolBar);
}

void CTavikView::OnUpdateTextStyle(plat::CmdUI& ui) {
  const TextCommandState state = TextCommandStateOf(ui.id(), m_textTool, int(m_selection.size()));
  ui.Enable(state.enabled);
  if (ui.id() != IDC_FONTBOX) ui.SetCheck(state.checked ? 1 : 0);
}

void CTavikView::OnFontBox() {
  theApp().m_commandLog.Write(IDC_FONTBOX, u"");
  CTextToolFrame* frame = TextToolFrame();
  std::u16string shown;
  if (frame == nullptr || !frame->GetRibbonFontBoxText(&shown)) return;
  CTavikFontDialog dlg(this);
  dlg.m_strFont = shown;
  dlg.m_fontNames = frame->GetFontNameList();
  dlg.m_rcMainWindow = frame->GetMainWindowScreenRect();
  dlg.m_rcFontBoxButton = frame->GetFontBoxButtonRect();
  if (dlg.DoModal() != plat::IDOK) return;
  frame->SetRibbonFontName(dlg.m_strFont);
  if (auto* view = dynamic_cast<plat::Window*>(CTavikDoc::GetMainFrame()->GetActiveView()))
    view->SendMessage(WM_APPLY_FONT);
}

std::intptr_t CTavikView::OnApplyFont(std::uintptr_t, std::intptr_t) {
  CTextToolFrame* frame = TextToolFrame();
  const std::u16string face = frame != nullptr ? frame->GetRibbonFontName() : std::u16string();
  // A name the font list does not know would leave the texts without a face.
  if (!face.empty()) ApplyTextAttribute(this, 0, 0, face);
  return 0;
}

void CTavikView::OnTextboxOption() {
  if (EditTextOutputOptions(this)) InvalidateAll();
}

void CTavikView::OnUpdateTextboxOption(plat::CmdUI& ui) {
  // Only a document that prints has printed text.
  ui.Enable(m_pDoc != nullptr && (m_pDoc->m_outputMode & 5) != 0);
}
