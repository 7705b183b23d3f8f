// The database's Save dialog and Save As of the grid.

#include "design/database/csv_file_save_dlg.h"

#include "design/database/csv_dlg.h"
#include "design/database/excel_facade.h"
#include "design/shell/tavik_app.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

// Indexed by the encoding code, so the order must follow kEncodingUtf16 to kEncodingAnsi.
constexpr unsigned kEncodingTexts[] = {43144, 43145, 43146, 43147};
constexpr unsigned kMsgShiftJisLoses = 43077;
constexpr unsigned kFilterWithWorkbooks = 34287;
constexpr unsigned kSaveTitle = 34288;
constexpr unsigned kEncodingLabel = 43488;

// Goes by the text after the last dot, in either case: "a.b.XLSX" is a workbook, a bare "xls" is
// not.
bool IsWorkbookName(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string_view ext = name.substr(dot + 1);
  return plat::EqualsNoCase(ext, u"xls") || plat::EqualsNoCase(ext, u"xlsx");
}

// The text of the encoding without a byte order mark: the code page it really is.
std::u16string AnsiEncodingText() {
  const int codePage = theApp().m_ansiCodePage;
  if (codePage == plat::kCodePageJapanese) return CTavikApp::LoadStringRes(kEncodingTexts[kEncodingAnsi]);
  // Code page 1252 reads "ANSI (Windows-1252)".
  return plat::Format(u"ANSI (Windows-%d)", codePage);
}

}  // namespace

CCsvFileSaveDlg::CCsvFileSaveDlg(bool openDialog, int encoding, std::u16string defaultExtension, std::u16string fileName,
                                 std::u16string filter, plat::Window* parent)
    : m_nEncoding(encoding) {
  m_request.save = !openDialog;
  m_request.defaultExtension = std::move(defaultExtension);
  m_request.fileName = std::move(fileName);
  m_request.filter = std::move(filter);
  m_request.overwritePrompt = true;
  m_request.fileMustExist = false;
  m_request.owner = parent;
  m_request.choiceLabel = CTavikApp::LoadStringRes(kEncodingLabel);
  for (int code = kEncodingUtf16; code <= kEncodingAnsi; ++code) {
    m_request.choiceItems.emplace_back(
        code, code == kEncodingAnsi ? AnsiEncodingText() : CTavikApp::LoadStringRes(kEncodingTexts[code]));
  }
  m_request.choice = encoding;
  m_request.choiceActive = [](std::u16string_view name) { return IsEncodingActive(name); };
  // The choice is stored first because OnFileNameOK reads m_nEncoding. The callback holds this
  // object's address, so the dialog must not be copied or moved before DoModal.
  m_request.confirm = [this](std::u16string_view name, int choice) {
    OnItemSelected(choice);
    return OnFileNameOK(name);
  };
}

bool CCsvFileSaveDlg::IsEncodingActive(std::u16string_view fileName) { return !IsWorkbookName(fileName); }

bool CCsvFileSaveDlg::OnFileNameOK(std::u16string_view fileName) {
  // Workbook names and the Unicode encodings pass without a question.
  if (IsWorkbookName(fileName) || m_nEncoding != kEncodingAnsi) return true;
  // Characters the code page lacks are lost: the user says whether that is fine.
  return plat::MessageBox(m_request.owner, CTavikApp::LoadStringRes(kMsgShiftJisLoses), {},
                          plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDYES;
}

int CCsvFileSaveDlg::DoModal() {
  const plat::FileDialogResult result = plat::RunFileDialog(m_request);
  if (!result.ok || result.files.empty()) return plat::IDCANCEL;
  m_path = plat::ToFileSystemPath(result.files.front());
  m_filterIndex = result.filterIndex;
  // A result outside the four codes keeps the encoding already set.
  if (result.choice >= kEncodingUtf16 && result.choice <= kEncodingAnsi) m_nEncoding = result.choice;
  return plat::IDOK;
}

bool CCsvDlg::SaveDatabaseAs() {
  const std::u16string ext = plat::FromUtf8(m_strFilePath.extension().string());
  CExcelFacade excel;
  // Tells only whether the workbook filter may be preselected below.
  const bool workbooks = excel.StartExcel();
  // A workbook brings no text encoding of its own, so the list starts at UTF-16.
  if (m_bExcelSource) m_nEncoding = kEncodingUtf16;
  CCsvFileSaveDlg dialog(false, m_nEncoding, u"", plat::FromUtf8(m_strFilePath.filename().string()),
                         CTavikApp::LoadStringRes(kFilterWithWorkbooks), this);
  dialog.m_request.title = CTavikApp::LoadStringRes(kSaveTitle);
  dialog.m_request.initialFolder = plat::FromUtf8(m_strFilePath.parent_path().string());
  // "data.csv" selects filter 1 and "data.xlsx" filter 3 if Excel started; "data.txt", or a
  // workbook without Excel, selects 2.
  dialog.m_request.filterIndex = plat::EqualsNoCase(ext, u".csv")                                        ? 1
                                 : workbooks && (plat::EqualsNoCase(ext, u".xls") || plat::EqualsNoCase(ext, u".xlsx")) ? 3
                                                                                                        : 2;
  if (dialog.DoModal() != plat::IDOK) return false;
  // Encoding and separator must be set before SaveTextFile, whose byte order mark, encoding and
  // row text depend on them. Only filter 1 writes commas; the others write tabs.
  m_nEncoding = dialog.m_nEncoding;
  m_bTabSeparated = dialog.GetFilterIndex() != 1;
  // SaveTextFile itself passes a workbook name on to SaveWorkbook.
  const bool saved = SaveTextFile(dialog.GetPathName());
  if (saved) SetModified(false);
  return saved;
}
