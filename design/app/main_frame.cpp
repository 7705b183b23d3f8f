/*
 * Builds the main window around one document and one view, and keeps its bars in step with both.
 * Create makes the ribbon, the tool bars, the status bar and the colour bar, then SetDocument puts
 * in the first view; later documents come in the same way. A zoom from the slider or either box is
 * tested against the page size, given to the view and written back to the controls by ShowZoom.
 * The colour bar follows the model, the selection and the view's current colour. Symbols from
 * other programs arrive over a socket and are passed to the view by a posted message.
 */
#include "design/app/main_frame.h"

#include <algorithm>

#include "design/app/bar_rules.h"
#include "design/app/design_app.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/file_mapping.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/gdi/font_database.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/system/shared_memory.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/common_dialogs.h"

namespace {

std::u16string Str(std::uint32_t id) { return plat::ProgramResources().String(id); }

// A command's text for a classic tool bar: the ribbon's text of the id, else the tool tip after
// the line break of its string.
std::u16string ButtonText(const plat::RibbonLayout& layout, unsigned id) {
  // The tool tip after the line break of the command's string; a command without one is named
  // as on the ribbon.
  const std::u16string s = Str(id);
  // A string that ends in its line break has no tip to give, so it falls through to the ribbon's
  // text.
  if (const std::size_t nl = s.find(u'\n'); nl != std::u16string::npos && nl + 1 < s.size()) return s.substr(nl + 1);
  if (const plat::RibbonElement* e = layout.FindElement(id)) return e->text;
  return s;
}

// The walk goes from the object's own class through its bases, so an object of a derived class
// matches the name of its base too.
bool Selected(const CFrame* obj, std::initializer_list<const char*> names) {
  for (const plat::RuntimeClass* c = obj->GetRuntimeClass(); c; c = c->base)
    for (const char* n : names)
      if (std::string_view(c->name) == n) return true;
  return false;
}

// What ShowBars remembers while print preview has the bars hidden.
struct HiddenBars {
  // Counts the hides not yet undone; the flags below belong to the first of them.
  int nesting = 0;
  bool status = false, ruler = false, colorBar = false, side1 = false, side2 = false, colorButtons = false;
} g_hiddenBars;

}  // namespace

// --- CTavikRibbonBar ---

std::u16string CTavikRibbonBar::QuickAccessKeyPath() { return CTavikApp::SettingsRoot() + u"\\RibbonBar"; }

int CTavikRibbonBar::LoadRibbon(plat::Window* frame, unsigned resourceId) {
  const auto layout = plat::RibbonLayout::Load(resourceId);
  // Only a missing layout or a ribbon that cannot be made fails the load. Fonts and stored
  // quick-access commands are extras whose absence still gives 1.
  if (!layout || !Create(frame, *layout, ID_VIEW_RULER)) return 0;
  // TrueType families the model's character sets allow; vertical-writing faces never.
  for (const std::u16string& face : plat::FontDatabase::Instance().OfferedFaceNames(
           [](std::uint8_t charSet) { return theApp().m_modelInfo.IsCharsetAllowed(charSet); }))
    AddFontName(face);
  SetComboItems(ID_EDIT_FONT, m_fontNames);
  // The list has to be filled before this call, because SetFontName shows only names it finds in
  // `m_fontNames`.
  SetFontName(theApp().m_defaultFont);
  // The stored commands replace those of the layout only when the key opens, both values can be
  // read and the bytes parse against the count. Otherwise the quick-access bar stays as Create
  // made it.
  plat::RegKey key;
  if (plat::RegKey::Create(plat::Hive::CurrentUser, QuickAccessKeyPath(), key) == plat::RegStatus::Success) {
    std::uint32_t count = 0;
    std::vector<std::uint8_t> bytes;
    if (key.QueryDword(u"QATvolume", count) == plat::RegStatus::Success &&
        key.QueryBinary(u"QuickAccessToolBar", bytes) == plat::RegStatus::Success)
      if (auto ids = ParseQuickAccessState(count, bytes))
        SetQuickAccessCommands(std::vector<unsigned>(ids->begin(), ids->end()));
  }
  return 1;
}

// A name already listed is not added twice, and the result is 1 in both cases.
int CTavikRibbonBar::AddFontName(std::u16string_view name) {
  if (m_fontNames.Find(name) < 0) m_fontNames.emplace_back(name);
  return 1;
}

// Text in the box that is no listed face gives an empty string, so a caller never gets the name of
// a font that was not offered.
std::u16string CTavikRibbonBar::GetSelectedFontName() const {
  const std::u16string text = GetComboText(ID_EDIT_FONT);
  return m_fontNames.Find(text) >= 0 ? text : std::u16string();
}

void CTavikRibbonBar::SetFontName(std::u16string_view name) {
  // An empty name clears the box (a selection of mixed fonts); a name this system knows by a
  // substitute shows as that family; any other unknown name changes nothing.
  if (name.empty()) {
    SetComboText(ID_EDIT_FONT, name);
    return;
  }
  for (std::u16string_view listed : plat::FontDatabase::ListedNames(name))
    if (m_fontNames.Find(listed) >= 0) {
      SetComboText(ID_EDIT_FONT, listed);
      return;
    }
}

// A zoom that fits but is no item yet is appended and then selected: 137 adds "137%". SetZoomText
// adds and removes only the fixed steps, so such an item stays in the list afterwards.
void CTavikRibbonBar::UpdateZoomCombo(int zoom, bool fits) {
  const std::u16string text = plat::Format(u"%d%%", zoom);
  // A zoom the page cannot take is no item of the boxes: they show none then.
  if (SelectComboText(IDC_ZOOM_CUSTOM, text) || !fits) return;
  std::vector<std::u16string> items = GetComboItems(IDC_ZOOM_CUSTOM);
  items.push_back(text);
  SetComboItems(IDC_ZOOM_CUSTOM, items);
  SelectComboText(IDC_ZOOM_CUSTOM, text);
}

// --- CTavikToolBar, CSideBar ---

bool CTavikToolBar::Create(plat::Window* frame) {
  const auto buttons = plat::ToolBar::LoadButtons(128);
  auto* main = dynamic_cast<CMainFrame*>(frame);
  if (!buttons || !main) return false;
  // The button texts come from the ribbon's layout, held here by reference, so the ribbon must be
  // loaded before any of these bars is made.
  const plat::RibbonLayout& layout = main->m_wndRibbonBar.layout();
  if (!plat::ToolBar::Create(frame, 59392, *buttons, [&layout](unsigned id) { return ButtonText(layout, id); },
                             plat::DockSide::Top, false))
    return false;
  // The box starts with every step; SetZoomText takes out those the page cannot be shown at once a
  // document is in place.
  std::vector<std::u16string> zooms;
  for (int z : kZoomLevels) zooms.push_back(plat::Format(u"%d%%", z));
  return ReplaceWithCombo(32771, 1975, 80, zooms);
}

bool CSideBar::Create(plat::Window* frame, unsigned id) {
  const auto buttons = plat::ToolBar::LoadButtons(id);
  auto* main = dynamic_cast<CMainFrame*>(frame);
  if (!buttons || !main) return false;
  const plat::RibbonLayout& layout = main->m_wndRibbonBar.layout();
  m_nCreated = plat::ToolBar::Create(frame, id, *buttons, [&layout](unsigned b) { return ButtonText(layout, b); },
                                     plat::DockSide::Right, true);
  return m_nCreated != 0;
}

// --- CMainFrame ---

CMainFrame::CMainFrame() : m_recentFiles(CTavikApp::SettingsRoot() + u"\\Recent File List", kRecentFileCount, 30) {}

// The server's handler holds `this`, so the server is closed before the members go. The documents'
// pointer to the main frame is cleared only while it still names this frame, which leaves a frame
// registered later in place.
CMainFrame::~CMainFrame() {
  m_symbolServer.Close();
  if (CTavikDoc::GetMainFrame() == this) CTavikDoc::SetMainFrame(nullptr);
}

// The map is built once, at the first call, and is chained to the map of the base frame. Ranges of
// a single id are used for the bars because OnViewBar takes the id as its argument, which lets one
// handler serve them all.
const plat::CommandMap& CMainFrame::GetCommandMap() const {
  static const plat::CommandMap map(&plat::FrameWindow::GetCommandMap(), {
      plat::on::Command(ID_ZOOM_SLIDER, &CMainFrame::OnZoomSlider),
      plat::on::Command(IDC_ZOOM_CUSTOM, &CMainFrame::OnZoomCombo),
      plat::on::Control(IDC_TOOLBAR_ZOOM, plat::CBN_SELENDOK, &CMainFrame::OnToolBarZoom),
      plat::on::Command(ID_VIEW_RULER, &CMainFrame::OnViewRuler),
      plat::on::Update(ID_VIEW_RULER, &CMainFrame::OnUpdateViewRuler),
      plat::on::Command(ID_VIEW_COLOR_BAR, &CMainFrame::OnViewColorBar),
      plat::on::Update(ID_VIEW_COLOR_BAR, &CMainFrame::OnUpdateViewColorBar),
      plat::on::Command(ID_VIEW_CUTSHAPE_BAR, &CMainFrame::OnViewCutShapeBar),
      plat::on::Update(ID_VIEW_CUTSHAPE_BAR, &CMainFrame::OnUpdateViewCutShapeBar),
      plat::on::CommandRange(32868, 32868, &CMainFrame::OnViewBar),
      plat::on::CommandRange(32799, 32799, &CMainFrame::OnViewBar),
      plat::on::CommandRange(32850, 32850, &CMainFrame::OnViewBar),
      plat::on::CommandRange(59401, 59401, &CMainFrame::OnViewBar),
      plat::on::CommandRange(59392, 59392, &CMainFrame::OnViewBar),
      plat::on::UpdateRange(32868, 32868, &CMainFrame::OnUpdateViewBar),
      plat::on::UpdateRange(32799, 32799, &CMainFrame::OnUpdateViewBar),
      plat::on::UpdateRange(32850, 32850, &CMainFrame::OnUpdateViewBar),
      plat::on::UpdateRange(59401, 59401, &CMainFrame::OnUpdateViewBar),
      plat::on::UpdateRange(59392, 59392, &CMainFrame::OnUpdateViewBar),
      plat::on::Update(ID_ALWAYS_DISABLED, &CMainFrame::OnUpdateAlwaysDisabled),
      plat::on::Command(ID_EDIT_FONT, &CMainFrame::OnEditFont),
      plat::on::Update(ID_EDIT_FONT, &CMainFrame::OnUpdateEditFont),
      plat::on::Update(ID_INDICATOR_CAPS, &CMainFrame::OnUpdateIndicator),
      plat::on::Update(ID_INDICATOR_NUM, &CMainFrame::OnUpdateIndicator),
      plat::on::Command(ID_FILE_SHEET_SETUP, &CMainFrame::OnFileSheetSetup),
      plat::on::Command(ID_VIEW_ZOOM_OPTIMAL, &CMainFrame::OnZoomToLabel),
      plat::on::Command(ID_NAMEPLATE_MODE, &CMainFrame::OnProductLabelMode),
      plat::on::Update(ID_NAMEPLATE_MODE, &CMainFrame::OnUpdateProductLabelMode),
      // the text bar
      plat::on::Command(ID_VIEW_TEXT_BAR, &CMainFrame::OnViewTextBar),
      plat::on::UpdateRange(ID_VIEW_TEXT_BAR, ID_VIEW_TEXT_BAR, &CMainFrame::OnUpdateViewBar),
      plat::on::Control(IDC_FONTBOX, plat::CBN_SELENDOK, &CMainFrame::OnTextBarFontSelected),
  });
  return map;
}

// The order matters: the ribbon comes before the tool bars, which take button texts from its
// layout, and the document comes last, since SetDocument writes to the zoom boxes and the status
// bar. A step that fails returns false at once and leaves the earlier parts standing for the
// destructor.
bool CMainFrame::Create(std::unique_ptr<CTavikDoc> doc) {
  if (!CreateFrame(Str(57344), {0, 0, 1280, 860})) return false;
  // The window class name the other programs look for.
  SetClassName(u"TavikAdvCaligraphicSystem");
  CTavikDoc::SetMainFrame(this);
  if (!plat::LoadCommandIcons(128)) return false;
  if (!m_wndRibbonBar.LoadRibbon(this, 321)) return false;
  if (!plat::InstallAccelerators(*this, 128)) return false;
  LoadRecentFiles();
  if (!m_wndToolBar.Create(this)) return false;
  const plat::RibbonLayout& layout = m_wndRibbonBar.layout();
  auto text = [&layout](unsigned id) { return ButtonText(layout, id); };
  struct Classic {
    plat::ToolBar* bar;
    unsigned id, resource;
  };
  // Each row gives the bar, its command id and the resource its buttons are loaded from. The ids
  // must agree with those in BarOf, or the view commands would not find the bar.
  for (const Classic& c : {Classic{&m_wndSelectBar, 32868, 162}, Classic{&m_wndObjectBar, 32799, 135},
                           Classic{&m_wndHelpBar, 32850, 155}, Classic{&m_wndCutShapeBar, 32869, 166},
                           Classic{&m_wndTableBar, 59401, 198}}) {
    const auto buttons = plat::ToolBar::LoadButtons(c.resource);
    if (!buttons || !c.bar->Create(this, c.id, *buttons, text, plat::DockSide::Top, false)) return false;
  }
  if (!m_wndTextBar.Create(this)) return false;
  if (!m_wndStatusBar.Create(this, 59393)) return false;
  m_wndStatusBar.AddLabel(ID_STATUS_LABEL, u"", false);
  m_wndStatusBar.AddProgress(ID_STATUS_PROGRESS, false);
  m_wndStatusBar.AddLabel(0, Str(34081).substr(Str(34081).find_first_not_of(u'\t')));
  m_wndStatusBar.AddEdit(ID_STATUS_SIZE, u"X=8888.8 Y=8888.8", 20);
  m_wndStatusBar.AddLabel(0, Str(34082).substr(Str(34082).find_first_not_of(u'\t')));
  m_wndStatusBar.AddEdit(ID_STATUS_CURSOR, u"X=8888.8 Y=8888.8", 20);
  m_wndStatusBar.AddLabel(ID_INDICATOR_CAPS, Str(ID_INDICATOR_CAPS));
  m_wndStatusBar.AddLabel(ID_INDICATOR_NUM, Str(ID_INDICATOR_NUM));
  // The slider runs from 0 to 80 and starts at 40, the middle, where ShowZoom also puts it for a
  // zoom that is no step.
  m_wndStatusBar.AddSlider(ID_ZOOM_SLIDER, 100, 0, 80, 10, 40, Str(34291));
  m_wndStatusBar.AddEdit(ID_STATUS_ZOOM_RATE, u"100%");
  m_wndStatusBar.SetPaneText(ID_STATUS_ZOOM_RATE, u"100%");
  if (!m_wndColorBar.Create(this)) return false;
  m_wndColorBar.GetSwatch(32846)->m_color = RGB(255, 255, 255);
  m_processColorAllowed = 1;
  // The table is indexed by colour number, 0 to 40. A number without a swatch gets no pointer,
  // which is why UpdateToolPane tests each entry before using it.
  for (int i = 0; i <= 40; ++i)
    if (const unsigned id = CColorBar::SwatchId(i)) m_swatches[std::size_t(i)] = m_wndColorBar.GetSwatch(id);
  // Innermost on the view's side (the side bars take their own column): the vertical first.
  if (!m_wndRulerVert.Create(this, ID_VIEW_RULER_VERT) || !m_wndRuler.Create(this, ID_VIEW_RULER)) return false;
  if (!m_wndSideBar1.Create(this, 346) || !m_wndSideBar2.Create(this, 347)) return false;
  // The panel is made along with the bars but stays hidden and disabled until ShowCellAlignPanel
  // is called.
  if (!m_wndCellAlign.Create(this)) return false;
  m_wndCellAlign.ShowWindow(plat::SW_HIDE);
  m_wndCellAlign.EnableWindow(false);
  SetDocument(std::move(doc));
  return true;
}

// Only a `hide` of zero has an effect; any other value leaves the panel as it is, shown or not.
void CMainFrame::ShowCellAlignPanel(int hide, plat::Point) {
  if (hide != 0) return;
  m_wndCellAlign.EnableWindow(true);
  m_wndCellAlign.ShowWindow(plat::SW_SHOWNORMAL);
  m_wndCellAlign.Refresh();
}

// Replaces document and view together; `doc` must not be null. The new view is complete and active
// before the old one is destroyed, and the old document goes only after its view. Pointers to the
// earlier document or view are dead once this returns.
void CMainFrame::SetDocument(std::unique_ptr<CTavikDoc> doc) {
  auto view = std::make_unique<CTavikView>();
  view->AttachDocument(doc.get());
  view->Create(this, {0, 0, 100, 100}, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_HSCROLL | plat::WS_VSCROLL, 59648);
  // Drawing objects dragged from the record grid or another program drop on the layout.
  view->RegisterDropTarget();
  SetActiveView(view.get());
  m_pPane = std::move(view);  // the old view leaves the old document as it goes
  m_pDoc = std::move(doc);
  // The first update waits until both members are set, so that code reached from it through the
  // frame finds the new pair. The zoom calls after it need them as well.
  m_pPane->OnInitialUpdate();
  SetZoomText();
  ShowZoom(m_pDoc->m_zoom);
  OnUpdateFrameTitle(m_pDoc->GetTitle());
}

// A title "Sign" gives "Sign - " and the program's name; an empty one gives the name alone,
// without the dash.
void CMainFrame::OnUpdateFrameTitle(const std::u16string& title) {
  const std::u16string app = Str(57344);
  SetWindowText(title.empty() ? app : title + u" - " + app);
}

// An empty path means that the dialog was cancelled or returned no file, so callers must test for
// it before saving. The proposed path is split: its folder is where the dialog opens, its last
// part the name offered.
std::filesystem::path CMainFrame::PromptSaveFileName(const std::filesystem::path& proposed, bool saveCopy) {
  plat::FileDialogRequest request;
  request.save = true;
  request.owner = this;
  request.title = saveCopy ? Str(ID_PROMPT_SAVE_COPY) : std::u16string();
  request.initialFolder = plat::FromFileSystemPath(proposed.parent_path());
  request.fileName = plat::FromFileSystemPath(proposed.filename());
  request.defaultExtension = u"lpb";
  request.filter = Str(ID_LABEL_FILE_FILTER) + u"|*.lpb||";
  const plat::FileDialogResult result = plat::RunFileDialog(request);
  if (!result.ok || result.files.empty()) return {};
  return plat::ToFileSystemPath(result.files.front());
}

// Posted, not sent: the caller finishes its own work before the exit command is handled and the
// window may go.
void CMainFrame::PostAppExit() { PostMessage(plat::WM_COMMAND, ID_APP_EXIT); }

std::filesystem::path CMainFrame::SymbolSocketPath(int processId) { return SymbolSocketPathOf(WindowHandle(processId)); }

// The answer to each message is a 32-bit number with its low byte first: 1, 0, 0, 0 for a symbol
// that was taken, four zeros for one that was refused. Without a socket path nothing listens and
// the result is false.
bool CMainFrame::ListenForSymbols() {
  const std::filesystem::path path = SymbolSocketPath(plat::ProcessIdentity::Current().pid);
  if (path.empty()) return false;
  return m_symbolServer.Listen(path, kSymbolTransferSize, [this](std::span<const std::uint8_t> message) {
    const std::int32_t result = OnCopyData(message) ? 1 : 0;
    return std::vector<std::uint8_t>{std::uint8_t(result), 0, 0, 0};
  });
}

// Null when the running application is of another class, and also before start-up has made the
// table, so callers have to test the result.
CFileMapping* CMainFrame::GetScanOwnerTable() {
  auto* app = dynamic_cast<CTavikDesignApp*>(plat::Application::Current());
  return app != nullptr ? app->GetFileMapping() : nullptr;
}

// The payload is refused when it does not parse or when there is no layout view to take the
// symbol. Nothing is stored or raised to the front in that case.
bool CMainFrame::OnCopyData(std::span<const std::uint8_t> payload) {
  auto symbol = ParseSymbolTransfer(payload);
  if (!symbol) return false;
  CTavikView* pane = m_pPane.get();
  if (!pane || !pane->IsLayoutView()) return false;
  // The symbol is stored before the message is posted, because the message itself carries no data.
  // Posting also lets the sender have its answer without waiting for the view to deal with the
  // symbol.
  m_receivedSymbol = std::move(*symbol);
  pane->PostMessage(WM_SYMBOL_RECEIVED, 0, 0);
  SetForegroundWindow();
  return true;
}

// Hides and shows come in pairs and may nest. After two hides the count is 2; the first show
// lowers it to 1 and changes nothing, the second reaches 0 and brings the bars back as they were.
void CMainFrame::ShowBars(int show) {
  plat::ControlBar* status = &m_wndStatusBar;
  if (show == 0) {
    // Only the outermost hide takes the flags. A nested one would find the bars already hidden and
    // remember that as their state.
    if (g_hiddenBars.nesting == 0) {
      g_hiddenBars.status = status->IsShownFlag();
      g_hiddenBars.ruler = m_wndRuler.IsShownFlag();
      g_hiddenBars.colorBar = m_wndColorBar.IsShownFlag();
      g_hiddenBars.side1 = m_wndSideBar1.IsShownFlag();
      g_hiddenBars.side2 = m_wndSideBar2.IsShownFlag();
      // Read before HideColorButtons runs below, which would otherwise lose the answer.
      g_hiddenBars.colorButtons = m_wndColorBar.AreColorButtonsShown();
    }
    ++g_hiddenBars.nesting;
    status->ShowBar(false);
    m_wndRuler.ShowBar(false);
    m_wndRulerVert.ShowBar(false);
    m_wndColorBar.HideColorButtons();
    m_wndColorBar.ShowBar(false);
    m_wndSideBar1.ShowBar(false);
    m_wndSideBar2.ShowBar(false);
    return;
  }
  if (--g_hiddenBars.nesting > 0) return;
  // Also lifts a count that fell to -1 through a show without a hide; left there, the next hide
  // would not find zero and would skip taking the flags.
  g_hiddenBars.nesting = 0;
  status->ShowBar(g_hiddenBars.status);
  m_wndRuler.ShowBar(g_hiddenBars.ruler);
  // The vertical ruler has no flag of its own and follows the horizontal one, as it does in
  // OnViewRuler.
  m_wndRulerVert.ShowBar(g_hiddenBars.ruler);
  m_wndColorBar.ShowBar(g_hiddenBars.colorBar);
  m_wndSideBar1.ShowBar(g_hiddenBars.side1);
  m_wndSideBar2.ShowBar(g_hiddenBars.side2);
  if (g_hiddenBars.colorButtons) m_wndColorBar.ShowColorButtons();
  else m_wndColorBar.HideColorButtons();
}

// Both texts show at once, while the mouse is still moving and before the event loop comes round.
void CMainFrame::SetObjectSizeText(std::u16string_view text) {
  m_wndStatusBar.SetPaneText(ID_STATUS_SIZE, text);
  m_wndStatusBar.UpdateWindow();
}

void CMainFrame::SetCursorPositionText(std::u16string_view text) {
  m_wndStatusBar.SetPaneText(ID_STATUS_CURSOR, text);
  m_wndStatusBar.UpdateWindow();
}

void CMainFrame::SetObjectSizeText(std::uint32_t stringId) { SetObjectSizeText(Str(stringId)); }
void CMainFrame::SetCursorPositionText(std::uint32_t stringId) { SetCursorPositionText(Str(stringId)); }

// Either pointer may be null: without a document the output mode is not tested, and without a view
// the work ends before the swatches.
void CMainFrame::UpdateToolPane(COLORREF tapeColor, CTavikDoc* doc, CDocumentView* view) {
  // Tests bits 0 and 2 of the output mode. Mode 2 has neither and hides a bar that is showing;
  // modes 1 and 4 keep it. A bar that is hidden already does not end the call, so its swatches are
  // still brought up to date.
  if (doc && (doc->m_outputMode & 5) == 0 && m_wndColorBar.IsShownFlag()) {
    m_wndColorBar.ShowBar(false);
    return;
  }
  if (!view) return;
  const ModelFlags model = theApp().m_modelFlags;
  if (IsCmykModel(model)) {
    // The flag starts at 1 and one image or OLE object in the selection is enough to clear it,
    // also when it sits inside a group. For models that are not CMYK the flag keeps its last
    // value.
    m_processColorAllowed = 1;
    for (const CFrame* obj : view->GetSelection()) {
      const auto* group = dynamic_cast<const CGroupFrame*>(obj);
      if (Selected(obj, {"CDrawOleObj", "CDrawImageObj", "CMergeImageObj"}) ||
          (group && (group->HasImageMember() || group->HasOleMember()))) {
        m_processColorAllowed = 0;
        break;
      }
    }
    // The two controls stand in for each other, so exactly one of them is shown.
    m_wndColorBar.ShowControl(IDC_COLOR_PROCESS, m_processColorAllowed != 0);
    m_wndColorBar.ShowControl(IDC_COLOR_PROCESS_OFF, m_processColorAllowed == 0);
    if (!m_processColorAllowed && m_wndColorBar.AreColorButtonsShown()) m_wndColorBar.HideColorButtons();
  }
  const SwatchOffer offer = OfferedSwatches(model);
  // Each of these colours has a swatch and a blank, and one of the two is shown at a time, so a
  // colour the model lacks leaves a blank in its place.
  auto offerSwatch = [this](int index, bool show) {
    m_wndColorBar.ShowControl(CColorBar::SwatchId(index), show);
    m_wndColorBar.ShowControl(CColorBar::BlankId(index), !show);
  };
  offerSwatch(4, offer.white);
  offerSwatch(5, offer.darkBlue);
  offerSwatch(6, offer.darkGreen);
  offerSwatch(7, offer.green);
  offerSwatch(9, offer.gray);
  offerSwatch(10, offer.orange);
  for (int i = 38; i <= 40; ++i) offerSwatch(i, offer.custom);

  CTavikApp& app = theApp();
  if (CColorSwatch* tape = m_swatches[0]) {
    tape->m_color = tapeColor;
    tape->m_text = Str(34055);
    tape->m_textColor = RGB(0, 0, 0);
  }
  if (CColorSwatch* orange = m_swatches[10]) orange->m_color = app.GetColorRgb(10);
  for (int i = 38; i <= 40; ++i)
    if (CColorSwatch* s = m_swatches[std::size_t(i)]) {
      const COLORREF c = app.GetColorRgb(i);
      s->m_color = c;
      s->m_text = Str(62624 + std::uint32_t(i - 38));
      // All three parts must reach 128 to count as light. RGB(200, 200, 200) gets black text,
      // while RGB(255, 255, 0) gets white because its blue part is 0.
      const bool light = (c & 0xFF) >= 128 && (c >> 8 & 0xFF) >= 128 && (c >> 16 & 0xFF) >= 128;
      s->m_textColor = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
  if (CColorSwatch* white = m_swatches[4]) white->m_color = RGB(255, 255, 255);

  int current = view->GetCurColor();
  // Colours 11 to 26 are marked on swatch 11 while the colour buttons are hidden: a current colour
  // of 17 shows there. Only the mark moves; the view keeps its colour.
  if (current >= 11 && current <= 26 && !m_wndColorBar.AreColorButtonsShown()) current = 11;
  for (int i = 0; i <= 40; ++i)
    if (CColorSwatch* s = m_swatches[std::size_t(i)]) {
      s->m_marked = i == current;
      s->Invalidate();
    }
}

// Shown ids are handled before hidden ones, so an id in both lists ends up hidden. A current
// colour that the model's alignment resets becomes 1 before UpdateToolPane runs, so that the mark
// lands on the new colour.
void CMainFrame::AlignColorBarWithModel(ModelFlags model) {
  const ColorBarAlignment a = AlignColorBar(model);
  for (unsigned id : a.shown) m_wndColorBar.ShowControl(id, true);
  for (unsigned id : a.hidden) m_wndColorBar.ShowControl(id, false);
  if (CDocumentView* view = GetActiveView())
    if (std::find(a.resetIndices.begin(), a.resetIndices.end(), view->GetCurColor()) != a.resetIndices.end())
      view->SetCurColor(1);
  if (a.hideProcessSwatches) m_wndColorBar.HideColorButtons();
  // No document is passed, so the output mode cannot hide the bar here.
  UpdateToolPane(theApp().GetColorRgb(0), nullptr, GetActiveView());
}

void CMainFrame::OnZoomSlider() {
  if (!m_pPane || !m_pDoc) return;
  const int zoom = ZoomOfSliderPosition(m_wndStatusBar.GetSliderPos(ID_ZOOM_SLIDER));
  // The page size is stored in millimetres and the test takes tenths: a page of 100 mm goes in as
  // 1000. When the zoom does not fit, the slider moves back to the document's zoom and the view is
  // left alone.
  if (!m_pPane->CheckZoomFits(m_pDoc->m_pageLengthMm * 10, m_pDoc->m_pageWidthMm * 10, zoom)) {
    m_wndStatusBar.SetSliderPos(ID_ZOOM_SLIDER, SliderPositionOfZoom(m_pDoc->m_zoom));
    return;
  }
  m_pPane->SetZoomPercent(zoom);
  ShowZoom(zoom);
}

void CMainFrame::OnZoomCombo() {
  theApp().m_commandLog.Write(IDC_ZOOM_CUSTOM, u"");
  // The box is a list: only its items (or no choice, which puts the zoom back) reach here.
  ApplyZoomText(m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM));
}

void CMainFrame::OnToolBarZoom() {
  ApplyZoomText(m_wndToolBar.GetComboText(IDC_TOOLBAR_ZOOM));
  // Gives the keyboard back to the label; otherwise the next keys would still go to the zoom box.
  if (m_pPane) m_pPane->SetFocus();
}

void CMainFrame::ApplyZoomText(std::u16string_view zoomText) {
  if (!m_pPane || !m_pDoc) return;
  // The text up to its per cent sign, at most six characters.
  const std::u16string text(zoomText.substr(0, 6));
  // "150%" gives 150. Without a per cent sign the search finds nothing and the whole text is read.
  const int zoom = plat::ParseInt(text.substr(0, text.find(u'%')));
  // A zoom of zero or less, or one the page is too large for, is not applied; the controls are set
  // back to the document's zoom.
  if (zoom <= 0 || !m_pPane->CheckZoomFits(m_pDoc->m_pageLengthMm * 10, m_pDoc->m_pageWidthMm * 10, zoom)) {
    ShowZoom(m_pDoc->m_zoom);
    return;
  }
  m_pPane->SetZoomPercent(zoom);
  ShowZoom(zoom);
}

// Brings both zoom boxes in line with the page size, so it has to run again whenever that size
// changes, as after a page setup or an opened file. Items that are no fixed step are kept.
void CMainFrame::SetZoomText() {
  if (!m_pPane || !m_pDoc) return;
  auto fitting = [this](std::vector<std::u16string> items) {
    for (int level : kZoomLevels) {
      const std::u16string text = plat::Format(u"%d%%", level);
      const auto at = std::find(items.begin(), items.end(), text);
      const bool fits = m_pPane->CheckZoomFits(m_pDoc->m_pageLengthMm * 10, m_pDoc->m_pageWidthMm * 10, level);
      // A step that fits again is put at the end of the list. Adding it makes `at` invalid, which
      // does no harm because the next line reads it only when the step does not fit.
      if (fits && at == items.end()) items.push_back(text);
      if (!fits && at != items.end()) items.erase(at);
    }
    return items;
  };
  m_wndRibbonBar.SetComboItems(IDC_ZOOM_CUSTOM, fitting(m_wndRibbonBar.GetComboItems(IDC_ZOOM_CUSTOM)));
  m_wndToolBar.SetComboItems(IDC_TOOLBAR_ZOOM, fitting(m_wndToolBar.GetComboItems(IDC_TOOLBAR_ZOOM)));
}

// Only displays the zoom: slider, status text and both boxes are set, while the view and the
// document keep theirs. Callers that change the zoom call SetZoomPercent first.
void CMainFrame::ShowZoom(int zoom) {
  // A zoom that is no step (a label's stored one, a typed one) puts the slider in the middle.
  const bool step = std::find(std::begin(kZoomLevels), std::end(kZoomLevels), zoom) != std::end(kZoomLevels);
  m_wndStatusBar.SetSliderPos(ID_ZOOM_SLIDER, step ? SliderPositionOfZoom(zoom) : 40);
  m_wndStatusBar.SetPaneText(ID_STATUS_ZOOM_RATE, plat::Format(u"%d%%", zoom));
  // Without a view or document the zoom counts as not fitting, so no new item is added to the
  // ribbon's box.
  m_wndRibbonBar.UpdateZoomCombo(
      zoom, m_pPane && m_pDoc && m_pPane->CheckZoomFits(m_pDoc->m_pageLengthMm * 10, m_pDoc->m_pageWidthMm * 10, zoom));
  m_wndToolBar.SelectComboText(IDC_TOOLBAR_ZOOM, plat::Format(u"%d%%", zoom), true);
}

void CMainFrame::OnViewRuler() {
  // The horizontal ruler's flag decides for both, so one command brings them together again if
  // they ever differ.
  const bool show = !m_wndRuler.IsShownFlag();
  m_wndRuler.ShowBar(show);
  m_wndRulerVert.ShowBar(show);
}

void CMainFrame::OnUpdateViewRuler(plat::CmdUI& ui) {
  const bool both = m_wndRuler.IsWindow() && m_wndRulerVert.IsWindow();
  ui.SetCheck(both && m_wndRuler.IsShownFlag() && m_wndRulerVert.IsShownFlag() ? 1 : 0);
}

void CMainFrame::OnViewColorBar() {
  m_wndColorBar.ShowBar(!m_wndColorBar.IsShownFlag());
  if (m_pPane) m_pPane->Invalidate();
}

void CMainFrame::OnUpdateViewColorBar(plat::CmdUI& ui) {
  // Until both document and bar exist the command's state is left untouched.
  if (!m_pDoc || !m_wndColorBar.IsWindow()) return;
  if (!ColorBarCommandEnabled(m_pDoc->m_outputMode)) {
    ui.Enable(false);
    ui.SetCheck(0);
    // The bar is hidden here, in the update handler, so a change to an output mode without colours
    // takes it away with no command from the user.
    if (m_wndColorBar.IsShownFlag()) m_wndColorBar.ShowBar(false);
    return;
  }
  ui.Enable(true);
  ui.SetCheck(m_wndColorBar.IsShownFlag() ? 1 : 0);
}

void CMainFrame::OnViewCutShapeBar() { OnViewBar(ID_VIEW_CUTSHAPE_BAR); }

void CMainFrame::OnUpdateViewCutShapeBar(plat::CmdUI& ui) {
  const bool offered = OffersCutShapeBar(theApp().m_modelFlags);
  ui.Enable(offered);
  // The check needs the model's offer as well as the bar's flag, so a bar still showing after a
  // change of model is not shown as checked.
  ui.SetCheck(offered && m_wndCutShapeBar.IsShownFlag() ? 1 : 0);
}

// Null for an unknown id, which makes OnViewBar and OnUpdateViewBar do nothing.
plat::ToolBar* CMainFrame::BarOf(unsigned id) {
  switch (id) {
    case 32868: return &m_wndSelectBar;
    case 32799: return &m_wndObjectBar;
    case 32850: return &m_wndHelpBar;
    case 32869: return &m_wndCutShapeBar;
    case 59401: return &m_wndTableBar;
    case 59392: return &m_wndToolBar;
    case ID_VIEW_TEXT_BAR: return &m_wndTextBar;  // its check mark only
    default: return nullptr;
  }
}

void CMainFrame::OnViewBar(unsigned id) {
  if (plat::ToolBar* bar = BarOf(id)) bar->ShowBar(!bar->IsShownFlag());
}

void CMainFrame::OnUpdateViewBar(plat::CmdUI& ui) {
  if (plat::ToolBar* bar = BarOf(ui.id())) ui.SetCheck(bar->IsShownFlag() ? 1 : 0);
}

// The text bar stays as it is: its buttons' states serve the ribbon's text commands.
void CMainFrame::OnViewTextBar() {}

void CMainFrame::OnUpdateAlwaysDisabled(plat::CmdUI& ui) { ui.Enable(false); }

// A face chosen or typed in the ribbon's font-name box goes to the selection.
void CMainFrame::OnEditFont() {
  // The message carries no face name. It is sent, not posted, so the view has dealt with it when
  // this returns.
  if (m_pPane) m_pPane->SendMessage(WM_APPLY_FONT);
}

// --- the text controls ---

bool CMainFrame::GetRibbonFontBoxText(std::u16string* text) const {
  // The box has no rectangle while the ribbon does not show it; the result is then false and
  // `*text` stays unchanged.
  if (!m_wndRibbonBar.GetElementRect(ID_EDIT_FONT)) return false;
  *text = m_wndRibbonBar.GetComboText(ID_EDIT_FONT);
  return true;
}

std::vector<std::u16string> CMainFrame::GetFontNameList() const {
  std::vector<std::u16string> names;
  m_wndRibbonBar.GetFontNameList(names);
  return names;
}

plat::Rect CMainFrame::GetFontBoxButtonRect() const {
  // An empty rectangle stands for a button that has no place on the ribbon at the moment.
  return m_wndRibbonBar.GetElementRect(IDC_FONTBOX).value_or(plat::Rect{});
}

void CMainFrame::OnTextBarFontSelected() { m_wndTextBar.OnFontSelected(m_pPane.get()); }
void CMainFrame::OnUpdateEditFont(plat::CmdUI& ui) { ui.Enable(true); }

void CMainFrame::OnUpdateIndicator(plat::CmdUI& ui) { ui.Enable(true); }

// False means that the window must stay, because SaveModified did not let the document go. The log
// entry is written before that question, so a close the user breaks off is logged too.
bool CMainFrame::OnClose() {
  theApp().m_commandLog.Write(ID_APP_EXIT, u"");
  if (m_pDoc && !m_pDoc->SaveModified()) return false;
  // Called only after the document was let go, so whatever is hooked in here can count on the
  // close going ahead.
  if (m_onClosed) m_onClosed();
  return true;
}
