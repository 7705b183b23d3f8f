// The main frame's symbol commands: New, Read Symbol, Save Symbol, the save questions before a
// picture or symbol is replaced, the output copy of the symbol and its hand-over to the design
// window on closing.
#include <cstring>
#include <vector>

#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "scan/app/main_frame.h"
#include "scan/app/symbol_transfer.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/editor/scan_doc.h"
#include "symbolfile/tvsymbolrw.h"

namespace {

constexpr unsigned kMsgPictureChanged = 34215, kMsgSymbolChanged = 34216, kMsgReadError = 34217,
                   kErrorCaption = 34218, kErrorCodeFormat = 34219, kMsgPasteSymbol = 34214,
                   kMsgExitAnyway = 34213, kSavedIn = 34238;
constexpr std::size_t kNameUnits = 260, kMessageUnits = 256;

std::u16string Str(unsigned id) { return plat::ProgramResources().String(id); }

std::u16string Text(const char16_t* buffer) { return buffer; }

// The library's base folder, ending in a separator: the setting's folder, or its namesake in the
// user's data folder when that cannot be written (a fresh installation's program folder), made
// on first use; the design program's symbol dialogs take the same. What making the user's copy
// has to say is told in a box over `owner`.
std::u16string SymbolFolder(plat::Window* owner) {
  std::string note;
  std::u16string folder = plat::FromFileSystemPath(
      plat::WritableSubfolder(plat::ToFileSystemPath(theScanApp().m_settings.SymbolPath), &note));
  if (!note.empty()) plat::MessageBox(owner, plat::FromUtf8(note), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

// The output copy's arrays, freed when it goes.
struct OutputArrays {
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
};

}  // namespace

int CMainFrame::QuerySaveChanges() {
  if (!m_pDoc) return 1;
  if (m_pDoc->IsPictureModified()) {
    const int answer = plat::MessageBox(this, Str(kMsgPictureChanged), {}, plat::MB_YESNOCANCEL | plat::MB_ICONINFORMATION);
    if (answer == plat::IDCANCEL) return 0;
    if (answer == plat::IDYES) OnFileSaveImage();
  }
  if (m_pDoc->IsOutlineModified()) {
    const int answer = plat::MessageBox(this, Str(kMsgSymbolChanged), {}, plat::MB_YESNOCANCEL | plat::MB_ICONINFORMATION);
    if (answer == plat::IDCANCEL) return 0;
    if (answer == plat::IDYES && SaveSymbol() == 0) return 0;
  }
  return 1;
}

std::uint32_t NewSizeToTenthMm(float value, int unit) {
  switch (unit) {
    case kUnitInch: return std::uint32_t(value * 254);
    case kUnitMillimetre: return std::uint32_t(value * 10);
    default: return std::uint32_t(value * 254 / 400 + 0.5);
  }
}

int CMainFrame::CreateNewSymbol() {
  if (IsToolBusy() || QuerySaveChanges() == 0) return 0;
  if (m_newSizeDlg.DoModal() != plat::IDOK) return 0;
  TAG_SymbolData symbol;
  TavikSymbolDataInit(&symbol);
  plat::PutU32({symbol.header.bytes, sizeof symbol.header.bytes}, tvsymbolrw::kHeaderWidthOffset,
               NewSizeToTenthMm(m_newSizeDlg.width, m_newSizeDlg.unit));
  plat::PutU32({symbol.header.bytes, sizeof symbol.header.bytes}, tvsymbolrw::kHeaderHeightOffset,
               NewSizeToTenthMm(m_newSizeDlg.height, m_newSizeDlg.unit));
  if (!m_pDoc || m_pDoc->SetSymbol(symbol, std::nullopt) != 1) return 0;
  RebuildZoomList();
  return 1;
}

int CMainFrame::ReadSymbol() {
  if (IsToolBusy() || QuerySaveChanges() == 0) return 0;
  const std::u16string base = SymbolFolder(this);
  std::vector<char16_t> folder(kNameUnits, 0), sub(kNameUnits, 0), name(kNameUnits, 0);
  std::copy_n(base.begin(), std::min(base.size(), kNameUnits - 1), folder.begin());
  std::copy_n(m_symbolSubFolder.begin(), std::min(m_symbolSubFolder.size(), kNameUnits - 1), sub.begin());
  const int selected = TavikSymbolSelect(folder.data(), sub.data(), name.data(), 1);
  m_symbolSubFolder = Text(sub.data());
  std::u16string message, caption;
  int result = 0;
  if (selected == 1) {
    if (name[0] == 0) return 0;
    plat::WaitCursor wait;
    const std::u16string path = Text(folder.data()) + m_symbolSubFolder;
    TAG_SymbolData symbol;
    TavikSymbolDataInit(&symbol);
    if (TavikSymbolRead(path.c_str(), name.data(), &symbol) == 1) {
      const std::u16string title = Text(name.data());
      result = m_pDoc && m_pDoc->SetSymbol(symbol, std::u16string_view(title)) == 1 ? 1 : 0;
      TavikSymbolDataFree(&symbol);
    } else {
      message = Str(kMsgReadError) + base + m_symbolSubFolder + Text(name.data());
    }
  } else {
    caption = Str(kErrorCaption);
    std::vector<char16_t> text(kMessageUnits, 0);
    message = TavikGetErrMsg(text.data()) == 1 ? Text(text.data())
                                               : plat::Format(Str(kErrorCodeFormat), caption, TavikGetErrCode());
  }
  if (!message.empty()) plat::MessageBox(this, message, caption, plat::MB_OK);
  if (result == 1) RebuildZoomList();
  return result;
}

void CMainFrame::CopySymbolData(TAG_SymbolData* copy) {
  // Only the header and the count: the caller gives the arrays (see OutputCopy below).
  const TAG_SymbolData& symbol = m_pDoc->GetSymbol();
  std::memcpy(copy->header.bytes, symbol.header.bytes, sizeof copy->header.bytes);
  copy->count = symbol.count;
  const plat::Rect bounds = m_pDoc->GetOutlineBounds();
  plat::ByteSpan header{copy->header.bytes, sizeof copy->header.bytes};
  plat::PutI32(header, tvsymbolrw::kHeaderWidthOffset, bounds.right - bounds.left + 1);
  plat::PutI32(header, tvsymbolrw::kHeaderHeightOffset, bounds.bottom - bounds.top + 1);
  for (std::int32_t i = 0; i < symbol.count; ++i) {
    copy->points[i] = {symbol.points[i].x - bounds.left, symbol.points[i].y - bounds.top};
    copy->codes[i] = symbol.codes[i];
  }
}

namespace {

// The document's symbol brought up to date and copied for saving or sending.
struct OutputCopy {
  explicit OutputCopy(CMainFrame& frame) {
    frame.GetDocument()->SyncSymbolPoints();
    const std::int32_t n = std::max(frame.GetDocument()->GetSymbol().count, 0);
    arrays.points.resize(std::size_t(n));
    arrays.codes.resize(std::size_t(n));
    data.points = arrays.points.data();
    data.codes = arrays.codes.data();
    frame.CopySymbolData(&data);
  }
  TAG_SymbolData data{};
  OutputArrays arrays;
};

}  // namespace

int CMainFrame::SaveSymbol() {
  if (!m_pDoc) return 0;
  OutputCopy copy(*this);
  const std::u16string folder = SymbolFolder(this);
  if (TavikSymbolWriteExToHardDisk(folder.c_str(), &copy.data) != 0) {
    if (pTavikScanFilename != nullptr && pTavikScanFilename[0] != 0) {
      m_pDoc->SetTitle(Text(pTavikScanFilename));
      m_pDoc->ClearOutlineModified();
      // The folder the file went into: the group chosen in the library, which may itself stand
      // in the user's data folder rather than where the settings say.
      m_wndStatusBar.SetPaneText(0,
                                 plat::Format(Str(kSavedIn), Text(pTavikScanFilename), Text(TavikSymbolSavedFolder())));
    }
    return 1;
  }
  std::vector<char16_t> text(kMessageUnits, 0);
  if (TavikGetErrMsg(text.data()) == 1) plat::MessageBox(this, Text(text.data()), {}, plat::MB_OK);
  return 0;
}

int CMainFrame::TransmitSymbol() {
  if (!m_pDoc) return 0;
  OutputCopy copy(*this);
  CTavikScanApp& app = theScanApp();
  return TransmitSymbolCopy(copy.data, app.fileMapping(), app.m_settings.TransmitClass, this);
}

bool CMainFrame::OnClose() {
  if (m_pDoc) {
    if (QuerySaveChanges() == 0) return false;
    if (m_pDoc->HasOutline()) {
      const int answer = plat::MessageBox(this, Str(kMsgPasteSymbol), {}, plat::MB_YESNOCANCEL | plat::MB_ICONINFORMATION);
      if (answer == plat::IDCANCEL) return false;
      if (answer == plat::IDYES && TransmitSymbol() == 0 &&
          plat::MessageBox(this, Str(kMsgExitAnyway), {}, plat::MB_YESNO | plat::MB_ICONINFORMATION) != plat::IDYES)
        return false;
    }
  }
  return plat::FrameWindow::OnClose();
}
