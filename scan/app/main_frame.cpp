/*
 * Builds the main window with its bars, document and view, and turns commands and control events
 * into calls on them. Commands come in through one map, whose update handlers grey them out; the
 * picture and scanner handlers test for a busy tool again before they act. A picture from a file
 * or a scanner goes to the document, and the zoom list is then rebuilt from the levels the view
 * can show. Zoom and threshold changes reach the view as window messages. The zoom box is tied to
 * the preset table by position and by text, so both must stay in step.
 */
#include "scan/app/main_frame.h"

#include <algorithm>
#include <array>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "scan/app/scan_dialogs.h"
#include "scan/app/scan_view.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/editor/scan_doc.h"

namespace {

constexpr unsigned kAppTitle = 57344, kThresholdText = 34103, kProcessCanceled = 34019, kCannotReadFormat = 34223,
                   kOnlyBitmaps = 34224, kNoScanner = 34225, kScannerFailed = 34226, kNo32Bit = 34227,
                   kSelectImageTitle = 34228, kReadImageFilter = 34229, kSaveImageTitle = 34230,
                   kSaveImageFilter = 34231, kScanImageTitle = 34235, kCursorFormat = 34236, kCursorSample = 34237;
// Must stay in ascending order: an entry's position in the zoom box is used as an index into this
// table, and RebuildZoomList stops at the first level that the view cannot show.
constexpr std::array<int, 14> kZoomPresets = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 400, 800};

std::u16string Str(unsigned id) { return plat::ProgramResources().String(id); }
// The button text: the string's part before its line break (the tip follows it).
std::u16string ButtonText(unsigned id) {
  const std::u16string text = Str(id);
  // Without a line break find gives npos, and substr then returns the whole string. "Open\nOpen a
  // file" gives "Open".
  return text.substr(0, text.find(u'\n'));
}

int ShowFrameMessage(plat::Window* owner, const std::u16string& text) {
  return plat::MessageBox(owner, text, {}, plat::MB_OK);
}

}  // namespace

CMainFrame::CMainFrame() {
  // The size starts as 8.27 by 11.69 inches, which is an A4 sheet upright.
  m_newSizeDlg.width = 8.27f;
  m_newSizeDlg.height = 11.69f;
  m_newSizeDlg.unit = kUnitInch;
}

CMainFrame::~CMainFrame() = default;

const plat::CommandMap& CMainFrame::GetCommandMap() const {
  // Built on the first call and shared afterwards, with the base frame's map as its parent. The
  // range entries hand the command id to the handler, so one pair of handlers serves all the bars
  // and finds the right one through BarOf.
  static const plat::CommandMap map(&plat::FrameWindow::GetCommandMap(), {
      plat::on::Command(ID_FILE_NEW_SYMBOL, &CMainFrame::OnFileNew),
      plat::on::Update(ID_FILE_NEW_SYMBOL, &CMainFrame::OnUpdateNotBusy),
      plat::on::Command(ID_FILE_READ_SYMBOL, &CMainFrame::OnFileReadSymbol),
      plat::on::Update(ID_FILE_READ_SYMBOL, &CMainFrame::OnUpdateNotBusy),
      plat::on::Command(ID_FILE_SAVE_SYMBOL, &CMainFrame::OnFileSaveSymbol),
      plat::on::Update(ID_FILE_SAVE_SYMBOL, &CMainFrame::OnUpdateSaveSymbol),
      plat::on::Command(ID_FILE_READ_IMAGE, &CMainFrame::OnFileReadImage),
      plat::on::Update(ID_FILE_READ_IMAGE, &CMainFrame::OnUpdateNotBusy),
      plat::on::Command(ID_FILE_SAVE_IMAGE, &CMainFrame::OnFileSaveImage),
      plat::on::Update(ID_FILE_SAVE_IMAGE, &CMainFrame::OnUpdateSaveImage),
      plat::on::Command(ID_SELECT_SCANNER, &CMainFrame::OnSelectScanner),
      plat::on::Update(ID_SELECT_SCANNER, &CMainFrame::OnUpdateNotBusy),
      plat::on::Command(ID_READ_SCANNER, &CMainFrame::OnReadScanner),
      plat::on::Update(ID_READ_SCANNER, &CMainFrame::OnUpdateNotBusy),
      plat::on::CommandRange(ID_VIEW_IMAGE_BAR, ID_VIEW_SYMBOL_BAR, &CMainFrame::OnToggleBar),
      plat::on::UpdateRange(ID_VIEW_IMAGE_BAR, ID_VIEW_SYMBOL_BAR, &CMainFrame::OnUpdateBar),
      plat::on::CommandRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMainFrame::OnToggleBar),
      plat::on::UpdateRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMainFrame::OnUpdateBar),
      plat::on::Update(ID_CURSOR_PANE, &CMainFrame::OnUpdateCursorPane),
      plat::on::Control(ID_ZOOM_BOX, plat::CBN_SELENDOK, &CMainFrame::OnZoomBox),
      // The levels the view can show change with the picture (a tilt turns it onto a larger one).
      plat::on::Control(ID_ZOOM_BOX, plat::CBN_SETFOCUS, &CMainFrame::RebuildZoomList),
      plat::on::Control(ID_THRESHOLD_SLIDER, plat::TB_ENDTRACK, &CMainFrame::OnThresholdChanged),
  });
  return map;
}

// Builds the window from the outside in: frame, accelerators, status bar, tool bars, then document
// and view. Any step that fails returns false at once and leaves the earlier ones in place.
bool CMainFrame::Create() {
  if (!CreateFrame(Str(kAppTitle), {0, 0, 1000, 760}, 128)) return false;
  // The window class name the design program and a second start look for.
  SetClassName(u"tavikscan");
  if (!plat::InstallAccelerators(*this, 128)) return false;
  if (!m_wndStatusBar.Create(this, ID_VIEW_STATUS_BAR)) return false;
  m_wndStatusBar.AddLabel(0, u"");
  m_wndStatusBar.AddEdit(ID_CURSOR_PANE, Str(kCursorSample), 20);
  m_wndStatusBar.AddLabel(59137, Str(59142));
  m_wndStatusBar.AddLabel(59138, Str(59141));
  m_wndStatusBar.AddLabel(59139, Str(59144));

  const auto toolButtons = plat::ToolBar::LoadButtons(128), symbolButtons = plat::ToolBar::LoadButtons(156),
             imageButtons = plat::ToolBar::LoadButtons(158);
  // All three button sets are checked before the first bar is made, because the calls below
  // dereference them.
  if (!toolButtons || !symbolButtons || !imageButtons) return false;
  if (!m_wndToolBar.Create(this, ID_VIEW_TOOLBAR, *toolButtons, ButtonText, plat::DockSide::Top, true) ||
      !m_wndImageBar.Create(this, ID_VIEW_IMAGE_BAR, *imageButtons, ButtonText, plat::DockSide::Top, true) ||
      !m_wndSymbolBar.Create(this, ID_VIEW_SYMBOL_BAR, *symbolButtons, ButtonText, plat::DockSide::Top, true))
    return false;
  // The image bar in the tool bar's row, to its right, and the symbol bar to the right of it.
  m_wndImageBar.DockBesidePrevious(true);
  m_wndSymbolBar.DockBesidePrevious(true);
  std::vector<std::u16string> zooms;
  // The width of three pads the short levels, so 10 becomes " 10%" and 100 becomes "100%".
  // SetZoomBox and RebuildZoomList use the same format, since they select an entry by its text.
  for (int z : kZoomPresets) zooms.push_back(plat::Format(u"%3d%%", z));
  if (!m_wndToolBar.ReplaceWithCombo(ID_ZOOM_BOX, ID_ZOOM_BOX, 60, zooms)) return false;
  // Entry 9 of the presets is 100%.
  m_wndToolBar.SetComboSel(ID_ZOOM_BOX, 9);
  if (!m_wndImageBar.ReplaceWithLabel(ID_THRESHOLD_LABEL, ID_THRESHOLD_LABEL, 60, Str(kThresholdText))) return false;
  // Page Up / Up and Page Down / Down step by 5, Left and Right by 1.
  const auto keyStep = [](int key) {
    switch (key) {
      case plat::VK_PRIOR: case plat::VK_UP: return -5;
      case plat::VK_NEXT: case plat::VK_DOWN: return 5;
      case plat::VK_LEFT: return -1;
      case plat::VK_RIGHT: return 1;
      default: return 0;
    }
  };
  if (!m_wndImageBar.ReplaceWithSlider(ID_THRESHOLD_SLIDER, ID_THRESHOLD_SLIDER, 90, 10, 246, 128, 10, keyStep))
    return false;

  // The frame owns both objects, while the view gets a plain pointer to the document, so the
  // document has to live as long as the view uses it. It is handed over before the view's window
  // is created, so it is already there during creation.
  m_pDoc = std::make_unique<scan::CTavikScanDoc>();
  m_pView = std::make_unique<CTavikScanView>();
  m_pView->SetScanDocument(m_pDoc.get());
  if (!m_pView->Create(this, {0, 0, 100, 100}, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_HSCROLL | plat::WS_VSCROLL,
                       59648))
    return false;
  SetActiveView(m_pView.get());
  RecalcLayout();
  return true;
}

// Tells whether the view is in one of the four tool states that block file and scanner commands.
// Without a view nothing is busy. Both the update handlers and the command handlers ask here, so a
// change to the list affects the greying and the acting alike.
bool CMainFrame::IsToolBusy() const {
  if (!m_pView) return false;
  const int tool = m_pView->tool;
  return tool == 2 || tool == 5 || tool == 8 || tool == 10;
}

void CMainFrame::OnUpdateNotBusy(plat::CmdUI& ui) { ui.Enable(!IsToolBusy()); }

void CMainFrame::OnUpdateSaveSymbol(plat::CmdUI& ui) { ui.Enable(m_pDoc && m_pDoc->HasOutline() && !IsToolBusy()); }

// A picture can be saved only as long as no outline exists, whereas saving a symbol needs an
// outline. The two save commands are therefore not enabled at the same time.
void CMainFrame::OnUpdateSaveImage(plat::CmdUI& ui) {
  ui.Enable(m_pDoc && m_pDoc->HasPicture() && !m_pDoc->HasOutline() && !IsToolBusy());
}

// Maps a view command to its bar. Other ids give null, which both callers check for.
plat::ControlBar* BarOf(CMainFrame& frame, unsigned id) {
  switch (id) {
    case ID_VIEW_IMAGE_BAR: return &frame.m_wndImageBar;
    case ID_VIEW_SYMBOL_BAR: return &frame.m_wndSymbolBar;
    case ID_VIEW_TOOLBAR: return &frame.m_wndToolBar;
    case ID_VIEW_STATUS_BAR: return &frame.m_wndStatusBar;
    default: return nullptr;
  }
}

void CMainFrame::OnToggleBar(unsigned id) {
  if (plat::ControlBar* bar = BarOf(*this, id)) bar->ShowBar(!bar->IsShownFlag());
  RecalcLayout();
}

// The check mark follows the bar's own shown flag, the one OnToggleBar flips. Unlike the file
// commands, this one is blocked by an unfinished polygon and not by IsToolBusy.
void CMainFrame::OnUpdateBar(plat::CmdUI& ui) {
  plat::ControlBar* bar = BarOf(*this, ui.id());
  ui.SetCheck(bar != nullptr && bar->IsShownFlag() ? 1 : 0);
  ui.Enable(!m_pView || m_pView->polygonInProgress == 0);
}

void CMainFrame::OnIdleUpdateCmdUI() {
  plat::FrameWindow::OnIdleUpdateCmdUI();
  // The command map has no update entry for the zoom box, so its state is set here, after the base
  // class has done its own updates.
  m_wndToolBar.EnableCombo(ID_ZOOM_BOX, m_pView && m_pView->displayPicture && m_pView->polygonInProgress == 0);
}

// The index order is image, symbol, tool and status bar, which differs from the order of creation.
// An index outside 0 to 3 gives 0, the same answer as a hidden bar.
unsigned CMainFrame::GetBarStyle(int index) const {
  const plat::ControlBar* bars[] = {&m_wndImageBar, &m_wndSymbolBar, &m_wndToolBar, &m_wndStatusBar};
  if (index < 0 || index > 3) return 0;
  return bars[index]->IsShownFlag() ? plat::WS_VISIBLE : 0;
}

void CMainFrame::SetCursorPosition(int x, int y) {
  m_cursorX = x;
  m_cursorY = y;
  // The handler is called directly so that the pane shows the new position at once. It ignores its
  // argument, so this object serves only to match the signature.
  plat::CmdUI ui(ID_CURSOR_PANE);
  OnUpdateCursorPane(ui);
}

void CMainFrame::OnUpdateCursorPane(plat::CmdUI&) {
  std::u16string text;
  // A negative coordinate or a missing picture leaves the text empty, which blanks the pane.
  // Positions are divided by 254 for display: 508 shows as 2 and 127 as 0.5, to the precision of
  // the format string.
  if (m_pDoc && m_pDoc->HasPicture() && m_cursorX >= 0 && m_cursorY >= 0)
    text = plat::Format(Str(kCursorFormat), double(m_cursorX) / 254, double(m_cursorY) / 254);
  // This runs for cursor moves and for command updates alike, so the pane is written only when its
  // text differs.
  if (m_wndStatusBar.GetPaneText(ID_CURSOR_PANE) != text) m_wndStatusBar.SetPaneText(ID_CURSOR_PANE, text);
}

// Changes only what the box shows and sends nothing to the view. A level outside the presets, such
// as 75, selects the 100% entry.
void CMainFrame::SetZoomBox(int percent) {
  const auto at = std::find(kZoomPresets.begin(), kZoomPresets.end(), percent);
  m_wndToolBar.SelectComboText(ID_ZOOM_BOX, plat::Format(u"%3d%%", at != kZoomPresets.end() ? percent : 100), false);
}

// Only the low 16 bits count: 0x10080 sets the slider to 0x80, which is 128.
void CMainFrame::SetThresholdSlider(int value) { m_wndImageBar.SetSliderPos(ID_THRESHOLD_SLIDER, value & 0xFFFF); }

void CMainFrame::EnableResizing(bool enable) { SetResizable(enable); }

void CMainFrame::RebuildZoomList() {
  // The shown text is read before the items are replaced, so that the same level can be selected
  // again afterwards.
  const std::u16string shown = m_wndToolBar.GetComboText(ID_ZOOM_BOX);
  std::vector<std::u16string> items;
  for (int z : kZoomPresets) {
    // Stopping here, and not skipping single levels, keeps the list an unbroken start of the
    // presets. OnZoomBox depends on this: entry 10 must mean 150% however short the list is.
    // Without a view the list ends up empty.
    if (!m_pView || !m_pView->CanZoom(z)) break;
    items.push_back(plat::Format(u"%3d%%", z));
  }
  m_wndToolBar.SetComboItems(ID_ZOOM_BOX, items);
  m_wndToolBar.SelectComboText(ID_ZOOM_BOX, shown, false);
}

void CMainFrame::OnZoomBox() {
  const int entry = m_wndToolBar.GetComboSel(ID_ZOOM_BOX);
  // No selection, or an index past the table, falls back to 100.
  const int percent = entry >= 0 && entry < int(kZoomPresets.size()) ? kZoomPresets[std::size_t(entry)] : 100;
  // The message is posted, so the view zooms after this handler has returned. OnThresholdChanged
  // sends its message instead and comes back only when the view has handled it.
  if (m_pView) m_pView->PostMessage(WM_SCAN_ZOOM, std::uintptr_t(percent), 0);
}

void CMainFrame::OnThresholdChanged() {
  if (m_pView) m_pView->SendMessage(WM_SCAN_THRESHOLD, 0, m_wndImageBar.GetSliderPos(ID_THRESHOLD_SLIDER));
}

// --- pictures ---

void CMainFrame::OnFileReadImage() {
  // The busy test stands first, so the question about unsaved changes is not put while a tool is
  // active. An answer of 0 stops the command.
  if (IsToolBusy() || QuerySaveChanges() == 0) return;
  ScanSettings& settings = theScanApp().m_settings;
  plat::FileDialogRequest request;
  request.title = Str(kSelectImageTitle);
  request.filter = Str(kReadImageFilter);
  request.initialFolder = settings.ImagePath;
  request.overwritePrompt = false;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) return;
  const std::u16string& path = chosen.files.front();
  // The folder is remembered as soon as a file is chosen, even if that file is then refused.
  settings.ImagePath = FolderWithSeparator(path);
  const std::filesystem::path file = plat::ToFileSystemPath(path);
  scan::IKImageInfo info;
  std::string refusal;
  // Asks about the file before loading it. The fields of info are looked at only when the result
  // is not 0, because the test below stops at its first true part.
  const int known = scan::IKFileType(file, &info, &refusal);
  // A picture of a format the kit reads only in part is refused before it is loaded; a name that
  // is no picture file to read says why.
  const bool refused = known == 0 || info.bitsPerPixel == 32 || info.format == 0 || info.format == 6 ||
                       info.format == 7 || info.format >= 14;
  if (refused) {
    ShowFrameMessage(this, Str(kCannotReadFormat) + u"\n" + path +
                               (refusal.empty() ? std::u16string() : u"\n" + plat::FromUtf8(refusal)));
    return;
  }
  if (!m_pDoc) return;
  scan::PictureHandle picture = scan::IKFileLoad(file);
  if (!picture) {
    ShowFrameMessage(this, Str(kProcessCanceled));
    return;
  }
  const bool taken = m_pDoc->SetPicture(picture.get(), plat::FromFileSystemPath(file.filename())) != 0;
  // The box gets the view's zoom first, because RebuildZoomList at the end reads the shown text
  // and selects it again in the new list.
  if (taken) SetZoomBox(m_pView->zoom);
  // Freed whether or not the document took the picture, and before the failure return, so neither
  // path leaks it.
  scan::IKFreeMemory(picture);
  if (!taken) {
    ShowFrameMessage(this, Str(kProcessCanceled));
    return;
  }
  RebuildZoomList();
}

void CMainFrame::OnFileSaveImage() {
  // Repeats the conditions of OnUpdateSaveImage, so the command does nothing if it arrives while
  // it should be greyed out.
  if (IsToolBusy() || !m_pDoc || !m_pDoc->HasPicture() || m_pDoc->HasOutline()) return;
  ScanSettings& settings = theScanApp().m_settings;
  plat::FileDialogRequest request;
  request.save = true;
  request.title = Str(kSaveImageTitle);
  request.filter = Str(kSaveImageFilter);
  request.defaultExtension = u"bmp";
  request.initialFolder = settings.imageSaveFolder;
  request.overwritePrompt = true;
  request.fileMustExist = false;
  request.owner = this;
  const plat::FileDialogResult chosen = plat::RunFileDialog(request);
  if (!chosen.ok || chosen.files.empty()) return;
  std::u16string path = chosen.files.front();
  settings.imageSaveFolder = FolderWithSeparator(path);
  // Only the part after the last separator is searched for a dot, so a dot in a folder name does
  // not count: "a.b/pic" has no extension and becomes "a.b/pic.bmp". With no separator, npos + 1
  // wraps to 0 and the whole path is the name.
  const std::u16string name = path.substr(path.find_last_of(u"/\\") + 1);
  const auto dot = name.rfind(u'.');
  if (dot == std::u16string::npos) {
    path += u".bmp";
  } else {
    // The extension runs from the last dot, so "pic.old.BMP" passes, as case is ignored, while
    // "pic.png" is refused before anything is written.
    const std::u16string extension = name.substr(dot);
    if (!plat::EqualsNoCase(extension, u".bmp") && !plat::EqualsNoCase(extension, u".dib")) {
      ShowFrameMessage(this, Str(kOnlyBitmaps));
      return;
    }
  }
  const scan::IKImage* source = m_pDoc->GetSourcePicture();
  scan::IKImageInfo info;
  if (source == nullptr || scan::IKGetImageType(source, &info) != 1) {
    ShowFrameMessage(this, Str(kProcessCanceled));
    return;
  }
  // The saved picture has one bit per pixel. A source that already has is copied as it is; any
  // other is converted with the document's current threshold, so the slider setting decides the
  // result. The document's own picture stays as it was.
  scan::PictureHandle copy = info.bitsPerPixel == 1 ? scan::IKCopyImage(source)
                                                    : scan::IKConvertColor(source, 1, m_pDoc->GetThreshold());
  if (!copy) {
    ShowFrameMessage(this, Str(kProcessCanceled));
    return;
  }
  // The copy gets the source's resolution whichever way it was made.
  scan::IKSetDpi(copy.get(), int(info.xDpi), int(info.yDpi));
  const std::filesystem::path file = plat::ToFileSystemPath(path);
  // A result other than 0 means success here. The modified mark and the title change only then, so
  // after a failed save the picture still counts as unsaved.
  if (scan::IKBmpFileSave(file, copy.get()) != 0) {
    m_pDoc->ClearPictureModified();
    m_pDoc->SetTitle(plat::FromFileSystemPath(file.filename()));
  } else {
    ShowFrameMessage(this, Str(kProcessCanceled));
  }
  scan::IKFreeMemory(copy);
}

void CMainFrame::OnSelectScanner() {
  CTavikScanApp& app = theScanApp();
  if (IsToolBusy() || !app.m_scanner) return;
  std::string current;
  // Called for the name of the current source, which the dialog receives along with the list.
  scan::IKScanList(app.m_scanner.get(), &current);
  CSelectSourceDlg dialog(scan::IKScanSources(app.m_scanner.get()), current, this);
  // Cancelling, or confirming with nothing chosen, keeps the present scanner.
  if (dialog.DoModal() == plat::IDOK && !dialog.chosen.empty()) scan::IKScanSelect(app.m_scanner.get(), dialog.chosen);
}

void CMainFrame::OnReadScanner() {
  if (IsToolBusy()) return;
  // The frame takes no input during the questions and the scan. The guard below enables it again
  // on every way out, so an early return added later needs no extra call.
  EnableWindow(false);
  struct Enable {
    CMainFrame* frame;
    ~Enable() { frame->EnableWindow(true); }
  } enableAgain{this};
  if (QuerySaveChanges() == 0) return;
  CTavikScanApp& app = theScanApp();
  std::string name;
  if (!app.m_scanner || scan::IKScanList(app.m_scanner.get(), &name) == 0 || name.empty())
    ShowFrameMessage(this, Str(kNoScanner));
  if (!app.m_scanner) return;
  // The kit hands its pictures to ScanImageCallback through the lambda, which captures the frame,
  // so the frame must outlive the scan.
  const int result = scan::IKScanExec(app.m_scanner.get(), scan::IKDefaultScanSettings(),
                                      [this](const scan::IKImage* picture, int status, int a, int b) {
                                        return ScanImageCallback(picture, status, a, b);
                                      });
  // The test is on the kit's own result; ScanImageCallback returns 0 on each of its paths, even
  // when the picture was opened.
  if (result == 1) RebuildZoomList();
}

// Passes one scanned picture to the document. The status matters only when there is no picture,
// where it selects the message. The picture is not freed here, unlike the one OnFileReadImage
// loads itself.
int CMainFrame::ScanImageCallback(const scan::IKImage* picture, int status, int, int) {
  if (picture == nullptr) {
    // The kit tells a 32-bit page (status 2) apart from no page at all.
    ShowFrameMessage(this, Str(status == 2 ? kNo32Bit : kScannerFailed));
    return 0;
  }
  if (!m_pDoc) return 0;
  if (m_pDoc->OpenPicture(picture, Str(kScanImageTitle)) == 0) {
    ShowFrameMessage(this, Str(kProcessCanceled));
    // The close command is queued, not run here, so the document is not closed from within the
    // kit's callback.
    PostMessage(plat::WM_COMMAND, ID_FILE_CLOSE);
  }
  return 0;
}
